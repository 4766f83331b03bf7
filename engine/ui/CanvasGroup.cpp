/*
 * Answers what the canvas groups on an object and its ancestors add up to: a combined alpha, and
 * whether interaction and raycasts are allowed. All three questions share one upward walk,
 * ForEachGroup, and differ only in the callback they give it. Nothing is cached, so each query
 * sees the current hierarchy and settings.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace pd {

void CanvasGroup::SetAlpha(float a) {
    alpha_ = Clamp01(a);
}

namespace {
// Visits groups from go itself towards the root, skipping destroyed and disabled ones. A callback
// returning false ends the walk. The ignoreParentGroups test comes after the callback, so such a
// group still counts itself but cuts off everything above it.
template <class Fn> void ForEachGroup(const GameObject* go, Fn fn) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->IsAlive() || !g->enabled()) continue;
            if (!fn(*g)) return;
            if (g->ignoreParentGroups()) return;
        }
    }
}
}  // namespace

// Alphas multiply: 0.5 inside 0.5 gives 0.25. A null object or one with no groups gives 1.
float CanvasGroup::GroupAlpha(const GameObject* go) {
    float a = 1;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

// One refusal is enough, so the walk stops at the first group that is not interactable. No groups
// means allowed.
bool CanvasGroup::GroupsAllowInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        ok = g.interactable();
        return ok;
    });
    return ok;
}

// Independent of interactable: a group can refuse clicks on its buttons and still let raycasts hit
// them.
bool CanvasGroup::GroupsAllowRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        ok = g.blocksRaycasts();
        return ok;
    });
    return ok;
}

void CanvasGroup::RegisterType() {
    if (TypeRegistry::Get().Find("CanvasGroup")) return;
    TypeBuilder<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

}  // namespace pd
