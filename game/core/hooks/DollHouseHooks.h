#pragma once
// What the HUD and the story ask of the doll house's controller, provided while the house is
// loaded. Scenes without the house (the battle) have none: callers ask with Find.
#include <memory>
#include <optional>
#include <string>

namespace pd {
class Sprite;
}

namespace pd::game {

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

}  // namespace pd::game
