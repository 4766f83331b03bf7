"""The friends and pets as the scenes use them: the doll kit's drawings (art/tools_doll/cast.py)
scaled into the cast's picture sizes, feet on the picture's bottom edge."""
import os
import sys

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools_doll"))

import cast  # noqa: E402
from build import Pic  # noqa: E402

# one scale for every friend, so they stand in proportion beside each other and the player's doll
FRIEND_K = 1.62
FEET = 221.5


def friend(name, w=400, h=832):
    p = Pic(w, h)
    k = FRIEND_K
    p.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="10" fill="#8E5A6E" opacity="0.2" filter="url(#soft)"/>'
          % (w / 2, h - 12, w * 0.22))
    p.add('<g transform="translate(%.2f %.2f) scale(%.3f)">%s</g>' % (w / 2, h - 12 - k * FEET, k, cast.figure(name)))
    return p


def pet(name, w, h):
    x0, y0, x1, y1 = cast.PET_BOX[name]
    k = min(w / (x1 - x0), (h - 8) / (y1 - y0))
    p = Pic(w, h)
    p.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="8" fill="#8E5A6E" opacity="0.2" filter="url(#soft)"/>'
          % (w / 2, h - 8, w * 0.3))
    p.add('<g transform="translate(%.2f %.2f) scale(%.3f)">%s</g>'
          % (w / 2 - k * (x0 + x1) / 2, h - 6 - k * y1, k, cast.PETS[name]()))
    return p
