#pragma once
// Weak handle to a game object or component. Reads as none once its target is destroyed,
// so components can keep them across frames safely.
#include <cassert>
#include <type_traits>

#include "engine/core/Object.h"

namespace pd {

// Untyped part shared by every handle, so reflection can read and rewrite any of them.
class RefBase {
public:
    ObjectId Id() const { return id_; }
    void SetId(ObjectId id) { id_ = id; }
    void Reset() { id_ = {}; }

protected:
    ObjectId id_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { id_ = p ? static_cast<const Object*>(p)->Id() : ObjectId{}; }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) { id_ = o.Id(); }

    T* Get() const {
        if (!id_) return nullptr;
        Object* o = LookupObject(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const {
        T* p = Get();
        assert(p && "call through a none handle");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
};

}  // namespace pd
