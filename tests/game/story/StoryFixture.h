#pragma once
// The story's own pieces on the fixed clock, with the ad side, analytics and remote values
// replaced so every test sees what was asked of them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameBoot.h"
#include "game/core/UserData.h"
#include "game/story/StoryServices.h"
#include "tests/harness/GameHarness.h"

namespace pd::test {

class StoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterTypes();
        auto& s = game::StoryServices::Get();
        s.trackEvent = [this](const std::string& e) { events.push_back(e); };
        s.attributionEvent = [this](const std::string& e) { attributions.push_back(e); };
        s.showInterstitial = [this] { interstitials.push_back(static_cast<float>(h.world().time().time)); };
        s.showRewarded = [this](std::function<void(bool)> cb) {
            ++rewardedRequests;
            cb(rewardedResult);
        };
        s.showBanner = [](bool) {};
        s.remoteBool = [this](const std::string& k) { return remoteBools[k]; };
        s.remoteInt = [this](const std::string& k) { return remoteInts[k]; };
        h.world().CreateGameObject("UserData")->AddComponent<game::UserData>();
    }
    void TearDown() override { game::StoryServices::ResetToDefaults(); }

    float Now() { return static_cast<float>(h.world().time().time); }
    int Count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }

    GameHarness h;
    game::Session session{h.host()};
    std::vector<std::string> events, attributions;
    std::vector<float> interstitials;
    int rewardedRequests = 0;
    bool rewardedResult = true;
    std::map<std::string, bool> remoteBools;
    std::map<std::string, int> remoteInts;
};

}  // namespace pd::test
