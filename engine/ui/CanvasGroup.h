#pragma once
// Group fade: an alpha, an interactable switch and a ray-cast switch for a whole subtree.
// Nested groups multiply their alphas and both switches must allow, up to a group that
// ignores its parents.
#include "engine/core/Component.h"

namespace pd {

class CanvasGroup : public Component {
    PD_COMPONENT(CanvasGroup)
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // The effect of every enabled group on `go` and above it.
    static float GroupAlpha(const GameObject* go);
    static bool GroupsAllowInteraction(const GameObject* go);
    static bool GroupsAllowRaycasts(const GameObject* go);

    static void RegisterType();

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace pd
