// The hand: fetch, follow, put back, deliver, keep, cancel.
#include "tests/game/dressup/DressupFixture.h"

namespace pd::test {
namespace {

// Opens a book with one set of two items and remembers where the hat rests. Its position and
// parent are read after OpenBook, once the page has been placed, because the put-back tests
// compare against them.
class HandTest : public DressupTest {
protected:
    void SetUp() override {
        DressupTest::SetUp();
        game::UserData::SetCurrentLevel(2);  // no tutorial in the way
        OpenBook({MakeSet("Summer Beach", {{"SunHat", SLOT::HEAD, {-4, 6, 0}}, {"Shorts", SLOT::LOWER, {4, -6, 0}}})});
        hat = Item("SunHat");
        home = hat->transform()->position();
        content = hat->transform()->parent();
    }
    // True only when the item is fully back: under the page's content, on the page layer, within
    // 0.001 of its place and not worn. Both content and home were taken from the hat, so the
    // answer means nothing for another item.
    bool InBook(game::ItemWearable* it) {
        return it->transform()->parent() == content && it->gameObject()->layer() == Configs::LAYER_2D &&
               Vec3::Distance(it->transform()->position(), home) < 1e-3f && !it->IsEquiped;
    }
    game::ItemWearable* hat = nullptr;
    Vec3 home;
    Transform* content = nullptr;
};

TEST_F(HandTest, FetchFlies03sThenTheItemIsCarried) {
    Vec2 p = ScreenOf(hat);
    h.Press(p.x, p.y);
    h.Step();
    // The hand claims the item at once, but IsEnableDrop stays false until the 0.3 s flight is
    // over. Only then does the item hang under the hand, with its collider off and its silhouette
    // left on the page.
    EXPECT_EQ(hand->ItemHold(), hat);
    EXPECT_FALSE(hand->IsEnableDrop);
    h.StepSeconds(0.32f);
    EXPECT_TRUE(hand->IsEnableDrop);
    EXPECT_EQ(hat->transform()->parent(), hand->transform());
    EXPECT_EQ(hat->gameObject()->layer(), Configs::LAYER_3D_OVERLAY);
    EXPECT_FALSE(hat->collider()->enabled());
    EXPECT_TRUE(hat->silhouette()->activeSelf());
    h.StepSeconds(0.25f);
    // The item grows to 1.2 after the hand has it, so the size is checked a quarter of a second
    // later than the parent.
    EXPECT_NEAR(hat->transform()->localScale().x, 1.2f, 1e-3f);
}

TEST_F(HandTest, FollowCloses15PercentOfTheGapPerFrame) {
    hand->TouchPos = {10, 0, 0};
    hand->transform()->SetPosition({0, 0, 0});
    // DragHand is called directly, once per simulated frame. The first call covers 15% of 10,
    // which is 1.5. The second covers 15% of the remaining 8.5, which gives 2.775. The hand nears
    // the finger without ever passing it.
    hand->DragHand();
    EXPECT_NEAR(hand->transform()->position().x, 1.5f, 1e-4f);
    hand->DragHand();
    EXPECT_NEAR(hand->transform()->position().x, 1.5f + 8.5f * 0.15f, 1e-4f);
}

TEST_F(HandTest, ReleaseNearHomePutsItBackEvenAfterALongDrag) {
    Vec2 p = ScreenOf(hat);
    h.Press(p.x, p.y);
    // Long enough for the fetch to end, so the release below is a real drop and not one during the
    // flight.
    h.StepSeconds(0.4f);
    Vec2 far = Screen({10, 20, 0});
    h.Move(far.x, far.y);
    h.StepSeconds(1.0f);
    // Three units from home counts as near. Only the release point matters, not how far the item
    // travelled before. The second of waiting lets the trailing hand catch up with the finger.
    Vec2 back = Screen(home + Vec3{3, 0, 0});
    h.Move(back.x, back.y);
    h.StepSeconds(1.0f);
    h.Release(back.x, back.y);
    h.StepSeconds(0.8f);
    EXPECT_TRUE(InBook(hat));
    EXPECT_EQ(hand->ItemHold(), nullptr);
    EXPECT_FALSE(hat->silhouette()->activeSelf());
    EXPECT_TRUE(hand->Interactable);
}

TEST_F(HandTest, APutBackEndsAtThePageSizeWithoutASnapAndTheMarkerIsOnThePagePicture) {
    game::ItemSets* set = MakeSet("Small", {{"Bow", SLOT::HEAD, {-4, 6, 0}}});
    // The page scale is set before the book opens, and the resting size is read after. A scale
    // other than 1 is what would reveal a put-back that ends at a fixed size.
    set->transform()->Find("Content/Bow")->SetLocalScale({0.5f, 0.5f, 1});
    OpenBook({set});
    game::ItemWearable* bow = Item("Bow");
    ASSERT_NE(bow, nullptr);
    Vec3 rest = bow->transform()->lossyScale();
    hand->PickItem(bow);
    h.StepSeconds(0.6f);
    // The grey marker left on the page is drawn by the page camera too.
    ASSERT_NE(bow->silhouette(), nullptr);
    EXPECT_EQ(bow->silhouette()->layer(), Configs::LAYER_2D);
    hand->DropItem();
    // At 0.24 s the item is still in flight and must already be within 0.03 of its page size. By
    // 0.34 s it is back under the page and exact. World scale is compared because the parent
    // changes in between, and a jump at that change is the snap to avoid.
    h.StepSeconds(0.24f);
    EXPECT_NEAR(bow->transform()->lossyScale().x, rest.x, 0.03f) << "shrunk to its page size in the hand";
    h.StepSeconds(0.1f);
    EXPECT_EQ(bow->transform()->parent(), bow->silhouette()->transform()->parent());
    EXPECT_NEAR(bow->transform()->lossyScale().x, rest.x, 1e-3f);
}

TEST_F(HandTest, ReleaseFarFromHomeAndDollKeepsTheItem) {
    // This point is near neither the hat's place nor the doll, so the release ends nothing: a
    // second later the item is still in the hand, ready to be dragged on.
    DragItemTo(hat, {8, -25, 0}, 1.5f);
    h.StepSeconds(1.0f);
    EXPECT_EQ(hand->ItemHold(), hat);
    EXPECT_EQ(hat->transform()->parent(), hand->transform());
    EXPECT_GT(Vec3::Distance(hand->transform()->position(), {8, -25, 0}), 0.0f);
    EXPECT_LT(Vec3::Distance(hand->transform()->position(), {8, -25, 0}), 1.0f);  // stayed near the finger
}

TEST_F(HandTest, ReleaseAboveTheDollDeliversItAndTheHandGoesHome) {
    DragItemTo(hat, {6, 55, 0}, 1.0f);  // far above the doll's origin: always in reach
    h.StepSeconds(0.3f);
    EXPECT_EQ(model->Slot(SLOT::HEAD).Item(), hat);
    EXPECT_TRUE(hat->IsEquiped);
    // The hand lets go of the item on delivery, before it has flown back to its default position,
    // which is checked 0.6 s later.
    EXPECT_EQ(hand->ItemHold(), nullptr);
    EXPECT_EQ(model->TotalEquiped, 1);
    h.StepSeconds(0.6f);
    Vec3 lp = hand->transform()->localPosition();
    EXPECT_LT(Vec3::Distance(lp, hand->defaultPos()), 1e-3f);
}

TEST_F(HandTest, ReleaseJustBelowReachKeepsTheItem) {
    // The release point is at y = 15 - 13.5 = 1.5. It is too low to deliver, and the slot stays
    // empty.
    DragItemTo(hat, {8, 15 - 13.5f, 0}, 1.5f);
    h.StepSeconds(0.5f);
    EXPECT_EQ(hand->ItemHold(), hat);
    EXPECT_EQ(model->Slot(SLOT::HEAD).Item(), nullptr);
}

TEST_F(HandTest, ReleaseDuringTheFetchDoesNotPutItBack) {
    Vec2 p = ScreenOf(hat);
    h.Press(p.x, p.y);
    h.Step(2);
    h.Release(p.x, p.y);  // still over the item: the book keeps the fetch
    h.Step();
    EXPECT_EQ(hand->ItemHold(), hat);
    // The fetch runs to its end although no finger is down any more, and the item stays in the
    // hand.
    h.StepSeconds(0.5f);
    EXPECT_EQ(hat->transform()->parent(), hand->transform());
}

TEST_F(HandTest, CancelPickLeavesTheItemInTheBook) {
    hand->PickItem(hat);
    // At 0.1 s the 0.3 s fetch is still under way. Cancelling must undo all that the pick has
    // changed: the collider is on again, the hand is empty and it takes input.
    h.StepSeconds(0.1f);
    hand->CancelPick();
    h.StepSeconds(0.6f);
    EXPECT_TRUE(InBook(hat));
    EXPECT_TRUE(hat->collider()->enabled());
    EXPECT_EQ(hand->ItemHold(), nullptr);
    EXPECT_TRUE(hand->Interactable);
}

TEST_F(HandTest, SecondPickWhileHoldingIsIgnored) {
    // The first fetch has finished by the second call, so the pick is refused because the hand is
    // full and not because it is still flying.
    hand->PickItem(hat);
    h.StepSeconds(0.4f);
    hand->PickItem(Item("Shorts"));
    EXPECT_EQ(hand->ItemHold(), hat);
}

}  // namespace
}  // namespace pd::test
