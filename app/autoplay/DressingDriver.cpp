// Dressing: carry an item from the book onto the doll until the book's continue button shows.
#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Configs.h"
#include "game/core/UserData.h"
#include "game/dressup/BookController.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"
#include "game/story/GameController.h"

namespace pd::app::autoplay {

namespace {
class DressingDriver final : public Driver {
    std::set<std::string> _tried;  // items it tapped to buy
    const void* _book = nullptr;   // the book's first set, to tell one book build from the next
    std::size_t _turns = 0;        // pages it turned in that book to reach something to buy

    static bool ForSale(game::ItemWearable* it, const std::set<std::string>& tried) {
        using namespace game;
        return it->IsLock && !it->isRequireAds() && it->costInCoin() > 0 && it->costInCoin() <= UserData::Coin() &&
               it->gameObject()->layer() == Configs::LAYER_2D && !tried.count(it->gameObject()->name());
    }

    // Between the open pages, where a press lands on no item: a swipe from there turns the
    // page rather than tapping what lies under the finger.
    static bool Spine(Player& p, game::BookController& book, float& x, float& y) {
        float leftEdge = -1e30f, rightEdge = 1e30f, sumY = 0;
        int n = 0;
        for (int page = 0; page < 2; ++page) {
            game::ItemSets* set = book.currentPage(page);
            if (!set) return false;
            for (game::ItemWearable* it : set->GetAllItem()) {
                float ix, iy;
                if (it->gameObject()->layer() != game::Configs::LAYER_2D || !p.Center(it->gameObject(), ix, iy))
                    continue;
                if (page == 0) leftEdge = std::max(leftEdge, ix);
                else rightEdge = std::min(rightEdge, ix);
                sumY += iy;
                ++n;
            }
        }
        if (n == 0 || leftEdge <= -1e29f || rightEdge >= 1e29f || leftEdge >= rightEdge) return false;
        x = (leftEdge + rightEdge) * 0.5f;
        y = sumY / static_cast<float>(n);
        return true;
    }

    // A point on the item's own picture: the middle of a hairdo may be see-through, and a
    // tap there finds nothing to buy.
    static bool TapPoint(Player& p, game::ItemWearable& it, float& x, float& y) {
        if (!p.Center(it.gameObject(), x, y)) return false;
        SpriteRenderer* r = it.renderer();
        const Sprite* s = r ? r->sprite().get() : nullptr;
        Camera* cam = Camera::main(p.world());
        if (!s || !cam) return true;
        const Vec2 mn = s->BoundsMin(), mx = s->BoundsMax();
        constexpr int kSteps = 8;
        float best = -1;
        Vec3 at;
        for (int i = 0; i <= kSteps; ++i)
            for (int j = 0; j <= kSteps; ++j) {
                const float u = static_cast<float>(i) / kSteps, v = static_cast<float>(j) / kSteps;
                const Vec3 world =
                    it.transform()->TransformPoint({mn.x + (mx.x - mn.x) * u, mn.y + (mx.y - mn.y) * v, 0});
                if (!it.CoversPoint(world, game::BookController::TOUCH_RADIUS)) continue;
                const float d = (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f);
                if (best < 0 || d < best) {
                    best = d;
                    at = world;
                }
            }
        if (best < 0) return true;
        const Vec3 screen = cam->WorldToScreenPoint(at);
        x = screen.x;
        y = screen.y;
        return true;
    }

    // Now and then a locked item it can afford is tapped: the book buys it. One try each: an
    // item whose tap lands on another one over it is left alone. When the open spread has
    // nothing for sale and another page of the book does, it swipes the page over, as a
    // player leafing for a piece would, at most once round the book.
    Verdict Shop(Player& p, game::BookController& book) {
        using namespace game;
        const auto& sets = book.listSet();
        const void* key = sets.empty() ? nullptr : sets.front().Get();
        if (key != _book) {
            _book = key;
            _turns = 0;
        }
        std::vector<GameObject*> open;
        bool elsewhere = false;
        float x, y;
        for (const Ref<ItemSets>& ref : sets) {
            ItemSets* set = ref.Get();
            if (!set) continue;
            bool shown = set == book.currentPage(0) || set == book.currentPage(1);
            for (ItemWearable* it : set->GetAllItem()) {
                if (!ForSale(it, _tried)) continue;
                if (!shown) elsewhere = true;
                else if (p.Center(it->gameObject(), x, y) && y > p.height() * 0.5f) open.push_back(it->gameObject());
            }
        }
        HandController* hand = book._hand.Get();
        bool canTurn = elsewhere && _turns < sets.size() && !(hand && hand->ItemHold());
        if ((open.empty() && !canTurn) || p.Pick(2) != 0) return Verdict::NotMine;
        if (!open.empty()) {
            std::sort(open.begin(), open.end(), [](GameObject* a, GameObject* b) { return a->name() < b->name(); });
            GameObject* buy = open[p.Pick(open.size())];
            _tried.insert(buy->name());
            if (!TapPoint(p, *buy->GetComponent<ItemWearable>(), x, y)) return Verdict::NotMine;
            p.Tap(x, y, "buy " + buy->name());
            p.ThinkFor(1.5);
            return Verdict::Acted;
        }
        if (!Spine(p, book, x, y)) return Verdict::NotMine;
        ++_turns;
        p.Drag(x, y, x - p.width() * 0.25f, y, 8, 0.1, "turn the page to find something to buy");
        p.ThinkFor(1.5);
        return Verdict::Acted;
    }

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
        if (p.Hold("dressing idle")) return Verdict::Wait;
        if (model->TotalEquiped >= 6 && p.Hold("six worn")) return Verdict::Wait;
        if (p.BuysItems())
            if (Verdict v = Shop(p, *book); v != Verdict::NotMine) return v;
        const std::vector<GameObject*> items = FreeItems(p);
        // A bench's run dresses six pieces before going on, so six worn is held too.
        const bool wantMore = p.Holding() && model->TotalEquiped < 6 && !items.empty();
        if (CanvasGroup* next = book->BtnNext();
            !wantMore && next && p.TapObject(next->gameObject(), "continue to the photo")) {
            p.ThinkFor(2.0);
            return Verdict::Acted;
        }
        if (items.empty()) return Verdict::Wait;
        CarryOnto(p, *model, items, "carry an item onto the doll", p.HoldTouch("hand carrying", 20 * 0.025));
        return Verdict::Acted;
    }
};
}  // namespace

std::vector<GameObject*> FreeItems(Player& p) {
    using namespace game;
    std::vector<GameObject*> items;
    float x, y;
    for (ItemWearable* it : p.world().FindObjectsOfType<ItemWearable>()) {
        GameObject* g = it->gameObject();
        if (it->IsLock || g->layer() != Configs::LAYER_2D) continue;
        if (p.Center(g, x, y) && y > p.height() * 0.5f) items.push_back(g);
    }
    std::sort(items.begin(), items.end(), [](GameObject* a, GameObject* b) { return a->name() < b->name(); });
    return items;
}

void CarryOnto(Player& p, game::ModelController& model, const std::vector<GameObject*>& items, const std::string& what,
               double hold) {
    if (items.empty()) return;
    float dx, dy;
    GameObject* body = model.Model() ? model.Model()->gameObject() : model.gameObject();
    if (!p.Center(body, dx, dy)) {
        dx = p.width() * 0.5f;
        dy = p.height() * 0.3f;
    }
    GameObject* pick = items[p.Pick(items.size())];
    float x, y;
    p.Center(pick, x, y);
    p.Drag(x, y, dx, dy, 20, 0.6 + hold, what);
    p.ThinkFor(1.5);
}

std::unique_ptr<Driver> MakeDressingDriver() {
    return std::make_unique<DressingDriver>();
}

}  // namespace pd::app::autoplay
