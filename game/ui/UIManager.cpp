/*
 * Runs the game's interface: HUD buttons, coin counter, splash cover, tap effects, toasts and
 * pop-up views. Awake publishes the object as UiHooks and wires the buttons to methods here, which
 * reach the story, doll-house and ad sides through the world's services and do without a side that
 * is absent. Requests to show a HUD button pass through ShowHudButton, which checks them against
 * the current screen, so the screen must be set before the buttons. Pop-ups go through OpenView,
 * which applies a row of kViews, builds the view when needed and leaves starting it to the caller.
 */
#include "game/ui/UIManager.h"

#include <algorithm>

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/render/Camera.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/ScreenPictures.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/core/hooks/DollHouseHooks.h"
#include "game/core/hooks/EffectsHooks.h"
#include "game/core/hooks/RewardViewHooks.h"
#include "game/core/hooks/StoryUiHooks.h"
#include "game/localization/Localization.h"
#include "game/localization/TagController.h"
#include "game/ui/AnimateText.h"
#include "game/ui/CameraController.h"
#include "game/ui/ConnectionView.h"
#include "game/ui/Popup.h"
#include "game/ui/Scene.h"
#include "game/ui/Toast.h"
#include "game/ui/UiServices.h"
#include "game/ui/UnlockView.h"

namespace pd::game {

namespace {
// Gives null for an unset or destroyed button; SetActive below accepts null, so the two can be
// chained without a check.
GameObject* ObjOf(const Ref<Button>& b) {
    Button* p = b.Get();
    return p ? p->gameObject() : nullptr;
}
void SetActive(GameObject* g, bool a) {
    if (g) g->SetActive(a);
}
template <class T> T* Find(const World& w) {
    return w.services().Find<T>();
}
}  // namespace

GameObject* UIManager::btnNextStory() const {
    return ObjOf(_btnNextStory);
}
GameObject* UIManager::btnBattle() const {
    return ObjOf(_btnBattle);
}
GameObject* UIManager::btnBuild() const {
    return ObjOf(_btnBuild);
}
GameObject* UIManager::btnBack() const {
    return ObjOf(_btnBack);
}
GameObject* UIManager::btnSkip() const {
    return ObjOf(_btnSkip);
}
GameObject* UIManager::tag() const {
    TagController* t = _tagController.Get();
    return t ? t->gameObject() : nullptr;
}
// Falls back to the manager's own transform, so views get a parent even when the template has no
// pop-up layer.
Transform* UIManager::popupLayer() const {
    GameObject* g = _popup.Get();
    return g ? g->transform() : transform();
}
Transform* UIManager::overLayLayer() const {
    GameObject* g = _overLay.Get();
    return g ? g->transform() : transform();
}

// Returns null when the template cannot be built, with the reason in *error if the caller passed
// one. The component is searched for below the root too, so it need not sit on the root object.
UIManager* UIManager::Create(World& world, Transform* parent, std::string* error) {
    std::string err;
    GameObject* go = Resources::Instantiate(world, "Views/UIManager", parent, &err);
    if (!go) {
        Log::Error("interface: Views/UIManager: " + err);
        if (error) *error = err;
        return nullptr;
    }
    return go->GetComponentInChildren<UIManager>(true);
}

// ---- lifecycle

void UIManager::Awake() {
    // The base class comes first here and last in OnDestroy, so the service is published and
    // withdrawn while the singleton part is set up.
    Singleton<UIManager>::Awake();
    world().services().Provide<UiHooks>(this);
    BindButtons();
}

void UIManager::BindButtons() {
    // A second run would connect the handlers again and make one click act twice.
    if (_bound) return;
    _bound = true;
    auto bind = [&](Button* b, void (UIManager::*fn)()) {
        if (b) b->onClick().Connect(this, [this, fn] { (this->*fn)(); });
    };
    // btnSetting is the Button that takes the click; _btnSetting is a separate reference to the
    // object that EnableSetting shows and hides.
    bind(btnSetting.Get(), &UIManager::ShowSettingView);
    // Daily reward and collection are kept as plain objects, so their Button has to be looked up;
    // an object without one is left unwired.
    if (GameObject* d = _btnDailyReward.Get()) bind(d->GetComponent<Button>(), &UIManager::ShowDailyRewardView);
    if (GameObject* c = _btnCollection.Get()) bind(c->GetComponent<Button>(), &UIManager::ShowCollectionView);
    bind(_btnNextStory.Get(), &UIManager::OnClickNextStory);
    bind(_btnBattle.Get(), &UIManager::OnClickBaltte);
    bind(_btnBuild.Get(), &UIManager::OnCLickBuildHome);
    bind(_btnBack.Get(), &UIManager::OnClickBack);
    bind(_btnSkip.Get(), &UIManager::OnCLickSkipStory);
    bind(_btnCoin.Get(), &UIManager::OnClickCoin);
}

void UIManager::OnClickCoin() {
    // The counter's "+": the way to more coins, a short video for the free coin gift (whose
    // button says so when no video can come).
    ShowRewardView(0);
}

// The HUD starts hidden; other code brings its parts in through the Enable and Active methods. The
// coin count is filled in already, so the panel has the saved value when it appears.
void UIManager::Start() {
    SetActive(_coinPanel.Get(), false);
    if (AnimateText* t = _textCoin.Get()) t->SetText(UserData::Coin(), false);
    SetActive(_btnSetting.Get(), false);
    SetActive(_btnDailyReward.Get(), false);
    SetActive(_btnCollection.Get(), false);
}

void UIManager::OnDestroy() {
    world().services().Withdraw<UiHooks>(this);
    Singleton<UIManager>::OnDestroy();
}

// Runs each frame but does its work only when the screen size changes. The size is stored after
// the canvas and HUD have been found, so an early call that finds neither is tried again on the
// next frame.
void UIManager::FitHudToPlayArea() {
    UISystem* ui = UISystem::Of(world());
    GameObject* coins = _coinPanel.Get();
    Transform* hudT = coins ? coins->transform()->parent() : nullptr;
    RectTransform* hud = hudT ? RectTransform::Of(hudT->gameObject()) : nullptr;
    if (!ui || !hud) return;
    Vec2 screen = ui->screenSize();
    if (screen.x <= 0 || screen.y <= 0 || (screen.x == _hudScreen.x && screen.y == _hudScreen.y)) return;
    _hudScreen = screen;
    // The scene is framed for a portrait phone; on a wider screen the HUD keeps to the same
    // 9:16 column so its corners stay with the room instead of the window's edges.
    float column = std::min(1.0f, (9.0f / 16.0f) * screen.y / screen.x);
    // The column is centred. On 1920 x 1080 it is 607.5 / 1920, about 0.316 of the width, so the
    // anchors are about 0.342 and 0.658; on 1080 x 2400 the ratio is 1.25, capped to 1, and the
    // HUD fills the width.
    hud->SetAnchorMin({0.5f - column / 2, 0});
    hud->SetAnchorMax({0.5f + column / 2, 1});
}

// Tells a tap from a hold: _holdCount adds up frame time while the button is down, and a release
// before HOLD_THRESHOLD counts as a tap with its effect and sound. The HUD is fitted before the
// IsEnable test, so the layout follows the screen while tap handling is off.
void UIManager::Update() {
    FitHudToPlayArea();
    if (!IsEnable) return;
    Input* in = InputService::Of(world());
    if (!in) return;
    if (in->GetMouseButtonUp(0)) {
        _isHold = false;
        if (_holdCount < HOLD_THRESHOLD) {
            ScreenPoint sp = in->MousePosition();
            CameraController* cc = CameraController::Instance();
            if (Camera* cam = cc ? cc->UICam() : nullptr) {
                // A perspective camera needs the distance to the plane the effect lies on, z = 0:
                // with the camera at z = -65 the depth is 65. An orthographic view does not depend
                // on it.
                float depth = cam->orthographic() ? 0.0f : std::fabs(cam->transform()->position().z);
                ShowClickEffect(cam->ScreenToWorldPoint({sp.x, sp.y, depth}));
            } else {
                ShowClickEffectOnCanvas({sp.x, sp.y});
            }
            if (SFXManager* s = SFXManager::Instance()) s->PlaySound(Configs::SOUND_INDEX::BUTTON, 1);
        }
        // Cleared on every release, long holds included, so the next press is measured from zero.
        _holdCount = 0;
    }
    if (in->GetMouseButtonDown(0)) _isHold = true;
    if (_isHold) {
        _holdCount += world().time().deltaTime;
    }
}

// ---- HUD

Vec3 UIManager::CoinPos() const {
    // World position of the coin icon, or the origin when there is no icon.
    GameObject* g = _iconCoin.Get();
    return g ? g->transform()->position() : Vec3{0, 0, 0};
}

// Fades the cover in (isEnable) or out over half a second, then runs callBack. Without a cover the
// callback runs at once, so a caller that continues from it is not left waiting.
void UIManager::ShowSplash(bool isEnable, std::function<void()> callBack) {
    _isShowSplash = isEnable;
    CanvasGroup* group = _splashScreen.Get();
    if (!group) {
        if (callBack) callBack();
        return;
    }
    // A fade still running finishes at once, so its continuation (the boot hand-over, an
    // ad's show step) still runs, exactly once, before this request takes over the cover.
    // A continuation may itself ask for a fade; that one finishes too.
    for (int i = 0; i < 8 && Tweens::Kill(group, true) > 0; ++i) {}
    // Must follow the loop above: a fade-out finished there switches the cover off in its
    // continuation, and this turns it on again for the new fade.
    group->gameObject()->SetActive(true);
    group->transform()->SetAsLastSibling();
    group->SetAlpha(isEnable ? 0.0f : 1.0f);
    // The tween outlives this call, so its functions hold a Ref and test it each time instead of
    // keeping a raw pointer to the cover.
    Ref<CanvasGroup> ref(group);
    auto done = [ref, isEnable, callBack = std::move(callBack)] {
        // The callback comes before the cover is switched off, so whatever it prepares is in place
        // when the cover goes.
        if (callBack) callBack();
        if (!isEnable)
            if (CanvasGroup* g = ref.Get()) {
                g->gameObject()->SetActive(false);
                // A screen-sized cover, hidden until the next chapter or ad: its memory goes
                // now, while the screen it uncovered is still bringing its own pictures in.
                ScreenPictures::Closed(g->gameObject());
            }
    };
    // The group is given as the tween's target, which is how the Kill at the top of the next
    // ShowSplash finds this fade.
    TweenHandle t = Tweens::To<float>(
        group,
        [ref] {
            auto* p = ref.Get();
            return p ? p->alpha() : 0.0f;
        },
        [ref](float a) {
            if (CanvasGroup* g = ref.Get()) g->SetAlpha(a);
        },
        isEnable ? 1.0f : 0.0f, 0.5f);
    // No tween was started, so the end state is set by hand and the continuation runs now.
    if (!t.IsActive()) {
        group->SetAlpha(isEnable ? 1.0f : 0.0f);
        done();
        return;
    }
    t.SetEase(Ease::Linear).OnComplete(std::move(done));
}

// Showing needs both the request and the current screen's consent; hiding always goes through. A
// button the screen refuses is switched off, not left as it was.
void UIManager::ShowHudButton(HudButton button, GameObject* g, bool on) {
    SetActive(g, on && HudShows(_screen, button));
}

void UIManager::EnableSetting(bool isEnable) {
    ShowHudButton(HudButton::Setting, _btnSetting.Get(), isEnable);
}

void UIManager::EnableTextCoin(bool isEnable) {
    ShowHudButton(HudButton::Coins, _coinPanel.Get(), isEnable);
    if (AnimateText* t = _textCoin.Get()) t->SetText(UserData::Coin(), false);
}

void UIManager::UpdateCoin() {
    if (AnimateText* t = _textCoin.Get()) t->SetText(UserData::Coin(), true);
}

// While the connection block is on, a request to show is dropped, but hiding still works. The
// button's first child is its badge, lit only when a daily bonus can be taken. The collection
// button follows the same call.
void UIManager::EnableDailyReward(bool isEnable) {
    GameObject* btn = _btnDailyReward.Get();
    if (isEnable) {
        if (_isBlockConnection) return;
        if (btn && btn->transform()->childCount() > 0)
            btn->transform()->GetChild(0)->gameObject()->SetActive(Utils::CheckValidDailyBonus());
    }
    ShowHudButton(HudButton::DailyReward, btn, isEnable);
    EnableCollection(isEnable);
}

void UIManager::EnableCollection(bool isEnable) {
    GameObject* btn = _btnCollection.Get();
    if (isEnable) {
        if (_isBlockConnection) return;
        // The first child is the badge for a new collection entry; a button without children is
        // shown without one.
        if (btn && btn->transform()->childCount() > 0)
            btn->transform()->GetChild(0)->gameObject()->SetActive(UserData::IsNotifyNewCollection());
    }
    ShowHudButton(HudButton::Collection, btn, isEnable);
}

// Works on the next-story and battle buttons. Showing them also makes them clickable again; hiding
// leaves that flag alone.
void UIManager::SetActiveButtonDaily(bool isActive) {
    ShowHudButton(HudButton::NextStory, ObjOf(_btnNextStory), isActive);
    ShowHudButton(HudButton::Battle, ObjOf(_btnBattle), isActive);
    if (isActive) {
        if (Button* b = _btnNextStory.Get()) b->SetInteractable(true);
        if (Button* b = _btnBattle.Get()) b->SetInteractable(true);
    }
}

void UIManager::SetActiveBtnBuildHome(bool isActive) {
    ShowHudButton(HudButton::DollHouse, ObjOf(_btnBuild), isActive);
}

// True is the home layout, with the two play buttons and the doll-house button; false swaps them
// all for the Back button.
void UIManager::ActiveButtonWhenBuildHome(bool isActive) {
    ShowHudButton(HudButton::Battle, ObjOf(_btnBattle), isActive);
    ShowHudButton(HudButton::NextStory, ObjOf(_btnNextStory), isActive);
    ShowHudButton(HudButton::DollHouse, ObjOf(_btnBuild), isActive);
    ShowHudButton(HudButton::Back, ObjOf(_btnBack), !isActive);
}

// The sense is the reverse of ActiveButtonWhenBuildHome: true means the doll house is open, with
// Back shown and the coin panel hidden. The hint is only switched off here, because it is switched
// on when the camera arrives.
void UIManager::ActiveButtonClickDollHouse(bool isActive) {
    ShowHudButton(HudButton::Back, ObjOf(_btnBack), isActive);
    ShowHudButton(HudButton::Coins, _coinPanel.Get(), !isActive);
    if (!isActive) SetActive(_txtTab.Get(), false);
}

void UIManager::ActiveButton(bool isActive) {
    ShowHudButton(HudButton::Setting, ObjOf(btnSetting), isActive);
    // This touches the coin button alone, while EnableTextCoin and the views switch the whole coin
    // panel.
    ShowHudButton(HudButton::Coins, ObjOf(_btnCoin), isActive);
    ShowHudButton(HudButton::DollHouse, ObjOf(_btnBuild), isActive);
}

Routine UIManager::InteractLater() {
    co_await Wait(1.1f);
    ActiveButton(true);
}

// Takes the setting, coin and doll-house buttons away and asks for them again 1.1 s later. The
// screen is checked at that later moment, so a button the new screen does not allow stays hidden.
void UIManager::InteractButton() {
    ActiveButton(false);
    StartRoutine(this, InteractLater());
}

// The canvas is looked up from the pop-up layer towards its parents; without a layer or a canvas
// nothing changes.
void UIManager::SetCameraForPopup() {
    GameObject* p = _popup.Get();
    Canvas* c = p ? p->GetComponentInParent<Canvas>() : nullptr;
    if (c) c->SetWorldCamera(_cam.Get());
}

void UIManager::SetDataTag(std::shared_ptr<Sprite> sprite, const std::string& text) {
    if (TagController* t = _tagController.Get()) {
        t->gameObject()->SetActive(true);
        t->SetData(std::move(sprite), text);
    }
}

void UIManager::SetActiveTag(bool isActive) {
    SetActive(tag(), isActive);
}

// Expects a world position and flattens it to z = 0. An empty template path means that tap effects
// are off.
void UIManager::ShowClickEffect(Vec3 position) {
    if (_clickEffect.empty()) return;
    std::string err;
    GameObject* fx = Resources::Instantiate(world(), _clickEffect, transform(), &err);
    if (!fx) {
        Log::Warning("tap effect " + _clickEffect + ": " + err);
        _clickEffect.clear();  // reported once; taps go on without it
        return;
    }
    fx->transform()->SetPosition({position.x, position.y, 0});
}

void UIManager::ShowClickEffectOnCanvas(Vec2 screen) {
    // Without an interface camera the HUD is an overlay canvas: place the effect in its rect.
    UISystem* ui = UISystem::Of(world());
    RectTransform* rt = GetComponent<RectTransform>();
    if (!ui || !rt) {
        ShowClickEffect({screen.x, screen.y, 0});
        return;
    }
    // The tap is scaled from screen pixels to the rect, measured from its centre, with y turned
    // round because pixels count downwards. On a 1080 x 1920 screen with a rect of that size, a
    // tap at (270, 480) lands at (-270, 480).
    Vec2 ss = ui->screenSize();
    Vec2 size = rt->size();
    if (ss.x <= 0 || ss.y <= 0) return;
    ShowClickEffect({0, 0, 0});
    if (transform()->childCount() == 0) return;
    Transform* fx = transform()->GetChild(transform()->childCount() - 1);
    // ShowClickEffect returns nothing, so the new effect is taken to be the last child. The name
    // test keeps some other child from being moved when no effect was created.
    if (fx->gameObject()->name() != "ClickEffect") return;
    fx->SetLocalPosition({(screen.x / ss.x - 0.5f) * size.x, (0.5f - screen.y / ss.y) * size.y, 0});
}

void UIManager::ShowDollHouseHint(bool isShow) {
    SetActive(_txtTab.Get(), isShow);
}

Routine UIManager::AllowToastLater() {
    // Real time, so the gate opens again even while game time stands still.
    co_await WaitRealtime(TOAST_GATE);
    _allowToast = true;
}

// One message per TOAST_GATE: a message that comes while the gate is closed is dropped, not
// queued. When the toast cannot be built the gate stays open, so the next message can try again.
void UIManager::ShowToast(const std::string& message) {
    if (!_allowToast) return;
    std::string err;
    GameObject* go = Resources::Instantiate(world(), _toast, overLayLayer(), &err);
    if (!go) {
        Log::Warning("toast " + _toast + ": " + err + " (" + message + ")");
        return;
    }
    go->transform()->SetLocalPosition({0, 0, 0});
    if (Toast* t = go->GetComponent<Toast>()) t->ShowToast(message, 300, 3);
    _allowToast = false;
    StartRoutine(this, AllowToastLater());
}

// Passes by the toast gate in both directions: it is shown even if a toast has just been, and it
// does not hold back the next one.
void UIManager::ShowSaveFailedNotice() {
    std::string err;
    GameObject* go = Resources::Instantiate(world(), _toast, overLayLayer(), &err);
    if (!go) {
        Log::Warning("toast " + _toast + ": " + err + " (" + kSaveFailedText + ")");
        return;
    }
    go->transform()->SetLocalPosition({0, 0, 0});
    Toast* t = go->GetComponent<Toast>();
    if (!t) return;
    t->ShowToast(kSaveFailedText, 300, 3);
    // Both labels say it, whichever language is on.
    if (Localization* loc = Localization::Instance()) {
        // The table has to be loaded before its rows are read. If the row or a text is missing,
        // the label keeps what ShowToast gave it.
        loc->EnsureTable();
        const auto& rows = loc->langArr().languageData;
        if (kSaveFailedTextId < static_cast<int>(rows.size())) {
            const auto& texts = rows[static_cast<size_t>(kSaveFailedTextId)].stringData;
            if (Text* en = t->text(); en && !texts.empty()) en->SetText(texts[0]);
            if (Text* vn = t->textVN(); vn && texts.size() > 1) vn->SetText(texts[1]);
        }
    }
}

void UIManager::ShowMrec(bool isShow) {
    if (auto* ads = world().services().Require<AdsHooks>()) ads->ShowMrec(isShow);
}

// ---- play buttons

void UIManager::OnClickNextStory() {
    auto* story = Find<StoryUiHooks>(world());
    if (!story) return;
    ShowMrec(false);
    // The doll-house button's tutorial points at a button this screen no longer shows.
    SetActive(_mask.Get(), false);
    SetActive(_handTut.Get(), false);
    story->OnSelectStory();
    // Comes after the story call, so the doll-house button ends up hidden whatever that call did
    // to the HUD.
    SetActiveBtnBuildHome(false);
}

void UIManager::OnClickBaltte() {
    auto* story = Find<StoryUiHooks>(world());
    if (!story) return;
    ShowMrec(false);
    // The doll-house button's tutorial points at a button this screen no longer shows.
    SetActive(_mask.Get(), false);
    SetActive(_handTut.Get(), false);
    story->OnEnterBattle();
    SetActiveBtnBuildHome(false);
}

// ---- doll house

void UIManager::OnCLickBuildHome() {
    // The same key names the event and the saved flag, so the first tap is logged once.
    // CheckTutClickDollHouse reads the flag too and shows no pointer to a player who has already
    // been here.
    if (UserData::GetInt(Configs::DOLLHOUSE_TAP, 0) != 1) {
        if (auto* ads = world().services().Require<AdsHooks>()) ads->LogEvent(Configs::DOLLHOUSE_TAP);
        UserData::SetInt(Configs::DOLLHOUSE_TAP, 1);
    }
    GameManager* gm = GameManager::Instance();
    if (gm) gm->IsShowDollHouse = true;
    // Comes before the button calls below, since ShowHudButton decides by the current screen.
    SetHudScreen(HudScreen::DollHouse);
    SetActive(_mask.Get(), false);
    SetActive(_btnDailyReward.Get(), false);
    SetActive(_btnCollection.Get(), false);
    SetActive(_handTut.Get(), false);
    if (gm) gm->IsShowMrec = false;
    ShowMrec(false);
    ActiveButtonClickDollHouse(true);
    auto* house = Find<DollHouseHooks>(world());
    if (house) house->UnlockIndexRoom(UserData::IndexUnlockRoom());
    SetNextLevelOpenRoom();
    SetDataDollInRoom();
    CameraController* cc = CameraController::Instance();
    if (Camera* cam = cc ? cc->MainCam.Get() : nullptr) {
        // A tween still moving the camera would pull against the new move.
        Tweens::Kill(cam->transform());
        TweenHandle t = Tweens::Move(cam->transform(), {40, 0, -65}, 1.0f);
        // The tutorial, the room unlocking and the hint wait for the camera to arrive, one second
        // later. The doll house is looked up again then, because it may have gone in the meantime.
        // The code after this block does not wait.
        t.OnComplete(this, [this] {
            auto* h = Find<DollHouseHooks>(world());
            if (!UserData::CheckUniqueKey("click_doll_house")) {
                if (h) h->ActiveTut(true);
                UserData::SetUniqueKey("click_doll_house");
            }
            if (h) h->UnlockRoom();
            ShowDollHouseHint(true);
        });
    }
    ActiveButtonWhenBuildHome(false);
    if (house) house->InitData();
    if (gm) gm->ActiveNotiDollHouse(false);
}

// Undoes OnCLickBuildHome: the flags and the screen go first, then the buttons the home screen
// allows. EnableDailyReward brings the collection button back as well.
void UIManager::OnClickBack() {
    if (GameManager* gm = GameManager::Instance()) {
        gm->IsShowMrec = true;
        gm->IsShowDollHouse = false;
    }
    SetHudScreen(HudScreen::Home);
    EnableDailyReward(true);
    SetActive(_txtTab.Get(), false);
    ShowHudButton(HudButton::Coins, _coinPanel.Get(), true);
    if (CameraController* cc = CameraController::Instance()) cc->MoveToDailyBook();
    ActiveButtonWhenBuildHome(true);
}

void UIManager::CheckTutClickDollHouse() {
    // Runs once, at level 3 only. The key is saved even when the player has already tapped the
    // doll house; in that case the mask and the hand are not shown.
    if (UserData::GetInt(Configs::TUT_CLICK_HOUSE, 0) == 1 || UserData::CurrentLevel() != 3) return;
    // No tutorial, and no mask over the screen, for a doll house the scene does not have.
    if (!Find<DollHouseHooks>(world())) return;
    if (auto* ads = world().services().Require<AdsHooks>()) ads->LogEvent(Configs::TUT_CLICK_HOUSE);
    UserData::SetInt(Configs::TUT_CLICK_HOUSE, 1);
    if (UserData::GetInt(Configs::DOLLHOUSE_TAP, 0) != 1) {
        ShowMrec(false);
        SetActive(_mask.Get(), true);
        SetActive(_handTut.Get(), true);
    }
}

void UIManager::SetNextLevelOpenRoom() {
    int idx = UserData::IndexUnlockRoom();
    // Rooms run from 0 to 5, so with index 4 the level for room 5 is stored, and with index 5
    // there is no next room. A room that gives no level leaves the saved one unchanged.
    if (idx + 1 > 5) return;
    auto* house = Find<DollHouseHooks>(world());
    if (!house) return;
    if (auto level = house->RoomOpenLevel(idx + 1)) UserData::SetLevelUnLockNextRoom(*level);
}

void UIManager::SetDataDollInRoom() {
    auto* house = Find<DollHouseHooks>(world());
    GameManager* gm = GameManager::Instance();
    for (int room = 0; room < 6; ++room) {
        // A room with nothing saved reads as 0 and so gets the first picture of the list, if there
        // is one. Negative values and indexes past the end leave the room alone.
        int n = UserData::GetInt(Configs::DOLL_IN_ROOM + std::to_string(room), 0);
        if (n == -2) continue;
        // A photograph that failed to load leaves its room as it is.
        if (!house || !gm || n < 0 || static_cast<size_t>(n) >= gm->ListSpriteDoll.size()) continue;
        house->SetDollInRoom(room, gm->ListSpriteDoll[static_cast<size_t>(n)]);
    }
}

// ---- chapter skip

void UIManager::ActiveButtonSkipStory(bool isActive) {
    GameObject* skip = ObjOf(_btnSkip);
    AdsHooks* ads = world().services().Require<AdsHooks>();
    // The skip button depends on the remote switch: without an ad side, or with the switch off, it
    // is hidden whatever the caller asked for.
    if (!ads || !ads->RemoteBool("enable_skip")) {
        SetActive(skip, false);
        return;
    }
    // The ad mark follows the same flag as OnCLickSkipStory: absent for the first, free skip,
    // present once a skip costs a video.
    if (isActive) SetActive(_iconAds.Get(), UserData::FirstClickSkip());
    ShowHudButton(HudButton::Skip, skip, isActive);
}

// The first skip is free and sets the flag; from then on a rewarded video comes first, and the
// story is skipped only if it reports success.
void UIManager::OnCLickSkipStory() {
    if (UserData::FirstClickSkip()) {
        AdsHooks* ads = world().services().Require<AdsHooks>();
        if (!ads) return;
        ads->ShowRewarded(OwnedBy<bool>(this, [this](bool success) {
            if (!success) return;
            if (!UserData::FirstClickSkip()) UserData::SetFirstClickSkip(true);
            Skip();
        }));
        return;
    }
    UserData::SetFirstClickSkip(true);
    Skip();
}

void UIManager::Skip() {
    auto* story = Find<StoryUiHooks>(world());
    if (story) story->SetIsSkip(true);
    // One key per level, so a skip is logged once for each level; at level 3 the key is the prefix
    // followed by 3.
    std::string key = Configs::PREFIX_SKIP_STORY + std::to_string(UserData::CurrentLevel());
    if (UserData::GetInt(key, 0) != 1) {
        if (auto* ads = world().services().Require<AdsHooks>()) ads->LogEvent(key);
        UserData::SetInt(key, 1);
    }
    if (auto* fx = world().services().Require<EffectsHooks>()) fx->StopEff();
    if (story) {
        story->LoadStoryDiary();
        story->PrepareNextStory();
    }
    // Hidden directly, since the screen rule matters only for showing.
    SetActive(ObjOf(_btnBattle), false);
    SetActive(ObjOf(_btnNextStory), false);
    ActiveButtonSkipStory(false);
}

// ---- views

template <class T> T* UIManager::MakeView(Ref<T>& field, const char* path) {
    if (T* v = field.Get()) return v;
    std::string err;
    GameObject* go = Resources::Instantiate(world(), path, popupLayer(), &err);
    if (!go) {
        Log::Error(std::string("view ") + path + ": " + err);
        return nullptr;
    }
    T* v = go->GetComponent<T>();
    if (!v) {
        Log::Error(std::string("view ") + path + ": the template's root has no " + T::kTypeName);
        world().Destroy(go);
        return nullptr;
    }
    field = v;
    return v;
}

namespace {
// How each pop-up comes up, one row a view: what must hold first, what it does to the medium
// rectangle and which HUD buttons it covers while it is up.
struct ViewRule {
    // Points to the UIManager field that keeps the view, which lets one table and one function
    // serve them all.
    Ref<Popup> UIManager::*view;
    const char* path;
    bool notTwice;     // nothing happens while it is already up
    bool alone;        // never over another pop-up
    bool online;       // not while the no-connection view blocks
    bool keepMrecOff;  // the medium rectangle does not come back while it is up
    bool hideMrec;     // the medium rectangle goes now
    bool coins;        // the coin counter shows
    HudButtons hides;  // HUD buttons it hides
};
using B = HudButton;
// clang-format off
const ViewRule kViews[] = {
    //                                  path                      twice  alone  online keepOff hide   coins  hides
    {&UIManager::SettingView,     "Views/SettingView",     true,  false, false, true,  true,  false, {B::DollHouse, B::DailyReward, B::Collection}},
    {&UIManager::StoryComplete,   "Views/StoryComplete",   false, false, false, false, false, true,  {}},
    {&UIManager::UnlockView,      "Views/UnlockView",      false, false, false, false, false, true,  {}},
    {&UIManager::RewardView,      "Views/RewardView",      false, true,  false, true,  true,  true,  {B::DollHouse, B::Setting, B::DailyReward, B::Collection}},
    {&UIManager::RateView,        "Views/RateView",        false, false, false, true,  false, false, {}},
    {&UIManager::DailyRewardView, "Views/DailyRewardView", false, true,  true,  true,  true,  false, {B::DollHouse, B::Setting}},
    {&UIManager::CollectionView,  "Views/CollectionView",  false, true,  true,  true,  true,  false, {}},
    {&UIManager::ConnectionView,  "Views/ConnectionView",  false, false, false, false, true,  false, {}},
};
// clang-format on
}  // namespace

// Opens a view by its row: it tests the conditions, adjusts the rectangle and the HUD, then
// activates, resets and raises the view. It returns null when the view may not or cannot open. It
// does not start the view, so callers follow with OnShow or the view's own setup.
Popup* UIManager::OpenView(UiView which) {
    // The enum value is the row index, so kViews must keep the order of UiView.
    const ViewRule& rule = kViews[static_cast<int>(which)];
    Ref<Popup>& field = this->*rule.view;
    if (Popup* up = field.Get(); rule.notTwice && up && up->gameObject()->activeSelf()) return nullptr;
    // Tested before MakeView, so a refused request builds nothing and leaves the HUD untouched.
    if ((rule.alone && IsShowPopup) || (rule.online && _isBlockConnection)) return nullptr;
    Popup* v = MakeView(field, rule.path);
    if (!v) return nullptr;
    if (rule.keepMrecOff)
        if (GameManager* gm = GameManager::Instance()) gm->IsShowMrec = false;
    if (rule.hideMrec) ShowMrec(false);
    if (rule.coins) ShowHudButton(HudButton::Coins, _coinPanel.Get(), true);
    if (rule.hides.Has(B::DollHouse)) SetActiveBtnBuildHome(false);
    if (rule.hides.Has(B::Setting)) EnableSetting(false);
    // Switched off directly because EnableDailyReward(false) would take the collection button with
    // it, and the table treats the two separately.
    if (rule.hides.Has(B::DailyReward)) SetActive(_btnDailyReward.Get(), false);
    if (rule.hides.Has(B::Collection)) SetActive(_btnCollection.Get(), false);
    v->gameObject()->SetActive(true);
    v->Reset();
    v->transform()->SetAsLastSibling();
    return v;
}

void UIManager::ShowSettingView() {
    if (Popup* v = OpenView(UiView::Setting)) v->OnShow();
}

void UIManager::ShowStoryComplete() {
    Popup* v = OpenView(UiView::StoryComplete);
    if (!v) return;
    v->OnShow();
    // Reached only when the view opened, so a failed opening adds no picture.
    if (GameManager* gm = GameManager::Instance()) gm->AddToListSprite();
}

void UIManager::ShowUnlockView(std::shared_ptr<Sprite> preview, std::function<void()> callback) {
    Popup* v = OpenView(UiView::Unlock);
    if (!v) return;
    // SetupUnlock takes the place of OnShow here. The type is written with its namespace because
    // UIManager has a member of the same name.
    if (auto* u = dynamic_cast<game::UnlockView*>(v)) u->SetupUnlock(std::move(preview), std::move(callback));
    else v->OnShow();
}

void UIManager::ShowRewardView(int type) {
    Popup* v = OpenView(UiView::Reward);
    if (!v) return;
    // A view that takes a type is started through SetType, any other through OnShow; the coin
    // button passes 0.
    if (auto* r = dynamic_cast<RewardViewHooks*>(v)) r->SetType(type);
    else v->OnShow();
}

void UIManager::ShowRateView() {
    if (Popup* v = OpenView(UiView::Rate)) v->OnShow();
}

void UIManager::ShowDailyRewardView() {
    if (Popup* v = OpenView(UiView::DailyReward)) v->OnShow();
}

void UIManager::ShowCollectionView() {
    if (Popup* v = OpenView(UiView::Collection)) v->OnShow();
}

void UIManager::ShowConnectionView() {
    // Set before opening and kept even if the view fails to open: from here on the daily reward
    // and collection views and their buttons are refused. This view's own row does not ask for a
    // connection, so the block does not stop it.
    _isBlockConnection = true;
    if (Popup* v = OpenView(UiView::Connection)) v->OnShow();
}

void UIManager::ShowDollHouseScene() {
    // A Scene destroys itself when it has hidden, so after a hide MakeView builds a new one here.
    game::Scene* s = MakeView(DollHouseScene, "Scene/DollHouseScene");
    if (!s) return;
    s->gameObject()->SetActive(true);
    s->Reset();
    s->transform()->SetAsLastSibling();
}

// The pop-up views are not registered, because MakeView fills those fields while the game runs.
void UIManager::RegisterType() {
    TypeBuilder<UIManager>("UIManager")
        .Field("_popup", &UIManager::_popup)
        .Field("_overLay", &UIManager::_overLay)
        .Field("_toast", &UIManager::_toast)
        .Field("_splashScreen", &UIManager::_splashScreen)
        .Field("_clickEffect", &UIManager::_clickEffect)
        .Field("_cam", &UIManager::_cam)
        .Field("_coinPanel", &UIManager::_coinPanel)
        .Field("_textCoin", &UIManager::_textCoin)
        .Field("_iconCoin", &UIManager::_iconCoin)
        .Field("_btnSetting", &UIManager::_btnSetting)
        .Field("_btnDailyReward", &UIManager::_btnDailyReward)
        .Field("_btnCollection", &UIManager::_btnCollection)
        .Field("_tagController", &UIManager::_tagController)
        .Field("_btnNextStory", &UIManager::_btnNextStory)
        .Field("_btnBattle", &UIManager::_btnBattle)
        .Field("_btnBuild", &UIManager::_btnBuild)
        .Field("_btnBack", &UIManager::_btnBack)
        .Field("_btnSkip", &UIManager::_btnSkip)
        .Field("btnSetting", &UIManager::btnSetting)
        .Field("_btnCoin", &UIManager::_btnCoin)
        .Field("_iconAds", &UIManager::_iconAds)
        .Field("_txtTab", &UIManager::_txtTab)
        .Field("_mask", &UIManager::_mask)
        .Field("_handTut", &UIManager::_handTut);
}

}  // namespace pd::game
