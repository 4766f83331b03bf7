#pragma once
// What the HUD asks of the story controller of the main scene, which provides it while it is
// alive. The battle scene has none: the HUD asks with Find there and does nothing.

namespace pd::game {

class StoryUiHooks {
public:
    virtual ~StoryUiHooks() = default;
    virtual void OnSelectStory() = 0;
    virtual void OnEnterBattle() = 0;
    virtual void SetIsSkip(bool isSkip) = 0;
    virtual void LoadStoryDiary() = 0;
    virtual void PrepareNextStory() = 0;
};

}  // namespace pd::game
