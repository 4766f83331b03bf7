#include "engine/ui/FillGeometry.h"

#include <cmath>

namespace pd {

namespace {

Vec2 At(const Rect& r, Vec2 n) {
    return {r.x + r.width * n.x, r.y + r.height * n.y};
}
Vec2 UvAt(Vec2 uvMin, Vec2 uvMax, Vec2 n) {
    return {uvMin.x + (uvMax.x - uvMin.x) * n.x, uvMin.y + (uvMax.y - uvMin.y) * n.y};
}

// A quad between normalised corners n0 (bottom-left) and n1 (top-right).
void PushBox(const Rect& r, Vec2 uvMin, Vec2 uvMax, Vec2 n0, Vec2 n1, std::vector<UIQuad>& out) {
    UIQuad q;
    Vec2 n[4] = {{n0.x, n0.y}, {n0.x, n1.y}, {n1.x, n1.y}, {n1.x, n0.y}};
    for (int i = 0; i < 4; ++i) {
        q.pos[i] = At(r, n[i]);
        q.uv[i] = UvAt(uvMin, uvMax, n[i]);
    }
    out.push_back(q);
}

// Point where the ray from the centre at `angle` (radians, counter-clockwise from +x, in the
// rect's normalised -1..1 square) leaves the square, in 0..1 coordinates.
Vec2 SquareEdge(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    float m = std::max(std::fabs(c), std::fabs(s));
    return {0.5f + 0.5f * c / m, 0.5f + 0.5f * s / m};
}

}  // namespace

void BuildSimpleQuad(const Rect& r, Vec2 uvMin, Vec2 uvMax, std::vector<UIQuad>& out) {
    PushBox(r, uvMin, uvMax, {0, 0}, {1, 1}, out);
}

void BuildFilledQuads(const Rect& r, Vec2 uvMin, Vec2 uvMax, FillMethod method, int origin, float amount,
                      bool clockwise, std::vector<UIQuad>& out) {
    amount = Clamp01(amount);
    if (amount <= 0) return;
    switch (method) {
        case FillMethod::Horizontal:
            if (origin == 1) PushBox(r, uvMin, uvMax, {1 - amount, 0}, {1, 1}, out);
            else PushBox(r, uvMin, uvMax, {0, 0}, {amount, 1}, out);
            return;
        case FillMethod::Vertical:
            if (origin == 1) PushBox(r, uvMin, uvMax, {0, 1 - amount}, {1, 1}, out);
            else PushBox(r, uvMin, uvMax, {0, 0}, {1, amount}, out);
            return;
        case FillMethod::Radial360: break;
    }
    if (amount >= 1) {
        PushBox(r, uvMin, uvMax, {0, 0}, {1, 1}, out);
        return;
    }
    // The sweep starts at the origin's edge midpoint and turns by amount * 360 degrees.
    // The filled part is a fan from the centre through the square's boundary points
    // (the start, every corner passed, the end): one triangle per consecutive pair.
    static const float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    float a0 = kStart[((origin % 4) + 4) % 4];
    float sweep = amount * 2 * kPi;
    float dir = clockwise ? -1.0f : 1.0f;
    Vec2 pts[8];
    int n = 0;
    pts[n++] = SquareEdge(a0);
    // The start is an edge midpoint, so the corners come 45 degrees on, then every 90.
    for (float along = kPi / 4; along < sweep - 1e-6f && n < 7; along += kPi / 2)
        pts[n++] = SquareEdge(a0 + dir * along);
    pts[n++] = SquareEdge(a0 + dir * sweep);
    Vec2 c{0.5f, 0.5f};
    for (int i = 0; i + 1 < n; ++i) {
        UIQuad q;
        // Same winding as the whole-rect quad (bottom-left, top-left, top-right).
        Vec2 a = pts[i], b = pts[i + 1];
        if (!clockwise) std::swap(a, b);
        Vec2 tri[4] = {c, a, b, b};
        for (int j = 0; j < 4; ++j) {
            q.pos[j] = At(r, tri[j]);
            q.uv[j] = UvAt(uvMin, uvMax, tri[j]);
        }
        out.push_back(q);
    }
}

Rect PreserveAspectRect(const Rect& r, Vec2 spriteSize, Vec2 pivot) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = spriteSize.x / spriteSize.y;
    float w = r.width, h = r.height;
    if (w / h > aspect) w = h * aspect;
    else h = w / aspect;
    return {r.x + (r.width - w) * pivot.x, r.y + (r.height - h) * pivot.y, w, h};
}

}  // namespace pd
