/*
 * Checks scene loading and the frame clock of a World. Scenes are picked by their index in the
 * build list, and a lambda set as loader builds them in code, so no scene file is read. The clock
 * tests call Frame with chosen step lengths and need no loader.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace pd;

TEST(Scenes, AsyncLoadFinishesOnALaterFrameAndKeepsPersistentObjects) {
    World world;
    world.SetBuildList({"Scenes/Boot", "Scenes/Main"});
    world.SetSceneLoader([](World& w, const std::string& path, Scene&, std::string&) {
        w.CreateGameObject(path == "Scenes/Main" ? "MainRoot" : "BootRoot");
        return true;
    });
    ASSERT_TRUE(world.LoadScene(0));
    GameObject* keeper = world.CreateGameObject("Keeper");
    world.DontDestroyOnLoad(keeper);
    Ref<GameObject> bootRoot(world.Find("BootRoot"));
    ASSERT_TRUE(bootRoot);

    auto op = world.LoadSceneAsync(1);
    EXPECT_FALSE(op->isDone);
    world.Frame(1 / 60.f);  // the frame that asked
    EXPECT_FALSE(op->isDone);
    EXPECT_GT(op->progress, 0.0f);
    EXPECT_TRUE(bootRoot);
    // The switch falls in this second frame: Boot's root goes, Main's arrives, and the persistent
    // Keeper stays the same object.
    world.Frame(1 / 60.f);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(bootRoot);
    EXPECT_NE(world.Find("MainRoot"), nullptr);
    EXPECT_EQ(world.Find("Keeper"), keeper);
    EXPECT_EQ(world.activeScene()->buildIndex, 1);
}

TEST(Scenes, FailedLoadLeavesNothingHalfBuilt) {
    World world;
    world.SetBuildList({"Scenes/Broken"});
    // Fails after it has already made an object, so the world has to clear away what the loader
    // left.
    world.SetSceneLoader([](World& w, const std::string&, Scene&, std::string& err) {
        w.CreateGameObject("Partial");
        err = "Scenes/Broken.json: objects[1].components[0].sprite: no picture";
        return false;
    });
    std::string err;
    EXPECT_FALSE(world.LoadScene(0, &err));
    EXPECT_NE(err.find("Scenes/Broken.json"), std::string::npos);
    world.Frame(1 / 60.f);
    EXPECT_EQ(world.Find("Partial"), nullptr);
    // The build list has one entry, so index 5 is refused.
    EXPECT_FALSE(world.LoadScene(5, &err));
}

TEST(Time, TenGameHoursAtASixtiethAreExactlyTenHours) {
    World world;
    // Ten hours are 10 * 3600 * 60 = 2,160,000 frames. The narrow tolerance catches a clock whose
    // rounding errors pile up.
    for (long long i = 0; i < 2'160'000; ++i) world.Frame(1.0 / 60.0);
    EXPECT_EQ(world.time().frameCount, 2'160'000);
    EXPECT_NEAR(world.time().time, 36000.0, 1e-6);
    EXPECT_NEAR(world.time().unscaledTime, 36000.0, 1e-6);
}

TEST(Time, ScaleZeroPausesGameTimeOnly) {
    World world;
    world.Frame(0.25f);
    world.time().timeScale = 0;
    // Quarters and eighths are exact in binary, so the sums can be compared strictly: 0.25 + 0.125
    // = 0.375 unscaled.
    world.Frame(0.125f);
    EXPECT_DOUBLE_EQ(world.time().time, 0.25);
    EXPECT_DOUBLE_EQ(world.time().unscaledTime, 0.375);
    // A stall is capped so a resumed game never jumps a whole second.
    world.time().timeScale = 1;
    world.Frame(5.0f);
    EXPECT_LT(world.time().deltaTime, 0.5f);
    EXPECT_EQ(world.time().frameCount, 3);
}
