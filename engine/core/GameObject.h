/*
 * Declares the scene node that owns its components and embeds its transform. Components enter
 * through AddComponent or AttachComponent and are found again by type, on the object itself, down
 * through its children or up through its parents. These searches pass over components already
 * marked destroyed, which can stay in the list for a while. Whether a node runs is a cached flag
 * that depends on its own switch and on its ancestors.
 */
#pragma once
// A named node of the scene tree carrying a transform and components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace pd {

struct Scene;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    // transform_ holds this object's address and components_ has sole ownership, so neither could
    // be copied member by member.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    // The world that made it.
    World& world() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    // Clamped to 0..31: -3 becomes 0 and 40 becomes 31.
    void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }

    // The scene of its root object.
    Scene* scene() const;

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move empties c; the object keeps ownership of what is returned.
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    void AttachComponent(std::unique_ptr<Component> c);

    // The first match in attachment order wins, and the dynamic_cast lets T be a base class or
    // interface.
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, with this object tried before its children.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_.children()) {
            GameObject* g = ch->gameObject();
            if (!g->IsAlive()) continue;
            if (T* t = g->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        // An object under construction is still inactive, so without the constructing_ test a
        // lookup during loading would find nothing. Results are appended; out is not cleared.
        if (!includeInactive && !activeInHierarchy_ && !constructing_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* ch : transform_.children())
            if (ch->gameObject()->IsAlive()) ch->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts at this object, not its parent, and ignores activity.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->template GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Full path from the scene root, "Root/Child/Name".
    std::string Path() const;

    // Templates live outside every scene and never run.
    bool isPrototype() const { return prototype_; }

private:
    friend class World;
    friend class Transform;
    void RefreshActive(bool parentActive);

    std::string name_;
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    // Cached result of RefreshActive, false until it first runs.
    bool activeInHierarchy_ = false;
    bool constructing_ = false;  // built by a loader or Instantiate; wakes when the batch ends
    // Keeps RefreshActive from ever activating the object, whatever activeSelf_ says.
    bool prototype_ = false;
    int layer_ = 0;
    std::string tag_;
    Scene* scene_ = nullptr;
};

// Defined here because it needs the complete GameObject. The component must already be attached,
// as gameObject_ is dereferenced unchecked.
template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace pd
