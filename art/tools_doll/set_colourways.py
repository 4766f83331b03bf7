"""Seasonal colourways of the drawn sets for the later chapters (the fair, the show, the trip,
the gala): the same cut in a new palette, under its own names so each unlocks on its own.

The outline, the whites and the pale neutrals keep their colour (the style's cocoa-plum line
stays); every saturated colour turns around the colour wheel by the colourway's angle.
"""
import colorsys
import re

from items import ItemSet
import set_beach
import set_fairy
import set_princess
import set_rock
import set_school
import set_street
import set_tea
import set_winter

BASES = {"school": set_school, "beach": set_beach, "princess": set_princess, "winter": set_winter,
         "street_top": set_street, "street_bottom": set_street, "tea": set_tea, "rock_top": set_rock,
         "rock_bottom": set_rock, "fairy": set_fairy}

# key, base set, hue turn (degrees), lightness lift, item-name prefix, English name, Vietnamese name, partner key
COLOURWAYS = [
    ("fair_school", "school", 150, 0.0, "FairSchool", "Fair Day Uniform", "Đồng phục ngày hội"),
    ("lemonade", "tea", 40, 0.02, "Lemonade", "Lemonade Stand", "Quầy nước chanh"),
    ("fair_games_top", "street_top", 200, 0.0, "FairTop", "Fair Games: Tops", "Trò chơi hội chợ: Áo", "fair_games_bottom"),
    ("fair_games_bottom", "street_bottom", 200, 0.0, "FairBottom", "Fair Games: Bottoms", "Trò chơi hội chợ: Quần",
     "fair_games_top"),
    ("backstage_top", "rock_top", 120, 0.04, "BackstageTop", "Backstage: Tops", "Hậu trường: Áo", "backstage_bottom"),
    ("backstage_bottom", "rock_bottom", 120, 0.04, "BackstageBottom", "Backstage: Bottoms", "Hậu trường: Quần",
     "backstage_top"),
    ("spotlight_fairy", "fairy", 60, 0.0, "SpotFairy", "Spotlight Fairy", "Tiên nữ ánh đèn"),
    ("rehearsal", "princess", 200, 0.0, "Rehearsal", "Rehearsal Gown", "Váy buổi tập"),
    ("opening_night", "princess", 300, -0.02, "Opening", "Opening Night", "Đêm khai màn"),
    ("starlight", "fairy", 180, 0.0, "Starlight", "Starlight Fairy", "Tiên nữ ánh sao"),
    ("encore_top", "rock_top", 240, 0.0, "EncoreTop", "Encore: Tops", "Bis: Áo", "encore_bottom"),
    ("encore_bottom", "rock_bottom", 240, 0.0, "EncoreBottom", "Encore: Bottoms", "Bis: Quần", "encore_top"),
    ("traveller_top", "street_top", 90, 0.02, "TravelTop", "Traveller: Tops", "Lữ khách: Áo", "traveller_bottom"),
    ("traveller_bottom", "street_bottom", 90, 0.02, "TravelBottom", "Traveller: Bottoms", "Lữ khách: Quần",
     "traveller_top"),
    ("seaside_town", "beach", 160, 0.0, "Seaside", "Seaside Town", "Phố biển"),
    ("day_trip", "school", 260, 0.02, "DayTrip", "Day Trip", "Chuyến đi trong ngày"),
    ("lakeside", "beach", 100, 0.02, "Lakeside", "Lakeside", "Bên hồ"),
    ("picnic_blossom", "tea", 200, 0.0, "Picnic", "Picnic Blossom", "Hoa dã ngoại"),
    ("mountain_breeze", "winter", 120, 0.03, "Mountain", "Mountain Breeze", "Gió núi"),
    ("meadow_fairy", "fairy", 120, 0.02, "Meadow", "Meadow Fairy", "Tiên nữ đồng cỏ"),
    ("boutique_satin", "princess", 120, 0.02, "Satin", "Boutique Satin", "Lụa satin"),
    ("velvet", "winter", 300, -0.02, "Velvet", "Velvet Evening", "Buổi tối nhung"),
    ("boutique_lace", "tea", 300, 0.0, "Lace", "Boutique Lace", "Ren tiệm may"),
    ("gala_gold", "princess", 40, 0.0, "GalaGold", "Golden Gala", "Dạ tiệc vàng"),
    ("midnight_gala", "winter", 220, -0.03, "Midnight", "Midnight Gala", "Dạ tiệc nửa đêm"),
    ("gala_sparkle", "fairy", 260, 0.0, "Sparkle", "Gala Sparkle", "Lấp lánh dạ tiệc"),
]

HEX = re.compile(r"#([0-9a-fA-F]{6})\b")


def turn(hexcol, degrees, lift):
    r, g, b = (int(hexcol[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    if s < 0.3 or l > 0.96 or l < 0.12:
        return "#" + hexcol      # outline, whites and near-neutrals stay
    h = (h + degrees / 360.0) % 1.0
    if 0.17 < h < 0.28:
        h = 0.40                 # lime reads sickly next to the skin: mint instead
    l = max(0.0, min(0.97, l + lift))
    r, g, b = colorsys.hls_to_rgb(h, l, s)
    return "#%02x%02x%02x" % (round(r * 255), round(g * 255), round(b * 255))


def recolour(pic, degrees, lift):
    def sub(m):
        return turn(m.group(1), degrees, lift)
    pic.defs = [HEX.sub(sub, d) for d in pic.defs]
    pic.els = [HEX.sub(sub, e) if isinstance(e, str) else e for e in pic.els]


def base_set(key):
    b = BASES[key].build()
    for st in (b if isinstance(b, list) else [b]):
        if st.key == key:
            return st
    raise KeyError(key)


def build():
    names = {c[0]: c[5] for c in COLOURWAYS}
    out = []
    for c in COLOURWAYS:
        key, base, degrees, lift, prefix, en, vi = c[:7]
        partner = c[7] if len(c) > 7 else ""
        st = base_set(base)
        for it in st.items:
            it.name = prefix + "_" + it.name.split("_", 1)[1]
            for pic in [it.main] + [p for _, p, _ in it.atts]:
                if it.slot == "HAIR":
                    # hair keeps a natural hue; the colourway makes it lighter or deeper
                    recolour(pic, 0, -0.10 if degrees % 40 else 0.07)
                else:
                    recolour(pic, degrees, lift)
        out.append(ItemSet(key, en, en, vi, st.items, half=bool(partner), other=names.get(partner, "")))
    return out
