#pragma once
// Geometry of an image: the whole rect, or the part a fill amount leaves (horizontal,
// vertical, or a radial sweep of 360 degrees). Quads are in the rect's local space with
// texture coordinates interpolated over the sprite's part of its texture.
#include <vector>

#include "engine/ui/RectMath.h"

namespace pd {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Origins, numbered as authors know them: Horizontal 0 left, 1 right; Vertical 0 bottom,
// 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
enum class FillOrigin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// Corners bottom-left, top-left, top-right, bottom-right (a triangle repeats its last
// corner).
struct UIQuad {
    Vec2 pos[4];
    Vec2 uv[4];
};

// uvMin/uvMax: the sprite's texture rectangle. Appends to `out`.
void BuildSimpleQuad(const Rect& r, Vec2 uvMin, Vec2 uvMax, std::vector<UIQuad>& out);
void BuildFilledQuads(const Rect& r, Vec2 uvMin, Vec2 uvMax, FillMethod method, int origin, float amount,
                      bool clockwise, std::vector<UIQuad>& out);

// The rect an image draws in when it keeps its sprite's shape: the largest rect of that
// aspect inside `r`, placed by `pivot` (0.5, 0.5 centres it).
Rect PreserveAspectRect(const Rect& r, Vec2 spriteSize, Vec2 pivot);

}  // namespace pd
