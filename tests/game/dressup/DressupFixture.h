/*
 * Stands a dressing screen up for a test and supplies the moves made on it. SetUp puts fake ad and
 * UI services into the world, builds the screen around the story controller's book and hand
 * references, then gives the doll to that controller and to the book. A test makes its sets with
 * MakeSet, shows them with OpenBook, and finds and moves items with Item and DragItemTo. The fakes
 * write to plain members of the fixture and read others, so a test sees what the game asked for
 * and chooses the answer.
 */
#pragma once
// A dressing screen on the fixed clock: the real book, hand, tutorial pointer and effect
// templates (as the game builds them), a doll with the fourteen slots made in code, and item
// sets made as templates in code, so every test states the items it needs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/core/Session.h"
#include "game/core/UserData.h"
#include "game/dressup/BookController.h"
#include "game/dressup/DressingScreen.h"
#include "game/dressup/DressupServices.h"
#include "game/dressup/DressupTypes.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/story/GameController.h"
#include "game/story/StoryTypes.h"
#include "tests/game/core/GameFakes.h"
#include "tests/harness/GameHarness.h"

namespace pd::test {

using game::Configs;
using SLOT = game::Configs::SLOT_ID;

// An item given only a name, slot and position is free, needs no ad and declares no conflicts.
// Brace initialisation goes by field order, so a field inserted in the middle shifts the values
// written after it.
struct ItemDef {
    std::string name;
    SLOT slot;
    Vec3 pos;  // on its page, local
    std::vector<SLOT> conflicts = {};
    int price = 0;
    bool ads = false;
};

class DressupTest : public ::testing::Test {
protected:
    // The controller has to exist before Ensure, which is handed its _fashionBook and _hand; both
    // are read back right after the call. The effect templates need om, and SetupBook needs both
    // the doll and the book, so those steps come last.
    void SetUp() override {
        World& w = h.world();
        GameObject* stand = w.CreateGameObject("StandIns");
        auto* ads = stand->AddComponent<test::FakeAds>();
        ads->analytics = [this](const std::string& e) { events.push_back(e); };
        // The answer is given inside the request itself, with no wait for an ad to play. Set
        // rewardedResult to false before the action to play out a refused reward.
        ads->rewarded = [this](std::function<void(bool)> cb) {
            ++rewardedRequests;
            cb(rewardedResult);
        };
        // The flag is read at the time of the call, so a test may flip newBattle halfway through.
        // Every other key reads false.
        ads->remoteBool = [this](const std::string& key) { return key == "is_new_battle" && newBattle; };
        auto* ui = stand->AddComponent<test::FakeUi>();
        // Opening the view grants nothing by itself: the reward happens when the test calls
        // lastUnlockReward. A second view replaces the callback kept from the first.
        ui->onUnlockView = [this](std::shared_ptr<Sprite>, std::function<void()> onReward) {
            ++unlockViews;
            lastUnlockReward = std::move(onReward);
        };

        w.CreateGameObject("UserData")->AddComponent<game::UserData>();
        gc = w.CreateGameObject("GameController")->AddComponent<game::GameController>();
        game::DressingScreen::Ensure(h.world(), gc->_fashionBook, gc->_hand);
        om = game::ObjectsManager::Instance();
        book = gc->_fashionBook.Get();
        hand = gc->_hand.Get();
        MakeEffectTemplates();
        model = MakeDoll();
        gc->SetCurrentModel(model);
        model->SetupBook(book);
        h.Step();
    }
    // A square picture `units` wide in the world. The texture is 4 pixels across, so Square(2) has
    // 4 / 2 = 2 pixels per unit and Square(10) has 0.4. `units` must be above zero, as it is the
    // divisor.
    std::shared_ptr<Sprite> Square(float units) {
        std::vector<std::uint8_t> px(4 * 4 * 4, 200);
        auto tex = h.renderer().CreateTexture(4, 4, px, "sq");
        return std::make_shared<Sprite>(tex, PixelRect{0, 0, 4, 4}, Vec2{0.5f, 0.5f}, 4.0f / units, "sq");
    }

    void MakeEffectTemplates() {
        World& w = h.world();
        GameObject* holder = w.CreateGameObject("TestTemplates");
        // Switched off before the children are made, so the two templates are inactive in the
        // scene from the start and only their copies show.
        holder->SetActive(false);
        GameObject* equip = w.CreateGameObject("EquipBurst", holder->transform());
        om->_dollEquip = equip->AddComponent<ParticleSystem>();
        GameObject* sparkle = w.CreateGameObject("DollSparkle", holder->transform());
        om->_dollSparkingBox = sparkle->AddComponent<ParticleSystem>();
    }

    // A doll at (0, 15, 0), scale 1.2, with the skeleton's anchors and default pictures on
    // HAIR, UPPER and LOWER.
    game::ModelController* MakeDoll() {
        // names[i] and anchors[i] describe the same slot, so both tables must keep the same order
        // and length.
        static const char* names[] = {"HEAD",  "HAIR", "EYES", "CHEEK", "LIPS",        "UPPER",     "JACKET",
                                      "LOWER", "SOCK", "SHOE", "HAND",  "PROP_CENTER", "PROP_LEFT", "PROP_RIGHT"};
        static const Vec3 anchors[] = {{0, 9.45f, 0},       {0, 7.27f, 0},     {0, 7.55f, 0},  {0, 6.77f, 0},
                                       {0, 6.32f, 0},       {0, 3.64f, 0},     {0, 3.64f, 0},  {0, 0.45f, 0},
                                       {0, -5.91f, 0},      {0, -9.27f, 0},    {0, -0.45f, 0}, {0, 3.27f, 0},
                                       {-2.09f, -0.64f, 0}, {2.09f, -0.64f, 0}};
        World& w = h.world();
        w.BeginConstruction();
        GameObject* root = w.CreateGameObject("Doll");
        root->transform()->SetPosition({0, 15, 0});
        root->transform()->SetLocalScale({1.2f, 1.2f, 1.2f});
        auto* body = w.CreateGameObject("body", root->transform())->AddComponent<SpriteRenderer>();
        body->SetSprite(Square(10));
        for (int i = 0; i < 14; ++i) {
            GameObject* a = w.CreateGameObject(names[i], root->transform());
            // Anchors are local to the scaled root: LOWER at 0.45 ends up at world height 15 + 1.2
            // * 0.45 = 15.54.
            a->transform()->SetLocalPosition(anchors[i]);
            // The numbers index `names`: 1 is HAIR, 5 is UPPER, 7 is LOWER. Reordering the table
            // without changing them would put the base renderers on other slots.
            if (i == 1 || i == 5 || i == 7) w.CreateGameObject("base", a->transform())->AddComponent<SpriteRenderer>();
        }
        // Added after the anchors and base renderers, so the whole hierarchy is in place when the
        // construction block closes.
        auto* m = root->AddComponent<game::ModelController>();
        w.EndConstruction();
        return m;
    }

    // An item-set template (kept out of the scene) named `name` with the given items.
    game::ItemSets* MakeSet(const std::string& name, const std::vector<ItemDef>& items) {
        World& w = h.world();
        GameObject* root = w.CreatePrototype(name);
        auto* set = root->AddComponent<game::ItemSets>();
        set->_catalogName = name;
        GameObject* content = w.CreateGameObject("Content", root->transform());
        set->_content = content;
        GameObject* camGo = w.CreateGameObject("Camera", root->transform());
        camGo->transform()->SetLocalPosition({0, 0, -10});
        auto* cam = camGo->AddComponent<Camera>();
        cam->SetOrthographic(true);
        cam->SetOrthographicSize(13);
        // The mask holds the single bit of LAYER_2D, which is why each item below is put on that
        // layer; on another one this camera would leave it out.
        cam->SetCullingMask(1u << Configs::LAYER_2D);
        camGo->SetActive(false);
        set->_camera = cam;
        for (const ItemDef& def : items) {
            GameObject* g = w.CreateGameObject(def.name, content->transform());
            g->SetLayer(Configs::LAYER_2D);
            g->transform()->SetLocalPosition(def.pos);
            auto* r = g->AddComponent<SpriteRenderer>();
            r->SetSprite(Square(2));
            // As wide and high as the Square(2) picture, so a press on the visible item is a press
            // on its collider.
            g->AddComponent<BoxCollider>()->SetSize({2, 2, 0.2f});
            auto* it = g->AddComponent<game::ItemWearable>();
            it->_itemSet = set;
            it->_slotID = def.slot;
            it->_slotConflict = def.conflicts;
            it->_costInCoin = def.price;
            it->_isRequireAds = def.ads;
        }
        return set;
    }

    // Builds the book from the sets, slides it in and waits until it takes touches.
    void OpenBook(const std::vector<game::ItemSets*>& sets) {
        book->InitBookContent(sets, true, false);
        // A fatal assertion leaves only this function, so after a timeout the calling test still
        // runs on unless it checks HasFatalFailure.
        ASSERT_TRUE(h.StepUntil([&] { return book->Interactable; }, 3.0f));
    }

    // Clones are skipped because a worn or dragged copy could answer to the same name. Returns
    // null when nothing matches, and the first match found when two items share a name.
    game::ItemWearable* Item(const std::string& name) {
        for (auto* it : h.world().FindObjectsOfType<game::ItemWearable>())
            if (it->gameObject()->name() == name && !it->IsClone) return it;
        return nullptr;
    }

    Vec2 Screen(Vec3 world) {
        Vec3 s = Camera::main(h.world())->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Vec2 ScreenOf(game::ItemWearable* it) { return Screen(it->transform()->position()); }

    int Count(const std::string& e) const {
        int n = 0;
        for (auto& x : events) n += x == e;
        return n;
    }

    // Presses on the item, drags to `to` (world) over several frames and releases there.
    void DragItemTo(game::ItemWearable* it, Vec3 to, float holdSeconds = 0.5f) {
        // Both ends are turned into screen points before the press, so the path stays fixed even
        // if the item or the camera moves during the drag.
        Vec2 a = ScreenOf(it), b = Screen(to);
        h.Press(a.x, a.y);
        h.Step();
        // Ten equal moves with a frame after each: i = 3 is 30% of the way, and i = 10 lands
        // exactly on the target.
        for (int i = 1; i <= 10; ++i) {
            float t = static_cast<float>(i) / 10.0f;
            h.Move(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
            h.Step();
        }
        // The finger stays down at the target for this long, giving whatever follows it time to
        // catch up before the release.
        h.StepSeconds(holdSeconds);
        h.Release(b.x, b.y);
        h.Step();
    }

    // Declared before `session`, which is built from h.host(). Members are destroyed in reverse
    // order, so the session also goes before the harness it relies on.
    GameHarness h;
    // The fixture stands the story controller up as the doll's owner: the story's types.
    game::Session session{h.host(), game::RegisterStoryTypes};
    // Borrowed pointers, null until SetUp fills them; the fixture deletes none of them.
    game::GameController* gc = nullptr;
    game::ObjectsManager* om = nullptr;
    game::BookController* book = nullptr;
    game::HandController* hand = nullptr;
    game::ModelController* model = nullptr;
    std::vector<std::string> events;
    int rewardedRequests = 0, unlockViews = 0;
    bool rewardedResult = true, newBattle = false;
    std::function<void()> lastUnlockReward;
};

}  // namespace pd::test
