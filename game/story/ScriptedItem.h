#pragma once
// An actor of a chapter scene: shown, hidden, moved, jumped, scaled, turned and wobbled by
// the chapter's script, reporting back when its step is done.
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "game/story_base/ScriptedEvent.h"

namespace pd {
class SpriteRenderer;
}

namespace pd::game {

class ScriptedItem : public Component, public IScriptedEvent {
    PD_COMPONENT(ScriptedItem)
public:
    enum class START_TYPE : int32_t { ACTIVE = 0, FADE = 1, JIGGLE = 2 };
    enum class END_TYPE : int32_t { ACTIVE = 0, FADE = 1, STOP = 2 };

    static constexpr float kJiggleAngle = 2.5f;
    static constexpr float kJiggleStep = 0.1f;
    static constexpr float kStraighten = 0.15f;
    static constexpr float kStopReport = 0.2f;
    static constexpr float kJumpPower = 5.0f;

    void OnTrigger(const ScriptedEvent& se) override;
    // Reports to the story controller.
    void CompleteEvent() override;
    // Rocks between +2.5 and -2.5 degrees until the actor's tweens are stopped.
    void StartJiggling() override;

    static void RegisterType();

    // ---- authored
    START_TYPE _startType = START_TYPE::ACTIVE;
    END_TYPE _endType = END_TYPE::ACTIVE;
    // Resource path of the clip played on the scripted source when the actor starts.
    std::string _audioClip;

protected:
    void OnDisable() override;

private:
    SpriteRenderer* Sprite() const;
    void SetAlpha(float a);
    void StopTweens();
    void Jiggle(bool left);
    Routine ReportAfter(float seconds);
    AudioClipPtr Clip();
    AudioClipPtr _clip;
};

}  // namespace pd::game
