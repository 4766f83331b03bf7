// Templates and scenes: JSON object trees built into game objects with their components.
// References between objects wait until the whole tree exists, then resolve by path.
#include <algorithm>

#include "engine/assets/Loading.h"
#include "engine/core/GameObject.h"

namespace pd {

using namespace assets_detail;

namespace {

// Working state of one template or scene load. The scene flag decides how parentless objects are
// made and where they are recorded: a template has a single root, a scene a list. Roots are
// recorded as soon as they are created, so a failure later in the load can still find and destroy
// them.
struct TreeBuild {
    Resources::Impl& impl;
    ReadContext ctx;
    bool scene = false;
    GameObject* root = nullptr;      // a template's root
    std::vector<GameObject*> roots;  // a scene's roots, in order
    std::vector<PendingRef> refs;
    std::vector<GameObject*> persist;  // scene roots that survive scene loads
    bool rootPersistent = false;       // a template's "persistent"
};

const char* const kObjectKeys[] = {"name",     "active", "layer",      "tag",        "position",
                                   "rotation", "scale",  "persistent", "components", "children"};
// Lacks "components" and "children": an instance adjusts the copied root but cannot add to the
// copy's contents.
const char* const kInstanceKeys[] = {"template", "name",     "active", "layer",     "tag",
                                     "position", "rotation", "scale",  "persistent"};

template <size_t N> bool Known(const std::string& k, const char* const (&keys)[N]) {
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* x) { return k == x; });
}

// Name, active flag, layer, tag and transform: shared by plain objects and instances.
bool ApplyCommon(TreeBuild& t, GameObject* go, const Json& j, const std::string& where, bool isRoot) {
    // Absent keys leave the object as it is, so an instance keeps what it copied from its
    // template. A failure returns at once and leaves earlier settings in place, because the caller
    // discards the whole tree.
    ReadContext& ctx = t.ctx;
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean())
            return ctx.Fail(Join(where, "active"), std::string("expected true or false, got ") + JsonKind(*it));
        go->SetActive(it->get<bool>());
    }
    if (auto it = j.find("layer"); it != j.end()) {
        // The integer test comes first, so 3.0 is refused as a float. 0 and 31 are both accepted,
        // -1 and 32 are not.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 31)
            return ctx.Fail(Join(where, "layer"), "expected a layer number from 0 to 31");
        go->SetLayer(static_cast<int>(it->get<long long>()));
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (!it->is_string()) return ctx.Fail(Join(where, "tag"), std::string("expected a text, got ") + JsonKind(*it));
        go->SetTag(it->get<std::string>());
    }
    Transform* tr = go->transform();
    if (auto it = j.find("position"); it != j.end()) {
        Vec3 p;
        if (!ReadVec3(ctx, *it, Join(where, "position"), p)) return false;
        tr->SetLocalPosition(p);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        Quat q;
        if (!ReadRotation(ctx, *it, Join(where, "rotation"), q)) return false;
        tr->SetLocalRotation(q);
    }
    if (auto it = j.find("scale"); it != j.end()) {
        Vec3 s;
        if (!ReadVec3(ctx, *it, Join(where, "scale"), s)) return false;
        tr->SetLocalScale(s);
    }
    if (auto it = j.find("persistent"); it != j.end()) {
        if (!it->is_boolean())
            return ctx.Fail(Join(where, "persistent"), std::string("expected true or false, got ") + JsonKind(*it));
        bool p = it->get<bool>();
        if (p && !isRoot) return ctx.Fail(Join(where, "persistent"), "only a root object can persist");
        if (t.scene) {
            auto& v = t.persist;
            // BuildInstance may already have listed this object because its template is
            // persistent. Removing it first lets the scene override that: template true and
            // instance false ends with no entry, true and true with exactly one.
            v.erase(std::remove(v.begin(), v.end(), go), v.end());
            if (p) v.push_back(go);
        } else {
            t.rootPersistent = p;
        }
    }
    return true;
}

// Creates one component, attaches it, then fills its fields by name. Type and field names are
// checked before creation, but a bad value is found only after attachment; the false result then
// makes LoadTemplate or BuildScene destroy the tree.
bool BuildComponent(TreeBuild& t, GameObject* go, const Json& j, const std::string& where, int depth) {
    ReadContext& ctx = t.ctx;
    if (!j.is_object()) return ctx.Fail(where, std::string("expected an object, got ") + JsonKind(j));
    auto ty = j.find("type");
    if (ty == j.end()) return ctx.Fail(where, "missing \"type\"");
    if (!ty->is_string()) return ctx.Fail(Join(where, "type"), "expected a component type name");
    const std::string& typeName = ty->get_ref<const std::string&>();
    const TypeInfo* ti = TypeRegistry::Get().Find(typeName);
    if (!ti || !ti->isComponent) return ctx.Fail(Join(where, "type"), "unknown component type " + Quote(typeName));
    if (!ti->makeComponent || !ti->fromComponent)
        return ctx.Fail(Join(where, "type"), typeName + " cannot be created on its own");
    // Unknown fields first, so a typo fails before anything is attached.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (!ti->FindField(k) && k != "type" && k != "enabled")
            return ctx.Fail(Join(where, k), typeName + " has no field " + Quote(k));
    }
    std::unique_ptr<Component> owned = ti->makeComponent();
    Component* c = owned.get();
    go->AttachComponent(std::move(owned));
    void* inst = ti->fromComponent(c);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // A registered field wins over the built-in keys: a type with its own field called
        // "enabled" gets that field set, and SetEnabled is not called.
        const FieldInfo* f = ti->FindField(k);
        if (!f) {
            if (k == "enabled") {
                if (!it->is_boolean())
                    return ctx.Fail(Join(where, k), std::string("expected true or false, got ") + JsonKind(*it));
                c->SetEnabled(it->get<bool>());
            }
            continue;  // "type"
        }
        if (!ReadValue(ctx, *f, f->addr(inst), it.value(), Join(where, k), depth + 1)) return false;
    }
    return true;
}

GameObject* BuildObject(TreeBuild& t, const Json& j, Transform* parent, const std::string& where, int depth);

// Builds an object as a copy of another template's prototype, which LoadTemplate may have to build
// on the spot, then applies the instance's own keys on top. It takes no depth because an instance
// has no child list to descend into.
GameObject* BuildInstance(TreeBuild& t, const Json& j, Transform* parent, const std::string& where) {
    ReadContext& ctx = t.ctx;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!Known(it.key(), kInstanceKeys))
            return ctx.Fail(Join(where, it.key()), "a template instance cannot set " + Quote(it.key())), nullptr;
    const Json& tp = j["template"];
    if (!tp.is_string()) return ctx.Fail(Join(where, "template"), "expected a template path"), nullptr;
    if (!t.scene && !parent)
        return ctx.Fail(Join(where, "template"), "a template's root cannot be an instance of another template"),
               nullptr;
    auto name = j.find("name");
    if (name != j.end() && !name->is_string()) return ctx.Fail(Join(where, "name"), "expected a text"), nullptr;

    std::string path = tp.get<std::string>();
    // Catches direct self-reference with a clearer message. Longer loops, such as A holding B and
    // B holding A, are caught by the loading list in LoadTemplate. selfTemplate is not set for
    // scenes.
    if (!t.ctx.selfTemplate.empty() && path == t.ctx.selfTemplate)
        return ctx.Fail(Join(where, "template"), "a template cannot contain itself"), nullptr;
    std::string err;
    bool persistent = false;
    GameObject* proto = t.impl.LoadTemplate(path, err, &persistent);
    if (!proto) return ctx.Fail(Join(where, "template"), err), nullptr;
    GameObject* go = t.impl.world.Instantiate(proto, parent);
    if (!go) return ctx.Fail(Join(where, "template"), "could not copy " + Quote(path)), nullptr;
    // Recorded before ApplyCommon runs, so a bad value still leaves the copy in roots for
    // BuildScene to destroy. Under a parent, the template's persistent flag is ignored.
    if (t.scene && !parent) {
        t.roots.push_back(go);
        if (persistent) t.persist.push_back(go);
    }
    if (name != j.end()) go->SetName(name->get<std::string>());
    if (!ApplyCommon(t, go, j, where, parent == nullptr)) return nullptr;
    return go;
}

// Builds one object and, recursively, what lies below it. The key and shape checks come before
// creation, and a root is recorded before its settings, components or children can fail.
GameObject* BuildObject(TreeBuild& t, const Json& j, Transform* parent, const std::string& where, int depth) {
    ReadContext& ctx = t.ctx;
    // Depth counts JSON levels, so a child is two deeper than its parent: one for the array, one
    // for the element. From a template root at 0, the 64th generation sits at 128 and passes, the
    // 65th at 130 fails. The comma expression records the error and returns null.
    if (depth > Resources::kMaxJsonDepth) return ctx.Fail(where, "nested too deep"), nullptr;
    if (!j.is_object()) return ctx.Fail(where, std::string("expected an object, got ") + JsonKind(j)), nullptr;
    // Must precede the kObjectKeys check, which would refuse "template" as unknown.
    if (j.contains("template")) return BuildInstance(t, j, parent, where);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!Known(it.key(), kObjectKeys))
            return ctx.Fail(Join(where, it.key()), "unknown object field " + Quote(it.key())), nullptr;
    auto name = j.find("name");
    if (name == j.end()) return ctx.Fail(where, "missing \"name\""), nullptr;
    if (!name->is_string()) return ctx.Fail(Join(where, "name"), "expected a text"), nullptr;
    auto comps = j.find("components");
    if (comps != j.end() && !comps->is_array())
        return ctx.Fail(Join(where, "components"), "expected an array"), nullptr;
    auto kids = j.find("children");
    if (kids != j.end() && !kids->is_array()) return ctx.Fail(Join(where, "children"), "expected an array"), nullptr;

    World& w = t.impl.world;
    GameObject* go;
    if (parent) {
        go = w.CreateGameObject(name->get<std::string>(), parent);
    } else if (t.scene) {
        go = w.CreateGameObject(name->get<std::string>());
        t.roots.push_back(go);
    } else {
        // A template's root is made as a prototype, which later serves as the source for
        // World::Instantiate.
        go = w.CreatePrototype(name->get<std::string>());
        t.root = go;
    }
    if (!ApplyCommon(t, go, j, where, parent == nullptr)) return nullptr;
    if (comps != j.end())
        for (size_t i = 0; i < comps->size(); ++i)
            if (!BuildComponent(t, go, (*comps)[i], Index(Join(where, "components"), i), depth + 2)) return nullptr;
    if (kids != j.end())
        for (size_t i = 0; i < kids->size(); ++i)
            if (!BuildObject(t, (*kids)[i], go->transform(), Index(Join(where, "children"), i), depth + 2))
                return nullptr;
    return go;
}

// Looks up a reference path. In a template it runs from the root's transform; in a scene the first
// part selects a root and the rest is searched below it, so "A/B/C" looks for "B/C" under a root
// named "A".
GameObject* FindInTree(TreeBuild& t, const std::string& path) {
    if (!t.scene) {
        if (!t.root) return nullptr;
        Transform* tr = t.root->transform()->Find(path);
        return tr ? tr->gameObject() : nullptr;
    }
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : t.roots) {
        if (!r->IsAlive() || r->name() != first) continue;
        if (slash == std::string::npos) return r;
        // A root that lacks the rest of the path does not end the search: with two roots named
        // "A", the second is tried too. A path without a slash takes the first live match.
        if (Transform* tr = r->transform()->Find(std::string_view(path).substr(slash + 1))) return tr->gameObject();
    }
    return nullptr;
}

// Must run after the last object is built, since a reference may point forward. It stops at the
// first one that cannot be resolved, and the caller then discards the tree.
bool ResolveRefs(TreeBuild& t) {
    for (PendingRef& p : t.refs) {
        GameObject* target = FindInTree(t, p.path);
        if (!target)
            return t.ctx.Fail(p.where,
                              "no object " + Quote(p.path) + (t.scene ? " in this scene" : " in this template"));
        if (p.field->kind == FieldKind::ObjectRef) {
            p.ref->Assign(target);
            continue;
        }
        std::string err;
        Object* c = FindComponentFor(*p.field, target, p.component, err);
        if (!c) return t.ctx.Fail(p.where, err);
        p.ref->Assign(c);
    }
    return true;
}

}  // namespace

// Returns the cached prototype, or builds, resolves and caches it. The persistent output is
// written only on success. Templates needed along the way load through nested calls and stay
// cached even if this one then fails.
GameObject* Resources::Impl::LoadTemplate(const std::string& path, std::string& err, bool* persistent) {
    if (!IsValidPath(path)) {
        err = "bad resource path " + Quote(path);
        return nullptr;
    }
    if (auto it = templates.find(path); it != templates.end()) {
        if (GameObject* g = it->second.prototype.Get()) {
            if (persistent) *persistent = it->second.persistent;
            return g;
        }
        // The handle is empty when the prototype was destroyed elsewhere; the stale entry is
        // dropped and the template is read again.
        templates.erase(it);
    }
    std::string file = path + ".json";
    // With A holding B and B holding A, loading ends in "template:A", "template:B" when A is asked
    // for again, and this check stops the endless recursion.
    if (std::find(loading.begin(), loading.end(), "template:" + path) != loading.end()) {
        err = file + ": template needs itself through its references";
        return nullptr;
    }
    std::optional<Json> json = ReadJson(path, err);
    if (!json) return nullptr;

    TreeBuild t{*this, {}, false};
    t.ctx.impl = this;
    t.ctx.file = file;
    // Points into t itself, so t must not be copied or moved from here on.
    t.ctx.refs = &t.refs;
    t.ctx.selfTemplate = path;
    loading.push_back("template:" + path);
    bool ok = BuildObject(t, *json, nullptr, "", 0) != nullptr && ResolveRefs(t);
    loading.pop_back();
    if (!ok) {
        // Nothing half-built stays behind.
        if (t.root) world.DestroyImmediate(t.root);
        err = t.ctx.error.empty() ? file + ": could not be built" : t.ctx.error;
        return nullptr;
    }
    templates[path] = {Ref<GameObject>(t.root), t.rootPersistent};
    if (persistent) *persistent = t.rootPersistent;
    return t.root;
}

// Builds a scene file into the world. The file's outer shape is checked first, with plain returns;
// once BeginConstruction has run, failures are carried in ok instead, so that EndConstruction is
// reached on both outcomes.
bool Resources::Impl::BuildScene(const std::string& path, Scene& into, std::string& err) {
    if (!IsValidPath(path)) {
        err = "bad scene path " + Quote(path);
        return false;
    }
    std::optional<Json> json = ReadJson(path, err);
    if (!json) return false;
    std::string file = path + ".json";
    TreeBuild t{*this, {}, true};
    t.ctx.impl = this;
    t.ctx.file = file;
    t.ctx.refs = &t.refs;

    const Json& j = *json;
    if (!j.is_object()) {
        err = file + ": expected an object {\"name\":...,\"objects\":[...]}, got " + JsonKind(j);
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && it.key() != "objects") {
            err = file + ": " + it.key() + ": unknown scene field " + Quote(it.key());
            return false;
        }
    auto name = j.find("name");
    if (name != j.end() && !name->is_string()) {
        err = file + ": name: expected a text";
        return false;
    }
    auto objects = j.find("objects");
    if (objects != j.end() && !objects->is_array()) {
        err = file + ": objects: expected an array";
        return false;
    }

    world.BeginConstruction();
    bool ok = true;
    // Objects start at depth 2 because the scene object is level 0 and its "objects" array level
    // 1. A missing "objects" gives an empty scene, not an error.
    if (objects != j.end())
        for (size_t i = 0; ok && i < objects->size(); ++i)
            ok = BuildObject(t, (*objects)[i], nullptr, Index("objects", i), 2) != nullptr;
    ok = ok && ResolveRefs(t);
    if (ok) {
        // The scene's name and the persistent marks are applied only once building and reference
        // resolving have both succeeded.
        if (name != j.end()) into.name = name->get<std::string>();
        for (GameObject* g : t.persist) world.DontDestroyOnLoad(g);
    } else {
        for (GameObject* g : t.roots) world.DestroyImmediate(g);
        err = t.ctx.error.empty() ? file + ": could not be built" : t.ctx.error;
    }
    world.EndConstruction();
    return ok;
}

}  // namespace pd
