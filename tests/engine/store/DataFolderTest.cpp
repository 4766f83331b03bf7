/*
 * Checks how the save folder is picked from an explicit path and a given environment, and that
 * opening it makes it exist. The first test only computes paths; the second creates real folders
 * under a temporary one.
 */
#include "engine/store/DataFolder.h"

#include <gtest/gtest.h>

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
    // Explicit paths are normalised, so the .. in the second row disappears. A relative or empty
    // XDG_DATA_HOME counts as not set and falls through to HOME.
    const Case cases[] = {
        {"/srv/save", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/a"}}, "/srv/save"},
        {"/srv/save/../other/", {}, "/srv/other/"},
        {"", {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/a"}}, "/x/data/paperdoll"},
        {"", {{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/a"}}, "/home/a/.local/share/paperdoll"},
        {"", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/a"}}, "/home/a/.local/share/paperdoll"},
        {"", {{"HOME", "/home/a"}}, "/home/a/.local/share/paperdoll"},
    };
    for (const Case& c : cases) {
        // Takes the place of getenv: a name missing from the map gives null, while one set to
        // nothing gives an empty string.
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
    // Neither level exists yet, so parents have to be created too.
    const auto wanted = dir.path() / "a" / "b";
    std::string error;
    const auto got = pd::OpenDataFolder(wanted.string(), &error);
    ASSERT_TRUE(got) << error;
    EXPECT_EQ(*got, wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
}

}  // namespace
