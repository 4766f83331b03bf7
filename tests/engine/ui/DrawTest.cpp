// What the interface hands the renderer: quads in screen pixels for overlay canvases,
// group alpha, masks, text glyphs (hidden ones left out), camera and world canvases.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Utf8.h"

using namespace pd;
using pd::test::UiFixture;

namespace {
// Builds small interface trees, lets the interface system turn them into draw lists, and checks
// the resulting vertices, batches, ray hits and counters without reading any pixels. Overlay tests
// go through one helper that refreshes the canvases, submits them for a screen-sized view and
// builds the list. Camera and world canvases are instead submitted with the view of their own
// camera, into a separate list. Canvases have to be updated before a submit or a raycast, since
// the rects are read from that update.
constexpr const char* kNoto = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

RenderView OverlayView(int w, int h) {
    RenderView v;
    v.targetWidth = w;
    v.targetHeight = h;
    return v;
}
}  // namespace

// The renderer is 540 x 960, half of the 1080 x 1920 reference, so canvas units are halved in the
// expected pixels.
class DrawTest : public UiFixture {
protected:
    DrawTest() : renderer(540, 960, "/nonexistent") {
        renderer.Attach(world);
        ui.SetRenderer(&renderer);
        font = Font::LoadFile(kNoto);
        ui.SetDefaultFont(font);
    }
    // Builds the overlay pass and returns its vertices in draw order.
    const std::vector<QuadVertex>& DrawOverlay() {
        // The list is shared by the calls of one test, so it is emptied first. The returned
        // reference shows its current contents; a test that compares two draws has to copy the
        // first, as the text test does.
        list.Clear();
        ui.UpdateCanvases();
        ui.Submit(OverlayView(540, 960), list);
        list.Build(nullptr);
        return list.SortedVertices();
    }
    Renderer renderer;
    std::shared_ptr<Font> font;
    DrawList list;
};

TEST_F(DrawTest, OverlayQuadsAreScreenPixelsScaledFromTheReference) {
    GameObject* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas, "Panel", {100, 0}, {200, 100});
    Image* img = rt->gameObject()->AddComponent<Image>();
    img->SetColor({1, 0, 0, 1});
    const auto& v = DrawOverlay();
    // Each image is one quad of four vertices, with index 0 at the bottom left and index 2 at the
    // top right.
    ASSERT_EQ(v.size(), 4u);
    // 540 x 960 screen: scale 0.5, canvas centre at (270, 480).
    EXPECT_NEAR(v[0].position.x, 270 + (100 - 100) * 0.5f, 1e-3);
    // Vertex y grows upwards: the panel is 100 units high, 50 pixels on screen, so it runs from
    // 455 to 505.
    EXPECT_NEAR(v[0].position.y, 480 - 25, 1e-3);
    EXPECT_NEAR(v[2].position.x, 270 + 200 * 0.5f, 1e-3);
    EXPECT_NEAR(v[2].position.y, 480 + 25, 1e-3);
    EXPECT_EQ(v[0].color, PackColor({1, 0, 0, 1}));

    // Group alpha multiplies in; a fully faded group draws nothing.
    CanvasGroup* g = canvas->AddComponent<CanvasGroup>();
    g->SetAlpha(0.5f);
    // Half of 255 is 127.5, which is stored in the packed colour as 128.
    EXPECT_EQ(UnpackColor(DrawOverlay()[0].color).a, 128 / 255.0f);
    g->SetAlpha(0);
    EXPECT_TRUE(DrawOverlay().empty());
}

TEST_F(DrawTest, LaterSiblingsDrawOverEarlierOnesAndMasksClip) {
    GameObject* canvas = MakeCanvas();
    RectTransform* view = MakeRect(canvas, "Viewport", {0, 0}, {400, 200});
    view->gameObject()->AddComponent<RectMask2D>();
    // Larger than the viewport on purpose. It still yields its four vertices, because the mask
    // cuts through the batch's clip rect and not by trimming the quad.
    Image* back = MakeRect(view->gameObject(), "Back", {0, 0}, {800, 800})->gameObject()->AddComponent<Image>();
    back->SetColor({0, 0, 1, 1});
    Image* front = MakeRect(canvas, "Front", {0, 0}, {10, 10})->gameObject()->AddComponent<Image>();
    front->SetColor({0, 1, 0, 1});
    const auto& v = DrawOverlay();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0].color, PackColor({0, 0, 1, 1}));
    EXPECT_EQ(v[4].color, PackColor({0, 1, 0, 1}));
    // The masked image and the free one need different clip states, so they can't share a batch.
    ASSERT_EQ(list.Batches().size(), 2u);
    const auto& clipped = list.Batches()[0];
    EXPECT_TRUE(clipped.clipped);
    // The 400 x 200 viewport becomes 200 x 100 pixels around (270, 480), which puts the lower left
    // corner at (170, 430).
    EXPECT_EQ(clipped.clip, (ClipRect{270 - 100, 480 - 50, 200, 100}));
    EXPECT_FALSE(list.Batches()[1].clipped);
}

TEST_F(DrawTest, TextDrawsRevealedGlyphsOnlyAndKeepsTheirPlaces) {
    ASSERT_TRUE(font);
    GameObject* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas, "Line", {0, 0}, {900, 300});
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->SetFontSize(48);
    std::string line = "Người mẫu đẹp";
    std::vector<char32_t> cps;
    DecodeUtf8(line, cps);
    t->SetText(line);
    std::vector<QuadVertex> full = DrawOverlay();
    size_t visible = 0;
    // Spaces produce no quad. The line has 13 code points, two of them spaces, so 11 glyphs and 44
    // vertices are expected.
    for (char32_t c : cps) visible += c != U' ';
    ASSERT_EQ(full.size(), visible * 4);
    EXPECT_GT(ui.atlas().glyphCount(), 0u);

    // The cuts fall before the first letter, inside the first word and right after the second.
    // They count code points, so no multi-byte letter is split. For 9, one space is among the
    // shown characters, leaving 8 glyphs and 32 vertices.
    for (size_t n : {size_t(0), size_t(3), size_t(9)}) {
        t->SetText(EncodeUtf8({cps.data(), n}) + "<color=#00000000>" + EncodeUtf8({cps.data() + n, cps.size() - n}) +
                   "</color>");
        const auto& v = DrawOverlay();
        size_t shown = 0;
        for (size_t i = 0; i < n; ++i) shown += cps[i] != U' ';
        ASSERT_EQ(v.size(), shown * 4) << n;
        for (size_t i = 0; i < v.size(); ++i) {
            // Glyphs are revealed from the front, so vertex i is the same corner in both draws.
            // Equal positions prove that the transparent tail still takes part in the layout.
            EXPECT_FLOAT_EQ(v[i].position.x, full[i].position.x);
            EXPECT_FLOAT_EQ(v[i].position.y, full[i].position.y);
        }
    }
}

TEST_F(DrawTest, UnchangedTextIsNotLaidOutOrDrawnAgain) {
    GameObject* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas, "Coins", {0, 0}, {400, 100});
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->SetText("12,345");
    t->SetFontSize(40);
    t->SetResizeTextForBestFit(true);
    // Lets the first layout and the glyph rasterising happen before the counters are noted.
    Step(2);
    uint64_t layouts = t->generator().layoutCount();
    uint64_t raster = ui.atlas().rasterCount();
    Step(30);
    EXPECT_EQ(t->generator().layoutCount(), layouts);
    EXPECT_EQ(ui.atlas().rasterCount(), raster);
    // Shows that the text was still being drawn, so the steady counters don't come from an empty
    // screen.
    EXPECT_GT(renderer.Stats().quads, 0);
    t->SetText("12,346");
    Step();
    // Exactly one more layout is allowed, even with best fit switched on.
    EXPECT_EQ(t->generator().layoutCount(), layouts + 1);
}

TEST_F(DrawTest, CameraCanvasCoversTheScreenAndTakesRaysThroughItsCamera) {
    GameObject* camGo = world.CreateGameObject("UICam");
    camGo->transform()->SetPosition({0, 0, -65});
    Camera* cam = camGo->AddComponent<Camera>();
    cam->SetFieldOfView(50);
    GameObject* canvas = MakeCanvas();
    Canvas* c = canvas->GetComponent<Canvas>();
    c->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    c->SetWorldCamera(cam);
    // Equal to the camera's distance from the origin, which is why the plane ends up at z = 0.
    c->SetPlaneDistance(65);
    RectTransform* b = MakeRect(canvas, "Battle", {0, -600}, {300, 150});
    b->gameObject()->AddComponent<Image>();
    int clicks = 0;
    b->gameObject()->AddComponent<Button>()->onClick().Connect([&] { ++clicks; });
    ui.UpdateCanvases();
    // The canvas plane passes through the origin and fills the 50-degree view.
    EXPECT_NEAR(canvas->transform()->position().z, 0, 1e-3);
    Rect px;
    ASSERT_TRUE(ui.GetScreenRect(b, px));
    EXPECT_NEAR(px.x, (540 - 150) * 0.5f, 0.05);
    // Screen rects count y from the top, unlike the vertices above: 600 units below the centre
    // gives a top edge at 742.5. The pointer position uses the same direction.
    EXPECT_NEAR(px.y, (960 + 600 - 75) * 0.5f, 0.05);
    Vec2 centre{px.x + px.width / 2, px.y + px.height / 2};
    std::vector<UIRaycastHit> hits;
    ui.RaycastAll(centre, hits);
    ASSERT_EQ(hits.size(), 1u);
    // Measured along the pointer ray, which starts on the near plane.
    EXPECT_NEAR(hits[0].distance, Vec3::Distance(hits[0].worldPosition, {0, 0, -65}), 0.5);
    EXPECT_NEAR(hits[0].worldPosition.z, 0, 1e-3);
    // Press and release arrive as two calls at the same point and together must give one click.
    ui.eventSystem().Process(true, true, false, centre);
    ui.eventSystem().Process(false, false, true, centre);
    EXPECT_EQ(clicks, 1);
    // Drawn in the camera's pass, not the overlay.
    EXPECT_TRUE(DrawOverlay().empty());
    DrawList camList;
    ui.Submit(cam->MakeView(), camList);
    EXPECT_EQ(camList.QuadCount(), 1u);
}

TEST_F(DrawTest, WorldCanvasIsDrawnByCamerasThatSeeItsLayer) {
    GameObject* camGo = world.CreateGameObject("Main");
    camGo->transform()->SetPosition({0, 0, -65});
    Camera* cam = camGo->AddComponent<Camera>();
    GameObject* tag = world.CreateGameObject("PriceTag");
    tag->SetLayer(8);
    Canvas* c = tag->AddComponent<Canvas>();
    c->SetRenderMode(CanvasRenderMode::WorldSpace);
    tag->transform()->SetPosition({5, 2, 0});
    // Brings the 200 x 100 canvas down to 10 x 5 world units.
    tag->transform()->SetLocalScale({0.05f, 0.05f, 0.05f});
    RectTransform* root = tag->GetComponent<RectTransform>();
    root->SetSizeDelta({200, 100});
    RectTransform* label = MakeRect(tag, "Price", {0, 0}, {200, 100}, 8);
    label->gameObject()->AddComponent<Image>();
    ui.UpdateCanvases();
    EXPECT_NEAR(tag->transform()->position().x, 5, 1e-4);  // a world canvas stays where it is put

    Vec3 s = cam->WorldToScreenPoint({5, 2, 0});
    std::vector<UIRaycastHit> hits;
    ui.RaycastAll({s.x, s.y}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].layer, 8);
    DrawList l;
    ui.Submit(cam->MakeView(), l);
    EXPECT_EQ(l.QuadCount(), 1u);
    // Clears only bit 8 and keeps the other layers, so the missing quad can only be due to the
    // canvas's layer.
    cam->SetCullingMask(~(1u << 8));
    DrawList culled;
    ui.Submit(cam->MakeView(), culled);
    EXPECT_EQ(culled.QuadCount(), 0u);
}
