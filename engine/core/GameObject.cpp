/*
 * Keeps a node's activity and its components' life in step with the world. A change of activity
 * starts in SetActive, goes through RefreshActive, which stores the new state and tells the world
 * about each live component, and then descends to the children. AttachComponent joins the same
 * path for a component that arrives late.
 */
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/World.h"

namespace pd {

// Object's copy constructor carries over neither world nor id, so the copy stays unregistered
// until AttachComponent.
Component::Component(const Component& o) : Object(o), enabled_(o.enabled_) {}

World& Component::world() const {
    assert(owningWorld() && "a component reaches its world once attached");
    return *owningWorld();
}

World& GameObject::world() const {
    assert(owningWorld() && "an object made outside a world");
    return *owningWorld();
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && IsAlive();
}

void Component::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    World* w = owningWorld();
    // Below an inactive object only the flag changes; the world hears nothing.
    if (!w || !gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (e) w->ActivateComponent(this);
    else w->DeactivateComponent(this);
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

Scene* GameObject::scene() const {
    // Only the root's scene_ counts, so a child's own value is ignored.
    return transform_.root()->gameObject()->scene_;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    World* w = owningWorld();
    // Registration comes before the activation callback, which may need the component's world.
    if (w && !raw->owningWorld()) w->RegisterObject(raw);
    components_.push_back(std::move(c));
    if (activeInHierarchy_ && w) w->OnComponentActivated(raw);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !constructing_ && !prototype_ && IsAlive();
    World* w = owningWorld();
    if (now == activeInHierarchy_) return;  // children see the same parent state as before
    {
        // Stored before the callbacks, so they already see the new state.
        activeInHierarchy_ = now;
        // Index loop: a callback may add components to this object.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!c->IsAlive() || !w) continue;
            if (now) w->OnComponentActivated(c);
            else w->OnComponentDeactivated(c);
            // The nested call has already handled components and children; going on would send
            // outdated notices.
            if (activeInHierarchy_ != now) return;  // a callback flipped us again
        }
    }
    // Copy: a callback may reparent children.
    std::vector<Transform*> kids = transform_.children();
    // Skips children that a callback moved elsewhere.
    for (Transform* k : kids)
        if (k->parent() == &transform_) k->gameObject()->RefreshActive(activeInHierarchy_);
}

std::string GameObject::Path() const {
    std::string p = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
    return p;
}

}  // namespace pd
