// Makeup: a cheek colour, a lipstick and an eye piece, each carried to the face, then continue.
#include <algorithm>
#include <vector>

#include "app/autoplay/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/BattleController.h"
#include "game/core/Configs.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/ModelController.h"
#include "game/story/GameController.h"

namespace pd::app::autoplay {

namespace {
// Plays makeup over several decisions, with at most one touch action in each: a tap takes a piece
// for the current stage, a later decision drags the held piece to the face and moves the stage on,
// and after three drags a tap continues. Decide finds the kit and rules out moments when it can't
// be used; Play then chooses from what the kit holds and _stage, the only state kept between
// decisions.
class MakeupDriver final : public Driver {
public:
    const char* Name() const override { return "makeup"; }
    Verdict Decide(Player& p) override {
        // The kit of the scene's owner: the battle's in the battle scene, else the story's.
        game::GameController* gc = game::GameController::Instance();
        game::BattleController* bc = game::BattleController::Instance();
        game::MakeupKit* kit = bc ? bc->Makeup() : gc ? gc->Makeup() : nullptr;
        if (!kit) return Verdict::NotMine;
        // A non-null kit with no bc can only have come from gc, so gc needs no null check here or
        // below.
        bool inMakeup = bc ? bc->CurrentPhase() == game::BattleController::Phase::Makeup
                           : gc->CurrentStep() == game::StoryStep::Makeup;
        if (!inMakeup || !kit->gameObject()->activeInHierarchy()) {
            _stage = 0;  // the kit closed: the next one starts from the cheeks
            return Verdict::NotMine;
        }
        if (!kit->Interactable || !kit->IsEnable()) return Verdict::Wait;
        if (_stage == 0 && !kit->IsHoldItem() && p.Hold("makeup")) return Verdict::Wait;
        return Play(p, *kit, bc ? bc->CurrentModel() : gc->CurrentModel());
    }

private:
    Verdict Play(Player& p, game::MakeupKit& kit, game::ModelController* model) {
        using namespace game;
        float x, y;
        if (kit.IsHoldItem()) {
            // Carry it up to the face and let go there.
            IMakeup* held = kit.SelectedMakeup();
            // Only lips aim at the lips slot; an eye piece is carried to the cheek slot, like a
            // cheek colour.
            const Configs::SLOT_ID slot = held && held->MkType() == Configs::MAKE_UP_TYPE::LIPS
                                              ? Configs::SLOT_ID::LIPS
                                              : Configs::SLOT_ID::CHEEK;
            Transform* face = model ? model->Slot(slot).Slot() : nullptr;
            SpriteRenderer* r = face ? face->gameObject()->GetComponentInChildren<SpriteRenderer>() : nullptr;
            float fx, fy;
            if (!r || !p.Center(r->gameObject(), fx, fy) || !held ||
                !p.Center(held->GetTransform()->gameObject(), x, y))
                return Verdict::Wait;
            p.Drag(x, y, fx, fy, 20, 0.4, "carry the makeup to the face");
            // Counts drags queued, not pieces worn; the Wait above leaves the stage as it was, so
            // the carry is tried again.
            ++_stage;
            // The drag lasts about 20 x 25 ms + 0.4 s = 0.9 s, so 1.2 s lets the finger lift
            // before the next decision.
            p.ThinkFor(1.2);
            return Verdict::Acted;
        }
        if (_stage >= 3) {
            if (p.TapObject(kit.BtnNext(), "continue from the makeup")) {
                p.ThinkFor(2.0);
                return Verdict::Acted;
            }
            return Verdict::Wait;
        }
        // Indexed by _stage, which the check above keeps below 3.
        static constexpr Configs::MAKE_UP_TYPE kOrder[] = {Configs::MAKE_UP_TYPE::CHEEK, Configs::MAKE_UP_TYPE::LIPS,
                                                           Configs::MAKE_UP_TYPE::EYES};
        std::vector<IMakeup*> pieces;
        for (IMakeup* piece : kit.Pieces())
            if (piece->MkType() == kOrder[_stage] && piece != kit.LastEquipedEyes()) pieces.push_back(piece);
        // Ordered by Index so that a seeded pick doesn't depend on the order Pieces() gives.
        std::sort(pieces.begin(), pieces.end(), [](IMakeup* a, IMakeup* b) { return a->Index() < b->Index(); });
        if (pieces.empty()) return Verdict::Wait;
        IMakeup* pick = pieces[p.Pick(pieces.size())];
        GameObject* g = pick->GetTransform()->gameObject();
        if (!p.TapObject(g, "take a makeup piece: " + g->name())) return Verdict::Wait;
        p.ThinkFor(0.6);
        return Verdict::Acted;
    }

    // 0 cheeks, 1 lips, 2 eyes, then continue.
    int _stage = 0;
};
}  // namespace

std::unique_ptr<Driver> MakeMakeupDriver() {
    return std::make_unique<MakeupDriver>();
}

}  // namespace pd::app::autoplay
