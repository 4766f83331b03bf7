// Effects, item close-ups, the hand skins and the tutorial pointer's fades.
#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/dressup/ItemCloseUp.h"
#include "game/dressup/ItemRoller.h"
#include "game/story_base/TutorialHand.h"
#include "tests/game/dressup/DressupFixture.h"

namespace pd::test {
namespace {

// The scale is 80 over the longer side, capped at 1. A 160 by 40 picture gives 80 / 160 = 0.5 and
// a 40 by 320 one gives 80 / 320 = 0.25, so height counts as much as width. The 60 by 30 picture
// already fits and is not enlarged.
TEST(ItemCloseUpSize, LongerSideIsAtMost80) {
    EXPECT_FLOAT_EQ(game::ItemInspector::PictureScale(160, 40), 0.5f);
    EXPECT_FLOAT_EQ(game::ItemInspector::PictureScale(60, 30), 1.0f);
    EXPECT_FLOAT_EQ(game::ItemInspector::PictureScale(40, 320), 0.25f);
}

using EffectsTest = DressupTest;

// Each list gets one template with a telling name, so the name of the copy shows which list it
// came from. Flipping the flag between two calls proves that the choice is made per call and not
// remembered.
TEST_F(EffectsTest, NewBattleFlagPicksTheSecondCloseUpList) {
    World& w = h.world();
    GameObject* holder = w.CreateGameObject("Inspectors");
    holder->SetActive(false);
    om->_itemInspector.clear();
    om->_newItemInspector.clear();
    for (const char* n : {"Old", "New"}) {
        auto* insp = w.CreateGameObject(n, holder->transform())->AddComponent<game::ItemInspector>();
        (std::string(n) == "Old" ? om->_itemInspector : om->_newItemInspector).push_back(insp);
    }
    EXPECT_EQ(om->CreateItemInspection(0)->gameObject()->name(), "Old");
    newBattle = true;
    EXPECT_EQ(om->CreateItemInspection(0)->gameObject()->name(), "New");
    // The flag is still on, so index 3 runs past the end of the second list, which holds one
    // entry; the answer is null, not a fallback to another entry.
    EXPECT_EQ(om->CreateItemInspection(3), nullptr);
}

TEST_F(EffectsTest, InspectorPopsUpAndGoesAwayAfterAboutASecond) {
    auto* insp = h.world().CreateGameObject("Insp")->AddComponent<game::ItemInspector>();
    // The inspector removes its own object, so the test watches it through a Ref, which turns
    // false once the object is gone. A raw pointer could not be asked that.
    Ref<GameObject> go = insp->gameObject();
    insp->SetupInspection(Square(2));
    h.StepSeconds(0.5f);
    EXPECT_NEAR(go.Get()->transform()->localScale().x, 0.05f, 1e-3f);
    // The checks fall at 0.5, 1.1 and 1.35 seconds, so the object must go between the last two.
    // Changing the pop-up's timing means moving these steps with it.
    h.StepSeconds(0.6f);
    EXPECT_TRUE(go);
    h.StepSeconds(0.25f);
    EXPECT_FALSE(go);
}

// The stop comes 1.5 seconds after the request, while the emotes are still pending, and the next 3
// seconds must stay quiet. The second request then has to work, which shows that a stop cancels
// the pending run without turning the emotes off for good.
TEST_F(EffectsTest, StopEffInTheFirstTwoSecondsKeepsTheEmotesOff) {
    World& w = h.world();
    om->_effHaha = w.CreateGameObject("Haha")->AddComponent<ParticleSystem>();
    om->_effLove = w.CreateGameObject("Love")->AddComponent<ParticleSystem>();
    om->_effHaha.Get()->playOnAwake = false;
    h.Step();
    // Both systems are stopped by hand after their first frame, so any emission seen later comes
    // from ActiveEffWhenDone.
    om->_effHaha.Get()->Stop();
    om->_effLove.Get()->Stop();
    om->ActiveEffWhenDone(true);
    h.StepSeconds(1.5f);
    om->StopEff();
    h.StepSeconds(3.0f);
    EXPECT_FALSE(om->_effHaha.Get()->isEmitting());
    EXPECT_FALSE(om->_effLove.Get()->isEmitting());
    om->ActiveEffWhenDone(true);
    h.StepSeconds(2.2f);
    EXPECT_TRUE(om->_effHaha.Get()->isEmitting());
}

TEST_F(EffectsTest, TheScreenAuthorsEveryEffectAndTheSpawnedOnesRemoveThemselves) {
    // The screen's own templates (the fixture swaps two of them for bare stand-ins).
    GameObject* screen = Resources::LoadTemplate(h.world(), game::DressingScreen::kTemplate);
    ASSERT_NE(screen, nullptr);
    // The `true` makes the search include inactive objects, since a template may hold its parts
    // switched off.
    auto* authored = screen->GetComponentInChildren<game::ObjectsManager>(true);
    ASSERT_NE(authored, nullptr);
    for (auto* fx : {authored->_dollSparkingBox.Get(), authored->_dollSparkingBoxSmall.Get(),
                     authored->_dollEquip.Get(), authored->_sparkingTrail.Get(), authored->_effDollHouse.Get(),
                     authored->_effHaha.Get(), authored->_effLove.Get()}) {
        ASSERT_NE(fx, nullptr);
        EXPECT_NE(fx->sprite, nullptr) << fx->gameObject()->name();
    }
    EXPECT_EQ(authored->_itemInspector.size(), 4u);
    EXPECT_EQ(authored->_newItemInspector.size(), 4u);
    for (auto& i : authored->_itemInspector) EXPECT_NE(i.Get(), nullptr);
    ASSERT_NE(authored->_chatbox.Get(), nullptr);
    EXPECT_NE(authored->_chatbox.Get()->DialogText(), nullptr);
    // An equip burst and a doll sparkle show particles, then end and go.
    om->_dollEquip = authored->_dollEquip;
    om->_dollSparkingBox = authored->_dollSparkingBox;
    om->ShowDollEquip({0, 10, 0});
    om->ShowDollSparklingBox({0, 15, 0});
    h.Step(3);
    // Counts systems that sit directly under the manager, are playing and have at least one
    // particle on show; a copy that was spawned but emits nothing would not count. The burst and
    // the sparkle together make the 2 expected below.
    auto live = [&] {
        int n = 0;
        for (auto* ps : h.world().FindObjectsOfType<ParticleSystem>())
            if (ps->transform()->parent() == om->transform() && ps->isPlaying()) n += ps->particleCount() > 0 ? 1 : 0;
        return n;
    };
    EXPECT_GE(live(), 2);
    h.StepSeconds(3.0f);
    int left = 0;
    for (Transform* c : om->transform()->children()) {
        const std::string& n = c->gameObject()->name();
        // rfind with position 0 is a starts-with test, so a copy whose name carries a suffix is
        // still counted. IsAlive leaves out an object that is already destroyed but still listed
        // as a child.
        left += c->gameObject()->IsAlive() && (n.rfind("DollEquip", 0) == 0 || n.rfind("DollSparkle", 0) == 0) ? 1 : 0;
    }
    EXPECT_EQ(left, 0) << "spawned effects remove themselves";
}

TEST_F(EffectsTest, HandAndPointerWearTheSameSkin) {
    std::vector<std::uint8_t> px(16, 255);
    om->_listTextureHand.clear();
    om->_listTextureHandFront.clear();
    om->_listTextureTut.clear();
    // Index i stands for one skin in all three lists: back, front and pointing picture. The checks
    // below depend on the lists being filled in step.
    for (int i = 0; i < 4; ++i) {
        om->_listTextureHand.push_back(h.renderer().CreateTexture(2, 2, px, "back" + std::to_string(i)));
        om->_listTextureHandFront.push_back(h.renderer().CreateTexture(2, 2, px, "front" + std::to_string(i)));
        om->_listTextureTut.push_back(h.renderer().CreateTexture(2, 2, px, "point" + std::to_string(i)));
    }
    auto* tut = book->_tutHand.Get();
    // The pick is random, so the test does not predict it. Each round it looks up which back
    // texture was chosen and expects the other materials to carry the same index; five rounds make
    // a lucky match less likely.
    for (int round = 0; round < 5; ++round) {
        om->RandomizeHandTexture();
        auto skin = om->_handMaterial->GetTexture("_MainTex");
        ASSERT_NE(skin, nullptr);
        // The pointer is a pointing finger: the same skin, its own picture.
        size_t i = 0;
        while (i < 4 && om->_listTextureHand[i] != skin) ++i;
        // The search ends with i at 4 when the texture is not in the list. Stopping here keeps the
        // lookups below inside their four entries.
        ASSERT_LT(i, 4u);
        EXPECT_EQ(om->_handFrontMaterial->GetTexture("_MainTex"), om->_listTextureHandFront[i]);
        EXPECT_EQ(om->_tutMaterial->GetTexture("_MainTex"), om->_listTextureTut[i]);
        for (auto& m : tut->_handMaterial) EXPECT_EQ(m->GetTexture("_MainTex"), om->_listTextureTut[i]);
    }
    EXPECT_TRUE(h.LogContains("Randomize Hand "));
}

TEST_F(EffectsTest, PointerFadesInHoldsAndFadesOut) {
    auto* tut = book->_tutHand.Get();
    tut->SetupTutHand({1, 2, 0});
    EXPECT_FLOAT_EQ(tut->Opacity(), 0.0f);
    bool shown = false;
    // The fade-out is started from the fade-in's callback, as a chain. Its 0.65 acts as a wait at
    // full opacity: at 0.85 seconds in all the pointer is still at 1, and by 1.45 it has faded and
    // its object is inactive.
    tut->FadeIn([&] {
        shown = true;
        tut->FadeOut(0.65f);
    });
    h.StepSeconds(0.25f);
    EXPECT_TRUE(shown);
    EXPECT_FLOAT_EQ(tut->Opacity(), 1.0f);
    h.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(tut->Opacity(), 1.0f);
    h.StepSeconds(0.6f);
    EXPECT_FALSE(tut->gameObject()->activeSelf());
    // Deactivated mid-fade: no callback.
    bool called = false;
    tut->SetupTutHand({0, 0, 0});
    tut->FadeIn([&] { called = true; });
    // Three frames have to be shorter than the fade-in. Were it already finished, the callback
    // would have run and the deactivation would prove nothing.
    h.Step(3);
    tut->gameObject()->SetActive(false);
    h.StepSeconds(0.5f);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace pd::test

namespace pd::test {
namespace {

// Follows one roll from layout to the end of the flash. The roller and its pictures are wired by
// hand, and a frame passes before SetupItem places them.
TEST_F(EffectsTest, RollerLaysTheStripOutRollsTwiceAndStopsOnTheMainPicture) {
    World& w = h.world();
    GameObject* box = w.CreateGameObject("Box");
    box->AddComponent<RectTransform>();
    GameObject* go = w.CreateGameObject("Roller", box->transform());
    go->AddComponent<RectTransform>();
    auto* roller = go->AddComponent<game::ItemRoller>();
    auto image = [&](const char* n) {
        GameObject* g = w.CreateGameObject(n, go->transform());
        g->AddComponent<RectTransform>();
        return g->AddComponent<Image>();
    };
    for (const char* n : {"P0", "P1", "P2"}) roller->_listPropImg.push_back(image(n));
    roller->_mainImg = image("Main");
    roller->_loopProp = image("Loop");
    roller->_flash = image("Flash");
    roller->_direction = -1;
    h.Step();
    roller->SetupItem(Square(2), {Square(2), Square(2), Square(2)});
    // Pictures sit 420 apart: index 2 is at -2 * 420 = -840, and the main picture follows the
    // three props at -3 * 420 = -1260. The target of 1680 is four such steps, one for each prop
    // and one for the main picture.
    EXPECT_FLOAT_EQ(roller->_listPropImg[2].Get()->rectTransform()->anchoredPosition().y, -840);
    EXPECT_FLOAT_EQ(roller->_mainImg.Get()->rectTransform()->anchoredPosition().y, -1260);
    EXPECT_FLOAT_EQ(roller->targetY(), 1680);
    roller->RollItem();
    // The checks fall at 0.8, 1.3, 2.35 and 2.95 seconds: one roll counted, two counted, strip at
    // rest with the flash on, flash off.
    h.StepSeconds(0.8f);
    EXPECT_EQ(roller->rollCount(), 1);
    h.StepSeconds(0.5f);
    EXPECT_EQ(roller->rollCount(), 2);
    h.StepSeconds(1.05f);
    // The strip rests at 1260 and not at the full 1680, because 1260 cancels the main picture's
    // own -1260 and brings it into view.
    EXPECT_NEAR(roller->strip()->anchoredPosition().y, 1260, 1e-2f);
    EXPECT_TRUE(roller->_flash.Get()->gameObject()->activeSelf());
    h.StepSeconds(0.6f);
    EXPECT_FALSE(roller->_flash.Get()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace pd::test
