/*
 * Checks how the game's data folder is chosen, created and locked. The path tests hand in their
 * own environment lookup, so the real variables of the machine have no say in the result. The lock
 * test forks a child that takes the lock on a temporary folder, then the parent tries for the same
 * folder while the child lives and again after it is killed.
 */
#include "engine/store/DataFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include "TempDir.h"

namespace {

TEST(DataFolder, ExplicitThenXdgThenHome) {
    struct Case {
        std::string explicitDir;
        std::map<std::string, std::string> env;
        std::string expected;
    };
    // An explicit folder wins and gets no "paperdoll" added, though its ".." parts are resolved.
    // XDG_DATA_HOME counts when it is an absolute path; unset, empty or relative, it gives way to
    // HOME.
    const Case cases[] = {
        {"/srv/save", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/a"}}, "/srv/save"},
        {"/srv/save/../other/", {}, "/srv/other/"},
        {"", {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/a"}}, "/x/data/paperdoll"},
        {"", {{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/a"}}, "/home/a/.local/share/paperdoll"},
        {"", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/a"}}, "/home/a/.local/share/paperdoll"},
        {"", {{"HOME", "/home/a"}}, "/home/a/.local/share/paperdoll"},
    };
    for (const Case& c : cases) {
        auto env = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(pd::DataFolderPath(c.explicitDir, env), std::filesystem::path(c.expected))
            << "explicit '" << c.explicitDir << "'";
    }
    // A relative --data-dir is pinned to the folder the game started in.
    const auto rel = pd::DataFolderPath("save", [](const char*) { return nullptr; });
    EXPECT_EQ(rel, std::filesystem::current_path() / "save");
}

TEST(DataFolder, OpeningCreatesTheFolder) {
    TempDir dir;
    const auto wanted = dir.path() / "a" / "b";
    std::string error;
    const auto got = pd::OpenDataFolder(wanted.string(), &error);
    ASSERT_TRUE(got) << error;
    EXPECT_EQ(*got, wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
}

TEST(DataFolder, OneCopyOfTheGamePerFolderAndTheLockGoesWithAKilledProcess) {
    TempDir dir;
    int ready[2];
    // The child reports through this pipe once it has tried the lock, so the parent cannot try
    // first by chance.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pd::DataFolderLock held;
        std::string why;
        const char ok = held.Acquire(dir.path(), &why) ? 'y' : 'n';
        if (::write(ready[1], &ok, 1) != 1) _exit(2);
        ::pause();  // until killed, holding the lock
        // Ends the child here; returning would carry on gtest's run in a second process.
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    pd::DataFolderLock second;
    std::string error;
    EXPECT_FALSE(second.Acquire(dir.path(), &error));
    EXPECT_FALSE(second.Held());
    EXPECT_NE(error.find("another copy of the game is already running on the data folder " + dir.path().string()),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("(process " + std::to_string(child) + ")"), std::string::npos) << error;

    ::kill(child, SIGKILL);
    // The signal is only sent by kill. Waiting for the child makes sure it is gone, and its lock
    // with it, before the next try.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(second.Acquire(dir.path(), &error)) << error;
    // Within one process too: a second open of the lock is a second copy.
    pd::DataFolderLock third;
    EXPECT_FALSE(third.Acquire(dir.path(), &error));
    second.Release();
    EXPECT_TRUE(third.Acquire(dir.path(), &error));
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
