// The doll house's records: the two files' exact form, what a hostile file leaves, the
// photographs' three places, and the furniture kept across a restart.
#include <gtest/gtest.h>

#include "game/dollhouse/DollHouseData.h"
#include "tests/game/dollhouse/HouseFixture.h"

namespace pd::test {
namespace {

using game::DataDollInIndexRoom;
using game::MyJson;
using game::SaveItemDataDollHouse;
namespace dh = game::dollhouse;

// The whole text is compared, so field order and the lack of spaces are part of the file format.
// The brace lists fill a record in the same order: {2, 1, 0} is Id 2, IdSprite 1, IdRoom 0. An
// empty list is written as [] and its field is not left out.
TEST(DollHouseFiles, AreCompactJsonWithTheFieldsInDeclarationOrder) {
    MyJson furniture{{{2, 1, 0}, {0, 3, 5}}};
    EXPECT_EQ(dh::ToJson(furniture),
              R"({"ListDataToJson":[{"Id":2,"IdSprite":1,"IdRoom":0},{"Id":0,"IdSprite":3,"IdRoom":5}]})");
    EXPECT_EQ(dh::ToJson(DataDollInIndexRoom{{0, 3}}), R"({"ListIndexDollInRoom":[0,3]})");
    EXPECT_EQ(dh::ToJson(MyJson{}), R"({"ListDataToJson":[]})");

    // What was written must read back as equal, and the report must say ok, so writer and parser
    // can't drift apart in their field names.
    MyJson back;
    EXPECT_TRUE(dh::ParseMyJson(dh::ToJson(furniture), back).ok);
    EXPECT_EQ(back.ListDataToJson, furniture.ListDataToJson);
    DataDollInIndexRoom photos;
    EXPECT_TRUE(dh::ParseDollList(R"({"ListIndexDollInRoom":[0,3]})", photos).ok);
    EXPECT_EQ(photos.ListIndexDollInRoom, (std::vector<int>{0, 3}));
}

TEST(DollHouseFiles, HostileFurnitureFilesKeepWhatFits) {
    // usable says whether the file could be read as a whole. When it is true, kept may still be
    // empty, because records that don't fit are dropped one at a time.
    struct Case {
        const char* what;
        const char* text;
        bool usable;
        std::vector<SaveItemDataDollHouse> kept;
    };
    // A record is dropped when a field is missing, a string, a fraction or beyond 32 bits, and its
    // neighbours stay. 4294967296 is 2 to the power 32 and would turn into 0 if cut to 32 bits. A
    // spot is the pair of Id and IdRoom, and the later record wins: spot 0 of room 3 is listed
    // with sprite 1 and then 2, and 2 is kept.
    const Case cases[] = {
        {"broken JSON", R"({"ListDataToJson":[{"Id":1,)", false, {}},
        {"a list at the top", R"([{"Id":1,"IdSprite":0,"IdRoom":0}])", false, {}},
        {"the list is a number", R"({"ListDataToJson":7})", false, {}},
        {"empty text", "", false, {}},
        {"a record of strings",
         R"({"ListDataToJson":[{"Id":"1","IdSprite":0,"IdRoom":0},{"Id":2,"IdSprite":1,"IdRoom":1}]})",
         true,
         {{2, 1, 1}}},
        {"a field missing",
         R"({"ListDataToJson":[{"Id":1,"IdRoom":0},{"Id":0,"IdSprite":2,"IdRoom":0}]})",
         true,
         {{0, 2, 0}}},
        {"a number beyond 32 bits", R"({"ListDataToJson":[{"Id":1,"IdSprite":4294967296,"IdRoom":0}]})", true, {}},
        {"a fraction", R"({"ListDataToJson":[{"Id":1.5,"IdSprite":0,"IdRoom":0}]})", true, {}},
        // Out-of-range indices parse: the house checks them against its rooms.
        {"negative and huge indices",
         R"({"ListDataToJson":[{"Id":-1,"IdSprite":0,"IdRoom":2147483647}]})",
         true,
         {{-1, 0, 2147483647}}},
        {"a spot listed twice",
         R"({"ListDataToJson":[{"Id":0,"IdSprite":1,"IdRoom":3},{"Id":0,"IdSprite":2,"IdRoom":3}]})",
         true,
         {{0, 2, 3}}},
    };
    for (const Case& c : cases) {
        MyJson out;
        dh::ReadReport r = dh::ParseMyJson(c.text, out);
        EXPECT_EQ(r.ok, c.usable) << c.what;
        EXPECT_EQ(out.ListDataToJson, c.kept) << c.what;
        // Only the indices wait for the house to judge them; everything else is reported.
        EXPECT_EQ(r.problem.empty(), std::string(c.what) == "negative and huge indices") << c.what;
    }
}

// Unlike furniture, room numbers are judged while parsing, and a repeated room keeps its first
// place: [4,1,4] gives 4, 1. The rooms are 0 to 5, so 6 is dropped along with -2 and 99999999999.
// The text "1" and the value true are not taken as the number 1.
TEST(DollHouseFiles, HostilePhotographListsKeepEachRoomOnce) {
    struct Case {
        const char* what;
        const char* text;
        bool usable;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {"broken JSON", R"({"ListIndexDollInRoom":[1,2)", false, {}},
        {"wrong shape", R"({"ListIndexDollInRoom":{"0":1}})", false, {}},
        {"a room listed twice", R"({"ListIndexDollInRoom":[4,1,4]})", true, {4, 1}},
        {"negative, huge and past the last room", R"({"ListIndexDollInRoom":[-2,99999999999,6,2]})", true, {2}},
        {"not numbers", R"({"ListIndexDollInRoom":["1",null,true,3]})", true, {3}},
    };
    for (const Case& c : cases) {
        DataDollInIndexRoom out;
        dh::ReadReport r = dh::ParseDollList(c.text, out);
        EXPECT_EQ(r.ok, c.usable) << c.what;
        EXPECT_EQ(out.ListIndexDollInRoom, c.kept) << c.what;
        // Each case here loses something, so each must report a problem, also when the rest of the
        // list was usable.
        EXPECT_FALSE(r.problem.empty()) << c.what;
    }
}

using DollHouseTest = HouseFixture;

// InitData must cope with both files being absent: that is a normal first run, so spots show
// sprite 0 and no load failure is logged.
TEST_F(DollHouseTest, TheFirstRunOpensOnTheDefaultsWithNoPhotographs) {
    Launch();
    house->InitData();
    for (int r = 0; r < kRooms; ++r) {
        EXPECT_EQ(Shown(r, 0), 0) << r;
        EXPECT_EQ(Shown(r, 1), 0) << r;
        EXPECT_FALSE(house->Room(r)->IsHasDoll) << r;
    }
    EXPECT_TRUE(house->ListDataConfigs.ListDataToJson.empty());
    EXPECT_TRUE(house->DataDollDataInRoom.ListIndexDollInRoom.empty());
    // Nothing is written until the player does something.
    EXPECT_FALSE(std::filesystem::exists(DataFile("configItem.json")));
    EXPECT_FALSE(std::filesystem::exists(DataFile("listDollData.json")));
    EXPECT_EQ(LogCount("load fail"), 0);
}

// The list in the file is ordered from oldest to newest, and at most three rooms show a
// photograph. With rooms 0, 1 and 2 filled, hanging one in room 3 takes room 0 off the front and
// leaves 1, 2, 3.
TEST_F(DollHouseTest, AFourthPhotographTakesTheOldestDown) {
    Launch();
    house->InitData();
    TakePhoto();
    // One photograph is hung in three rooms, so their keys hold the same index, 0. The second
    // photograph has index 1, which is what room 3 gets below.
    for (int r : {0, 1, 2}) PutPhotoIn(r);
    EXPECT_EQ(RoomsWithPhotos(), (std::vector<int>{0, 1, 2}));
    TakePhoto();
    PutPhotoIn(3);
    EXPECT_EQ(RoomsWithPhotos(), (std::vector<int>{1, 2, 3}));
    // The room taken down has to be emptied in three places: its settings key goes back to -2, its
    // sprite is cleared, and it leaves the saved list.
    EXPECT_EQ(PhotoKey(0), -2);
    EXPECT_EQ(PhotoKey(1), 0);
    EXPECT_EQ(PhotoKey(3), 1);  // the newest photograph
    EXPECT_EQ(house->Room(0)->spriteDoll()->sprite(), nullptr);
    EXPECT_EQ(house->Room(3)->spriteDoll()->sprite(), gm->ListSpriteDoll.back());
    EXPECT_EQ(game::UserData::CountOfDoll(), 3);
    EXPECT_EQ(ReadData("listDollData.json"), R"({"ListIndexDollInRoom":[1,2,3]})");
}

// Room 1 already shows a photograph, so no place is used up and nothing is taken down. Its key
// moves from 0 to 1, and the list stays 0, 1, 2 in its old order.
TEST_F(DollHouseTest, ANewPhotographInARoomThatShowsOneReplacesItAlone) {
    Launch();
    house->InitData();
    TakePhoto();
    for (int r : {0, 1, 2}) PutPhotoIn(r);
    TakePhoto();
    PutPhotoIn(1);
    EXPECT_EQ(RoomsWithPhotos(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(house->Room(1)->spriteDoll()->sprite(), gm->ListSpriteDoll.back());
    EXPECT_EQ(PhotoKey(1), 1);
    EXPECT_EQ(game::UserData::CountOfDoll(), 3);
    EXPECT_EQ(ReadData("listDollData.json"), R"({"ListIndexDollInRoom":[0,1,2]})");
    // The same room again and again never counts more than the rooms that show one.
    for (int i = 0; i < 3; ++i) PutPhotoIn(0);
    EXPECT_EQ(game::UserData::CountOfDoll(), 3);
    // Hanging in room 0 three more times did not make it the newest: it is still at the front of
    // the list, so it is the one that gives way to room 4.
    PutPhotoIn(4);
    EXPECT_EQ(RoomsWithPhotos(), (std::vector<int>{1, 2, 4}));
}

TEST_F(DollHouseTest, WithoutAPhotographThePutControlHangsNothing) {
    Launch();
    house->InitData();
    PutPhotoIn(2);
    EXPECT_TRUE(RoomsWithPhotos().empty());
    EXPECT_EQ(PhotoKey(2), -2);
    EXPECT_FALSE(std::filesystem::exists(DataFile("listDollData.json")));
}

// Room 6 is past the last room, 5. The records are applied in file order, so room 1 gets its
// sprite 2, the second record stops the loading, and room 2 keeps the default 0 although its
// record is sound.
TEST_F(DollHouseTest, ARecordThatDoesNotFitStopsTheLoadingThere) {
    WriteData("configItem.json", R"({"ListDataToJson":[{"Id":0,"IdSprite":2,"IdRoom":1},)"
                                 R"({"Id":1,"IdSprite":3,"IdRoom":6},{"Id":1,"IdSprite":1,"IdRoom":2}]})");
    Launch();
    house->InitData();
    EXPECT_EQ(Shown(1, 0), 2);  // before the misfit: applied
    EXPECT_EQ(Shown(2, 1), 0);  // after it: not this time
    EXPECT_EQ(LogCount("load fail"), 1);
    EXPECT_EQ(LogCount("configItem.json"), 1);
    // The next save writes what fits, the later record included.
    Select(0);
    // The spot has to be chosen before SaveDataItem, which takes the sprite number alone and gets
    // the spot and room from the current selection.
    house->Room(0)->ItemSelected = house->Room(0)->spot(0);
    house->SaveDataItem(3);
    // The misfit for room 6 is gone, the record for room 2 that was not shown is still there, and
    // the new one is added last as Id 0, IdSprite 3, IdRoom 0.
    EXPECT_EQ(ReadData("configItem.json"), R"({"ListDataToJson":[{"Id":0,"IdSprite":2,"IdRoom":1},)"
                                           R"({"Id":1,"IdSprite":1,"IdRoom":2},{"Id":0,"IdSprite":3,"IdRoom":0}]})");
}

// Damage in one place must not spread: coins and level come from the settings, and so does the
// photograph in room 2. Each case goes through a launch that fills the settings, a restart on the
// bad files, and then saves that must leave both files readable.
TEST_F(DollHouseTest, HostileFilesNeverCostTheOtherData) {
    struct Case {
        const char* what;
        const char* furniture;
        const char* photos;
    };
    const Case cases[] = {
        {"broken JSON", R"({"ListDataToJson":[{"Id":0)", R"({"ListIndexDollInRoom":[)"},
        {"wrong shape", R"({"Data":[1,2]})", R"([0,1])"},
        {"negative and huge indices",
         R"({"ListDataToJson":[{"Id":-1,"IdSprite":0,"IdRoom":0},{"Id":0,"IdSprite":99999,"IdRoom":0}]})",
         R"({"ListIndexDollInRoom":[-5,2147483647]})"},
        {"a room listed twice",
         R"({"ListDataToJson":[{"Id":0,"IdSprite":1,"IdRoom":4},{"Id":0,"IdSprite":3,"IdRoom":4}]})",
         R"({"ListIndexDollInRoom":[2,2,2]})"},
        {"binary rubbish", "\x89PNG\r\n\x1a\n\xff\xfe", "\xff\xfe\x00\x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A player with coins, a level and a photograph in room 2 (the settings hold it).
        Launch();
        game::UserData::SetCoin(120);
        game::UserData::SetCurrentLevel(7);
        game::UserData::SetInt("doll_in_room2", 0);
        // The game is shut down before the bad files are written, so they are what the next Launch
        // finds on disk.
        Quit();
        WriteData("configItem.json", c.furniture);
        WriteData("listDollData.json", c.photos);
        Launch();
        house->InitData();
        EXPECT_EQ(game::UserData::Coin(), 120);
        EXPECT_EQ(game::UserData::CurrentLevel(), 7);
        // The photograph files in these cases name other rooms, repeat room 2 or can't be read,
        // yet the list must come out as room 2 alone. It has to follow the doll_in_room2 key,
        // which holds photograph 0.
        EXPECT_EQ(house->DataDollDataInRoom.ListIndexDollInRoom, std::vector<int>{2});
        EXPECT_EQ(game::UserData::CountOfDoll(), 1);
        // Even for a record with sprite 99999 or Id -1, each of the two spots must still show a
        // sprite index of 0 or more.
        for (int r = 0; r < kRooms; ++r)
            for (int s = 0; s < 2; ++s) EXPECT_GE(Shown(r, s), 0);
        EXPECT_LE(LogCount("configItem.json"), 1);
        EXPECT_LE(LogCount("listDollData.json"), 1);
        // The next saves write clean files that read back whole.
        Select(5);
        house->Room(5)->ItemSelected = house->Room(5)->spot(1);
        house->SaveDataItem(3);
        TakePhoto();
        PutPhotoIn(5);
        MyJson furniture;
        DataDollInIndexRoom photos;
        dh::ReadReport fr = dh::ReadMyJson(DataFile("configItem.json"), furniture);
        dh::ReadReport pr = dh::ReadDollList(DataFile("listDollData.json"), photos);
        EXPECT_TRUE(fr.ok && fr.problem.empty()) << fr.problem;
        EXPECT_TRUE(pr.ok && pr.problem.empty()) << pr.problem;
        // The photograph that survived from the settings comes first and the new one in room 5
        // follows, so the save after a bad file keeps what was recovered.
        EXPECT_EQ(photos.ListIndexDollInRoom, (std::vector<int>{2, 5}));
        for (const auto& rec : furniture.ListDataToJson) {
            EXPECT_GE(rec.IdRoom, 0);
            EXPECT_LT(rec.IdRoom, kRooms);
            EXPECT_GE(rec.Id, 0);
        }
        Quit();
        // The settings are deleted after quitting so that the next case doesn't inherit this one's
        // keys, such as the photograph just hung in room 5. The two JSON files need no removal,
        // since the next case overwrites them.
        std::filesystem::remove(DataFile("settings.db"));
    }
}

// The second Launch stands for the restart. What is checked after it can come just from the files
// and settings written before, apart from the sprite that the test hands to the room itself.
TEST_F(DollHouseTest, FurnitureAndPhotographsComeBackAfterARestart) {
    Launch();
    house->InitData();
    Select(3);
    house->Room(3)->ItemSelected = house->Room(3)->spot(1);
    house->SaveDataItem(2);
    // The record is replaced by spot and room, so saving sprite 2 and then 3 leaves a single
    // record holding 3.
    house->SaveDataItem(3);  // the same spot again replaces its record
    TakePhoto();
    PutPhotoIn(3);
    EXPECT_EQ(ReadData("configItem.json"), R"({"ListDataToJson":[{"Id":1,"IdSprite":3,"IdRoom":3}]})");

    Launch();
    // A photograph is taken again because the sprite list is indexed at 0 below and needs an entry
    // there after the restart.
    TakePhoto();
    house->InitData();
    house->SetDollInRoom(3, gm->ListSpriteDoll[0]);  // what the HUD does from the settings on opening
    EXPECT_EQ(Shown(3, 1), 3);
    // The neighbouring spot was not changed before the restart, so it must show the default 0;
    // restoring spot 1 must not spill over to it.
    EXPECT_EQ(Shown(3, 0), 0);
    EXPECT_EQ(PhotoKey(3), 0);
    EXPECT_EQ(house->DataDollDataInRoom.ListIndexDollInRoom, std::vector<int>{3});
    EXPECT_EQ(RoomsWithPhotos(), std::vector<int>{3});
}

}  // namespace
}  // namespace pd::test
