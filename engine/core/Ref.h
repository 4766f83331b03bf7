#pragma once
// Weak handle to a game object or component. Reads as none once its target is destroyed,
// so components can keep them across frames safely. There is no arrow: a call goes through
// Get(), which the caller checks, so a dead handle can never be dereferenced. A handle names
// its target's world and must not outlive that world.
//
//   if (Image* img = _icon.Get()) img->SetColor(c);
#include <type_traits>

#include "engine/core/Object.h"

namespace pd {

// Untyped part shared by every handle, so reflection can read and rewrite any of them.
class RefBase {
public:
    ObjectId Id() const { return id_; }
    // Points at another object of the same world (copies made by Instantiate).
    void SetId(ObjectId id) { id_ = id; }
    void Assign(const Object* o) {
        world_ = o ? o->owningWorld() : nullptr;
        id_ = world_ ? o->Id() : ObjectId{};
    }
    void Reset() {
        id_ = {};
        world_ = nullptr;
    }
    const World* world() const { return world_; }

protected:
    const World* world_ = nullptr;
    ObjectId id_;
};

template <class T> class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Assign(p); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>> Ref(const Ref<U>& o) {
        world_ = o.world();
        id_ = o.Id();
    }

    T* Get() const {
        if (!id_) return nullptr;
        Object* o = LookupObject(world_, id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_ && (!id_ || world_ == o.world_); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
};

}  // namespace pd
