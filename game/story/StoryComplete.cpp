/*
 * Reveals the chapter's reward, pays it out and moves the story on. OnShow resets the pop-up and
 * starts the stars, the fireworks and the delayed decline button side by side. Both buttons lead
 * to ReceiveCoin, where _paying lets a single pay-out through per showing. CoinsAndClose then
 * flies the coins, credits what is still owed, waits for any ad to finish and hides the pop-up,
 * with ProgressNextStory in the hide callback.
 */
#include "game/story/StoryComplete.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/story/GameController.h"
#include "game/story/SparkBurst.h"
#include "game/story/StoryAds.h"
#include "game/story/StoryData.h"
#include "game/ui/UIManager.h"

namespace pd::game {

namespace {
// An absent object, or one without a Button, is passed over, so either button may be left unset.
template <class Fn> void Bind(GameObject* go, StoryComplete* owner, Fn fn) {
    Button* b = go ? go->GetComponent<Button>() : nullptr;
    if (!b) return;
    b->onClick().Connect(owner, [owner, fn] { fn(owner); });
}
}  // namespace

StoryComplete::StoryComplete() {
    IsAllowClick = true;
    _targetAlpha = 0.7f;
    _targetScale = 1.0f;
}

// Besides the bases, this copies the same references that RegisterType lists. A new authored field
// has to be added in both places, or copies will lack it.
StoryComplete::StoryComplete(const StoryComplete& o)
    : Popup(o),
      StoryCompleteHooks(o),
      _btnAds(o._btnAds),
      _btnNothanks(o._btnNothanks),
      _fireWork(o._fireWork),
      _iconDiamon(o._iconDiamon),
      _textReward(o._textReward),
      _photo(o._photo),
      _stars(o._stars) {}

void StoryComplete::Awake() {
    Popup::Awake();
    // Connecting twice would run a handler twice for one click.
    if (_boundButtons) return;
    _boundButtons = true;
    Bind(_btnAds.Get(), this, [](StoryComplete* v) { v->OnClickAds(); });
    Bind(_btnNothanks.Get() ? _btnNothanks.Get()->gameObject() : nullptr, this,
         [](StoryComplete* v) { v->OnClickNothanks(); });
}

void StoryComplete::OnShow() {
    if (UIManager* ui = UIManager::Instance()) {
        ui->ActiveButtonSkipStory(false);
        ui->SetActiveBtnBuildHome(false);
    }
    Popup::OnShow();
    SFXManager::Play(Configs::SOUND_INDEX::REWARD_APPEAR);
    // The pop-up can be shown again, so the pay-out lock and the counters start afresh each time.
    _paying = false;
    _fireworksPlayed = 0;
    _starsShown = 0;
    for (Ref<Image>& star : _stars)
        if (Image* img = star.Get()) {
            // A pop tween still running from an earlier showing would scale the star up again
            // after this reset.
            Tweens::Kill(img->transform());
            img->transform()->SetLocalScale({0, 0, 0});
        }
    if (GameObject* ads = _btnAds.Get()) ads->SetActive(true);
    if (CanvasGroup* no = _btnNothanks.Get()) {
        no->gameObject()->SetActive(true);
        // The decline button starts unseen and dead, and takes clicks only when its delayed fade
        // completes. OnClickNothanks tests the same flag.
        no->SetInteractable(false);
        no->SetAlpha(0);
        Tweens::Kill(no);
        // The tween's callbacks run later, so they reach the group through a Ref and do nothing
        // once it is gone.
        Ref<CanvasGroup> ref(no);
        Tweens::To<float>(
            no,
            [ref] {
                CanvasGroup* c = ref.Get();
                return c ? c->alpha() : 0.0f;
            },
            [ref](float a) {
                if (CanvasGroup* c = ref.Get()) c->SetAlpha(a);
            },
            1.0f, kDeclineFade)
            .SetDelay(kDeclineDelay)
            .OnComplete([ref] {
                if (CanvasGroup* c = ref.Get()) c->SetInteractable(true);
            });
    }
    if (Text* t = _textReward.Get()) t->SetText(std::to_string(kDeclineCoins));
    CountUp(kDeclineCoins);
    ShowPhoto();
    if (RoutineScheduler::Of(world())) {
        // Clears a reveal left from an earlier showing, so that two don't run at once.
        StopAllRoutines(this);
        StartRoutine(this, Fireworks());
        StartRoutine(this, Stars());
    }
}

Routine StoryComplete::Stars() {
    co_await Wait(kStarFirst);
    for (size_t i = 0; i < _stars.size(); ++i) {
        PopStar(i);
        co_await Wait(kStarStep);
    }
}

// An empty slot still counts as shown but makes no sound. Chimes wrap round when there are fewer
// than stars: with two chimes, the third star plays the first again.
void StoryComplete::PopStar(size_t i) {
    ++_starsShown;
    Image* img = _stars[i].Get();
    if (!img) return;
    Tweens::Kill(img->transform());
    Tweens::Scale(img->transform(), 1.0f, kStarPop).SetEase(Ease::OutBack);
    // A fixed chime per star: the game's seeded draws are left alone.
    if (SFXManager* sfx = SFXManager::Instance(); sfx && !sfx->listStar().empty())
        sfx->PlayAudioData(sfx->listStar()[i % sfx->listStar().size()]);
}

Routine StoryComplete::Fireworks() {
    for (size_t i = 0; i < _fireWork.size(); ++i) {
        // The wait comes before each firework, the first included.
        co_await Wait(kFireworkStep);
        if (ParticleSystem* p = _fireWork[i].Get()) {
            p->Play();
            // The burst is looked up on the particle system's own object, and an object without
            // one plays just its particles.
            if (auto* burst = p->GetComponent<SparkBurst>()) burst->Play();
        }
        ++_fireworksPlayed;
    }
}

void StoryComplete::ShowPhoto() {
    Image* photo = _photo.Get();
    if (!photo) return;
    GameController* gc = GameController::Instance();
    StoryData* story = gc ? gc->CurrentStory() : nullptr;
    std::shared_ptr<RenderTexture> shot = story ? story->Texture() : nullptr;
    // Without a controller, a current story or a stored picture the photo is hidden, so no picture
    // from an earlier showing stays up.
    if (!shot) {
        photo->gameObject()->SetActive(false);
        return;
    }
    photo->SetSprite(Sprite::Create(shot));
    photo->gameObject()->SetActive(true);
}

void StoryComplete::CountUp(int to) {
    Text* text = _textReward.Get();
    if (!text) return;
    Tweens::Kill(text);
    Ref<Text> ref(text);
    // Adding 0.5 before the cut to int rounds to the nearest coin: 12.4 shows 12 and 12.6 shows
    // 13. The text is the tween's target so that Tweens::Kill on it can stop the count.
    Tweens::Virtual(world(), 0, static_cast<float>(to), kCountUpTime,
                    [ref](float v) {
                        if (Text* t = ref.Get()) t->SetText(std::to_string(static_cast<int>(v + 0.5f)));
                    })
        .SetTarget(text)
        .SetEase(Ease::OutQuad);
}

void StoryComplete::OnClickAds() {
    if (_paying) return;
    Ref<StoryComplete> self(this);
    // _paying is not set while the ad runs, so a failed ad leaves the buttons usable. The Ref
    // covers a pop-up that is gone by the time the answer comes.
    StoryAds(world()).ShowRewarded([self](bool success) {
        if (StoryComplete* v = self.Get(); v && success) v->ReceiveCoin(kAdCoins);
    });
}

void StoryComplete::OnClickNothanks() {
    CanvasGroup* no = _btnNothanks.Get();
    if (_paying || !no || !no->interactable()) return;
    ReceiveCoin(kDeclineCoins);
}

void StoryComplete::ReceiveCoin(int value) {
    // Whichever pay-out comes first wins; an ad reward that arrives after the decline was taken is
    // dropped.
    if (_paying) return;
    _paying = true;
    if (Text* t = _textReward.Get()) {
        // A count-up still running would write over the final amount.
        Tweens::Kill(t);
        t->SetText(std::to_string(value));
    }
    if (GameObject* ads = _btnAds.Get()) ads->SetActive(false);
    if (CanvasGroup* no = _btnNothanks.Get()) {
        Tweens::Kill(no);
        no->gameObject()->SetActive(false);
    }
    // Paying before the reveal is over shows every star whole at once.
    for (Ref<Image>& star : _stars)
        if (Image* img = star.Get()) {
            Tweens::Kill(img->transform());
            img->transform()->SetLocalScale({1, 1, 1});
        }
    _starsShown = static_cast<int>(_stars.size());
    if (RoutineScheduler::Of(world())) {
        // Ends the star and firework routines; it must come before CoinsAndClose starts, or that
        // would be stopped as well.
        StopAllRoutines(this);
        StartRoutine(this, CoinsAndClose(value));
    }
}

Routine StoryComplete::CoinsAndClose(int value) {
    SFXManager::Play(Configs::SOUND_INDEX::COIN);
    World* w = &world();
    GameObject* iconObject = _iconDiamon.Get();
    Transform* icon = iconObject ? iconObject->transform() : nullptr;
    UIManager* ui = UIManager::Instance();
    Vec3 coinPos = ui ? ui->CoinPos() : Vec3{0, 0, 0};
    // Without an icon no coins fly, but the waits and the payment below go on as usual.
    for (int i = 0; i < kFlyingCoins && icon; ++i) {
        GameObject* coin = w->Instantiate(icon->gameObject(), transform());
        coin->transform()->SetLocalScale({1, 1, 1});
        coin->transform()->SetPosition(icon->position());
        int a = Random::Range(-2, 2), b = Random::Range(-2, 2);
        Vec3 spread = icon->position() + Vec3{static_cast<float>(a), static_cast<float>(b), 0};
        Ref<GameObject> ref(coin);
        // Each coin spreads for 0.5 seconds, then flies to the counter for 0.5, starting 0.05
        // later than the one before. Coin 0 lands after 1 second, about when the wait below ends,
        // and coin 4 after 1.2.
        Tweens::Move(coin->transform(), spread, 0.5f)
            .SetDelay(0.05f * static_cast<float>(i))
            .OnComplete([ref, coinPos, w] {
                GameObject* c = ref.Get();
                if (!c) return;
                Tweens::Move(c->transform(), coinPos, 0.5f).OnComplete([ref, w] {
                    if (GameObject* g = ref.Get()) w->Destroy(g);
                });
            });
    }
    co_await Wait(1.0f);
    // The chapter's own coins were stored with the level; only the rest (an ad's bonus) is
    // credited now, and the counter shows the whole pay-out as the coins arrive.
    GameController* story = GameController::Instance();
    const int stored = story ? story->TakeEarnedCoins() : 0;
    // With a value of 50 and 20 already stored, 30 is added here. When the stored part covers the
    // value nothing is credited, and the event alone reports the change.
    if (value > stored) {
        // A failed save brings up a notice, and the closing sequence carries on.
        if (!UserData::AddCoins(value - stored))
            if (UiHooks* hooks = world().services().Find<UiHooks>()) hooks->ShowSaveFailedNotice();
    } else if (GameManager* gm = GameManager::Instance()) {
        gm->EmitEvent(Configs::EVEN_TYPE::COIN_CHANGED);
    }
    co_await Wait(1.2f);
    // The amount tells the two paths apart: a player who took the ad reward doesn't get an
    // interstitial on top.
    if (value == kDeclineCoins) StoryAds(world()).ShowInterstitial();
    // The diary's turn to the next chapter is the chapter's reveal: it waits for the player
    // to come back from the ad.
    co_await Until([w] { return !StoryAds(*w).IsShowingAds(); });
    OnHide([] {
        // The home flags are set before the story moves on, so ProgressNextStory runs with them in
        // place.
        if (GameManager* gm = GameManager::Instance()) {
            gm->IsHome = true;
            gm->IsShowMrec = true;
        }
        if (GameController* gc = GameController::Instance()) gc->ProgressNextStory();
    });
}

void StoryComplete::OnClickHide(bool isFade) {
    (void)isFade;
    // The caller's fade choice is ignored: the base class gets false every time.
    Popup::OnClickHide(false);
}

void StoryComplete::RegisterType() {
    if (TypeRegistry::Get().Find("StoryComplete")) return;
    TypeBuilder<StoryComplete>("StoryComplete")
        .Base<Popup>()
        .Field("_btnAds", &StoryComplete::_btnAds)
        .Field("_btnNothanks", &StoryComplete::_btnNothanks)
        .Field("_fireWork", &StoryComplete::_fireWork)
        .Field("_iconDiamon", &StoryComplete::_iconDiamon)
        .Field("_textReward", &StoryComplete::_textReward)
        .Field("_photo", &StoryComplete::_photo)
        .Field("_stars", &StoryComplete::_stars);
}

}  // namespace pd::game
