// A new player through the real binary, played by the built-in autoplayer: doll selection,
// chapters 1 and 2 from dressing to the completion pop-up, then the home diary of chapter 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlayerFiles.h"
#include "RunGame.h"
#include "engine/store/Png.h"

namespace {

std::vector<std::string> EventNames(const std::filesystem::path& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains("name")) names.push_back(j["name"].get<std::string>());
    }
    return names;
}

}  // namespace

TEST(StoryE2E, AutoplayFromAFreshInstallPlaysTwoChaptersToTheHomeDiaryOfTheThird) {
    namespace fs = std::filesystem;
    fs::path dir = MakeTempDir();
    // Long enough for both chapters and the home diary of the third (the game holds still
    // behind each full-screen ad); too short to finish it.
    GameRun r = RunGame({"--headless", "--size", "270x480", "--data-dir", dir.string(), "--consent", "accept", "--ads",
                         "fill", "--autoplay", "--seed", "1", "--run-for", "118"},
                        280);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string log = ReadAll(dir / "paperdoll.log");

    EXPECT_EQ(SettingInt(dir / "settings.db", "CurrentLevel"), 3)
        << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);

    // The two photographs are there and decode.
    for (int n : {0, 1}) {
        auto photo = pd::LoadPng((dir / "CaptureImage" / ("CameraScreenShot" + std::to_string(n) + ".png")).string());
        ASSERT_TRUE(photo) << n;
        EXPECT_EQ(photo->width, 720);
        EXPECT_EQ(photo->height, 1080);
    }

    // Level analytics in order.
    std::vector<std::string> levels;
    bool bought = false;
    for (const std::string& e : EventNames(dir / "analytics.jsonl")) {
        if (e.rfind("start_level_", 0) == 0 || e.rfind("win_level_", 0) == 0) levels.push_back(e);
        bought = bought || e == "Purchase_success";
    }
    ASSERT_GE(levels.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(levels.begin(), levels.begin() + 4),
              (std::vector<std::string>{"start_level_1", "win_level_1", "start_level_2", "win_level_2"}));
    EXPECT_EQ(std::count(levels.begin(), levels.end(), "win_level_3"), 0);

    // Coins: two declined completion pop-ups pay 100 each; the autoplayer buys nothing.
    EXPECT_FALSE(bought);
    EXPECT_EQ(SettingInt(dir / "settings.db", "Coin"), 200);

    // The home diary came back after each chapter, the third time on chapter 3's pages, and a
    // HUD button took the player on (after the second chapter, the battle's); nothing the game
    // loads was missing.
    size_t afterWin2 = log.find("win_level_2");
    ASSERT_NE(afterWin2, std::string::npos);
    EXPECT_NE(log.find("s: enter a battle", afterWin2), std::string::npos);
    EXPECT_EQ(log.find("not found"), std::string::npos);
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    fs::remove_all(dir);
}

// Chapter 2's makeup step played by the autoplayer: the photograph shows the cheek colour on
// both cheeks, where chapter 1's photograph of the same doll had none.
TEST(StoryE2E, TheChapterTwoPhotographShowsTheMakeupOnTheCheeks) {
    namespace fs = std::filesystem;
    fs::path dir = MakeTempDir();
    GameRun r = RunGame({"--headless", "--size", "270x480", "--data-dir", dir.string(), "--consent", "accept", "--ads",
                         "fill", "--autoplay", "--seed", "1", "--run-for", "80"},
                        280);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string log = ReadAll(dir / "paperdoll.log");
    for (const char* step :
         {"take a makeup piece: Palette", "take a makeup piece: Lipstick", "take a makeup piece: Eyes"})
        ASSERT_NE(log.find(step), std::string::npos) << step;
    size_t at = log.find("take a makeup piece: Palette") + std::string("take a makeup piece: Palette").size();
    int palette = log[at] - '0';
    // The palettes' colours, in the kit's order.
    const int colours[4][3] = {{0xff, 0xa8, 0x89}, {0xff, 0x7f, 0xaa}, {0xff, 0x7b, 0x6b}, {0xd9, 0x7e, 0xe6}};
    ASSERT_TRUE(palette >= 0 && palette < 4) << palette;
    const int* c = colours[palette];

    auto before = pd::LoadPng((dir / "CaptureImage" / "CameraScreenShot0.png").string());
    auto after = pd::LoadPng((dir / "CaptureImage" / "CameraScreenShot1.png").string());
    ASSERT_TRUE(before && after);
    ASSERT_EQ(before->width, after->width);
    auto dist = [c](const std::vector<std::uint8_t>& px, size_t i) {
        double s = 0;
        for (int k = 0; k < 3; ++k) s += std::pow(double(px[i + static_cast<size_t>(k)]) - c[k], 2);
        return std::sqrt(s);
    };
    // Pixels inside a cheek's box that moved towards the cheek colour and are close to it.
    auto tinted = [&](double x0, double x1, double y0, double y1) {
        int n = 0;
        for (int y = int(y0 * after->height); y < int(y1 * after->height); ++y)
            for (int x = int(x0 * after->width); x < int(x1 * after->width); ++x) {
                size_t i = static_cast<size_t>((y * after->width + x) * 4);
                double d1 = dist(after->rgba, i), d0 = dist(before->rgba, i);
                if (d1 < 80 && d1 < d0 - 20) ++n;
            }
        return n;
    };
    EXPECT_GE(tinted(0.42, 0.47, 0.28, 0.31), 20) << "left cheek";
    EXPECT_GE(tinted(0.55, 0.60, 0.28, 0.31), 20) << "right cheek";
    // Beside the face (over the hair) the colour does not land.
    EXPECT_LT(tinted(0.30, 0.35, 0.28, 0.31), 5);
}

// After the second chapter the autoplayer enters a battle from the home diary, plays it to the
// result and goes back to the home diary; a win's coins are stored with the chapters'.
TEST(StoryE2E, AutoplayEntersABattleAfterTheSecondChapterAndComesHome) {
    namespace fs = std::filesystem;
    fs::path dir = MakeTempDir();
    GameRun r = RunGame({"--headless", "--size", "270x480", "--data-dir", dir.string(), "--consent", "accept", "--ads",
                         "fill", "--autoplay", "--seed", "1", "--run-for", "215"},
                        290);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string log = ReadAll(dir / "paperdoll.log");

    std::vector<std::string> battle;
    for (const std::string& e : EventNames(dir / "analytics.jsonl"))
        if (e.find("_battle_") != std::string::npos) battle.push_back(e);
    ASSERT_EQ(battle.size(), 3u) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    EXPECT_EQ(battle[0], "Setup_battle_1");
    EXPECT_EQ(battle[1].rfind("Start_battle_1_", 0), 0u) << battle[1];
    EXPECT_EQ(battle[2].rfind("Finish_battle_1_", 0), 0u) << battle[2];
    EXPECT_EQ(battle[1].substr(15), battle[2].substr(16)) << "the same theme starts and finishes";
    EXPECT_EQ(SettingInt(dir / "settings.db", "BattleCount"), 1);

    // Back on the home diary: the next chapter is entered from it.
    size_t back = log.find("s: back to the story");
    ASSERT_NE(back, std::string::npos);
    EXPECT_NE(log.find("s: next story", back), std::string::npos);

    // The chapters pay 100 each; a won battle adds its 100.
    size_t result = log.find("===> Show battle result ");
    ASSERT_NE(result, std::string::npos);
    int player = 0, opponent = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + result, "===> Show battle result %d opponent %d", &player, &opponent), 2);
    EXPECT_EQ(SettingInt(dir / "settings.db", "Coin"), 200 + (player > opponent ? 100 : 0));
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    fs::remove_all(dir);
}
