/*
 * Tests call Start, move time with Step, then look at callbacks or at the written files through
 * ReadLines. Start may be called again to act out a relaunch: world and folder outlive the
 * services, so what one instance stored is there for the next.
 */
#pragma once
// A world with the local services in a fresh data folder, stepped on the fixed clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Json.h"
#include "platform/PlatformServices.h"

class PlatformFixture : public ::testing::Test {
protected:
    void SetUp() override {
        pd::Log::SetEcho(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "pd-platform-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so dir_ is taken from the buffer afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        world_ = std::make_unique<pd::World>();
    }
    void TearDown() override {
        // The services were built on a reference to the world, so they go first.
        services_.reset();
        world_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    pd::platform::PlatformServices& Start(pd::platform::Options o = {}) {
        services_.reset();
        o.dataDir = dir_.string();
        services_ = std::make_unique<pd::platform::PlatformServices>(*world_, o);
        return *services_;
    }
    void Step(double seconds, float dt = 1.0f / 60) {
        // Rounds to the nearest frame: 0.1 / dt comes out just under 6 and would be cut to 5.
        int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) world_->Frame(dt);
    }
    // A missing file gives an empty list, and lines that don't parse are skipped.
    std::vector<pd::Json> ReadLines(const std::string& file) const {
        std::vector<pd::Json> out;
        std::ifstream in(dir_ / file);
        for (std::string line; std::getline(in, line);)
            if (auto j = pd::JsonParse(line)) out.push_back(*j);
        return out;
    }
    std::filesystem::path WriteFile(const std::string& name, const std::string& text) const {
        auto p = dir_ / name;
        std::ofstream(p) << text;
        return p;
    }

    std::filesystem::path dir_;
    std::unique_ptr<pd::World> world_;
    std::unique_ptr<pd::platform::PlatformServices> services_;
};
