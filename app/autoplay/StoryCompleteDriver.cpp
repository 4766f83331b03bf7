// The chapter's completion pop-up: take the chapter's coins ("No thanks" to the ad for more).
#include "app/autoplay/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/story/StoryComplete.h"

namespace pd::app::autoplay {

namespace {
class StoryCompleteDriver final : public Driver {
public:
    const char* Name() const override { return "chapter complete"; }
    Verdict Decide(Player& p) override {
        for (game::StoryComplete* sc : p.world().FindObjectsOfType<game::StoryComplete>()) {
            if (!sc->gameObject()->activeInHierarchy()) continue;
            CanvasGroup* no = sc->NothanksButton();
            // It fades in a moment after the pop-up: a player taps it once it is there.
            const bool ready = no && no->interactable() && no->alpha() >= 1;
            if (ready && p.Hold("completion pop-up")) return Verdict::Wait;
            if (ready && p.TapObject(no->gameObject(), "take the chapter's coins")) return Verdict::Acted;
            return Verdict::Wait;
        }
        return Verdict::NotMine;
    }
};
}  // namespace

std::unique_ptr<Driver> MakeStoryCompleteDriver() {
    return std::make_unique<StoryCompleteDriver>();
}

}  // namespace pd::app::autoplay
