/*
 * Gives resource tests a place to write files, types to load them into and a record of what went
 * wrong. A test writes its input with Write, loads it through Resources, then looks at the result,
 * errors and pictureLoads. The types mix plain records, components, enums and references, so that
 * many sorts of JSON field have a target. A derived fixture must run this SetUp before registering
 * loaders of its own, because they belong to the world made here.
 */
#pragma once
// A world with its own resources folder in a fresh temporary directory, test component
// types registered once, and every logged error captured.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace assets_test {

enum class Mood { Calm = 0, Happy = 1, Sad = 2 };

// Keeps only the path it was loaded from, which tells a test where a field led.
struct Picture {
    std::string path;
};

struct Slot {
    std::string name;
    int index = 0;
    pd::Vec3 offset;
};

class Marker : public pd::Component {
    PD_COMPONENT(Marker)
public:
    int id = 0;
};

class SubMarker : public Marker {
    PD_COMPONENT(SubMarker)
};

class Holder : public pd::Component {
    PD_COMPONENT(Holder)
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    pd::Vec2 v2;
    pd::Vec3 v3;
    pd::Color tint;
    pd::Quat rot;
    Mood mood = Mood::Calm;
    pd::Ref<pd::GameObject> target;
    pd::Ref<Marker> marker;
    std::vector<int> list;
    std::vector<Slot> slots;
    std::shared_ptr<Picture> picture;
};

// Counts wake-ups, to see when a construction batch ends.
class Waker : public pd::Component {
    PD_COMPONENT(Waker)
public:
    // Shared by all Wakers and outliving each test, so SetUp puts it back to 0.
    static int awakes;
    pd::Ref<pd::GameObject> buddy;

protected:
    void Awake() override { ++awakes; }
};

struct StoryInfo {
    std::string title;
    Mood mood = Mood::Calm;
    std::vector<Slot> slots;
    std::shared_ptr<Picture> cover;
    pd::Ref<pd::GameObject> prefab;
};

// Defined in ResourcesTest.cpp. Calling it before each test is fine, as calls after the first do
// nothing.
void RegisterTestTypes();

struct AssetsFixture : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<pd::World> world;
    std::unique_ptr<pd::Resources> res;
    std::vector<std::string> errors;
    int sink = 0;
    int pictureLoads = 0;

    void SetUp() override {
        RegisterTestTypes();
        std::random_device rd;
        // Two random numbers make it unlikely that test runs side by side share a folder.
        dir = std::filesystem::temp_directory_path() / ("pd_assets_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        pd::Log::SetEcho(false);
        // The sink holds this fixture's address, so TearDown has to remove it.
        sink = pd::Log::AddSink([this](pd::LogLevel l, const std::string& m) {
            if (l == pd::LogLevel::Error) errors.push_back(m);
        });
        world = std::make_unique<pd::World>();
        res = std::make_unique<pd::Resources>(*world, dir);
        // Pictures are .png files; the text inside stands for the pixels.
        pd::Resources::RegisterLoader(*world, "Picture",
                                      [this](const std::string& path, std::string& error) -> std::shared_ptr<void> {
                                          // Counted before the file is looked for, so failed loads
                                          // count too, while refused paths and shared results do
                                          // not.
                                          ++pictureLoads;
                                          if (!pd::Resources::FindFile(*world, path, {".png"})) {
                                              error = "no picture \"" + path + "\" (" + path + ".png not found)";
                                              return nullptr;
                                          }
                                          return std::make_shared<Picture>(Picture{path});
                                      });
        Waker::awakes = 0;
    }
    void TearDown() override {
        // Resources was built on the world and so goes first. The sink stays until both are gone
        // and still catches what they log on the way out.
        res.reset();
        world.reset();
        pd::Log::RemoveSink(sink);
        pd::Log::SetEcho(true);
        // With an error code, a failed clean-up does not throw.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Write(const std::string& rel, const std::string& text) {
        auto p = dir / rel;
        std::filesystem::create_directories(p.parent_path());
        // Binary mode keeps damaged input byte for byte; a file already there is replaced.
        std::ofstream(p, std::ios::binary) << text;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world->Frame(1.0f / 60.0f);
    }
};

}  // namespace assets_test

namespace pd {
// Must match the kind given to RegisterLoader in SetUp, or Load<Picture> finds no loader.
template <> struct ResourceTraits<assets_test::Picture> { static constexpr const char* kKind = "Picture"; };
}  // namespace pd
