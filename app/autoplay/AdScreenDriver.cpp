// A full-screen test ad: wait out its countdown, then close it.
#include "app/autoplay/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "platform/AdOverlay.h"
#include "platform/PlatformServices.h"

namespace pd::app::autoplay {

namespace {
// While an ad is showing, the answer is Wait or Acted, not NotMine, even when no close button can
// be tapped yet.
class AdScreenDriver final : public Driver {
public:
    const char* Name() const override { return "full-screen ad"; }
    Verdict Decide(Player& p) override {
        auto* ps = platform::PlatformServices::Of(p.world());
        if (!ps || !ps->adScreen().IsShowing()) return Verdict::NotMine;
        // The countdown is asked before any button is looked for, so no tap is tried early.
        if (!ps->adScreen().CanClose()) return Verdict::Wait;
        for (platform::AdOverlay* overlay : p.world().FindObjectsOfType<platform::AdOverlay>()) {
            Button* close = overlay->closeButton();
            // An overlay whose button is missing, disabled or does not take the tap is passed over
            // for the next one.
            if (close && close->interactable() && p.TapObject(close->gameObject(), "close the ad"))
                return Verdict::Acted;
        }
        return Verdict::Wait;
    }
};
}  // namespace

std::unique_ptr<Driver> MakeAdScreenDriver() {
    return std::make_unique<AdScreenDriver>();
}

}  // namespace pd::app::autoplay
