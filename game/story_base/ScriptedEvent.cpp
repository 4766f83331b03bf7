/*
 * Describes the script step and its enum to the type registry under the string names listed here.
 * A repeat call finds the type already registered and returns early.
 */
#include "game/story_base/ScriptedEvent.h"

#include "engine/core/Reflect.h"

namespace pd::game {

void ScriptedEvent::RegisterType() {
    if (TypeRegistry::Get().Find("ScriptedEvent")) return;
    // These numbers mirror the header's enumerators, so a change there has to be made here too.
    TypeRegistry::Get().AddEnum<SCRIPT_TYPE>(
        "SCRIPT_TYPE", {{"START", 0}, {"END", 1}, {"MOVE", 2}, {"DELAY", 3}, {"JUMP", 4}, {"SCALE", 5}, {"ROTATE", 6}});
    TypeBuilder<ScriptedEvent>("ScriptedEvent")
        .Field("Target", &ScriptedEvent::Target)
        .Field("ScriptType", &ScriptedEvent::ScriptType)
        .Field("MovePos", &ScriptedEvent::MovePos)
        .Field("IsJiggling", &ScriptedEvent::IsJiggling)
        .Field("Duration", &ScriptedEvent::Duration)
        .Field("IsInstant", &ScriptedEvent::IsInstant);
}

}  // namespace pd::game
