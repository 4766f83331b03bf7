/*
 * These tests pin how a player's progress is kept as keyed values in the settings store.
 * UserData's static calls write and read the same store that the fixture exposes through db(), so
 * a test can write by one route and check by the other. The instance methods add per-catalog
 * unlock records, and a UserData component seeds the room keys on its first frame. The later tests
 * feed in damaged or extreme values and check that reads give usable answers, warn once and leave
 * the stored value alone, while level recovery does rewrite its key.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"

using namespace pd;
using namespace pd::game;
using pd::test::CoreServices;

namespace {

// GoogleTest builds a new fixture for each test, so keys written in one test don't reach the next.
// The UserData calls take no store argument; they reach the one owned by this CoreServices.
class UserDataTest : public ::testing::Test {
protected:
    CoreServices s;
    SettingsStore& db() { return s.settings(); }
};

TEST_F(UserDataTest, FreshInstallReadsTheDefaultsAndCreatesNoKey) {
    EXPECT_EQ(UserData::CurrentLevel(), 1);
    EXPECT_EQ(UserData::Coin(), 0);
    EXPECT_TRUE(UserData::IsSound());
    EXPECT_TRUE(UserData::IsMusic());
    EXPECT_TRUE(UserData::IsVibrate());
    EXPECT_EQ(UserData::LevelUnLockNextRoom(), 2);
    EXPECT_EQ(UserData::StoryConsecutive(), 1);
    EXPECT_EQ(UserData::BattleConsecutive(), 1);
    EXPECT_EQ(UserData::CurrentDialogSet(), 1);
    EXPECT_EQ(UserData::ModelIndex(), 0);
    EXPECT_EQ(UserData::LastScene(), 0);
    EXPECT_EQ(UserData::TimeDailyReward(), "");
    EXPECT_FALSE(UserData::IsNotifyNewCollection());
    EXPECT_FALSE(UserData::FirstClickSkip());
    EXPECT_EQ(UserData::CaptureDoll(), 0);
    // An unset collection slot reads as -1, which keeps it apart from a slot that holds index 0.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(UserData::GetCollectionData(i), -1);
    EXPECT_FALSE(UserData::CheckUniqueKey("IsTutMakeup"));
    // Reading never creates a key.
    for (const char* k : {"CurrentLevel", "Coin", "IsSound", "levelUnlockNextRoom", "CollectionItemData0"})
        EXPECT_FALSE(db().HasKey(k)) << k;
}

// Each property under its exact key text: a typo here would lose a player's progress.
TEST_F(UserDataTest, EveryPropertyWritesItsExactKey) {
    struct Row {
        const char* key;
        std::function<void()> write;
        int stored;
    };
    // Flags are stored as the integers 0 and 1. The sound and music rows write false because both
    // default to true. The vibrate row writes its default, so there it is the HasKey check that
    // shows a write took place.
    const std::vector<Row> rows = {
        {"CurrentLevel", [] { UserData::SetCurrentLevel(7); }, 7},
        {"SelectedModelIndex", [] { UserData::SetModelIndex(3); }, 3},
        {"BookTutStage", [] { UserData::SetBookTutStage(2); }, 2},
        {"LastRateLevel", [] { UserData::SetLastRateLevel(5); }, 5},
        {"BattleCount", [] { UserData::SetBattleCount(4); }, 4},
        {"Coin", [] { UserData::SetCoin(250); }, 250},
        {"IsSound", [] { UserData::SetIsSound(false); }, 0},
        {"IsMusic", [] { UserData::SetIsMusic(false); }, 0},
        {"IsVibrate", [] { UserData::SetIsVibrate(true); }, 1},
        {"StoryConsecutive", [] { UserData::SetStoryConsecutive(3); }, 3},
        {"BattleConsecutive", [] { UserData::SetBattleConsecutive(2); }, 2},
        {"LastScene", [] { UserData::SetLastScene(2); }, 2},
        {"CurrentDialogSet", [] { UserData::SetCurrentDialogSet(6); }, 6},
        {"DailyRewardCount", [] { UserData::SetDailyRewardCount(9); }, 9},
        {"NotifyNewCollection", [] { UserData::SetIsNotifyNewCollection(true); }, 1},
        {"first_skip", [] { UserData::SetFirstClickSkip(true); }, 1},
        {"languageId", [] { UserData::SetLanguageId(1); }, 1},
        {"checkLanguage", [] { UserData::SetCheckLanguage(1); }, 1},
        {"Unlock_", [] { UserData::SetCaptureDoll(3); }, 3},
        {"index_unlock", [] { UserData::SetIndexUnlockRoom(2); }, 2},
        {"levelUnlockNextRoom", [] { UserData::SetLevelUnLockNextRoom(4); }, 4},
        {"countOfDoll", [] { UserData::SetCountOfDoll(1); }, 1},
        {"CollectionItemData2", [] { UserData::SetCollectionData(2, 11); }, 11},
        {"Step_Flip_Page", [] { UserData::SetUniqueKey("Step_Flip_Page"); }, 1},
    };
    for (const Row& r : rows) {
        r.write();
        EXPECT_TRUE(db().HasKey(r.key)) << r.key;
        // The fallback -999 matches no row's stored value, so a key that is missing can't pass as
        // a correct one.
        EXPECT_EQ(db().GetInt(r.key, -999), r.stored) << r.key;
    }
    UserData::SetTimeDailyReward("05/17/2026 14:03:09");
    EXPECT_EQ(db().GetString("TimeDailyReward"), "05/17/2026 14:03:09");
    // The slot number is appended to the key prefix: slot 2 was written as CollectionItemData2 in
    // the table above and must be read from the same place.
    EXPECT_EQ(UserData::GetCollectionData(2), 11);
    EXPECT_TRUE(UserData::CheckUniqueKey("Step_Flip_Page"));
}

// Key texts and enum numbers are pinned together here, so renaming a key or inserting an
// enumerator before one of these fails the test. EXPECT_STREQ compares the characters, not the
// pointers.
TEST_F(UserDataTest, KeyTextsOfTheConfiguration) {
    EXPECT_STREQ(Configs::IS_FIST_OPEN, "IsFirstOpen");
    EXPECT_STREQ(Configs::CAPTURE_DOLL, Configs::PREFIX_DATA_UNLOCK);
    EXPECT_STREQ(Configs::CAPTURE_DOLL, "Unlock_");
    EXPECT_STREQ(Configs::DOLL_IN_ROOM, "doll_in_room");
    EXPECT_STREQ(Configs::COLLECTION_ITEM_DATA, "CollectionItemData");
    EXPECT_STREQ(Configs::LANGUAGE_ID, "languageId");
    EXPECT_EQ(static_cast<int>(Configs::SOUND_INDEX::REWARD_APPEAR), 27);
    EXPECT_EQ(static_cast<int>(Configs::TYPE_ITEM_DOLL_HOUSE::PLANT), 21);
    EXPECT_EQ(static_cast<int>(Configs::SLOT_ID::PROP_RIGHT), 13);
    EXPECT_EQ(static_cast<int>(Configs::EVEN_TYPE::REMOTE_FETCHED), 4);
    // Levels past ten replay the chapters.
    EXPECT_EQ(Configs::StoryIdForLevel(10), 10);
    EXPECT_EQ(Configs::StoryIdForLevel(11), 1);
    EXPECT_EQ(Configs::StoryIdForLevel(1), 1);
}

// The wrap happens on writing, so the store itself holds the wrapped number: 11 is saved as 1,
// while 10 is still in range and is saved as it is.
TEST_F(UserDataTest, DialogSetWrapsAboveTen) {
    UserData::SetCurrentDialogSet(11);
    EXPECT_EQ(db().GetInt("CurrentDialogSet", -1), 1);
    UserData::SetCurrentDialogSet(10);
    EXPECT_EQ(db().GetInt("CurrentDialogSet", -1), 10);
}

// The values are put in the store directly because the setters write just 0 or 1. Both 2 and -1
// must read as no, so the test is for equality with 1 and not for being non-zero.
TEST_F(UserDataTest, FlagsReadYesOnlyForExactlyOne) {
    db().SetInt("IsSound", 2);
    EXPECT_FALSE(UserData::IsSound());
    db().SetInt("IsSound", -1);
    EXPECT_FALSE(UserData::IsSound());
    db().SetInt("IsSound", 1);
    EXPECT_TRUE(UserData::IsSound());
    db().SetInt("IsMusic", 0);
    EXPECT_FALSE(UserData::IsMusic());
    db().SetInt("IsRated", 2);
    EXPECT_FALSE(UserData::CheckUniqueKey("IsRated"));
}

TEST_F(UserDataTest, UnlockRecordsAreCompactAndKeptApartFromThePhotographCount) {
    GameObject* go = s.world().CreateGameObject("UserData");
    UserData* ud = go->AddComponent<UserData>();
    // The photograph count sits under the bare key "Unlock_", and a catalog's record under that
    // same text plus the catalog name. The count is set first so the end of the test can show that
    // saving Chair did not touch it.
    UserData::SetCaptureDoll(5);
    EXPECT_FALSE(ud->CheckUnlockData("Chair", 4));
    EXPECT_FALSE(db().HasKey("Unlock_Chair"));
    ud->SaveUnlockData("Chair", 4);
    EXPECT_EQ(db().GetString("Unlock_Chair"), R"({"Data":[4]})");
    EXPECT_FALSE(ud->CheckUnlockData("Chair", 9));
    ud->SaveUnlockData("Chair", 9);
    // A new id is added at the end of the list, so 4 and then 9 gives [4,9]; the exact text also
    // pins that no spaces are written.
    EXPECT_EQ(db().GetString("Unlock_Chair"), R"({"Data":[4,9]})");
    EXPECT_TRUE(ud->CheckUnlockData("Chair", 4));
    EXPECT_TRUE(ud->CheckUnlockData("Chair", 9));
    EXPECT_FALSE(ud->CheckUnlockData("Bed", 4));  // another catalog has its own record
    EXPECT_TRUE(ud->cacheUnlock().empty());
    EXPECT_EQ(UserData::CaptureDoll(), 5);  // the bare "Unlock_" count is untouched
    EXPECT_EQ(db().GetString("Unlock_Chair"), R"({"Data":[4,9]})");
}

TEST_F(UserDataTest, DamagedUnlockRecordReadsAsEmptyIsLoggedOnceAndIsNotRewrittenByReading) {
    GameObject* go = s.world().CreateGameObject("UserData");
    UserData* ud = go->AddComponent<UserData>();
    // In order: text cut off in mid-list, a string where the list belongs, a fraction, a list
    // without its enclosing object, a number beyond 32 bits, and text that is not JSON.
    const std::vector<std::string> bad = {R"({"Data":[4,)", R"({"Data":"4"})",           R"({"Data":[4.5]})",
                                          R"([4,9])",       R"({"Data":[99999999999]})", "garbage"};
    for (const std::string& text : bad) {
        db().SetString("Unlock_Lamp", text);
        // The log is cleared for each text although the key stays the same, so a new damaged value
        // under a known key has to be reported again. The two checks that follow share that one
        // report.
        s.harness.ClearLog();
        EXPECT_FALSE(ud->CheckUnlockData("Lamp", 4)) << text;
        EXPECT_FALSE(ud->CheckUnlockData("Lamp", 4)) << text;
        int lines = 0;
        for (auto& l : s.harness.logLines()) lines += l.find("Unlock_Lamp") != std::string::npos;
        EXPECT_EQ(lines, 1) << text;
        EXPECT_EQ(db().GetString("Unlock_Lamp"), text);
    }
    // The player's next unlock starts the record afresh.
    ud->SaveUnlockData("Lamp", 2);
    EXPECT_EQ(db().GetString("Unlock_Lamp"), R"({"Data":[2]})");
}

TEST_F(UserDataTest, RoomSeedsOnTheFirstFrameAndSurviveASecondStart) {
    // Stored before the component exists, so seeding has to tell a room that already has a value
    // from one without a key. The value 0 is a real photograph index and must survive; empty rooms
    // get -2.
    db().SetInt("doll_in_room3", 0);  // room 3 already shows photograph 0
    s.world().CreateGameObject("UserData")->AddComponent<UserData>();
    EXPECT_FALSE(db().HasKey("doll_in_room0"));  // not before the first frame
    s.harness.Step();
    // The fallback 99 is neither a seed nor an index used here, so a room that was not seeded
    // shows up as a failure. The range ends at room 5, as the check for room 6 confirms.
    for (int r = 0; r < 6; ++r) EXPECT_EQ(db().GetInt("doll_in_room" + std::to_string(r), 99), r == 3 ? 0 : -2) << r;
    EXPECT_FALSE(db().HasKey("doll_in_room6"));

    db().SetInt("doll_in_room1", 2);
    s.world().Clear();
    // The world is emptied before the settings are reopened, and a new component then runs its
    // first frame on the reopened store. Room 1 must keep the 2 written after the first seeding,
    // which shows that seeding fills gaps and doesn't reset.
    s.harness.ReopenSettings();
    s.world().CreateGameObject("UserData")->AddComponent<UserData>();
    s.harness.Step();
    EXPECT_EQ(db().GetInt("doll_in_room1", 99), 2);
    EXPECT_EQ(db().GetInt("doll_in_room3", 99), 0);
    EXPECT_EQ(db().GetInt("doll_in_room5", 99), -2);
}

TEST_F(UserDataTest, CoinWriteRaisesCoinChanged) {
    s.world().BeginConstruction();
    GameObject* go = s.world().CreateGameObject("GameManager");
    auto* ui = go->AddComponent<pd::test::FakeUi>();
    auto* gm = go->AddComponent<GameManager>();
    // Switching the manager off has to happen between BeginConstruction and EndConstruction, while
    // the objects are still being put together; after that its boot could already have begun.
    gm->SetEnabled(false);  // the event hub only, no boot
    s.world().EndConstruction();
    int heard = 0;
    // The handler reads the balance back while the event is being raised, so the test fails if the
    // event is raised ahead of the write.
    gm->OnCoinChanged.Connect([&] {
        ++heard;
        EXPECT_EQ(UserData::Coin(), 300);  // stored before the event
    });
    UserData::SetCoin(300);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(ui->coinUpdates, 1);
}

TEST_F(UserDataTest, SumsStayInRangeAndOutOfRangeValuesReadClampedWithAWarningNamingTheKey) {
    // Counts log lines that contain the text; a line that has it twice still counts as one.
    auto warned = [&](const std::string& text) {
        int n = 0;
        for (auto& l : s.harness.logLines()) n += l.find(text) != std::string::npos;
        return n;
    };
    // A pay-out on top of a balance near the top stays at the top instead of wrapping.
    db().SetInt("Coin", 2147483600);
    // 2147483600 + 100 is 2147483700, which is 53 above INT_MAX, so the sum is held at 2147483647
    // and that value is what gets stored.
    EXPECT_TRUE(UserData::AddCoins(100));
    EXPECT_EQ(UserData::Coin(), INT_MAX);
    EXPECT_EQ(db().GetInt("Coin"), INT_MAX);
    EXPECT_EQ(Utils::SaturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(Utils::SaturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(Utils::SaturatingAdd(-5, 3), -2);

    struct Row {
        const char* key;
        int stored;
        std::function<int()> read;
        int reads;
    };
    // Coins and counts have a floor of 0, while the level and the two streaks start at 1 and have
    // a floor of 1. CurrentLevel appears with both -1 and 0 because a different bad value under
    // the same key gets its own warning.
    const Row rows[] = {
        {"Coin", -1, [] { return UserData::Coin(); }, 0},
        {"CurrentLevel", -1, [] { return UserData::CurrentLevel(); }, 1},
        {"CurrentLevel", 0, [] { return UserData::CurrentLevel(); }, 1},
        {"StoryConsecutive", INT_MIN, [] { return UserData::StoryConsecutive(); }, 1},
        {"BattleConsecutive", 0, [] { return UserData::BattleConsecutive(); }, 1},
        {"DailyRewardCount", -3, [] { return UserData::DailyRewardCount(); }, 0},
        {"Unlock_", -2, [] { return UserData::CaptureDoll(); }, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.key) + "=" + std::to_string(r.stored));
        db().SetInt(r.key, r.stored);
        EXPECT_EQ(r.read(), r.reads);
        EXPECT_EQ(r.read(), r.reads);
        // The log is not cleared between rows. The key and the stored number in the text are what
        // tie a warning to its row, so that CurrentLevel=-1 and CurrentLevel=0 are counted apart.
        const std::string line =
            "'" + std::string(r.key) + "' in settings.db holds " + std::to_string(r.stored) + ", out of range";
        EXPECT_EQ(warned(line), 1);               // once, however often it is read
        EXPECT_EQ(db().GetInt(r.key), r.stored);  // reading changes nothing stored
    }
    // A count at the top is raised no further.
    db().SetInt("CurrentLevel", INT_MAX);
    UserData::SetCurrentLevel(Utils::SaturatingAdd(UserData::CurrentLevel(), 1));
    EXPECT_EQ(UserData::CurrentLevel(), INT_MAX);
}

TEST_F(UserDataTest, ADamagedLevelIsRecoveredFromTheFinishedChaptersAndThePhotographs) {
    struct Row {
        const char* what;
        std::function<void()> damage;
        std::vector<int> finished;
        int photos;
        int recovered;  // 0: the stored level was sound
    };
    // The expected level fits the larger of two figures: the last finished chapter plus one, and
    // the photograph count. Chapters to 5 with 5 photographs give 6; chapters to 3 with 5
    // photographs give 5, not 4; with neither, the result is 1. A missing key is not damage and
    // returns 0, as a sound level does.
    const Row rows[] = {
        {"text", [&] { db().SetString("CurrentLevel", "six"); }, {1, 2, 3, 4, 5}, 5, 6},
        {"zero", [&] { db().SetInt("CurrentLevel", 0); }, {1, 2, 3}, 5, 5},  // photo 4 taken, chapter 5 open
        {"negative, nothing else", [&] { db().SetInt("CurrentLevel", -1); }, {}, 0, 1},
        {"sound", [&] { db().SetInt("CurrentLevel", 4); }, {1, 2, 3}, 3, 0},
        {"missing", [&] { db().DeleteKey("CurrentLevel"); }, {}, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The store is emptied before the damage is applied, since finished chapters left from an
        // earlier row would raise the recovered level of the next one.
        db().DeleteAll();
        r.damage();
        for (int n : r.finished) db().SetInt("Finish_story_" + std::to_string(n), 1);
        // If the number were read up to the first letter, this key would count as chapter 9 and
        // raise the recovered level to 10.
        db().SetInt("Finish_story_9x", 1);  // not a level
        db().SetInt("Unlock_", r.photos);
        EXPECT_EQ(UserData::RecoverLevel(), r.recovered);
        if (r.recovered > 0) {
            EXPECT_EQ(db().GetInt("CurrentLevel", -9), r.recovered);
        }
    }
}

}  // namespace
