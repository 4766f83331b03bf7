/*
 * Plays the game by turning what is on screen into timed touches. Pump first delivers the touches
 * in _queue that are due, and once the queue is empty and _next has passed it asks Decide for one
 * more gesture, so gestures do not overlap. Decide goes through the possible screens from the
 * topmost down: ad, loading, pop-up, doll selection, diary, dressing, makeup, chapter scene. The
 * first that applies settles the matter, either by queueing a Tap or Drag or by waiting for a
 * later call.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/Dump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/dressup/BookController.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/ModelController.h"
#include "game/rewards/DailyReward.h"
#include "game/story/DiaryController.h"
#include "game/story/GameController.h"
#include "game/story/PaperTear.h"
#include "game/story/SelectModel.h"
#include "game/story/StoryComplete.h"
#include "game/ui/UIManager.h"
#include "platform/PlatformServices.h"

namespace pd::app {

namespace {
// Seconds between decisions: about a player's pace, and long enough for a tap's effect to show.
constexpr double kThink = 0.4;
// Seconds between taps on a speech bubble: it reads a little before tapping on.
constexpr double kReadBubble = 1.2;
}  // namespace

Autoplayer::Autoplayer(World& world, const Renderer* renderer, int screenW, int screenH, std::uint64_t seed)
    : _world(world),
      _renderer(renderer),
      _w(static_cast<float>(screenW)),
      _h(static_cast<float>(screenH)),
      _rng(seed) {}

// The far edges are outside: on a screen 1080 wide, 1079.5 is on it and 1080 is not.
bool Autoplayer::OnScreen(float x, float y) const {
    return x >= 0 && y >= 0 && x < _w && y < _h;
}

// Fails for an object that is inactive or has no box, leaving x and y as they were. A centre off
// the screen fails too, but x and y have been written by then.
bool Autoplayer::Center(GameObject* object, float& x, float& y) const {
    float box[4];
    if (!ScreenBox(_world, _renderer, object, static_cast<int>(_h), box)) return false;
    x = (box[0] + box[2]) * 0.5f;
    y = (box[1] + box[3]) * 0.5f;
    return OnScreen(x, y);
}

// Down and Up go in by rising time, which Pump relies on because it looks at the front of the
// queue alone.
void Autoplayer::Tap(double now, float x, float y, const char* what) {
    _queue.push_back({now, PointerEventType::Down, x, y});
    _queue.push_back({now + 0.05, PointerEventType::Up, x, y});
    Note(now, what);
}

void Autoplayer::Note(double now, const char* what) {
    _lastAction = what;
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", now);
    Log::Info(std::string("autoplay at ") + t + " s: " + what);
}

// Moves come every 0.025 s and the finger rests at the end for hold seconds before lifting. With
// 10 steps and a hold of 0.1, the last move is at 0.25 s and the Up at 0.35 s.
void Autoplayer::Drag(double now, float x0, float y0, float x1, float y1, int steps, double hold, const char* what) {
    _queue.push_back({now, PointerEventType::Down, x0, y0});
    for (int i = 1; i <= steps; ++i) {
        // Reaches exactly 1 on the last step, so the final Move and the Up share the same point.
        float f = static_cast<float>(i) / static_cast<float>(steps);
        _queue.push_back({now + 0.025 * i, PointerEventType::Move, x0 + (x1 - x0) * f, y0 + (y1 - y0) * f});
    }
    _queue.push_back({now + 0.025 * steps + hold, PointerEventType::Up, x1, y1});
    Note(now, what);
}

void Autoplayer::Pump(double time, Input& input) {
    // A slow frame may find several touches due; they are delivered together, in order.
    while (!_queue.empty() && _queue.front().t <= time + 1e-6) {
        const Touch& t = _queue.front();
        input.Push({t.type, t.x, t.y, 0});
        _queue.pop_front();
    }
    if (!_queue.empty() || time < _next) return;
    // Set before Decide, because many of its branches replace this default with a longer wait.
    _next = time + kThink;
    Decide(time);
}

// True means a gesture was queued, false means there is nothing to do yet. Pump ignores the result
// and simply asks again after the wait.
bool Autoplayer::Decide(double now) {
    using namespace game;
    // A test ad on screen: close it once its close control works.
    if (auto* ps = platform::PlatformServices::Of(_world); ps && ps->adScreen().IsShowing()) {
        // While the ad cannot be closed yet, nothing beneath it may be tapped.
        if (!ps->adScreen().CanClose()) return false;
        for (Button* b : _world.FindObjectsOfType<Button>()) {
            float x, y;
            // The control is found by its object name; if that name changed, the autoplayer would
            // wait at the ad.
            if (b->gameObject()->name() == "Close" && b->interactable() && Center(b->gameObject(), x, y)) {
                Tap(now, x, y, "close the ad");
                return true;
            }
        }
        return false;
    }
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (gm && gm->IsLoading) return false;
    if (ui && ui->IsShowSplash()) return false;
    // A pop-up blocks all the steps further down: each path in this block returns, even when
    // nothing can be tapped.
    if (ui && ui->IsShowPopup) {
        Popup* complete = ui->StoryComplete.Get();
        // The cast gives null for a null pointer as well as for another type, so one test covers
        // both.
        if (auto* sc = dynamic_cast<StoryComplete*>(complete); sc && sc->gameObject()->activeInHierarchy()) {
            CanvasGroup* no = sc->NothanksButton();
            float x, y;
            // Full alpha means the button has finished fading in.
            if (no && no->interactable() && no->alpha() >= 1 && Center(no->gameObject(), x, y)) {
                Tap(now, x, y, "take the chapter's coins");
                return true;
            }
            return false;
        }
        // The daily calendar: claim when its claim button shows; wait while a claim closes it.
        if (auto* daily = dynamic_cast<DailyRewardView*>(ui->DailyRewardView.Get());
            daily && daily->gameObject()->activeInHierarchy()) {
            GameObject* claim = daily->btnClaim();
            float x, y;
            if (daily->IsAllowClick && claim && claim->activeInHierarchy() && Center(claim, x, y)) {
                Tap(now, x, y, "claim the daily reward");
                _next = now + 1.0;
                return true;
            }
            // Not ready or not clickable means wait. A calendar that is ready but has nothing to
            // claim falls through to the close button search below.
            if (!daily->IsAllowClick || !daily->isInit()) return false;
        }
        for (Popup* p : _world.FindObjectsOfType<Popup>()) {
            float x, y;
            if (p->IsAllowClick && p->btnClose() && Center(p->btnClose(), x, y)) {
                Tap(now, x, y, "close the pop-up");
                return true;
            }
        }
        return false;
    }
    GameController* gc = GameController::Instance();
    if (!gc) return false;

    // Doll selection: tap a card, then swipe the chosen one down; tap through its dialogue.
    if (SelectModel* sel = gc->Selection(); sel && sel->gameObject()->activeInHierarchy()) {
        if (sel->IsCheckSelect()) {
            std::vector<GameObject*> cards;
            for (PaperTear* p : _world.FindObjectsOfType<PaperTear>()) {
                float x, y;
                // Just cards centred in the middle 70% of the width: between 162 and 918 on a 1080
                // screen.
                if (Center(p->gameObject(), x, y) && x > _w * 0.15f && x < _w * 0.85f) cards.push_back(p->gameObject());
            }
            if (cards.empty()) return false;
            // Sorted by name so that a seed picks the same doll whatever order the world lists
            // them in.
            std::sort(cards.begin(), cards.end(), [](GameObject* a, GameObject* b) { return a->name() < b->name(); });
            GameObject* pick = cards[static_cast<size_t>(_rng() % cards.size())];
            float x, y;
            Center(pick, x, y);
            Tap(now, x, y, "pick a doll");
            return true;
        }
        if (sel->IsCheckDrag()) {
            // Starting point used when the chosen paper has no box on screen.
            float x = _w * 0.5f, y = _h * 0.45f;
            if (PaperTear* p = sel->SelectedPaper()) Center(p->gameObject(), x, y);
            // The tear takes a swipe of more than 100 screen pixels, whatever the screen's size.
            float down = std::min(std::max(_h * 0.2f, 140.0f), _h - 1 - y);
            Drag(now, x, y, x, y + down, 10, 0.1, "tear the paper open");
            _next = now + 2.0;
            return true;
        }
        _next = now + kReadBubble;
        Tap(now, _w * 0.5f, _h * 0.3f, "tap on through the dialogue");
        return true;
    }

    // Home diary: the HUD's next-story button.
    DiaryController* diary = gc->Diary();
    if (diary && diary->gameObject()->activeInHierarchy() && ui && gm && gm->IsHome) {
        GameObject* next = ui->btnNextStory();
        float x, y;
        // The daily-reward button with its badge lit: a reward is due.
        GameObject* daily = ui->btnDailyReward();
        // The badge is the button's first child, hence the child count test before GetChild(0). A
        // due reward goes ahead of the next story.
        if (daily && daily->activeInHierarchy() && daily->transform()->childCount() > 0 &&
            daily->transform()->GetChild(0)->gameObject()->activeInHierarchy() && Center(daily, x, y)) {
            Tap(now, x, y, "open the daily reward");
            _next = now + 1.0;
            return true;
        }
        if (next && next->activeInHierarchy() && Center(next, x, y)) {
            Tap(now, x, y, "next story");
            _next = now + 2.0;
            return true;
        }
        return false;
    }

    // Dressing: carry an item onto the doll until the book's continue button shows.
    BookController* book = gc->FashionBook();
    ModelController* model = gc->CurrentModel();
    if (gc->CurrentStep() == 1 && book && model && book->gameObject()->activeInHierarchy() && book->Interactable) {
        float x, y;
        // Checked before any item is picked, so dressing stops as soon as this button can be
        // tapped.
        if (CanvasGroup* b = book->_btnNext.Get();
            b && b->gameObject()->activeInHierarchy() && Center(b->gameObject(), x, y)) {
            Tap(now, x, y, "continue to the photo");
            _next = now + 2.0;
            return true;
        }
        std::vector<GameObject*> items;
        for (ItemWearable* it : _world.FindObjectsOfType<ItemWearable>()) {
            GameObject* g = it->gameObject();
            // Locked items cannot be carried, and those on another layer are passed over.
            if (it->IsLock || g->layer() != Configs::LAYER_2D) continue;
            // Items must lie in the lower half, below y 960 on a 1920 high screen.
            if (Center(g, x, y) && y > _h * 0.5f) items.push_back(g);
        }
        float dx, dy;
        GameObject* body = model->Model() ? model->Model()->gameObject() : model->gameObject();
        // A doll without a usable centre is replaced by a fixed drop point, (540, 576) on a
        // 1080x1920 screen.
        if (items.empty() || !Center(body, dx, dy)) {
            dx = _w * 0.5f;
            dy = _h * 0.3f;
            if (items.empty()) return false;
        }
        std::sort(items.begin(), items.end(), [](GameObject* a, GameObject* b) { return a->name() < b->name(); });
        GameObject* pick = items[static_cast<size_t>(_rng() % items.size())];
        Center(pick, x, y);
        // Twenty moves and the hold end at 1.1 s, inside the 1.5 s wait set next.
        Drag(now, x, y, dx, dy, 20, 0.6, "carry an item onto the doll");
        _next = now + 1.5;
        return true;
    }

    // Makeup: a cheek colour, a lipstick and an eye piece, then continue.
    if (game::MakeupKit* kit = gc->Makeup()) {
        // Step 2 covers both the makeup and the chapter scene. An open kit returns here even when
        // it has to wait, otherwise the bubble tap below would land on it.
        if (gc->CurrentStep() == 2 && kit->gameObject()->activeInHierarchy()) return DecideMakeup(now, *kit, model);
        _makeupStage = 0;
    }

    // The chapter scene: tap its speech bubbles on.
    if (gc->CurrentStep() == 2 && !(diary && diary->gameObject()->activeInHierarchy())) {
        _next = now + kReadBubble;
        Tap(now, _w * 0.5f, _h * 0.5f, "tap the bubble on");
        return true;
    }
    return false;
}

// Works in two beats: one call taps a piece, and a later call finds the kit holding it and drags
// it to the face. A tap that did not take hold is tried again, because the stage moves on with the
// drag alone.
bool Autoplayer::DecideMakeup(double now, game::MakeupKit& kit, game::ModelController* model) {
    using namespace game;
    if (!kit.Interactable || !kit.IsEnable()) return false;
    float x, y;
    if (kit.IsHoldItem()) {
        // Carry it up to the face and let go there.
        IMakeup* held = kit.SelectedMakeup();
        // Lipstick aims at the lips slot; cheek colours and eye pieces both aim at the cheek slot.
        Transform* face =
            model ? model
                        ->Slot(held && held->MkType() == Configs::MAKE_UP_TYPE::LIPS ? Configs::SLOT_ID::LIPS
                                                                                     : Configs::SLOT_ID::CHEEK)
                        .Slot()
                  : nullptr;
        SpriteRenderer* r = face ? face->gameObject()->GetComponentInChildren<SpriteRenderer>() : nullptr;
        float fx, fy;
        if (!r || !Center(r->gameObject(), fx, fy) || !held || !Center(held->GetTransform()->gameObject(), x, y))
            return false;
        Drag(now, x, y, fx, fy, 20, 0.4, "carry the makeup to the face");
        ++_makeupStage;
        _next = now + 1.2;
        return true;
    }
    // Three drags have been made, one per entry of kOrder. Returning here also keeps the stage
    // from indexing past that array.
    if (_makeupStage >= 3) {
        if (GameObject* next = kit.BtnNext(); next && next->activeInHierarchy() && Center(next, x, y)) {
            Tap(now, x, y, "continue to the photo");
            _next = now + 2.0;
            return true;
        }
        return false;
    }
    static constexpr Configs::MAKE_UP_TYPE kOrder[] = {Configs::MAKE_UP_TYPE::CHEEK, Configs::MAKE_UP_TYPE::LIPS,
                                                       Configs::MAKE_UP_TYPE::EYES};
    std::vector<IMakeup*> pieces;
    for (IMakeup* p : kit.Pieces())
        if (p->MkType() == kOrder[_makeupStage] && p != kit.LastEquipedEyes()) pieces.push_back(p);
    std::sort(pieces.begin(), pieces.end(), [](IMakeup* a, IMakeup* b) { return a->Index() < b->Index(); });
    if (pieces.empty()) return false;
    IMakeup* pick = pieces[static_cast<size_t>(_rng() % pieces.size())];
    if (!Center(pick->GetTransform()->gameObject(), x, y)) return false;
    // The joined string lives until Tap returns, and Note has copied it by then.
    Tap(now, x, y, ("take a makeup piece: " + pick->GetTransform()->gameObject()->name()).c_str());
    _next = now + 0.6;
    return true;
}

}  // namespace pd::app
