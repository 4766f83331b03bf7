/*
 * Keeps an open diary's two pages, turns them when the next chapter arrives and lets the player
 * leaf back through chapters already played. _pages holds today's pair throughout; while _back is
 * above zero, _shown names the past pair in the book and _past lists the past pages to be
 * destroyed later. Both kinds of turn wait for the two faces of the leaf to be drawn, hand their
 * textures to the FlipMechanic and finish in its callback. Leafing is open while _atHome is set,
 * which EnableContinueStory(true) does a moment after a new chapter has landed. Each frame the
 * book also eases towards the largest size that fits above the medium rectangle.
 */
#include "game/story/DiaryController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/store/StoreService.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/core/hooks/UiHooks.h"
#include "game/dressup/BookController.h"
#include "game/dressup/DressupServices.h"
#include "game/dressup/FlipMechanic.h"
#include "game/dressup/ModelController.h"
#include "game/story/DiaryPage.h"
#include "game/story/GameController.h"
#include "game/story/StoryAds.h"
#include "game/story/StoryData.h"
#include "game/ui/CameraController.h"
#include "game/ui/SafeArea.h"
#include "game/ui/UIManager.h"

namespace pd::game {

namespace {
// Pages out of the book wait here, each on its own spot, where their cameras see only them.
constexpr Vec3 kParking{300, 0, 0};
// Spots run from x 300 to 440 in the diary's local space; the ninth Park starts again at the
// first.
constexpr float kParkStep = 20;
constexpr int kParkSpots = 8;
}  // namespace

// Copies the authored references alone. Pages, turn counter and leafing state are left out, so a
// clone does not lay claim to the pages of its source. A new authored field has to be added here
// and in RegisterType.
DiaryController::DiaryController(const DiaryController& o)
    : Component(o),
      _flipMechanic(o._flipMechanic),
      _pageParent(o._pageParent),
      _hand(o._hand),
      _animator(o._animator),
      _btnContinueStory(o._btnContinueStory),
      _frameBattle(o._frameBattle),
      _defaultHandPos(o._defaultHandPos),
      _btnLeafBack(o._btnLeafBack),
      _btnLeafForward(o._btnLeafForward) {}

Transform* DiaryController::Hand() const {
    GameObject* h = _hand.Get();
    return h ? h->transform() : nullptr;
}

// Gives null for a slot out of range as well as for an empty one, so callers can ask for 0 and 1
// before any chapter is in the book.
DiaryPage* DiaryController::Page(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(_pages.size())) return nullptr;
    return _pages[static_cast<size_t>(slot)].Get();
}

// Lays a page on its slot's anchor without recording it in _pages. That is how a past page can lie
// in the book while today's page keeps its slot. Without an anchor the page stays under its
// present parent but is still switched on.
void DiaryController::Put(int slot, DiaryPage* page) {
    auto s = static_cast<size_t>(slot);
    GameObject* anchorGo = s < _pageParent.size() ? _pageParent[s].Get() : nullptr;
    Transform* anchor = anchorGo ? anchorGo->transform() : nullptr;
    if (anchor) {
        page->transform()->SetParent(anchor, false);
        page->transform()->SetLocalPosition({0, 0, 0});
        page->transform()->SetLocalScale({1, 1, 1});
        page->transform()->SetLocalEulerAngles({0, 0, 0});
    }
    page->gameObject()->SetActive(true);
    page->AttachDiary(this);
}

// Put plus ownership: the page becomes today's for that slot. The slot must be a valid index of
// _pages, and the caller deals with the page held there before.
void DiaryController::Hold(int slot, DiaryPage* page) {
    Put(slot, page);
    _pages[static_cast<size_t>(slot)] = page;
}

// The page stays active while parked, so it can still be drawn. Its scale is left alone here; Put
// sets it back to one.
void DiaryController::Park(DiaryPage* page) {
    page->transform()->SetParent(transform(), false);
    page->transform()->SetLocalPosition(kParking + Vec3{kParkStep * static_cast<float>(_parked++ % kParkSpots), 0, 0});
    page->transform()->SetLocalEulerAngles({0, 0, 0});
    page->gameObject()->SetActive(true);
}

// With _back at zero today's pages are the ones in the book; otherwise the pair recorded by the
// last leaf.
DiaryPage* DiaryController::ShownPage(int slot) const {
    if (_back == 0 || slot < 0 || slot > 1) return Page(slot);
    return _shown[static_cast<size_t>(slot)].Get();
}

// ---------------------------------------------------------------- leafing at home

bool DiaryController::CanLeaf() const {
    // Today's two pages must exist even when leafing back, because the way forward ends on them. A
    // turn under way, a pop-up or a showing ad refuses the leaf.
    if (!_atHome || _leafing || !gameObject()->activeInHierarchy() || !Page(0) || !Page(1)) return false;
    if (FlipMechanic* f = _flipMechanic.Get(); f && f->IsFlipping) return false;
    if (UiHooks* ui = world().services().Find<UiHooks>(); ui && ui->IsPopupShowing()) return false;
    return !StoryAds(world()).IsShowingAds();
}

// At level 5 the first leaf back gives 5 - 1 - 0 = 4, so chapter 4 opens; with _back at 4 the sum
// is 0 and the leaf is refused. The result is _leafing, because Leaf gives up when the chapter's
// pages cannot be made.
bool DiaryController::LeafBack() {
    // Today's pages are the chapter of the player's level; every level below it was played.
    if (!CanLeaf() || UserData::CurrentLevel() - 1 - _back < 1) return false;
    Leaf(true);
    return _leafing;
}

bool DiaryController::LeafForward() {
    if (!CanLeaf() || _back == 0) return false;
    Leaf(false);
    return _leafing;
}

// Loads the chapter of a past level and takes its two diary pages out, parked and with their text
// already written. On failure it returns false with `out` untouched and nothing added to _past.
bool DiaryController::MakePastPages(int level, DiaryPage* out[2]) {
    // Chapters repeat: level TOTAL_STORY gives the last story, and level TOTAL_STORY + 1 gives
    // story 1 again.
    const int storyId = (level - 1) % Configs::TOTAL_STORY + 1;
    const std::string path = GameController::StoryPath(storyId);
    std::string err;
    // Made under a sleeping holder: the chapter's scene never wakes (its bubbles would look up
    // the lines of today's chapter); only its two pages come out. Unwoken, its picture keeps
    // its colours.
    GameObject* holder = world().CreateGameObject("PastChapter", transform());
    holder->SetActive(false);
    GameObject* go = Resources::Instantiate(world(), path, holder->transform(), &err);
    StoryData* story = go ? go->GetComponent<StoryData>() : nullptr;
    std::vector<DiaryPage*> pages = story ? story->GetPageData() : std::vector<DiaryPage*>{};
    if (pages.size() < 2 || !pages[0] || !pages[1]) {
        Log::Warning("Diary: chapter " + path + " cannot be shown again" + (err.empty() ? "" : ": " + err));
        world().Destroy(holder);
        return false;
    }
    // Park gives each page a new parent, which has to happen before the holder is destroyed or the
    // pages would go with it. From here on _past is what gets them destroyed.
    for (int i = 0; i < 2; ++i) {
        out[i] = pages[static_cast<size_t>(i)];
        Park(out[i]);
        out[i]->AttachDiary(this);
        out[i]->ShowWritten();
        _past.emplace_back(out[i]);
    }
    world().Destroy(holder);
    GameManager* gm = GameManager::Instance();
    StoreService* store = StoreService::Of(world());
    // The photograph is looked up by level and not by story id, so a repeated chapter shows the
    // picture belonging to its own level.
    if (gm && store) out[0]->PinPhotograph(gm->LoadSprite(ModelController::PhotoPath(store->dataFolder(), level)));
    return true;
}

// Prepares a turn by one chapter: finds the pair to come, asks for the drawings and starts the
// waiting routine. If the pair cannot be made it returns before any state has changed.
void DiaryController::Leaf(bool back) {
    DiaryPage* next[2] = {nullptr, nullptr};
    // One step forward from _back 1 lands on today's own pages, so nothing is loaded. Otherwise
    // the level is counted from the one shown: at level 5 with _back 2 the book shows 3, so back
    // loads 2 and forward loads 4.
    if (!back && _back == 1) {
        next[0] = Page(0);
        next[1] = Page(1);
    } else if (!MakePastPages(UserData::CurrentLevel() - _back + (back ? -1 : 1), next)) {
        return;
    }
    // The first leaf away from today hides the continue ribbon and remembers whether it was
    // showing, so that landing on today again brings back just what was there.
    if (_back == 0) {
        GameObject* ribbon = _btnContinueStory.Get();
        _ribbonShown = ribbon && ribbon->activeSelf();
        SetActiveContinue(false);
    }
    // Held as Refs because the turn lasts many frames and a page may be destroyed meanwhile.
    std::vector<Ref<DiaryPage>> shown{ShownPage(0), ShownPage(1)};
    std::vector<Ref<DiaryPage>> coming{next[0], next[1]};
    // The leaf shows the page it lifts and the one it lays down; both are drawn first.
    DiaryPage* faces[2] = {back ? next[1] : shown[1].Get(), back ? shown[0].Get() : next[0]};
    for (DiaryPage* face : faces)
        if (face && face->NeedsDrawing()) face->UpdateTexture();
    // Set before the routine starts, so CanLeaf refuses another leaf during the wait for the
    // drawings as well as during the flip itself.
    _leafing = true;
    ShowLeafButtons();
    StartRoutine(this, TurnWhenDrawn(back, std::move(shown), std::move(coming), ++_turn));
}

// Waits for the faces, then swaps the pages around the moving leaf. `turn` is the value of _turn
// when the leaf began; once ShowToday or a later leaf has raised _turn, this one must not touch
// the pages. The vectors come by value because the coroutine lives on after Leaf has returned.
Routine DiaryController::TurnWhenDrawn(bool back, std::vector<Ref<DiaryPage>> shown, std::vector<Ref<DiaryPage>> next,
                                       int turn) {
    // The faces the leaf shows; a page that cannot draw does not hold the turn up.
    std::vector<Ref<DiaryPage>> faces =
        back ? std::vector<Ref<DiaryPage>>{next[1], shown[0]} : std::vector<Ref<DiaryPage>>{shown[1], next[0]};
    int frames = 0;
    co_await Until([&faces, &frames] {
        if (++frames > kDrawFramesBeforeFlip) return true;
        for (const auto& f : faces)
            if (DiaryPage* p = f.Get(); p && p->NeedsDrawing()) return false;
        return true;
    });
    // ShowToday may have run during the wait. It has already put the book in order, so the stale
    // turn just ends.
    if (turn != _turn) co_return;
    DiaryPage *sl = shown[0].Get(), *sr = shown[1].Get(), *nl = next[0].Get(), *nr = next[1].Get();
    // With a page gone the turn cannot be shown. ShowToday also clears _leafing, without which
    // CanLeaf would go on refusing.
    if (!sl || !sr || !nl || !nr) {
        ShowToday();
        co_return;
    }
    FlipMechanic* flip = _flipMechanic.Get();
    if (flip) {
        flip->gameObject()->SetActive(true);
        // In both directions texture 0 is the face lying on the right and texture 1 the one on the
        // left: back lifts sl and lays down nr, forward lifts sr and lays down nl.
        flip->SetTexture(0, back ? nr->Texture() : sr->Texture());
        flip->SetTexture(1, back ? sl->Texture() : nl->Texture());
    }
    // What the lifted leaf uncovers is in place at once; the other side when it lands.
    if (back) {
        Park(sl);
        Put(0, nl);
    } else {
        Park(sr);
        Put(1, nr);
    }
    // Changed before the leaf lands, so ShownPage already answers with the coming pair. The leaf
    // buttons stay hidden through _leafing until then.
    _back += back ? 1 : -1;
    _shown = {next[0], next[1]};
    Ref<DiaryController> self(this);
    // Puts the far side in place, gives back the textures and opens the book for the next leaf. It
    // holds the diary by Ref and checks the turn number, so a callback from an abandoned turn or
    // for a destroyed diary does nothing.
    auto landed = [self, back, turn, shown, next] {
        DiaryController* d = self.Get();
        if (!d || turn != d->_turn) return;
        DiaryPage *l = next[0].Get(), *r = next[1].Get();
        if (back) {
            if (DiaryPage* p = shown[1].Get()) d->Park(p);
            if (r) d->Put(1, r);
        } else {
            if (DiaryPage* p = shown[0].Get()) d->Park(p);
            if (l) d->Put(0, l);
        }
        for (const auto* pages : {&shown, &next})
            for (const auto& p : *pages)
                if (DiaryPage* page = p.Get()) page->ReleaseTexture();
        // The pair now in the book is kept and older past pages go. Today's pages are not in
        // _past, so after landing on them the whole list is emptied.
        d->DestroyPastPages(next);
        d->_leafing = false;
        d->ShowLeafButtons();
        if (d->_back == 0) {
            d->_shown = {Ref<DiaryPage>(), Ref<DiaryPage>()};
            if (d->_ribbonShown) d->SetActiveContinue(true);
        }
    };
    // Without a flip mechanic the landing runs at once, so the pages still change, just without
    // the turning leaf.
    if (flip) flip->DoFlip(!back, landed);
    else landed();
}

// Destroys the past pages not named in `keep` and drops entries whose page is already gone. An
// empty `keep` clears them all.
void DiaryController::DestroyPastPages(const std::vector<Ref<DiaryPage>>& keep) {
    std::vector<Ref<DiaryPage>> kept;
    for (const Ref<DiaryPage>& p : _past) {
        DiaryPage* page = p.Get();
        if (!page) continue;
        if (std::find(keep.begin(), keep.end(), p) != keep.end()) kept.push_back(p);
        else world().Destroy(page->gameObject());
    }
    _past = std::move(kept);
}

// Drops any leafing at once, without animation, and lays today's pages back on their anchors. Code
// that replaces or closes the book calls this first, so that it works on today's pair. It leaves
// the continue ribbon to the caller.
void DiaryController::ShowToday() {
    if (_back == 0 && !_leafing && _past.empty()) return;
    // Raised before Stop, so a landing callback that still arrives for the old turn finds another
    // number and returns.
    ++_turn;
    if (FlipMechanic* f = _flipMechanic.Get(); f && _leafing) f->Stop();
    _leafing = false;
    for (int slot = 0; slot < 2; ++slot)
        if (DiaryPage* p = Page(slot)) Put(slot, p);
    DestroyPastPages({});
    _back = 0;
    _shown = {Ref<DiaryPage>(), Ref<DiaryPage>()};
    ShowLeafButtons();
}

void DiaryController::LateUpdate() {
    // A player reading back through past chapters gets the whole book: the medium rectangle
    // waits until today's pages are back.
    if (GameManager* gm = GameManager::Instance()) gm->IsReadingPastDiary = _back > 0 && gm->IsHome;
    // Comes after the flag above, because the fit reads IsReadingPastDiary to decide whether to
    // make room for the rectangle.
    FitToFreeArea();
}

// Projects the authored book onto the screen, looks for the free column that allows the largest
// scale, and eases the diary towards that pose. Whenever the conditions for the rectangle do not
// hold, the target is the authored pose, so the book glides back by the same path.
void DiaryController::FitToFreeArea() {
    Transform* t = transform();
    Transform* parent = t->parent();
    // The authored pose is read once, before the first move. A later reading would take an already
    // fitted pose for the authored one.
    if (!_poseRead) {
        _poseRead = true;
        _authoredPos = t->localPosition();
        _authoredScale = t->localScale();
    }
    // A pop-up may take the camera elsewhere (the daily calendar): the book waits where it is.
    if (UiHooks* ui = world().services().Find<UiHooks>(); ui && ui->IsPopupShowing()) return;
    Vec3 pos = _authoredPos;
    float scale = 1;
    Camera* cam = Camera::main(world());
    const Renderer* renderer = Renderer::Of(world());
    GameManager* gm = GameManager::Instance();
    Transform* cover = nullptr;
    for (Transform* c : t->children())
        if (c->gameObject()->name() == "Cover") cover = c;
    SpriteRenderer* coverArt = cover ? cover->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
    ScreenBox mrec{};
    if (cam && renderer && parent && coverArt && coverArt->sprite() && gm && gm->IsHome && !gm->IsShowDollHouse &&
        !gm->IsReadingPastDiary && SafeArea::MrecBox(world(), &mrec)) {
        const auto sw = static_cast<float>(renderer->ScreenWidth()), sh = static_cast<float>(renderer->ScreenHeight());
        // The book as the scene lays it out, on the screen (pixels from the top left).
        auto onScreen = [&](Vec3 local) {
            // Measured from the authored pose and not the current one; otherwise each frame's
            // shrinking would change the box that the next frame measures.
            const Vec3 world =
                parent->TransformPoint(_authoredPos + Vec3{local.x * _authoredScale.x, local.y * _authoredScale.y,
                                                           local.z * _authoredScale.z});
            return cam->WorldToScreenPoint(world);
        };
        Vec3 corners[4];
        coverArt->sprite()->LocalCorners(corners);
        // Starts inside out, so the first corner sets all four edges.
        ScreenBox book{1e30f, 1e30f, -1e30f, -1e30f};
        const Vec3 cl = cover->localPosition(), cs = cover->localScale();
        for (const Vec3& c : corners) {
            const Vec3 p = onScreen({cl.x + c.x * cs.x, cl.y + c.y * cs.y, cl.z});
            book = {std::min(book.x0, p.x), std::min(book.y0, p.y), std::max(book.x1, p.x), std::max(book.y1, p.y)};
        }
        const Vec3 origin = onScreen({0, 0, 0});
        const float bw = book.x1 - book.x0, bh = book.y1 - book.y0;
        const std::vector<ScreenBox> controls = SafeArea::ControlBoxes(world());
        const AdInsets insets = SafeArea::Insets(world(), renderer->ScreenWidth(), renderer->ScreenHeight());
        const float margin = 0.01f * sh;
        // Screen y grows downwards, so mrec.y0 is the upper edge of the ad and the book has to end
        // a margin above it.
        const float bottom = mrec.y0 - margin;
        // Inside the room's 9:16 column the interface keeps to on a wide screen: across it, or
        // beside a control above the ad (the left column's buttons).
        const float room = std::min(sw, sh * 9.0f / 16.0f);
        // On a 2400 by 1080 screen the room is 607.5 wide and runs from 896.25 to 1503.75; on a
        // screen narrower than 9:16 it is the full width.
        const float left = (sw - room) / 2, right = left + room;
        // Candidates are the whole room and, for each control that ends above the ad, the strip to
        // its right and the strip to its left.
        std::vector<std::pair<float, float>> columns{{left, right}};
        for (const ScreenBox& c : controls)
            if (c.y1 <= mrec.y0) {
                if (c.x1 < right) columns.emplace_back(std::max(left, c.x1), right);
                if (c.x0 > left) columns.emplace_back(left, std::min(right, c.x0));
            }
        float best = 0, cx = 0, cy = 0;
        for (auto [xa, xb] : columns) {
            float top = static_cast<float>(insets.top);
            // The column begins below the lowest control that overlaps it. The comparisons are
            // strict, so a control whose edge merely touches the strip made beside it does not
            // push that strip down.
            for (const ScreenBox& c : controls)
                if (c.y1 <= mrec.y0 && c.x0 < xb && xa < c.x1) top = std::max(top, c.y1);
            const float aw = xb - xa - 2 * margin, ah = bottom - top - margin;
            if (aw <= 0 || ah <= 0 || bw < 1 || bh < 1) continue;
            // Capped at 1, so the book is never enlarged. A 500 by 700 book in a free area of 400
            // by 630 gives min(1, 0.8, 0.9) = 0.8.
            const float s = std::min({1.0f, aw / bw, ah / bh});
            // An equal scale does not replace the earlier one, so the whole room, tried first,
            // wins a tie.
            if (s > best) {
                best = s;
                cx = (xa + xb) / 2;
                cy = (top + margin + bottom) / 2;
            }
        }
        if (best > 0) {
            scale = best;
            const float bx = (book.x0 + book.x1) / 2, by = (book.y0 + book.y1) / 2;
            // Scaling happens about the diary's origin, which need not be the cover's centre, so
            // the origin is placed to bring the centre to cx, cy. With bx 300, origin 280, scale
            // 0.5 and cx 200, ox is 190, and the centre lands at 190 + 10 = 200.
            const float ox = cx - best * (bx - origin.x), oy = cy - best * (by - origin.y);
            pos = parent->InverseTransformPoint(cam->ScreenToWorldPoint({ox, oy, origin.z}));
            // The authored depth is put back, so moving the book across the screen does not shift
            // it nearer or farther.
            pos.z = _authoredPos.z;
        }
    }
    // The pen rests below the book as laid out; on a book moved up it would hang in view.
    if (GameObject* hand = _hand.Get(); hand && hand->activeSelf() != (scale >= 1)) hand->SetActive(scale >= 1);
    const Vec3 targetScale = _authoredScale * scale;
    const float dt = world().time().deltaTime;
    // Exponential easing covers the same distance in the same time at any frame rate. A frame
    // without elapsed time gives 0, so no easing step is taken.
    const float k = dt > 0 ? 1 - std::exp(-dt * kFitRate) : 0.0f;
    Vec3 p = t->localPosition(), sc = t->localScale();
    p = p + (pos - p) * k;
    sc = sc + (targetScale - sc) * k;
    // Easing alone only approaches the target. Snapping when close ends the motion, and the
    // comparisons below then skip writing to the transform.
    if ((pos - p).Length() < 1e-3f && (targetScale - sc).Length() < 1e-4f) {
        p = pos;
        sc = targetScale;
    }
    if (p != t->localPosition()) t->SetLocalPosition(p);
    if (sc != t->localScale()) t->SetLocalScale(sc);
}

// Uses the same level limit as LeafBack, so the back button shows only where a chapter is left to
// open. SetActive is called just on a change, since this runs every frame.
void DiaryController::ShowLeafButtons() {
    const bool idle = _atHome && !_leafing;
    if (GameObject* b = _btnLeafBack.Get()) {
        const bool show = idle && UserData::CurrentLevel() - 1 - _back >= 1;
        if (b->activeSelf() != show) b->SetActive(show);
    }
    if (GameObject* f = _btnLeafForward.Get()) {
        const bool show = idle && _back > 0;
        if (f->activeSelf() != show) f->SetActive(show);
    }
}

void DiaryController::Update() {
    ShowLeafButtons();
    Input* in = InputService::Of(world());
    if (!in) return;
    const ScreenPoint sp = in->MousePosition();
    const Vec2 p{sp.x, sp.y};
    // A swipe over the open diary turns its page, as in the fashion book: towards the right
    // goes back in time.
    if (in->GetMouseButtonDown(0)) {
        // Decides for the whole gesture: a press that began over blocking interface, or away from
        // home, cannot become a swipe later.
        _pressed = _atHome && !PointerBlocked(world());
        _pressPos = p;
        Camera* cam = Camera::main(world());
        if (_pressed && cam) {
            auto hit = Physics::Raycast(world(), cam->ScreenPointToRay(p), 200.0f, 1u << Configs::LAYER_3D);
            GameObject* at = hit ? hit->gameObject : nullptr;
            // A hit on a leaf button uses up the press even if the leaf is refused, so the same
            // touch cannot go on to count as a swipe.
            if (at && at == _btnLeafBack.Get() && at->activeInHierarchy()) {
                _pressed = false;
                LeafBack();
            } else if (at && at == _btnLeafForward.Get() && at->activeInHierarchy()) {
                _pressed = false;
                LeafForward();
            }
        }
    }
    if (!_pressed) return;
    const Vec2 d{p.x - _pressPos.x, p.y - _pressPos.y};
    // The drag must be more than twice as wide as it is high: 100 across and 40 down passes that
    // test, 100 and 60 does not.
    if (std::fabs(d.x) > BookController::DRAG_THRESHOLD && std::fabs(d.x) > 2 * std::fabs(d.y)) {
        // Cleared before leafing, so one long drag turns one page.
        _pressed = false;
        if (d.x > 0) LeafBack();
        else LeafForward();
    }
    // The second test also ends the gesture when the button is up but no release was reported this
    // frame.
    if (in->GetMouseButtonUp(0) || !in->GetMouseButton(0)) _pressed = false;
}

// Puts a chapter's pages into the book without a turn and leaves the diary in its story state,
// with leafing closed. The diary takes over the pages given and destroys those they replace.
void DiaryController::InitDiary(const std::vector<DiaryPage*>& pages) {
    Log::Info(" Init Diary");
    ShowToday();
    if (GameManager* gm = GameManager::Instance()) gm->IsReadingPastDiary = false;
    _atHome = false;
    ShowLeafButtons();
    for (int slot = 0; slot < 2; ++slot) {
        DiaryPage* page = slot < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(slot)] : nullptr;
        // A missing page leaves the slot as it is, and a page already in its slot must not reach
        // the Destroy below.
        if (!page || page == Page(slot)) continue;
        if (DiaryPage* held = Page(slot)) world().Destroy(held->gameObject());
        Hold(slot, page);
    }
    if (Transform* hand = Hand()) {
        // The running tween is killed first, or it would pull the hand away from the resting place
        // again.
        Tweens::Kill(hand);
        hand->SetPosition(_defaultHandPos);
    }
    SetAnimation(false);
    EnableContinueStory(false);
}

// Turns to the next chapter, whose pages replace today's for good, unlike a leaf. If the two pages
// are not there, the old ones stay in the book.
void DiaryController::ShowNextStory(const std::vector<DiaryPage*>& nextPages) {
    ShowToday();
    _atHome = false;
    ShowLeafButtons();
    if (nextPages.size() < 2 || !nextPages[0] || !nextPages[1]) {
        Log::Error("Diary: the next chapter has no two diary pages");
        return;
    }
    // The turning page shows the right page and the next left one; a picture given back
    // since its last turn is drawn before the turn starts.
    std::vector<Ref<DiaryPage>> undrawn;
    if (_flipMechanic.Get())
        for (DiaryPage* face : {Page(1), nextPages[0]})
            if (face && face->NeedsDrawing()) {
                face->UpdateTexture();
                undrawn.emplace_back(face);
            }
    // An inactive diary does not wait for the drawings and goes straight to Flip.
    if (!undrawn.empty() && gameObject()->activeInHierarchy()) {
        StartRoutine(this, FlipWhenDrawn(std::move(undrawn), nextPages[0], nextPages[1]));
        return;
    }
    Flip(nextPages[0], nextPages[1]);
}

// Carries no turn number: StopAllRoutines, in OnDisable and in EnableContinueStory(false), is what
// cancels this wait. If either new page is gone by the end, no turn takes place.
Routine DiaryController::FlipWhenDrawn(std::vector<Ref<DiaryPage>> faces, Ref<DiaryPage> nextLeft,
                                       Ref<DiaryPage> nextRight) {
    // A page drawing takes two frame ends; one that cannot draw does not hold the turn up.
    int frames = 0;
    co_await Until([&faces, &frames] {
        if (++frames > kDrawFramesBeforeFlip) return true;
        for (const auto& f : faces)
            if (DiaryPage* p = f.Get(); p && !p->TextureReady()) return false;
        return true;
    });
    DiaryPage *l = nextLeft.Get(), *r = nextRight.Get();
    if (l && r) Flip(l, r);
}

void DiaryController::Flip(DiaryPage* nextLeft, DiaryPage* nextRight) {
    ActiveFrameBattle(false);
    FlipMechanic* flip = _flipMechanic.Get();
    DiaryPage* right = Page(1);
    if (flip) {
        flip->gameObject()->SetActive(true);
        flip->SetTexture(0, right ? right->Texture() : nullptr);
        flip->SetTexture(1, nextLeft->Texture());
    }
    // The leaf now carries the old right page's picture, and the new right page takes the same
    // anchor. The old left page stays visible until the leaf covers it.
    if (right) right->gameObject()->SetActive(false);
    // The new right page waits in place under the turning leaf.
    if (GameObject* parent = _pageParent.size() > 1 ? _pageParent[1].Get() : nullptr) {
        nextRight->transform()->SetParent(parent->transform(), false);
        nextRight->transform()->SetLocalPosition({0, 0, 0});
        nextRight->transform()->SetLocalScale({1, 1, 1});
    }
    nextRight->gameObject()->SetActive(true);
    Ref<DiaryController> self(this);
    Ref<DiaryPage> refLeft(nextLeft), refRight(nextRight), refOld(right);
    auto done = [self, refLeft, refRight, refOld] {
        DiaryController* d = self.Get();
        if (!d) return;
        // The turn is over: nothing shows the two pictures until the next one draws them.
        for (const Ref<DiaryPage>& face : {refOld, refLeft})
            if (DiaryPage* p = face.Get()) p->ReleaseTexture();
        // Both slots are emptied before the new pages are held. The comparison with the incoming
        // pages spares one that was already in the book.
        for (int slot = 0; slot < 2; ++slot) {
            DiaryPage* held = d->Page(slot);
            if (held && held != refLeft.Get() && held != refRight.Get()) d->world().Destroy(held->gameObject());
            d->_pages[static_cast<size_t>(slot)] = Ref<DiaryPage>();
        }
        if (DiaryPage* l = refLeft.Get()) d->Hold(0, l);
        if (DiaryPage* r = refRight.Get()) d->Hold(1, r);
        if (d->gameObject()->activeInHierarchy()) StartRoutine(d, d->DelayEnableContinue());
        d->ActiveFrameBattle(true);
    };
    // True is the forward direction, the same value that Leaf passes when leafing forward.
    if (flip) flip->DoFlip(true, done);
    else done();
}

// Started when a new chapter lands; its end brings the diary to the home state and so opens
// leafing.
Routine DiaryController::DelayEnableContinue() {
    co_await Wait(kContinueDelay);
    EnableContinueStory(true);
}

// Switches between home, with leafing, HUD buttons and the medium rectangle, and the story state.
// While a chapter is being skipped, the camera move and the continue ribbon are left alone.
void DiaryController::EnableContinueStory(bool isEnable) {
    GameController* gc = GameController::Instance();
    bool skipping = gc && gc->IsSkip;
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
    ShowToday();
    _atHome = isEnable;
    ShowLeafButtons();
    if (isEnable) {
        if (!skipping && StoryAds(world()).RemoteBool("enable_mrec_admob"))
            if (CameraController* cc = CameraController::Instance()) cc->MoveCamera(CAM_DIARY_POS, 0, true, nullptr);
        if (gm) gm->IsShowMrec = true;
        if (ui) {
            ui->SetHudScreen(HudScreen::Home);
            ui->SetActiveButtonDaily(true);
            ui->EnableCollection(true);
            ui->EnableDailyReward(true);
            ui->EnableSetting(true);
            ui->ActiveButtonWhenBuildHome(true);
        }
        if (gm && StoryAds(world()).RemoteBool("enable_require_connection")) gm->CheckConnection();
    } else if (RoutineScheduler::Of(world())) {
        // Also cancels a pending DelayEnableContinue, which would otherwise bring the home state
        // back in the middle of a story.
        StopAllRoutines(this);
    }
    if (!skipping) SetActiveContinue(isEnable);
    if (ui) ui->CheckTutClickDollHouse();
}

void DiaryController::SetActiveContinue(bool isEnable) {
    if (GameObject* b = _btnContinueStory.Get()) b->SetActive(isEnable);
}

void DiaryController::ActiveFrameBattle(bool isActive) {
    if (GameObject* f = _frameBattle.Get()) f->SetActive(isActive);
}

// The flag is kept beside the animator's, so IsWriting answers even when no animator is set.
void DiaryController::SetAnimation(bool isWriting) {
    _isWriting = isWriting;
    if (Animator* a = _animator.Get()) a->SetBool("IsWriting", isWriting);
}

bool DiaryController::IsWriting() const {
    return _isWriting;
}

// Moves the hand without writing, replacing any move under way. With no hand the callback runs at
// once, so a chain of steps waiting on it still goes on.
void DiaryController::MoveHand(Vec3 position, float duration, Callback callBack) {
    Transform* hand = Hand();
    if (!hand) {
        if (callBack) callBack();
        return;
    }
    Tweens::Kill(hand);
    SetAnimation(false);
    Tweens::Move(hand, position, duration).OnComplete([cb = std::move(callBack)] {
        if (cb) cb();
    });
}

// Like MoveHand, but with the writing animation on and at an even speed. Reaching the end does not
// switch writing off; MoveHand or ContinueStory does that.
void DiaryController::WriteAction(Vec3 position, float duration, Callback callBack) {
    Transform* hand = Hand();
    if (!hand) {
        if (callBack) callBack();
        return;
    }
    Tweens::Kill(hand);
    SetAnimation(true);
    Tweens::Move(hand, position, duration).SetEase(Ease::Linear).OnComplete([cb = std::move(callBack)] {
        if (cb) cb();
    });
}

// The next story is prepared once the hand is back at rest, or at once without a hand. `finish`
// captures nothing, so it does not depend on the diary still being there.
void DiaryController::ContinueStory() {
    auto finish = [] {
        Log::Info("Continue Story");
        if (GameController* gc = GameController::Instance()) gc->PrepareNextStory();
    };
    Transform* hand = Hand();
    SetAnimation(false);
    if (!hand) {
        finish();
        return;
    }
    Tweens::Kill(hand);
    Tweens::Move(hand, _defaultHandPos, kHandReturn).OnComplete(finish);
}

void DiaryController::OnDisable() {
    // Routines stop first, so no waiting turn can resume on the pages that ShowToday is about to
    // put back.
    if (RoutineScheduler::Of(world())) StopAllRoutines(this);
    // Back as the scene laid it out: a chapter's end opens the book there.
    if (_poseRead) {
        transform()->SetLocalPosition(_authoredPos);
        transform()->SetLocalScale(_authoredScale);
    }
    ShowToday();
    _atHome = false;
    ShowLeafButtons();
    _pressed = false;
}

// Ends the tweens on both transforms, so none goes on moving them after the diary is gone.
void DiaryController::OnDestroy() {
    Tweens::Kill(transform());
    if (Transform* hand = Hand()) Tweens::Kill(hand);
}

// Binds the authored fields by name, so renaming a string here cuts the link to scene data saved
// under it. The lookup lets this be called again without registering twice.
void DiaryController::RegisterType() {
    if (TypeRegistry::Get().Find("DiaryController")) return;
    TypeBuilder<DiaryController>("DiaryController")
        .Field("_flipMechanic", &DiaryController::_flipMechanic)
        .Field("_pageParent", &DiaryController::_pageParent)
        .Field("_hand", &DiaryController::_hand)
        .Field("_animator", &DiaryController::_animator)
        .Field("_btnContinueStory", &DiaryController::_btnContinueStory)
        .Field("_frameBattle", &DiaryController::_frameBattle)
        .Field("_defaultHandPos", &DiaryController::_defaultHandPos)
        .Field("_btnLeafBack", &DiaryController::_btnLeafBack)
        .Field("_btnLeafForward", &DiaryController::_btnLeafForward);
}

}  // namespace pd::game
