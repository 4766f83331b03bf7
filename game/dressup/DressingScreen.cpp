#include "game/dressup/DressingScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/core/Configs.h"
#include "game/dressup/BookController.h"
#include "game/dressup/FlipMechanic.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/dressup/PriceTag.h"
#include "game/story/ChatBox.h"
#include "game/story/TutorialHand.h"

namespace pd::game {

namespace {
const char* kSkins[] = {"fair", "warm", "tan", "deep"};

GameObject* Make(World& w, const std::string& name, Transform* parent = nullptr, Vec3 local = {}) {
    GameObject* g = w.CreateGameObject(name, parent);
    g->transform()->SetLocalPosition(local);
    return g;
}

SpriteRenderer* Picture(World& w, const std::string& name, Transform* parent, const std::string& sprite, int order,
                        Vec3 local = {}) {
    GameObject* g = Make(w, name, parent, local);
    auto* r = g->AddComponent<SpriteRenderer>();
    if (Renderer* rd = Renderer::Of(); rd && !sprite.empty()) r->SetSprite(rd->LoadSprite(sprite));
    r->SetSortingOrder(order);
    return r;
}

std::shared_ptr<Material> Mat(const char* shader) {
    Renderer* r = Renderer::Of();
    return r ? r->CreateMaterial(shader) : nullptr;
}

// A template kept out of the scene: made under a hidden holder, copied on request.
GameObject* TemplateHolder(World& w) {
    GameObject* h = Make(w, "Templates");
    h->SetActive(false);
    return h;
}

void EnsureObjectsManager(World& w) {
    if (ObjectsManager::Instance()) return;
    GameObject* go = Make(w, "ObjectsManager");
    auto* om = go->AddComponent<ObjectsManager>();
    GameObject* holder = TemplateHolder(w);
    Transform* t = holder->transform();

    auto* outline = Picture(w, "Outline", t, "", 0);
    outline->SetSharedMaterial(Mat("S_Outline"));
    om->_outline = outline;
    auto* silhouette = Picture(w, "Silhouette", t, "", 0);
    silhouette->SetSharedMaterial(Mat("S_Silhouette"));
    om->_silhouette = silhouette;

    // Markers live on the book's layer so the page pictures used by the turning page show them.
    auto* tag = Picture(w, "PriceTag", t, "Art/ui/hud/price_tag", 300, {0, 0, -0.2f});
    tag->gameObject()->SetLayer(Configs::LAYER_2D);
    tag->transform()->SetLocalScale({0.5f, 0.5f, 1});
    auto* price = tag->gameObject()->AddComponent<PriceTag>();
    om->_priceTag = price;
    {
        // The number sits right of the coin; one canvas unit is one pixel of the tag's art.
        GameObject* cg = Make(w, "Canvas", tag->transform(), {1.3f, -0.05f, -0.05f});
        cg->SetLayer(Configs::LAYER_2D);
        // Added by hand: the holder is inactive, so the canvas does not wake to add it.
        cg->AddComponent<RectTransform>()->SetSizeDelta({120, 76});
        auto* canvas = cg->AddComponent<Canvas>();
        canvas->SetRenderMode(CanvasRenderMode::WorldSpace);
        canvas->SetSortingOrder(301);  // over the tag's picture
        cg->transform()->SetLocalScale({1 / 32.0f, 1 / 32.0f, 1});
        GameObject* lg = Make(w, "Price", cg->transform());
        lg->SetLayer(Configs::LAYER_2D);
        auto* rt = lg->AddComponent<RectTransform>();
        rt->SetSizeDelta({120, 76});
        auto* text = lg->AddComponent<Text>();
        if (UISystem* ui = UISystem::Of()) text->SetFont(ui->LoadFont("Fonts/MainBold"));
        text->SetFontSize(54);
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetColor(Color{0.557f, 0.353f, 0.431f, 1});
        price->_text = text;
        price->_canvas = canvas;
    }
    auto* ads = Picture(w, "IconAds", t, "Art/ui/hud/ad_badge", 300, {0, 0, -0.2f});
    ads->gameObject()->SetLayer(Configs::LAYER_2D);
    om->_iconAds = ads->gameObject();

    GameObject* bubble = Make(w, "ChatBox", t);
    auto* box = bubble->AddComponent<ChatBox>();
    auto* body = Picture(w, "Body", bubble->transform(), "Art/ui/bubble/bubble", 400);
    box->_tail.push_back(body);

    om->_handMaterial = Mat("S_Opacity");
    om->_handFrontMaterial = Mat("S_Opacity");
    om->_tutMaterial = Mat("S_Opacity");
    om->_tutFrontMaterial = Mat("S_Opacity");
    if (Renderer* r = Renderer::Of()) {
        for (const char* skin : kSkins) {
            auto back = r->LoadTexture(std::string("Art/ui/hand/carry_") + skin + "_back");
            auto front = r->LoadTexture(std::string("Art/ui/hand/carry_") + skin + "_front");
            if (back && front) {
                om->_listTextureHand.push_back(back);
                om->_listTextureHandFront.push_back(front);
            }
        }
    }
}

Camera* EnsureCamera(World& w) {
    if (Camera* c = Camera::main()) return c;
    GameObject* go = Make(w, "Main Camera", nullptr, {0, 0, Configs::CAM_Z});
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<Camera>();
    cam->SetFieldOfView(50);
    cam->SetBackgroundColor(Color{1.0f, 0.953f, 0.886f, 1});
    cam->SetCullingMask(~(1u << Configs::LAYER_3D_OVERLAY) & ~(1u << DressingScreen::kTouchLayer));
    // What the hand carries draws over the book and the doll.
    GameObject* over = Make(w, "OverlayCamera", go->transform());
    auto* oc = over->AddComponent<Camera>();
    oc->SetFieldOfView(50);
    oc->SetDepth(1);
    oc->SetClearFlags(ClearFlags::Nothing);
    oc->SetCullingMask(1u << Configs::LAYER_3D_OVERLAY);
    return cam;
}

HandController* BuildHand(World& w, Camera* cam) {
    ObjectsManager* om = ObjectsManager::Instance();
    GameObject* go = Make(w, "Hand", cam->transform());
    go->SetLayer(Configs::LAYER_3D_OVERLAY);
    auto* back = Picture(w, "Back", go->transform(), "Art/ui/hand/carry_fair_back", -10, {0, 0, 0.1f});
    auto* front = Picture(w, "Front", go->transform(), "Art/ui/hand/carry_fair_front", 500, {0, 0, -0.1f});
    back->gameObject()->SetLayer(Configs::LAYER_3D_OVERLAY);
    front->gameObject()->SetLayer(Configs::LAYER_3D_OVERLAY);
    if (om) {
        if (om->_handMaterial) om->_handMaterial->SetFloat("_Opacity", 1);
        if (om->_handFrontMaterial) om->_handFrontMaterial->SetFloat("_Opacity", 1);
        back->SetSharedMaterial(om->_handMaterial);
        front->SetSharedMaterial(om->_handFrontMaterial);
    }
    auto* hand = go->AddComponent<HandController>();
    hand->_camera = cam;
    hand->_layerMask = 1 << DressingScreen::kTouchLayer;
    hand->_jiggingValue = {{-1, -20, 0}, {1, -20, 0}};
    GameObject* bg = Make(w, "Bg", go->transform());
    bg->SetActive(false);
    hand->_bg = bg;
    return hand;
}

TutorialHand* BuildTutorialHand(World& w) {
    ObjectsManager* om = ObjectsManager::Instance();
    GameObject* go = Make(w, "TutorialHand");
    go->SetLayer(Configs::LAYER_3D_OVERLAY);
    auto* tut = go->AddComponent<TutorialHand>();
    auto* back = Picture(w, "Back", go->transform(), "Art/ui/hand/carry_fair_back", 600, {0, 0, 0.1f});
    auto* front = Picture(w, "Front", go->transform(), "Art/ui/hand/carry_fair_front", 601, {0, 0, -0.1f});
    back->gameObject()->SetLayer(Configs::LAYER_3D_OVERLAY);
    front->gameObject()->SetLayer(Configs::LAYER_3D_OVERLAY);
    if (om) {
        back->SetSharedMaterial(om->_tutMaterial);
        front->SetSharedMaterial(om->_tutFrontMaterial);
        tut->_handMaterial = {om->_tutMaterial, om->_tutFrontMaterial};
    }
    go->SetActive(false);
    return tut;
}

BookController* BuildBook(World& w, HandController* hand, TutorialHand* tut) {
    GameObject* go = Make(w, "FashionBook", nullptr, BookController::ORG_POSITION);
    go->SetLayer(Configs::LAYER_2D);
    // The open book: cover and both pages in one picture, centred between the page centres.
    Picture(w, "Spread", go->transform(), "Art/ui/book/spread", -100, {0, -4, 0.5f})->gameObject()->SetLayer(Configs::LAYER_2D);
    GameObject* contents = Make(w, "Contents", go->transform(), {0, -200, 0});
    std::vector<Ref<GameObject>> pages;
    for (int p = 0; p < 2; ++p)
        pages.push_back(Make(w, p == 0 ? "PageLeft" : "PageRight", go->transform(), {p == 0 ? -8.3f : 8.3f, -4, 0}));

    // The turning page: a half-spread pivoted on the spine, one face for each side.
    GameObject* flipGo = Make(w, "FlipMechanic", go->transform());
    auto* flip = flipGo->AddComponent<FlipMechanic>();
    GameObject* rig = Make(w, "Rig", flipGo->transform(), {0, -4, -0.3f});
    flip->_rootSkeleton = rig;
    if (Renderer* r = Renderer::Of()) {
        std::vector<std::uint8_t> white(2 * 3 * 4, 255);
        auto tex = r->CreateTexture(2, 3, white, "PageFace");
        auto sprite = std::make_shared<Sprite>(tex, PixelRect{0, 0, 2, 3}, Vec2{0, 0.5f}, 3.0f / 26.0f, "PageFace");
        for (int f = 0; f < 2; ++f) {
            auto mat = r->CreateMaterial("S_Page");
            flip->_pageMaterial.push_back(mat);
            GameObject* face = Make(w, f == 0 ? "FaceRight" : "FaceLeft", rig->transform());
            if (f == 1) face->transform()->SetLocalEulerAngles({0, 180, 0});
            auto* sr = face->AddComponent<SpriteRenderer>();
            sr->SetSprite(sprite);
            sr->SetSharedMaterial(mat);
            sr->SetSortingOrder(700);
            face->SetLayer(Configs::LAYER_2D);
            flip->_faces.push_back(sr);
        }
    }
    // Hidden from the start, not from the mechanic's first frame: the page captures of this
    // same frame would otherwise photograph the blank faces instead of the items.
    rig->SetActive(false);
    GameObject* next = Make(w, "BtnNext", go->transform(), {12, 13, -0.5f});
    next->SetLayer(Configs::LAYER_2D);
    Picture(w, "Icon", next->transform(), "Art/ui/buttons/next", 800)->transform()->SetLocalScale({0.5f, 0.5f, 1});
    next->AddComponent<BoxCollider>()->SetSize({3, 3, 0.5f});
    auto* group = next->AddComponent<CanvasGroup>();
    next->SetActive(false);

    GameObject* swipe = Make(w, "TutSwipe", go->transform());
    swipe->SetActive(false);
    GameObject* drag = Make(w, "TutDrag", go->transform());
    drag->SetActive(false);

    auto* book = go->AddComponent<BookController>();
    book->_contents = contents;
    book->_flipMechanic = flip;
    book->_pageParent = pages;
    book->_hand = hand;
    book->_tutHand = tut;
    book->_btnNext = group;
    book->_tutSwipe = swipe;
    book->_tutDrag = drag;
    // On this screen the remark bubble sits beside the doll's head.
    book->_chatBoxLocalPos = {8, 36, -1};
    book->_chatBoxScale = 1.0f;
    book->_emoteData = {
        {{"I love it!", "Mình thích lắm!"}, {}},
        {{"So pretty!", "Đẹp quá!"}, {}},
        {{"Perfect fit!", "Vừa như in!"}, {}},
        {{"What's next?", "Tiếp theo là gì nhỉ?"}, {}},
    };
    return book;
}
}  // namespace

void DressingScreen::Ensure(Ref<BookController>& fashionBook, Ref<HandController>& hand) {
    World* w = World::Current();
    if (!w) return;
    EnsureObjectsManager(*w);
    Camera* cam = EnsureCamera(*w);
    if (!w->Find("DressingRoom")) {
        // The room behind the doll: wall, mirror and rug under her feet.
        // A little behind the book and a little larger, so it still fills the screen.
        auto* room = Picture(*w, "DressingRoom", nullptr, "Art/ui/room/dressing_room", -300, {0, 0, 1});
        room->transform()->SetLocalScale({1.04f, 1.04f, 1});
        room->gameObject()->SetLayer(Configs::LAYER_2D);
    }
    if (!w->Find("TouchSurface")) {
        GameObject* plane = Make(*w, "TouchSurface");
        plane->SetLayer(kTouchLayer);
        plane->AddComponent<BoxCollider>()->SetSize({400, 400, 0.01f});
    }
    if (!hand) hand = BuildHand(*w, cam);
    if (!fashionBook) fashionBook = BuildBook(*w, hand.Get(), BuildTutorialHand(*w));
}

}  // namespace pd::game
