#pragma once
// Behaviour attached to a game object. Lifecycle, in order: Awake (the first time the object
// is active), OnEnable, Start (before the first Update), Update / LateUpdate every frame,
// OnDisable, OnDestroy.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace pd {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // The world of its object, with its clocks and services; valid once attached.
    World& world() const;

    // Components on an active object run only while enabled.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    // A whole copy, for types not in the type registry (null if the type cannot be copied).
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    virtual const char* TypeName() const = 0;

    // Shorthands for the common calls on the owner.
    template <class T> T* GetComponent() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Instantiate copies a registered component's registered fields; state a copy must keep
    // that is not one of them is copied here (original is of the same type).
    virtual void CopyUnregistered(const Component& original) { (void)original; }

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    int liveIndex_ = -1;          // slot in the world's list of running components
};

}  // namespace pd

// Put inside each concrete component class.
#define PD_COMPONENT(T)                                                                   \
public:                                                                                   \
    std::unique_ptr<::pd::Component> CloneComponent() const override {                    \
        if constexpr (std::is_copy_constructible_v<T>) return std::make_unique<T>(*this); \
        else return nullptr;                                                              \
    }                                                                                     \
    const char* TypeName() const override {                                               \
        return #T;                                                                        \
    }                                                                                     \
    static constexpr const char* kTypeName = #T;                                          \
                                                                                          \
private:
