#pragma once
// The story flow's view of the ads and analytics side its world offers (AdsHooks). Without a
// provider (a bare world) nothing is shown or logged and a rewarded ad reports failure.
//
//   StoryAds(world()).TrackEvent("start_level_1");
#include <functional>
#include <string>
#include <utility>

#include "engine/core/World.h"
#include "game/core/hooks/AdsHooks.h"

namespace pd::game {

class StoryAds {
public:
    explicit StoryAds(const World& world) : ads_(world.services().Require<AdsHooks>()) {}

    void TrackEvent(const std::string& name) const {
        if (ads_) ads_->TrackEvent(name);
    }
    void AttributionEvent(const std::string& name) const {
        if (ads_) ads_->AttributionEvent(name);
    }
    void ShowInterstitial() const {
        if (ads_) ads_->ShowInterstitial();
    }
    void ShowBanner(bool isShow) const {
        if (ads_) ads_->ShowBanner(isShow);
    }
    void ShowRewarded(std::function<void(bool)> callBack) const {
        if (ads_) ads_->ShowRewarded(std::move(callBack));
        else if (callBack) callBack(false);
    }
    bool IsShowingAds() const { return ads_ && ads_->IsShowingAds(); }
    bool RemoteBool(const std::string& key) const { return ads_ && ads_->RemoteBool(key); }
    int RemoteInt(const std::string& key) const { return ads_ ? ads_->RemoteInt(key) : 0; }

private:
    AdsHooks* ads_;
};

}  // namespace pd::game
