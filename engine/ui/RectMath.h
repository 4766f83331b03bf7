#pragma once
// The arithmetic of rect transforms, canvas scaling and picking, kept free of scene objects
// so it can be checked on its own.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace pd {

// Axis-aligned rectangle: x, y is the minimum (bottom-left) corner, +y up.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    static constexpr Rect MinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
    // Overlap of two rectangles; zero size when they do not meet.
    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};

namespace RectMath {

inline Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
inline Vec2 LerpV(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

// Size of a rect: the anchors' share of the parent plus the size delta.
inline Vec2 Size(Vec2 parentSize, Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta) {
    return Mul(parentSize, anchorMax - anchorMin) + sizeDelta;
}
// The rect in its own local space (origin at the pivot).
inline Rect LocalRect(Vec2 size, Vec2 pivot) {
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}
// Where, in the parent's local space, the pivot sits when the anchored position is zero.
inline Vec2 AnchorReference(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) {
    return parent.min() + Mul(parent.size(), LerpV(anchorMin, anchorMax, pivot));
}
// Edges relative to the anchors (offsetMin: bottom-left, offsetMax: top-right).
inline Vec2 OffsetMin(Vec2 anchoredPosition, Vec2 sizeDelta, Vec2 pivot) {
    return anchoredPosition - Mul(sizeDelta, pivot);
}
inline Vec2 OffsetMax(Vec2 anchoredPosition, Vec2 sizeDelta, Vec2 pivot) {
    return anchoredPosition + Mul(sizeDelta, Vec2{1, 1} - pivot);
}

}  // namespace RectMath

// How a screen-space canvas maps the reference resolution onto the screen.
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blend (in log space) between fitting the width (0) and the height (1)
    Expand,              // the whole reference area stays on screen; the canvas grows on one axis
    Shrink,              // the canvas covers the screen; some reference area may be cut off
};

// Canvas pixels per canvas unit.
inline float CanvasScaleFactor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    float sx = screen.x / reference.x, sy = screen.y / reference.y;
    switch (mode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            float t = Clamp01(match);
            return std::exp2(Lerp(std::log2(sx), std::log2(sy), t));
        }
    }
}

// Where a line through `origin` along `dir` meets the plane through `planePoint` with
// normal `normal`; false when parallel. `t` is the distance along `dir` (unit length).
inline bool RayPlane(Vec3 origin, Vec3 dir, Vec3 planePoint, Vec3 normal, float& t) {
    float d = Vec3::Dot(dir, normal);
    if (std::fabs(d) < 1e-8f) return false;
    t = Vec3::Dot(planePoint - origin, normal) / d;
    return true;
}

}  // namespace pd
