#pragma once
// Scene singleton: Instance() hands out the object of type T found in the loaded scenes,
// searching again whenever the one it had is gone. A second object of the same type is
// neither destroyed nor reported.
//
//   class SFXManager : public Singleton<SFXManager> { PD_COMPONENT(SFXManager) ... };
//   SFXManager* sfx = SFXManager::Instance();   // may be null
//
// A subclass with its own Awake calls SetValid(true) there instead of the base Awake; its
// instance is then filled lazily by Instance().
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"

namespace pd::game {

template <class T>
class Singleton : public Component {
public:
    static T* Instance() {
        T* t = Stored();
        if (!t) {
            World* w = World::Current();
            t = w ? w->FindObjectOfType<T>() : nullptr;
            Store(t);
        }
        return t;
    }
    static bool Exists() { return Stored() != nullptr; }
    static void Reset() { Store(nullptr); }
    static bool IsValid() { return isValid_; }

    virtual void SetValid(bool isValid) { isValid_ = isValid; }

protected:
    void Awake() override {
        World* w = World::Current();
        Store(w ? w->FindObjectOfType<T>() : nullptr);
        SetValid(true);
    }
    void OnDestroy() override {
        isValid_ = false;
        if (RoutineScheduler::Of()) StopAllRoutines(this);
    }

private:
    // The handle is checked against the running world and the type, so a stale id left by
    // an earlier world (tests make many) can never be taken for a live object.
    static T* Stored() {
        if (!id_ || world_ != World::Current()) return nullptr;
        return dynamic_cast<T*>(LookupObject(id_));
    }
    static void Store(T* t) {
        id_ = t ? static_cast<const Object*>(t)->Id() : ObjectId{};
        world_ = t ? World::Current() : nullptr;
    }

    static inline ObjectId id_{};
    static inline const World* world_ = nullptr;
    static inline bool isValid_ = false;
};

}  // namespace pd::game
