// The fashion battle: tap to reveal the themes, pick a side, dress the doll from the book,
// then, after the judging, take the result's way back to the story. The makeup step is the
// makeup driver's, the coin reward the reward driver's.
#include <vector>

#include "app/autoplay/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleViews.h"
#include "game/battle/ThemeRandomize.h"
#include "game/dressup/BookController.h"
#include "game/dressup/ModelController.h"

namespace pd::app::autoplay {

namespace {
// Pieces carried onto the battle doll before going on: a fuller outfit scores higher.
constexpr int kBattlePieces = 3;

class BattleDriver final : public Driver {
public:
    const char* Name() const override { return "battle"; }
    Verdict Decide(Player& p) override {
        using game::BattleController;
        BattleController* bc = BattleController::Instance();
        if (!bc) return Verdict::NotMine;
        switch (bc->CurrentPhase()) {
            case BattleController::Phase::Draw: {
                _pieces = 0;
                game::ThemeRandomize* tr = bc->Randomizer();
                if (!tr || !tr->IsReady() || !p.TapObject(tr->RevealButton(), "reveal the battle's themes"))
                    return Verdict::Wait;
                p.ThinkFor(1.0);
                return Verdict::Acted;
            }
            case BattleController::Phase::ChooseSide: {
                std::size_t side = p.Pick(2);
                game::BgSplit* half = bc->BgSplits()[side];
                if (!half ||
                    !p.TapObject(half->SelectButton(), side == 0 ? "pick the left theme" : "pick the right theme"))
                    return Verdict::Wait;
                p.ThinkFor(1.0);
                return Verdict::Acted;
            }
            case BattleController::Phase::DressUp: return Dress(p, *bc);
            case BattleController::Phase::Result: {
                game::BattleResultUI* r = bc->ResultUI();
                if (!r || !r->ButtonsReady() || !p.TapObject(r->StoryButton(), "back to the story"))
                    return Verdict::Wait;
                p.ThinkFor(3.0);
                return Verdict::Acted;
            }
            case BattleController::Phase::Makeup: return Verdict::NotMine;
            case BattleController::Phase::Judging: p.Hold("battle judging"); return Verdict::Wait;
            default: return Verdict::Wait;
        }
    }

private:
    Verdict Dress(Player& p, game::BattleController& bc) {
        using namespace game;
        BookController* book = bc.FashionBook();
        ModelController* model = bc.CurrentModel();
        if (!book || !model || !book->gameObject()->activeInHierarchy() || !book->Interactable) return Verdict::Wait;
        CanvasGroup* next = book->BtnNext();
        if (_pieces >= kBattlePieces && next && p.TapObject(next->gameObject(), "continue to the battle's makeup")) {
            p.ThinkFor(2.0);
            return Verdict::Acted;
        }
        const std::vector<GameObject*> items = FreeItems(p);
        if (items.empty()) {
            // Nothing free left to carry: go on with what is worn.
            _pieces = kBattlePieces;
            return Verdict::Wait;
        }
        CarryOnto(p, *model, items, "carry an item onto the battle doll");
        ++_pieces;
        return Verdict::Acted;
    }

    int _pieces = 0;
};
}  // namespace

std::unique_ptr<Driver> MakeBattleDriver() {
    return std::make_unique<BattleDriver>();
}

}  // namespace pd::app::autoplay
