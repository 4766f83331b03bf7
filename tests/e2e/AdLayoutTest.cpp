// A returning player's home diary with the banner and the medium rectangle up, through the
// real binary at phone sizes from narrow to nearly square: no control lies under an ad or off
// the screen, and the diary's book, picture and lines stay clear of both ads.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunGame.h"

namespace {

struct Box {
    std::string path;
    float x0, y0, x1, y1;
};

bool Overlap(const Box& a, const Box& b) {
    // Half a pixel of rounding either way is not an overlap.
    return a.x0 < b.x1 - 0.5f && b.x0 < a.x1 - 0.5f && a.y0 < b.y1 - 0.5f && b.y0 < a.y1 - 0.5f;
}

bool Has(const nlohmann::json& o, const char* component) {
    for (const auto& c : o["components"])
        if (c == component) return true;
    return false;
}

bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// A returning player at the home diary of chapter 2.
void SeedReturningPlayer(const std::filesystem::path& dir) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
    const char* sql =
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
        "('int','float','text')), value);"
        "INSERT INTO settings VALUES('CurrentLevel','int',2);"
        "INSERT INTO settings VALUES('IsFirstOpen','int',1);"
        "INSERT INTO settings VALUES('IsPlayed','int',1);";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

const nlohmann::json* Find(const nlohmann::json& doc, const char* pathEnd) {
    for (const auto& o : doc["objects"])
        if (!o["screen"].is_null() && o["path"].get<std::string>().ends_with(pathEnd)) return &o;
    return nullptr;
}

}  // namespace

TEST(AdLayoutE2E, TheHomeDiaryKeepsItsControlsAndItsPagesClearOfBothAdsAtEverySize) {
    namespace fs = std::filesystem;
    for (const char* size : {"432x960", "540x960", "720x960", "1080x1000"}) {
        SCOPED_TRACE(size);
        fs::path dir = MakeTempDir();
        SeedReturningPlayer(dir);
        fs::path dump = dir / "home.json";
        GameRun r = RunGame({"--headless", "--size", size, "--data-dir", dir.string(), "--consent", "accept", "--ads",
                             "fill", "--ad-autoclose", "1", "--run-for", "12.5", "--dump", "12:" + dump.string()},
                            120);
        ASSERT_EQ(r.status, 0) << r.err;
        std::ifstream in(dump);
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded());
        const float w = doc["screen"][0].get<float>(), h = doc["screen"][1].get<float>();

        std::vector<Box> ads, shown, pages;
        for (const auto& o : doc["objects"]) {
            if (o["screen"].is_null()) continue;
            const std::string path = o["path"].get<std::string>();
            Box b{path, o["screen"][0].get<float>(), o["screen"][1].get<float>(), o["screen"][2].get<float>(),
                  o["screen"][3].get<float>()};
            if (Contains(path, "PlatformOverlay/")) {
                if (path.ends_with("/TestBanner") || path.ends_with("/TestMrec")) ads.push_back(b);
                continue;
            }
            bool control = Has(o, "Button") || Has(o, "BoxCollider");
            bool hudText = Contains(path, "UIManager/HUD/") && Has(o, "Text");
            if (control || hudText) shown.push_back(b);
            // The book and what is read on it: its pages, the chapter's picture, the written lines.
            if (Contains(path, "/Diary/") &&
                (Contains(path, "/Cover") || Contains(path, "/Paper") || Contains(path, "/Picture") ||
                 Contains(path, "/Line") || Contains(path, "/Photograph")))
                pages.push_back(b);
        }
        bool banner = false, mrec = false;
        for (const Box& a : ads) {
            banner = banner || Contains(a.path, "TestBanner");
            mrec = mrec || Contains(a.path, "TestMrec");
        }
        EXPECT_TRUE(banner);
        EXPECT_TRUE(mrec);
        ASSERT_FALSE(shown.empty());
        for (const Box& s : shown) {
            EXPECT_TRUE(s.x0 >= -0.5f && s.y0 >= -0.5f && s.x1 <= w + 0.5f && s.y1 <= h + 0.5f)
                << s.path << " leaves the screen";
            for (const Box& a : ads) EXPECT_FALSE(Overlap(s, a)) << s.path << " lies under " << a.path;
        }
        ASSERT_FALSE(pages.empty());
        int lines = 0;
        for (const Box& p : pages) {
            lines += Contains(p.path, "/Line");
            EXPECT_TRUE(p.x0 >= -0.5f && p.y0 >= -0.5f && p.x1 <= w + 0.5f && p.y1 <= h + 0.5f)
                << p.path << " leaves the screen";
            for (const Box& a : ads) EXPECT_FALSE(Overlap(p, a)) << p.path << " lies under " << a.path;
        }
        EXPECT_GT(lines, 0) << "the diary's lines were not in the dump";
        fs::remove_all(dir);
    }
}

// While dressing, the chapter's goal tag lies between the doll's feet and the book, never across
// the legs and hips where skirts and shorts go, at every size with the banner up.
TEST(AdLayoutE2E, TheGoalTagLiesBetweenTheDollsFeetAndTheBook) {
    namespace fs = std::filesystem;
    for (const char* size : {"432x960", "540x960", "720x960", "1080x1000"}) {
        SCOPED_TRACE(size);
        fs::path dir = MakeTempDir();
        SeedReturningPlayer(dir);
        fs::path dump = dir / "dress.json";
        GameRun r = RunGame(
            {"--headless", "--size", size, "--data-dir", dir.string(), "--consent", "accept", "--ads", "fill",
             "--ad-autoclose", "1", "--autoplay", "--seed", "1", "--run-for", "9.5", "--dump", "9:" + dump.string()},
            120);
        ASSERT_EQ(r.status, 0) << r.err;
        std::ifstream in(dump);
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded());
        const nlohmann::json* tag = Find(doc, "UIManager/HUD/Tag");
        const nlohmann::json* body = Find(doc, "/body");
        const nlohmann::json* book = Find(doc, "FashionBook/Spread");
        ASSERT_TRUE(tag && body && book) << "the dressing room was not up";
        const float tagTop = (*tag)["screen"][1].get<float>(), tagBottom = (*tag)["screen"][3].get<float>();
        const float bodyTop = (*body)["screen"][1].get<float>(), feet = (*body)["screen"][3].get<float>();
        // Below the knees at the highest (the feet are the last tenth of the body).
        EXPECT_GT(tagTop, bodyTop + 0.8f * (feet - bodyTop)) << "the tag lies across the doll";
        EXPECT_LE(tagBottom, (*book)["screen"][1].get<float>() + 0.5f) << "the tag lies on the book";
        fs::remove_all(dir);
    }
}

// Leafed back to a finished chapter, the player reads it on the whole book: the medium rectangle
// waits, and comes back with today's pages.
TEST(AdLayoutE2E, APastChapterIsReadOnTheWholeBookWhileTheMediumRectangleWaits) {
    namespace fs = std::filesystem;
    fs::path dir = MakeTempDir();
    SeedReturningPlayer(dir);
    // A finger swipes right over the small book (leaf back), later left (today's pages again).
    const fs::path input = dir / "leaf.jsonl";
    {
        std::ofstream out(input);
        // Down, two moves a third of the way each, up: 0.05 s apart.
        auto swipe = [&out](double t, int x0, int x1) {
            const int xs[] = {x0, x0 + (x1 - x0) / 2, x1, x1};
            const char* types[] = {"down", "move", "move", "up"};
            for (int i = 0; i < 4; ++i)
                out << nlohmann::json{{"t", t + 0.05 * i},
                                      {"type", types[i]},
                                      {"x", xs[i]},
                                      {"y", 262 + std::min(i, 2)}}
                           .dump()
                    << "\n";
        };
        swipe(12.5, 290, 410);
        swipe(17.5, 380, 220);
    }
    const fs::path before = dir / "a.json", back = dir / "b.json", today = dir / "c.json";
    GameRun r = RunGame({"--headless",
                         "--size",
                         "540x960",
                         "--data-dir",
                         dir.string(),
                         "--consent",
                         "accept",
                         "--ads",
                         "fill",
                         "--ad-autoclose",
                         "1",
                         "--input",
                         input.string(),
                         "--run-for",
                         "22.5",
                         "--dump",
                         "12:" + before.string(),
                         "--dump",
                         "17:" + back.string(),
                         "--dump",
                         "22:" + today.string()},
                        120);
    ASSERT_EQ(r.status, 0) << r.err;
    struct Seen {
        bool mrec = false;
        float coverWidth = 0;
    };
    auto read = [](const fs::path& p) {
        Seen s;
        std::ifstream in(p);
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        EXPECT_FALSE(doc.is_discarded()) << p;
        if (doc.is_discarded()) return s;
        s.mrec = Find(doc, "/TestMrec") != nullptr;
        if (const nlohmann::json* c = Find(doc, "/Diary/Cover"))
            s.coverWidth = (*c)["screen"][2].get<float>() - (*c)["screen"][0].get<float>();
        return s;
    };
    const Seen a = read(before), b = read(back), c = read(today);
    EXPECT_TRUE(a.mrec);
    ASSERT_GT(a.coverWidth, 0);
    EXPECT_FALSE(b.mrec) << "the ad stays over a past chapter's page";
    EXPECT_GT(b.coverWidth, a.coverWidth * 1.2f) << "the past chapter is read on the small book";
    EXPECT_TRUE(c.mrec) << "today's pages bring the ad back";
    EXPECT_NEAR(c.coverWidth, a.coverWidth, a.coverWidth * 0.03f);
    fs::remove_all(dir);
}
