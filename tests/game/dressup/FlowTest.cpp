// The wardrobe's item-set templates, and a whole dressing pass with them by touch.
#include <map>
#include <set>
#include <string>

#include "engine/assets/Resources.h"
#include "tests/game/dressup/DressupFixture.h"

namespace pd::test {
namespace {

using FlowTest = DressupTest;

// Loads item-set templates and theme files through Resources and checks the data in them, then
// plays one dressing pass with simulated touches. The first two tests read the templates directly
// and open no book, so a failure there points at the assets. The last opens the book with four
// sets, drags a skirt onto the doll, swipes to the next spread and taps the skirt off again. Its
// steps build on each other: the drag waits until the book is interactable, and the tap needs the
// skirt still worn after its page has gone.
TEST_F(FlowTest, EveryWardrobeSetLoadsWithItsItems) {
    struct Case {
        const char* path;
        size_t items;
        bool half;
        const char* other;
    };
    // A half set gives its partner's name in other: StreetTop must hold 5 items and name "Street
    // Sport Bottom". A full set must return an empty name.
    for (Case c : {Case{"ItemSets/School", 8, false, ""}, Case{"ItemSets/StreetTop", 5, true, "Street Sport Bottom"},
                   Case{"ItemSets/RockBottom", 5, true, "Rock Star Top"}, Case{"ItemSets/Fairy", 8, false, ""},
                   Case{"ItemSets/Blossom", 4, false, ""}, Case{"ItemSets/Ballet", 4, false, ""}}) {
        SCOPED_TRACE(c.path);
        std::string err;
        GameObject* t = Resources::LoadTemplate(h.world(), c.path, &err);
        ASSERT_NE(t, nullptr) << err;
        auto* set = t->GetComponent<game::ItemSets>();
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->IsHalfSet(), c.half);
        EXPECT_EQ(set->OtherSet(), c.other);
        EXPECT_FALSE(set->CatalogName().empty());
        ASSERT_NE(set->_camera.Get(), nullptr);
        auto items = set->GetAllItem();
        ASSERT_EQ(items.size(), c.items);
        for (auto* it : items) {
            EXPECT_EQ(it->itemSet(), set);
            // An item may ask for coins or for an ad, but not both.
            EXPECT_FALSE(it->isRequireAds() && it->costInCoin() > 0) << it->gameObject()->name();
            for (auto& a : it->_attatchment) EXPECT_NE(a.Get(), nullptr) << it->gameObject()->name();
        }
    }
    // Some items are sold: coins on some, an ad on others.
    int coins = 0, ads = 0, conflicts = 0;
    for (const char* p : {"ItemSets/School", "ItemSets/Beach", "ItemSets/Princess", "ItemSets/Winter", "ItemSets/Tea",
                          "ItemSets/Fairy"})
        for (auto* it : Resources::LoadTemplate(h.world(), p)->GetComponent<game::ItemSets>()->GetAllItem()) {
            // Each comparison adds 0 or 1, so these count items, not coins. The checks below need
            // just one of each kind across the six sets.
            coins += it->costInCoin() > 0;
            ads += it->isRequireAds();
            conflicts += !it->SlotConflict().empty();
        }
    EXPECT_GT(coins, 0);
    EXPECT_GT(ads, 0);
    EXPECT_GT(conflicts, 0);
}

// The opponent dresses from one set of the other theme, a half set with its partner, so every
// theme needs sets that clothe a doll; and a set no theme lists is never seen in a battle.
TEST_F(FlowTest, EveryBattleThemeOffersThreeSetsThatDressADollAndEveryWardrobeSetIsInOne) {
    std::string err;
    auto index = Resources::LoadJson(h.world(), "Wardrobe/index", &err);
    ASSERT_TRUE(index) << err;
    std::set<std::string> unoffered;
    // Starts with every set in the index; each theme below erases the ones it offers, and whatever
    // is left at the end is in no theme.
    for (const auto& st : (*index)["sets"]) unoffered.insert(st["name"].get<std::string>());
    for (int n = 0; n < 8; ++n) {
        const std::string path = "ThemeData/" + std::to_string(n);
        SCOPED_TRACE(path);
        auto theme = Resources::LoadJson(h.world(), path, &err);
        ASSERT_TRUE(theme) << err;
        std::map<std::string, game::ItemSets*> sets;
        for (const auto& ref : (*theme)["ItemSets"]) {
            GameObject* t = Resources::LoadTemplate(h.world(), ref.get<std::string>(), &err);
            ASSERT_NE(t, nullptr) << err;
            auto* set = t->GetComponent<game::ItemSets>();
            ASSERT_NE(set, nullptr) << ref;
            EXPECT_FALSE(set->GetAllItem().empty()) << ref;
            // Keyed by the object's name, not its path, because OtherSet() gives a name to look
            // up. A set listed twice counts once towards the three.
            sets[t->name()] = set;
            unoffered.erase(t->name());
        }
        EXPECT_GE(sets.size(), 3u);
        auto clothes = [](game::ItemSets* set) {
            for (auto* it : set->GetAllItem())
                if (it->SlotID() == SLOT::UPPER || it->SlotID() == SLOT::JACKET) return true;
            return false;
        };
        for (auto& [name, set] : sets) {
            if (!set->IsHalfSet()) {
                EXPECT_TRUE(clothes(set)) << name << " has no top, dress or coat";
                continue;
            }
            auto partner = sets.find(set->OtherSet());
            // Stops here when the partner is missing, as the lines below dereference the iterator.
            ASSERT_NE(partner, sets.end()) << name << "'s partner " << set->OtherSet() << " is not in the theme";
            EXPECT_EQ(partner->second->OtherSet(), name);
            // One half may have no top as long as its partner does. Both halves are in the map, so
            // each pair is checked from either side.
            EXPECT_TRUE(clothes(set) || clothes(partner->second)) << name;
        }
    }
    // The message is built only when the check fails, so begin() is not dereferenced on an empty
    // set.
    EXPECT_TRUE(unoffered.empty()) << *unoffered.begin() << " is in no battle theme";
}

TEST_F(FlowTest, TapDragOntoTheDollTurnAPageTakeItOff) {
    game::UserData::SetCurrentLevel(2);
    book->InitBookContent(
        std::vector<std::string>{"ItemSets/School", "ItemSets/Beach", "ItemSets/Princess", "ItemSets/Winter"}, true,
        false);
    ASSERT_TRUE(h.StepUntil([&] { return book->Interactable; }, 3.0f));
    ASSERT_EQ(book->listSet().size(), 4u);
    auto* skirt = Item("School_Skirt");
    ASSERT_NE(skirt, nullptr);

    DragItemTo(skirt, {0, 12, 0}, 1.0f);
    h.StepSeconds(0.6f);
    EXPECT_EQ(model->Slot(SLOT::LOWER).Item(), skirt);
    EXPECT_TRUE(book->_btnNext.Get()->gameObject()->activeSelf());

    // A swipe 120 pixels to the left, with a frame between press, move and release so that each is
    // handled on its own.
    Vec2 e = Screen({0, -27, 0});
    h.Press(e.x, e.y);
    h.Step();
    h.Move(e.x - 120, e.y);
    h.Step();
    h.Release(e.x - 120, e.y);
    h.StepSeconds(1.1f);
    // The spread shows two sets, so one swipe brings up indices 2 and 3 of the four; index 2 is
    // the Princess set.
    EXPECT_EQ(book->currentPageIndex(), (std::array<int, 2>{2, 3}));
    EXPECT_EQ(book->currentPage(0)->gameObject()->name(), "Princess Gala");

    // The skirt is found where it is worn, on the doll, so the tap works although its page has
    // been turned.
    Vec2 s = ScreenOf(skirt);
    h.Tap(s.x, s.y);
    EXPECT_FALSE(skirt->IsEquiped);
    EXPECT_EQ(model->TotalEquiped, 0);
    EXPECT_FALSE(book->_btnNext.Get()->gameObject()->activeSelf());
    // Home on its own page, which is off the spread now.
    EXPECT_EQ(skirt->transform()->parent(), skirt->itemSet()->_content.Get()->transform());
    EXPECT_EQ(skirt->gameObject()->layer(), Configs::LAYER_2D);
    EXPECT_LT(Vec3::Distance(skirt->transform()->localPosition(), skirt->silhouette()->transform()->localPosition()),
              1e-3f);
}

}  // namespace
}  // namespace pd::test
