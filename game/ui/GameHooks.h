#pragma once
// What the HUD asks of the play-scene controllers (story, effects, doll house). Each
// controller implements its interface next to its component base; the HUD finds it in
// the loaded scenes and does nothing when it is not there (the battle scene).
#include <memory>
#include <optional>
#include <string>

namespace pd {
class Sprite;
}

namespace pd::game {

class TabItem;

class StoryUiHooks {
public:
    virtual ~StoryUiHooks() = default;
    virtual void OnSelectStory() = 0;
    virtual void OnEnterBattle() = 0;
    virtual void SetIsSkip(bool isSkip) = 0;
    virtual void LoadStoryDiary() = 0;
    virtual void PrepareNextStory() = 0;
};

class EffectsHooks {
public:
    virtual ~EffectsHooks() = default;
    virtual void StopEff() = 0;
};

class DollHouseHooks {
public:
    virtual ~DollHouseHooks() = default;
    virtual void UnlockIndexRoom(int index) = 0;
    virtual void UnlockRoom() = 0;
    virtual void ActiveTut(bool isActive) = 0;
    virtual void InitData() = 0;
    // Opening level of the room at this position of ListRoom; none beyond the list.
    virtual std::optional<int> RoomOpenLevel(int index) const = 0;
    // Sets the room's doll picture and marks it as holding a doll.
    virtual void SetDollInRoom(int room, std::shared_ptr<Sprite> photo) = 0;
    virtual void ScaleItemWWhenClick(const std::string& catalog) = 0;
};

class DollHouseSceneHooks {
public:
    virtual ~DollHouseSceneHooks() = default;
    virtual void OnSelectCatalog(TabItem* tab) = 0;
};

// The views later screens build: the HUD hands them what it was asked to show.
class RewardViewHooks {
public:
    virtual ~RewardViewHooks() = default;
    virtual void SetType(int type) = 0;
};

class StoryCompleteHooks {
public:
    virtual ~StoryCompleteHooks() = default;
    virtual void OnShowComplete() = 0;
};

}  // namespace pd::game
