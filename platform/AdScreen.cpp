/*
 * Keeps at most one ad and its clock: Show starts it, Tick advances it and reports the reward
 * once, and Close or the autoclose time ends it through Finish. Callbacks run from copies or from
 * an ad already moved out, so they may change the current ad.
 */
#include "platform/AdScreen.h"

#include <cmath>

namespace pd::platform {

const char* FullScreenKindName(FullScreenKind kind) {
    switch (kind) {
        case FullScreenKind::Interstitial: return "Interstitial";
        case FullScreenKind::Rewarded: return "Rewarded";
        case FullScreenKind::AppOpen: return "App Open";
    }
    return "Ad";
}

bool AdScreen::Show(FullScreenAd ad) {
    if (current_) return false;
    current_ = std::move(ad);
    elapsed_ = 0;
    completedReported_ = false;
    return true;
}

int AdScreen::SecondsLeft() const {
    if (!current_) return 0;
    float left = current_->countdown - elapsed_;
    // Rounds up, so 3.8 seconds left shows 4. The small tolerance keeps a float remainder such as
    // 3.00005 from showing 4.
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left - 1e-4f));
}

bool AdScreen::Completed() const {
    return current_ && elapsed_ + 1e-4f >= current_->countdown;
}

bool AdScreen::CanClose() const {
    if (!current_) return false;
    return current_->kind == FullScreenKind::Rewarded || Completed();
}

bool AdScreen::Close() {
    if (!CanClose()) return false;
    Finish();
    return true;
}

void AdScreen::Click() {
    if (current_ && current_->onClicked) {
        auto fn = current_->onClicked;
        fn();
    }
}

void AdScreen::Tick(float dt) {
    if (!current_) return;
    elapsed_ += dt > 0 ? dt : 0;
    if (Completed() && !completedReported_) {
        completedReported_ = true;
        if (current_->kind == FullScreenKind::Rewarded && current_->onCompleted) {
            auto fn = current_->onCompleted;
            fn();
        }
    }
    // Tests the ad again because onCompleted may have closed it.
    if (current_ && autoclose_ >= 0 && elapsed_ + 1e-4f >= autoclose_) Finish();
}

void AdScreen::Finish() {
    if (!current_) return;
    // The slot is emptied before onClosed runs, so that callback can show the next ad.
    FullScreenAd ad = std::move(*current_);
    bool completed = elapsed_ + 1e-4f >= ad.countdown;
    current_.reset();
    elapsed_ = 0;
    if (ad.onClosed) ad.onClosed(completed);
}

}  // namespace pd::platform
