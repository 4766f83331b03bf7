#pragma once
// The doll being dressed in a scene: the story controller and the battle controller each
// carry one next to their component base; the hand and the book find it with FindDollOwner
// (game/dressup/DressupServices.h), which picks the one of the active scene.
#include <memory>

namespace pd {
class Texture;
}

namespace pd::game {

class ModelController;

class DollOwner {
public:
    virtual ~DollOwner() = default;
    virtual ModelController* GetCurrentModel() const = 0;
    // True for the battle's controller.
    virtual bool IsBattleOwner() const { return false; }
    // The doll's photograph, taken (a copy of its camera's picture when it could be read).
    virtual void SetModelScreenShot(std::shared_ptr<Texture> texture) { (void)texture; }
};

}  // namespace pd::game
