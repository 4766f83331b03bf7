// Doll selection: tap a card, then swipe the chosen one down to tear it open; tap through the
// dialogue around it.
#include <algorithm>
#include <vector>

#include "app/autoplay/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/story/GameController.h"
#include "game/story/PaperTear.h"
#include "game/story/SelectModel.h"

namespace pd::app::autoplay {

namespace {
// Three moments in order of test: choosing a card, tearing the chosen one, and otherwise the
// dialogue. The driver reads the moment from SelectModel each time and stores nothing.
class DollSelectDriver final : public Driver {
public:
    const char* Name() const override { return "doll selection"; }
    Verdict Decide(Player& p) override {
        game::GameController* gc = game::GameController::Instance();
        game::SelectModel* sel = gc ? gc->Selection() : nullptr;
        if (!sel || !sel->gameObject()->activeInHierarchy()) return Verdict::NotMine;
        const float w = p.width(), h = p.height();
        if (sel->IsCheckSelect()) {
            std::vector<GameObject*> cards;
            for (game::PaperTear* paper : p.world().FindObjectsOfType<game::PaperTear>()) {
                float x, y;
                // Cards centred too near the sides are left out: on a screen 1080 wide the centre
                // has to lie between 162 and 918.
                if (p.Center(paper->gameObject(), x, y) && x > w * 0.15f && x < w * 0.85f)
                    cards.push_back(paper->gameObject());
            }
            if (cards.empty()) return Verdict::Wait;
            if (p.Hold("doll selection")) return Verdict::Wait;
            // Sorting by name ties a pick to the same card whatever order the search returned them
            // in.
            std::sort(cards.begin(), cards.end(), [](GameObject* a, GameObject* b) { return a->name() < b->name(); });
            p.TapObject(cards[p.Pick(cards.size())], "pick a doll");
            return Verdict::Acted;
        }
        if (sel->IsCheckDrag()) {
            // This point serves when there is no selected paper to aim at.
            float x = w * 0.5f, y = h * 0.45f;
            if (game::PaperTear* paper = sel->SelectedPaper()) p.Center(paper->gameObject(), x, y);
            // The tear takes a swipe of more than 100 screen pixels, whatever the screen's size.
            float down = std::min(std::max(h * 0.2f, 140.0f), h - 1 - y);
            // The swipe is a fifth of the height with a floor of 140: 384 pixels on a screen 1920
            // high, but 140 rather than 120 on one 600 high. The cap ends it one pixel inside the
            // bottom edge.
            p.Drag(x, y, x, y + down, 10, 0.1, "tear the paper open");
            p.ThinkFor(2.0);
            return Verdict::Acted;
        }
        p.ThinkFor(kReadBubble);
        p.Tap(w * 0.5f, h * 0.3f, "tap on through the dialogue");
        return Verdict::Acted;
    }
};
}  // namespace

std::unique_ptr<Driver> MakeDollSelectDriver() {
    return std::make_unique<DollSelectDriver>();
}

}  // namespace pd::app::autoplay
