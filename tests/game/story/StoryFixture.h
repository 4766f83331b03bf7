/*
 * Lets story tests see and steer what the game asks of ads, analytics and remote values.
 * StoryAdsProbe registers itself as the world's AdsHooks service and passes calls to replaceable
 * callbacks; StoryTest fills these with ones that write to its lists or answer from its fields. A
 * test sets those fields before acting, or swaps a callback, and reads the lists afterwards.
 * StoryTest's SetUp does not step the world, so a derived fixture can add its own objects first
 * and then step.
 */
#pragma once
// The story's own pieces on the fixed clock, with the ad side, analytics and remote values
// replaced so every test sees what was asked of them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Session.h"
#include "game/core/UserData.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/story/StoryTypes.h"
#include "tests/game/core/GameFakes.h"
#include "tests/harness/GameHarness.h"

namespace pd::test {

// The ads and analytics side, watched: every request lands in the fixture's lists.
class StoryAdsProbe : public Component, public game::AdsHooks {
    // An unset callback is allowed: requests then do nothing and remote values read as false or 0.
    // An unset showRewarded also drops the caller's callback, so the caller gets no answer.
    // LogEvent and ShowInterstitialOnFlip are ignored and leave no trace in the lists.
    PD_COMPONENT(StoryAdsProbe)
public:
    std::function<void(const std::string&)> trackEvent, attributionEvent;
    std::function<void()> showInterstitial;
    std::function<void(std::function<void(bool)>)> showRewarded;
    std::function<bool(const std::string&)> remoteBool;
    std::function<int(const std::string&)> remoteInt;
    bool showingAds = false;  // a full-screen ad is up

    void ShowRewarded(std::function<void(bool)> callBack) override {
        if (showRewarded) showRewarded(std::move(callBack));
    }
    void ShowInterstitialOnFlip() override {}
    bool IsShowingAds() override { return showingAds; }
    void ShowMrec(bool) override {}
    void LogEvent(const std::string&) override {}
    bool RemoteBool(const std::string& key) override { return remoteBool && remoteBool(key); }
    void ShowInterstitial() override {
        if (showInterstitial) showInterstitial();
    }
    void ShowBanner(bool) override {}
    void TrackEvent(const std::string& name) override {
        if (trackEvent) trackEvent(name);
    }
    void AttributionEvent(const std::string& name) override {
        if (attributionEvent) attributionEvent(name);
    }
    int RemoteInt(const std::string& key) override { return remoteInt ? remoteInt(key) : 0; }

protected:
    void Awake() override { world().services().Provide<game::AdsHooks>(this); }
    void OnDestroy() override { world().services().Withdraw<game::AdsHooks>(this); }
};

class StoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterStoryTypes();
        auto& s = *h.world().CreateGameObject("Ads")->AddComponent<StoryAdsProbe>();
        ads = &s;
        s.trackEvent = [this](const std::string& e) { events.push_back(e); };
        s.attributionEvent = [this](const std::string& e) { attributions.push_back(e); };
        s.showInterstitial = [this] { interstitials.push_back(static_cast<float>(h.world().time().time)); };
        // Answers inside the request, with no ad time in between, using the value rewardedResult
        // has at that moment. A test can therefore change it between two presses.
        s.showRewarded = [this](std::function<void(bool)> cb) {
            ++rewardedRequests;
            cb(rewardedResult);
        };
        // Looking up a key that a test has not set adds it with false, or 0 in the map of ints, so
        // unset remote values read as off.
        s.remoteBool = [this](const std::string& k) { return remoteBools[k]; };
        s.remoteInt = [this](const std::string& k) { return remoteInts[k]; };
        h.world().CreateGameObject("UserData")->AddComponent<game::UserData>();
        AddQuietStandIns(h.world());
    }

    float Now() { return static_cast<float>(h.world().time().time); }
    // Counts exact matches among the TrackEvent names; attribution events are kept in a separate
    // list and are not included.
    int Count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }

    GameHarness h;
    game::Session session{h.host()};
    StoryAdsProbe* ads = nullptr;
    std::vector<std::string> events, attributions;
    std::vector<float> interstitials;
    int rewardedRequests = 0;
    bool rewardedResult = true;
    std::map<std::string, bool> remoteBools;
    std::map<std::string, int> remoteInts;
};

}  // namespace pd::test
