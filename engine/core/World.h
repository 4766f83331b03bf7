#pragma once
// The running world: every game object, the open scenes, the clocks and the frame loop.
// Frame order: 1 input, 2 Start calls, 3 Update, 4 routines, 5 tweens, 6 LateUpdate,
// 7 render, 8 end-of-frame waits, 9 deferred destroys and scene switches.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"

namespace pd {

enum class FramePhase { Input = 1, Routines = 4, Tweens = 5, Render = 7, EndOfFrame = 8 };

// Engine modules that run in a phase of the frame (input, routines, tweens, renderer...)
// plug in here, so the core knows none of them.
class WorldService {
public:
    virtual ~WorldService() = default;
    virtual void OnPhase(FramePhase) {}
    // A component stops running: its object left the active hierarchy, or it was destroyed.
    virtual void OnComponentDeactivated(Component*) {}
    // Called just before the world forgets every object (shutdown or a test's teardown).
    virtual void OnWorldClear() {}
};

// Builds a scene's objects from its file; set by the resources module.
using SceneLoader = std::function<bool(World&, const std::string& path, Scene& into, std::string& error)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects
    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    // A hidden template root: never active, never updated, copied by Instantiate.
    GameObject* CreatePrototype(const std::string& name);
    // Deep copy of an object or template with its components; handles between copied
    // objects point at the copies.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    // Immediately, with OnDisable/OnDestroy: for teardown and scene switches only.
    void DestroyImmediate(GameObject* go);
    void DontDestroyOnLoad(GameObject* go);

    // Construction batches: objects made inside one wake together when it ends, so their
    // Awake calls see every sibling already built.
    void BeginConstruction();
    void EndConstruction();

    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachSceneObject([&](GameObject* g) {
            if (found || (!includeInactive && !g->activeInHierarchy())) return;
            found = g->GetComponent<T>();
        });
        return found;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachSceneObject([&](GameObject* g) {
            if (!includeInactive && !g->activeInHierarchy()) return;
            for (T* t : g->GetComponents<T>()) out.push_back(t);
        });
        return out;
    }
    // Finds an active object by name or by a "Root/Child" path.
    GameObject* Find(const std::string& nameOrPath) const;
    void ForEachSceneObject(const std::function<void(GameObject*)>& fn) const;

    // ---- scenes
    void SetBuildList(std::vector<std::string> scenePaths) { buildList_ = std::move(scenePaths); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    void SetSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }
    // Replaces the open scenes now (boot only). False with an error when it cannot load.
    bool LoadScene(int buildIndex, std::string* error = nullptr);
    // Replaces the open scenes on a later frame, at the end of that frame.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    Scene* activeScene() { return active_; }
    Scene* persistentScene() { return persistent_.get(); }
    std::vector<Scene*> loadedScenes() const;

    // ---- time and frames
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // One whole frame; realDt is the real time since the last frame.
    void Frame(double realDt);
    // When set, the app should stop after this frame.
    bool quitRequested() const { return quit_; }
    // Ends the run after this frame; a non-zero status says the run failed.
    void RequestQuit(int status = 0) {
        quit_ = true;
        if (status != 0) exitStatus_ = status;
    }
    int exitStatus() const { return exitStatus_; }

    // ---- services
    void AddService(WorldService* s);
    void RemoveService(WorldService* s);
    // A shared service by type, for modules that find each other through the world.
    template <class T> T* GetService() const {
        for (auto* s : services_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    // What the game's subsystems offer each other (see Services.h).
    Services& services() { return directory_; }
    const Services& services() const { return directory_; }

    // Forgets every object and scene (OnDisable/OnDestroy run). The world stays usable.
    void Clear();

    // ---- slot table, used by handles
    Object* Lookup(ObjectId id) const;
    void RegisterObject(Object* o);
    void UnregisterObject(Object* o);

    size_t objectCount() const { return objects_.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct Slot {
        Object* ptr = nullptr;
        uint32_t gen = 1;
    };

    void AddRoot(GameObject* go, Scene* scene, int index = -1);
    void RemoveRoot(GameObject* go);
    void OnComponentActivated(Component* c);
    void OnComponentDeactivated(Component* c);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void MarkDestroyed(GameObject* go);
    void FreeTree(GameObject* go);
    void RunDestroys();
    void RunSceneSwitch();
    void UnloadNonPersistent();
    bool BuildScene(int buildIndex, std::string* error);
    std::unique_ptr<Component> CopyComponent(const Component& original);
    GameObject* CloneTree(const GameObject* src, Transform* parent, std::unordered_map<uint64_t, ObjectId>& remap);
    void RemapRefs(GameObject* root, const std::unordered_map<uint64_t, ObjectId>& remap);
    void Phase(FramePhase p);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> prototypes_;
    Scene* active_ = nullptr;
    int nextSceneHandle_ = 1;

    std::vector<Component*> live_;          // running components, null = removed this frame
    std::vector<Component*> pendingStart_;  // enabled but Start not yet called
    std::vector<GameObject*> pendingDestroyObjects_;
    std::vector<Component*> pendingDestroyComponents_;
    int construction_ = 0;
    std::vector<GameObject*> constructed_;

    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;
        long long requestedFrame;
    };
    std::vector<PendingLoad> pendingLoads_;
    std::vector<std::string> buildList_;
    SceneLoader loader_;

    std::vector<WorldService*> services_;
    Services directory_;
    Time time_;
    bool quit_ = false;
    int exitStatus_ = 0;
};

}  // namespace pd
