/*
 * Builds the battle's pictures and interface in code and hands the pieces to the BattleController
 * it is given. World pictures hang from the camera and follow it: a stage scaled to cover the
 * view, and two frames of score boards at their own distance. The interface sits on one overlay
 * canvas under the owner, with panels that start inactive or transparent until other code shows
 * them. Ui carries the world, renderer and fonts that its creation helpers share. Button taps go
 * back to the controller or the theme draw through Ref handles.
 */
#include "game/battle/BattleScreen.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleViews.h"
#include "game/battle/BotOutfitController.h"
#include "game/battle/ThemeRandomize.h"
#include "game/core/Configs.h"
#include "game/dressup/BookController.h"
#include "game/dressup/ItemRoller.h"
#include "game/localization/Localization.h"
#include "game/localization/UITextLanguage.h"
#include "game/story_base/TutorialHand.h"
#include "game/ui/AnimateText.h"

namespace pd::game {

namespace {

constexpr Color kCocoa{0x6E / 255.0f, 0x3F / 255.0f, 0x55 / 255.0f, 1};
constexpr Color kCream{1.0f, 0xFB / 255.0f, 0xF4 / 255.0f, 1};

// These overloads let a helper's parent be either a Transform or a RectTransform. A null rect
// becomes a null Transform instead of being dereferenced.
Transform* Of(Transform* t) {
    return t;
}
Transform* Of(RectTransform* r) {
    return r ? r->transform() : nullptr;
}

// Lives on the stack during Build. It holds the world by reference and the renderer by bare
// pointer, so it must not be captured by a callback that runs later.
struct Ui {
    World& w;
    Renderer* r;
    std::shared_ptr<Font> font, bold;

    // Gives null for an empty path or without a renderer. An empty path is how callers ask for a
    // picture whose sprite comes later, such as the halves' backgrounds and the result banner.
    std::shared_ptr<Sprite> Load(const std::string& path) const {
        return r && !path.empty() ? r->LoadSprite(path) : nullptr;
    }

    // A rect centred on its parent's centre (anchors at 0.5) unless stretched.
    RectTransform* Rect(const std::string& name, auto* parentIn, Vec2 pos, Vec2 size, bool stretch = false) const {
        Transform* parent = Of(parentIn);
        GameObject* g = w.CreateGameObject(name, parent);
        g->SetLayer(Configs::LAYER_UI);
        auto* rt = g->AddComponent<RectTransform>();
        // Stretched rects ignore pos and size: with the anchors at the parent's corners and a zero
        // size delta, the rect matches its parent. Moving the anchors afterwards, as the side
        // select controls do, makes it fill the space between the new ones.
        if (stretch) {
            rt->SetAnchorMin({0, 0});
            rt->SetAnchorMax({1, 1});
            rt->SetSizeDelta({0, 0});
            rt->SetAnchoredPosition({0, 0});
        } else {
            rt->SetAnchorMin({0.5f, 0.5f});
            rt->SetAnchorMax({0.5f, 0.5f});
            rt->SetSizeDelta(size);
            rt->SetAnchoredPosition(pos);
        }
        return rt;
    }
    Image* Picture(const std::string& name, auto* parentIn, const std::string& sprite, Vec2 pos, Vec2 size,
                   Color c = Color::White()) const {
        Transform* parent = Of(parentIn);
        RectTransform* rt = Rect(name, parent, pos, size);
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->SetSprite(Load(sprite));
        img->SetColor(c);
        // The sprite keeps its proportions inside size, so size is a limit and not the exact drawn
        // area. Taps pass through, so decoration doesn't block a button underneath.
        img->SetPreserveAspect(true);
        img->SetRaycastTarget(false);
        return img;
    }
    Text* Label(const std::string& name, auto* parentIn, const std::string& text, Vec2 pos, Vec2 size, int fontSize,
                Color c = kCocoa, bool isBold = true, int textId = -1) const {
        Transform* parent = Of(parentIn);
        RectTransform* rt = Rect(name, parent, pos, size);
        auto* t = rt->gameObject()->AddComponent<Text>();
        t->SetText(text);
        t->SetFont(isBold ? bold : font);
        t->SetFontSize(fontSize);
        t->SetColor(c);
        t->SetAlignment(TextAnchor::MiddleCenter);
        t->SetRaycastTarget(false);
        // Long translations shrink instead of spilling out: a label asked for at 72 may go down to
        // 36 but doesn't grow past 72.
        t->SetResizeTextForBestFit(true);
        t->SetResizeTextMinSize(fontSize / 2);
        t->SetResizeTextMaxSize(fontSize);
        // A negative id leaves the text to code, as for names and points; 0 or more adds the
        // component that ties the label to a translated string.
        if (textId >= 0) {
            auto* lang = rt->gameObject()->AddComponent<UITextLanguage>();
            lang->SetTextId(textId);
        }
        return t;
    }
    // A pill button with a label; the whole pill takes the tap.
    Button* PillButton(const std::string& name, auto* parentIn, const std::string& pill, const std::string& icon,
                       const std::string& text, int textId, Vec2 pos, Vec2 size) const {
        Transform* parent = Of(parentIn);
        RectTransform* rt = Rect(name, parent, pos, size);
        // This image is left as a raycast target, while the icon and label made below switch
        // theirs off, so a tap on either reaches the pill.
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->SetSprite(Load(pill));
        auto* b = rt->gameObject()->AddComponent<Button>();
        b->SetTargetGraphic(img);
        // For a 460 x 170 pill the icon is 119 square, centred at x -135, and the label moves
        // right by 51 with 270 of width. Without an icon the label is centred, but its width is
        // the same.
        if (!icon.empty())
            Picture("Icon", rt, icon, {-size.x / 2 + size.y / 2 + 10, 6}, {size.y * 0.7f, size.y * 0.7f});
        Label("Label", rt, text, {icon.empty() ? 0.0f : size.y * 0.3f, 6}, {size.x - size.y - 20, size.y * 0.6f}, 52,
              kCream, true, textId);
        return b;
    }
    // A picture in the world with its own sprite, drawn at `order`.
    SpriteRenderer* WorldPicture(const std::string& name, auto* parentIn, const std::string& sprite, int order,
                                 Vec3 local, int layer = Configs::LAYER_2D) const {
        Transform* parent = Of(parentIn);
        GameObject* g = w.CreateGameObject(name, parent);
        g->SetLayer(layer);
        g->transform()->SetLocalPosition(local);
        auto* sr = g->AddComponent<SpriteRenderer>();
        sr->SetSprite(Load(sprite));
        sr->SetSortingOrder(order);
        return sr;
    }
};

}  // namespace

// Makes new objects on each call, so a second call would add a second set and point the owner at
// it. owner._fashionBook must be set beforehand if the tutorial hand is to be taken from it. The
// order of the steps matters too: the select controls are written into halves made earlier, and
// later siblings on the canvas draw over earlier ones.
void BattleScreen::Build(BattleController& owner) {
    World& w = owner.world();
    Renderer* r = Renderer::Of(w);
    Ui ui{w, r, nullptr, nullptr};
    if (Localization* loc = Localization::Instance()) {
        ui.font = loc->GetFont(false);
        ui.bold = loc->GetFont(true);
    }
    if (UISystem* us = UISystem::Of(w)) {
        // Loads just the fonts Localization didn't supply, so the language's own font wins. With
        // neither source the labels are made with a null font.
        if (!ui.font) ui.font = us->LoadFont("Fonts/Main");
        if (!ui.bold) ui.bold = us->LoadFont("Fonts/MainBold");
    }

    // ---- what follows the camera: backgrounds, highlights, boards
    Camera* cam = Camera::main(w);
    // Without a camera the stage and boards hang from the owner, so Build still finishes, but they
    // no longer follow the view.
    Transform* camT = cam ? cam->transform() : owner.transform();
    // Height of the view at the stage's distance: twice the distance times the tangent of half the
    // vertical field of view, so 25 degrees means a 50 degree camera. A camera with another angle
    // needs another number here.
    float screenH = 2.0f * kBgDistance * std::tan(25.0f * 3.14159265f / 180.0f);
    // Portrait 9:16 is the fallback while no screen height is known, which also avoids dividing by
    // zero.
    float aspect = 9.0f / 16.0f;
    if (r && r->ScreenHeight() > 0)
        aspect = static_cast<float>(r->ScreenWidth()) / static_cast<float>(r->ScreenHeight());
    // The background pictures are 1080 x 1920 at 32 pixels a unit: 33.75 x 60 units.
    float cover = std::max(screenH / 60.0f, screenH * aspect / 33.75f);
    // The larger ratio is used, so the picture fills the view and the excess is cut off. At 9:16
    // both ratios are screenH / 60; at 3:4 the width asks for screenH / 45 and wins.
    GameObject* stage = w.CreateGameObject("BattleStage", camT);
    stage->SetLayer(Configs::LAYER_2D);
    stage->transform()->SetLocalPosition({0, 0, kBgDistance});
    stage->transform()->SetLocalScale({cover, cover, 1});

    // Behind the theme draw until the halves slide in.
    SpriteRenderer* backdrop =
        ui.WorldPicture("DrawBackdrop", stage->transform(), "Art/battle/bg_draw", -420, {0, 0, 0.3f});
    owner._drawBackdrop = backdrop->gameObject();
    // Depth and sorting order run in the same sequence from far to near: backdrop, chosen
    // background, halves, lights. Keep both in step when adding a layer.
    SpriteRenderer* selected = ui.WorldPicture("SelectedBg", stage->transform(), "", -400, {0, 0, 0.2f});
    owner._selectedBg = selected;
    selected->gameObject()->SetActive(false);
    const char* shaders[2] = {"S_SplitLeft", "S_SplitRight"};
    for (int side = 0; side < 2; ++side) {
        // The right half gets one order lower and a slightly greater depth, so the two halves
        // don't tie.
        SpriteRenderer* img = ui.WorldPicture(side == 0 ? "BgLeft" : "BgRight", stage->transform(), "", -390 - side,
                                              {0, 0, 0.1f * static_cast<float>(side)});
        std::shared_ptr<Material> mat = r ? r->CreateMaterial(shaders[side]) : nullptr;
        if (mat) img->SetSharedMaterial(mat);
        // The half draws the material's look itself; the renderer only holds its picture.
        img->SetEnabled(false);
        auto* half = img->gameObject()->AddComponent<BgSplit>();
        half->_image = img;
        // The half and the owner share this one material, so a value set through either is seen by
        // the other. It is null without a renderer.
        half->_material = mat;
        half->_side = side;
        // The left half gives way to the left (0) and fills at 1; the right half the reverse.
        half->_range = side == 0 ? std::array<float, 2>{0, 1} : std::array<float, 2>{1, 0};
        half->_screenHeight = 66.0f;
        (side == 0 ? owner._materialLeft : owner._materialRight) = mat;
        owner._bgSplit[static_cast<size_t>(side)] = half;
        img->gameObject()->SetActive(false);
    }
    // Highlights: a soft column over each half, and the spotlight of the classic judging.
    const char* lights[3] = {"Art/battle/light_left", "Art/battle/light_right", "Art/battle/spotlight"};
    for (int i = 0; i < 3; ++i) {
        // The centre of each half of the 33.75 unit wide picture: 33.75 / 4 is about 8.44. The
        // spotlight stays in the middle.
        float x = i == 0 ? -8.44f : i == 1 ? 8.44f : 0.0f;
        SpriteRenderer* l =
            ui.WorldPicture("Light" + std::to_string(i), stage->transform(), lights[i], -380, {x, 0, -0.1f});
        // Hidden twice, by zero alpha and by being inactive, so showing a light takes both
        // switching it on and raising its alpha.
        l->SetColor({1, 1, 1, 0});
        l->gameObject()->SetActive(false);
        owner._light[static_cast<size_t>(i)] = l;
    }

    // Score boards, drawn over the dolls near the bottom of the screen (camera at 65 units).
    auto makeBoards = [&](const std::string& name, int count, float spacing, float y, std::vector<float> xs) {
        GameObject* frame = w.CreateGameObject(name, camT);
        frame->SetLayer(Configs::LAYER_2D);
        // The frame hangs from the camera and not from the stage, so the cover scale doesn't
        // change the boards' size or spacing.
        frame->transform()->SetLocalPosition({0, y, 65});
        std::vector<BattleController::ScoreBoard> boards;
        for (int i = 0; i < count; ++i) {
            // Without explicit positions the row is centred: three boards 8.5 apart land at -8.5,
            // 0 and 8.5. When xs is given it must hold at least count entries, and spacing has no
            // effect.
            float x = xs.empty() ? (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * spacing
                                 : xs[static_cast<size_t>(i)];
            SpriteRenderer* b =
                ui.WorldPicture("Board" + std::to_string(i), frame->transform(), "Art/battle/board", 700, {x, 0, 0});
            GameObject* canvasGo = w.CreateGameObject("Canvas", b->transform());
            canvasGo->SetLayer(Configs::LAYER_2D);
            canvasGo->transform()->SetLocalPosition({0, -0.3f, -0.05f});
            // One canvas pixel is 1/32 of a unit, so the 180 x 140 canvas measures about 5.6 x 4.4
            // units. The small step towards the camera and order 701 keep the number in front of
            // its board at 700.
            canvasGo->transform()->SetLocalScale({0.03125f, 0.03125f, 1});
            auto* crt = canvasGo->AddComponent<RectTransform>();
            crt->SetSizeDelta({180, 140});
            auto* canvas = canvasGo->AddComponent<Canvas>();
            canvas->SetRenderMode(CanvasRenderMode::WorldSpace);
            canvas->SetSortingOrder(701);
            GameObject* tg = w.CreateGameObject("Text", canvasGo->transform());
            tg->SetLayer(Configs::LAYER_2D);
            auto* trt = tg->AddComponent<RectTransform>();
            trt->SetSizeDelta({170, 130});
            auto* t = tg->AddComponent<Text>();
            t->SetFont(ui.bold);
            t->SetFontSize(110);
            t->SetColor(kCocoa);
            t->SetAlignment(TextAnchor::MiddleCenter);
            t->SetRaycastTarget(false);
            b->gameObject()->SetActive(false);
            // The board and its text are stored together, so one index gives both the object to
            // show and the number to write.
            boards.push_back({b->gameObject(), t});
        }
        return std::pair{frame, boards};
    };
    auto classic = makeBoards("FrameBattle", 3, 8.5f, -19.0f, {});
    owner._frameBattle = classic.first;
    owner._scoreBoard = classic.second;
    // Two pairs with a wider gap in the middle. Under BoardsFor's new layout the left pair, 0 and
    // 1, is the player's and the right pair, 2 and 3, the opponent's.
    auto fresh = makeBoards("NewFrameBattle", 4, 0, -21.0f, {-12.0f, -4.5f, 4.5f, 12.0f});
    owner._newFrameBattle = fresh.first;
    owner._scoreBoard_NewBattle = fresh.second;

    // ---- the battle's canvas, under the interface manager's (pop-ups and the cover go on top)
    GameObject* canvasGo = w.CreateGameObject("BattleCanvas", owner.transform());
    canvasGo->SetLayer(Configs::LAYER_UI);
    auto* root = canvasGo->AddComponent<RectTransform>();
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(5);
    // The tap handlers capture this handle instead of a bare pointer and test Get() before use, so
    // a tap does nothing once the controller is gone.
    Ref<BattleController> self(&owner);

    // Side choice: each half of the screen is its side's select control.
    for (int side = 0; side < 2; ++side) {
        RectTransform* rt = ui.Rect(side == 0 ? "SelectLeft" : "SelectRight", root, {0, 0}, {0, 0}, true);
        // Each control takes half the width and the height from 12% to 85%, leaving the strips
        // above and below uncovered.
        rt->SetAnchorMin({side == 0 ? 0.0f : 0.5f, 0.12f});
        rt->SetAnchorMax({side == 0 ? 0.5f : 1.0f, 0.85f});
        auto* hit = rt->gameObject()->AddComponent<Image>();
        // Fully transparent, but it gives the button an area for taps to land on.
        hit->SetColor({1, 1, 1, 0});
        auto* b = rt->gameObject()->AddComponent<Button>();
        b->onClick().Connect(&owner, [self, side] {
            if (BattleController* bc = self.Get()) bc->SelectTheme(side);
        });
        // The halves must already exist, as the result of Get() is used here without a check.
        owner._bgSplit[static_cast<size_t>(side)].Get()->_btnSelect = rt->gameObject();
        rt->gameObject()->SetActive(false);
    }
    // Theme previews over each side, under one fade.
    {
        RectTransform* g = ui.Rect("PreviewTheme", root, {0, 0}, {0, 0}, true);
        auto* group = g->gameObject()->AddComponent<CanvasGroup>();
        group->SetAlpha(0);
        // The group spans the whole canvas above the select controls, so it must let their taps
        // through even after it fades in.
        group->SetBlocksRaycasts(false);
        owner._previewTheme.Group = group;
        // Above the dolls' heads and clear of the settings button in the top right corner.
        for (int side = 0; side < 2; ++side) {
            Image* img =
                ui.Picture(side == 0 ? "Left" : "Right", g, "", {side == 0 ? -215.0f : 215.0f, 648}, {250, 178});
            // The card keeps its native size; drawn at 0.6 of it (250 x 180 canvas pixels).
            img->transform()->SetLocalScale({0.6f, 0.6f, 1});
            owner._previewTheme.Sprite[static_cast<size_t>(side)] = img;
        }
    }
    owner._textSelectColor = ui.Label("TextSelect", root, "Choose your theme!", {0, -640}, {900, 110}, 72, kCocoa, true,
                                      BattleScreen::kTextSelectId)
                                 ->gameObject();
    owner._textSelectColor.Get()->SetActive(false);

    // Name spin: a label over each side and the searching banner.
    {
        RectTransform* panel = ui.Rect("BotNameUI", root, {0, 0}, {0, 0}, true);
        for (int side = 0; side < 2; ++side) {
            Vec2 at{side == 0 ? -270.0f : 270.0f, -470};
            ui.Picture("Tag", panel, "Art/battle/name_tag", at, {400, 130});
            // Empty until a name is written. It shares its tag's position and is added after it,
            // so the name is drawn on top.
            owner._playerName[static_cast<size_t>(side)] = ui.Label("Name", panel, "", at, {340, 90}, 60);
        }
        owner._botNameUI = panel->gameObject();
        panel->gameObject()->SetActive(false);
        // The banner hangs from the root and not from the name panel, so the two can be shown and
        // hidden separately.
        Image* banner = ui.Picture("TextFindOpponent", root, "Art/battle/banner_ribbon", {0, -660}, {900, 200});
        ui.Label("Text", banner->rectTransform(), "Finding an opponent...", {0, 12}, {700, 100}, 60, kCream, true,
                 BattleScreen::kTextFindId);
        owner._textFindOpponent = banner->gameObject();
        banner->gameObject()->SetActive(false);
    }

    // Name tags with their totals and the versus icon, between the dolls' heads and the
    // settings button in the top right corner.
    {
        constexpr float kTagY = 640;
        RectTransform* g = ui.Rect("BattleUI", root, {0, 0}, {0, 0}, true);
        auto* battleUi = g->gameObject()->AddComponent<BattleUI>();
        RectTransform* groupRt = ui.Rect("Group", g, {0, 0}, {0, 0}, true);
        auto* group = groupRt->gameObject()->AddComponent<CanvasGroup>();
        group->SetBlocksRaycasts(false);
        battleUi->_battleGroup = group;
        for (int side = 0; side < 2; ++side) {
            RectTransform* holder =
                ui.Rect(side == 0 ? "Player" : "Opponent", groupRt, {side == 0 ? -250.0f : 250.0f, kTagY}, {400, 190});
            // The tag has its own rect inside the holder, resting at (0, 0), so moving or scaling
            // it leaves the side's place on the screen alone. BattleUI receives the holder as
            // Object and the tag as Rect.
            RectTransform* tag = ui.Rect("Tag", holder, {0, 0}, {400, 190});
            auto* img = tag->gameObject()->AddComponent<Image>();
            img->SetSprite(ui.Load(side == 0 ? "Art/battle/tag_player" : "Art/battle/tag_opponent"));
            img->SetRaycastTarget(false);
            Text* name = ui.Label("Name", tag, "", {0, 35}, {330, 70}, 50, kCream);
            Text* points = ui.Label("Points", tag, "0", {0, -40}, {260, 80}, 64, kCocoa);
            auto* anim = points->gameObject()->AddComponent<AnimateText>();
            BattleUI::UIGroup& ug = battleUi->_group[static_cast<size_t>(side)];
            ug.Object = holder->gameObject();
            ug.Rect = tag;
            ug.TextName = name;
            ug.TextPoint = anim;
        }
        Image* vs = ui.Picture("Versus", groupRt, "Art/battle/vs", {0, kTagY}, {200, 200});
        battleUi->_versusIcon = vs->gameObject();
        owner._battleUI = battleUi;
        g->gameObject()->SetActive(false);
    }

    // The theme draw: two rolling boxes, the versus text, the reveal prompt and the slash.
    {
        RectTransform* panel = ui.Rect("ThemeRandomize", root, {0, 0}, {0, 0}, true);
        auto* tr = panel->gameObject()->AddComponent<ThemeRandomize>();
        // Filled in number order, so an index into the list is the theme number in the icon's
        // name. Without a renderer the entries are null, but the count is the same.
        for (int i = 0; i < kThemeCount; ++i) tr->_listTheme.push_back(ui.Load("Art/battle/icon_" + std::to_string(i)));
        for (int side = 0; side < 2; ++side) {
            RectTransform* box =
                ui.Rect(side == 0 ? "BoxLeft" : "BoxRight", panel, {side == 0 ? -260.0f : 260.0f, 120}, {470, 470});
            auto* fade = box->gameObject()->AddComponent<CanvasGroup>();
            tr->_boxGroup.push_back(fade);
            Image* frame = ui.Picture("Frame", box, "Art/battle/roller_frame", {0, 0}, {470, 470});
            (void)frame;
            RectTransform* window = ui.Rect("Window", box, {0, 0}, {ItemRoller::BOX_SIZE, ItemRoller::BOX_SIZE});
            // The window clips the strip to BOX_SIZE, so icons moving past the edge vanish there.
            // The strip is a separate child so that it can move while the window stays still.
            window->gameObject()->AddComponent<RectMask2D>();
            RectTransform* strip = ui.Rect("Strip", window, {0, 0}, {ItemRoller::BOX_SIZE, ItemRoller::BOX_SIZE});
            auto* roller = strip->gameObject()->AddComponent<ItemRoller>();
            // Four props for each roller, as many as the decoys in RollerIcons.
            for (int k = 0; k < 4; ++k)
                roller->_listPropImg.push_back(ui.Picture("Prop" + std::to_string(k), strip, "", {0, 0}, {380, 380}));
            roller->_mainImg = ui.Picture("Main", strip, "", {0, 0}, {380, 380});
            roller->_loopProp = ui.Picture("Loop", strip, "", {0, 0}, {380, 380});
            roller->_direction = side == 0 ? 1 : -1;
            roller->_totalRoll = 3;
            roller->_rect = strip;
            // Cover and flash belong to the box and not to the strip, so they neither roll nor get
            // clipped, and being added later they lie over the icons.
            Image* coverImg = ui.Picture("Cover", box, "Art/battle/roller_cover", {0, 0}, {440, 440});
            roller->_coverGroup = coverImg->gameObject()->AddComponent<CanvasGroup>();
            roller->_flash = ui.Picture("Flash", box, "", {0, 0}, {380, 380});
            roller->_flash.Get()->gameObject()->SetActive(false);
            tr->_itemRoller[static_cast<size_t>(side)] = roller;
        }
        tr->_textVs = ui.Picture("Vs", panel, "Art/battle/vs", {0, 120}, {200, 200})->gameObject();
        RectTransform* reveal = ui.Rect("Reveal", panel, {0, 0}, {0, 0}, true);
        // The tap area is the whole screen and not just the prompt, whose picture and text take no
        // taps. Everything hangs from Reveal, so switching off _textReveal removes prompt, title
        // and tap area together.
        auto* hit = reveal->gameObject()->AddComponent<Image>();
        hit->SetColor({1, 1, 1, 0});
        auto* tap = reveal->gameObject()->AddComponent<Button>();
        Ref<ThemeRandomize> trRef(tr);
        tap->onClick().Connect(&owner, [trRef] {
            if (ThemeRandomize* t = trRef.Get()) t->OnClickReveal();
        });
        Image* prompt = ui.Picture("Prompt", reveal, "Art/ui/buttons/pill_lavender", {0, -330}, {640, 150});
        // Picture turns this on; here the pill has to fill the full 640 x 150.
        prompt->SetPreserveAspect(false);
        ui.Label("Text", prompt->rectTransform(), "Tap to reveal!", {0, 6}, {560, 90}, 60, kCream, true,
                 BattleScreen::kTextRevealId);
        ui.Label("Title", reveal, "Fashion Battle", {0, 640}, {900, 150}, 96, kCocoa, true, BattleScreen::kTextTitleId);
        tr->_textReveal = reveal->gameObject();
        // Added last so that it is drawn over the boxes and the prompt. The glow is its child and
        // takes on the tilt, so moving the glow along x follows the slash.
        Image* slash = ui.Picture("Slash", panel, "Art/battle/slash", {0, 120}, {1400, 260});
        slash->transform()->SetLocalEulerAngles({0, 0, -28});
        tr->_slash = slash;
        tr->_slashGlow = ui.Picture("Glow", slash->rectTransform(), "Art/ui/fx/glow", {0, 0}, {300, 300});
        slash->gameObject()->SetActive(false);
        owner._themeRandomize = tr;
        panel->gameObject()->SetActive(false);
    }

    // The result: the banner and the story and replay buttons under it.
    {
        RectTransform* panel = ui.Rect("BattleResult", root, {0, 0}, {0, 0}, true);
        auto* res = panel->gameObject()->AddComponent<BattleResultUI>();
        // Above the doll's head, clear of the HUD's corner buttons.
        res->_resultBanner = ui.Picture("Banner", panel, "", {0, 730}, {900, 400});
        // The 900 x 400 box shows at 765 x 340.
        res->_resultBanner.Get()->transform()->SetLocalScale({0.85f, 0.85f, 1});
        RectTransform* buttons = ui.Rect("Buttons", panel, {0, -700}, {1000, 200});
        // Both buttons sit under one group, so a single alpha fades them together. At 460 wide and
        // 250 off the centre they leave a gap of 40 between them.
        res->_buttons = buttons->gameObject()->AddComponent<CanvasGroup>();
        Button* story = ui.PillButton("BtnStory", buttons, "Art/ui/buttons/pill_rose", "Art/ui/buttons/next", "Story",
                                      BattleScreen::kTextStoryId, {-250, 0}, {460, 170});
        Button* replay = ui.PillButton("BtnReplay", buttons, "Art/ui/buttons/pill_lavender", "Art/ui/buttons/retry",
                                       "Again", BattleScreen::kTextReplayId, {250, 0}, {460, 170});
        // On the next frame: leaving unloads this canvas, which must not go while its own tap
        // is being handed out.
        World* wp = &w;
        // The handle is tested inside the delayed call and not at the tap, because the controller
        // may go away in between.
        story->onClick().Connect(&owner, [self, wp] {
            Tweens::DelayedCall(*wp, 0.0f, [self] {
                if (BattleController* bc = self.Get()) bc->OnPlayStory();
            });
        });
        replay->onClick().Connect(&owner, [self, wp] {
            Tweens::DelayedCall(*wp, 0.0f, [self] {
                if (BattleController* bc = self.Get()) bc->OnReplayBattle();
            });
        });
        res->_btnStory = story->gameObject();
        res->_btnReplay = replay->gameObject();
        owner._battleResultUI = res;
        panel->gameObject()->SetActive(false);
    }

    // The opponent's dresser and its out-of-sight wardrobe.
    GameObject* botGo = w.CreateGameObject("BotOutfit", owner.transform());
    owner._botOutfit = botGo->AddComponent<BotOutfitController>();
    GameObject* wardrobe = w.CreateGameObject("Wardrobe", botGo->transform());
    // Children of an inactive object are inactive too, so whatever is kept under the wardrobe
    // isn't drawn.
    wardrobe->SetActive(false);
    // The hand is borrowed from the dressing book instead of being made here. Without a book
    // _tutHand is left as it was.
    if (BookController* book = owner._fashionBook.Get()) owner._tutHand = book->_tutHand;
    // The battle has its own backdrops; the dressing room is the story's.
    for (SpriteRenderer* sr : w.FindObjectsOfType<SpriteRenderer>())
        if (sr->gameObject()->name() == "DressingRoom") sr->gameObject()->SetActive(false);
}

}  // namespace pd::game
