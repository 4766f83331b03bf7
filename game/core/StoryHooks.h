#pragma once
// What the boot and the story's actors ask of the story controller of the main scene. The
// story controller implements this next to its component base; callers find it in the
// loaded scenes.
#include "engine/core/World.h"

namespace pd::game {

class StoryHooks {
public:
    virtual ~StoryHooks() = default;
    // Opens doll selection for a new player.
    virtual void ShowSelectModel() = 0;
    // A scripted actor (speech bubble, chapter actor) has finished its event.
    virtual void CompleteScriptedEvent() {}

    // The story controller in the loaded scenes, or null.
    static StoryHooks* Find() {
        World* w = World::Current();
        return w ? w->FindObjectOfType<StoryHooks>() : nullptr;
    }
};

}  // namespace pd::game
