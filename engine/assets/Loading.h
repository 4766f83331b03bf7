#pragma once
// Inside the resources module: the state behind Resources and the readers that turn JSON
// into fields and object trees. Not for use outside engine/assets.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"

namespace pd {

struct Resources::Impl {
    explicit Impl(World& w) : world(w) {}

    World& world;
    std::filesystem::path root;
    std::map<std::string, ResourceLoader> loaders;
    // (kind, path). Held only while someone uses it: a screen's pictures go when the last
    // object showing them does. Services that must keep a resource (materials, shaders,
    // fonts) keep it themselves.
    std::map<std::pair<std::string, std::string>, std::weak_ptr<void>> resources;
    std::map<std::pair<const TypeInfo*, std::string>, std::shared_ptr<void>> assets;
    struct TemplateEntry {
        Ref<GameObject> prototype;
        bool persistent = false;
    };
    std::map<std::string, TemplateEntry> templates;
    // Loads under way, so a file that (indirectly) needs itself fails instead of looping.
    std::vector<std::string> loading;

    // Each returns nothing on failure with a one-line message naming the file.
    std::optional<std::filesystem::path> Find(const std::string& path, std::initializer_list<const char*> exts,
                                              std::string& err) const;
    std::optional<std::string> ReadText(const std::string& path, std::initializer_list<const char*> exts,
                                        std::string& err) const;
    std::optional<Json> ReadJson(const std::string& path, std::string& err) const;
    GameObject* LoadTemplate(const std::string& path, std::string& err, bool* persistent = nullptr);
    std::shared_ptr<void> LoadAsset(const TypeInfo* type, const std::string& path, std::string& err);
    std::shared_ptr<void> LoadResource(const std::string& kind, const std::string& path, std::string& err);
    bool BuildScene(const std::string& path, Scene& into, std::string& err);
    void Clear();
};

namespace assets_detail {

// A handle in a template or scene waiting for the whole tree to exist.
struct PendingRef {
    RefBase* ref = nullptr;
    const FieldInfo* field = nullptr;  // ObjectRef or ComponentRef
    std::string path;                  // from the template root, or "Root/Child" in a scene
    std::string component;             // explicit component type; empty = the field's
    std::string where;
};

struct ReadContext {
    Resources::Impl* impl = nullptr;          // null: resource fields cannot load
    std::string file;                         // "Views/Shop.json", for messages
    std::vector<PendingRef>* refs = nullptr;  // null: {"ref":...} is refused
    std::string selfTemplate;                 // a template naming itself points at its root
    std::string error;

    // Keeps the first error only; always returns false.
    bool Fail(const std::string& where, const std::string& message);
};

std::string Join(const std::string& where, const std::string& key);
std::string Index(const std::string& where, size_t i);
// "text" shortened and made one line, for messages.
std::string Quote(const std::string& s);
const char* JsonKind(const Json& v);

// Parses with the depth cap; the message names `file`.
std::optional<Json> ParseJson(const std::string& text, const std::string& file, std::string& err);

bool ReadValue(ReadContext& ctx, const FieldInfo& f, void* addr, const Json& v, const std::string& where, int depth);
// The keys of `v` as fields of `type`; `skipType` ignores a "type" key the type lacks.
bool ReadRecord(ReadContext& ctx, const TypeInfo& type, void* instance, const Json& v, const std::string& where,
                int depth, bool skipType);
// A component of `go` for a ComponentRef field; null with the reason in err.
Object* FindComponentFor(const FieldInfo& f, GameObject* go, const std::string& explicitType, std::string& err);

bool ReadVec3(ReadContext& ctx, const Json& v, const std::string& where, Vec3& out);
bool ReadRotation(ReadContext& ctx, const Json& v, const std::string& where, Quat& out);

}  // namespace assets_detail
}  // namespace pd
