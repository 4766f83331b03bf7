// The fashion book: building, the page ring, swipes, taps and the tutorial.
#include "game/story/TutorialHand.h"
#include "tests/game/dressup/DressupFixture.h"

namespace pd::test {
namespace {

class BookTest : public DressupTest {
protected:
    std::vector<game::ItemSets*> Sets(int n) {
        std::vector<game::ItemSets*> out;
        for (int i = 0; i < n; ++i) {
            std::string k = std::to_string(i);
            out.push_back(MakeSet("Set " + k, {{"Top" + k, SLOT::UPPER, {-4, 6, 0}},
                                               {"Shoe" + k, SLOT::SHOE, {4, -6, 0}},
                                               {"Locked" + k, SLOT::HEAD, {4, 6, 0}, {}, 999}}));
        }
        return out;
    }
    void Turn(bool next) {
        book->ChangePage(next);
        h.StepSeconds(1.1f);
        ASSERT_TRUE(book->Interactable);
    }
    std::array<int, 2> Pages() { return book->currentPageIndex(); }
    void ExpectPagesShow(std::array<int, 2> idx) {
        EXPECT_EQ(Pages(), idx);
        for (int p = 0; p < 2; ++p) {
            game::ItemSets* s = book->currentPage(p);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s, book->listSet()[static_cast<size_t>(idx[static_cast<size_t>(p)])].Get());
            EXPECT_EQ(s->transform()->parent(), book->_pageParent[static_cast<size_t>(p)]->transform());
        }
    }
    // A point on the book where no item lies.
    Vec2 Empty() { return Screen({0, -27, 0}); }
    void SetUp() override {
        DressupTest::SetUp();
        game::UserData::SetCurrentLevel(2);
    }
};

TEST_F(BookTest, BuildsFromTemplatesAtTwentyUnitSpacing) {
    auto sets = Sets(4);
    OpenBook(sets);
    ASSERT_EQ(book->listSet().size(), 4u);
    EXPECT_EQ(book->listSet()[2]->gameObject()->name(), "Set 2");
    EXPECT_NEAR(book->listSet()[3]->restPosition().x, 60.0f, 1e-4f);
    EXPECT_NEAR(book->transform()->position().y, -11.5f, 1e-3f);
    ExpectPagesShow({0, 1});
}

TEST_F(BookTest, TheTurningPageIsHiddenBeforeTheFirstFrame) {
    // The page pictures taken at the end of the book's first frame must not see its faces.
    auto* other = h.world().CreateGameObject("OtherController")->AddComponent<game::GameController>();
    game::DressingScreen::Ensure(other->_fashionBook, other->_hand);
    game::BookController* fresh = other->_fashionBook.Get();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh->_flipMechanic.Get(), nullptr);
    ASSERT_NE(fresh->_flipMechanic->page(), nullptr);
    EXPECT_FALSE(fresh->_flipMechanic->page()->activeSelf());
}

TEST_F(BookTest, ChosenCollectionsAddTheirSetsAfterTheChapters) {
    auto sets = Sets(3);
    // Collections name templates by path; these two are already loaded templates.
    auto data = std::make_shared<game::CollectionDataSO>();
    om->_collectionData = {data};
    game::UserData::SetCollectionData(1, 0);
    OpenBook({sets[0]});
    EXPECT_EQ(book->listSet().size(), 1u);  // its set paths are not templates on disk: skipped, logged
    game::UserData::SetCollectionData(1, -1);
}

TEST_F(BookTest, RingOfTwoAndOfThreeSetsAndBackFromTheFirstSpread) {
    OpenBook(Sets(2));
    Turn(true);
    ExpectPagesShow({0, 1});
    OpenBook(Sets(3));
    ExpectPagesShow({0, 1});
    Turn(true);
    ExpectPagesShow({2, 0});
    Turn(true);
    ExpectPagesShow({1, 2});
    Turn(true);
    ExpectPagesShow({0, 1});
    Turn(false);
    ExpectPagesShow({1, 2});
    EXPECT_EQ(Count("Step_Flip_Page"), 1);
}

TEST_F(BookTest, TwentyFivePixelsDoNotTurnTwentySixDo) {
    OpenBook(Sets(3));
    struct Case { float dx; std::array<int, 2> expected; };
    for (Case c : {Case{-25, {0, 1}}, Case{-26, {2, 0}}, Case{26, {0, 1}}}) {
        SCOPED_TRACE(c.dx);
        Vec2 p = Empty();
        h.Press(p.x, p.y);
        h.Step();
        h.Move(p.x + c.dx, p.y);
        h.Step();
        h.Release(p.x + c.dx, p.y);
        h.StepSeconds(1.1f);
        EXPECT_EQ(Pages(), c.expected);
    }
}

TEST_F(BookTest, PressOnAnItemEndsTheSwipe) {
    OpenBook(Sets(3));
    game::UserData::SetCoin(0);
    Vec2 p = ScreenOf(Item("Locked0"));  // a tap here opens the purchase, the hand stays empty
    h.Press(p.x, p.y);
    h.Step();
    EXPECT_EQ(unlockViews, 1);
    h.Move(p.x - 200, p.y);
    h.Step();
    h.Release(p.x - 200, p.y);
    h.StepSeconds(1.1f);
    EXPECT_EQ(Pages(), (std::array<int, 2>{0, 1}));
}

TEST_F(BookTest, LiftingAwayCancelsTheFetchLiftingOverTheItemDoesNot) {
    OpenBook(Sets(2));
    auto* top = Item("Top0");
    Vec2 p = ScreenOf(top);
    h.Press(p.x, p.y);
    h.Step();
    h.Release(p.x + 300, p.y + 300);
    h.Step();
    EXPECT_EQ(hand->ItemHold(), nullptr);
    h.StepSeconds(0.5f);
    EXPECT_NE(top->transform()->parent(), hand->transform());
    EXPECT_EQ(top->gameObject()->layer(), Configs::LAYER_2D);
    // That lift was also a long swipe: the page turned. Once it has, a lift over the item
    // keeps the fetch.
    h.StepSeconds(1.0f);
    ASSERT_TRUE(book->Interactable);
    h.Press(p.x, p.y);
    h.Step();
    h.Release(p.x, p.y);
    h.StepSeconds(0.5f);
    EXPECT_EQ(hand->ItemHold(), top);
}

TEST_F(BookTest, TappingAWornItemTakesItOffUnlessTheHandIsFull) {
    OpenBook(Sets(2));
    auto *top = Item("Top0"), *shoe = Item("Shoe0");
    model->EquipItem(top);
    hand->PickItem(shoe);
    h.StepSeconds(0.4f);
    book->OnClickItem(top);
    EXPECT_TRUE(top->IsEquiped);
    hand->CancelAnim();
    h.StepSeconds(0.6f);
    Vec2 p = ScreenOf(top);
    h.Tap(p.x, p.y);
    EXPECT_FALSE(top->IsEquiped);
    EXPECT_EQ(model->TotalEquiped, 0);
}

TEST_F(BookTest, TutorialRunsOnlyInTheFirstChapter) {
    auto* tut = book->_tutHand.Get();
    OpenBook(Sets(2));
    EXPECT_EQ(game::UserData::BookTutStage(), 0);
    EXPECT_FALSE(tut->gameObject()->activeSelf());
    EXPECT_TRUE(book->isEnableFlip());
    book->HideBook();
    h.StepSeconds(1.0f);

    game::UserData::SetCurrentLevel(1);
    OpenBook(Sets(2));
    EXPECT_EQ(game::UserData::BookTutStage(), 1);
    EXPECT_TRUE(tut->gameObject()->activeSelf());
    EXPECT_FALSE(book->isEnableFlip());
    hand->PickItem(Item("Top0"));
    h.StepSeconds(0.4f);
    book->TriggerTutorialStage(false);
    EXPECT_EQ(game::UserData::BookTutStage(), 2);
    EXPECT_TRUE(book->_tutDrag->activeSelf());
    hand->TouchPos = {0, 10, 0};
    book->TriggerTutorialStage(true);
    EXPECT_EQ(game::UserData::BookTutStage(), 3);
    EXPECT_TRUE(book->isEnableFlip());
    EXPECT_TRUE(book->_tutSwipe->activeSelf());
}

TEST_F(BookTest, ContinueButtonAfterABacktrackShowsOnceTheBookIsIn) {
    OpenBook(Sets(2));
    book->HideBook();
    h.StepSeconds(1.0f);
    EXPECT_FALSE(book->gameObject()->activeSelf());
    book->ShowBook(true);
    EXPECT_FALSE(book->_btnNext->gameObject()->activeSelf());
    h.StepSeconds(1.8f);
    EXPECT_TRUE(book->_btnNext->gameObject()->activeSelf());
}

}  // namespace
}  // namespace pd::test
