#pragma once
// The calendar and the reward pop-up made from their real templates, on the fixed game clock
// and a local date the test sets, with the ad side replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Session.h"
#include "game/core/UserData.h"
#include "game/localization/LanguageEvent.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/RewardsTypes.h"
#include "tests/game/core/GameFakes.h"
#include "tests/harness/GameHarness.h"

namespace pd::test {

// Offers itself as the world's DailyClock while it lives.
class FakeClock : public Component, public game::DailyClock {
    PD_COMPONENT(FakeClock)
public:
    // The last of January, so the next day crosses a month end.
    game::LocalDateTime now{2026, 1, 31, 10, 0, 0};
    game::LocalDateTime Now() const override { return now; }

protected:
    void Awake() override { world().services().Provide<game::DailyClock>(this); }
    void OnDestroy() override { world().services().Withdraw<game::DailyClock>(this); }
};

class RewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.world().CreateGameObject("UserData")->AddComponent<game::UserData>();
        GameObject* stand = h.world().CreateGameObject("Stand-ins");
        stand->AddComponent<game::LanguageEvent>();
        ads = stand->AddComponent<FakeAds>();
        clock = stand->AddComponent<FakeClock>();
        ads->analytics = [this](const std::string& e) { events.push_back(e); };
        ads->rewarded = [this](std::function<void(bool)> cb) {
            ++adRequests;
            cb(adResult);
        };
    }

    // A template that cannot be made fails the test and returns null, so callers check the result.
    template <class T> T* Make(const char* path) {
        std::string err;
        GameObject* go = Resources::Instantiate(h.world(), path, nullptr, &err);
        EXPECT_NE(go, nullptr) << err;
        return go ? go->GetComponent<T>() : nullptr;
    }
    static bool Shown(GameObject* go) { return go && go->activeSelf(); }

    GameHarness h;
    // Declared after h because its construction uses h.host().
    game::Session session{h.host(), game::RegisterRewardsTypes};
    FakeAds* ads = nullptr;
    FakeClock* clock = nullptr;
    std::vector<std::string> events;
    int adRequests = 0;
    bool adResult = true;
};

}  // namespace pd::test
