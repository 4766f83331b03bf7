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

}  // namespace
}  // namespace pd::test
