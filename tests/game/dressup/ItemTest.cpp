// Wearable items: set names, locks and purchase, once-only events, copies, page pictures.
#include "engine/physics/Collider.h"
#include "tests/game/dressup/DressupFixture.h"

namespace pd::test {
namespace {

// Opens a book with one item for each kind of lock: the scarf costs 120 coins, the muff needs an
// ad and the beanie is free. The mittens cost 50, for tests that need a second purchase.
class ItemTest : public DressupTest {
protected:
    void SetUp() override {
        DressupTest::SetUp();
        set = MakeSet("Winter Cozy", {{"Scarf", SLOT::PROP_CENTER, {-4, 6, 0}, {}, 120},
                                      {"Muff", SLOT::HAND, {4, 6, 0}, {}, 0, true},
                                      {"Beanie", SLOT::HEAD, {-4, -4, 0}},
                                      {"Mittens", SLOT::HAND, {4, -4, 0}, {}, 50}});
        OpenBook({set});
    }
    game::ItemSets* set = nullptr;
};

TEST(ItemSetName, UpToTheFirstSpaceElseWithoutTheLastCharacter) {
    struct Case {
        const char* name;
        const char* label;
    };
    // "Winter Cozy" is cut at its first space. "Fairy" has none and loses its last character,
    // giving "Fair", so "A" becomes empty. An empty name has no last character to remove and must
    // stay empty.
    for (Case c : {Case{"Winter Cozy", "Winter"}, Case{"Rock Star Top", "Rock"}, Case{"Fairy", "Fair"}, Case{"A", ""},
                   Case{"", ""}})
        EXPECT_EQ(game::ItemWearable::SetsNameOf(c.name), c.label) << c.name;
}

TEST_F(ItemTest, LockMarkersFollowThePriceOrTheAdFlag) {
    EXPECT_TRUE(Item("Scarf")->IsLock);
    ASSERT_NE(Item("Scarf")->iconLock(), nullptr);
    // Both kinds of lock have an icon, and the price tag on it tells them apart. A free item has
    // no icon at all, so callers must expect null.
    EXPECT_NE(Item("Scarf")->iconLock()->GetComponent<game::PriceTag>(), nullptr);
    EXPECT_TRUE(Item("Muff")->IsLock);
    ASSERT_NE(Item("Muff")->iconLock(), nullptr);
    EXPECT_EQ(Item("Muff")->iconLock()->GetComponent<game::PriceTag>(), nullptr);
    EXPECT_FALSE(Item("Beanie")->IsLock);
    EXPECT_EQ(Item("Beanie")->iconLock(), nullptr);
}

TEST_F(ItemTest, CoinPurchaseChargesRecordsAndLogsOnce) {
    game::UserData::SetCoin(500);
    Item("Scarf")->CheckUnlockCondition();
    EXPECT_FALSE(Item("Scarf")->IsLock);
    // The icon is hidden, not removed, so it can still be reached after the purchase.
    EXPECT_FALSE(Item("Scarf")->iconLock()->activeSelf());
    // 500 - 120 leaves 380, and the mittens bring it to 330. Purchase_success is logged for the
    // first purchase only, while the event of the set is logged for both.
    EXPECT_EQ(game::UserData::Coin(), 380);
    EXPECT_TRUE(game::UserData::CheckUniqueKey("Scarf"));
    Item("Mittens")->CheckUnlockCondition();
    EXPECT_EQ(game::UserData::Coin(), 330);
    EXPECT_EQ(Count("Purchase_success"), 1);
    EXPECT_EQ(Count("Buy_item_set_Winter"), 2);
    EXPECT_EQ(Count("Buy_battle_0"), 0);  // not the battle scene
}

TEST_F(ItemTest, TooFewCoinsOpensTheUnlockViewAndChargesNothing) {
    game::UserData::SetCoin(10);
    Item("Scarf")->CheckUnlockCondition();
    EXPECT_EQ(unlockViews, 1);
    EXPECT_TRUE(Item("Scarf")->IsLock);
    EXPECT_EQ(game::UserData::Coin(), 10);
    // Runs the reward handed to the unlock view, as if the player had earned it. It opens the item
    // and leaves the 10 coins alone. It must run before the next request, which brings a reward of
    // its own.
    lastUnlockReward();
    EXPECT_FALSE(Item("Scarf")->IsLock);
    Item("Mittens")->CheckUnlockCondition();
    lastUnlockReward();
    EXPECT_EQ(Count("Purchase_by_ads"), 1);
    EXPECT_EQ(game::UserData::Coin(), 10);
}

TEST_F(ItemTest, RewardedAdUnlocksOnlyOnSuccess) {
    // A failed ad leaves the item locked but does not use up the chance: the next try makes a
    // second request and unlocks it.
    rewardedResult = false;
    Item("Muff")->CheckUnlockCondition();
    EXPECT_TRUE(Item("Muff")->IsLock);
    rewardedResult = true;
    Item("Muff")->CheckUnlockCondition();
    EXPECT_FALSE(Item("Muff")->IsLock);
    EXPECT_EQ(rewardedRequests, 2);
}

TEST_F(ItemTest, BuyingInTheBattleSceneLogsTheBattleCount) {
    game::UserData::SetBattleCount(4);
    // The active scene's index decides whether a purchase also logs the battle count. UnlockItem
    // is called directly, which passes over price and ad. Back in the main scene only the set's
    // event is logged, so Buy_battle_4 stays at 1 while the set reaches 2.
    h.world().activeScene()->buildIndex = static_cast<int>(Configs::SCENE_INDEX::BATTLE);
    Item("Beanie")->UnlockItem();
    h.world().activeScene()->buildIndex = static_cast<int>(Configs::SCENE_INDEX::MAIN);
    Item("Mittens")->UnlockItem();
    EXPECT_EQ(Count("Buy_battle_4"), 1);
    EXPECT_EQ(Count("Buy_item_set_Winter"), 2);
}

TEST_F(ItemTest, WornOutlineIsBakedOnceAndDrawnAsAPlainPicture) {
    auto* b = Item("Beanie");
    model->EquipItem(b);
    ASSERT_NE(b->outline(), nullptr);
    auto* sr = b->outline()->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr->sprite(), nullptr);
    // Drawn a share a frame; meanwhile the outline shader draws it.
    EXPECT_NE(sr->sharedMaterial(), nullptr);
    EXPECT_EQ(sr->sprite(), b->Preview());
    // The material turning null is the sign that the baked picture has replaced the shader.
    ASSERT_TRUE(h.StepUntil([&] { return sr->sharedMaterial() == nullptr; }, 2.0f));  // the default sprite material
    EXPECT_NE(sr->sprite(), b->Preview());
    // The baked picture keeps the size and pivot of the preview. With other values the outline
    // would shift against the item when the two are swapped.
    EXPECT_EQ(sr->sprite()->Size().x, b->Preview()->Size().x);
    EXPECT_EQ(sr->sprite()->Pivot().y, b->Preview()->Pivot().y);
    auto baked = sr->sprite();
    model->UnequipItem(b);
    h.Step();
    model->EquipItem(b);
    h.Step();
    EXPECT_EQ(b->outline()->GetComponent<SpriteRenderer>()->sprite(), baked);  // not baked again
}

// An outline picture no outline holds any more (its items are gone) gives its memory back
// and is drawn again before an outline shows it: meanwhile that outline keeps the shader.
TEST_F(ItemTest, AnOutlinePictureLongUnusedGivesItsMemoryBackAndIsDrawnAgainBeforeItShows) {
    auto* b = Item("Beanie");
    auto outlineOf = [&] { return b->outline()->GetComponent<SpriteRenderer>(); };
    model->EquipItem(b);
    ASSERT_TRUE(h.StepUntil([&] { return outlineOf()->sharedMaterial() == nullptr; }, 2.0f));
    // The sprite is kept as a raw pointer, so the test does not count as a holder of it. The
    // texture is shared, so it can still be asked for its pixels later.
    const Sprite* baked = outlineOf()->sprite().get();
    auto target = std::dynamic_pointer_cast<RenderTexture>(outlineOf()->sprite()->GetTexture());
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->HoldsPixels());
    model->UnequipItem(b);
    // Taking the item off leaves its outline object in place, and that still holds the picture.
    // Destroying the outline is what makes the picture unused.
    h.world().Destroy(b->outline());
    h.Step();

    // Another outline asked for: a first look sees it unused, a look 10 s later lets it go.
    auto ask = [&] { om->PrepareOutline(Item("Scarf")->Preview(), om->_outline.Get()->sharedMaterial()); };
    ask();
    // The looks come at 0, 9 and 10.5 s for a limit of 10. The second must not restart the clock,
    // or only 1.5 s would have passed at the third and the pixels would still be held.
    h.StepSeconds(game::ObjectsManager::kUnusedOutlineSeconds - 1);
    ask();
    EXPECT_TRUE(target->HoldsPixels()) << "unused for less than the limit";
    h.StepSeconds(1.5f);
    ask();
    EXPECT_FALSE(target->HoldsPixels());

    model->EquipItem(b);
    EXPECT_NE(outlineOf()->sharedMaterial(), nullptr) << "the shader draws it while it is drawn again";
    EXPECT_EQ(outlineOf()->sprite(), b->Preview());
    ASSERT_TRUE(h.StepUntil([&] { return outlineOf()->sharedMaterial() == nullptr; }, 2.0f));
    // Only the pixels were given up. The sprite stayed known to the manager and is filled again,
    // so no second picture is made for the same preview.
    EXPECT_EQ(outlineOf()->sprite().get(), baked) << "the same picture";
    EXPECT_TRUE(target->HoldsPixels());
}

TEST_F(ItemTest, StepEventsAreLoggedOncePerInstall) {
    for (int i = 0; i < 2; ++i) {
        auto* b = Item("Beanie");
        hand->PickItem(b);
        h.StepSeconds(0.4f);
        // The item is taken out of the hand before it is put on directly, without a drop.
        // CancelAnim then frees the hand so that the second round can pick again.
        b->transform()->SetParent(nullptr);
        model->EquipItem(b);
        model->UnequipItem(b);
        hand->CancelAnim();
        h.StepSeconds(0.6f);
    }
    EXPECT_EQ(Count("Step_Choose_item"), 1);
    EXPECT_EQ(Count("Step_Wear_item"), 1);
}

TEST_F(ItemTest, CopiesNeverShowLocksOrSparkles) {
    auto bursts = [&] {
        int n = 0;
        // Counts the bursts spawned under the manager by their name, so a before and after
        // comparison shows whether putting something on sparkled.
        for (Transform* t : om->transform()->children()) n += t->gameObject()->name() == "EquipBurst";
        return n;
    };
    int before = bursts();
    // The scarf is still locked, so a copy that took over its lock would show an icon here.
    model->EquipClone(Item("Scarf"));
    h.Step(2);
    game::ItemWearable* copy = model->Slot(SLOT::PROP_CENTER).Item();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsClone);
    EXPECT_EQ(copy->iconLock(), nullptr);
    EXPECT_EQ(bursts(), before);
    // A real item does add one burst, which proves that the count above would have noticed one
    // from the copy.
    model->EquipItem(Item("Beanie"));
    EXPECT_EQ(bursts(), before + 1);
}

TEST_F(ItemTest, PagePictureIsRenderedOnlyWhenSomethingChanges) {
    game::ItemSets* page = book->currentPage(0);
    ASSERT_NE(page, nullptr);
    h.Step(3);
    // Several frames pass but the page is captured once. The count stays at 1 through the idle
    // second that follows.
    EXPECT_EQ(page->captureCount(), 1);
    auto texture = page->Texture();
    ASSERT_NE(texture, nullptr);
    // As large as the book shows it: the capture camera's 26-unit view, 65 units in front of
    // the 50-degree main camera, is 824 of the screen's 1920 pixels tall.
    EXPECT_EQ(texture->Height(), 824);
    EXPECT_EQ(texture->Width(), 552);
    h.StepSeconds(1.0f);
    EXPECT_EQ(page->captureCount(), 1);
    hand->PickItem(Item("Beanie"));
    h.StepSeconds(0.5f);
    // Lifting the item out changes the page and costs one capture, and putting it back costs
    // another. The 0.5 s of holding it in between adds none.
    EXPECT_EQ(page->captureCount(), 2);
    EXPECT_TRUE(Item("Beanie")->silhouette()->activeSelf());
    hand->CancelAnim();
    h.Step(3);
    EXPECT_EQ(page->captureCount(), 3);
    EXPECT_EQ(page->Texture(), texture);  // made once, reused

    // A screen of another size gets a picture of its own size at the next capture.
    h.renderer().SetScreenSize(540, 960);
    hand->PickItem(Item("Beanie"));
    h.StepSeconds(0.5f);
    ASSERT_NE(page->Texture(), nullptr);
    // Half the screen height gives half the picture: 960 pixels instead of 1920 turn 824 into 412.
    // The new size is applied by the capture that the pick causes.
    EXPECT_EQ(page->Texture()->Height(), 412);
    hand->CancelAnim();
    h.Step(3);
}

}  // namespace
}  // namespace pd::test
