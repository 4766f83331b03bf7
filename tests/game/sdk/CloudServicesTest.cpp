// The analytics service start-up: queued events, the session milestones.
#include "SdkFixture.h"
#include "game/sdk/CloudServicesManager.h"
#include "game/sdk/SDKManager.h"
#include "platform/AnalyticsService.h"

using NimbrelSDK::CloudServicesManager;
using NimbrelSDK::SDKManager;

using CloudServicesTest = SdkFixture;

// Queues two events before the service is ready, then runs a little over half an hour of game
// time. The output file must hold those two first, in the order they were added, and the six
// milestones after them.
TEST_F(CloudServicesTest, EventsQueuedBeforeReadyGoOutInOrderBeforeTheMilestones) {
    Boot();
    SDKManager::AddTrackingEvent("Start_story_1");
    SDKManager::AddTrackingEvent("Step_Flip_Page");
    Step(0.1);
    EXPECT_FALSE(CloudServicesManager::IsReady());
    EXPECT_TRUE(Names(pd::platform::AnalyticsService::kFileName).empty()) << "nothing sent at once";

    // The 30-minute session on the fixed clock, in quarter-second frames.
    Step(30 * 60 + 1, 0.25f);
    auto lines = Lines(pd::platform::AnalyticsService::kFileName);
    std::vector<std::string> names;
    for (auto& l : lines) names.push_back(l["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"Start_story_1", "Step_Flip_Page", "session_2m", "session_5m",
                                               "session_10m", "session_15m", "session_20m", "session_30m"}));
    // Ready after the dependency check; each milestone its minutes later.
    double ready = lines[0]["t"].get<double>();
    EXPECT_NEAR(ready, 0.25, 0.26);
    const int minutes[] = {2, 5, 10, 15, 20, 30};
    // Index 2 + i passes over the two queued events. For i = 0 the line must come 120 s after
    // ready, give or take little more than one frame.
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(lines[2 + i]["t"].get<double>() - ready, minutes[i] * 60.0, 0.3) << i;
    EXPECT_DOUBLE_EQ(platform().analytics().sessionTimeout(), 1800);
}

TEST_F(CloudServicesTest, UnavailableServiceStaysNotReadyAndKeepsQueueing) {
    Boot();
    // Set after Boot, which makes a new platform, and before the first frame, so that the
    // dependency check meets it.
    platform().analytics().SetDependencyStatusForTests(pd::platform::DependencyStatus::UnavailableMissing);
    SDKManager::AddTrackingEvent("Start_story_1");
    Step(200, 0.25f);
    EXPECT_FALSE(CloudServicesManager::IsReady());
    EXPECT_TRUE(Logged("UnavailableMissing"));
    EXPECT_TRUE(Names(pd::platform::AnalyticsService::kFileName).empty());
    ASSERT_NE(CloudServicesManager::Instance(), nullptr);
    // The 200 s go past the two-minute mark, so this also shows that no milestone joins the queue
    // while the service is down.
    EXPECT_EQ(CloudServicesManager::Instance()->pendingEvents(), (std::vector<std::string>{"Start_story_1"}));
}

// No frame is stepped after the call: the log line and the file entry must both be there when it
// returns.
TEST_F(CloudServicesTest, AttributionEventsAreLoggedAndAppended) {
    Boot();
    SDKManager::PushAttributionEvent("af_custom");
    EXPECT_TRUE(Logged("====> Nimbrel SDK: af_sendEvent af_custom"));
    EXPECT_EQ(Names("attribution.jsonl"), (std::vector<std::string>{"af_custom"}));
    EXPECT_FALSE(Logged("local-attribution-dev-4be81a07")) << "the developer key never appears in the clear";
}
