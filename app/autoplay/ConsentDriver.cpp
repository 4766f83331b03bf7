// The consent form on a first launch: a player reads it and taps Accept or Decline.
#include "app/autoplay/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "platform/AdOverlay.h"

namespace pd::app::autoplay {

namespace {
// Answers for the first overlay with a visible form, and gives NotMine when there is none.
class ConsentDriver final : public Driver {
public:
    const char* Name() const override { return "consent form"; }
    Verdict Decide(Player& p) override {
        for (platform::AdOverlay* overlay : p.world().FindObjectsOfType<platform::AdOverlay>()) {
            if (!overlay->consentVisible()) continue;
            // The draw happens only once a form is visible, and again on each decision: if the
            // chosen button is not ready, the next try may choose the other one.
            const bool accept = p.Pick(2) == 0;
            Button* b = accept ? overlay->acceptButton() : overlay->declineButton();
            if (b && b->interactable() &&
                p.TapObject(b->gameObject(), accept ? "accept the consent form" : "decline the consent form")) {
                p.ThinkFor(1.0);
                return Verdict::Acted;
            }
            // The form is up but its button did not take the tap, so the turn is kept.
            return Verdict::Wait;
        }
        return Verdict::NotMine;
    }
};
}  // namespace

std::unique_ptr<Driver> MakeConsentDriver() {
    return std::make_unique<ConsentDriver>();
}

}  // namespace pd::app::autoplay
