// Ray cast order and layers, group fades, button press routing, scroll views and layout.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/Font.h"

using namespace pd;
using pd::test::UiFixture;

namespace {
// A mask with bits 5 and 11 set, so an image on layer 0 does not match it.
constexpr uint32_t kUiLayers = (1u << 5) | (1u << 11);
// Screen point (top-left origin) of a canvas point (bottom-left origin, 1080 x 1920 canvas
// on a 1080 x 1920 screen).
Vec2 Screen(float x, float y) {
    // x and y count from the centre of the canvas with y upwards: (0, 0) becomes pixel (540, 960),
    // (100, 0) becomes (640, 960), and (0, 2000) becomes y = -1040, off the top of the screen.
    return {540 + x, 960 - y};
}
}  // namespace

class RaycastTest : public UiFixture {
protected:
    // The Image is what makes the rectangle a ray cast target; one from MakeRect alone is not hit,
    // as the Viewport below shows.
    Image* MakeImage(GameObject* parent, const char* name, Vec2 pos, Vec2 size, int layer) {
        RectTransform* rt = MakeRect(parent, name, pos, size, layer);
        return rt->gameObject()->AddComponent<Image>();
    }
    // Keeps the order in which RaycastAll delivers the hits, front first, so a comparison checks
    // order as well as content.
    std::vector<std::string> Names(Vec2 p) {
        std::vector<UIRaycastHit> hits;
        ui.RaycastAll(p, hits);
        std::vector<std::string> n;
        for (auto& h : hits) n.push_back(h.gameObject->name() + "@" + std::to_string(h.layer));
        return n;
    }
};

TEST_F(RaycastTest, ReturnsEveryHitFrontToBackWithItsLayer) {
    GameObject* canvas = MakeCanvas();
    MakeImage(canvas, "Backdrop", {0, 0}, {1080, 1920}, 5);
    Image* panel = MakeImage(canvas, "Panel", {0, 0}, {600, 600}, 11);
    MakeImage(panel->gameObject(), "Icon", {100, 0}, {100, 100}, 0);
    Image* deco = MakeImage(canvas, "Sparkle", {100, 0}, {50, 50}, 5);
    deco->SetRaycastTarget(false);

    // The panel spans -300 to 300 and the icon 50 to 150, so x = 100 meets both and x = -200 only
    // the panel. The sparkle lies there too but is no ray cast target, so it is left out instead
    // of blocking what is behind it.
    EXPECT_EQ(Names(Screen(100, 0)), (std::vector<std::string>{"Icon@0", "Panel@11", "Backdrop@5"}));
    EXPECT_EQ(Names(Screen(-200, 0)), (std::vector<std::string>{"Panel@11", "Backdrop@5"}));
    EXPECT_EQ(Names(Screen(400, 800)), (std::vector<std::string>{"Backdrop@5"}));
    EXPECT_TRUE(Names(Screen(0, 2000)).empty());
    EXPECT_TRUE(ui.IsPointerOverLayers(Screen(400, 800), kUiLayers));

    // Only the icon (layer 0) under the point: not "over the interface".
    world.DestroyImmediate(canvas);
    GameObject* c2 = MakeCanvas();
    MakeImage(c2, "Icon", {0, 0}, {100, 100}, 0);
    EXPECT_EQ(Names(Screen(0, 0)).size(), 1u);
    EXPECT_FALSE(ui.IsPointerOverLayers(Screen(0, 0), kUiLayers));
}

TEST_F(RaycastTest, GroupsThatDoNotBlockLetTheRayThrough) {
    GameObject* canvas = MakeCanvas();
    MakeImage(canvas, "Hud", {0, 0}, {1080, 1920}, 5);
    Image* popup = MakeImage(canvas, "Popup", {0, 0}, {800, 800}, 11);
    MakeImage(popup->gameObject(), "Close", {0, 0}, {100, 100}, 11);
    CanvasGroup* group = popup->gameObject()->AddComponent<CanvasGroup>();

    EXPECT_EQ(Names(Screen(0, 0)), (std::vector<std::string>{"Close@11", "Popup@11", "Hud@5"}));
    // The flag on the popup's group also covers the Close button below it, so both drop out and
    // the ray reaches the Hud.
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(Names(Screen(0, 0)), (std::vector<std::string>{"Hud@5"}));
    // An invisible group still catches the pointer while it blocks (fading views do).
    group->SetBlocksRaycasts(true);
    group->SetAlpha(0);
    EXPECT_EQ(Names(Screen(0, 0)).size(), 3u);
    // A child group that ignores its parents takes ray casts again.
    group->SetBlocksRaycasts(false);
    GameObject* close = popup->transform()->GetChild(0)->gameObject();
    // Close now answers to its own group, which blocks, while the popup itself still lets the ray
    // through.
    close->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    EXPECT_EQ(Names(Screen(0, 0)), (std::vector<std::string>{"Close@11", "Hud@5"}));
    // Inactive objects are never hit.
    close->SetActive(false);
    EXPECT_EQ(Names(Screen(0, 0)), (std::vector<std::string>{"Hud@5"}));
}

TEST_F(RaycastTest, CanvasSortingOrderAndMasks) {
    GameObject* low = MakeCanvas("Low", 0);
    GameObject* high = MakeCanvas("High", 10);
    MakeImage(high, "Toast", {0, 0}, {200, 200}, 11);
    MakeImage(low, "Book", {0, 0}, {200, 200}, 5);
    EXPECT_EQ(Names(Screen(0, 0)), (std::vector<std::string>{"Toast@11", "Book@5"}));

    // Content scrolled out of a masked viewport cannot be hit there.
    RectTransform* view = MakeRect(low, "Viewport", {0, -500}, {300, 300});
    view->gameObject()->AddComponent<RectMask2D>();
    MakeImage(view->gameObject(), "Cell", {0, 250}, {100, 100}, 5);
    EXPECT_TRUE(Names(Screen(0, -250)).empty());
    MakeImage(view->gameObject(), "Cell2", {0, 100}, {100, 100}, 5);
    EXPECT_EQ(Names(Screen(0, -400)), (std::vector<std::string>{"Cell2@5"}));
}

class ButtonTest : public UiFixture {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        RectTransform* rt = MakeRect(canvas, "Next", {0, 0}, {300, 120});
        image = rt->gameObject()->AddComponent<Image>();
        button = rt->gameObject()->AddComponent<Button>();
        button->onClick().Connect([this] { ++clicks; });
        button->onPointerDown().Connect([this] { ++downs; });
        button->onPointerUp().Connect([this] { ++ups; });
    }
    // The three flags are pressed this frame, held, and released this frame. A press counts as
    // held as well, and a release no longer does.
    void Press(Vec2 p) { ui.eventSystem().Process(true, true, false, p); }
    void Hold(Vec2 p) { ui.eventSystem().Process(false, true, false, p); }
    void Release(Vec2 p) { ui.eventSystem().Process(false, false, true, p); }

    GameObject* canvas = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0, downs = 0, ups = 0;
};

TEST_F(ButtonTest, APressOnTheButtonGoesToTheButton) {
    // The button reaches 150 to each side and 60 up and down, so (10, 10) and (12, 8) are both on
    // it and (400, 400) is not. A click needs press and release on the same button.
    Press(Screen(10, 10));
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(ui.eventSystem().pressedObject(), button->gameObject());
    Release(Screen(12, 8));
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());

    // Released off the button: up, no click. Pressed elsewhere: nothing.
    Press(Screen(0, 0));
    Hold(Screen(400, 400));
    // The up still goes to the button that took the press, even though the pointer has left it.
    Release(Screen(400, 400));
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(clicks, 1);
    // Without a down on the button, a release over it gives neither an up nor a click.
    Press(Screen(400, 400));
    Release(Screen(0, 0));
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ACanvasThatGoesAfterItsTapIsNotAskedAgain) {
    // A tap whose click leaves the screen (its scene unloads): the next frames must not reach
    // back into the canvas that was pressed, during the gesture or after it.
    Press(Screen(10, 10));
    Release(Screen(10, 10));
    // Destroyed at once, not at the end of a frame, so a pointer kept from the tap would already
    // be dangling in the calls below.
    world.DestroyImmediate(canvas);
    canvas = nullptr;
    Hold(Screen(10, 10));
    Press(Screen(10, 10));
    EXPECT_EQ(ui.eventSystem().pressedObject(), nullptr);
    GameObject* other = MakeCanvas("Other");
    RectTransform* rt = MakeRect(other, "Pad", {0, 0}, {300, 120});
    rt->gameObject()->AddComponent<Image>();
    // The same again with the canvas going in the middle of the gesture: the hold and the release
    // that follow have no object to go to. Pad has no Button, so clicks stays at 1 from the first
    // tap.
    Press(Screen(10, 10));
    world.DestroyImmediate(other);
    Hold(Screen(12, 10));
    Release(Screen(12, 10));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ALabelInsideTheButtonPassesThePressOn) {
    RectTransform* label = MakeRect(button->gameObject(), "Label", {0, 0}, {200, 60});
    // The label is a child of the button and lies in front of it, so the ray meets it first. The
    // press then has to travel up to the Button on the parent.
    label->gameObject()->AddComponent<Text>()->SetText("Next");
    Press(Screen(0, 0));
    Release(Screen(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NotInteractableGetsPressFeedbackButNoClick) {
    button->SetInteractable(false);
    Press(Screen(0, 0));
    Release(Screen(0, 0));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 0);
    // A group fade that is not interactable does the same for everything under it.
    button->SetInteractable(true);
    CanvasGroup* g = canvas->AddComponent<CanvasGroup>();
    g->SetInteractable(false);
    // The button's own flag is true here. IsInteractable also takes in the groups above it, so one
    // group on the canvas can lock everything below.
    EXPECT_FALSE(button->IsInteractable());
    Press(Screen(0, 0));
    Release(Screen(0, 0));
    EXPECT_EQ(clicks, 0);
    g->SetInteractable(true);
    Press(Screen(0, 0));
    Release(Screen(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TintFollowsPressAndDisabledStatesOnRealTime) {
    Step();
    EXPECT_EQ(image->tint(), Color::White());
    Press(Screen(0, 0));
    // The scale stays 0 to the end of the test, so the later fades back to white and to the
    // disabled colour run on real time as well. Ten frames, about 0.17 s, must be enough for each.
    world.time().timeScale = 0;  // paused game: the tint still fades
    Step(10);
    EXPECT_NEAR(image->tint().r, 200 / 255.0f, 1e-3);
    Release(Screen(0, 0));
    Step(10);
    EXPECT_NEAR(image->tint().r, 1, 1e-3);
    button->SetInteractable(false);
    Step(10);
    EXPECT_NEAR(image->tint().a, 128 / 255.0f, 1e-3);
}

TEST_F(ButtonTest, AControlThatCoversTheButtonTakesThePress) {
    // Added after the button under the same canvas, so it lies in front. It has no Button of its
    // own, yet the press must not fall through to the one behind.
    RectTransform* cover = MakeRect(canvas, "Mask", {0, 0}, {1080, 1920});
    cover->gameObject()->AddComponent<Image>();
    Press(Screen(0, 0));
    Release(Screen(0, 0));
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(clicks, 0);
    // A listener may destroy the button mid-click without harm.
    world.DestroyImmediate(cover->gameObject());
    // Connected after the counter from SetUp. The button is destroyed while its own click is still
    // being sent out, so the sender must not rely on it afterwards.
    button->onClick().Connect([this] { world.Destroy(button->gameObject()); });
    Press(Screen(0, 0));
    Release(Screen(0, 0));
    EXPECT_EQ(clicks, 1);
}

class ScrollTest : public UiFixture {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        RectTransform* view = MakeRect(canvas, "Scroll", {0, 0}, {600, 300});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->SetVertical(false);
        content = MakeRect(view->gameObject(), "Content", {0, 0}, {1800, 300});
        // Anchor and pivot both sit on the left edge, so an anchored x of 0 puts the content's
        // left edge on that of the view, and scrolling to the right makes x negative.
        content->SetAnchorMin({0, 0.5f});
        content->SetAnchorMax({0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        // The content is 1800 wide with its centre 900 from its left edge, so -600 puts the cell
        // 300 from that edge. That is the middle of the 600 wide view, which is why Screen(0, 0)
        // lands on the cell while unscrolled.
        RectTransform* cell = MakeRect(content->gameObject(), "Cell", {-600, 0}, {200, 200});
        cell->gameObject()->AddComponent<Image>();
        cellButton = cell->gameObject()->AddComponent<Button>();
        cellButton->onClick().Connect([this] { ++clicks; });
        cellButton->onPointerUp().Connect([this] { ++ups; });
        // In pixels. The drag test moves 30 at a time, so its first move is already a drag.
        ui.eventSystem().SetDragThreshold(10);
    }
    GameObject* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* cellButton = nullptr;
    int clicks = 0, ups = 0;
};

TEST_F(ScrollTest, NormalizedPositionMapsTheHiddenLength) {
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4);
    // The hidden length is 1800 - 600 = 1200, so position 1 is x = -1200 and 0.5 is x = -600.
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(content->anchoredPosition().x, -1200, 1e-2);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().x, -600, 1e-2);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.5f, 1e-4);
}

TEST_F(ScrollTest, DragMovesContentCoastsAndStops) {
    // A press on a cell, then a drag: the scroll view takes the gesture, the cell lets go.
    EventSystem& es = ui.eventSystem();
    Vec2 start = Screen(0, 0);  // on the cell
    es.Process(true, true, false, start);
    Step();
    for (int i = 1; i <= 10; ++i) {
        // Positions are given relative to the start and not to the last move. A Step follows each
        // one, because velocity needs time to pass between moves.
        es.Process(false, true, false, start + Vec2{-30.0f * static_cast<float>(i), 0});
        Step();
    }
    // The pointer is still down here. The cell gets its up when the scroll view takes over the
    // drag, which is also why the release further on makes no click.
    EXPECT_EQ(ups, 1);
    // The content follows the full 10 * 30 = 300 pixels; the threshold is not taken off the
    // distance.
    EXPECT_NEAR(content->anchoredPosition().x, -300, 1e-2);
    es.Process(false, false, true, start + Vec2{-300, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(scroll->velocity().x, -100);  // flicked to the left
    float before = content->anchoredPosition().x;
    // x is between -1200 and 0 here, away from both ends, so the movement comes from the flick and
    // not from the elastic edge.
    Step(5);
    EXPECT_LT(content->anchoredPosition().x, before);  // coasting
    scroll->StopMovement();
    before = content->anchoredPosition().x;
    Step(5);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, before);

    // Pulled past the start, the elastic edge brings it back.
    scroll->SetHorizontalNormalizedPosition(0);
    es.Process(true, true, false, start);
    Step();
    // The content is already at its start, so the whole 200 pulls it beyond the edge.
    es.Process(false, true, false, start + Vec2{200, 0});
    Step();
    float pulled = content->anchoredPosition().x;
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 200);  // rubber band: less than the finger moved
    es.Process(false, false, true, start + Vec2{200, 0});
    Step(120);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5);
}

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, HorizontalGroupLinesUpChildrenAndTheFitterSizesToThem) {
    GameObject* canvas = MakeCanvas();
    RectTransform* row = MakeRect(canvas, "Row", {0, 0}, {1000, 200});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // Order is left, right, top, bottom, as the sums below show: 10 before A, 20 after B, and 5 +
    // 5 in the height.
    group->SetPadding({10, 20, 5, 5});
    group->SetSpacing(15);
    // With expansion on, the free room would be shared out among the children and B would not
    // start right after A and the spacing.
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetChildAlignment(TextAnchor::MiddleLeft);
    RectTransform* a = MakeRect(row->gameObject(), "A", {0, 0}, {100, 50});
    RectTransform* b = MakeRect(row->gameObject(), "B", {0, 0}, {200, 80});
    RectTransform* hidden = MakeRect(row->gameObject(), "Hidden", {0, 0}, {999, 10});
    // An inactive child takes no place. Its 999 and one more spacing would otherwise show in the
    // preferred width.
    hidden->gameObject()->SetActive(false);
    ui.UpdateCanvases();
    // Gives the distance between the left edges of r and the row, and the height of r's middle
    // line above the row's. Corner 0 is bottom left and corner 1 top left.
    auto leftOf = [&](RectTransform* r) {
        Vec3 w[4], p[4];
        r->GetWorldCorners(w);
        row->GetWorldCorners(p);
        return Vec2{w[0].x - p[0].x, (w[0].y + w[1].y) / 2 - (p[0].y + p[1].y) / 2};
    };
    EXPECT_NEAR(leftOf(a).x, 10, 1e-3);
    EXPECT_NEAR(leftOf(b).x, 10 + 100 + 15, 1e-3);
    EXPECT_NEAR(leftOf(a).y, 0, 1e-3);  // centred vertically
    EXPECT_NEAR(group->PreferredSize(0), 10 + 100 + 15 + 200 + 20, 1e-3);
    EXPECT_NEAR(group->PreferredSize(1), 80 + 10, 1e-3);

    auto* fitter = row->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(FitMode::PreferredSize);
    // Layout is worked out in UpdateCanvases, so changes to the group or fitter show only after
    // this call. The width becomes 10 + 100 + 15 + 200 + 20 = 345.
    ui.UpdateCanvases();
    EXPECT_NEAR(row->rect().width, 345, 1e-3);

    // Centred alignment in a wider row, and children that grow to share the room.
    fitter->SetHorizontalFit(FitMode::Unconstrained);
    // The fitter left the row at 345, so the wide size has to be set again once it is off.
    row->SetSizeDelta({1000, 200});
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    ui.UpdateCanvases();
    float used = 100 + 15 + 200;
    // The padding leaves 1000 - 30 = 970 and the children use 315. Half of the remaining 655 goes
    // in front: 10 + 327.5 = 337.5.
    EXPECT_NEAR(leftOf(a).x, 10 + (1000 - 30 - used) / 2, 1e-3);
    group->SetChildControlWidth(true);
    group->SetChildForceExpandWidth(true);
    ui.UpdateCanvases();
    EXPECT_NEAR(a->rect().width + b->rect().width + 15, 1000 - 30, 1e-3);
}

TEST_F(LayoutTest, FitterSizesALabelToItsText) {
    auto font = Font::LoadFile("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
    // Stops the test when the font file cannot be loaded, since the font is dereferenced below.
    ASSERT_TRUE(font);
    ui.SetDefaultFont(font);
    GameObject* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas, "Coins", {0, 0}, {10, 10});
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->SetFontSize(60);
    t->SetText("1,234");
    auto* f = rt->gameObject()->AddComponent<ContentSizeFitter>();
    f->SetHorizontalFit(FitMode::PreferredSize);
    f->SetVerticalFit(FitMode::PreferredSize);
    ui.UpdateCanvases();
    EXPECT_NEAR(rt->rect().width, t->preferredWidth(), 1e-3);
    // The rectangle starts at 10 by 10, so this rules out that both widths are merely small or
    // zero.
    EXPECT_GT(rt->rect().width, 100);
    EXPECT_NEAR(rt->rect().height, BlockHeight(*font, 60, 1, 1), 1e-3);
    float w = rt->rect().width;
    t->SetText("1,234,567");
    ui.UpdateCanvases();
    EXPECT_GT(rt->rect().width, w);
}

#include "engine/input/InputService.h"

// The whole path: touches pushed into the world's input reach the button in the frame's
// input phase, before any Update runs.
TEST(UiInput, TapThroughTheInputServiceClicksTheButton) {
    World world;
    InputService input(world);  // before the interface, so its frame begins first
    UISystem ui(world);
    ui.SetScreenSize(540, 960);
    GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = world.CreateGameObject("Play", canvas->transform());
    go->AddComponent<RectTransform>()->SetSizeDelta({400, 200});
    go->AddComponent<Image>();
    int clicks = 0;
    go->AddComponent<Button>()->onClick().Connect([&] { ++clicks; });
    // (270, 480) is the centre of the screen, where the button sits. Down and Up are queued
    // together but handed out one per frame, so a tap shorter than a frame is still seen as a
    // press and then a release.
    input.input().Push({PointerEventType::Down, 270, 480, kMousePointer});
    input.input().Push({PointerEventType::Up, 270, 480, kMousePointer});
    world.Frame(1 / 60.0f);
    EXPECT_EQ(clicks, 0);  // down this frame, up the next
    world.Frame(1 / 60.0f);
    EXPECT_EQ(clicks, 1);
    // A tap beside it (540 x 960 screen: the button is 100 x 50 pixels) does nothing.
    input.input().Push({PointerEventType::Down, 400, 480, kMousePointer});
    input.input().Push({PointerEventType::Up, 400, 480, kMousePointer});
    world.Frame(1 / 60.0f);
    world.Frame(1 / 60.0f);
    EXPECT_EQ(clicks, 1);
    // ui and input were declared after world and are destroyed before it. Clearing the world first
    // lets the canvas and button go while both still exist.
    world.Clear();
}
