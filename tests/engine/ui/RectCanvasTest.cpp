// Rect transforms (anchors, stretch, offsets, following the Transform) and canvas scaling.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/RectMath.h"

using namespace pd;
using pd::test::UiFixture;

namespace {
// Compares axis by axis so a failure shows which one is off. The reported line is the one in this
// helper, not the caller's.
void ExpectVec(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, AnchorsPivotAndStretchPlaceTheRect) {
    GameObject* canvas = MakeCanvas();
    RectTransform* parent = MakeRect(canvas, "Panel", {0, 0}, {1000, 800});
    // The expected rect is measured from the pivot, so its corner is minus pivot times size: pivot
    // (0, 1) with size 200 x 100 gives (0, -100). The parent spans -500 to 500 across and -400 to
    // 400 up, so its top-left anchor is (-500, 400), and adding the anchored (30, -40) puts the
    // pivot at (-470, 360). On a stretched axis sizeDelta is added to the anchor span: 1000 - 20 =
    // 980.
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect rect;      // local rect expected
        Vec2 localPos;  // pivot in the parent's space
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {30, -40}, {200, 100}, {0, -100, 200, 100}, {-470, 360}},
        {"bottom-right pivot", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {60, 60}, {-60, 0, 60, 60}, {495, -395}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-490, -380, 980, 760}, {0, 0}},
        {"stretch across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 120}, {-500, -120, 1000, 120}, {0, 390}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = MakeRect(parent->gameObject(), c.name, {0, 0}, {0, 0});
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        // No UpdateCanvases runs in this loop, so the rect and the local position must be up to
        // date as soon as the setters return.
        Rect r = rt->rect();
        EXPECT_NEAR(r.x, c.rect.x, 1e-3) << c.name;
        EXPECT_NEAR(r.y, c.rect.y, 1e-3) << c.name;
        EXPECT_NEAR(r.width, c.rect.width, 1e-3) << c.name;
        EXPECT_NEAR(r.height, c.rect.height, 1e-3) << c.name;
        ExpectVec(rt->transform()->localPosition(), {c.localPos.x, c.localPos.y, 0});
    }
}

TEST_F(RectTransformTest, StretchedChildFollowsItsParentsSize) {
    GameObject* canvas = MakeCanvas();
    RectTransform* parent = MakeRect(canvas, "Panel", {0, 0}, {400, 300});
    RectTransform* child = MakeRect(parent->gameObject(), "Fill", {0, 0}, {0, 0});
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    // Offsets run from the lower-left and upper-right anchors to the matching corners. The margins
    // take 10 + 30 from the width and 20 + 40 from the height, leaving 360 x 240 of 400 x 300.
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    EXPECT_EQ(child->rect().size(), (Vec2{360, 240}));
    Vec3 w[4];
    child->GetWorldCorners(w);
    Vec3 p[4];
    parent->GetWorldCorners(p);
    // Corner 0 is the lower left and corner 2 the upper right. Measuring from the parent's corners
    // keeps the check independent of where the panel sits.
    ExpectVec(w[0], p[0] + Vec3{10, 20, 0});
    ExpectVec(w[2], p[2] + Vec3{-30, -40, 0});

    // The parent grows; after the frame's sync the child keeps its margins.
    parent->SetSizeDelta({600, 500});
    ui.UpdateCanvases();
    child->GetWorldCorners(w);
    parent->GetWorldCorners(p);
    EXPECT_EQ(child->rect().size(), (Vec2{560, 440}));
    ExpectVec(w[0], p[0] + Vec3{10, 20, 0});
    ExpectVec(w[2], p[2] + Vec3{-30, -40, 0});
    // The parent's growth changes the child's size, 600 - 40 = 560 by 500 - 60 = 440, but must not
    // rewrite its offsets.
    EXPECT_EQ(child->offsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(child->offsetMax(), (Vec2{-30, -40}));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject* canvas = MakeCanvas();
    RectTransform* parent = MakeRect(canvas, "Panel", {0, 0}, {400, 400});
    RectTransform* rt = MakeRect(parent->gameObject(), "Toast", {0, 0}, {100, 40});
    rt->SetAnchorMin({0.5f, 0});
    rt->SetAnchorMax({0.5f, 0});
    rt->SetAnchoredPosition({0, 50});
    // The anchor is the middle of the parent's bottom edge, at y = -200 in a 400-high panel, so an
    // anchored y of 50 lands at -150.
    EXPECT_NEAR(rt->transform()->localPosition().y, -150, 1e-4);
    // A local-position tween writes the Transform directly.
    rt->transform()->SetLocalPosition({0, 150, 3});
    // The reverse conversion: 150 - (-200) = 350. Depth has no place in a 2D anchored position, so
    // the z of 3 has to survive in the Transform, as checked after the sync.
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{0, 350}));
    ui.UpdateCanvases();  // a sync does not pull it back
    EXPECT_NEAR(rt->transform()->localPosition().y, 150, 1e-4);
    EXPECT_NEAR(rt->transform()->localPosition().z, 3, 1e-6);
    // Sizes and edges keep working from the moved spot.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 250);
    EXPECT_EQ(rt->rect().width, 250);
    // Places the left edge 20 units inside the parent's left edge with a width of 80. It works on
    // the horizontal axis alone, so the anchored y must still be 350 at the end.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 80);
    EXPECT_NEAR(rt->rect().width, 80, 1e-4);
    Vec3 w[4], p[4];
    rt->GetWorldCorners(w);
    parent->GetWorldCorners(p);
    EXPECT_NEAR(w[0].x - p[0].x, 20, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition().y, 350, 1e-3);
}

// The candidates are the width and height ratios to the reference. For 1080 x 2340 they are 1 and
// 1.21875: Expand takes the smaller, so the whole reference area fits, and Shrink takes the
// larger.
TEST(CanvasScale, ScaleFactorForEachMatchMode) {
    Vec2 ref{1080, 1920};
    EXPECT_FLOAT_EQ(CanvasScaleFactor({1080, 1920}, ref, ScreenMatchMode::Expand, 0.5f), 1);
    EXPECT_FLOAT_EQ(CanvasScaleFactor({540, 960}, ref, ScreenMatchMode::Expand, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(CanvasScaleFactor({1080, 2340}, ref, ScreenMatchMode::Expand, 0), 1);
    EXPECT_FLOAT_EQ(CanvasScaleFactor({1080, 2340}, ref, ScreenMatchMode::Shrink, 0), 2340.0f / 1920);
    // The match value blends the ratios geometrically: halfway between 1 and 1.21875 is their
    // square root, about 1.104. A plain average would give 1.109 and fail the tolerance.
    EXPECT_NEAR(CanvasScaleFactor({1080, 2340}, ref, ScreenMatchMode::MatchWidthOrHeight, 0.5f),
                std::sqrt(2340.0f / 1920), 1e-5);
    EXPECT_FLOAT_EQ(CanvasScaleFactor({1080, 2340}, ref, ScreenMatchMode::MatchWidthOrHeight, 0), 1);
    EXPECT_FLOAT_EQ(CanvasScaleFactor({1080, 2340}, ref, ScreenMatchMode::MatchWidthOrHeight, 1), 2340.0f / 1920);
    // An empty screen falls back to 1, not 0, because the canvas size comes from dividing the
    // screen size by this factor.
    EXPECT_FLOAT_EQ(CanvasScaleFactor({0, 0}, ref, ScreenMatchMode::Expand, 0.5f), 1);
}

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, SameLayoutAtHalfAndFullResolution) {
    for (Vec2 screen : {Vec2{1080, 1920}, Vec2{540, 960}}) {
        // Set before the canvas is made, because the scale factor is read right after that with no
        // explicit update in between.
        ui.SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        GameObject* canvas = MakeCanvas();
        Canvas* c = canvas->GetComponent<Canvas>();
        float s = screen.x / 1080;
        EXPECT_FLOAT_EQ(c->scaleFactor(), s);
        EXPECT_EQ(c->rectTransform()->rect().size(), (Vec2{1080, 1920}));
        // A 200 x 100 button 40 units in from the top-right corner.
        RectTransform* b = MakeRect(canvas, "Settings", {-40, -40}, {200, 100});
        b->SetAnchorMin({1, 1});
        b->SetAnchorMax({1, 1});
        b->SetPivot({1, 1});
        ui.UpdateCanvases();
        Rect px;
        ASSERT_TRUE(ui.GetScreenRect(b, px));
        // The left edge is 40 + 200 = 240 units from the right side, so x is 840 pixels at full
        // size and 420 at half.
        EXPECT_NEAR(px.x, (1080 - 240) * s, 1e-2);
        EXPECT_NEAR(px.y, 40 * s, 1e-2);  // top-left origin
        EXPECT_NEAR(px.width, 200 * s, 1e-2);
        EXPECT_NEAR(px.height, 100 * s, 1e-2);
        // Removes this canvas at once so the next resolution starts without it.
        world.DestroyImmediate(canvas);
    }
}

TEST_F(CanvasTest, ExpandKeepsTheReferenceAreaOnATallScreen) {
    ui.SetScreenSize(1080, 2340);
    GameObject* canvas = MakeCanvas();
    Canvas* c = canvas->GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(c->scaleFactor(), 1);
    // The width ratio of 1 decides the scale, and the taller screen shows up as extra canvas
    // height, 2340 units and not 1920.
    EXPECT_EQ(c->rectTransform()->rect().size(), (Vec2{1080, 2340}));
    c->SetScreenMatchMode(ScreenMatchMode::MatchWidthOrHeight);
    // With a match of 1 the height decides: the scale becomes 2340 / 1920 = 1.21875, the height
    // returns to 1920 units and the width shrinks to about 886.
    c->SetMatchWidthOrHeight(1);
    ui.UpdateCanvases();
    EXPECT_NEAR(c->rectTransform()->rect().height, 1920, 1e-2);
    EXPECT_NEAR(c->rectTransform()->rect().width, 1080 * 1920.0f / 2340, 1e-2);
    // The canvas follows a new screen size at the next update.
    c->SetScreenMatchMode(ScreenMatchMode::Expand);
    ui.SetScreenSize(720, 1280);
    ui.UpdateCanvases();
    EXPECT_FLOAT_EQ(c->scaleFactor(), 720.0f / 1080);
}
