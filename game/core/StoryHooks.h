#pragma once
// What the boot asks of the story controller of the main scene. The story controller
// implements this next to its component base; the core finds it in the loaded scenes.
namespace pd::game {

class StoryHooks {
public:
    virtual ~StoryHooks() = default;
    // Opens doll selection for a new player.
    virtual void ShowSelectModel() = 0;
};

}  // namespace pd::game
