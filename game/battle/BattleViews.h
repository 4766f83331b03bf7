#pragma once
// The small pieces of the battle's look: one half of the split background, the name tags
// with their totals and the versus icon, and the result banner with its buttons.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderQueue.h"
#include "engine/routine/Routine.h"
#include "engine/tween/AnimationCurve.h"

namespace pd {
class CanvasGroup;
class GameObject;
class Image;
class Material;
class ParticleSystem;
class RectTransform;
class Sprite;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace pd

namespace pd::game {

class AnimateText;

// One half of the split background, a picture behind the dolls that follows the camera.
// Its material's "_Percent" is the split position across the screen (0 left, 1 right) and
// "_Thickness" the dividing line's width; the material's shader defines the look. The half
// draws that look itself as plain quads cut to its own side (its sprite renderer only holds
// the picture, colour and order): a full-screen shader that throws half its pixels away
// costs a software rasteriser several times what the same pixels cost as plain quads.
class BgSplit : public Component, public IRenderSource {
    PD_COMPONENT(BgSplit)
public:
    static constexpr float kTransition = 0.5f;
    // Canvas pixels of the slide in (of a 1920-high screen), turned into the half's own units.
    static constexpr float kSlideCanvas = 1800.0f;

    void SetBackground(std::shared_ptr<Sprite> sprite);
    void ShowBgSlideIn();
    void MoveBg(bool isEnable);
    void SetFullBG(bool isRight);
    void ResetBG();
    void SetupBattleBackground(std::shared_ptr<Sprite> sprite);
    void SetPercent(float value);
    float Percent() const;
    void ShowBgTransition(float target, bool isDeactive);
    GameObject* SelectButton() const;

    // IRenderSource: the half's pieces in every camera pass that sees its layer.
    void Submit(const RenderView& view, DrawList& list) override;

    static void RegisterType();

    // ---- authored
    std::array<float, 2> _range{0, 1};
    Ref<GameObject> _btnSelect;
    AnimationCurve _curve;
    Ref<SpriteRenderer> _image;
    std::shared_ptr<Material> _material;
    // World units of a whole screen height where the half sits (it scales to cover).
    float _screenHeight = 60.6f;
    int _side = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Routine Transition(float target, bool isDeactive);
    void AddSource();
    void RemoveSource();
    RoutineHandle _transition;
    // Not copied with the component: a copy registers itself.
    struct SourceFlag {
        SourceFlag() = default;
        SourceFlag(const SourceFlag&) {}
        SourceFlag& operator=(const SourceFlag&) { return *this; }
        bool added = false;
    } _source;
};

class BattleUI : public Component {
    PD_COMPONENT(BattleUI)
public:
    struct UIGroup {
        Ref<GameObject> Object;
        Ref<RectTransform> Rect;
        Ref<Text> TextName;
        Ref<AnimateText> TextPoint;
        Ref<ParticleSystem> Effect;
    };

    void SetupBattleUIBegin();
    void SetupBattleUISequence();
    void SetupBotName(const std::string& name);
    void SetUpGroupInfo(int index, const std::string& name);
    void MoveTagName(bool isRight);
    void ResetTagName();
    void SetActiveVS(bool isActive);
    // The score flies from startPos (world) to the side's tag and is added there.
    void UpdateScore(int index, Vec3 startPos, int value);
    void HideBattleUI();
    const std::string& BotName() const { return _botName; }

    std::array<int, 2> PlayerScore{0, 0};

    static void RegisterType();

    // ---- authored
    std::array<UIGroup, 2> _group;
    Ref<CanvasGroup> _battleGroup;
    Ref<GameObject> _versusIcon;
    // Tag x positions at rest, canvas pixels.
    std::array<float, 2> _tagRestX{-270, 270};

protected:
    void OnDisable() override;

private:
    std::string _botName;
};

class BattleResultUI : public Component {
    PD_COMPONENT(BattleResultUI)
public:
    void ShowBattleResult(int ranking);
    bool IsWin() const { return _isWin; }
    bool ButtonsReady() const;
    GameObject* StoryButton() const { return _btnStory.Get(); }
    GameObject* ReplayButton() const { return _btnReplay.Get(); }

    static void RegisterType();

    // ---- authored
    Ref<Image> _resultBanner;
    Ref<CanvasGroup> _buttons;
    Ref<ParticleSystem> _confeti;
    Ref<GameObject> _btnStory;
    Ref<GameObject> _btnReplay;

protected:
    void OnDisable() override;

private:
    Routine ResultSequence(int ranking);
    RoutineHandle _sequence;
    bool _isWin = false;
};

}  // namespace pd::game
