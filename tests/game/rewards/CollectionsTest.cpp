// The collection pop-up's choices, their stored slots, ownership and its one-shot events,
// with the authored collections of the dressing screen.
#include "tests/game/rewards/RewardsFixture.h"

#include <algorithm>

#include "game/dressup/ObjectsManager.h"
#include "game/rewards/Collections.h"

namespace pd::test {
namespace {

using game::CollectionView;
using game::ItemCollection;
using game::UserData;

class CollectionsTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        ui = h.world().CreateGameObject("Ui")->AddComponent<FakeUi>();
        std::string err;
        ASSERT_TRUE(Resources::Instantiate(h.world(), "Dressup/DressingScreen", nullptr, &err)) << err;
        ASSERT_TRUE(game::ObjectsManager::Instance());
        // A table of eight: the authored four twice over, numbered by position.
        auto authored = game::ObjectsManager::Instance()->CollectionData();
        ASSERT_GE(authored.size(), 4u);
        std::vector<std::shared_ptr<game::CollectionDataSO>> eight;
        for (int i = 0; i < 8; ++i) {
            auto c = std::make_shared<game::CollectionDataSO>(*authored[static_cast<size_t>(i % 4)]);
            c->_index = i;
            eight.push_back(c);
            UserData::SetUniqueKey("CollectionData" + std::to_string(i));
        }
        game::ObjectsManager::Instance()->_collectionData = eight;
    }
    CollectionView* Open() {
        view = Make<CollectionView>("Views/CollectionView");
        if (!view) return nullptr;
        view->OnShow();
        h.StepSeconds(0.5f);
        return view;
    }
    ItemCollection* Cell(int i) { return view->items()[static_cast<size_t>(i)].Get(); }
    void Tap(int i) { Cell(i)->OnClickItem(); }
    std::vector<int> Slots() {
        return {UserData::GetCollectionData(0), UserData::GetCollectionData(1), UserData::GetCollectionData(2)};
    }
    int Count(const std::string& e) { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

    FakeUi* ui = nullptr;
    CollectionView* view = nullptr;
};

TEST_F(CollectionsTest, ChoicesAreStoredInTheOrderMadeAndAscendingAfterARebuild) {
    UserData::SetIsNotifyNewCollection(true);
    ASSERT_TRUE(Open());
    EXPECT_FALSE(UserData::IsNotifyNewCollection());
    ASSERT_EQ(view->items().size(), 8u);
    EXPECT_EQ(Slots(), (std::vector<int>{-1, -1, -1}));
    Tap(5);
    Tap(2);
    Tap(7);
    EXPECT_EQ(Slots(), (std::vector<int>{5, 2, 7}));
    EXPECT_EQ(Count("Collection_Know"), 1);
    EXPECT_EQ(Count("Collection_Use"), 1);
    EXPECT_EQ(Count("Collection_Check"), 1);

    // A fourth drops the earliest; its mark goes. Tapping a chosen one unchooses it and the
    // later ones move up a slot.
    Tap(1);
    EXPECT_EQ(Slots(), (std::vector<int>{2, 7, 1}));
    EXPECT_FALSE(Cell(5)->isSelected());
    Tap(7);
    EXPECT_EQ(Slots(), (std::vector<int>{2, 1, -1}));
    EXPECT_FALSE(Cell(7)->isSelected());
    Tap(7);
    Tap(5);  // three again, and again a fourth: the event stays logged once
    EXPECT_EQ(Count("Collection_Know"), 1);
    EXPECT_EQ(Slots(), (std::vector<int>{1, 7, 5}));

    // Rebuilt: the cells are visited in collection order.
    h.world().Destroy(view->gameObject());
    h.Step();
    Open();
    EXPECT_EQ(Slots(), (std::vector<int>{1, 5, 7}));
    for (int i : {1, 5, 7}) EXPECT_TRUE(Cell(i)->isSelected()) << i;
    EXPECT_EQ(Count("Collection_Check"), 1);
}

TEST_F(CollectionsTest, ALockedCollectionOnlyToastsItsDetailAndADamagedSlotReadsEmpty) {
    UserData::SetInt("CollectionData3", 0);
    UserData::SetCollectionData(0, 42);  // no such collection
    UserData::SetCollectionData(1, 3);   // stored, but not owned any more: shown, as stored
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Cell(3)->isUnlocked());
    int toasts = ui->toasts;
    Tap(3);
    EXPECT_EQ(ui->toasts, toasts + 1);
    EXPECT_EQ(Count("Collection_Use"), 0);
    EXPECT_EQ(Slots(), (std::vector<int>{3, -1, -1}));
}

}  // namespace
}  // namespace pd::test
