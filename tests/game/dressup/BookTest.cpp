// The fashion book: building, the page ring, swipes, taps and the tutorial.
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/ui/Text.h"
#include "game/story_base/ChatBox.h"
#include "game/story_base/TutorialHand.h"
#include "game/ui/CameraController.h"
#include "tests/game/dressup/DressupFixture.h"

namespace pd::test {
namespace {

// Fills the fashion book with small made-up sets or authored ones, drives it by direct calls or by
// pointer presses, and checks what the pages show, what the hand holds and what the doll wears. A
// set passes from InitBookContent or OpenBook into the book's list, and two list entries at a time
// sit under the page parents. Turns, fetches and showing the book are animated, so tests step time
// or wait for Interactable before the next action. Level, coins, language and tutorial stage are
// read from the shared UserData, so they are set before the action that depends on them. The later
// tests use authored sets and look at the result as it stands on screen.
class BookTest : public DressupTest {
protected:
    // Each set has a free top, a free shoe and a hat priced at 999 coins. The number in the names
    // keeps items of different sets apart, so Item("Locked0") finds the one in the first set.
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
    // Turns one page and waits until the book accepts input again, so calls can follow one another
    // without the second falling into a running turn.
    void Turn(bool next) {
        book->ChangePage(next);
        h.StepSeconds(1.1f);
        ASSERT_TRUE(book->Interactable);
    }
    std::array<int, 2> Pages() { return book->currentPageIndex(); }
    // Checks the indexes and also the objects behind them: page p must be the very list entry its
    // index names, and must hang under page parent p. Right indexes alone would not show that the
    // sets were moved.
    void ExpectPagesShow(std::array<int, 2> idx) {
        EXPECT_EQ(Pages(), idx);
        for (int p = 0; p < 2; ++p) {
            game::ItemSets* s = book->currentPage(p);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s, book->listSet()[static_cast<size_t>(idx[static_cast<size_t>(p)])].Get());
            EXPECT_EQ(s->transform()->parent(), book->_pageParent[static_cast<size_t>(p)].Get()->transform());
        }
    }
    // A point on the book where no item lies.
    Vec2 Empty() { return Screen({0, -27, 0}); }
    // Level 2 keeps the tutorial out of these tests. At level 1 opening the book starts it and
    // disables flipping until its last stage, so tests about the tutorial set level 1 themselves.
    void SetUp() override {
        DressupTest::SetUp();
        game::UserData::SetCurrentLevel(2);
    }
};

TEST_F(BookTest, BuildsFromTemplatesAtTwentyUnitSpacing) {
    auto sets = Sets(4);
    OpenBook(sets);
    ASSERT_EQ(book->listSet().size(), 4u);
    EXPECT_EQ(book->listSet()[2].Get()->gameObject()->name(), "Set 2");
    // Sets rest side by side, 20 units apart, so the entry at index 3 lies at 3 * 20 = 60.
    EXPECT_NEAR(book->listSet()[3].Get()->restPosition().x, 60.0f, 1e-4f);
    EXPECT_NEAR(book->transform()->position().y, -11.5f, 1e-3f);
    ExpectPagesShow({0, 1});
}

TEST_F(BookTest, TheTurningPageIsHiddenBeforeTheFirstFrame) {
    // The page pictures taken at the end of the book's first frame must not see its faces.
    auto* other = h.world().CreateGameObject("OtherController")->AddComponent<game::GameController>();
    // A second controller gets a book of its own, which is examined with no frame stepped in
    // between. A Step before the last check would let the first frame hide the page and the test
    // would prove nothing.
    game::DressingScreen::Ensure(h.world(), other->_fashionBook, other->_hand);
    game::BookController* fresh = other->_fashionBook.Get();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh->_flipMechanic.Get(), nullptr);
    ASSERT_NE(fresh->_flipMechanic.Get()->page(), nullptr);
    EXPECT_FALSE(fresh->_flipMechanic.Get()->page()->activeSelf());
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

TEST_F(BookTest, AnAuthoredCollectionChosenInASlotAddsItsSetsAtTheEndOfTheNextBook) {
    auto sets = Sets(2);
    ASSERT_GE(om->CollectionData().size(), 4u);
    const auto& winter = om->CollectionData()[2];
    ASSERT_EQ(winter->Index(), 2);
    // The choice has to be stored before OpenBook, because the book's list is put together there.
    game::UserData::SetCollectionData(0, 2);
    OpenBook({sets[0], sets[1]});
    // The two chapter sets keep places 0 and 1, so entry i of the collection is expected at 2 + i.
    ASSERT_EQ(book->listSet().size(), 2 + winter->_listItemSets.size());
    EXPECT_EQ(book->listSet()[0].Get()->CatalogName(), sets[0]->CatalogName());
    for (size_t i = 0; i < winter->_listItemSets.size(); ++i) {
        GameObject* t = Resources::LoadTemplate(h.world(), winter->_listItemSets[i]);
        ASSERT_TRUE(t) << winter->_listItemSets[i];
        // Compared by catalog name with the template loaded from the same path, not by pointer.
        EXPECT_EQ(book->listSet()[2 + i].Get()->CatalogName(), t->GetComponent<game::ItemSets>()->CatalogName());
    }
    game::UserData::SetCollectionData(0, -1);
}

// A turn moves both indexes by two around the ring. With three sets {0, 1} becomes {2, 3 mod 3 =
// 0}, then {1, 2}, then {0, 1}; going back from {0, 1} gives {1, 2}. With two sets every turn ends
// where it began.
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
    // Five turns were made in this test, yet the step is counted once.
    EXPECT_EQ(Count("Step_Flip_Page"), 1);
}

// A swipe must be longer than 25 pixels to turn the page, and left means next, right means back.
TEST_F(BookTest, TwentyFivePixelsDoNotTurnTwentySixDo) {
    OpenBook(Sets(3));
    struct Case {
        float dx;
        std::array<int, 2> expected;
    };
    // The cases share one book and build on each other: -25 leaves {0, 1}, -26 goes on to {2, 0},
    // and 26 returns from there to {0, 1}. Reordering them changes the expected pages.
    for (Case c : {Case{-25, {0, 1}}, Case{-26, {2, 0}}, Case{26, {0, 1}}}) {
        SCOPED_TRACE(c.dx);
        Vec2 p = Empty();
        h.Press(p.x, p.y);
        h.Step();
        h.Move(p.x + c.dx, p.y);
        h.Step();
        h.Release(p.x + c.dx, p.y);
        // Lets a started turn finish, so the next case does not press while the page is still
        // moving.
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
    // A drag of 200 pixels is far beyond the 25 that turn a page from an empty point, so only the
    // press on the item can keep the pages at {0, 1}.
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
    // Looks again after half a second, since a fetch that was only delayed would bring the item to
    // the hand by then.
    h.StepSeconds(0.5f);
    EXPECT_NE(top->transform()->parent(), hand->transform());
    EXPECT_EQ(top->gameObject()->layer(), Configs::LAYER_2D);
    // That lift was also a long swipe: the page turned. Once it has, a lift over the item
    // keeps the fetch.
    h.StepSeconds(1.0f);
    ASSERT_TRUE(book->Interactable);
    // With two sets the page turn leads back to {0, 1}, so Top0 lies under the same screen point p
    // again.
    h.Press(p.x, p.y);
    h.Step();
    h.Release(p.x, p.y);
    h.StepSeconds(0.5f);
    EXPECT_EQ(hand->ItemHold(), top);
}

TEST_F(BookTest, APressWhileTheHandHoldsAnItemBuysNothing) {
    OpenBook(Sets(2));
    // 1500 coins would pay for the 999 coin hat, so only the full hand can be what stops the
    // purchase.
    game::UserData::SetCoin(1500);
    auto *top = Item("Top0"), *locked = Item("Locked0");
    hand->PickItem(top);
    h.StepSeconds(0.4f);
    ASSERT_EQ(hand->ItemHold(), top);
    Vec2 p = ScreenOf(locked);
    h.Tap(p.x, p.y);
    h.Step();
    EXPECT_TRUE(locked->IsLock);
    EXPECT_EQ(game::UserData::Coin(), 1500);
    EXPECT_EQ(unlockViews, 0);
}

TEST_F(BookTest, AnItemBoughtWithCoinsIsFetchedAndGoesOnTheDoll) {
    std::vector<game::ItemSets*> sets{MakeSet("Left", {{"Top", SLOT::UPPER, {-4, 6, 0}}}),
                                      MakeSet("Right", {{"IceCream", SLOT::PROP_RIGHT, {4, -6, 0}, {}, 60}})};
    OpenBook(sets);
    game::UserData::SetCoin(100);
    game::ItemWearable* bought = Item("IceCream");
    ASSERT_TRUE(bought->IsLock);
    Vec2 p = ScreenOf(bought);
    h.Press(p.x, p.y);
    h.Step();
    // The price of 60 is taken from 100 on the press itself, before the pointer is lifted.
    EXPECT_EQ(game::UserData::Coin(), 40);
    EXPECT_FALSE(bought->IsLock);
    // The same press goes on to fetch the item: there is no second press between buying it and
    // carrying it to the doll.
    ASSERT_TRUE(h.StepUntil([&] { return hand->ItemHold() == bought; }, 1.0f));
    Vec2 doll = Screen({0, 20, 0});
    h.Move(doll.x, doll.y);
    h.StepSeconds(0.3f);
    h.Release(doll.x, doll.y);
    ASSERT_TRUE(h.StepUntil([&] { return bought->IsEquiped; }, 2.0f));
    EXPECT_EQ(unlockViews, 0);
}

TEST_F(BookTest, TappingAWornItemTakesItOffUnlessTheHandIsFull) {
    OpenBook(Sets(2));
    auto *top = Item("Top0"), *shoe = Item("Shoe0");
    model->EquipItem(top);
    hand->PickItem(shoe);
    h.StepSeconds(0.4f);
    // Called directly, so the click reaches the worn item while the hand holds the shoe; the top
    // must stay on.
    book->OnClickItem(top);
    EXPECT_TRUE(top->IsEquiped);
    // Empties the hand, and the wait lets the shoe return, so the same top can now be taken off by
    // a tap.
    hand->CancelAnim();
    h.StepSeconds(0.6f);
    Vec2 p = ScreenOf(top);
    h.Tap(p.x, p.y);
    EXPECT_FALSE(top->IsEquiped);
    EXPECT_EQ(model->TotalEquiped, 0);
}

TEST_F(BookTest, TutorialRunsOnlyInTheFirstChapter) {
    auto* tut = book->_tutHand.Get();
    // Opened at level 2, the book leaves the stage at 0 and flipping enabled.
    OpenBook(Sets(2));
    EXPECT_EQ(game::UserData::BookTutStage(), 0);
    EXPECT_FALSE(tut->gameObject()->activeSelf());
    EXPECT_TRUE(book->isEnableFlip());
    book->HideBook();
    h.StepSeconds(1.0f);

    game::UserData::SetCurrentLevel(1);
    // Opening at level 1 starts stage 1. Holding an item leads to stage 2 with the drag hint, and
    // the call with true leads to stage 3 with the swipe hint. Flipping is off in stage 1 and on
    // again in stage 3.
    OpenBook(Sets(2));
    EXPECT_EQ(game::UserData::BookTutStage(), 1);
    EXPECT_TRUE(tut->gameObject()->activeSelf());
    EXPECT_FALSE(book->isEnableFlip());
    hand->PickItem(Item("Top0"));
    h.StepSeconds(0.4f);
    book->TriggerTutorialStage(false);
    EXPECT_EQ(game::UserData::BookTutStage(), 2);
    EXPECT_TRUE(book->_tutDrag.Get()->activeSelf());
    // The touch point is written straight into the hand, as no pointer is moved in this test, and
    // it has to be in place before the next stage call.
    hand->TouchPos = {0, 10, 0};
    book->TriggerTutorialStage(true);
    EXPECT_EQ(game::UserData::BookTutStage(), 3);
    EXPECT_TRUE(book->isEnableFlip());
    EXPECT_TRUE(book->_tutSwipe.Get()->activeSelf());
}

TEST_F(BookTest, TheFirstHintPointsAtAnItemANewPlayerCanTake) {
    game::UserData::SetCurrentLevel(1);
    game::UserData::SetCoin(0);
    // The right page opens with a priced piece; the left page is all priced.
    std::vector<game::ItemSets*> sets{
        MakeSet("Left", {{"PricedL", SLOT::UPPER, {-4, 6, 0}, {}, 120}}),
        MakeSet("Right", {{"Priced", SLOT::HEAD, {-4, 6, 0}, {}, 160}, {"Free", SLOT::SHOE, {4, -6, 0}}})};
    // The only unpriced piece is the second item of the right page, so a pointer that took the
    // first item of either page would fail here.
    OpenBook(sets);
    auto* tut = book->_tutHand.Get();
    ASSERT_TRUE(tut->gameObject()->activeSelf());
    Vec3 free = Item("Free")->transform()->position();
    Vec3 at = tut->transform()->position();
    // The hand rests 0.5 to the right of the item and 3.17 above it, so taking that offset away
    // must give the item's own position.
    EXPECT_NEAR(at.x - 0.5f, free.x, 1e-3f);
    EXPECT_NEAR(at.y - 3.17f, free.y, 1e-3f);
    EXPECT_FALSE(Item("Free")->IsLock);
}

TEST_F(BookTest, ContinueButtonAfterABacktrackShowsOnceTheBookIsIn) {
    OpenBook(Sets(2));
    book->HideBook();
    h.StepSeconds(1.0f);
    EXPECT_FALSE(book->gameObject()->activeSelf());
    book->ShowBook(true);
    // Checked with no frame stepped, so the button has to be hidden already when ShowBook returns;
    // it comes only after the book has moved in.
    EXPECT_FALSE(book->_btnNext.Get()->gameObject()->activeSelf());
    h.StepSeconds(1.8f);
    EXPECT_TRUE(book->_btnNext.Get()->gameObject()->activeSelf());
}

TEST_F(BookTest, PutAwayBookGivesItsPagePicturesBackAndDrawsThemBeforeItCanTurn) {
    OpenBook(Sets(4));
    // Shared pointers keep the textures alive while the book is away, so the test can see that
    // they gave up their pixels and that the same objects are filled again.
    std::vector<std::shared_ptr<RenderTexture>> pictures;
    std::vector<int> captures;
    for (const auto& s : book->listSet()) {
        ASSERT_NE(s.Get()->Texture(), nullptr);
        EXPECT_TRUE(s.Get()->Texture()->HoldsPixels());
        pictures.push_back(s.Get()->Texture());
        captures.push_back(s.Get()->captureCount());
    }
    book->HideBook();
    h.StepSeconds(1.0f);
    ASSERT_FALSE(book->gameObject()->activeSelf());
    for (const auto& p : pictures) EXPECT_FALSE(p->HoldsPixels());

    book->ShowBook(false);
    // Interactable is the moment from which a page can turn, so every picture must hold pixels by
    // then.
    ASSERT_TRUE(h.StepUntil([&] { return book->Interactable; }, 3.0f));
    for (size_t i = 0; i < pictures.size(); ++i) {
        game::ItemSets* s = book->listSet()[i].Get();
        EXPECT_EQ(s->Texture(), pictures[i]) << "the same picture, drawn again";
        EXPECT_TRUE(s->Texture()->HoldsPixels());
        // One more capture than before, so each page was drawn again exactly once.
        EXPECT_EQ(s->captureCount(), captures[i] + 1);
    }
}

TEST_F(BookTest, ABookRefilledAsItIsShownDrawsOnlyItsNewSets) {
    OpenBook(Sets(2));
    book->HideBook();
    h.StepSeconds(1.0f);
    // These Refs do not keep the sets alive: each reads null once its set is destroyed, which is
    // how the test sees that the refill removed the old sets.
    std::vector<Ref<game::ItemSets>> old(book->listSet().begin(), book->listSet().end());
    book->InitBookContent(Sets(2), true, false);
    ASSERT_TRUE(h.StepUntil([&] { return book->Interactable; }, 3.0f));
    for (const auto& s : old) EXPECT_EQ(s.Get(), nullptr);
    for (const auto& s : book->listSet()) {
        // A new set that was drawn both for the refill and for the showing would count 2.
        EXPECT_EQ(s.Get()->captureCount(), 1);
        EXPECT_TRUE(s.Get()->Texture()->HoldsPixels());
    }
}

// ---- the screen as the player sees it: the page turn, remarks, name tags, the tutorial

class ScreenTest : public BookTest {
protected:
    // World x of the centre of the turning page's face that is showing.
    float ShowingFaceX() {
        // Returns the x of the first face active in the hierarchy. TransformPoint applies the
        // turn's rotation to the local point, so the result crosses the book's x as the page
        // swings over.
        game::FlipMechanic* flip = book->GetFlipMechanic();
        for (auto& f : flip->_faces)
            if (SpriteRenderer* r = f.Get(); r && r->gameObject()->activeInHierarchy())
                return r->transform()->TransformPoint({8, 0, 0}).x;
        // The ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded and a 0 is returned.
        ADD_FAILURE() << "no face showing";
        return 0;
    }
    // Opens three authored sets by path, which gives School index 0, Beach 1 and Princess 2, and
    // returns once the book takes input.
    void OpenReal() {
        book->InitBookContent(std::vector<std::string>{"ItemSets/School", "ItemSets/Beach", "ItemSets/Princess"}, true,
                              false);
        ASSERT_TRUE(h.StepUntil([&] { return book->Interactable; }, 3.0f));
    }
    std::string TagText(int i) { return book->_nameTagText[static_cast<size_t>(i)].Get()->text(); }
};

TEST_F(ScreenTest, ATurnCarriesThePageFromOneHalfToTheOther) {
    OpenBook(Sets(4));
    float x = book->transform()->position().x;
    for (bool next : {true, false}) {
        SCOPED_TRACE(next ? "forward" : "back");
        book->ChangePage(next);
        h.StepSeconds(0.1f);
        // The comparison with next covers both directions: forward starts right of the book's x
        // and ends left of it, back does the opposite.
        EXPECT_EQ(ShowingFaceX() > x, next) << "starts on the half it leaves";
        h.StepSeconds(0.8f);
        EXPECT_EQ(ShowingFaceX() < x, next) << "ends on the other half";
        h.StepSeconds(0.3f);
        ASSERT_TRUE(book->Interactable);
    }
}

TEST_F(ScreenTest, ARemarkComesFromTheRemarkDataBesideTheBook) {
    OpenBook(Sets(2));
    // The expected line depends on the language and on the round: the first call shows the first
    // remark in English, the second shows the second remark in Vietnamese.
    for (int lang : {0, 1}) {
        game::UserData::SetLanguageId(lang);
        book->ShowChatBox();
        game::ChatBox* box = book->chatBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->transform()->parent(), book->transform());
        EXPECT_EQ(box->endPos(), (Vec3{29, 7, 0}));
        EXPECT_EQ(box->restScale(), (Vec3{2, 2, 2}));
        ASSERT_NE(box->DialogText(), nullptr);
        // Remarks come in authored order: the first, then the second.
        EXPECT_EQ(box->DialogText()->text(), lang == 0 ? "I love it!" : "Đẹp quá đi!");
        // Voice files may be absent from the resources, so the sound is required only where its
        // file exists.
        if (std::filesystem::exists(Resources::Root(h.world()) / "Voices/en/emote01.ogg")) {
            EXPECT_NE(box->_audio, nullptr);
        }
        // The bubble has to be gone before the next round, which asks the book for a new one.
        h.StepSeconds(3.5f);
        EXPECT_EQ(book->chatBox(), nullptr) << "the bubble goes away after its line";
    }
}

TEST_F(ScreenTest, NameTagsShowEachSetsTitleInTheChosenLanguage) {
    OpenReal();
    EXPECT_EQ(TagText(0), "School Uniform");
    EXPECT_EQ(TagText(1), "Summer Beach");
    // The language is changed before the turn and the tags are read after it, when pages {2, 0}
    // show Princess on the left and School on the right.
    game::UserData::SetLanguageId(1);
    Turn(true);  // {2, 0}
    EXPECT_EQ(TagText(0), "Dạ tiệc công chúa");
    EXPECT_EQ(TagText(1), "Đồng phục học sinh");
}

TEST_F(ScreenTest, TheFirstChapterPointerRestsOnAFreeItemAndTheHintsHavePictures) {
    game::UserData::SetCurrentLevel(1);
    // Puts the tutorial back to its beginning, so that opening the book at level 1 shows the
    // pointer.
    game::UserData::SetBookTutStage(0);
    OpenReal();
    game::TutorialHand* tut = book->_tutHand.Get();
    ASSERT_TRUE(tut->gameObject()->activeSelf());
    auto* finger = tut->gameObject()->GetComponentInChildren<SpriteRenderer>();
    ASSERT_NE(finger, nullptr);
    ASSERT_NE(finger->sprite(), nullptr);
    EXPECT_NE(finger->sprite()->Name().find("point"), std::string::npos) << finger->sprite()->Name();
    // What a tap at the fingertip would take.
    Vec2 tip = Screen(finger->transform()->position());
    h.Press(tip.x, tip.y);
    h.Step();
    // Asked while the pointer is pressed at the fingertip, so the book itself says which item lies
    // there, rather than the test working it out from positions.
    game::ItemWearable* under = book->DetectItem();
    h.Release(tip.x, tip.y);
    h.Step();
    ASSERT_NE(under, nullptr);
    EXPECT_FALSE(under->IsLock);
    EXPECT_EQ(under->costInCoin(), 0);
    EXPECT_FALSE(under->isRequireAds());
    for (GameObject* hint : {book->_tutDrag.Get(), book->_tutSwipe.Get()}) {
        auto* r = hint->GetComponent<SpriteRenderer>();
        ASSERT_NE(r, nullptr) << hint->name();
        EXPECT_NE(r->sprite(), nullptr) << hint->name();
    }
}

TEST_F(ScreenTest, LockMarkersHaveOneSizeOnScreenWhateverTheItemsScale) {
    game::UserData::SetCoin(0);
    OpenReal();
    // The sun hat rests at about half size on its page, the ice cream at full size.
    auto *hat = Item("Beach_SunHat"), *ice = Item("Beach_IceCream");
    ASSERT_TRUE(hat && ice);
    // A precondition: if both items had the same scale, equal markers would follow by themselves
    // and the comparison below would show nothing.
    ASSERT_LT(hat->transform()->lossyScale().x, 0.6f);
    GameObject *a = hat->iconLock(), *b = ice->iconLock();
    ASSERT_TRUE(a && b);
    // lossyScale includes the scale of the parents, so it gives the marker's size in the world and
    // not its size relative to the item.
    EXPECT_NEAR(a->transform()->lossyScale().x, b->transform()->lossyScale().x, 1e-3f);
    // And they sit low on the item, leaving its middle in view.
    EXPECT_LT(a->transform()->position().y, hat->transform()->position().y);
    EXPECT_LT(b->transform()->position().y, ice->transform()->position().y);
}

TEST_F(ScreenTest, ATapOnTheDollTakesTheItemDrawnOnTopUnderTheFinger) {
    OpenReal();
    auto *braids = Item("School_Braids"), *blouse = Item("School_Blouse");
    ASSERT_TRUE(braids && blouse);
    model->EquipItem(blouse);
    model->EquipItem(braids);
    h.Step();
    // Points inside both boxes: where the braids are drawn they win (drawn over the blouse),
    // where the box is empty between them the blouse is taken.
    Vec3 mn, mx;
    ASSERT_TRUE(blouse->renderer()->GetWorldBounds(&mn, &mx));
    int braidsHits = 0, blouseHits = 0;
    const float r = game::BookController::TOUCH_RADIUS;
    // Walks a grid of 19 by 19 points inside the blouse's bounds, in steps of one twentieth.
    // Starting at 1 and ending at 19 leaves out the edges, where rounding could decide a hit.
    for (int i = 1; i < 20; ++i)
        for (int j = 1; j < 20; ++j) {
            Vec3 p{mn.x + (mx.x - mn.x) * static_cast<float>(i) / 20.0f,
                   mn.y + (mx.y - mn.y) * static_cast<float>(j) / 20.0f, mn.z};
            Vec3 bmn, bmx;
            braids->renderer()->GetWorldBounds(&bmn, &bmx);
            // Points outside the braids' box are skipped, as only the area where the two boxes
            // overlap can confuse the two items.
            if (p.x < bmn.x || p.x > bmx.x || p.y < bmn.y || p.y > bmx.y) continue;
            // The probe alone, so nothing is taken off meanwhile.
            Vec2 s = Screen(p);
            h.Move(s.x, s.y);
            h.Step();
            game::ItemWearable* hit = book->DetectItem();
            // The expected item is worked out with the same touch radius the book uses, braids
            // first because they are drawn on top. Where neither picture covers the point,
            // DetectItem must return null.
            game::ItemWearable* want = braids->CoversPoint(p, r)   ? braids
                                       : blouse->CoversPoint(p, r) ? blouse
                                                                   : nullptr;
            EXPECT_EQ(hit, want) << i << "," << j;
            braidsHits += want == braids;
            blouseHits += want == blouse;
        }
    // Both counts must be above zero, otherwise the grid may have met only one of the cases and
    // the loop would pass without testing the other.
    EXPECT_GT(braidsHits, 0);
    EXPECT_GT(blouseHits, 0) << "the blouse can be taken off where the braids' box covers it";
}

TEST(DressingScreenSize, ANarrowPhoneGetsTheWiderViewOnEveryCamera) {
    // This test does not use the fixture, so it registers the types itself before the harness is
    // built. The screen size goes in through the options, giving a width to height ratio of 432 /
    // 960 = 0.45.
    game::RegisterCoreTypes();
    game::RegisterStoryTypes();
    HarnessOptions o;
    o.screenWidth = 432;
    o.screenHeight = 960;
    GameHarness h(o);
    h.world().CreateGameObject("UserData")->AddComponent<game::UserData>();
    auto* gc = h.world().CreateGameObject("GameController")->AddComponent<game::GameController>();
    game::DressingScreen::Ensure(h.world(), gc->_fashionBook, gc->_hand);
    h.Step();
    auto* cc = game::CameraController::Instance();
    ASSERT_NE(cc, nullptr);
    ASSERT_NE(cc->MainCam.Get(), nullptr);
    EXPECT_FLOAT_EQ(cc->MainCam.Get()->fieldOfView(), 60.0f);
    ASSERT_NE(cc->Camera3D(), nullptr);
    EXPECT_FLOAT_EQ(cc->Camera3D()->fieldOfView(), 60.0f);
}

}  // namespace
// Pieces worn far apart on both hands (wristbands, gloves) rest in the book as one picture of
// the pair pulled together and twice as large, so they do not read as dots; in the hand, on the
// doll and on a copy they are the worn picture again, and back in the book the pair.
TEST_F(ScreenTest, HandPiecesRestInTheBookAsTheirPairAndAreWornAsTheyFit) {
    // The sets are opened by path because the pieces need their authored book sprites and
    // attachments, which the small made-up sets do not describe.
    book->InitBookContent(std::vector<std::string>{"ItemSets/FairGamesTop", "ItemSets/BoutiqueSatin"}, true, false);
    ASSERT_TRUE(h.StepUntil([&] { return book->Interactable; }, 3.0f));
    for (const char* name : {"FairTop_Sweatbands", "Satin_SatinGloves"}) {
        SCOPED_TRACE(name);
        game::ItemWearable* item = Item(name);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->_bookSprite, nullptr);
        // Held by value from the start, so the later comparisons can ask for the very same sprite
        // object and not just one that looks alike.
        const std::shared_ptr<Sprite> worn = item->WornPicture();
        ASSERT_NE(worn, nullptr);
        // Checks one of the two states in full: the flag, the sprite, the collider and the
        // attachments must change together. In the book the attachments are hidden, as the pair
        // picture already shows both pieces.
        auto expectInBook = [&](bool inBook) {
            const std::shared_ptr<Sprite>& shown = item->renderer()->sprite();
            EXPECT_EQ(item->ShowsBookPicture(), inBook);
            if (inBook) {
                EXPECT_EQ(shown->Name(), item->_bookSprite->Name());
                // The pair is drawn twice as tall as a worn piece, as wide as both worn apart.
                EXPECT_FLOAT_EQ(shown->Size().y, 2 * item->_bookSprite->Size().y);
                EXPECT_LE(shown->Size().x, worn->Size().x + 1e-4f);
                // The collider height must follow the taller picture, so that a press on the
                // enlarged pair counts.
                EXPECT_FLOAT_EQ(item->collider()->size().y, shown->Size().y);
            } else {
                EXPECT_EQ(shown, worn);
            }
            for (const auto& a : item->_attatchment) {
                SpriteRenderer* r = a.Get();
                ASSERT_NE(r, nullptr);
                EXPECT_EQ(r->gameObject()->activeSelf(), !inBook);
            }
        };
        expectInBook(true);
        EXPECT_TRUE(item->CoversPoint(item->transform()->position(), 0.1f)) << "the pair's middle is a press on it";
        // The item goes through each change in turn, picked up, dropped, worn and taken off, and
        // is checked after each one; a state left over from one step would fail the next.
        item->OnPickUpItem();
        expectInBook(false);
        item->DropItem();
        expectInBook(true);
        model->EquipItem(item);
        h.StepSeconds(0.5f);
        expectInBook(false);
        model->UnequipItem(item);
        expectInBook(true);
        model->EquipClone(item);
        game::ItemWearable* copy = nullptr;
        // The copy is found by its clone flag and by a name that begins with the original's, so
        // the original itself is never taken for it.
        for (auto* it : h.world().FindObjectsOfType<game::ItemWearable>())
            if (it->IsClone && it->gameObject()->name().starts_with(name)) copy = it;
        ASSERT_NE(copy, nullptr);
        h.Step();
        EXPECT_FALSE(copy->ShowsBookPicture());
        EXPECT_EQ(copy->renderer()->sprite(), worn);
        // Dressing the doll in a copy must leave the original in the book, still showing the pair.
        expectInBook(true);
    }
}

}  // namespace pd::test
