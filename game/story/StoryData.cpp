/*
 * Runs one chapter from its slide-in to its finished picture. AttachModel starts the script at the
 * current event, and GetNextEvent steps on until the events run out, when it calls CaptureImage.
 * The capture flashes the screen, renders the scene into _texture, hands that to the picture
 * material and shrinks the chapter onto the preview sprite. The same material, made in Awake,
 * later carries the unlock fill, so the capture and the unlock share it until OnDestroy lets it
 * go.
 */
#include "game/story/StoryData.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Configs.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/story/DiaryPage.h"
#include "game/story/GameController.h"

namespace pd::game {

using SCRIPT_TYPE = ScriptedEvent::SCRIPT_TYPE;

// Copies the authored fields only. The texture, the material and the event index start fresh, so a
// copied chapter replays from event 0 and renders into its own image; a new authored field has to
// be added here as well as in RegisterType.
StoryData::StoryData(const StoryData& o)
    : Component(o),
      _camera(o._camera),
      _misc(o._misc),
      _flash(o._flash),
      _model(o._model),
      _preview(o._preview),
      _layerSwitch(o._layerSwitch),
      _diaryPages(o._diaryPages),
      _scriptedEvent(o._scriptedEvent),
      _wearableSets(o._wearableSets),
      _unlockEffect(o._unlockEffect),
      _highlightEffect(o._highlightEffect),
      _iconGoal(o._iconGoal),
      _textGoal(o._textGoal),
      _textGoalData(o._textGoalData),
      _surround(o._surround) {}

StoryData::~StoryData() = default;

void StoryData::Awake() {
    if (Renderer* r = Renderer::Of(world())) _material = r->CreateMaterial(kPictureShader);
    if (_material) {
        _material->SetInt("_IsGetNewImage", 0);
        _material->SetFloat("_FillAmount", 0);
        if (SpriteRenderer* preview = _preview.Get()) preview->SetSharedMaterial(_material);
    }
    _currentEventIndex = 0;
    // The model waits for AttachModel. The children of _misc start hidden too, and one that is an
    // event's target is switched on when TriggerEvent reaches it.
    if (SpriteRenderer* m = _model.Get()) m->gameObject()->SetActive(false);
    if (GameObject* misc = _misc.Get())
        for (Transform* child : misc->transform()->children()) child->gameObject()->SetActive(false);
}

void StoryData::OnDestroy() {
    Tweens::Kill(transform());
    // The sprite gives up the material only while it still holds this one, so a material put there
    // later by other code stays.
    if (SpriteRenderer* preview = _preview.Get(); preview && preview->sharedMaterial() == _material)
        preview->SetSharedMaterial(nullptr);
    _material.reset();
}

Vec3 StoryData::ModelPos() const {
    SpriteRenderer* m = _model.Get();
    return m ? m->transform()->position() : transform()->position();
}

std::vector<DiaryPage*> StoryData::GetPageData() const {
    std::vector<DiaryPage*> pages;
    // An unset page is kept as null rather than skipped, so index 0 stays the picture page and 1
    // the written page; callers check for null.
    for (const auto& p : _diaryPages) pages.push_back(p.Get());
    return pages;
}

void StoryData::MoveIn(Callback callback) {
    Tweens::Move(transform(), {0, 0, 0}, kMoveInTime).SetEase(Ease::OutSine).OnComplete([callback] {
        if (callback) callback();
    });
}

void StoryData::AttachModel() {
    if (SpriteRenderer* m = _model.Get()) m->gameObject()->SetActive(true);
    TriggerEvent();
}

// Runs the event at the current index. An instant event first advances the script and then
// triggers its own target, so with events 0 and 1 instant and 2 not, the index moves to 2 and the
// targets fire in the order 2, 1, 0.
void StoryData::TriggerEvent() {
    if (_currentEventIndex < 0 || _currentEventIndex >= static_cast<int>(_scriptedEvent.size())) return;
    // A copy: advancing may trigger further events before this one's target is reached.
    ScriptedEvent se = _scriptedEvent[static_cast<size_t>(_currentEventIndex)];
    // A delay uses no target: it waits its Duration and advances by itself, where other events
    // wait for GetNextEvent to be called.
    if (se.ScriptType == SCRIPT_TYPE::DELAY) {
        StartRoutine(this, DelayNext(se.Duration));
        return;
    }
    // Instant: the rest of the run starts first, this target last.
    if (se.IsInstant) GetNextEvent();
    GameObject* target = se.Target.Get();
    if (!target) return;
    target->SetActive(true);
    if (IScriptedEvent* ev = target->GetComponent<IScriptedEvent>()) ev->OnTrigger(se);
}

Routine StoryData::DelayNext(float seconds) {
    co_await Wait(seconds);
    GetNextEvent();
}

void StoryData::GetNextEvent() {
    // The index moves first, so it equals the event count once the script is over: with three
    // events, the third call makes it 3 and captures.
    ++_currentEventIndex;
    if (_currentEventIndex < static_cast<int>(_scriptedEvent.size())) TriggerEvent();
    else CaptureImage();
}

std::string StoryData::GetTextGoal() const {
    int lang = UserData::LanguageId();
    // The language id indexes the translated lines, and an id outside them falls back to
    // _textGoal. With two lines, id 1 returns the second and id 2 falls back.
    if (lang < 0 || static_cast<int>(_textGoalData.size()) < lang + 1) return _textGoal;
    return _textGoalData[static_cast<size_t>(lang)];
}

void StoryData::SetUpFlipDiary(bool isNext) {
    size_t i = isNext ? 0 : 1;
    if (i < _diaryPages.size())
        if (DiaryPage* page = _diaryPages[i].Get()) page->UpdateTexture();
}

void StoryData::CaptureImage() {
    SFXManager::Play(Configs::SOUND_INDEX::CAMERA);
    if (CanvasGroup* flash = _flash.Get()) {
        flash->gameObject()->SetActive(true);
        flash->SetAlpha(0);
        // The tweens outlive this call, so they hold a Ref and look the flash up at each step; if
        // it is destroyed midway, the chain ends quietly.
        Ref<CanvasGroup> ref = flash;
        auto get = [ref] {
            CanvasGroup* g = ref.Get();
            return g ? g->alpha() : 0.0f;
        };
        auto set = [ref](float a) {
            if (CanvasGroup* g = ref.Get()) g->SetAlpha(a);
        };
        // Up to full white in 0.1 s, back down over 1 s, then switched off. The capture below does
        // not wait for any of it.
        Tweens::To<float>(flash, get, set, 1.0f, 0.1f).OnComplete([ref, get, set] {
            CanvasGroup* g = ref.Get();
            if (!g) return;
            Tweens::To<float>(g, get, set, 0.0f, 1.0f).OnComplete([ref] {
                if (CanvasGroup* c = ref.Get()) c->gameObject()->SetActive(false);
            });
        });
    }
    if (gameObject()->activeInHierarchy()) StartRoutine(this, GenerateTexture());
}

// After the render the chapter rests for 1.5 s, then shrinks for kMoveOutTime (1 s) within the
// second 1.5 s wait, so it has sat on its picture for about 0.5 s when the written page starts.
Routine StoryData::GenerateTexture() {
    if (Camera* cam = _camera.Get()) cam->gameObject()->SetActive(true);
    co_await EndOfFrame();
    // Made at the first capture and kept, so a later capture renders into the same texture.
    if (!_texture)
        if (Renderer* r = Renderer::Of(world()))
            // The chapter image keeps a 24-bit depth buffer: the scene is layered in depth.
            _texture = r->CreateRenderTexture(kTextureWidth, kTextureHeight, kTextureDepth, "StoryImage");
    if (Camera* cam = _camera.Get(); cam && _texture) {
        cam->SetTargetTexture(_texture);
        cam->Render();
    }
    co_await EndOfFrame();
    if (Camera* cam = _camera.Get()) cam->gameObject()->SetActive(false);
    // The layer changes only after the render, so the picture is taken with the layers the scene
    // was authored with.
    Utils::SetLayer(_layerSwitch.Get(), Configs::LAYER_3D_OVERLAY);
    if (GameController* gc = GameController::Instance()) gc->DoneStory();
    // The picture gets its image before MoveOut, so it is already filled when the chapter shrinks
    // onto it.
    if (_material) {
        _material->SetInt("_IsGetNewImage", 1);
        _material->SetTexture("_CaptureTexture", _texture);
    }
    co_await Wait(1.5f);
    MoveOut();
    co_await Wait(1.5f);
    if (_diaryPages.size() > 1)
        if (DiaryPage* page = _diaryPages[1].Get()) page->StartShowText();
    // Kept last, because the routine runs on the object being switched off.
    gameObject()->SetActive(false);
}

void StoryData::MoveOut() {
    // Drops a MoveIn still under way; two moves on one transform would pull against each other.
    Tweens::Kill(transform());
    if (GameObject* surround = _surround.Get()) surround->SetActive(false);
    // Without a preview sprite the chapter shrinks where it stands.
    Vec3 target = transform()->position();
    if (SpriteRenderer* preview = _preview.Get()) target = preview->transform()->position();
    Tweens::Scale(transform(), kMoveOutScale, kMoveOutTime).SetEase(Ease::InOutSine);
    Tweens::Move(transform(), target, kMoveOutTime).SetEase(Ease::InOutSine);
}

void StoryData::ShowUnlockEffect() {
    if (_material) _material->SetInt("_IsGetNewImage", 0);
    // On an inactive chapter only the flag above is set, and the fill does not run.
    if (gameObject()->activeInHierarchy()) StartRoutine(this, UnlockFill());
}

Routine StoryData::UnlockFill() {
    float elapsed = 0;
    float fill = 0;
    while (fill < 1.0f) {
        co_await NextFrame();
        elapsed += world().time().deltaTime;
        // The clamp makes the last step land on exactly 1 and ends the loop: at 1.02 s elapsed the
        // fill is 1, not 1.02.
        fill = std::clamp(elapsed / kUnlockTime, 0.0f, 1.0f);
        if (_material) _material->SetFloat("_FillAmount", fill);
    }
    if (ParticleSystem* fx = _unlockEffect.Get()) fx->Play();
    SFXManager::Play(Configs::SOUND_INDEX::STORY_UNLOCKED);
    // ShowUnlocked can also be called alone, which gives the full colour and the highlight at
    // once, without the fill, the unlock effect or the sound.
    ShowUnlocked();
}

void StoryData::ShowUnlocked() {
    if (_material) _material->SetFloat("_FillAmount", 1);
    if (ParticleSystem* fx = _highlightEffect.Get()) fx->Play();
}

void StoryData::RegisterType() {
    if (TypeRegistry::Get().Find("StoryData")) return;
    // ScriptedEvent comes first because the _scriptedEvent field below is a list of that type.
    ScriptedEvent::RegisterType();
    TypeBuilder<StoryData>("StoryData")
        .Field("_camera", &StoryData::_camera)
        .Field("_misc", &StoryData::_misc)
        .Field("_flash", &StoryData::_flash)
        .Field("_model", &StoryData::_model)
        .Field("_preview", &StoryData::_preview)
        .Field("_layerSwitch", &StoryData::_layerSwitch)
        .Field("_surround", &StoryData::_surround)
        .Field("_diaryPages", &StoryData::_diaryPages)
        .Field("_scriptedEvent", &StoryData::_scriptedEvent)
        .Field("_wearableSets", &StoryData::_wearableSets)
        .Field("_unlockEffect", &StoryData::_unlockEffect)
        .Field("_highlightEffect", &StoryData::_highlightEffect)
        .Field("_iconGoal", &StoryData::_iconGoal)
        .Field("_textGoal", &StoryData::_textGoal)
        .Field("_textGoalData", &StoryData::_textGoalData);
}

}  // namespace pd::game
