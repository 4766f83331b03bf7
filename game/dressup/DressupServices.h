#pragma once
// What dressing shares with the rest of the game: it reaches the interface manager (UiHooks)
// and the ads side (AdsHooks) through its world's services, with these shorthands.
#include <string>

#include "game/core/hooks/DollOwner.h"

namespace pd {
class World;
}  // namespace pd

namespace pd::game {

// A popup is up or the pointer is over the interface: touches are not for the book or hand.
bool PointerBlocked(const World& world);

// Logs an analytics event once per install: the unique key of the same name guards it.
void TrackOnce(const World& world, const std::string& eventName);

// The owner of the doll being dressed in the active scene: the story controller in the main
// scene, the battle's controller elsewhere; any owner when the scene has no build number.
DollOwner* FindDollOwner(World& world);

// The active scene's build number (-1 when it has none, as in tests).
int ActiveSceneIndex(World& world);

}  // namespace pd::game
