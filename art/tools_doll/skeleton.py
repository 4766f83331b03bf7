"""The shared doll skeleton: slot anchors and base draw orders. Anchors are authored in the
design frame (svgkit: 22 design units per world unit, y down) and exported in world units (y up)
relative to the doll root, the middle of the doll's height. Every doll and every garment is drawn
against these numbers, so any garment fits any doll."""
from svgkit import S

PPU_WORLD = 32          # reference ppu of the world (one unit is about 32 px at 1080x1920)
FEET_D, SKULL_D, HAIR_D = 221.5, -224.0, -243.0   # soles, top of the head, top of most hair
FEET_Y = round(-FEET_D / S, 2)
TOP_Y = round(-SKULL_D / S, 2)
HAIR_TOP_Y = round(-HAIR_D / S, 2)
HEIGHT = round(TOP_Y - FEET_Y, 2)
HAT_LIMIT_D = -275.0    # nothing may reach higher: at (0, 15) scale 1.2 that is the screen's top edge

# id, name, anchor (design units), base draw order
_SLOTS_D = [
    (0, "HEAD", (0, -208), 100),        # hats, hairbands, tiaras: over the front hair
    (1, "HAIR", (0, -160), 90),         # front hair; back hair is an attachment behind the body
    (2, "EYES", (0, -166), 86),
    (3, "CHEEK", (0, -149), 82),
    (4, "LIPS", (0, -139), 84),
    (5, "UPPER", (0, -80), 50),         # tops and dresses (their sleeves are attachments at 72)
    (6, "JACKET", (0, -80), 60),        # jackets and coats (sleeves as attachments at 74)
    (7, "LOWER", (0, -10), 40),         # skirts, shorts, trousers
    (8, "SOCK", (0, 130), 20),          # socks, tights, leg warmers
    (9, "SHOE", (0, 204), 30),          # shoes; tall boots carry +15 to sit over trousers
    (10, "HAND", (0, 10), 80),          # both hands in one picture: gloves, mittens, bracelets
    (11, "PROP_CENTER", (0, -72), 76),  # worn on the front: necklace, scarf, guitar, headphones
    (12, "PROP_LEFT", (-46, 14), 78),   # held in the hand on the screen's left
    (13, "PROP_RIGHT", (46, 14), 78),   # held in the hand on the screen's right
]
SLOTS = [(sid, name, (round(a[0] / S, 2) + 0.0, round(-a[1] / S, 2) + 0.0), order)
         for sid, name, a, order in _SLOTS_D]

# layers of the doll itself that belong to no slot
BODY_ORDER = 10        # head, torso, legs, feet (the ModelController's body picture)
ARMS_ORDER = 70        # arms and hands: over skirts, dress skirts and jacket bodies, under sleeves
FINGERS_ORDER = 79     # front of the fingers: over a held prop (78), under gloves (80)
BACK_ORDER = 5         # back hair, cape backs; hat brims behind the head use 6

SLOT = {name: (sid, anchor, order) for sid, name, anchor, order in SLOTS}


def anchor(name):
    return SLOT[name][1]


def order(name):
    return SLOT[name][2]
