#pragma once
// Scene singleton: Instance() hands out the object of type T in the loaded scenes, finding
// another whenever the one it had is gone. A second object of the same type is neither
// destroyed nor reported.
//
//   class SFXManager : public Singleton<SFXManager> { PD_COMPONENT(SFXManager) ... };
//   SFXManager* sfx = SFXManager::Instance();   // may be null
//
// A subclass with its own Awake calls SetValid(true) there instead of the base Awake; its
// instance is then filled lazily by Instance().
//
// Every T that exists is listed from construction to destruction (LiveComponents), so a
// miss never walks the scene. The game runs one world; with several alive at once, ask a
// world directly (World::FindObjectOfType).
#include "engine/core/Component.h"
#include "engine/core/LiveComponents.h"
#include "engine/routine/RoutineScheduler.h"

namespace pd::game {

template <class T> class Singleton : public Component {
public:
    Singleton() { all_.Add(this); }
    Singleton(const Singleton& o) : Component(o) { all_.Add(this); }
    ~Singleton() override {
        all_.Remove(this);
        if (stored_ == this) stored_ = nullptr;
    }

    static T* Instance() {
        T* t = Stored();
        if (!t) {
            t = Search();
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
        Store(Search());
        SetValid(true);
    }
    void OnDestroy() override {
        isValid_ = false;
        StopAllRoutines(this);
    }

private:
    static T* Stored() { return stored_ && stored_->IsAlive() ? dynamic_cast<T*>(stored_) : nullptr; }
    static void Store(T* t) { stored_ = t; }
    static T* Search() { return all_.template Find<T>(); }

    static inline LiveComponents all_;
    static inline Component* stored_ = nullptr;
    static inline bool isValid_ = false;
};

}  // namespace pd::game
