#pragma once
// What dressing shares with the rest of the game: it reaches the interface manager (UiHooks)
// and the ads side (AdsHooks) through its world's services, with these shorthands.
#include <string>

#include <memory>

namespace pd {
class Texture;
class World;
}  // namespace pd

namespace pd::game {

class ModelController;

// A popup is up or the pointer is over the interface: touches are not for the book or hand.
bool PointerBlocked(const World& world);

// Logs an analytics event once per install: the unique key of the same name guards it.
void TrackOnce(const World& world, const std::string& eventName);

// The doll being dressed in a scene: the story controller and the battle controller each
// carry one next to their component base; the hand and the book find it through this.
class DollOwner {
public:
    virtual ~DollOwner() = default;
    virtual ModelController* GetCurrentModel() const = 0;
    // True for the battle's controller.
    virtual bool IsBattleOwner() const { return false; }
    // The doll's photograph, taken (a copy of its camera's picture when it could be read).
    virtual void SetModelScreenShot(std::shared_ptr<Texture> texture) { (void)texture; }
};

// The owner of the doll being dressed in the active scene: the story controller in the main
// scene, the battle's controller elsewhere; any owner when the scene has no build number.
DollOwner* FindDollOwner(World& world);

// The active scene's build number (-1 when it has none, as in tests).
int ActiveSceneIndex(World& world);

}  // namespace pd::game
