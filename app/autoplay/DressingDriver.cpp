// Dressing: carry an item from the book onto the doll until the book's continue button shows.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Configs.h"
#include "game/core/UserData.h"
#include "game/dressup/BookController.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"
#include "game/story/GameController.h"

namespace pd::app::autoplay {

namespace {
class DressingDriver final : public Driver {
    std::set<std::string> _tried;  // items it tapped to buy

public:
    const char* Name() const override { return "dressing"; }
    Verdict Decide(Player& p) override {
        using namespace game;
        GameController* gc = GameController::Instance();
        if (!gc) return Verdict::NotMine;
        BookController* book = gc->FashionBook();
        ModelController* model = gc->CurrentModel();
        if (gc->CurrentStep() != StoryStep::Dressing || !book || !model || !book->gameObject()->activeInHierarchy() ||
            !book->Interactable)
            return Verdict::NotMine;
        std::vector<GameObject*> items;
        float x, y;
        if (p.BuysItems()) {
            // Now and then a locked item it can afford is tapped: the book buys it. One try
            // each: an item whose tap lands on another one over it is left alone.
            std::vector<GameObject*> affordable;
            for (ItemWearable* it : p.world().FindObjectsOfType<ItemWearable>()) {
                GameObject* g = it->gameObject();
                if (!it->IsLock || it->isRequireAds() || it->costInCoin() <= 0 || it->costInCoin() > UserData::Coin() ||
                    g->layer() != Configs::LAYER_2D || _tried.count(g->name()))
                    continue;
                if (p.Center(g, x, y) && y > p.height() * 0.5f) affordable.push_back(g);
            }
            std::sort(affordable.begin(), affordable.end(),
                      [](GameObject* a, GameObject* b) { return a->name() < b->name(); });
            if (!affordable.empty() && p.Pick(2) == 0) {
                GameObject* buy = affordable[p.Pick(affordable.size())];
                _tried.insert(buy->name());
                if (p.TapObject(buy, "buy " + buy->name())) {
                    p.ThinkFor(1.5);
                    return Verdict::Acted;
                }
            }
        }
        if (CanvasGroup* next = book->BtnNext(); next && p.TapObject(next->gameObject(), "continue to the photo")) {
            p.ThinkFor(2.0);
            return Verdict::Acted;
        }
        for (ItemWearable* it : p.world().FindObjectsOfType<ItemWearable>()) {
            GameObject* g = it->gameObject();
            if (it->IsLock || g->layer() != Configs::LAYER_2D) continue;
            if (p.Center(g, x, y) && y > p.height() * 0.5f) items.push_back(g);
        }
        if (items.empty()) return Verdict::Wait;
        float dx, dy;
        GameObject* body = model->Model() ? model->Model()->gameObject() : model->gameObject();
        if (!p.Center(body, dx, dy)) {
            dx = p.width() * 0.5f;
            dy = p.height() * 0.3f;
        }
        std::sort(items.begin(), items.end(), [](GameObject* a, GameObject* b) { return a->name() < b->name(); });
        GameObject* pick = items[p.Pick(items.size())];
        p.Center(pick, x, y);
        p.Drag(x, y, dx, dy, 20, 0.6, "carry an item onto the doll");
        p.ThinkFor(1.5);
        return Verdict::Acted;
    }
};
}  // namespace

std::unique_ptr<Driver> MakeDressingDriver() {
    return std::make_unique<DressingDriver>();
}

}  // namespace pd::app::autoplay
