"""The story's friends and pets, drawn with the dolls' own kit: the shared body, the dolls' eyes,
lips and blush, the hair styles and garments of the wardrobe (in their own colourways, so no
friend wears what the player can pick), the same outline. The chapter art tools
(art/tools_story) scale these into the scene pictures.

Each figure is a list of doll-frame drawings stacked by the dolls' draw orders; `figure()` returns
the SVG of the stack in the doll frame (22 design units per world unit, y down, origin at the
doll root, soles at y 221.5).
"""
import importlib

import body
import hair
import hair2
from set_colourways import recolour
from svgkit import Pic, circ, dark, ell, f, light, line_of, mix, path
import skeleton

_ITEMS = {}


def _items():
    if not _ITEMS:
        for m in ("set_school", "set_beach", "set_princess", "set_winter", "set_street", "set_tea", "set_rock",
                  "set_fairy"):
            b = importlib.import_module(m).build()
            for st in (b if isinstance(b, list) else [b]):
                for it in st.items:
                    _ITEMS[it.name] = it
    return _ITEMS


def _person(name, skin, hair_col, eyes, brow, lips, blush, style, brow_style="soft"):
    return dict(id="cast_" + name, name=name, skin=skin, hair=hair_col, hair_dark=dark(hair_col, 0.3), eyes=eyes,
                brow=brow, lips=lips, blush=blush, base="#f8bbd3", base2="#ffffff", hair_style=style,
                brow_style=brow_style, freckles=False)


# name -> (doll description, wardrobe items, hue turn of the garments, lightness lift, extras)
FRIENDS = {
    "bella": (_person("bella", "#ffe6d8", "#f6b489", "#4f9fe0", "#c9855a", "#f1949c", "#ff9aa8", "bob", "arch"),
              ["Tea_FloralDress", "Tea_FrillySocks", "Tea_BowShoes"], 330, 0.02, ()),
    "lily": (_person("lily", "#dda67f", "#8a5539", "#56a865", "#5e3626", "#dd7f7f", "#f27a7a", "tails", "straight"),
             ["School_Blouse", "School_Skirt", "School_KneeSocks", "School_MaryJanes"], 150, 0.03, ()),
    "kai": (_person("kai", "#f6cdae", "#4a3040", "#7a4e36", "#3a2a30", "#e0979a", "#ff9aa0", "punk", "bold"),
            ["Street_StarTee", "Street_Joggers", "Street_HighTops"], 200, 0.0, ()),
    "nora": (_person("nora", "#a8704f", "#3f2822", "#c98a35", "#2a1712", "#c8646c", "#e0607a", "pony", "arch"),
             ["Fairy_PetalDress", "Fairy_PetalSlippers", "Fairy_DewdropPendant"], 230, 0.0, ()),
    # the grown-up of the cast: a knitted jumper, a long skirt, an apron and reading glasses
    "grace": (_person("grace", "#ffe6d8", "#c8b6f2", "#8a6fd0", "#8e6fb0", "#e9878f", "#ff9aa8", "updo", "soft"),
              ["Winter_CableSweater", "Winter_KnitTights", "Tea_BowShoes"], 20, 0.02, ("apron", "glasses")),
}

# chapter variants: (friend, extra wardrobe items, extras)
VARIANTS = {
    "bella_wave": ("bella", [], ("wave",)),
    "lily_sun": ("lily", ["Beach_SunHat"], ()),
    "kai_chef": ("kai", [], ("apron", "chef", "wave")),
    "nora_wave": ("nora", [], ("wave",)),
    "kai_wave": ("kai", [], ("wave",)),
    "grace_winter": ("grace", ["Winter_PomBeanie", "Winter_StripedScarf"], ("apron", "glasses", "wave")),
}

HAIR = {"bob": hair2.bob, "punk": hair2.punk, "pony": hair2.pony, "updo": hair2.updo}


def _hair(d):
    hf, hb = Pic(d["id"] + "hf", 96), Pic(d["id"] + "hb", 96)
    style = d["hair_style"]
    if style in hair.STYLES:
        hf, hb = hair.STYLES[style](d["hair"], hf, hb)
    else:
        HAIR[style](hf, hb, d["hair"])
    return hf, hb


def _apron(name, c="#fffbf4"):
    p = Pic(name + "apron", 64)
    bib = "M-17,-96 L17,-96 L19,-52 L-19,-52 Z"
    skirt = "M-24,-54 L24,-54 C30,-20 34,20 36,44 C12,50 -12,50 -36,44 C-34,20 -30,-20 -24,-54 Z"
    p.add(p.stroke("M-16,-95 C-18,-106 -16,-114 -10,-120 M16,-95 C18,-106 16,-114 10,-120", line_of(c), 3.2))
    p.add(p.stroke("M-16,-95 C-18,-106 -16,-114 -10,-120 M16,-95 C18,-106 16,-114 10,-120", c, 1.8))
    p.part(skirt, c, details=[p.stroke("M-34,40 C-12,46 12,46 34,40", "#f6a5c0", 2.4, 0.9)])
    p.part(bib, c, details=[p.stroke("M-15,-90 H15", "#f6a5c0", 1.6, 0.8)])
    p.part("M-11,-20 H11 V-4 Q0,2 -11,-4 Z", light(c, 0.2), shade=False, lw=1.0)
    p.part(ell(0, -54, 7, 3.5), "#f6a5c0", shade=False, lw=1.0)
    return p, 65


def _glasses(name):
    p = Pic(name + "glasses", 128)
    ln = "#8e5a6e"
    for s in (-1, 1):
        p.add('<path d="%s" fill="#ffffff" fill-opacity="0.18" stroke="%s" stroke-width="1.4"/>'
              % (ell(19.5 * s, -165, 13, 11), ln))
    p.add(p.stroke("M-6.5,-166 Q0,-170 6.5,-166 M32.5,-167 L44,-171 M-32.5,-167 L-44,-171", ln, 1.4))
    return p, 88


def _chef(name):
    p = Pic(name + "chef", 96)
    c = "#fffbf4"
    puff = "M-34,-226 C-52,-236 -48,-266 -26,-262 C-22,-284 10,-290 16,-266 C38,-276 54,-248 34,-226 Z"
    p.part(puff, c, details=[p.stroke("M-12,-232 C-14,-246 -10,-256 -6,-260 M12,-232 C14,-246 12,-254 10,-262",
                                      dark(c, 0.15), 1.2, 0.7)])
    p.part("M-38,-232 C-12,-238 12,-238 38,-232 L38,-212 C12,-218 -12,-218 -38,-212 Z", c)
    return p, 100


def _layers(name):
    if name in VARIANTS:
        base, more, extras = VARIANTS[name]
    else:
        base, more, extras = name, [], ()
    d, names, turn, lift, own = FRIENDS[base]
    extras = tuple(own) + tuple(extras)
    items = _items()
    worn = {}
    for n in names + more:
        it = items[n]
        worn[it.slot] = it
    hf, hb = _hair(d)
    L = [(skeleton.BACK_ORDER, hb, False), (skeleton.BODY_ORDER, body.body_pic(d), False),
         (skeleton.ARMS_ORDER, body.arms_pic(d), True), (skeleton.FINGERS_ORDER, body.fingers_pic(d), True),
         (skeleton.order("CHEEK"), body.cheek_pic(d), False), (skeleton.order("LIPS"), body.lips_pic(d), False),
         (skeleton.order("EYES"), body.eyes_pic(d), False), (skeleton.order("HAIR"), hf, False)]
    covered = set(worn)
    for it in worn.values():
        covered |= set(it.conflicts)
    if "UPPER" not in covered:
        L.append((skeleton.order("UPPER"), body.base_top_pic(d), False))
    if "LOWER" not in covered:
        # a friend in a top wears the long skirt of the school set, not the doll's bloomers
        sk = items["School_Skirt"]
        worn["LOWER"] = sk
    for slot, it in worn.items():
        base_order = skeleton.order(slot)
        if slot != "HAIR":
            for pic in [it.main] + [p for _, p, _ in it.atts]:
                recolour(pic, turn, lift)
        L.append((base_order + it.offset, it.main, slot in ("HAND", "PROP_RIGHT")))
        for suffix, pic, oo in it.atts:
            L.append((base_order + oo, pic, suffix == "sleeves"))
    for e in extras:
        if e == "apron":
            p, o = _apron(name)
            L.append((o, p, False))
        elif e == "glasses":
            p, o = _glasses(name)
            L.append((o, p, False))
        elif e == "chef":
            p, o = _chef(name)
            L.append((o, p, False))
    _ITEMS.clear()  # recoloured garments are not shared with the next figure
    return sorted(L, key=lambda t: t[0]), "wave" in extras


SHOULDER = (27.0, -108.0)


def figure(name):
    """The SVG body of one friend in the doll frame."""
    layers, wave = _layers(name)
    out = []
    for i, (_, pic, arm) in enumerate(layers):
        inner = pic.inner()
        if wave and arm:
            # the arm on the screen's right is lifted to wave: that half of every arm layer turns
            # about the shoulder, the other half stays down
            k = "w%s%d" % (name, i)
            out.append('<clipPath id="%sl"><path d="M-400,-400 H24 V400 H-400 Z"/></clipPath>'
                       '<clipPath id="%sr"><path d="M24,-400 H400 V400 H24 Z"/></clipPath>' % (k, k))
            out.append('<g clip-path="url(#%sl)"><g id="%sall">%s</g></g>' % (k, k, inner))
            out.append('<g transform="rotate(-128 %s %s)"><g clip-path="url(#%sr)"><use href="#%sall"/></g></g>'
                       % (f(SHOULDER[0]), f(SHOULDER[1]), k, k))
        else:
            out.append(inner)
    return "".join(out)


# ------------------------------------------------------------------------------------- pets
def _pet_eye(p, cx, cy, r, iris):
    ig = p.lin([(0, dark(iris, 0.55), 1), (0.5, iris, 1), (1, light(iris, 0.45), 1)])
    p.add('<path d="%s" fill="#ffffff" stroke="%s" stroke-width="0.8"/>' % (ell(cx, cy, r * 0.86, r), mix(iris, "#5a3450", 0.6)))
    p.add('<path d="%s" fill="%s"/>' % (ell(cx, cy + r * 0.12, r * 0.7, r * 0.84), ig))
    p.add('<path d="%s" fill="#3b2233" opacity="0.85"/>' % ell(cx, cy + r * 0.1, r * 0.34, r * 0.42))
    p.add(p.flat(circ(cx - r * 0.3, cy - r * 0.35, r * 0.3), "#ffffff"))
    p.add(p.flat(circ(cx + r * 0.3, cy + r * 0.45, r * 0.14), "#ffffff", 0.9))
    p.add(p.stroke("M%s,%s Q%s,%s %s,%s" % (f(cx - r * 0.95), f(cy - r * 0.2), f(cx), f(cy - r * 1.35), f(cx + r * 0.95),
                                             f(cy - r * 0.2)), "#3b2530", r * 0.28))


def _blush(p, x, y, r):
    g = p.rad([(0, "#ff9aa8", 0.55), (1, "#ff9aa8", 0)])
    p.add('<path d="%s" fill="%s"/>' % (ell(x, y, r, r * 0.6), g))


def cat(name="mochi", fur="#ffd9c0", patch="#f39a78"):
    """A round kitten sitting up, tail curled, a peach patch over one ear."""
    p = Pic(name, 64)
    p.part("M40,170 C86,160 96,112 70,92 C62,86 54,92 60,100 C76,116 70,150 36,156 Z", fur,
           details=[p.flat("M70,92 C62,86 54,92 60,100 C66,106 72,104 74,98 Z", patch)])
    p.part("M-44,190 C-52,140 -40,92 0,88 C40,92 52,140 44,190 Z", fur,
           details=[p.flat(ell(0, 160, 24, 30), light(fur, 0.45), 0.9)])
    for s in (-1, 1):
        p.part(ell(18 * s, 190, 15, 9), fur, details=[p.stroke("M%s,196 v-6 M%s,196 v-6" % (f(14 * s), f(22 * s)),
                                                               dark(fur, 0.3), 0.8, 0.7)])
    for s in (-1, 1):
        ear = "M%s,40 L%s,-8 L%s,22 Z" % (f(44 * s), f(40 * s), f(12 * s))
        p.part(ear, patch if s < 0 else fur, details=[p.flat("M%s,34 L%s,6 L%s,26 Z" % (f(38 * s), f(36 * s), f(20 * s)),
                                                             "#f6a5c0")])
    p.part(ell(0, 52, 54, 46), fur, details=[p.flat(ell(-30, 22, 26, 22), patch, 0.9),
                                             p.flat(ell(-18, 18, 16, 6), "#fffbf4", 0.55)])
    for s in (-1, 1):
        _pet_eye(p, 20 * s, 50, 11, "#56a865")
        _blush(p, 36 * s, 70, 9)
        p.add(p.stroke("M%s,68 L%s,64 M%s,74 L%s,76" % (f(44 * s), f(68 * s), f(44 * s), f(68 * s)), "#8e5a6e", 0.9, 0.8))
    p.add(p.flat("M-4,64 L4,64 L0,69 Z", "#e0719a"))
    p.add(p.stroke("M0,69 q-5,6 -10,2 M0,69 q5,6 10,2", "#6e3f55", 1.1))
    return p.inner()


def dog(name="puppy", fur="#fff0c8", ear="#c4845e"):
    """A puppy sitting, floppy ears, a blue collar with a golden tag, the tail up."""
    p = Pic(name, 64)
    p.part("M44,150 C70,140 84,116 80,96 C78,88 70,88 70,96 C70,114 60,128 40,134 Z", fur)
    p.part("M-48,192 C-56,140 -42,96 0,92 C42,96 56,140 48,192 Z", fur,
           details=[p.flat(ell(0, 164, 24, 28), light(fur, 0.5), 0.9)])
    for s in (-1, 1):
        p.part(ell(20 * s, 192, 17, 9), fur)
    p.part(ell(0, 50, 52, 46), fur, details=[p.flat(ell(-18, 18, 18, 7), "#fffbf4", 0.6)])
    for s in (-1, 1):
        p.part("M%s,22 C%s,14 %s,40 %s,76 C%s,86 %s,80 %s,66 C%s,52 %s,38 %s,28 Z" % (
            f(40 * s), f(66 * s), f(70 * s), f(62 * s), f(56 * s), f(48 * s), f(46 * s), f(44 * s), f(40 * s), f(36 * s)), ear)
    p.part(ell(0, 72, 24, 16), light(fur, 0.4), shade=False, lw=1.0)
    p.part(ell(0, 62, 7, 5), "#6e3f55", shade=False, lw=0.6, details=[p.flat(ell(-2, 60, 2.5, 1.4), "#ffffff", 0.7)])
    p.add(p.stroke("M0,67 v5 q-5,6 -10,2 M0,72 q5,6 10,2", "#6e3f55", 1.1))
    for s in (-1, 1):
        _pet_eye(p, 20 * s, 44, 10, "#7a4e36")
        _blush(p, 34 * s, 66, 8)
    p.part("M-30,96 C-10,102 10,102 30,96 L30,104 C10,110 -10,110 -30,104 Z", "#a9d6f2", shade=False, lw=1.0)
    p.part(circ(0, 110, 6), "#ffd978", shade=False, lw=1.0)
    return p.inner()


def duck(name="duck", fur="#fff4cc"):
    """A duckling: round body, a little wing, an orange bill and feet."""
    p = Pic(name, 64)
    for s in (-1, 1):
        p.part("M%s,170 l-8,12 h16 Z" % f(14 * s), "#f39a78", shade=False, lw=1.0)
    p.part("M-50,130 C-56,96 -30,80 0,82 C40,80 64,104 58,140 C52,168 -40,172 -50,130 Z", fur)
    p.part("M10,110 C28,100 46,110 44,128 C34,136 16,130 10,110 Z", dark(fur, 0.08),
           details=[p.stroke("M20,116 q8,4 16,2", dark(fur, 0.25), 0.9, 0.7)])
    p.part(ell(-10, 50, 40, 38), fur, details=[p.flat(ell(-22, 24, 14, 6), "#ffffff", 0.6),
                                               p.stroke("M-10,12 q-4,-10 4,-16 M-6,12 q2,-10 10,-12", dark(fur, 0.2), 1.2)])
    p.part("M-52,54 C-66,52 -72,60 -62,64 C-56,68 -48,64 -46,60 Z", "#ffc6a5", lw=1.2)
    _pet_eye(p, -26, 44, 8, "#5b3a2e")
    _pet_eye(p, 4, 44, 8, "#5b3a2e")
    _blush(p, -34, 60, 6)
    _blush(p, 14, 60, 6)
    return p.inner()


PETS = {"mochi": cat, "puppy": dog, "duck": duck}
# doll-frame box (x0, y0, x1, y1) each pet is drawn in; the friends stand in skeleton's frame
PET_BOX = {"mochi": (-80, -20, 100, 206), "puppy": (-80, 10, 100, 206), "duck": (-90, -20, 80, 190)}
FRIEND_BOX = (-120, -300, 120, 226)
