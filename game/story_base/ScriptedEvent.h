#pragma once
// One step of a chapter's script (or of the doll selection's dialogue), the interface of the
// scene objects a step drives, and where those objects report that their step is done.
// Header-only so the speech bubble, which dressing builds too, can implement the interface
// without dressing depending on the story library.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/core/hooks/StoryHooks.h"

namespace pd::game {

struct ScriptedEvent {
    enum class SCRIPT_TYPE : int32_t { START = 0, END = 1, MOVE = 2, DELAY = 3, JUMP = 4, SCALE = 5, ROTATE = 6 };

    Ref<GameObject> Target;
    SCRIPT_TYPE ScriptType = SCRIPT_TYPE::START;
    // MOVE, JUMP: local position; SCALE: local scale; ROTATE: Euler degrees.
    Vec3 MovePos;
    bool IsJiggling = false;
    float Duration = 0;
    // The script moves on at once and the actor does not report.
    bool IsInstant = false;

    // Registers the record and its enum (story types call it).
    static void RegisterType();
};

class IScriptedEvent {
public:
    virtual ~IScriptedEvent() = default;
    virtual void CompleteEvent() = 0;
    virtual void OnTrigger(const ScriptedEvent& se) = 0;
    virtual void StartJiggling() = 0;
};

// Tells the story controller that the current step is done; nothing without one.
inline void ReportScriptedEventComplete(const World& world) {
    if (StoryHooks* story = StoryHooks::Find(world)) story->CompleteScriptedEvent();
}

}  // namespace pd::game
