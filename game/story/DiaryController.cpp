#include "game/story/DiaryController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/dressup/FlipMechanic.h"
#include "game/story/DiaryPage.h"
#include "game/story/GameController.h"
#include "game/story/StoryAds.h"
#include "game/ui/CameraController.h"
#include "game/ui/UIManager.h"

namespace pd::game {

DiaryController::DiaryController(const DiaryController& o)
    : Component(o),
      _flipMechanic(o._flipMechanic),
      _pageParent(o._pageParent),
      _hand(o._hand),
      _animator(o._animator),
      _btnContinueStory(o._btnContinueStory),
      _frameBattle(o._frameBattle),
      _defaultHandPos(o._defaultHandPos) {}

Transform* DiaryController::Hand() const {
    GameObject* h = _hand.Get();
    return h ? h->transform() : nullptr;
}

DiaryPage* DiaryController::Page(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(_pages.size())) return nullptr;
    return _pages[static_cast<size_t>(slot)].Get();
}

void DiaryController::Hold(int slot, DiaryPage* page) {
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
    _pages[s] = page;
}

void DiaryController::InitDiary(const std::vector<DiaryPage*>& pages) {
    Log::Info(" Init Diary");
    for (int slot = 0; slot < 2; ++slot) {
        DiaryPage* page = slot < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(slot)] : nullptr;
        if (!page || page == Page(slot)) continue;
        if (DiaryPage* held = Page(slot)) world().Destroy(held->gameObject());
        Hold(slot, page);
    }
    if (Transform* hand = Hand()) {
        Tweens::Kill(hand);
        hand->SetPosition(_defaultHandPos);
    }
    SetAnimation(false);
    EnableContinueStory(false);
}

void DiaryController::ShowNextStory(const std::vector<DiaryPage*>& nextPages) {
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
    if (!undrawn.empty() && gameObject()->activeInHierarchy()) {
        StartRoutine(this, FlipWhenDrawn(std::move(undrawn), nextPages[0], nextPages[1]));
        return;
    }
    Flip(nextPages[0], nextPages[1]);
}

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
    if (flip) flip->DoFlip(true, done);
    else done();
}

Routine DiaryController::DelayEnableContinue() {
    co_await Wait(kContinueDelay);
    EnableContinueStory(true);
}

void DiaryController::EnableContinueStory(bool isEnable) {
    GameController* gc = GameController::Instance();
    bool skipping = gc && gc->IsSkip;
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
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

void DiaryController::SetAnimation(bool isWriting) {
    _isWriting = isWriting;
    if (Animator* a = _animator.Get()) a->SetBool("IsWriting", isWriting);
}

bool DiaryController::IsWriting() const {
    return _isWriting;
}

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
    if (RoutineScheduler::Of(world())) StopAllRoutines(this);
}

void DiaryController::OnDestroy() {
    Tweens::Kill(transform());
    if (Transform* hand = Hand()) Tweens::Kill(hand);
}

void DiaryController::RegisterType() {
    if (TypeRegistry::Get().Find("DiaryController")) return;
    TypeBuilder<DiaryController>("DiaryController")
        .Field("_flipMechanic", &DiaryController::_flipMechanic)
        .Field("_pageParent", &DiaryController::_pageParent)
        .Field("_hand", &DiaryController::_hand)
        .Field("_animator", &DiaryController::_animator)
        .Field("_btnContinueStory", &DiaryController::_btnContinueStory)
        .Field("_frameBattle", &DiaryController::_frameBattle)
        .Field("_defaultHandPos", &DiaryController::_defaultHandPos);
}

}  // namespace pd::game
