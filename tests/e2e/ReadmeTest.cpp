// The README's example command lines, run as written: each exits cleanly, writes what it asks
// for, and an autoplaying one gets past the first launch's consent form into the game. Only
// what would touch the machine outside the test changes: files and the data folder go to a
// temporary folder, and a long run is cut to a shorter one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunGame.h"

namespace {

namespace fs = std::filesystem;

// Long enough for a new player's autoplay to answer the form, pick a doll and dress it.
constexpr double kLongestRun = 30;

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The README's indented command lines that start the game, backslash continuations joined.
std::vector<std::vector<std::string>> Examples() {
    std::vector<std::vector<std::string>> out;
    std::ifstream in(PD_README);
    std::string line, command;
    while (std::getline(in, line)) {
        if (!command.empty()) command += ' ' + line;
        else if (line.rfind("    ./build/paperdoll", 0) == 0) command = line;
        else continue;
        if (!command.empty() && command.back() == '\\') {
            command.pop_back();
            continue;
        }
        std::istringstream words(command);
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        out.push_back(std::vector<std::string>(args.begin() + 1, args.end()));
        command.clear();
    }
    return out;
}

bool Has(const std::vector<std::string>& args, const std::string& flag) {
    return std::find(args.begin(), args.end(), flag) != args.end();
}

struct Prepared {
    std::vector<std::string> args;
    std::vector<fs::path> outputs;  // files the command asks to be written
};

// The example as written, with its files moved under dir and its run shortened.
Prepared Prepare(std::vector<std::string> args, const fs::path& dir) {
    Prepared p;
    const bool help = Has(args, "--help") || Has(args, "-h");
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        const std::string& a = args[i];
        std::string& v = args[i + 1];
        if (a == "--data-dir") v = (dir / "data").string();
        else if (a == "--run-for") v = std::to_string(std::min(std::stod(v), kLongestRun));
        else if (a == "--screenshot" || a == "--dump") {
            size_t colon = v.find(':');
            fs::path file = dir / fs::path(v.substr(colon + 1)).filename();
            v = v.substr(0, colon + 1) + file.string();
            p.outputs.push_back(file);
        } else if (a == "--memory-log" || a == "--log") {
            fs::path file = dir / fs::path(v).filename();
            v = file.string();
            p.outputs.push_back(file);
        } else {
            continue;
        }
        ++i;
    }
    if (!help) {
        if (!Has(args, "--data-dir")) args.insert(args.end(), {"--data-dir", (dir / "data").string()});
        // The tests have no display: a windowed example plays headless for a few seconds.
        if (!Has(args, "--headless") && !Has(args, "--no-render")) args.push_back("--headless");
        if (!Has(args, "--run-for")) args.insert(args.end(), {"--run-for", "3"});
    }
    p.args = std::move(args);
    return p;
}

}  // namespace

TEST(Readme, EveryExampleCommandRunsAndAnAutoplayGetsIntoTheGame) {
    const auto examples = Examples();
    ASSERT_FALSE(examples.empty()) << "no ./build/paperdoll examples in " << PD_README;
    bool autoplayed = false;
    for (const auto& example : examples) {
        std::string written;
        for (const auto& a : example) written += " " + a;
        SCOPED_TRACE("./build/paperdoll" + written);
        fs::path dir = MakeTempDir();
        Prepared p = Prepare(example, dir);
        GameRun r = RunGame(p.args, 240);
        EXPECT_EQ(r.status, 0) << r.err;
        for (const fs::path& f : p.outputs) {
            std::error_code ec;
            EXPECT_GT(fs::file_size(f, ec), 0u) << f;
        }
        if (Has(example, "--autoplay")) {
            autoplayed = true;
            std::string log = ReadAll(dir / "data" / "paperdoll.log");
            // Without --consent a first launch asks; the autoplayer answers like a player.
            if (!Has(example, "--consent")) {
                EXPECT_TRUE(log.find("s: accept the consent form") != std::string::npos ||
                            log.find("s: decline the consent form") != std::string::npos)
                    << log;
            }
            EXPECT_NE(log.find("s: pick a doll"), std::string::npos) << log;
            EXPECT_NE(log.find("s: carry an item onto the doll"), std::string::npos) << log;
            EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
        }
        fs::remove_all(dir);
    }
    EXPECT_TRUE(autoplayed) << "the README shows no --autoplay example";
}
