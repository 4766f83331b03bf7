#pragma once
// What the boot and the story's actors ask of the story controller of the main scene. The
// story controller offers this to its world's services while it is alive.
#include "engine/core/World.h"

namespace pd::game {

class StoryHooks {
public:
    virtual ~StoryHooks() = default;
    // Opens doll selection for a new player.
    virtual void ShowSelectModel() = 0;
    // A scripted actor (speech bubble, chapter actor) has finished its event.
    virtual void CompleteScriptedEvent() {}

    // The story controller of that world, or null.
    static StoryHooks* Find(const World& world) { return world.services().Find<StoryHooks>(); }
};

}  // namespace pd::game
