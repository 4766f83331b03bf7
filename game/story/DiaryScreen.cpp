/*
 * Builds the open diary from code as a tree of objects under the game controller and hands its
 * parts to a DiaryController. Make creates a placed object on a layer, and Picture adds a sprite
 * to one. Layers decide who sees what: the page anchors sit on the pages' layer, while the cover,
 * ribbons and hand are kept off it. The finished tree is left inactive for the caller to switch
 * on.
 */
#include "game/story/DiaryScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/core/Configs.h"
#include "game/dressup/FlipMechanic.h"
#include "game/story/DiaryController.h"
#include "game/story/GameController.h"

namespace pd::game {

namespace {
constexpr Color kLeafTint{0.78f, 0.70f, 0.96f, 1.0f};

GameObject* Make(World& w, const std::string& name, Transform* parent, Vec3 local = {}, int layer = Configs::LAYER_3D) {
    GameObject* g = w.CreateGameObject(name, parent);
    g->transform()->SetLocalPosition(local);
    g->SetLayer(layer);
    return g;
}

SpriteRenderer* Picture(World& w, const std::string& name, Transform* parent, const std::string& sprite, int order,
                        Vec3 local = {}, int layer = Configs::LAYER_3D) {
    GameObject* g = Make(w, name, parent, local, layer);
    auto* r = g->AddComponent<SpriteRenderer>();
    // With no renderer or an empty sprite name the object is still made, only without a picture,
    // so the tree keeps its shape.
    if (Renderer* rd = Renderer::Of(w); rd && !sprite.empty()) r->SetSprite(rd->LoadSprite(sprite));
    r->SetSortingOrder(order);
    return r;
}
}  // namespace

DiaryController* DiaryScreen::Build(GameController& owner) {
    World* w = &owner.world();
    // Under the controller, so it travels with it; the page cameras see only the pages' layer,
    // so the cover stays out of the page pictures.
    GameObject* go = Make(*w, "Diary", owner.transform(), {0, kDiaryY, 0});
    Picture(*w, "Cover", go->transform(), "Art/ui/diary/cover", -50, {0, 0, 0.6f});
    std::vector<Ref<GameObject>> anchors;
    for (int p = 0; p < 2; ++p)
        anchors.push_back(Make(*w, p == 0 ? "PageLeft" : "PageRight", go->transform(),
                               {p == 0 ? -kPageGap : kPageGap, 0, 0}, Configs::LAYER_2D));

    GameObject* flipGo = Make(*w, "FlipMechanic", go->transform(), {}, Configs::LAYER_2D);
    auto* flip = flipGo->AddComponent<FlipMechanic>();
    GameObject* rig = Make(*w, "Rig", flipGo->transform(), {0, 0, -0.3f}, Configs::LAYER_2D);
    flip->_rootSkeleton = rig;
    if (Renderer* r = Renderer::Of(*w)) {
        // A plain white picture of 2 by 3 pixels, four bytes each. At 3 / 23.9 pixels per unit it
        // stands 23.9 units tall and about 15.9 wide, close to kPageWidth. Its pivot is the middle
        // of the left edge, so a face swings about the spine.
        std::vector<std::uint8_t> white(2 * 3 * 4, 255);
        auto tex = r->CreateTexture(2, 3, white, "DiaryPageFace");
        auto sprite =
            std::make_shared<Sprite>(tex, PixelRect{0, 0, 2, 3}, Vec2{0, 0.5f}, 3.0f / kPageHeight, "DiaryPageFace");
        for (int f = 0; f < 2; ++f) {
            // Each face has a material of its own, so the two sides of the leaf can show different
            // pages. _pageMaterial and _faces are filled in the same order, right face first, and
            // their indices must keep matching.
            auto mat = r->CreateMaterial("S_Page");
            flip->_pageMaterial.push_back(mat);
            GameObject* face =
                Make(*w, f == 0 ? "FaceRight" : "FaceLeft", rig->transform(), {0.1f, 0, 0}, Configs::LAYER_3D);
            // Turned about the upright axis, so the second face looks the other way and lies over
            // the left page.
            if (f == 1) face->transform()->SetLocalEulerAngles({0, 180, 0});
            auto* sr = face->AddComponent<SpriteRenderer>();
            sr->SetSprite(sprite);
            sr->SetSharedMaterial(mat);
            sr->SetSortingOrder(700);
            flip->_faces.push_back(sr);
        }
    }
    rig->SetActive(false);

    // The writing hand draws over everything and is never in a page picture.
    GameObject* hand = Make(*w, "DiaryHand", go->transform(), {0, -55, 0}, Configs::LAYER_3D_OVERLAY);
    Picture(*w, "Pen", hand->transform(), "Art/ui/diary/pen_hand", 900, {0, 0, 0}, Configs::LAYER_3D_OVERLAY);

    // The ribbon on the right page: a tap goes on to the next chapter, as the HUD button does.
    GameObject* cont =
        Make(*w, "BtnContinueStory", go->transform(), {kPageGap * 2 - 2.2f, -9.5f, -0.8f}, Configs::LAYER_3D);
    Picture(*w, "Ribbon", cont->transform(), "Art/ui/diary/continue", 800, {}, Configs::LAYER_3D);
    // The collider sits on the button object, not on its picture child, because GameController
    // compares the ray's hit with ContinueButton. At x = 2 * 8.1 - 2.2 = 14.0 it spans 12 to 16,
    // just inside the page's outer edge at 16.1.
    cont->AddComponent<BoxCollider>()->SetSize({4, 5, 0.5f});
    cont->SetActive(false);

    // Lavender ribbons on the outer corners leaf through the finished chapters (a swipe does too).
    auto leafRibbon = [&](const char* name, float x, bool back) {
        GameObject* g = Make(*w, name, go->transform(), {x, -9.5f, -0.8f}, Configs::LAYER_3D);
        SpriteRenderer* r = Picture(*w, "Ribbon", g->transform(), "Art/ui/diary/continue", 800, {}, Configs::LAYER_3D);
        r->SetFlipX(back);
        r->SetColor(kLeafTint);
        g->AddComponent<BoxCollider>()->SetSize({4, 5, 0.5f});
        g->SetActive(false);
        return g;
    };
    GameObject* leafBack = leafRibbon("BtnLeafBack", -kPageGap * 2 + 2.2f, true);
    // Lands on exactly the same spot as the continue ribbon, with a collider of the same size, so
    // the two should not be up together.
    GameObject* leafForward = leafRibbon("BtnLeafForward", kPageGap * 2 - 2.2f, false);

    GameObject* frame = Make(*w, "FrameBattle", go->transform(), {0, 0, 0.3f});
    frame->SetActive(false);

    auto* diary = go->AddComponent<DiaryController>();
    diary->_flipMechanic = flip;
    diary->_pageParent = anchors;
    diary->_hand = hand;
    diary->_btnContinueStory = cont;
    diary->_btnLeafBack = leafBack;
    diary->_btnLeafForward = leafForward;
    diary->_frameBattle = frame;
    diary->_defaultHandPos = {0, -55, 0};
    // Switched off only after the controller has all its parts. GameController turns it on when
    // there are pages to show.
    go->SetActive(false);
    return diary;
}

}  // namespace pd::game
