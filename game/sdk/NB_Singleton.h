#pragma once
// Base of the SDK's managers: one object per type, found in the loaded scenes or made on
// first use, and none handed out once it was destroyed (shutdown).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace NimbrelSDK {

template <class T>
class NB_Singleton : public pd::Component {
public:
    // None once the instance was destroyed; else the cached one, else one found in the
    // loaded scenes, else a new object named after the type carrying a new T.
    static T* Instance() {
        pd::World* w = pd::World::Current();
        if (!w || (_isQuit && quitWorld_ == w)) return nullptr;
        if (T* t = Cached()) return t;
        T* t = w->FindObjectOfType<T>();
        if (!t) {
            pd::GameObject* go = w->CreateGameObject(T::kTypeName);
            t = go->AddComponent<T>();
        }
        Cache(t);
        return t;
    }
    static bool Exists() { return Cached() != nullptr; }
    static void Reset() {
        instanceId_ = {};
        world_ = nullptr;
    }
    // A new run (a new world): forgets the cache and the quit flag.
    static void ResetForNewRun() {
        Reset();
        _isQuit = false;
        quitWorld_ = nullptr;
    }

protected:
    void OnDestroy() override {
        // A destroyed object no longer looks up, so compare ids.
        if (instanceId_ && instanceId_ == Id() && world_ == pd::World::Current()) {
            _isQuit = true;
            quitWorld_ = world_;
            Reset();
        }
    }

private:
    static T* Cached() {
        pd::World* w = pd::World::Current();
        if (!w || w != world_ || !instanceId_) return nullptr;
        pd::Object* o = w->Lookup(instanceId_);
        return o ? dynamic_cast<T*>(o) : nullptr;
    }
    static void Cache(T* t) {
        instanceId_ = t ? t->Id() : pd::ObjectId{};
        world_ = t ? pd::World::Current() : nullptr;
    }

    inline static pd::ObjectId instanceId_{};
    inline static pd::World* world_ = nullptr;
    inline static bool _isQuit = false;
    inline static pd::World* quitWorld_ = nullptr;
};

}  // namespace NimbrelSDK
