// A steady interface allocates nothing per frame: placing canvases, layout, drawing cached
// text and images, and ray casts reuse their storage.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/Font.h"
#include "tests/util/AllocCounter.h"

using namespace pd;

class AllocTest : public pd::test::UiFixture {};

TEST_F(AllocTest, SteadyFramesAllocateNothing) {
    Renderer renderer(1080, 1920, "/nonexistent");
    // The renderer is a local while ui belongs to the fixture, so the pointer has to be cleared on
    // the last line, before the renderer is destroyed.
    ui.SetRenderer(&renderer);
    auto font = Font::LoadFile("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
    ASSERT_TRUE(font);
    ui.SetDefaultFont(font);
    GameObject* canvas = MakeCanvas();
    RectTransform* row = MakeRect(canvas, "Row", {0, 0}, {1000, 300});
    row->gameObject()->AddComponent<HorizontalLayoutGroup>()->SetSpacing(10);
    row->gameObject()->AddComponent<RectMask2D>();
    for (int i = 0; i < 5; ++i) {
        RectTransform* cell = MakeRect(row->gameObject(), "Cell", {0, 0}, {150, 150});
        Image* img = cell->gameObject()->AddComponent<Image>();
        img->SetType(ImageType::Filled);
        img->SetFillAmount(0.2f * static_cast<float>(i) + 0.1f);
        cell->gameObject()->AddComponent<Button>();
        RectTransform* lt = MakeRect(cell->gameObject(), "Label", {0, 0}, {150, 60});
        Text* t = lt->gameObject()->AddComponent<Text>();
        t->SetText("Tiếng Việt " + std::to_string(i));
        t->SetResizeTextForBestFit(true);
    }
    RenderView view;
    view.targetWidth = 1080;
    view.targetHeight = 1920;
    DrawList list;
    std::vector<UIRaycastHit> hits;
    // Canvases are updated first, since drawing and ray casts work on the placed rectangles. list
    // and hits live outside the lambda and so keep their capacity between frames. The first ray
    // falls on the row, the second in a corner beside it.
    auto frame = [&] {
        ui.UpdateCanvases();
        list.Clear();
        ui.Submit(view, list);
        ui.RaycastAll({540, 960}, hits);
        ui.RaycastAll({10, 10}, hits);
    };
    for (int i = 0; i < 3; ++i) frame();  // warm up: glyphs, layouts, buffers
    test::ArmAllocCounter(true);
    for (int i = 0; i < 30; ++i) frame();
    // Switched off before the EXPECT lines, which may allocate themselves.
    test::ArmAllocCounter(false);
    EXPECT_EQ(test::AllocCount(), 0);
    // Keeps an empty frame from passing as free of allocations. frame() clears the list, so this
    // counts the last frame alone.
    EXPECT_GT(list.QuadCount(), 10u);
    ui.SetRenderer(nullptr);
}
