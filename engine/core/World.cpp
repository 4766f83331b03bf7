/*
 * Owns the game objects, gives them ids through a slot table, and drives their components through
 * each frame. A new object is registered, then hung under a parent or a scene's roots; objects
 * built in a batch wake together when the outermost EndConstruction runs. Destroy only marks and
 * queues, and RunDestroys frees at the end of Frame, while DestroyImmediate frees at once. Scene
 * switches requested asynchronously also wait for the frame's end. Lists that callbacks may
 * disturb get null entries instead of being shortened, and their readers skip the nulls.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <typeindex>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace pd {

namespace {
// The index fills the high half and the generation the low one: index 3, generation 2 gives
// 0x0000000300000002, so two users of one slot never share a key.
uint64_t Key(ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.gen;
}
}  // namespace

World::World() {
    slots_.resize(1);  // index 0 means none
    // The persistent and template scenes are held outside scenes_, so unloading and loadedScenes
    // pass them by.
    persistent_ = std::make_unique<Scene>();
    persistent_->name = "DontDestroyOnLoad";
    persistent_->handle = -1;
    persistent_->isLoaded = true;
    prototypes_ = std::make_unique<Scene>();
    prototypes_->name = "Templates";
    prototypes_->handle = -2;
    auto untitled = std::make_unique<Scene>();
    untitled->handle = nextSceneHandle_++;
    untitled->name = "Untitled";
    untitled->isLoaded = true;
    active_ = untitled.get();
    scenes_.push_back(std::move(untitled));
}

World::~World() {
    Clear();
    // Templates go last: nothing refers to them at run time.
    std::vector<GameObject*> protos = prototypes_->roots;
    // The loop needs a copy of the roots because FreeTree takes each one out of the scene's own
    // list.
    for (GameObject* g : protos) FreeTree(g);
}

// ---------------------------------------------------------------- slot table

void World::RegisterObject(Object* o) {
    uint32_t idx;
    // A reused slot keeps the generation that UnregisterObject raised. If slot 5 was freed at
    // generation 1, its next object gets {5, 2}, and an old {5, 1} no longer resolves.
    if (!freeSlots_.empty()) {
        idx = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        idx = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[idx].ptr = o;
    o->id_ = {idx, slots_[idx].gen};
    o->world_ = this;
}

void World::UnregisterObject(Object* o) {
    ObjectId id = o->id_;
    // Only the object that holds the slot may release it. A second call finds the id already reset
    // and does nothing, so a slot is not put on the free list twice.
    if (!id || id.index >= slots_.size() || slots_[id.index].ptr != o) return;
    slots_[id.index].ptr = nullptr;
    ++slots_[id.index].gen;
    freeSlots_.push_back(id.index);
    o->id_ = {};
    o->world_ = nullptr;
}

Object* World::Lookup(ObjectId id) const {
    if (!id || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    // An object marked destroyed stops resolving at once, although its memory stays until it is
    // freed.
    if (s.gen != id.gen || !s.ptr || s.ptr->destroyed_) return nullptr;
    return s.ptr;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateGameObject(const std::string& name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(name);
    GameObject* go = owned.get();
    RegisterObject(go);
    objects_[go] = std::move(owned);
    // Inside a batch the object is noted so that EndConstruction can clear this flag and refresh
    // its active state once everything is built.
    go->constructing_ = construction_ > 0;
    if (construction_ > 0) constructed_.push_back(go);
    if (parent) {
        go->transform_.parent_ = &parent->gameObject()->transform_;
        parent->children_.push_back(&go->transform_);
        go->prototype_ = parent->gameObject()->prototype_;
        go->RefreshActive(parent->gameObject()->activeInHierarchy());
    } else {
        AddRoot(go, active_);
        go->RefreshActive(true);
    }
    return go;
}

// Templates skip RefreshActive and the construction batch, and their root goes in the prototypes
// scene, which ForEachSceneObject does not walk, so Find does not return them.
GameObject* World::CreatePrototype(const std::string& name) {
    auto owned = std::make_unique<GameObject>(name);
    GameObject* go = owned.get();
    RegisterObject(go);
    objects_[go] = std::move(owned);
    go->prototype_ = true;
    AddRoot(go, prototypes_.get());
    return go;
}

void World::AddRoot(GameObject* go, Scene* scene, int index) {
    if (!scene) scene = active_;
    go->scene_ = scene;
    // A negative index, or one at or past the end, appends. With three roots, index 1 inserts
    // after the first and index 3 appends.
    if (index < 0 || index >= static_cast<int>(scene->roots.size())) scene->roots.push_back(go);
    else scene->roots.insert(scene->roots.begin() + index, go);
}

void World::RemoveRoot(GameObject* go) {
    Scene* s = go->scene_;
    if (!s) return;
    auto& r = s->roots;
    r.erase(std::remove(r.begin(), r.end(), go), r.end());
    go->scene_ = nullptr;
}

void World::BeginConstruction() {
    ++construction_;
}

void World::EndConstruction() {
    assert(construction_ > 0);
    // Batches nest and only the outermost end wakes anything. When a loader run by BuildScene
    // calls Instantiate, the count goes 1, 2, 1, so the copy waits for the whole scene.
    if (--construction_ > 0) return;
    std::vector<GameObject*> built;
    // Taking the list first leaves constructed_ empty, so an Awake that instantiates something
    // starts a batch of its own without touching the one being walked.
    built.swap(constructed_);
    // FreeTree leaves null where an object was destroyed during the batch.
    built.erase(std::remove(built.begin(), built.end(), nullptr), built.end());
    for (GameObject* g : built) g->constructing_ = false;
    // Wake each built tree from its top: objects whose parent was not built in this batch.
    for (GameObject* g : built) {
        // An object woken earlier in this loop may have destroyed this one.
        if (!g->IsAlive()) continue;
        Transform* p = g->transform_.parent();
        bool parentBuilt = p && std::find(built.begin(), built.end(), p->gameObject()) != built.end();
        if (parentBuilt) continue;
        g->RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
    }
}

std::unique_ptr<Component> World::CopyComponent(const Component& original) {
    // A registered type is copied field by field, so a field that is added and registered
    // cannot be left out of a copy; other types (tests' own) copy whole.
    const TypeInfo* ti = TypeRegistry::Get().Find(std::type_index(typeid(original)));
    // CloneComponent may return null, which CloneTree reports and skips.
    if (!ti || !ti->makeComponent || !ti->fromComponent) return original.CloneComponent();
    std::unique_ptr<Component> copy = ti->makeComponent();
    copy->enabled_ = original.enabled_;
    void* to = ti->fromComponent(copy.get());
    void* from = ti->fromComponent(const_cast<Component*>(&original));
    for (const FieldInfo& f : ti->fields)
        if (f.assign) f.assign(f.addr(to), f.addr(from));
    // Runs after the registered fields are in place, so the copy is already filled when it is
    // called.
    copy->CopyUnregistered(original);
    return copy;
}

// Copies depth first and records old id to new id for each object and component. References still
// hold the original ids here, because their target may not be copied yet; RemapRefs corrects them
// once the map is complete.
GameObject* World::CloneTree(const GameObject* src, Transform* parent, std::unordered_map<uint64_t, ObjectId>& remap) {
    GameObject* go = CreateGameObject(src->name(), parent);
    // A copy takes its template status from its new parent, not from the source, so instantiating
    // a template without a parent gives an ordinary object.
    go->prototype_ = parent ? parent->gameObject()->prototype_ : false;
    go->activeSelf_ = src->activeSelf_;
    go->layer_ = src->layer_;
    go->tag_ = src->tag_;
    go->transform_.localPosition_ = src->transform_.localPosition_;
    go->transform_.localRotation_ = src->transform_.localRotation_;
    go->transform_.localScale_ = src->transform_.localScale_;
    // The fields above were written past their setters, so the change has to be announced by hand.
    go->transform_.MarkDirty();
    remap[Key(src->Id())] = go->Id();
    for (auto& c : src->components_) {
        if (!c->IsAlive()) continue;
        std::unique_ptr<Component> copy = CopyComponent(*c);
        if (!copy) {
            Log::Error(std::string("Instantiate: ") + c->TypeName() + " cannot be copied (not registered)");
            // With no entry in remap, references to this component keep pointing at the original.
            continue;
        }
        Component* raw = copy.get();
        go->AttachComponent(std::move(copy));
        remap[Key(c->Id())] = raw->Id();  // ids are given on attach
    }
    for (Transform* ch : src->transform_.children())
        if (ch->gameObject()->IsAlive()) CloneTree(ch->gameObject(), &go->transform_, remap);
    return go;
}

namespace {
// Descends through arrays and structs to reach nested references. An id missing from the map is
// left alone: a copied panel's reference to its own label moves to the copied label, while one to
// an object outside the copied tree still names that same object.
void RemapField(const FieldInfo& f, void* addr, const std::unordered_map<uint64_t, ObjectId>& remap) {
    switch (f.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            auto* r = static_cast<RefBase*>(addr);
            auto it = remap.find(Key(r->Id()));
            if (it != remap.end()) r->SetId(it->second);
            break;
        }
        case FieldKind::Array: {
            size_t n = f.size(addr);
            for (size_t i = 0; i < n; ++i) RemapField(*f.element, f.at(addr, i), remap);
            break;
        }
        case FieldKind::Struct:
            if (f.structType)
                for (const FieldInfo& sf : f.structType->fields) RemapField(sf, sf.addr(addr), remap);
            break;
        default: break;
    }
}
}  // namespace

void World::RemapRefs(GameObject* root, const std::unordered_map<uint64_t, ObjectId>& remap) {
    for (auto& c : root->components_) {
        const TypeInfo* ti = TypeRegistry::Get().Find(c->TypeName());
        // Components of unregistered types cannot be walked, so their references stay as they were
        // copied.
        if (!ti || !ti->fromComponent) continue;
        void* inst = ti->fromComponent(c.get());
        for (const FieldInfo& f : ti->fields) RemapField(f, f.addr(inst), remap);
    }
    for (Transform* ch : root->transform_.children()) RemapRefs(ch->gameObject(), remap);
}

GameObject* World::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original || !original->IsAlive()) return nullptr;
    BeginConstruction();
    std::unordered_map<uint64_t, ObjectId> remap;
    GameObject* copy = CloneTree(original, parent, remap);
    RemapRefs(copy, remap);
    // Only a parented copy of an ordinary object takes the original's world position and rotation.
    // Otherwise the local values stand: an original at local (1,0,0) under a parent at (5,0,0),
    // copied without a parent, lands at world (1,0,0).
    if (parent && worldPositionStays && !original->prototype_) {
        copy->transform_.SetPosition(original->transform_.position());
        copy->transform_.SetRotation(original->transform_.rotation());
    }
    // This comes last so that Awake sees remapped references and the final placement.
    EndConstruction();
    return copy;
}

// Marks the whole subtree, so ids of its objects and components stop resolving before anything is
// freed.
void World::MarkDestroyed(GameObject* go) {
    go->destroyed_ = true;
    for (auto& c : go->components_) c->destroyed_ = true;
    for (Transform* ch : go->transform_.children()) MarkDestroyed(ch->gameObject());
}

void World::Destroy(GameObject* go) {
    // An object already marked, directly or through an ancestor, is not queued again. Templates
    // are refused here.
    if (!go || !go->IsAlive() || go->prototype_) return;
    MarkDestroyed(go);
    pendingDestroyObjects_.push_back(go);
}

void World::Destroy(Component* c) {
    if (!c || !c->IsAlive()) return;
    c->destroyed_ = true;
    pendingDestroyComponents_.push_back(c);
}

void World::DestroyImmediate(GameObject* go) {
    // The address is looked up before go is read, so a pointer this world does not own ends here.
    // Unlike Destroy, this accepts templates.
    if (!go || objects_.find(go) == objects_.end()) return;
    MarkDestroyed(go);
    FreeTree(go);
}

void World::FreeTree(GameObject* go) {
    // Children first, each told before it goes.
    std::vector<Transform*> kids = go->transform_.children();
    // Each child removes itself from this transform's children_, hence the loop over a copy.
    for (Transform* k : kids) FreeTree(k->gameObject());
    for (auto& c : go->components_) {
        // The order for each component is OnDisable if it was enabled, then the services, then
        // OnDestroy, which only a component that had Awake receives.
        DeactivateComponent(c.get());
        for (auto* s : services_) s->OnComponentDeactivated(c.get());
        if (c->awoken_) c->OnDestroy();
    }
    auto it = std::find(pendingStart_.begin(), pendingStart_.end(), nullptr);
    (void)it;
    for (auto& c : go->components_) {
        // Entries become null rather than being erased, which keeps the positions of the others;
        // Frame and RunDestroys skip nulls.
        std::replace(pendingStart_.begin(), pendingStart_.end(), c.get(), static_cast<Component*>(nullptr));
        std::replace(pendingDestroyComponents_.begin(), pendingDestroyComponents_.end(), c.get(),
                     static_cast<Component*>(nullptr));
    }
    go->activeInHierarchy_ = false;
    if (Transform* p = go->transform_.parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &go->transform_), sib.end());
        go->transform_.parent_ = nullptr;
    } else {
        RemoveRoot(go);
    }
    std::replace(pendingDestroyObjects_.begin(), pendingDestroyObjects_.end(), go, static_cast<GameObject*>(nullptr));
    std::replace(constructed_.begin(), constructed_.end(), go, static_cast<GameObject*>(nullptr));
    // objects_ holds the owning pointer, so this deletes the object and its components. Nothing
    // may use go after it.
    objects_.erase(go);
}

void World::RunDestroys() {
    // Destroy calls made by OnDestroy land in the same pass.
    while (!pendingDestroyComponents_.empty() || !pendingDestroyObjects_.empty()) {
        // Swapping the list out lets OnDestroy queue more work without disturbing this loop; the
        // outer while picks it up. Components go before objects because each one reaches its owner
        // through gameObject_.
        std::vector<Component*> comps;
        comps.swap(pendingDestroyComponents_);
        for (Component* c : comps) {
            if (!c) continue;
            GameObject* go = c->gameObject_;
            DeactivateComponent(c);
            for (auto* s : services_) s->OnComponentDeactivated(c);
            if (c->awoken_) c->OnDestroy();
            std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
            auto& v = go->components_;
            v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
        }
        std::vector<GameObject*> gos;
        gos.swap(pendingDestroyObjects_);
        // FreeTree puts nulls in the member list, not in this swapped-out one, so the objects_
        // check is what skips an object that an earlier entry's callbacks have already freed.
        for (GameObject* g : gos)
            if (g && objects_.count(g)) FreeTree(g);
    }
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // Scenes hold roots, so asking this for a child keeps its whole tree.
    GameObject* root = go->transform_.root()->gameObject();
    if (root->scene_ == persistent_.get() || root->prototype_) return;
    RemoveRoot(root);
    AddRoot(root, persistent_.get());
}

// ---------------------------------------------------------------- lifecycle

void World::OnComponentActivated(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have switched its own object off or destroyed it, in which case OnEnable must
        // not follow.
        if (!c->gameObject_->activeInHierarchy() || !c->IsAlive()) return;
    }
    // A disabled component still gets Awake when its object becomes active; OnEnable waits until
    // it is enabled.
    if (c->enabled_) ActivateComponent(c);
}

void World::OnComponentDeactivated(Component* c) {
    DeactivateComponent(c);
    for (auto* s : services_) s->OnComponentDeactivated(c);
}

void World::ActivateComponent(Component* c) {
    if (c->enabledCalled_ || !c->awoken_) return;
    c->enabledCalled_ = true;
    // The component is listed before OnEnable runs, so an OnEnable that disables it again finds
    // its entry to clear.
    c->liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(c);
    // Disabling and enabling before the first Start queues the component twice; Frame skips the
    // second entry because started_ is set by then.
    if (!c->started_) pendingStart_.push_back(c);
    c->OnEnable();
}

void World::DeactivateComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    // The entry is nulled so that Frame's index loops do not shift. With live_ holding A, B, C,
    // disabling B during A's Update leaves A, null, C, and C still runs this frame.
    if (c->liveIndex_ >= 0 && c->liveIndex_ < static_cast<int>(live_.size()) &&
        live_[static_cast<size_t>(c->liveIndex_)] == c)
        live_[static_cast<size_t>(c->liveIndex_)] = nullptr;
    c->liveIndex_ = -1;
    c->OnDisable();
}

// ---------------------------------------------------------------- queries

void World::ForEachSceneObject(const std::function<void(GameObject*)>& fn) const {
    // Visits parents before children, inactive objects included, and skips a destroyed object with
    // its subtree. fn must not add, remove or move objects, because the loops run directly over
    // the roots and children vectors.
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        if (!g->IsAlive()) return;
        fn(g);
        for (Transform* c : g->transform_.children()) walk(c->gameObject());
    };
    for (auto& s : scenes_)
        for (GameObject* r : s->roots) walk(r);
    for (GameObject* r : persistent_->roots) walk(r);
}

GameObject* World::Find(const std::string& nameOrPath) const {
    GameObject* found = nullptr;
    // A slash selects comparison with the full Path, otherwise the bare name is compared. Either
    // way the first active match in walking order wins.
    if (nameOrPath.find('/') != std::string::npos) {
        ForEachSceneObject([&](GameObject* g) {
            if (!found && g->activeInHierarchy() && g->Path() == nameOrPath) found = g;
        });
        return found;
    }
    ForEachSceneObject([&](GameObject* g) {
        if (!found && g->activeInHierarchy() && g->name() == nameOrPath) found = g;
    });
    return found;
}

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

// ---------------------------------------------------------------- scenes

void World::UnloadNonPersistent() {
    for (auto& s : scenes_) {
        std::vector<GameObject*> roots = s->roots;
        for (GameObject* r : roots) DestroyImmediate(r);
    }
    scenes_.clear();
    // Callers must set a new active scene next, since AddRoot falls back on active_; BuildScene
    // and Clear both do.
    active_ = nullptr;
}

bool World::BuildScene(int buildIndex, std::string* error) {
    auto scene = std::make_unique<Scene>();
    scene->handle = nextSceneHandle_++;
    scene->buildIndex = buildIndex;
    if (buildIndex >= 0 && buildIndex < static_cast<int>(buildList_.size()))
        scene->path = buildList_[static_cast<size_t>(buildIndex)];
    // "levels/Main" gives "Main". Without a slash, npos + 1 wraps to 0 and the whole path becomes
    // the name.
    scene->name = scene->path.substr(scene->path.find_last_of('/') + 1);
    Scene* raw = scene.get();
    // The scene is listed and active before the loader runs, because CreateGameObject puts new
    // roots in active_. A failed load therefore still leaves an empty active scene.
    scenes_.push_back(std::move(scene));
    active_ = raw;
    std::string err;
    bool ok = true;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        ok = false;
        err = "scene " + std::to_string(buildIndex) + " is not in the build list";
    } else if (loader_) {
        BeginConstruction();
        ok = loader_(*this, raw->path, *raw, err);
        if (!ok) {
            // Leave nothing half-built behind.
            std::vector<GameObject*> roots = raw->roots;
            // Freed before EndConstruction, these objects become null in constructed_ and are
            // never woken.
            for (GameObject* r : roots) DestroyImmediate(r);
        }
        EndConstruction();
    }
    raw->isLoaded = true;
    if (!ok) {
        Log::Error("scene load failed: " + err);
        if (error) *error = err;
    }
    return ok;
}

bool World::LoadScene(int buildIndex, std::string* error) {
    // The old scene is freed before this returns, even if the new one then fails to load. A
    // component of the old scene must not touch its members after the call; LoadSceneAsync puts
    // the switch off to the end of a frame.
    UnloadNonPersistent();
    return BuildScene(buildIndex, error);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    pendingLoads_.push_back({buildIndex, op, time_.frameCount});
    return op;
}

void World::RunSceneSwitch() {
    if (pendingLoads_.empty()) return;
    std::vector<PendingLoad> due;
    for (auto it = pendingLoads_.begin(); it != pendingLoads_.end();) {
        // A load requested during frame 10 is not due when that frame ends, as 10 < 10 is false;
        // it only shows 0.9. At the end of frame 11 it is switched in.
        if (it->requestedFrame < time_.frameCount) {
            due.push_back(*it);
            it = pendingLoads_.erase(it);
        } else {
            it->op->progress = 0.9f;  // ready; switches at the end of the next frame
            ++it;
        }
    }
    // Due loads were moved out of pendingLoads_ first, because waking a scene may request another
    // load. If several are due, each replaces the one before and the last stays.
    for (auto& p : due) {
        std::string err;
        UnloadNonPersistent();
        bool ok = BuildScene(p.buildIndex, &err);
        p.op->progress = 1;
        p.op->isDone = true;
        p.op->failed = !ok;
        p.op->error = err;
    }
}

// ---------------------------------------------------------------- frame

void World::AddService(WorldService* s) {
    // Adding a service twice has no effect. The list does not own its services, so each must be
    // removed before it is deleted.
    if (std::find(services_.begin(), services_.end(), s) == services_.end()) services_.push_back(s);
}
void World::RemoveService(WorldService* s) {
    services_.erase(std::remove(services_.begin(), services_.end(), s), services_.end());
}

void World::Phase(FramePhase p) {
    // Looping by index with a fresh size lets a service add another during OnPhase; the new one is
    // called in the same phase.
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnPhase(p);
}

void World::Frame(double realDt) {
    // Written this way, the test turns NaN into 0 as well as negative times.
    if (!(realDt > 0)) realDt = 0;
    // Both clocks advance by the capped step. With the default cap of 1/3, a 2 second stall at
    // scale 0.5 adds about 0.333 to unscaledTime and 0.167 to time.
    const double rdt = std::min(realDt, static_cast<double>(time_.maximumDeltaTime));
    const double gdt = rdt * static_cast<double>(std::max(0.0f, time_.timeScale));
    time_.unscaledDeltaTime = static_cast<float>(rdt);
    time_.unscaledTime += rdt;
    time_.deltaTime = static_cast<float>(gdt);
    time_.time += gdt;

    Phase(FramePhase::Input);

    std::vector<Component*> starting;
    // Components enabled by a Start below land in the emptied list, so their own Start and first
    // Update come next frame.
    starting.swap(pendingStart_);
    for (Component* c : starting) {
        // One disabled before its Start is dropped here; ActivateComponent queues it again when it
        // is next enabled.
        if (!c || c->started_ || !c->enabledCalled_ || !c->IsAlive()) continue;
        c->started_ = true;
        c->Start();
    }

    // live_ may grow while callbacks run, so the size is read on each turn and no iterator is
    // kept.
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c && c->started_ && c->IsAlive()) c->Update();
    }
    Phase(FramePhase::Routines);
    Phase(FramePhase::Tweens);
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c && c->started_ && c->IsAlive()) c->LateUpdate();
    }
    Phase(FramePhase::Render);
    Phase(FramePhase::EndOfFrame);

    RunDestroys();
    RunSceneSwitch();
    // Handles Destroy calls made while the new scene was being built and woken.
    RunDestroys();

    // Compact the running list now that nobody iterates it.
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r)
        if (live_[r]) {
            // liveIndex_ must follow the move, or DeactivateComponent would not find the entry. A,
            // null, C becomes A, C, and C's index goes from 2 to 1.
            live_[r]->liveIndex_ = static_cast<int>(w);
            live_[w++] = live_[r];
        }
    live_.resize(w);
    ++time_.frameCount;
}

void World::Clear() {
    // Services hear of the clearing while the objects still exist.
    for (auto* s : services_) s->OnWorldClear();
    pendingLoads_.clear();
    std::vector<GameObject*> roots = persistent_->roots;
    for (GameObject* r : roots) DestroyImmediate(r);
    UnloadNonPersistent();
    // A fresh empty scene keeps active_ valid, so objects can be created straight after. Templates
    // survive Clear; only the destructor frees them.
    auto untitled = std::make_unique<Scene>();
    untitled->handle = nextSceneHandle_++;
    untitled->name = "Untitled";
    untitled->isLoaded = true;
    active_ = untitled.get();
    scenes_.push_back(std::move(untitled));
    live_.clear();
    pendingStart_.clear();
}

}  // namespace pd
