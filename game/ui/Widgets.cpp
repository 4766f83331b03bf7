// The small shared widgets: Toast, AnimateButton, AnimateText, SettingButton, TabItem and
// the tap effect.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/device/DeviceService.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/core/hooks/DollHouseHooks.h"
#include "game/core/hooks/DollHouseSceneHooks.h"
#include "game/localization/Localization.h"
#include "game/ui/AnimateButton.h"
#include "game/ui/AnimateText.h"
#include "game/ui/ClickEffect.h"
#include "game/ui/SettingButton.h"
#include "game/ui/TabItem.h"
#include "game/ui/Toast.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiServices.h"

namespace pd::game {

// ---- Toast

namespace {
// A message as the player's language says it: the language table's row whose first column is
// the message; a message the table does not hold (already in the language) as it came.
std::string InPlayersLanguage(const std::string& message) {
    Localization* loc = Localization::Instance();
    if (!loc) return message;
    loc->EnsureTable();
    // A negative id is raised to 0 first, since casting it to size_t would give a huge column
    // number.
    const size_t lang = static_cast<size_t>(std::max(0, UserData::LanguageId()));
    for (const auto& row : loc->langArr().languageData) {
        if (row.stringData.empty() || row.stringData[0] != message) continue;
        // The first matching row decides. A row too short for the language, or with an empty cell
        // there, gives the message back unchanged, so a toast isn't left blank by a gap in the
        // table.
        return lang < row.stringData.size() && !row.stringData[lang].empty() ? row.stringData[lang] : message;
    }
    return message;
}
}  // namespace

// Plays the whole life of one toast and then destroys it. With time 2 it swells to 1.3 in 0.25 s,
// shrinks back over 1 s, fades from 1.0 s to 1.5 s, rises by height over the full 2 s, and is
// removed at 2.1 s. The caller must place it first, because the rise starts from its current
// position.
void Toast::ShowToast(const std::string& mess, float height, float time) {
    Text* en = _text.Get();
    Text* vn = _textVN.Get();
    // Each toast says its own message in the player's language; the second language's label
    // keeps only its own lettering.
    const std::string shown = InPlayersLanguage(mess);
    if (en) en->SetText(shown);
    if (vn) vn->SetText(shown);
    // Only language id 1 uses the second label; exactly one of the two is left active when both
    // exist.
    bool second = UserData::LanguageId() == 1;
    if (en) en->gameObject()->SetActive(!second);
    if (vn) vn->gameObject()->SetActive(second);
    transform()->SetLocalScale({1, 1, 1});
    _duration = time;

    // FadeGroup runs on game time by default; SetUpdate(true) puts the fade on the same footing as
    // the other tweens here. Times under one second clamp the delay to 0.
    UiServices::FadeGroup(_canvasGroup.Get(), 0.0f, 0.5f).SetDelay(std::max(0.0f, time - 1.0f)).SetUpdate(true);
    TweenHandle seq = Tweens::Sequence(world());
    seq.Append(Tweens::Scale(transform(), 1.3f, 0.25f).SetEase(Ease::OutSine))
        .Append(Tweens::Scale(transform(), 1.0f, std::max(0.0f, time - 1.0f)).SetEase(Ease::InOutSine))
        .SetUpdate(true);
    Tweens::LocalMoveY(transform(), transform()->localPosition().y + height, time)
        .SetEase(Ease::OutSine)
        .SetUpdate(true);

    // The background fits the text at once, not on the next layout pass.
    if (UISystem* ui = UISystem::Of(world()))
        if (RectTransform* rt = GetComponent<RectTransform>()) ui->ForceRebuildLayoutImmediate(rt);

    // The delayed call belongs to the world and can outlive the toast, so it goes through a Ref
    // and does nothing if the object has already gone.
    Ref<GameObject> self(gameObject());
    Tweens::DelayedCall(
        world(), time + 0.1f,
        [self] {
            if (GameObject* g = self.Get()) g->world().Destroy(g);
        },
        true);
}

void Toast::RegisterType() {
    TypeBuilder<Toast>("Toast")
        .Field("_duration", &Toast::_duration)
        .Field("_text", &Toast::_text)
        .Field("_textVN", &Toast::_textVN)
        .Field("_canvasGroup", &Toast::_canvasGroup);
}

// ---- AnimateButton

void AnimateButton::Awake() {
    // Only x is remembered and later written to all three axes, so the button's resting scale has
    // to be uniform.
    _scale = transform()->localScale().x;
    _button = GetComponent<Button>();
    if (Button* b = _button.Get()) {
        // Squash under the finger, swell on release; the lock-out starts with the click the
        // button lets through (starting it on the press would swallow that very click).
        b->onPointerDown().Connect(this, [this] { ScaleIn(); });
        b->onPointerUp().Connect(this, [this] { ScaleOut(); });
        b->onClick().Connect(this, [this] {
            // Other work done by the same click may have hidden the button; a lock-out is started
            // only while it is still active.
            if (_enable && gameObject()->activeInHierarchy()) StartRoutine(this, LockOut());
        });
    }
}

// Keeps the own flag and the Button's interactable state together: the flag gates Bounce and the
// lock-out, the Button gates the clicks.
void AnimateButton::EnableButton(bool isEnable) {
    _enable = isEnable;
    if (Button* b = _button.Get()) b->SetInteractable(isEnable);
}

// Starts from the resting state, whatever bounce or lock-out was under way when the button was
// hidden.
void AnimateButton::OnEnable() {
    EnableButton(true);
    Tweens::Kill(transform());
    transform()->SetLocalScale({_scale, _scale, _scale});
}

void AnimateButton::OnDisable() {
    // The lock-out routine is stopped below and would never reach its own re-enable, so the button
    // is released here.
    EnableButton(true);
    Tweens::Kill(transform());
    transform()->SetLocalScale({_scale, _scale, _scale});
    StopAllRoutines(this);
}

Routine AnimateButton::LockOut() {
    EnableButton(false);
    // Waits in real time, so the button comes back even while the game is paused with time scale
    // 0.
    co_await WaitRealtime(_spamDuration);
    EnableButton(true);
}

void AnimateButton::Bounce(float peak) {
    // A click that closed the button's own pop-up leaves nothing to bounce; showing it again
    // re-enables the button anyway.
    if (!_enable || !gameObject()->activeInHierarchy()) return;
    // A release can arrive while the press is still animating; the older tween goes first so that
    // two don't pull on the same scale.
    Tweens::Kill(transform());
    TweenHandle seq = Tweens::Sequence(world());
    seq.Append(Tweens::Scale(transform(), peak, 0.05f).SetEase(Ease::OutSine))
        .Append(Tweens::Scale(transform(), _scale, 0.15f).SetEase(Ease::InSine))
        .SetUpdate(true);
}

void AnimateButton::ScaleIn() {
    // The offset is absolute, not a share of the size: a resting scale of 1 dips to 0.8, while 0.5
    // dips to 0.3.
    Bounce(_scale - 0.2f);
}
void AnimateButton::ScaleOut() {
    Bounce(_scale + 0.2f);
}

void AnimateButton::RegisterType() {
    TypeBuilder<AnimateButton>("AnimateButton").Field("_spamDuration", &AnimateButton::_spamDuration);
}

// ---- AnimateText

std::string AnimateText::Format(int value, const std::string& separator) {
    if (value == 0) return "0";
    long long v = value;
    bool neg = v < 0;
    // Negating in long long keeps the lowest int value from overflowing.
    unsigned long long u = neg ? static_cast<unsigned long long>(-v) : static_cast<unsigned long long>(v);
    std::string digits = std::to_string(u);
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[static_cast<size_t>(i)];
        int left = n - 1 - i;
        // A separator follows a digit when the number of digits still to come is a multiple of
        // three: in 1234567 that is after the 1 (six left) and the 4 (three left), giving
        // 1,234,567.
        if (left > 0 && left % 3 == 0) out += separator;
    }
    return neg ? "-" + out : out;
}

void AnimateText::Awake() {
    // A label linked in the template wins; the object's own Text is only the fallback.
    if (!_text) _text = GetComponent<Text>();
}

void AnimateText::Show(int value) {
    // Grouped as the device writes numbers (1.234 on a Vietnamese phone).
    Device* d = DeviceService::Of(world());
    if (Text* t = _text.Get()) t->SetText(Format(value, d ? d->GroupSeparator() : std::string(",")));
}

// Stops a running count first, and _currentValue keeps the number it had reached. A count to 100
// interrupted at 40 by a new target of 200 therefore goes on from 40. An inactive object gets the
// final number at once.
void AnimateText::SetText(int value, bool isAnimate) {
    if (_count) StopRoutine(_count);
    _count = {};
    if (!isAnimate || !gameObject()->activeInHierarchy()) {
        _currentValue = value;
        Show(value);
        return;
    }
    _count = StartRoutine(this, Count(value));
}

Routine AnimateText::Count(int value) {
    int start = _currentValue;
    double elapsed = 0;
    for (;;) {
        co_await NextFrame();
        elapsed += world().time().deltaTime;
        double t = std::min(1.0, elapsed / DURATION);
        // Rounds up in both directions: a quarter of the way from 10 to 20 is 12.5 and shows 13,
        // and from 20 to 10 it is 17.5 and shows 18. At t = 1 the result is exactly the target, as
        // doubles hold every int precisely.
        _currentValue = static_cast<int>(std::ceil(start + (static_cast<double>(value) - start) * t));
        Show(_currentValue);
        if (t >= 1.0) break;
    }
    // Clears the handle so that a later SetText doesn't try to stop a routine that has ended.
    _count = {};
}

void AnimateText::OnDisable() {
    if (_count) StopRoutine(_count);
    _count = {};
}

void AnimateText::RegisterType() {
    TypeBuilder<AnimateText>("AnimateText").Field("_text", &AnimateText::_text);
}

// ---- SettingButton

void SettingButton::Awake() {
    // A second connection would flip the setting twice per tap and leave it where it was.
    if (_bound) return;
    _bound = true;
    if (Button* b = GetComponent<Button>()) {
        b->onClick().Connect(this, [this] { OnClickBtn(); });
    }
}

// Reads the saved setting each time the button appears, so a change made elsewhere shows up.
void SettingButton::OnEnable() {
    CheckState();
}

void SettingButton::CheckState() {
    switch (state) {
        case Configs::SETTING_BUTTON::MUSIC: UpdateState(UserData::IsMusic()); break;
        case Configs::SETTING_BUTTON::SOUND: UpdateState(UserData::IsSound()); break;
        case Configs::SETTING_BUTTON::VIBRATE: UpdateState(UserData::IsVibrate()); break;
        case Configs::SETTING_BUTTON::LANGUAGE: UpdateState(UserData::LanguageId() == 0); break;
    }
}

// Icon 0 is the off picture and icon 1 the on picture; a shorter list or an empty slot is simply
// skipped.
void SettingButton::UpdateState(bool isOn) {
    if (_listIcon.size() > 0)
        if (GameObject* off = _listIcon[0].Get()) off->SetActive(!isOn);
    if (_listIcon.size() > 1)
        if (GameObject* on = _listIcon[1].Get()) on->SetActive(isOn);
}

// Each case saves the new value first and draws the icon from what was saved, so the picture
// follows the stored setting.
void SettingButton::OnClickBtn() {
    switch (state) {
        case Configs::SETTING_BUTTON::MUSIC:
            UserData::SetIsMusic(!UserData::IsMusic());
            UpdateState(UserData::IsMusic());
            if (SFXManager* s = SFXManager::Instance()) s->PlayMusic();
            break;
        case Configs::SETTING_BUTTON::SOUND:
            UserData::SetIsSound(!UserData::IsSound());
            UpdateState(UserData::IsSound());
            if (SFXManager* s = SFXManager::Instance()) s->StopSFXAudio();
            // Sound effects already playing are stopped above; this event tells listeners that the
            // sound setting changed.
            if (GameManager* gm = GameManager::Instance()) gm->EmitEvent(Configs::EVEN_TYPE::AUDIO_CHANGED);
            break;
        case Configs::SETTING_BUTTON::VIBRATE:
            UserData::SetIsVibrate(!UserData::IsVibrate());
            UpdateState(UserData::IsVibrate());
            break;
        case Configs::SETTING_BUTTON::LANGUAGE: {
            UserData::SetCheckLanguage(1);
            // Switches between ids 0 and 1; any other id goes to 0. Id 0 shows the on icon, as in
            // CheckState.
            int next = UserData::LanguageId() == 0 ? 1 : 0;
            UserData::SetLanguageId(next);
            Localization::ChangeLanguage(next);
            UpdateState(UserData::LanguageId() == 0);
            break;
        }
    }
    // Comes after the switch, so when vibration itself was toggled the new value is already saved.
    Utils::Vibrate(world());
}

void SettingButton::RegisterType() {
    TypeBuilder<SettingButton>("SettingButton")
        .Field("state", &SettingButton::state)
        .Field("_listIcon", &SettingButton::_listIcon);
}

// ---- TabItem

void TabItem::Awake() {
    if (_bound) return;
    _bound = true;
    if (Button* b = GetComponent<Button>()) {
        b->onClick().Connect(this, [this] { OnClickTab(); });
    }
}

// A tab starts unselected, whatever state its marker had in the template.
void TabItem::InitTab(const std::string& catalog, std::shared_ptr<Sprite> preview) {
    _catalog = catalog;
    if (Image* i = _imgPreviewTab.Get()) i->SetSprite(std::move(preview));
    SelectedTab(false);
}

void TabItem::SelectedTab(bool isSelected) {
    if (GameObject* s = _selected.Get()) s->SetActive(isSelected);
    _isSelected = isSelected;
}

// Marks only this tab; the previous one isn't cleared here. The scene is told last and receives a
// tab that already counts as selected. Both doll house services are looked up with Find and
// skipped when absent.
void TabItem::OnClickTab() {
    if (UIManager* ui = UIManager::Instance()) ui->SetCameraForPopup();
    if (auto* house = world().services().Find<DollHouseHooks>()) house->ScaleItemWWhenClick(_catalog);
    if (SFXManager* s = SFXManager::Instance()) s->PlaySound(Configs::SOUND_INDEX::BUTTON, 1);
    SelectedTab(true);
    if (auto* scene = world().services().Find<DollHouseSceneHooks>()) scene->OnSelectCatalog(this);
}

void TabItem::RegisterType() {
    TypeBuilder<TabItem>("TabItem")
        .Field("_imgPreviewTab", &TabItem::_imgPreviewTab)
        .Field("_selected", &TabItem::_selected)
        .Field("_catalog", &TabItem::_catalog);
}

// ---- ClickEffect

void ClickEffect::Start() {
    Ref<GameObject> self(gameObject());
    // The template's scale is the reference: the effect grows from 0.4 to 1.2 times it, so a scale
    // of 0.5 runs from 0.2 to 0.6.
    Vec3 s = transform()->localScale();
    transform()->SetLocalScale(s * 0.4f);
    Tweens::Scale(transform(), s * 1.2f, _duration).SetEase(Ease::OutSine).SetUpdate(true);
    if (auto* sr = GetComponent<SpriteRenderer>()) {
        // The colour getter and setter use a Ref because the tween may call them after the
        // renderer has gone; white is then just a harmless answer.
        Ref<SpriteRenderer> ref(sr);
        Tweens::Fade(
            sr,
            [ref] {
                auto* p = ref.Get();
                return p ? p->color() : Color::White();
            },
            [ref](Color c) {
                if (SpriteRenderer* r = ref.Get()) r->SetColor(c);
            },
            0.0f, _duration)
            .SetUpdate(true);
    }
    // The same fade for an effect drawn by an Image; an object with neither component only grows.
    if (auto* img = GetComponent<Image>()) {
        Ref<Image> ref(img);
        Tweens::Fade(
            img,
            [ref] {
                auto* p = ref.Get();
                return p ? p->color() : Color::White();
            },
            [ref](Color c) {
                if (Image* i = ref.Get()) i->SetColor(c);
            },
            0.0f, _duration)
            .SetUpdate(true);
    }
    // Removal is timed to the same duration as the growth and the fade, when the effect has become
    // fully transparent.
    Tweens::DelayedCall(
        world(), _duration,
        [self] {
            if (GameObject* g = self.Get()) g->world().Destroy(g);
        },
        true);
}

void ClickEffect::RegisterType() {
    TypeBuilder<ClickEffect>("ClickEffect").Field("_duration", &ClickEffect::_duration);
}

}  // namespace pd::game
