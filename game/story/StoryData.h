#pragma once
// One chapter: an authored scene with its actors, its script, the item sets of its fashion
// book, its two diary pages, its goal line and its picture in the diary. Loaded from
// "Stories/Story{id}"; plays its script once the doll's photo is pasted, then captures
// itself into the chapter image and shrinks onto its diary picture.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/story_base/ScriptedEvent.h"

namespace pd {
class Camera;
class CanvasGroup;
class GameObject;
class Material;
class ParticleSystem;
class RenderTexture;
class Sprite;
class SpriteRenderer;
}  // namespace pd

namespace pd::game {

class DiaryPage;

class StoryData : public Component {
    PD_COMPONENT(StoryData)
public:
    using Callback = std::function<void()>;
    static constexpr int kTextureWidth = 1280;
    static constexpr int kTextureHeight = 720;
    static constexpr int kTextureDepth = 0;  // drawn in sorted order, nothing tests depth
    static constexpr float kMoveInTime = 2.0f;
    static constexpr float kMoveOutTime = 1.0f;
    static constexpr float kMoveOutScale = 0.25f;
    static constexpr float kUnlockTime = 1.0f;
    static constexpr const char* kPictureShader = "S_GrayScale";

    StoryData() = default;
    StoryData(const StoryData& o);
    ~StoryData() override;

    const std::shared_ptr<RenderTexture>& Texture() const { return _texture; }
    Vec3 ModelPos() const;
    const std::vector<std::string>& WearableSets() const { return _wearableSets; }
    const std::shared_ptr<Sprite>& IconGoal() const { return _iconGoal; }
    // The two diary pages: 0 the picture page, 1 the written page.
    std::vector<DiaryPage*> GetPageData() const;

    // Slides the chapter to the origin in 2 s (out-sine), then calls back.
    void MoveIn(Callback callback);
    // Shows the doll's place and starts the script.
    void AttachModel();
    // Advances to the next event, or captures after the last.
    void GetNextEvent();
    std::string GetTextGoal() const;
    // Re-renders one diary page for the page flip: page 0 when isNext, else page 1.
    void SetUpFlipDiary(bool isNext);
    // The picture fills from grey to colour over 1 s.
    void ShowUnlockEffect();
    void ShowUnlocked();
    void CaptureImage();
    void MoveOut();

    int CurrentEventIndex() const { return _currentEventIndex; }
    Material* PictureMaterial() const { return _material.get(); }

    static void RegisterType();

    // ---- authored
    Ref<Camera> _camera;
    Ref<GameObject> _misc;
    Ref<CanvasGroup> _flash;
    Ref<SpriteRenderer> _model;
    Ref<SpriteRenderer> _preview;
    Ref<GameObject> _layerSwitch;
    std::vector<Ref<DiaryPage>> _diaryPages;
    std::vector<ScriptedEvent> _scriptedEvent;
    // Item set templates ("ItemSets/Beach") offered in the fashion book.
    std::vector<std::string> _wearableSets;
    Ref<ParticleSystem> _unlockEffect;
    Ref<ParticleSystem> _highlightEffect;
    std::shared_ptr<Sprite> _iconGoal;
    std::string _textGoal;
    std::vector<std::string> _textGoalData;
    // Optional: the scene above and below the 16:9 picture that fills a phone screen; it is
    // outside the capture and goes as the chapter shrinks onto its diary picture.
    Ref<GameObject> _surround;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void TriggerEvent();
    Routine DelayNext(float seconds);
    Routine GenerateTexture();
    Routine UnlockFill();

    std::shared_ptr<RenderTexture> _texture;
    int _currentEventIndex = 0;
    std::shared_ptr<Material> _material;
};

}  // namespace pd::game
