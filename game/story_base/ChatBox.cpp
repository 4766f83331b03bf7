/*
 * Shows a spoken line by moving and scaling the bubble between its tail's tip (_startPos, scale 0)
 * and its resting place (_endPos, _scale). OnTrigger chains the pop-in, the voice and the typing;
 * the end of the typing and a tap both lead to CompleteEvent, where _isEnable lets only the first
 * through. SetCustomData takes another path, through SaveData and ShowCustomData, and ends by
 * destroying the object instead of reporting. Progress is counted in UTF-16 units while the text
 * is stored as UTF-8, so two helpers translate between them.
 */
#include "game/story_base/ChatBox.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/Utils.h"
#include "game/core/hooks/UiHooks.h"

namespace pd::game {

namespace {
// Byte offset of the first n UTF-16 code units of a UTF-8 line.
size_t ByteOffsetOfUnits(const std::string& s, int n) {
    // The lead byte gives the character's length, and a four-byte character counts as two units.
    // For "aé😀" (1 + 2 + 4 bytes), n = 2 gives offset 3, n = 3 still gives 3 because the emoji
    // needs two units, and n = 4 gives 7.
    size_t i = 0;
    int units = 0;
    while (i < s.size() && units < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        int u = len == 4 ? 2 : 1;
        if (units + u > n) break;  // never split a surrogate pair
        units += u;
        // A line cut off inside its last character would step past the end, and substr throws on
        // such an offset.
        i = std::min(s.size(), i + len);
    }
    return i;
}
}  // namespace

// Uses the same length rule as ByteOffsetOfUnits, and the two must stay in step: a smaller count
// here would end the typing before the last characters show. "aé😀" counts 4.
int ChatBox::Utf16Length(const std::string& line) {
    int units = 0;
    for (size_t i = 0; i < line.size();) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

// The whole line is in the label at each step, with the unrevealed rest in a fully transparent
// colour, so the words are laid out in full from the start. Revealing 1 unit of "Hi!" gives "H",
// the opening tag, "i!" and the closing tag.
std::string ChatBox::RevealText(const std::string& line, int n) {
    size_t cut = ByteOffsetOfUnits(line, n);
    return line.substr(0, cut) + kHiddenOpen + line.substr(cut) + kHiddenClose;
}

namespace {
AudioClipPtr LoadBubbleVoice(const World& world, const std::string& path) {
    // No path, no audio system or no file gives null, and the bubble then types without a voice.
    if (path.empty()) return nullptr;
    AudioSystem* audio = AudioService::Of(world);
    const auto file = Resources::FileFor(world, path, "Speech bubble voice");
    return audio && file ? audio->LoadClip(file->string()) : nullptr;
}

bool BubblePopupOpen(const World& world) {
    UiHooks* ui = world.services().Require<UiHooks>();
    return ui && ui->IsPopupShowing();
}
}  // namespace

void ChatBox::Awake() {
    LookUpLine();
    transform()->SetLocalScale({0, 0, 0});
}

void ChatBox::LookUpLine() {
    // Lines are numbered from 1; a bubble without one gets its text at run time.
    if (_localizeId <= 0) return;
    Localization* loc = Localization::Instance();
    if (loc) _localizeData = loc->GetBoxChatLocalizeData(_localizeType, _localizeId);
    // Data can only have come from loc, which is why loc is used below without another check.
    if (_localizeData) {
        _textToWrite = _localizeData->TextData;
        _lastCharIndex = Utf16Length(_textToWrite);
        if (Text* t = _text.Get()) {
            t->SetText("");
            if (auto font = loc->GetFont()) t->SetFont(font);
        }
    }
}

void ChatBox::OnDisable() {
    // The pop-in's completion uses this object and starts a routine on it, so its tween is killed
    // when the bubble is disabled.
    Tweens::Kill(transform());
    _popIn = {};
}

void ChatBox::StopAll() {
    if (RoutineScheduler* rs = RoutineScheduler::Of(world())) rs->StopAll(this);
    Tweens::Kill(transform());
    _popIn = {};
}

void ChatBox::OnTrigger(const ScriptedEvent&) {
    // A bubble made before the language data was up looks its line up now.
    if (!_localizeData && _textToWrite.empty()) LookUpLine();
    // Arms the bubble for one completion and rewinds the typing, so the same bubble can be
    // triggered again.
    _isEnable = true;
    _currentCharIndex = 0;
    if (Text* t = _text.Get(); t && _lastCharIndex > 0) t->SetText(RevealText(_textToWrite, 0));
    transform()->SetLocalPosition(_startPos);
    Tweens::LocalMove(transform(), _endPos, kPopTime).SetEase(Ease::OutBack);
    // The voice and the typing hang on the end of the pop-in, so they start kPopTime (0.5 s) after
    // the trigger.
    _popIn = Tweens::Scale(transform(), _scale, kPopTime).SetEase(Ease::OutBack).OnComplete([this] {
        _popIn = {};
        if (_localizeData)
            if (AudioClipPtr voice = LoadBubbleVoice(world(), _localizeData->AudioData))
                if (SFXManager* sfx = SFXManager::Instance()) sfx->PlayAudioData(voice, 1.0f);
        StartRoutine(this, ShowText(true));
    });
}

void ChatBox::RevealStep() {
    _currentCharIndex = std::min(_currentCharIndex + SPEED, _lastCharIndex);
    if (Text* t = _text.Get()) t->SetText(RevealText(_textToWrite, _currentCharIndex));
}

// Reveals one unit per INTERVAL, so a line of 40 units takes about 2 s. With isTrigger false it
// only types and does not complete the event.
Routine ChatBox::ShowText(bool isTrigger) {
    while (_currentCharIndex < _lastCharIndex) {
        co_await Wait(INTERVAL);
        RevealStep();
    }
    // Only the dialogue source holds the line; a voice on the effects source does not.
    auto quiet = [] {
        SFXManager* s = SFXManager::Instance();
        return !s || !s->IsDialogPlaying();
    };
    if (!quiet()) co_await Until(quiet);
    // CompleteEvent stops this bubble's routines, this one included, so nothing may follow it
    // here.
    if (isTrigger) CompleteEvent();
}

void ChatBox::Update() {
    if (!_isEnable) return;
    Input* input = InputService::Of(world());
    if (!input || !input->GetMouseButtonDown(0)) return;
    // A tap meant for a pop-up or a button must not finish the line as well.
    if (BubblePopupOpen(world()) || Utils::IsOverUI(world())) return;
    CompleteEvent();
}

// The flag drops first, so a second call does nothing. StopAll has to come before the resting pose
// is set, or a running pop-in would overwrite it, and before MoveOut, whose tweens on the same
// transform it would kill.
void ChatBox::CompleteEvent() {
    if (!_isEnable) return;
    _isEnable = false;
    _currentCharIndex = _lastCharIndex;
    if (Text* t = _text.Get(); t && _lastCharIndex > 0) t->SetText(_textToWrite);
    StopAll();
    transform()->SetLocalScale(_scale);
    transform()->SetLocalPosition(_endPos);
    if (SFXManager* sfx = SFXManager::Instance()) sfx->StopDialog();
    MoveOut();
}

// The report comes 0.75 s after completion: kMoveOutDelay plus kPopTime.
void ChatBox::MoveOut() {
    Tweens::LocalMove(transform(), _startPos, kPopTime).SetEase(Ease::InBack).SetDelay(kMoveOutDelay);
    Ref<GameObject> self = gameObject();
    // The world is kept apart from the bubble, so the report does not depend on the bubble still
    // being there.
    World* w = &world();
    Tweens::Scale(transform(), Vec3{0, 0, 0}, kPopTime)
        .SetEase(Ease::InBack)
        .SetDelay(kMoveOutDelay)
        .OnComplete([self, w] {
            ReportScriptedEventComplete(*w);
            if (GameObject* g = self.Get()) g->SetActive(false);
        });
}

void ChatBox::OnManualShow() {
    if (!_localizeData && _textToWrite.empty()) LookUpLine();
    // With the flag down, taps are ignored and CompleteEvent returns at once.
    _isEnable = false;
    if (Text* t = _text.Get()) t->SetText(_textToWrite);
    transform()->SetLocalPosition(_startPos);
    transform()->SetLocalScale({0, 0, 0});
    Tweens::LocalMove(transform(), _endPos, 0.5f).SetEase(Ease::OutBack);
    Tweens::Scale(transform(), _scale, 0.5f).SetEase(Ease::OutBack);
}

// Call it once, with the bubble laid out at rest and its tail already flipped. It ends by setting
// the scale to 0, so a second call would record 0 as the resting scale.
void ChatBox::SaveData() {
    Transform* t = transform();
    Transform* parent = t->parent();
    _scale = t->localScale();
    // Positions are stored in the parent's space because the tweens use LocalMove; without a
    // parent the world position serves.
    _endPos = parent ? parent->InverseTransformPoint(t->position()) : t->position();
    Vec3 tip = t->position();
    if (!_tail.empty()) {
        if (SpriteRenderer* tail = _tail[0].Get()) {
            Vec3 mn, mx;
            if (tail->GetWorldBounds(&mn, &mx)) {
                // The tip is the lower right corner of the tail's bounds, or the lower left when
                // flipped. Bounds from (1, 2) to (3, 4) give (3, 2), or (1, 2) flipped.
                Vec3 c = (mn + mx) * 0.5f, ext = (mx - mn) * 0.5f;
                float e = tail->flipX() ? -1.0f : 1.0f;
                tip = {c.x + e * ext.x, c.y - ext.y, c.z};
            } else {
                tip = tail->transform()->position();
            }
        }
    }
    _startPos = parent ? parent->InverseTransformPoint(tip) : tip;
    t->SetLocalScale({0, 0, 0});
}

void ChatBox::FlipTail() {
    for (auto& r : _tail)
        if (SpriteRenderer* s = r.Get()) s->SetFlipX(!s->flipX());
}

void ChatBox::SetCustomData(const std::string& text, AudioClipPtr audio) {
    _textToWrite = text;
    _lastCharIndex = Utf16Length(text);
    // The line counts as fully typed from the start, since this path shows it whole.
    _currentCharIndex = _lastCharIndex;
    if (Text* t = _text.Get()) t->SetText(text);
    _audio = std::move(audio);
    SaveData();
    if (gameObject()->activeInHierarchy()) StartRoutine(this, ShowCustomData());
}

Routine ChatBox::ShowCustomData() {
    co_await Wait(0.25f);
    OnManualShow();
    SFXManager* sfx = SFXManager::Instance();
    if (_audio && sfx) sfx->PlayDialog(_audio);
    co_await Wait(2.0f);
    co_await Until([] {
        SFXManager* s = SFXManager::Instance();
        return !s || !s->IsDialogPlaying();
    });
    if (SFXManager* s = SFXManager::Instance()) s->StopDialog();
    Tweens::LocalMove(transform(), _startPos, 0.5f).SetEase(Ease::InBack).SetDelay(0.25f);
    Ref<GameObject> self = gameObject();
    Tweens::Scale(transform(), Vec3{0, 0, 0}, 0.5f).SetEase(Ease::InBack).SetDelay(0.25f).OnComplete([self] {
        if (GameObject* g = self.Get()) g->world().Destroy(g);
    });
}

void ChatBox::RegisterType() {
    if (TypeRegistry::Get().Find("ChatBox")) return;
    TypeBuilder<ChatBox>("ChatBox")
        .Field("_localizeType", &ChatBox::_localizeType)
        .Field("_localizeId", &ChatBox::_localizeId)
        .Field("_tail", &ChatBox::_tail)
        .Field("_text", &ChatBox::_text)
        .Field("_startPos", &ChatBox::_startPos)
        .Field("_endPos", &ChatBox::_endPos)
        .Field("_scale", &ChatBox::_scale);
}

}  // namespace pd::game
