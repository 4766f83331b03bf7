#pragma once
// What a furnishing tab asks of the doll-house scene's controller when the player picks its
// catalog; provided while that scene is up, asked with Find elsewhere.

namespace pd::game {

class TabItem;

class DollHouseSceneHooks {
public:
    virtual ~DollHouseSceneHooks() = default;
    virtual void OnSelectCatalog(TabItem* tab) = 0;
};

}  // namespace pd::game
