// Image fill geometry: horizontal and vertical cuts, and the radial sweep from the top.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/FillGeometry.h"

using namespace pd;

namespace {

float TriArea(Vec2 a, Vec2 b, Vec2 c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// Signed area of a fill (each quad counted as two triangles; degenerate ones add nothing).
float Area(const std::vector<UIQuad>& qs) {
    float a = 0;
    for (const UIQuad& q : qs) a += TriArea(q.pos[0], q.pos[1], q.pos[2]) + TriArea(q.pos[0], q.pos[2], q.pos[3]);
    return -a;  // quads wind clockwise (bottom-left, top-left, top-right)
}

bool InTri(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = TriArea(p, a, b), d2 = TriArea(p, b, c), d3 = TriArea(p, c, a);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

bool Covers(const std::vector<UIQuad>& qs, Vec2 p) {
    for (const UIQuad& q : qs)
        if (InTri(p, q.pos[0], q.pos[1], q.pos[2]) || InTri(p, q.pos[0], q.pos[2], q.pos[3])) return true;
    return false;
}

// A point 0.4 of the way out from the centre of a 200 x 100 rect, `deg` degrees
// clockwise from straight up, measured in the rect's normalised square.
Vec2 AtAngle(const Rect& r, float deg) {
    float a = (90 - deg) * kDeg2Rad;
    return {r.center().x + 0.4f * 0.5f * r.width * std::cos(a), r.center().y + 0.4f * 0.5f * r.height * std::sin(a)};
}

}  // namespace

TEST(FillGeometry, HorizontalAndVerticalCutTheRectAndItsUvs) {
    Rect r{-100, -50, 200, 100};
    std::vector<UIQuad> q;
    BuildFilledQuads(r, {0.25f, 0}, {0.75f, 1}, FillMethod::Horizontal, 0, 0.3f, true, q);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].pos[0].x, -100);
    EXPECT_FLOAT_EQ(q[0].pos[2].x, -40);
    EXPECT_FLOAT_EQ(q[0].uv[2].x, 0.25f + 0.5f * 0.3f);
    q.clear();
    BuildFilledQuads(r, {0, 0}, {1, 1}, FillMethod::Horizontal, 1, 0.3f, true, q);
    EXPECT_FLOAT_EQ(q[0].pos[0].x, 40);
    EXPECT_FLOAT_EQ(q[0].pos[2].x, 100);
    q.clear();
    BuildFilledQuads(r, {0, 0}, {1, 1}, FillMethod::Vertical, 1, 0.25f, true, q);
    EXPECT_FLOAT_EQ(q[0].pos[0].y, 25);
    EXPECT_FLOAT_EQ(q[0].uv[0].y, 0.75f);
    q.clear();
    BuildFilledQuads(r, {0, 0}, {1, 1}, FillMethod::Vertical, 0, 0, true, q);
    EXPECT_TRUE(q.empty());
}

TEST(FillGeometry, RadialFromTheTopSweepsClockwiseOrBack) {
    Rect r{-100, -50, 200, 100};
    const float full = r.width * r.height;
    struct Case {
        float amount;
        bool clockwise;
        float area;  // share of the rect
    } cases[] = {
        {0.125f, true, 0.125f}, {0.25f, true, 0.25f}, {0.5f, true, 0.5f},
        {0.75f, true, 0.75f},   {1.0f, true, 1.0f},   {0.25f, false, 0.25f},
    };
    for (const Case& c : cases) {
        std::vector<UIQuad> q;
        BuildFilledQuads(r, {0, 0}, {1, 1}, FillMethod::Radial360, static_cast<int>(FillOrigin360::Top), c.amount,
                         c.clockwise, q);
        EXPECT_NEAR(Area(q), c.area * full, 1e-1) << c.amount;
        for (const UIQuad& quad : q)  // every piece winds the same way
            EXPECT_LE(TriArea(quad.pos[0], quad.pos[1], quad.pos[2]) + TriArea(quad.pos[0], quad.pos[2], quad.pos[3]),
                      1e-3);
        // Every sampled direction inside the sweep is covered, every one outside is not.
        for (float deg = 2.5f; deg < 360; deg += 5) {
            float along = c.clockwise ? deg : 360 - deg;
            bool inside = along < c.amount * 360;
            EXPECT_EQ(Covers(q, AtAngle(r, deg)), inside) << c.amount << (c.clockwise ? " cw " : " ccw ") << deg;
        }
    }
    // A quarter clockwise from the top is exactly the top-right quarter.
    std::vector<UIQuad> q;
    BuildFilledQuads(r, {0, 0}, {1, 1}, FillMethod::Radial360, 2, 0.25f, true, q);
    EXPECT_TRUE(Covers(q, {90, 45}));
    EXPECT_FALSE(Covers(q, {-90, 45}));
    EXPECT_FALSE(Covers(q, {90, -45}));
    // Texture coordinates follow the positions.
    for (const UIQuad& quad : q)
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(quad.uv[i].x, (quad.pos[i].x - r.x) / r.width, 1e-5);
            EXPECT_NEAR(quad.uv[i].y, (quad.pos[i].y - r.y) / r.height, 1e-5);
        }
}

TEST(FillGeometry, PreserveAspectFitsInsideAndFollowsThePivot) {
    Rect r{0, 0, 400, 100};
    Rect a = PreserveAspectRect(r, {50, 50}, {0.5f, 0.5f});
    EXPECT_EQ(a, (Rect{150, 0, 100, 100}));
    Rect left = PreserveAspectRect(r, {50, 50}, {0, 0.5f});
    EXPECT_EQ(left, (Rect{0, 0, 100, 100}));
}
