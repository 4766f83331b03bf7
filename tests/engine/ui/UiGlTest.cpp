// Pixel tests: an overlay canvas drawn headless through EGL (Mesa surfaceless) and read
// back: an image lands where its rect says, text glyphs reach the screen from the atlas,
// a hidden colour run leaves its place empty, a mask cuts its child.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/store/Png.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/text/Font.h"

using namespace pd;

namespace {

// Renders real frames in a headless context and checks the colours that come back. Each test
// builds objects under one canvas, draws, and then probes single pixels, counts bright ones in a
// box or compares whole frames. The last frame read is kept in a shared buffer that the next draw
// overwrites, so earlier frames have to be copied first. A canvas point (X, Y) measured from the
// centre lands at pixel (135 + X / 4, 240 - Y / 4), with y counted from the top.
struct Px {
    int r, g, b, a;
};

class UiGl : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pd-ui-gl-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs the string's own writable
        // buffer.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        res_ = tmpl;
        std::filesystem::copy(std::filesystem::path(PD_SOURCE_ASSETS) / "Shaders", res_ / "Shaders",
                              std::filesystem::copy_options::recursive);
        ContextOptions o;
        o.mode = RenderMode::Headless;
        o.width = 270;
        o.height = 480;
        std::string err;
        context_ = GraphicsContext::Create(o, &err);
        // Without a context the tests are skipped, not failed. TearDown still runs after a skip,
        // which is why it checks the world before clearing it.
        if (!context_) GTEST_SKIP() << "no headless GL here: " << err;
        world_ = std::make_unique<World>();
        renderer_ = std::make_unique<Renderer>(*context_, res_);
        renderer_->Attach(*world_);
        ui_ = std::make_unique<UISystem>(*world_);
        ui_->SetRenderer(renderer_.get());
        ui_->SetDefaultFont(Font::LoadFile("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"));
        canvas_ = world_->CreateGameObject("Canvas");
        canvas_->AddComponent<Canvas>();  // 1080 x 1920 reference on 270 x 480: a quarter
    }
    void TearDown() override {
        // The order matters: the interface goes while the renderer and world it was given still
        // exist, the world's objects go before the renderer, and the context outlives everything
        // drawn with it.
        ui_.reset();
        if (world_) world_->Clear();
        renderer_.reset();
        world_.reset();
        context_.reset();
        std::error_code ec;
        // The error code overload keeps a failed cleanup from throwing out of the teardown.
        std::filesystem::remove_all(res_, ec);
    }
    // Position and size are in canvas units. Inside this class the name hides the engine's Rect
    // type.
    RectTransform* Rect(GameObject* parent, const char* name, Vec2 pos, Vec2 size) {
        GameObject* go = world_->CreateGameObject(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // Draws a frame; pixels are read with the origin at the top left.
    void Draw() {
        renderer_->RenderFrame();
        ASSERT_TRUE(renderer_->ReadScreen(px_));
        // Setting this variable to a folder saves every frame there, named after the test and a
        // running number, such as MaskCutsItsChildren-1.png.
        if (const char* dir = std::getenv("PD_UI_SHOTS")) {
            PngImage img;
            img.width = 270;
            img.height = 480;
            img.rgba = px_;
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            SavePng(std::filesystem::path(dir) / (name + "-" + std::to_string(++shots_) + ".png"), img, nullptr);
        }
    }
    Px At(int x, int y) const {
        // Rows follow each other with four bytes per pixel, so (60, 90) starts at byte 97440.
        // Nothing checks the range: x must stay below 270 and y below 480.
        size_t i = static_cast<size_t>((y * 270 + x) * 4);
        return {px_[i], px_[i + 1], px_[i + 2], px_[i + 3]};
    }
    // Pixels brighter than the black background inside a screen box.
    int Lit(int x0, int y0, int x1, int y1) const {
        // The right and lower limits are excluded. A pixel counts when its three colour channels
        // add up to more than 200, which leaves out the faintest glyph edges.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += At(x, y).r + At(x, y).g + At(x, y).b > 200;
        return n;
    }

    std::filesystem::path res_;
    std::unique_ptr<GraphicsContext> context_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UISystem> ui_;
    GameObject* canvas_ = nullptr;
    std::vector<std::uint8_t> px_;
    int shots_ = 0;
};

}  // namespace

TEST_F(UiGl, ImagesAndTextReachTheScreen) {
    // Its centre (-300, 600) maps to pixel (60, 90), the point probed below.
    Image* red = Rect(canvas_, "Red", {-300, 600}, {400, 200})->gameObject()->AddComponent<Image>();
    red->SetColor({1, 0, 0, 1});
    Text* t = Rect(canvas_, "Label", {0, 0}, {1000, 400})->gameObject()->AddComponent<Text>();
    t->SetText("Tiếng Việt, ẩm thực, người mẫu");
    t->SetFontSize(80);
    t->SetColor(Color::White());
    t->SetAlignment(TextAnchor::MiddleCenter);
    Draw();
    // Red rect: canvas (-500..-100, 500..700) -> screen x 10..110, y 65..115 (a quarter).
    Px p = At(60, 90);
    EXPECT_GT(p.r, 240);
    EXPECT_LT(p.g, 10);
    EXPECT_LT(At(150, 90).r, 10);
    // The label's glyphs light pixels inside its box and nowhere else.
    int inside = Lit(10, 190, 260, 290);
    EXPECT_GT(inside, 300);
    EXPECT_EQ(Lit(0, 300, 270, 480), 0);

    // The same line with everything after "Tiếng" hidden: only the first word is lit,
    // and where it was drawn before.
    t->SetText("Tiếng<color=#00000000> Việt, ẩm thực, người mẫu</color>");
    // Taken before the draw replaces the buffer with the shortened line.
    std::vector<std::uint8_t> before = px_;
    Draw();
    int shown = Lit(10, 190, 260, 290);
    EXPECT_GT(shown, 30);
    EXPECT_LT(shown, inside / 2);
    int same = 0, lit = 0;
    for (int y = 190; y < 290; ++y)
        for (int x = 10; x < 260; ++x) {
            Px q = At(x, y);
            if (q.r + q.g + q.b > 200) {
                ++lit;
                size_t i = static_cast<size_t>((y * 270 + x) * 4);
                // The text is white, so the red channel is enough to compare. Only pixels lit now
                // are checked; those that went dark with the hidden words don't count against the
                // match.
                same += std::abs(before[i] - q.r) < 8;
            }
        }
    EXPECT_EQ(same, lit);
}

TEST_F(UiGl, MaskCutsItsChildren) {
    RectTransform* view = Rect(canvas_, "Viewport", {0, 0}, {400, 400});
    view->gameObject()->AddComponent<RectMask2D>();
    // Covers pixels 10..260 across and 115..365 down, so each probe below lies inside it and a
    // dark one can only come from the mask.
    Image* big = Rect(view->gameObject(), "Content", {0, 0}, {1000, 1000})->gameObject()->AddComponent<Image>();
    big->SetColor({0, 1, 0, 1});
    Draw();
    // Viewport: canvas -200..200 -> screen 85..185 (x), 190..290 (y).
    EXPECT_GT(At(135, 240).g, 240);
    EXPECT_LT(At(80, 240).g, 10);
    EXPECT_LT(At(135, 185).g, 10);
    // One pixel in from the viewport's top left corner, to show that the mask doesn't cut too
    // much.
    EXPECT_GT(At(86, 191).g, 240);
}

TEST_F(UiGl, ABackdropEndingAtADimIsShownFromItsCopyWhileNothingUnderTheDimChanges) {
    Image* room = Rect(canvas_, "Room", {0, 0}, {1080, 1920})->gameObject()->AddComponent<Image>();
    room->SetColor({0.8f, 0.6f, 0.4f, 1});
    Image* dim = Rect(canvas_, "Mask", {0, 0}, {1080, 1920})->gameObject()->AddComponent<Image>();
    dim->SetColor({0, 0, 0, 0.7f});
    // Created after the dim, so it is drawn above it and isn't part of the backdrop.
    Text* count = Rect(canvas_, "Count", {0, 0}, {600, 200})->gameObject()->AddComponent<Text>();
    count->SetText("10");
    count->SetFontSize(120);
    count->SetColor(Color::White());
    // Without a hold: what each state looks like.
    auto plain = [&] {
        // The lambda returns a copy of the buffer, so each reference picture survives later draws.
        Draw();
        return px_;
    };
    const auto ten = plain();
    count->SetText("25");
    const auto twentyFive = plain();
    room->SetColor({0.2f, 0.6f, 0.9f, 1});
    const auto blueRoom = plain();
    room->SetColor({0.8f, 0.6f, 0.4f, 1});
    // Room and count are back at their first state, so the held frames can start from the same
    // picture as the first reference.
    count->SetText("10");

    BackdropHold hold = renderer_->HoldBackdrop(dim->gameObject());
    struct Step {
        const char* what;
        // Whether the frame must report that its backdrop came from the copy; the picture beside
        // it must match either way.
        bool still;
        const std::vector<std::uint8_t>* looks;
    };
    // The order is part of the test: two frames are drawn in full before the third may use the
    // copy. A change above the dim keeps the copy in use, a change below it doesn't.
    const Step steps[] = {
        {"first sight", false, &ten},
        {"copied", false, &ten},
        {"from the copy", true, &ten},
        {"the count above changes", true, &twentyFive},
        {"the room under the dim", false, &blueRoom},
    };
    for (const Step& s : steps) {
        // Changes add up over the steps. The count is still 25 when the room turns blue, just as
        // it was when that reference was taken.
        if (std::string(s.what) == "the count above changes") count->SetText("25");
        if (std::string(s.what) == "the room under the dim") room->SetColor({0.2f, 0.6f, 0.9f, 1});
        Draw();
        EXPECT_EQ(renderer_->BackdropShownStill(), s.still) << s.what;
        // Compared byte for byte, so showing the copy may not shift a single colour value.
        EXPECT_TRUE(px_ == *s.looks) << s.what;
    }
}
