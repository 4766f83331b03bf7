// The chapter's scene after dressing: tap its speech bubbles on.
#include "app/autoplay/Driver.h"
#include "engine/core/GameObject.h"
#include "game/story/DiaryController.h"
#include "game/story/GameController.h"

namespace pd::app::autoplay {

namespace {
// Works only in the Photo step, and keeps no state of its own between decisions.
class ChapterSceneDriver final : public Driver {
public:
    const char* Name() const override { return "chapter scene"; }
    Verdict Decide(Player& p) override {
        game::GameController* gc = game::GameController::Instance();
        if (!gc || gc->CurrentStep() != game::StoryStep::Photo) return Verdict::NotMine;
        game::DiaryController* diary = gc->Diary();
        // An active diary rules out the bubble tap below: the turn is either held or given up.
        if (diary && diary->gameObject()->activeInHierarchy())
            return p.Hold("diary writing") ? Verdict::Wait : Verdict::NotMine;
        if (p.Hold("chapter scene")) return Verdict::Wait;
        p.ThinkFor(kReadBubble);
        // This aims at the middle of the screen rather than at an object, so Acted is returned
        // without knowing whether a bubble took the tap.
        p.Tap(p.width() * 0.5f, p.height() * 0.5f, "tap the bubble on");
        return Verdict::Acted;
    }
};
}  // namespace

std::unique_ptr<Driver> MakeChapterSceneDriver() {
    return std::make_unique<ChapterSceneDriver>();
}

}  // namespace pd::app::autoplay
