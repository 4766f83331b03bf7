/*
 * Tests the harness itself: that its clock, input, settings and log behave as other tests rely on,
 * and that a missing required interface is reported as a test failure. The first test follows a
 * tap through a small component, the second catches the expected failure so that it does not count
 * against the run.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/harness/GameHarness.h"

using namespace pd;

namespace {
// Nothing registers this type, so requiring it must fail.
struct Unprovided {
    virtual ~Unprovided() = default;
};

class TapCounter : public Component {
    PD_COMPONENT(TapCounter)
public:
    int downs = 0, ups = 0;

protected:
    void Update() override {
        Input* in = InputService::Of(world());
        if (in->GetMouseButtonDown(0)) ++downs;
        if (in->GetMouseButtonUp(0)) ++ups;
    }
};
}  // namespace

TEST(Harness, StepsTheFixedClockAndDeliversTaps) {
    test::GameHarness h;
    auto* c = h.world().CreateGameObject("Counter")->AddComponent<TapCounter>();
    h.StepSeconds(1.0f);
    EXPECT_EQ(h.world().time().frameCount, 60);
    h.Tap(540, 960);
    EXPECT_EQ(c->downs, 1);
    EXPECT_EQ(c->ups, 1);
    // The value is read after the store was closed, so it must have reached the data folder.
    h.settings().SetInt("CurrentLevel", 3);
    h.ReopenSettings();
    EXPECT_EQ(h.settings().GetInt("CurrentLevel"), 3);
    Log::Info("hello from the test");
    EXPECT_TRUE(h.LogContains("hello from the test"));
}

// Asking for a required interface nobody provides fails the running test, naming it.
TEST(Harness, ARequiredInterfaceWithoutAProviderFailsTheTest) {
    test::GameHarness h;
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        EXPECT_EQ(h.world().services().Require<Unprovided>(), nullptr);
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("Unprovided"), std::string::npos);
}
