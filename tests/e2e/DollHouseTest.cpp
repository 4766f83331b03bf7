// The doll house through the real binary: a player back after three chapters (three
// photographs on disk) is taken in by the autoplayer, which furnishes a spot and hangs the
// newest photograph; a second start shows the same variant and photograph, and both of the
// house's files read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "PlayerFiles.h"
#include "RunGame.h"
#include "engine/store/Png.h"

namespace {

void Seed(const std::filesystem::path& dir) {
    SeedSettings(dir, {{"CurrentLevel", 4}, {"Unlock_", 3}, {"Coin", 300}, {"IsFirstOpen", 1}, {"IsPlayed", 1}});
    // The chapters' photographs, at the size the doll's camera takes them.
    std::filesystem::create_directories(dir / "CaptureImage");
    for (int n = 0; n < 3; ++n) {
        pd::PngImage img;
        img.width = 720;
        img.height = 1080;
        img.rgba.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4,
                        static_cast<std::uint8_t>(120 + 40 * n));
        ASSERT_TRUE(pd::SavePng(dir / "CaptureImage" / ("CameraScreenShot" + std::to_string(n) + ".png"), img));
    }
}

std::string Tail(const std::string& s) {
    return s.substr(s.size() > 3000 ? s.size() - 3000 : 0);
}

}  // namespace

TEST(DollHouseE2E, AFurnishedSpotAndAHungPhotographAreThereAfterARestart) {
    namespace fs = std::filesystem;
    fs::path dir = MakeTempDir();
    Seed(dir);
    const std::vector<std::string> common = {"--headless", "--size", "270x480", "--data-dir", dir.string(), "--consent",
                                             "accept",     "--ads",  "fill",    "--autoplay", "--seed",     "3"};
    // The home diary after the third chapter: the visit.
    std::vector<std::string> first = common;
    for (const char* a : {"--run-for", "30", "--log"}) first.push_back(a);
    first.push_back((dir / "first.log").string());
    GameRun r = RunGame(first, 280);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log1 = ReadAll(dir / "first.log");
    ASSERT_NE(log1.find("visit the doll house"), std::string::npos) << Tail(log1);
    ASSERT_NE(log1.find("hang the newest photograph"), std::string::npos) << Tail(log1);

    // Both files are whole, compact and of their record's shape.
    auto furniture = nlohmann::ordered_json::parse(ReadAll(dir / "configItem.json"), nullptr, false);
    auto photos = nlohmann::ordered_json::parse(ReadAll(dir / "listDollData.json"), nullptr, false);
    ASSERT_FALSE(furniture.is_discarded());
    ASSERT_FALSE(photos.is_discarded());
    EXPECT_EQ(ReadAll(dir / "configItem.json"), furniture.dump());
    ASSERT_TRUE(furniture["ListDataToJson"].is_array());
    ASSERT_FALSE(furniture["ListDataToJson"].empty());
    const auto& rec = furniture["ListDataToJson"].back();
    ASSERT_TRUE(rec["Id"].is_number_integer() && rec["IdSprite"].is_number_integer() &&
                rec["IdRoom"].is_number_integer());
    EXPECT_EQ(ReadAll(dir / "listDollData.json"), photos.dump());
    ASSERT_EQ(photos["ListIndexDollInRoom"].size(), 1u);
    const int room = photos["ListIndexDollInRoom"][0].get<int>();
    const long long photo = SettingInt(dir / "settings.db", "doll_in_room" + std::to_string(room));
    EXPECT_EQ(photo, 2);  // the newest of the three

    // Started again: the visit opens the house, which shows what the files and settings hold.
    std::vector<std::string> second = common;
    for (const char* a : {"--run-for", "30", "--log"}) second.push_back(a);
    second.push_back((dir / "second.log").string());
    r = RunGame(second, 200);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log2 = ReadAll(dir / "second.log");
    const std::string spot = "{room " + std::to_string(rec["IdRoom"].get<int>()) + ", spot " +
                             std::to_string(rec["Id"].get<int>()) + ", variant " +
                             std::to_string(rec["IdSprite"].get<int>()) + "}=Art/house/";
    const auto at = log2.find(spot);
    ASSERT_NE(at, std::string::npos) << Tail(log2);
    const std::string shown =
        log2.substr(at + spot.size(), log2.find_first_of(" \n", at + spot.size()) - at - spot.size());
    EXPECT_TRUE(shown.ends_with("_" + std::to_string(rec["IdSprite"].get<int>()))) << shown;
    EXPECT_NE(log2.find("doll house: room " + std::to_string(room) + " shows photograph CameraScreenShot" +
                        std::to_string(photo)),
              std::string::npos)
        << Tail(log2);
    EXPECT_EQ(log2.find("load fail"), std::string::npos);
}
