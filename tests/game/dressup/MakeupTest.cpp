// The makeup kit on the fixed clock, built from its template over the dressing fixture's doll
// and hand: the first-use pointer, the eye piece in use, the release rules, the brush's round
// trip and the reset.
#include "DressupFixture.h"

#include "game/dressup/MakeupKit.h"
#include "game/story_base/TutorialHand.h"

namespace pd::test {
namespace {

using MT = Configs::MAKE_UP_TYPE;

// Plays the makeup kit by hand: a piece is picked, the hand's touch point is set, the release is
// called, and the kit, its pieces and the doll's slots are then read. Taking and letting go both
// start animations, so a test waits on Interactable and IsHoldItem before it goes on. The kit,
// hand and doll are shared by all steps within a test, so each step starts from what the one
// before it left.
class MakeupTest : public DressupTest {
protected:
    void SetUp() override {
        DressupTest::SetUp();
        kit = game::MakeupKit::Build(h.world(), nullptr, hand);
        ASSERT_NE(kit, nullptr);
    }
    void Open() {
        kit->gameObject()->SetActive(true);
        ASSERT_TRUE(h.StepUntil([this] { return kit->Interactable; }, 2.0f));
    }
    game::IMakeup* Piece(MT type, int index) {
        for (game::IMakeup* p : kit->Pieces())
            if (p->MkType() == type && p->Index() == index) return p;
        return nullptr;
    }
    // Taps a piece and waits until the hand holds it (and the brush has dipped).
    void Take(game::IMakeup* p) {
        // A failed ASSERT leaves only this helper; the calling test still runs on.
        ASSERT_NE(p, nullptr);
        kit->SelectItem(p);
        // Holding alone is not enough: a release before the kit is interactable again would come
        // in the middle of the pick-up.
        ASSERT_TRUE(h.StepUntil([this] { return kit->IsHoldItem() && kit->Interactable; }, 3.0f));
    }
    void ReleaseAt(Vec3 at) {
        // OnRelease takes no position, so the touch point must be set first.
        hand->TouchPos = at;
        kit->OnRelease();
    }
    // The cast is unchecked, so pass only pieces of type EYES.
    bool Shown(game::IMakeup* p) { return static_cast<game::MkEyes*>(p)->IsShown(); }
    float DollY() { return model->transform()->position().y; }

    game::MakeupKit* kit = nullptr;
};

TEST_F(MakeupTest, TheFirstStepShowsThePointerAndNoContinueLaterStepsTheButtonAtOnce) {
    Open();
    EXPECT_TRUE(kit->IsTutShowing());
    EXPECT_FALSE(kit->BtnNext()->activeSelf());
    h.StepSeconds(0.6f);
    EXPECT_GT(kit->_tutHand.Get()->Opacity(), 0.0f);
    // It points at the first cheek palette, on the kit, not below it.
    game::IMakeup* palette = Piece(MT::CHEEK, 0);
    ASSERT_NE(palette, nullptr);
    Vec3 at = kit->_tutHand.Get()->transform()->position(), on = palette->GetTransform()->position();
    EXPECT_NEAR(at.x - 0.5f, on.x, 1e-3f);
    EXPECT_NEAR(at.y - 3.17f, on.y, 1e-3f);

    kit->HideKit();
    h.StepSeconds(1.75f);
    kit->gameObject()->SetActive(false);
    kit->ResetKit();
    Open();
    EXPECT_FALSE(kit->IsTutShowing());
    EXPECT_TRUE(kit->BtnNext()->activeSelf());
}

TEST_F(MakeupTest, TheWornEyePieceIgnoresTapsAndAnotherMakesItVisibleAgainAsDoesTheReset) {
    Open();
    game::IMakeup* first = Piece(MT::EYES, 0);
    game::IMakeup* second = Piece(MT::EYES, 1);
    Take(first);
    // 30 above the doll's origin lies over the height of 25 that still does not apply a piece.
    ReleaseAt({0, DollY() + 30, 0});
    ASSERT_TRUE(h.StepUntil([this] { return kit->Interactable && !kit->IsHoldItem(); }, 2.0f));
    EXPECT_EQ(kit->LastEquipedEyes(), first);
    EXPECT_FALSE(Shown(first));
    ASSERT_NE(model->Slot(SLOT::EYES).Item(), nullptr);

    // Nothing is stepped here: the refused tap must leave no selection and no running animation at
    // once.
    kit->SelectItem(first);
    EXPECT_EQ(kit->SelectedMakeup(), nullptr);
    EXPECT_TRUE(kit->Interactable);

    Take(second);
    ReleaseAt({0, DollY() + 30, 0});
    ASSERT_TRUE(h.StepUntil([this] { return kit->Interactable && !kit->IsHoldItem(); }, 2.0f));
    EXPECT_TRUE(Shown(first));
    EXPECT_FALSE(Shown(second));

    kit->ResetKit();
    for (game::IMakeup* p : kit->Pieces())
        if (p->MkType() == MT::EYES) {
            EXPECT_TRUE(Shown(p)) << p->Index();
        }
    EXPECT_EQ(kit->LastEquipedEyes(), nullptr);
}

TEST_F(MakeupTest, AReleaseAppliesHighOverTheDollPutsBackWithinSevenAndAHalfAndElseKeepsThePiece) {
    enum Outcome { Apply, PutBack, Keep };
    // The cases sit on the edges: at 25 over the doll a release does not apply yet, at 25.5 it
    // does; 7.5 to either side of home puts back, 7.75 keeps.
    struct Case {
        float dx, dyOverDoll;
        Outcome outcome;
    };
    // dx from the lipstick's home; dy from the doll's origin.
    for (Case c : {Case{7.5f, -40, PutBack}, Case{-7.5f, 0, PutBack}, Case{7.5f, 25, PutBack}, Case{0, 25.5f, Apply},
                   Case{7.75f, -10, Keep}, Case{12, 10, Keep}}) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dyOverDoll);
        if (!kit->gameObject()->activeSelf()) Open();
        game::IMakeup* lip = Piece(MT::LIPS, 0);
        ASSERT_NE(lip, nullptr);
        Vec3 home = lip->GetOriginPos();
        Take(lip);
        ReleaseAt({home.x + c.dx, DollY() + c.dyOverDoll, 0});
        // Only Keep leaves the kit interactable right after the release; the other two outcomes
        // block it until their animation ends.
        if (c.outcome == Keep) {
            EXPECT_TRUE(kit->IsHoldItem());
            EXPECT_TRUE(kit->Interactable);
            EXPECT_EQ(kit->SelectedMakeup(), lip);
            // Put it back for the next case.
            ReleaseAt({home.x, home.y, 0});
        } else if (c.outcome == Apply) {
            EXPECT_FALSE(kit->Interactable);
            EXPECT_NE(model->Slot(SLOT::LIPS).Item(), nullptr);
        } else {
            EXPECT_FALSE(kit->Interactable);
        }
        ASSERT_TRUE(h.StepUntil([this] { return kit->Interactable && !kit->IsHoldItem(); }, 3.0f));
        EXPECT_EQ(kit->SelectedMakeup(), nullptr);
        // The kit may accept taps before the piece has settled, so its parent is checked a little
        // later.
        h.StepSeconds(0.3f);
        EXPECT_EQ(lip->GetTransform()->parent()->gameObject()->name(), "LipSlot0") << "back in its slot";
    }
}

TEST_F(MakeupTest, TheBrushReturnsCleanAndASecondPaletteWaitsUntilItHasSettled) {
    Open();
    SpriteRenderer* tip = kit->_brushTip.Get();
    ASSERT_NE(tip, nullptr);
    Take(Piece(MT::CHEEK, 1));
    EXPECT_EQ(tip->color(), kit->_brushColor[1]);
    EXPECT_FALSE(kit->IsBrushReady());

    ReleaseAt({0, DollY() + 30, 0});
    game::ItemWearable* worn = model->Slot(SLOT::CHEEK).Item();
    ASSERT_NE(worn, nullptr);
    // This wait ends while the brush is still in flight, which is the moment the next checks need.
    ASSERT_TRUE(h.StepUntil([this] { return kit->Interactable && !kit->IsHoldItem(); }, 3.0f));
    EXPECT_EQ(tip->color(), kit->_brushBaseColor);
    EXPECT_FALSE(kit->IsBrushReady()) << "still flying home";
    // The kit is interactable here, so it is the brush alone that turns this tap away.
    kit->SelectItem(Piece(MT::CHEEK, 2));
    EXPECT_EQ(kit->SelectedMakeup(), nullptr);
    EXPECT_TRUE(kit->Interactable);

    h.StepSeconds(0.32f);
    EXPECT_TRUE(kit->IsBrushReady());
    Take(Piece(MT::CHEEK, 2));
    EXPECT_EQ(tip->color(), kit->_brushColor[2]);
    // A second colour replaces the first, which fades out.
    ReleaseAt({0, DollY() + 30, 0});
    // The old blush is only compared by address, not read, as it is on its way out.
    EXPECT_NE(model->Slot(SLOT::CHEEK).Item(), worn);
}

// Makeup is held from below: while the hand has a piece it is turned half round, the arm under
// the face, and the piece still points its tip up (the brush and the lipstick at 6.5 degrees);
// back in the kit, the hand is upright again.
TEST_F(MakeupTest, TheHandHoldsMakeupFromBelowWithTheTipUp) {
    Open();
    for (MT type : {MT::CHEEK, MT::LIPS}) {
        SCOPED_TRACE(static_cast<int>(type));
        game::IMakeup* p = Piece(type, 0);
        Take(p);
        Transform* held = type == MT::CHEEK ? kit->_brush.Get()->transform() : p->GetTransform();
        h.StepSeconds(0.3f);  // the piece has turned
        EXPECT_NEAR(hand->transform()->eulerAngles().z, game::HandController::kMakeupHold, 0.5f);
        float z = held->eulerAngles().z;
        EXPECT_NEAR(z > 180 ? z - 360 : z, 6.5f, 0.5f);
        EXPECT_EQ(held->parent(), hand->transform());
        kit->ReleaseItem();
        ASSERT_TRUE(h.StepUntil([this] { return kit->Interactable && !kit->IsHoldItem(); }, 3.0f));
        h.StepSeconds(0.3f);
        float hz = hand->transform()->eulerAngles().z;
        EXPECT_NEAR(hz > 180 ? hz - 360 : hz, 0, 0.5f);
        h.StepSeconds(0.4f);  // the brush settles in its slot
    }
}

}  // namespace
}  // namespace pd::test
