// Interface components built from template JSON through the type registry: every field
// name the views use reaches its component, and a broken value names the file and field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/text/Font.h"

using namespace pd;

namespace {

// Each test gets its own temporary resource folder holding a real font, so templates are read from
// disk by relative path.
class TemplateTest : public ::testing::Test {
protected:
    TemplateTest() : ui(world) {
        // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs a
        // writable string. The unique name keeps parallel runs out of each other's files.
        std::string tmpl = (std::filesystem::temp_directory_path() / "pd-ui-tpl-XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
        std::filesystem::create_directories(root / "Fonts");
        // The font goes where the template path "Fonts/NotoSans-Regular" will look for it.
        // copy_file throws when the source is not installed, so the test fails here and not later
        // with a confusing load error.
        std::filesystem::copy_file("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                                   root / "Fonts" / "NotoSans-Regular.ttf");
        resources = std::make_unique<Resources>(world, root);
        ui.SetResourcesDir(root);
        // Routes fonts named in templates to the UI system. The lambda holds this fixture's
        // pointer, so it must not be called after the fixture is gone.
        Resources::RegisterLoader(world, "Font", [this](const std::string& path, std::string& error) {
            return ui.LoadResource("Font", path, &error);
        });
    }
    ~TemplateTest() override {
        // Objects go first, while the UI system and the resources they may use still exist; the
        // files are deleted last. The error_code overload keeps a failed removal from throwing out
        // of a destructor.
        world.Clear();
        resources.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((root / rel).parent_path());
        // The temporary stream closes at the end of the statement, which flushes the text, so a
        // template can be loaded right after this call. An existing file is overwritten.
        std::ofstream(root / rel) << text;
    }

    // Declared before the UI system, which is built from it and, as members are destroyed in
    // reverse order, goes away before it.
    World world;
    UISystem ui;
    std::filesystem::path root;
    std::unique_ptr<Resources> resources;
};

}  // namespace

TEST_F(TemplateTest, ViewFieldsReachTheirComponents) {
    // Values differ from one another where a mix-up would otherwise go unseen, such as the four
    // padding sides 4, 6, 1 and 2. Both colour forms appear, a hex string and a number array, and
    // enums are given by name while fillOrigin is a plain number.
    Write("Views/Sample.json", R"({
      "name": "Sample", "layer": 5,
      "components": [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 3,
                      "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0.5},
                     {"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": true}],
      "children": [
        {"name": "Bar", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "anchoredPosition": [0, -20], "sizeDelta": [-40, 60]},
          {"type": "Image", "color": "#FF000080", "imageType": "Filled", "fillMethod": "Radial360",
           "fillOrigin": 2, "fillAmount": 0.25, "fillClockwise": false, "raycastTarget": false}]},
        {"name": "Label", "components": [
          {"type": "Text", "text": "Tiếng Việt", "font": "Fonts/NotoSans-Regular", "fontSize": 48,
           "alignment": "MiddleCenter", "horizontalOverflow": "Overflow", "resizeTextForBestFit": true,
           "resizeTextMinSize": 12, "resizeTextMaxSize": 60, "supportRichText": true}]},
        {"name": "Play", "components": [
          {"type": "Image"},
          {"type": "Button", "interactable": false, "targetGraphic": {"ref": "Play", "component": "Image"},
           "pressedColor": [0.5, 0.5, 0.5, 1]}]},
        {"name": "Row", "components": [
          {"type": "RectTransform"},
          {"type": "HorizontalLayoutGroup", "spacing": 12, "padding": {"left": 4, "right": 6, "top": 1, "bottom": 2},
           "childAlignment": "LowerRight"},
          {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"},
          {"type": "ScrollRect", "content": {"ref": "Row"}, "vertical": false, "movementType": "Clamped"}]}
      ]})");
    std::string err;
    GameObject* proto = Resources::LoadTemplate(world, "Views/Sample", &err);
    ASSERT_TRUE(proto) << err;
    // The checks read an instantiated copy, not the loaded template, so they cover both the
    // parsing of fields and the copying of components and references.
    GameObject* view = world.Instantiate(proto);
    ASSERT_TRUE(view);
    Canvas* c = view->GetComponent<Canvas>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->sortingOrder(), 3);
    EXPECT_EQ(c->screenMatchMode(), ScreenMatchMode::MatchWidthOrHeight);
    EXPECT_FLOAT_EQ(view->GetComponent<CanvasGroup>()->alpha(), 0.5f);
    EXPECT_FALSE(view->GetComponent<CanvasGroup>()->interactable());

    RectTransform* bar = view->transform()->Find("Bar")->gameObject()->GetComponent<RectTransform>();
    EXPECT_EQ(bar->anchorMin(), (Vec2{0, 1}));
    EXPECT_EQ(bar->sizeDelta(), (Vec2{-40, 60}));
    Image* img = bar->gameObject()->GetComponent<Image>();
    EXPECT_EQ(img->type(), ImageType::Filled);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
    EXPECT_EQ(img->fillOrigin(), 2);
    EXPECT_FALSE(img->fillClockwise());
    EXPECT_FALSE(img->raycastTarget());
    // The last hex pair of #FF000080 is alpha: 0x80 is 128, so 128/255 and not exactly 0.5.
    EXPECT_NEAR(img->color().a, 128 / 255.0f, 1e-6);
    // The bar's width depends on the canvas size, so the canvas has to be laid out first. The
    // anchors span the full width and sizeDelta.x of -40 takes 40 units off.
    ui.UpdateCanvases();
    EXPECT_EQ(bar->rect().width, c->rectTransform()->rect().width - 40);  // stretched across the top

    Text* t = view->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(t->text(), "Tiếng Việt");
    ASSERT_TRUE(t->font());
    // No missing glyphs means the accented text came through the JSON intact and the loaded font
    // can draw it.
    EXPECT_TRUE(t->font()->MissingGlyphs(t->text()).empty());
    EXPECT_EQ(t->alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(t->horizontalOverflow(), HorizontalWrapMode::Overflow);
    EXPECT_TRUE(t->resizeTextForBestFit());
    EXPECT_EQ(t->resizeTextMaxSize(), 60);

    GameObject* play = view->transform()->Find("Play")->gameObject();
    Button* b = play->GetComponent<Button>();
    EXPECT_FALSE(b->interactable());
    EXPECT_EQ(b->targetGraphic(), play->GetComponent<Image>());  // the copy's own image
    EXPECT_FLOAT_EQ(b->pressedColor().r, 0.5f);

    GameObject* row = view->transform()->Find("Row")->gameObject();
    auto* g = row->GetComponent<HorizontalLayoutGroup>();
    EXPECT_FLOAT_EQ(g->spacing(), 12);
    EXPECT_EQ(g->padding().right, 6);
    EXPECT_EQ(g->childAlignment(), TextAnchor::LowerRight);
    EXPECT_EQ(row->GetComponent<ContentSizeFitter>()->horizontalFit(), FitMode::PreferredSize);
    auto* sr = row->GetComponent<ScrollRect>();
    // The reference names the Row object without a component, and Row is also the object that
    // holds this ScrollRect. It must resolve to the RectTransform of the copy.
    EXPECT_EQ(sr->content(), row->GetComponent<RectTransform>());
    EXPECT_FALSE(sr->vertical());
    EXPECT_EQ(sr->movementType(), ScrollMovementType::Clamped);
}

TEST_F(TemplateTest, BrokenValuesNameTheFileAndField) {
    // The load errors are expected, so they are kept out of the test output. The setting is static
    // and outlives the test, so the last line turns it back on; the checks in between are EXPECT,
    // not ASSERT, so that a failure can't return before that.
    Log::SetEcho(false);
    Write("Views/Bad.json", R"({"name": "Bad", "components": [{"type": "Image", "fillMethod": "Spiral"}]})");
    std::string err;
    // An unknown enum name rejects the whole template; it does not fall back to a default fill
    // method.
    EXPECT_EQ(Resources::LoadTemplate(world, "Views/Bad", &err), nullptr);
    EXPECT_NE(err.find("Bad"), std::string::npos);
    EXPECT_NE(err.find("fillMethod"), std::string::npos);
    Write("Views/NoFont.json", R"({"name": "NoFont", "components": [{"type": "Text", "font": "Fonts/Missing"}]})");
    EXPECT_EQ(Resources::LoadTemplate(world, "Views/NoFont", &err), nullptr);
    // The error string is reused, but the first message concerned another file and field, so
    // finding this path shows that the second load wrote its own message.
    EXPECT_NE(err.find("Fonts/Missing"), std::string::npos);
    Log::SetEcho(true);
}
