// A returning player's dressing (chapter 2), through the real binary: next story on the home
// diary, tap the sandals in the book, carry them onto the doll, swipe to the next spread, tap
// the worn sandals to take them off, tap a coin item with no coins for the unlock view, close
// it, carry the bow shoes on, tap continue, and continue past the makeup kit for the photograph. The touch script is
// authored at 1080x1920; it is scaled to a small offscreen size so the run draws every frame
// cheaply, and the same world points are hit.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include <sqlite3.h>

#include "RunGame.h"
#include "engine/store/Png.h"

namespace {

constexpr int kW = 270, kH = 480;
constexpr double kScale = kW / 1080.0;

struct Dump {
    std::set<std::string> paths;
    bool Has(const std::string& p) const { return paths.count(p) > 0; }
};

Dump ReadDump(const std::string& file) {
    Dump d;
    std::ifstream in(file);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("objects")) return d;
    for (const auto& o : j["objects"]) d.paths.insert(o.value("path", ""));
    return d;
}

// Mean absolute difference of two screenshots over a rectangle given in fractions of the screen.
double RegionDifference(const pd::PngImage& a, const pd::PngImage& b, double x0, double y0, double x1, double y1) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * a.height); y < static_cast<int>(y1 * a.height); ++y)
        for (int x = static_cast<int>(x0 * a.width); x < static_cast<int>(x1 * a.width); ++x)
            for (int c = 0; c < 3; ++c, ++n) {
                size_t i = static_cast<size_t>((y * a.width + x) * 4 + c);
                sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
            }
    return n ? sum / n : 0;
}

}  // namespace

TEST(DressE2E, TapCarrySwipeAndTakeOffThroughTheRealGame) {
    std::string dir = MakeTempDir();
    std::string script = dir + "/dress.input.jsonl";
    {
        std::ifstream in(PD_DRESS_SCRIPT);
        ASSERT_TRUE(in) << PD_DRESS_SCRIPT;
        std::ofstream out(script);
        std::string line;
        while (std::getline(in, line)) {
            auto e = nlohmann::json::parse(line);
            e["x"] = e["x"].get<double>() * kScale;
            e["y"] = e["y"].get<double>() * kScale;
            out << e.dump() << "\n";
        }
    }
    // A returning player at level 2: the game opens on the home diary.
    std::filesystem::create_directories(dir + "/data");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir + "/data/settings.db").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
                     "('int','float','text')), value); INSERT INTO settings VALUES('CurrentLevel','int',2); "
                     "INSERT INTO settings VALUES('IsTutMakeup','int',1);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    auto at = [&](const char* sec, const char* name) { return std::string(sec) + ":" + dir + "/" + name; };
    GameRun r = RunGame({"--headless",
                         "--size",
                         std::to_string(kW) + "x" + std::to_string(kH),
                         "--data-dir",
                         dir + "/data",
                         "--ads",
                         "nofill",
                         "--consent",
                         "accept",
                         "--input",
                         script,
                         "--dump",
                         at("6.4", "before.json"),
                         "--dump",
                         at("8.5", "worn.json"),
                         "--dump",
                         at("10.8", "turned.json"),
                         "--dump",
                         at("12.5", "off.json"),
                         "--screenshot",
                         at("8.5", "worn.png"),
                         "--screenshot",
                         at("9.25", "turning.png"),
                         "--screenshot",
                         at("12.5", "off.png"),
                         "--dump",
                         at("13.8", "unlock.json"),
                         "--dump",
                         at("14.8", "closed.json"),
                         "--run-for",
                         "24"},
                        280);
    ASSERT_EQ(r.status, 0) << r.err;

    const std::string skirtWorn = "Main/doll01/SHOE/Beach_JellySandals";
    Dump before = ReadDump(dir + "/before.json");
    Dump worn = ReadDump(dir + "/worn.json");
    Dump turned = ReadDump(dir + "/turned.json");
    Dump off = ReadDump(dir + "/off.json");
    Dump unlock = ReadDump(dir + "/unlock.json");
    ASSERT_FALSE(before.paths.empty()) << r.err;

    // Before: the first spread, nothing worn, no continue button.
    EXPECT_TRUE(before.Has("Main/DressingScreen/FashionBook/PageLeft/Summer Beach"));
    EXPECT_FALSE(before.Has(skirtWorn));
    EXPECT_FALSE(before.Has("Main/DressingScreen/FashionBook/BtnNext"));
    // Delivered: the sandals are in the doll's shoe slot and the continue button shows.
    EXPECT_TRUE(worn.Has(skirtWorn));
    EXPECT_TRUE(worn.Has("Main/DressingScreen/FashionBook/BtnNext"));
    // Swiped: the second spread is open, the first put away; the sandals stay on.
    EXPECT_TRUE(turned.Has("Main/DressingScreen/FashionBook/PageLeft/Street Sport Bottom"));
    EXPECT_TRUE(turned.Has("Main/DressingScreen/FashionBook/PageRight/Garden Tea Party"));
    EXPECT_TRUE(turned.Has("Main/DressingScreen/FashionBook/Contents/Summer Beach"));
    EXPECT_TRUE(turned.Has(skirtWorn));
    // Taken off: back in its set, and with nothing worn the continue button hides again.
    EXPECT_FALSE(off.Has(skirtWorn));
    EXPECT_FALSE(off.Has("Main/DressingScreen/FashionBook/BtnNext"));
    // A coin item tapped with no coins opens the interface manager's unlock view.
    const std::string unlockView = "DontDestroyOnLoad/GameManager/UIManager/Popup/UnlockView";
    EXPECT_FALSE(off.Has(unlockView));
    EXPECT_TRUE(unlock.Has(unlockView));
    EXPECT_FALSE(ReadDump(dir + "/closed.json").Has(unlockView));

    // The photograph: the doll alone on a clear background, numbered for level 2.
    auto photo = pd::LoadPng(dir + "/data/CaptureImage/CameraScreenShot1.png");
    ASSERT_TRUE(photo) << r.err;
    EXPECT_EQ(photo->width, 720);
    EXPECT_EQ(photo->height, 1080);
    EXPECT_EQ(photo->rgba[3], 0);  // a corner is see-through
    size_t mid = static_cast<size_t>((photo->height / 2 * photo->width + photo->width / 2) * 4);
    EXPECT_EQ(photo->rgba[mid + 3], 255);  // the doll is not

    // The screenshots agree: the doll's feet change between the two, the wall beside her does not.
    auto wornPng = pd::LoadPng(dir + "/worn.png");
    auto offPng = pd::LoadPng(dir + "/off.png");
    ASSERT_TRUE(wornPng && offPng);
    ASSERT_EQ(wornPng->width, kW);
    ASSERT_EQ(wornPng->height, kH);
    EXPECT_GT(RegionDifference(*wornPng, *offPng, 0.44, 0.41, 0.56, 0.46), 20.0);
    EXPECT_LT(RegionDifference(*wornPng, *offPng, 0.02, 0.30, 0.10, 0.40), 1.0);

    // Half-way through the swipe's page turn the turning page shows the old right page's
    // picture: opaque, with the items on it, not a blank face.
    auto turning = pd::LoadPng(dir + "/turning.png");
    ASSERT_TRUE(turning);
    size_t opaque = 0, n = 0;
    double sum = 0, sumSq = 0;
    for (int y = static_cast<int>(0.62 * kH); y < static_cast<int>(0.90 * kH); ++y)
        for (int x = static_cast<int>(0.60 * kW); x < static_cast<int>(0.90 * kW); ++x, ++n) {
            const std::uint8_t* px = &turning->rgba[static_cast<size_t>((y * kW + x) * 4)];
            opaque += px[3] == 255;
            double lum = 0.3 * px[0] + 0.59 * px[1] + 0.11 * px[2];
            sum += lum;
            sumSq += lum * lum;
        }
    ASSERT_GT(n, 0u);
    EXPECT_EQ(opaque, n);
    double mean = sum / static_cast<double>(n);
    EXPECT_GT(std::sqrt(sumSq / static_cast<double>(n) - mean * mean), 12.0);
    std::filesystem::remove_all(dir);
}
