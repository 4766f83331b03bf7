#!/usr/bin/python3
"""Writes the battle's pictures into art/battle/: the eight theme backgrounds, their roller
icons and preview cards, the score board, name tags, versus badge, highlights, slash, the
roller's frame and cover, the searching ribbon and the result banners in both languages.

  /usr/bin/python3 art/tools_battle/build.py

Standard library only; the palette and outline follow art/README.md.
"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, 'battle')
LINE = '#8E5A6E'
DEEP = '#6E3F55'
CREAM = '#FFFBF4'

# name, sky top, sky bottom, ground, accent light, accent base, accent deep
THEMES = [
    ('campus', '#DFF0FB', '#A9D6F2', '#A6E4C8', '#FFF4CC', '#FFD978', '#F2AE3D'),
    ('beach', '#DFF0FB', '#A9D6F2', '#FFE9DB', '#FFE9DB', '#FFC6A5', '#F39A78'),
    ('gala', '#EEE6FC', '#C8B6F2', '#9278D8', '#FFF4CC', '#FFD978', '#F2AE3D'),
    ('winter', '#FFFBF4', '#DFF0FB', '#FFFBF4', '#DFF0FB', '#A9D6F2', '#5FA4D6'),
    ('street', '#FFE9DB', '#FFC6A5', '#C8B6F2', '#DDF6EA', '#A6E4C8', '#56BE93'),
    ('garden', '#FDE0EA', '#FFE9DB', '#A6E4C8', '#FDE0EA', '#F6A5C0', '#E0719A'),
    ('rock', '#C8B6F2', '#9278D8', '#6E3F55', '#FDE0EA', '#F6A5C0', '#E0719A'),
    ('fairy', '#DDF6EA', '#EEE6FC', '#A6E4C8', '#EEE6FC', '#C8B6F2', '#9278D8'),
]


def svg(w, h, body, defs=''):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<defs>%s</defs>%s</svg>\n' % (w, h, w, h, defs, body))


def grad(gid, top, bottom, x2=0, y2=1):
    return ('<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (gid, x2, y2, top, bottom))


def radial(gid, color, a0=0.8):
    return ('<radialGradient id="%s"><stop offset="0" stop-color="%s" stop-opacity="%s"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (gid, color, a0, color))


def write(name, text):
    with open(os.path.join(OUT, name + '.svg'), 'w') as f:
        f.write(text)


def star(cx, cy, r, fill, stroke=LINE, sw=4):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append('%.1f,%.1f' % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="%d" stroke-linejoin="round"/>' % (
        ' '.join(pts), fill, stroke, sw)


def motif(name, cx, cy, s, t):
    """The theme's emblem drawn around (cx, cy) at size s (about its radius)."""
    _, _, _, _, light, base, deep = t
    o = 'stroke="%s" stroke-width="%.1f" stroke-linejoin="round" stroke-linecap="round"' % (LINE, max(3, s / 18))
    if name == 'campus':  # an open book with an apple
        return ('<path d="M%f %f q%f %f %f 0 v%f q%f %f %f 0 z" fill="%s" %s/>' % (
            cx - s, cy - s * .35, s * .5, -s * .3, s, s * .95, -s * .5, -s * .3, -s, CREAM, o) +
            '<path d="M%f %f q%f %f %f 0 v%f q%f %f %f 0 z" fill="%s" %s/>' % (
            cx, cy - s * .35, s * .5, -s * .3, s, s * .95, -s * .5, -s * .3, -s, '#FFF3E2', o) +
            '<circle cx="%f" cy="%f" r="%f" fill="#F6A5C0" %s/>' % (cx + s * .55, cy - s * .62, s * .28, o) +
            '<path d="M%f %f q%f %f %f %f" fill="none" %s/>' % (cx + s * .55, cy - s * .9, s * .1, -s * .15, s * .22, -s * .2, o))
    if name == 'beach':  # a sun over a wave
        return ('<circle cx="%f" cy="%f" r="%f" fill="%s" %s/>' % (cx, cy - s * .2, s * .55, '#FFD978', o) +
                '<path d="M%f %f q%f %f %f 0 t%f 0 t%f 0 v%f h%f z" fill="%s" %s/>' % (
                    cx - s, cy + s * .35, s * .25, -s * .3, s * .5, s * .5, s * .5, s * .6, -s * 1.5, '#A9D6F2', o) +
                '<path d="M%f %f q%f %f %f 0 t%f 0" fill="none" %s/>' % (
                    cx - s * .2, cy + s * .1, s * .25, -s * .3, s * .5, s * .5, o))
    if name == 'gala':  # a crown
        return ('<path d="M%f %f l%f %f l%f %f l%f %f l%f %f l%f %f l%f %f z" fill="%s" %s/>' % (
            cx - s * .85, cy + s * .45, -s * .1, -s * .95, s * .45, s * .45, s * .5, -s * .7, s * .5, s * .7,
            s * .45, -s * .45, -s * .1, s * .95, '#FFD978', o) +
            '<rect x="%f" y="%f" width="%f" height="%f" rx="%f" fill="%s" %s/>' % (
                cx - s * .9, cy + s * .4, s * 1.8, s * .3, s * .1, '#F2AE3D', o) +
            ''.join('<circle cx="%f" cy="%f" r="%f" fill="%s" %s/>' % (cx + dx * s, cy + s * .1, s * .1, c, o)
                    for dx, c in ((-.45, '#F6A5C0'), (0, '#C8B6F2'), (.45, '#A9D6F2'))))
    if name == 'winter':  # a snowflake
        arms = ''
        for a in range(0, 180, 30):
            arms += '<g transform="rotate(%d %f %f)"><path d="M%f %f V%f M%f %f l%f %f l%f %f M%f %f l%f %f l%f %f" fill="none" %s/></g>' % (
                a, cx, cy, cx, cy - s * .85, cy + s * .85, cx - s * .2, cy - s * .75, s * .2, s * .2, s * .2, -s * .2,
                cx - s * .2, cy + s * .75, s * .2, -s * .2, s * .2, s * .2, o.replace(LINE, '#5FA4D6'))
        return '<circle cx="%f" cy="%f" r="%f" fill="%s"/>' % (cx, cy, s * .3, '#DFF0FB') + arms
    if name == 'street':  # a sneaker
        pts = [(-.9, .3), (-.9, -.3), (-.6, -.55), (-.25, -.5), (.1, -.15), (.6, -.02), (.9, .12), (.95, .3)]
        d = 'M' + ' L'.join('%.1f %.1f' % (cx + x * s, cy + y * s) for x, y in pts) + ' Z'
        return ('<path d="%s" fill="%s" %s/>' % (d, '#A6E4C8', o) +
                '<rect x="%f" y="%f" width="%f" height="%f" rx="%f" fill="%s" %s/>' % (
                    cx - s * .95, cy + s * .28, s * 1.9, s * .22, s * .1, CREAM, o) +
                '<path d="M%f %f l%f %f M%f %f l%f %f" fill="none" %s/>' % (
                    cx - s * .35, cy - s * .4, s * .25, s * .12, cx - s * .2, cy - s * .22, s * .25, s * .12, o))
    if name == 'garden':  # a flower
        petals = ''.join('<ellipse cx="%f" cy="%f" rx="%f" ry="%f" transform="rotate(%d %f %f)" fill="%s" %s/>' % (
            cx, cy - s * .45, s * .28, s * .45, a, cx, cy, '#F6A5C0', o) for a in range(0, 360, 60))
        return petals + '<circle cx="%f" cy="%f" r="%f" fill="%s" %s/>' % (cx, cy, s * .28, '#FFD978', o)
    if name == 'rock':  # a lightning star and a guitar pick
        return (star(cx, cy, s * .85, '#FFD978', LINE, int(max(3, s / 18))) +
                '<path d="M%f %f l%f %f h%f l%f %f l%f %f h%f z" fill="%s" %s/>' % (
                    cx + s * .05, cy - s * .5, -s * .3, s * .55, s * .22, -s * .12, s * .45, s * .35, -s * .55, -s * .22,
                    '#E0719A', o))
    if name == 'fairy':  # a butterfly
        return ('<ellipse cx="%f" cy="%f" rx="%f" ry="%f" transform="rotate(-25 %f %f)" fill="%s" %s/>' % (
            cx - s * .45, cy - s * .25, s * .42, s * .55, cx - s * .45, cy - s * .25, '#C8B6F2', o) +
            '<ellipse cx="%f" cy="%f" rx="%f" ry="%f" transform="rotate(25 %f %f)" fill="%s" %s/>' % (
                cx + s * .45, cy - s * .25, s * .42, s * .55, cx + s * .45, cy - s * .25, '#C8B6F2', o) +
            '<ellipse cx="%f" cy="%f" rx="%f" ry="%f" fill="%s" %s/>' % (cx - s * .35, cy + s * .4, s * .3, s * .3, '#F6A5C0', o) +
            '<ellipse cx="%f" cy="%f" rx="%f" ry="%f" fill="%s" %s/>' % (cx + s * .35, cy + s * .4, s * .3, s * .3, '#F6A5C0', o) +
            '<rect x="%f" y="%f" width="%f" height="%f" rx="%f" fill="%s" %s/>' % (
                cx - s * .08, cy - s * .6, s * .16, s * 1.2, s * .08, DEEP, o))
    return ''


def scenery(name, t):
    """A 1080 x 1920 backdrop: sky, a floor for the dolls, and the theme's shapes."""
    _, top, bottom, ground, light, base, deep = t
    defs = grad('sky', top, bottom) + grad('floor', ground, ground) + radial('glow', '#FFFBF4', 0.7)
    b = '<rect width="1080" height="1920" fill="url(#sky)"/>'
    b += '<ellipse cx="540" cy="620" rx="620" ry="520" fill="url(#glow)"/>'
    if name == 'campus':
        b += '<rect x="120" y="520" width="840" height="760" rx="40" fill="#FFF3E2" stroke="%s" stroke-width="6"/>' % LINE
        b += '<path d="M90 540 L540 300 L990 540 Z" fill="#F6A5C0" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % LINE
        for x in (200, 420, 640, 860):
            b += '<rect x="%d" y="640" width="120" height="150" rx="18" fill="#DFF0FB" stroke="%s" stroke-width="5"/>' % (x - 60, LINE)
        b += '<circle cx="540" cy="440" r="50" fill="%s" stroke="%s" stroke-width="5"/>' % (CREAM, LINE)
    elif name == 'beach':
        b += '<circle cx="820" cy="330" r="120" fill="#FFD978" stroke="#F2AE3D" stroke-width="6"/>'
        b += '<path d="M0 1000 q135 -40 270 0 t270 0 t270 0 t270 0 V1920 H0 Z" fill="#A9D6F2" stroke="#5FA4D6" stroke-width="6"/>'
        b += '<path d="M0 1080 q135 -40 270 0 t270 0 t270 0 t270 0" fill="none" stroke="#DFF0FB" stroke-width="10" stroke-linecap="round"/>'
        b += '<path d="M160 900 q20 -300 10 -420 M170 480 q-120 0 -160 60 M170 480 q100 -40 170 20 M170 480 q-40 -80 -120 -100" fill="none" stroke="#56BE93" stroke-width="22" stroke-linecap="round"/>'
    elif name == 'gala':
        b += '<path d="M0 0 H1080 V260 Q540 420 0 260 Z" fill="#E0719A" stroke="%s" stroke-width="6"/>' % LINE
        for x in (140, 940):
            b += '<rect x="%d" y="300" width="90" height="1000" rx="20" fill="#FFF3E2" stroke="%s" stroke-width="6"/>' % (x - 45, LINE)
        b += '<path d="M440 240 h200 l-30 120 h-140 z" fill="#FFD978" stroke="%s" stroke-width="6"/>' % LINE
        for i in range(7):
            b += '<circle cx="%d" cy="380" r="14" fill="#FFF4CC" stroke="#F2AE3D" stroke-width="4"/>' % (470 + i * 24)
    elif name == 'winter':
        b += '<path d="M0 900 L220 520 L420 900 Z M300 900 L600 380 L900 900 Z M700 900 L900 560 L1080 860 V900 Z" fill="#C8B6F2" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % LINE
        b += '<path d="M220 520 L170 610 L270 610 Z M600 380 L530 500 L670 500 Z M900 560 L860 630 L940 630 Z" fill="%s"/>' % CREAM
        for x, y in ((150, 220), (480, 160), (820, 260), (300, 420), (960, 420), (700, 120)):
            b += '<circle cx="%d" cy="%d" r="14" fill="%s" stroke="#A9D6F2" stroke-width="4"/>' % (x, y, CREAM)
    elif name == 'street':
        for i, (x, h, c) in enumerate(((60, 560, '#C8B6F2'), (300, 700, '#A9D6F2'), (560, 520, '#F6A5C0'), (800, 640, '#FFD978'))):
            b += '<rect x="%d" y="%d" width="230" height="%d" rx="24" fill="%s" stroke="%s" stroke-width="6"/>' % (x, 1150 - h, h, c, LINE)
            for k in range(3):
                b += '<rect x="%d" y="%d" width="60" height="70" rx="12" fill="%s" stroke="%s" stroke-width="4"/>' % (x + 40 + (k % 2) * 90, 1150 - h + 60 + k * 140, CREAM, LINE)
        b += '<path d="M120 300 q60 -60 120 0 t120 0" fill="none" stroke="#E0719A" stroke-width="16" stroke-linecap="round"/>'
    elif name == 'garden':
        b += '<path d="M0 820 q270 -160 540 -40 t540 -40 V1000 H0 Z" fill="#DDF6EA" stroke="#56BE93" stroke-width="6"/>'
        for x, y, c in ((140, 760, '#F6A5C0'), (330, 820, '#FFD978'), (760, 780, '#C8B6F2'), (940, 840, '#F6A5C0')):
            b += motif('garden', x, y, 60, t).replace('#F6A5C0', c)
        b += '<path d="M380 560 h320 l-40 120 h-240 z" fill="%s" stroke="%s" stroke-width="6"/>' % ('#FFF3E2', LINE)
        b += '<path d="M540 300 l-200 260 h400 z" fill="#F6A5C0" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % LINE
    elif name == 'rock':
        for x, c in ((200, '#F6A5C0'), (540, '#FFD978'), (880, '#A9D6F2')):
            b += '<path d="M%d 0 L%d 1300 L%d 1300 Z" fill="%s" opacity="0.35"/>' % (x, x - 260, x + 260, c)
            b += '<rect x="%d" y="20" width="80" height="90" rx="16" fill="%s" stroke="%s" stroke-width="6"/>' % (x - 40, '#6E3F55', LINE)
        b += star(200, 420, 70, '#FFD978') + star(880, 360, 56, '#F6A5C0') + star(560, 220, 44, '#A9D6F2')
    elif name == 'fairy':
        b += '<path d="M0 860 q200 -120 400 -20 q180 -120 360 -20 q160 -80 320 -40 V1000 H0 Z" fill="#A6E4C8" stroke="#56BE93" stroke-width="6"/>'
        b += '<path d="M540 860 q-20 -200 0 -420 q80 -60 160 0 q20 220 0 420 z" fill="#F6A5C0" stroke="%s" stroke-width="6"/>' % LINE
        b += '<circle cx="620" cy="560" r="40" fill="#FFF4CC" stroke="%s" stroke-width="5"/>' % LINE
        for x, y in ((140, 260), (320, 520), (860, 300), (960, 640), (220, 720)):
            b += star(x, y, 26, '#FFF4CC', '#F2AE3D', 4)
    # The floor the dolls stand on and a soft rug under each side.
    b += '<path d="M0 1260 Q540 1180 1080 1260 V1920 H0 Z" fill="%s" stroke="%s" stroke-width="6"/>' % (ground, LINE)
    b += '<rect x="0" y="1300" width="1080" height="620" fill="url(#sky)" opacity="0.25"/>'
    b += '<ellipse cx="540" cy="1440" rx="420" ry="70" fill="%s" opacity="0.55"/>' % deep
    return svg(1080, 1920, b, defs)


def main():
    os.makedirs(OUT, exist_ok=True)
    for i, t in enumerate(THEMES):
        name = t[0]
        write('bg_%d' % i, scenery(name, t))
        # Roller icon: a round badge in the theme's colours.
        defs = grad('g', t[4], t[5])
        body = ('<circle cx="190" cy="194" r="176" fill="%s" opacity="0.3"/>' % t[6] +
                '<circle cx="190" cy="186" r="170" fill="url(#g)" stroke="%s" stroke-width="6"/>' % LINE +
                '<ellipse cx="130" cy="110" rx="60" ry="30" fill="%s" opacity="0.6"/>' % CREAM +
                motif(name, 190, 190, 105, t))
        write('icon_%d' % i, svg(380, 380, body, defs))
        # Preview card shown over a side while the player chooses.
        defs = grad('g', t[1], t[2]) + grad('f', t[4], t[5])
        body = ('<rect x="14" y="20" width="392" height="270" rx="44" fill="%s" opacity="0.3"/>' % t[6] +
                '<rect x="10" y="10" width="400" height="270" rx="44" fill="url(#g)" stroke="%s" stroke-width="6"/>' % LINE +
                '<rect x="34" y="34" width="352" height="222" rx="30" fill="none" stroke="%s" stroke-width="4" stroke-dasharray="4 14" stroke-linecap="round"/>' % CREAM +
                '<circle cx="210" cy="145" r="95" fill="url(#f)" stroke="%s" stroke-width="5"/>' % LINE +
                motif(name, 210, 148, 62, t) + star(70, 70, 18, '#FFF4CC', '#F2AE3D', 3) + star(350, 230, 14, '#FFF4CC', '#F2AE3D', 3))
        write('preview_%d' % i, svg(420, 300, body, defs))

    # Behind the theme draw: a lavender stage with a curtain and stars.
    defs = grad('sky', '#EEE6FC', '#C8B6F2') + radial('glow', '#FFFBF4', 0.8)
    body = ('<rect width="1080" height="1920" fill="url(#sky)"/><ellipse cx="540" cy="960" rx="700" ry="700" fill="url(#glow)"/>'
            '<path d="M0 0 H1080 V200 Q810 300 540 200 Q270 300 0 200 Z" fill="#E0719A" stroke="%s" stroke-width="6"/>' % LINE +
            '<path d="M0 0 H140 Q120 900 0 1400 Z M1080 0 H940 Q960 900 1080 1400 Z" fill="#F6A5C0" stroke="%s" stroke-width="6"/>' % LINE +
            ''.join(star(x, y, r, '#FFF4CC', '#F2AE3D', 4) for x, y, r in ((230, 420, 30), (860, 470, 26), (300, 1350, 22), (800, 1300, 34), (540, 300, 20))) +
            '<path d="M0 1600 Q540 1500 1080 1600 V1920 H0 Z" fill="#9278D8" stroke="%s" stroke-width="6"/>' % LINE)
    write('bg_draw', svg(1080, 1920, body, defs))
    # Score board: a cream card on a lavender stand (world, ppu 32: about 6 x 5 units).
    defs = grad('g', '#FFFBF4', '#FFF3E2') + grad('s', '#C8B6F2', '#9278D8')
    body = ('<rect x="12" y="24" width="176" height="136" rx="34" fill="#9278D8" opacity="0.3"/>'
            '<rect x="8" y="8" width="184" height="140" rx="34" fill="url(#s)" stroke="%s" stroke-width="5"/>'
            '<rect x="22" y="22" width="156" height="112" rx="24" fill="url(#g)" stroke="%s" stroke-width="4"/>'
            '<ellipse cx="60" cy="40" rx="28" ry="10" fill="#FFFBF4" opacity="0.7"/>' % (LINE, LINE))
    write('board', svg(200, 168, body, defs))
    # Name tags: the player rose, the opponent sky; room for a name and a total.
    for key, (l, b_, d) in (('tag_player', ('#FDE0EA', '#F6A5C0', '#E0719A')), ('tag_opponent', ('#DFF0FB', '#A9D6F2', '#5FA4D6'))):
        defs = grad('g', l, b_)
        body = ('<rect x="12" y="22" width="436" height="190" rx="60" fill="%s" opacity="0.3"/>' % d +
                '<rect x="8" y="8" width="444" height="194" rx="60" fill="url(#g)" stroke="%s" stroke-width="6"/>' % LINE +
                '<rect x="8" y="8" width="444" height="96" rx="48" fill="%s"/>' % d +
                '<rect x="70" y="118" width="320" height="74" rx="37" fill="%s" stroke="%s" stroke-width="4"/>' % (CREAM, LINE) +
                '<ellipse cx="90" cy="36" rx="40" ry="12" fill="%s" opacity="0.6"/>' % CREAM)
        write(key, svg(460, 220, body, defs))
    defs = grad('g', '#FFFBF4', '#FFF3E2')
    write('name_tag', svg(400, 130, '<rect x="6" y="14" width="388" height="110" rx="55" fill="#9278D8" opacity="0.25"/>'
                          '<rect x="6" y="6" width="388" height="110" rx="55" fill="url(#g)" stroke="%s" stroke-width="6"/>' % LINE, defs))
    # Versus badge.
    defs = grad('g', '#FFF4CC', '#FFD978')
    body = (star(110, 116, 100, '#F2AE3D', '#F2AE3D', 2) + star(110, 108, 100, 'url(#g)', LINE, 6) +
            '<text x="110" y="134" text-anchor="middle" font-family="Comfortaa" font-weight="bold" font-size="66" fill="%s">VS</text>' % DEEP)
    write('vs', svg(220, 220, body, defs))
    # Highlights (world, over the backdrop): a soft column per half and a spotlight cone.
    for key, cx in (('light_left', 270), ('light_right', 270)):
        defs = grad('g', '#FFF4CC', '#FFF4CC')
        body = '<defs>%s</defs><rect width="540" height="1920" fill="url(#rg)"/>' % (
            '<radialGradient id="rg" cx="0.5" cy="0.62" r="0.6"><stop offset="0" stop-color="#FFF4CC" stop-opacity="0.75"/><stop offset="1" stop-color="#FFF4CC" stop-opacity="0"/></radialGradient>')
        write(key, svg(540, 1920, body))
    body = ('<defs><linearGradient id="c" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFF4CC" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#FFF4CC" stop-opacity="0.15"/></linearGradient>'
            '<radialGradient id="p"><stop offset="0" stop-color="#FFF4CC" stop-opacity="0.8"/><stop offset="1" stop-color="#FFF4CC" stop-opacity="0"/></radialGradient></defs>'
            '<rect width="1080" height="1920" fill="#3B2233" opacity="0.35"/>'
            '<path d="M420 0 H660 L980 1480 H100 Z" fill="url(#c)"/>'
            '<ellipse cx="540" cy="1470" rx="460" ry="110" fill="url(#p)"/>')
    write('spotlight', svg(1080, 1920, body))
    # The slash that opens the boxes, and its glow.
    defs = grad('g', '#FFFBF4', '#FFF4CC', 1, 0)
    write('slash', svg(1400, 260, '<path d="M20 150 Q700 40 1380 110 Q700 200 20 150 Z" fill="url(#g)" stroke="#F2AE3D" stroke-width="6"/>', defs))
    # The roller's frame and the card that covers it before the roll.
    defs = grad('g', '#EEE6FC', '#C8B6F2')
    write('roller_frame', svg(470, 470, '<rect x="10" y="22" width="450" height="440" rx="70" fill="#9278D8" opacity="0.3"/>'
                              '<rect x="6" y="6" width="458" height="446" rx="70" fill="url(#g)" stroke="%s" stroke-width="6"/>'
                              '<rect x="25" y="25" width="420" height="408" rx="54" fill="%s"/>' % (LINE, CREAM), defs))
    defs = grad('g', '#C8B6F2', '#9278D8')
    write('roller_cover', svg(440, 440, '<rect x="6" y="6" width="428" height="428" rx="60" fill="url(#g)" stroke="%s" stroke-width="6"/>'
                              '<text x="220" y="285" text-anchor="middle" font-family="Comfortaa" font-weight="bold" font-size="220" fill="%s">?</text>' % (LINE, CREAM) +
                              star(80, 80, 26, '#FFF4CC', '#F2AE3D', 3) + star(360, 360, 22, '#FFF4CC', '#F2AE3D', 3), defs))
    # A ribbon for the searching line (text written by the game).
    defs = grad('g', '#F6A5C0', '#E0719A')
    write('banner_ribbon', svg(900, 200, '<path d="M20 60 H140 V170 L80 140 L20 170 Z M880 60 H760 V170 L820 140 L880 170 Z" fill="#E0719A" stroke="%s" stroke-width="6" stroke-linejoin="round"/>'
                               '<rect x="90" y="20" width="720" height="150" rx="40" fill="url(#g)" stroke="%s" stroke-width="6"/>' % (LINE, LINE), defs))
    # Result banners: the word is part of the picture, one per language.
    words = {'win': ('You win!', 'Chiến thắng!'), 'lose': ('So close!', 'Tiếc quá!'), 'tie': ("It's a tie!", 'Hòa rồi!')}
    colours = {'win': ('#FFF4CC', '#FFD978', '#F2AE3D'), 'lose': ('#DFF0FB', '#A9D6F2', '#5FA4D6'), 'tie': ('#EEE6FC', '#C8B6F2', '#9278D8')}
    for key, (en, vi) in words.items():
        l, b_, d = colours[key]
        for lang, word in (('en', en), ('vi', vi)):
            defs = grad('g', l, b_)
            body = ('<path d="M40 200 H190 V330 L115 295 L40 330 Z M860 200 H710 V330 L785 295 L860 330 Z" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (d, LINE) +
                    '<rect x="110" y="120" width="680" height="200" rx="60" fill="%s" opacity="0.3"/>' % d +
                    '<rect x="100" y="100" width="700" height="200" rx="60" fill="url(#g)" stroke="%s" stroke-width="6"/>' % LINE +
                    '<ellipse cx="220" cy="135" rx="80" ry="20" fill="%s" opacity="0.7"/>' % CREAM +
                    star(450, 70, 56, '#FFD978') + star(330, 80, 30, '#FDE0EA') + star(570, 80, 30, '#FDE0EA') +
                    '<text x="450" y="236" text-anchor="middle" font-family="Comfortaa" font-weight="bold" font-size="%d" fill="%s" stroke="%s" stroke-width="3">%s</text>' % (
                        92 if len(word) < 11 else 80, CREAM, DEEP, word.replace("'", '&#39;')) +
                    '<text x="450" y="236" text-anchor="middle" font-family="Comfortaa" font-weight="bold" font-size="%d" fill="%s">%s</text>' % (
                        92 if len(word) < 11 else 80, DEEP, word.replace("'", '&#39;')))
            write('banner_%s_%s' % (key, lang), svg(900, 400, body, defs))


if __name__ == '__main__':
    main()
