// The binary against bad command lines, files it cannot write and resources it cannot use:
// each gets one clear line and an exit status that says so.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "RunGame.h"

namespace fs = std::filesystem;

namespace {

// A resources folder that is the build's own except for one file, replaced by `text`.
std::string ResourcesWith(const std::string& root, const std::string& relative, const std::string& text) {
    const fs::path src = PD_RESOURCES_DIR;
    const fs::path dst = fs::path(root) / "res";
    // Folders are visited before their contents, so a folder exists under `res` before a link is
    // made in it.
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        const fs::path rel = fs::relative(e.path(), src);
        if (e.is_directory()) {
            fs::create_directories(dst / rel);
        } else if (rel != fs::path(relative)) {
            // Links avoid copying the files. The replaced file must get no link: writing its new
            // text through one would change the build's own resources.
            fs::create_symlink(e.path(), dst / rel);
        }
    }
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the game starts.
    std::ofstream(dst / relative) << text;
    return dst.string();
}

struct Case {
    const char* name;
    std::vector<std::string> args;  // "@" stands for a fresh folder of the case
    int status;
    const char* says;  // on stderr
};

}  // namespace

TEST(HostileRun, EachFailureIsNamedAndTheExitStatusSaysSo) {
    const std::vector<Case> cases = {
        {"input is a folder", {"--no-render", "--run-for", "0.2", "--input", "@"}, 1, "is a folder"},
        {"input is missing", {"--no-render", "--run-for", "0.2", "--input", "@/none.jsonl"}, 1, "does not exist"},
        {"log is a folder", {"--no-render", "--run-for", "0.2", "--log", "@"}, 1, "is a folder"},
        {"dump cannot be written",
         {"--no-render", "--run-for", "0.5", "--dump", "0.2:/proc/nowhere/x.json"},
         1,
         "dump /proc/nowhere/x.json"},
        // A pipe would block the start forever, and a dump or screenshot must never turn it
        // (or a device) into an ordinary file.
        {"input is a pipe", {"--no-render", "--run-for", "0.2", "--input", "@fifo"}, 1, "is not a regular file"},
        {"log is a pipe", {"--no-render", "--run-for", "0.2", "--log", "@fifo"}, 1, "is not a regular file"},
        {"memory log is a pipe",
         {"--no-render", "--run-for", "0.2", "--memory-log", "@fifo"},
         1,
         "is not a regular file"},
        {"dump onto a pipe", {"--no-render", "--run-for", "0.5", "--dump", "0.2:@fifo"}, 1, "not a regular file"},
        {"broken main scene",
         {"--no-render", "--run-for", "3", "--consent", "accept", "--resources", "@res"},
         1,
         "Scenes/Main.json: line 3, column"},
        {"boot scene without its game manager",
         {"--no-render", "--run-for", "1", "--consent", "accept", "--resources", "@boot"},
         1,
         "Scenes/Boot.json: the boot scene has no GameManager"},
        // A folder that cannot be read (no permission for the player, or a loop of links, which
        // fails the same way for every user) is named at the start, not thrown.
        {"resources cannot be read", {"--no-render", "--run-for", "1", "--resources", "@loop"}, 1, "cannot be read"},
        {"broken sound",
         {"--no-render", "--run-for", "1", "--consent", "accept", "--resources", "@sfx"},
         0,
         "[warning] audio: cannot load clip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = MakeTempDir();
        std::vector<std::string> args = {"--data-dir", dir + "/data"};
        for (const std::string& a : c.args) {
            if (a == "@res") {
                args.push_back(ResourcesWith(dir, "Scenes/Main.json", "{\n  \"name\": \"Main\",\n  \"objects\": [,\n"));
            } else if (a == "@boot") {
                args.push_back(ResourcesWith(dir, "Scenes/Boot.json", R"({"name":"Boot","objects":[]})"));
            } else if (a == "@sfx") {
                args.push_back(ResourcesWith(dir, "Sounds/SFX/00_button.ogg", "OggS but not really"));
            } else if (a == "@loop") {
                fs::create_symlink(dir + "/loop-b", dir + "/loop-a");
                fs::create_symlink(dir + "/loop-a", dir + "/loop-b");
                if (::getuid() != 0) {
                    fs::create_directory(dir + "/locked");
                    fs::permissions(dir + "/locked", fs::perms::none);
                    args.push_back(dir + "/locked");
                } else {
                    args.push_back(dir + "/loop-a");
                }
            } else if (a.find("@fifo") != std::string::npos) {
                ::mkfifo((dir + "/fifo").c_str(), 0600);
                args.push_back(a.substr(0, a.find("@fifo")) + dir + "/fifo");
            } else if (a[0] == '@') {
                args.push_back(dir + a.substr(1));
            } else {
                args.push_back(a);
            }
        }
        GameRun r = RunGame(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        if (fs::exists(dir + "/fifo")) {
            EXPECT_TRUE(fs::is_fifo(dir + "/fifo"));
        }
        fs::remove_all(dir);
    }
}

// The player's level has come to a chapter whose file is gone: the home diary shows the
// chapter before it, with nothing that leads on, the player is told and the log names the file.
TEST(HostileRun, AMissingChapterLeavesTheHomeDiaryOnTheLastOneAndSaysWhich) {
    const std::string dir = MakeTempDir();
    const std::string res = ResourcesWith(dir, "Stories/Story3.json", "");
    fs::remove(fs::path(res) / "Stories/Story3.json");
    fs::create_directories(dir + "/data");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir + "/data/settings.db").c_str(), &db), SQLITE_OK);
        const char* sql =
            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
            "('int','float','text')), value);"
            "INSERT INTO settings VALUES('CurrentLevel','int',3);"
            "INSERT INTO settings VALUES('IsFirstOpen','int',1);";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string dump = dir + "/home.json";
    GameRun r = RunGame({"--no-render", "--run-for", "7", "--data-dir", dir + "/data", "--resources", res, "--consent",
                         "accept", "--ad-autoclose", "1", "--dump", "6.5:" + dump});
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream in(dump);
    const std::string tree((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(tree.find("GameController/Story2\""), std::string::npos) << "the diary shows chapter 2";
    EXPECT_NE(tree.find("GameController/Diary/PageLeft"), std::string::npos);
    EXPECT_EQ(tree.find("Diary/BtnContinueStory\""), std::string::npos) << "a ribbon that leads nowhere";
    EXPECT_EQ(tree.find("HUD/BtnNextStory\""), std::string::npos);
    EXPECT_NE(tree.find("Toast"), std::string::npos) << "the player is told";
    std::ifstream logFile(dir + "/data/paperdoll.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("Chapter Stories/Story3 is missing"), std::string::npos) << log;
    fs::remove_all(dir);
}

TEST(HostileRun, ALogInAMissingFolderMakesTheFolder) {
    const std::string dir = MakeTempDir();
    GameRun r =
        RunGame({"--no-render", "--run-for", "0.2", "--data-dir", dir + "/data", "--log", dir + "/a/b/game.log"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream log(dir + "/a/b/game.log");
    std::string first;
    // If the log could not be opened, `first` stays empty and the check below fails.
    std::getline(log, first);
    EXPECT_NE(first.find("paperdoll started"), std::string::npos) << first;
    fs::remove_all(dir);
}

TEST(HostileRun, ASecondCopyOnTheSameDataFolderIsRefused) {
    const std::string dir = MakeTempDir();
    fs::create_directories(dir + "/data");
    // The first copy's lock, as it holds it for its whole run.
    const int fd = ::open((dir + "/data/.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    GameRun r = RunGame({"--no-render", "--run-for", "0.2", "--data-dir", dir + "/data"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("another copy of the game is already running on the data folder"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir + "/data/settings.db"));  // refused before touching anything
    ::close(fd);
    r = RunGame({"--no-render", "--run-for", "0.2", "--data-dir", dir + "/data"});
    EXPECT_EQ(r.status, 0) << r.err;
    fs::remove_all(dir);
}
