#pragma once
// Every existing component of one kind, kept from construction to destruction by the kind
// itself, so finding "the" one never walks the scene: a miss costs a look at this short list.
#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace pd {

class LiveComponents {
public:
    void Add(Component* c) { all_.push_back(c); }
    void Remove(Component* c) { all_.erase(std::remove(all_.begin(), all_.end(), c), all_.end()); }

    // The one alive and active in its hierarchy (or, with includeInactive, any in a scene);
    // with several, the first in scene order, as a search of the scene would find it.
    template <class T> T* Find(bool includeInactive = false) const {
        Component* first = nullptr;
        int found = 0;
        for (Component* c : all_) {
            GameObject* g = c->gameObject();
            if (!c->IsAlive() || !g || g->isPrototype()) continue;
            if (!includeInactive && !g->activeInHierarchy()) continue;
            if (!first) first = c;
            ++found;
        }
        if (found > 1) return first->world().template FindObjectOfType<T>(includeInactive);
        return first ? dynamic_cast<T*>(first) : nullptr;
    }

private:
    std::vector<Component*> all_;
};

}  // namespace pd
