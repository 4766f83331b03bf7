"""Wardrobe items and sets as the generator sees them."""
from svgkit import Pic
import skeleton

HEADISH = ("HEAD", "HAIR")


class Item:
    def __init__(self, key, name, slot, conflicts=(), offset=0, price=0, ads=False):
        self.key = key                 # file name inside the set folder
        self.name = name               # object name = unlock key, unique over the wardrobe
        self.slot = slot               # slot name, see skeleton.SLOTS
        self.conflicts = list(conflicts)
        self.offset = offset           # draw order offset on top of the slot's base order
        self.price = price
        self.ads = ads
        ppu = 96 if slot in HEADISH else 64
        self.main = Pic(name + "m", ppu)
        self.atts = []                 # (suffix, Pic, order offset relative to the slot's base)

    def att(self, suffix, order_offset, ppu=None):
        p = Pic(self.name + suffix, ppu or self.main.ppu)
        self.atts.append((suffix, p, order_offset))
        return p

    def sleeves(self):
        # sleeves draw over the doll's arms (order 70): +22 on a top (72), +14 on a jacket (74)
        base = skeleton.order(self.slot)
        return self.att("sleeves", 72 - base if self.slot == "UPPER" else 74 - base)

    def back(self):
        return self.att("back", skeleton.BACK_ORDER - skeleton.order(self.slot))


class ItemSet:
    def __init__(self, key, name, en, vi, items, half=False, other=""):
        self.key, self.name, self.en, self.vi = key, name, en, vi
        self.items = items
        self.half, self.other = half, other
