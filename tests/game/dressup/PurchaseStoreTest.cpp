// What a purchase leaves in settings.db when the process dies at any of its writes, or when
// the store refuses a write: coins and the unlock always agree, and the item shows as owned
// only when it was stored.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/engine/store/CrashVfs.h"
#include "tests/game/dressup/DressupFixture.h"

namespace pd::test {
namespace {

class PurchaseStoreTest : public DressupTest {
protected:
    void SetUp() override {
        DressupTest::SetUp();
        set = MakeSet("Winter Cozy", {{"Scarf", SLOT::PROP_CENTER, {-4, 6, 0}, {}, 120},
                                      {"Muff", SLOT::HAND, {4, 6, 0}, {}, 0, true}});
        OpenBook({set});
    }
    // A rule in the database that fails every write of `key`, as a full disk would.
    void RefuseWritesOf(const std::string& key) {
        sqlite3* db = nullptr;
        sqlite3_open(h.settings().Path().c_str(), &db);
        const std::string sql = "CREATE TRIGGER refuse_" + key + " BEFORE INSERT ON settings WHEN NEW.key = '" + key +
                                "' BEGIN SELECT RAISE(FAIL, 'database or disk is full'); END;";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    game::ItemSets* set = nullptr;
};

TEST_F(PurchaseStoreTest, AKillAtAnyWriteLeavesCoinsAndUnlockInAgreement) {
    CrashVfs::Install();
    int crashes = 0;
    for (int n = 1; n < 200; ++n) {
        h.settings().SetInt("Coin", 500);
        h.settings().DeleteKey("Scarf");
        h.settings().Close();  // the child owns the file while it runs
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            h.ReopenSettings();
            CrashVfs::ArmAt(n);
            Item("Scarf")->CheckUnlockCondition();
            h.Step();
            h.settings().Close();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "write " << n;
        h.ReopenSettings();
        const int coins = h.settings().GetInt("Coin", -1);
        const bool owned = h.settings().GetInt("Scarf", 0) == 1;
        EXPECT_TRUE((coins == 500 && !owned) || (coins == 380 && owned))
            << "killed at write " << n << ": " << coins << " coins, scarf " << (owned ? "owned" : "not owned");
        if (WEXITSTATUS(status) == 0) {
            EXPECT_TRUE(owned) << "the purchase ran to its end";
            break;
        }
        ASSERT_EQ(WEXITSTATUS(status), 9);
        ++crashes;
    }
    EXPECT_GT(crashes, 1);  // the purchase did reach the disk in several writes
    EXPECT_FALSE(h.LogContains("not a usable settings database"));
}

TEST_F(PurchaseStoreTest, AStoreThatRefusesTheUnlockTakesNoCoinsAndShowsNothingOwned) {
    h.settings().SetInt("Coin", 500);
    RefuseWritesOf("Scarf");
    Item("Scarf")->CheckUnlockCondition();
    EXPECT_EQ(game::UserData::Coin(), 500);
    EXPECT_FALSE(game::UserData::CheckUniqueKey("Scarf"));
    EXPECT_TRUE(Item("Scarf")->IsLock);
    EXPECT_TRUE(Item("Scarf")->iconLock()->activeSelf());
    EXPECT_EQ(Count("Purchase_success"), 0);
    EXPECT_TRUE(h.LogContains("could not save 'Coin', 'Scarf'"));
    EXPECT_EQ(h.settings().FailedWrites(), 1);

    // An ad unlock that cannot be stored is not shown either.
    RefuseWritesOf("Muff");
    Item("Muff")->CheckUnlockCondition();
    EXPECT_TRUE(Item("Muff")->IsLock);
    EXPECT_EQ(h.settings().FailedWrites(), 2);
}

TEST_F(PurchaseStoreTest, WhileAnotherProgramHoldsTheStoreNothingIsBoughtOrShownOwned) {
    h.settings().SetInt("Coin", 500);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(h.settings().Path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Item("Scarf")->CheckUnlockCondition();
    Item("Muff")->CheckUnlockCondition();  // after its ad
    EXPECT_TRUE(Item("Scarf")->IsLock);
    EXPECT_TRUE(Item("Muff")->IsLock);
    EXPECT_EQ(game::UserData::Coin(), 500);
    EXPECT_EQ(h.settings().PendingWrites(), 0u);  // nothing left to land unseen
    EXPECT_EQ(Count("Purchase_success"), 0);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    Item("Scarf")->CheckUnlockCondition();
    EXPECT_FALSE(Item("Scarf")->IsLock);
    EXPECT_EQ(h.settings().GetInt("Coin"), 380);
    EXPECT_EQ(h.settings().GetInt("Scarf"), 1);
}

// A collection can add a set the chapter already has: the book then holds two copies of an
// item, both built as locked.
TEST_F(PurchaseStoreTest, AnItemOwnedThroughAnotherCopyIsNeverPaidForAgain) {
    game::ItemSets* again = MakeSet("Winter Cozy", {{"Scarf", SLOT::PROP_CENTER, {-4, 6, 0}, {}, 120},
                                                    {"Muff", SLOT::HAND, {4, 6, 0}, {}, 0, true}});
    auto openBoth = [&](const char* item) {
        h.settings().DeleteKey("Scarf");
        h.settings().DeleteKey("Muff");
        OpenBook({set, again});
        h.Step();  // the new copies read their locks on their first frame
        std::vector<game::ItemWearable*> copies;
        for (auto* it : h.world().FindObjectsOfType<game::ItemWearable>())
            if (it->gameObject()->name() == item && !it->IsClone) copies.push_back(it);
        return copies;
    };

    // Bought through one copy: the other shows as owned at once, and a tap on it is free.
    h.settings().SetInt("Coin", 500);
    std::vector<game::ItemWearable*> scarves = openBoth("Scarf");
    ASSERT_EQ(scarves.size(), 2u);
    ASSERT_TRUE(scarves[0]->IsLock && scarves[1]->IsLock);
    scarves[0]->CheckUnlockCondition();
    EXPECT_EQ(game::UserData::Coin(), 380);
    EXPECT_FALSE(scarves[1]->IsLock);
    ASSERT_TRUE(scarves[1]->iconLock());
    EXPECT_FALSE(scarves[1]->iconLock()->activeSelf());
    scarves[1]->CheckUnlockCondition();
    EXPECT_EQ(game::UserData::Coin(), 380);
    EXPECT_EQ(Count("Purchase_success"), 1);

    // Owned where this book did not see it (the key stored since the copy was built): no
    // charge, no ad and no unlock view, whatever the coins.
    struct Case {
        const char* item;
        int coins;  // too few for the scarf asks for an ad in its place
    };
    for (const Case c : {Case{"Scarf", 500}, Case{"Scarf", 50}, Case{"Muff", 500}}) {
        SCOPED_TRACE(std::string(c.item) + " with " + std::to_string(c.coins) + " coins");
        std::vector<game::ItemWearable*> copies = openBoth(c.item);
        ASSERT_EQ(copies.size(), 2u);
        ASSERT_TRUE(copies[1]->IsLock);
        h.settings().SetInt("Coin", c.coins);
        ASSERT_TRUE(game::UserData::SetUniqueKeyNow(c.item));
        const int views = unlockViews, ads = rewardedRequests, sales = Count("Purchase_success");

        copies[1]->CheckUnlockCondition();
        EXPECT_FALSE(copies[1]->IsLock);
        EXPECT_EQ(game::UserData::Coin(), c.coins);
        EXPECT_EQ(unlockViews, views);
        EXPECT_EQ(rewardedRequests, ads);
        EXPECT_EQ(Count("Purchase_success"), sales);
    }
    // The store's own purchase reads the key under its write lock, whatever the caller saw.
    h.settings().SetInt("Coin", 500);
    h.settings().DeleteKey("Scarf");
    EXPECT_EQ(game::UserData::BuyWithCoins("Scarf", 120), game::UserData::Purchase::Bought);
    EXPECT_EQ(game::UserData::BuyWithCoins("Scarf", 120), game::UserData::Purchase::Owned);
    EXPECT_EQ(h.settings().GetInt("Coin"), 380);
}

}  // namespace
}  // namespace pd::test
