#pragma once
// Small settings shared by tweens and their helpers.
#include <cstdint>

namespace pd {

enum class LoopType : uint8_t {
    Restart,      // each loop starts over from the start value
    Yoyo,         // every other loop plays backwards
    Incremental,  // each loop goes on from where the last one ended
};

enum class RotateMode : uint8_t {
    Fast,           // the short way round, never more than 180 degrees an axis
    FastBeyond360,  // exactly the given angles: 720 spins twice
};

// What a linked object's state does to the tween (SetLink).
enum class LinkBehaviour : uint8_t {
    KillOnDestroy,   // dies quietly with the object (always true of a linked tween)
    KillOnDisable,   // also killed when the object leaves the active hierarchy
    PauseOnDisable,  // waits while the object is inactive
};

// Registers Ease, LoopType, Keyframe and AnimationCurve with the field registry, so
// components can author eases and curves in templates. Call before registering those
// components; calling again does nothing.
void RegisterTweenTypes();

}  // namespace pd
