#pragma once
// Base of the SDK's managers: one object per type, found among the live ones or made on
// first use in a world, and none handed out once it was destroyed (shutdown).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveComponents.h"
#include "engine/core/World.h"

namespace NimbrelSDK {

template <class T> class NB_Singleton : public pd::Component {
public:
    NB_Singleton() { all_.Add(this); }
    NB_Singleton(const NB_Singleton& o) : pd::Component(o) { all_.Add(this); }
    ~NB_Singleton() override {
        all_.Remove(this);
        if (cached_ == this) cached_ = nullptr;
    }

    // None once the instance was destroyed; else the cached one, else an active one.
    static T* Instance() {
        if (T* t = Cached()) return t;
        T* t = all_.template Find<T>();
        if (t && _isQuit && t->owningWorld() == quitWorld_) return nullptr;
        Cache(t);
        return t;
    }
    // The same, else a new object named after the type carrying a new T in that world.
    static T* Instance(pd::World& world) {
        if (_isQuit && quitWorld_ == &world) return nullptr;
        if (T* t = Instance()) return t;
        T* t = world.CreateGameObject(T::kTypeName)->template AddComponent<T>();
        Cache(t);
        return t;
    }
    static bool Exists() { return Cached() != nullptr; }
    static void Reset() { cached_ = nullptr; }
    // A new run (a new world): forgets the cache and the quit flag.
    static void ResetForNewRun() {
        Reset();
        _isQuit = false;
        quitWorld_ = nullptr;
    }

protected:
    void OnDestroy() override {
        if (cached_ == this) {
            _isQuit = true;
            quitWorld_ = owningWorld();
            Reset();
        }
    }

private:
    static T* Cached() { return cached_ && cached_->IsAlive() ? dynamic_cast<T*>(cached_) : nullptr; }
    static void Cache(T* t) { cached_ = t; }

    inline static pd::LiveComponents all_;
    inline static pd::Component* cached_ = nullptr;
    inline static bool _isQuit = false;
    // Only compared, never followed: the world whose instance went.
    inline static const pd::World* quitWorld_ = nullptr;
};

}  // namespace NimbrelSDK
