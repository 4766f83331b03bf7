#pragma once
// The chapter-completion pop-up as the HUD sees it once it has built the view.

namespace pd::game {

class StoryCompleteHooks {
public:
    virtual ~StoryCompleteHooks() = default;
    virtual void OnShowComplete() = 0;
};

}  // namespace pd::game
