#pragma once
// Stand-ins for the providers a game test does not build: each joins its world's services
// when it wakes and leaves when it goes, so it vanishes with the test's world.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/core/hooks/StoryHooks.h"
#include "game/core/hooks/UiHooks.h"

namespace pd::test {

// Records what the core asked of the interface manager; the splash fades take `fade`
// seconds of game time (0: at once).
class FakeUi : public Component, public game::UiHooks {
    PD_COMPONENT(FakeUi)
public:
    // Read when ShowSplash is called, so a change affects later fades and not those already
    // waiting.
    float fade = 0.5f;
    int splashIn = 0, splashOut = 0, connectionViews = 0, coinUpdates = 0, toasts = 0;
    bool enabled = false, buildHome = true, showSplash = false, blockConnection = false;

    void ShowSplash(bool isEnable, std::function<void()> callBack) override {
        showSplash = isEnable;
        (isEnable ? splashIn : splashOut)++;
        pending_.push_back({fade, std::move(callBack)});
    }
    bool IsShowSplash() const override { return showSplash; }
    void ShowConnectionView() override {
        ++connectionViews;
        blockConnection = true;
    }
    bool IsBlockConnection() const override { return blockConnection; }
    void UpdateCoin() override { ++coinUpdates; }
    void SetActiveBtnBuildHome(bool isActive) override { buildHome = isActive; }
    void SetActiveButtonDaily(bool) override {}
    void EnableSetting(bool) override {}
    void EnableTextCoin(bool) override {}
    void SetEnable(bool isEnable) override { enabled = isEnable; }
    void ShowToast(const std::string& message) override {
        ++toasts;
        lastToast = message;
    }
    std::string lastToast;
    bool IsPopupShowing() const override { return false; }
    void ShowUnlockView(std::shared_ptr<Sprite> picture, std::function<void()> onReward) override {
        if (onUnlockView) onUnlockView(std::move(picture), std::move(onReward));
    }
    void SetActiveTag(bool) override {}

    std::function<void(std::shared_ptr<Sprite>, std::function<void()>)> onUnlockView;

protected:
    void Awake() override { world().services().Provide<game::UiHooks>(this); }
    void OnDestroy() override { world().services().Withdraw<game::UiHooks>(this); }
    // Counts down each waiting fade by the frame's game time and runs the callbacks that have come
    // due, in the order they were asked for.
    void Update() override {
        float dt = world().time().deltaTime;
        std::vector<std::function<void()>> due;
        for (auto it = pending_.begin(); it != pending_.end();) {
            it->left -= dt;
            // Repeated subtraction can leave a tiny remainder: 0.5 s less thirty frames of 1/60 s
            // may not be exactly 0. The margin keeps that from costing an extra frame.
            if (it->left <= 1e-4f) {
                due.push_back(std::move(it->fn));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        // Run after the loop because a callback may call ShowSplash again, and adding to pending_
        // during the walk would invalidate the iterator.
        for (auto& fn : due)
            if (fn) fn();
    }

private:
    struct Pending {
        float left;
        std::function<void()> fn;
    };
    std::vector<Pending> pending_;
};

class FakeStory : public Component, public game::StoryHooks {
    PD_COMPONENT(FakeStory)
public:
    int selectModel = 0;
    void ShowSelectModel() override { ++selectModel; }

protected:
    void Awake() override { world().services().Provide<game::StoryHooks>(this); }
    void OnDestroy() override { world().services().Withdraw<game::StoryHooks>(this); }
};

// The ads and analytics side: every answer is a function a test may set. A rewarded ad
// without `rewarded` never answers, as without any ad service.
class FakeAds : public Component, public game::AdsHooks {
    PD_COMPONENT(FakeAds)
public:
    // Receives the game's callback itself, so a test can answer at once, later or not at all.
    std::function<void(std::function<void(bool)>)> rewarded;
    std::function<void(bool)> mrec;
    std::function<void(const std::string&)> analytics;
    std::function<bool(const std::string&)> remoteBool;
    bool showingAds = false;
    int interstitials = 0;

    void ShowRewarded(std::function<void(bool)> callBack) override {
        if (rewarded) rewarded(std::move(callBack));
    }
    void ShowInterstitialOnFlip() override { ++interstitials; }
    bool IsShowingAds() override { return showingAds; }
    void ShowMrec(bool isShow) override {
        if (mrec) mrec(isShow);
    }
    void LogEvent(const std::string& name) override {
        if (analytics) analytics(name);
    }
    // With no function set, each remote flag reads as off.
    bool RemoteBool(const std::string& key) override { return remoteBool && remoteBool(key); }
    // Drops the four functions, and with them whatever they captured from a test; showingAds and
    // interstitials keep their values.
    void Reset() {
        rewarded = nullptr;
        mrec = nullptr;
        analytics = nullptr;
        remoteBool = nullptr;
    }

protected:
    void Awake() override { world().services().Provide<game::AdsHooks>(this); }
    void OnDestroy() override { world().services().Withdraw<game::AdsHooks>(this); }
};

// A HUD and an ads side that answer quietly, for a world whose test looks at neither: the
// game asks for both as required interfaces. Those the world already has stay.
inline void AddQuietStandIns(World& world) {
    GameObject* g = world.CreateGameObject("QuietStandIns");
    if (!world.services().Find<game::UiHooks>()) g->AddComponent<FakeUi>();
    if (!world.services().Find<game::AdsHooks>()) g->AddComponent<FakeAds>();
}

}  // namespace pd::test
