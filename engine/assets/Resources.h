#pragma once
// The resources folder: everything the game loads by path at run time. A path has no
// extension; each kind of file adds its own ("Stories/Story3" is <root>/Stories/Story3.json,
// a picture "Art/ui/coin" is Art/ui/coin.png, a sound is .ogg, else .wav).
//
// JSON data assets and templates are read through the type registry (Reflect.h): every
// field a type registers can be set by name. Any load error is one line naming the file
// and the field, and a failed load leaves no object behind.
//
// Object trees (templates, and the "objects" of a scene): name, active, layer, tag,
// position, rotation (Euler degrees, or [x,y,z,w]), scale, persistent (roots only),
// components, children. A component is {"type":"Name", "enabled":false, ...fields}. A
// child {"template":"Views/Item", ...} is a copy of that template; it may set name,
// active, layer, tag, transform and persistent. Field values: a handle is
// {"ref":"Child/Sub"} (from the template root, "" = root; in a scene the path starts
// with a root's name), {"ref":"Child","component":"Type"} for a component, or a template
// path (the prototype); a resource field is its path; colours are "#RRGGBB[AA]" or
// [r,g,b(,a)] in 0..1; enums are names or numbers; vectors are arrays or {"x":..}.
//
// One Resources belongs to one World (the host owns both and destroys this one first). The
// static calls act on the Resources of the world they are given; without one they fail and
// say so.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace pd {

using Json = nlohmann::ordered_json;

// Builds one resource of a kind from its path (no extension). On failure returns null
// and puts a one-line reason in `error`, e.g. `no picture "Art/x" (Art/x.png not found)`.
using ResourceLoader = std::function<std::shared_ptr<void>(const std::string& path, std::string& error)>;

class Resources : public WorldService {
public:
    // Deeper JSON than this is refused: no authored file comes close, and the readers
    // walk trees recursively.
    static constexpr int kMaxJsonDepth = 128;
    static constexpr size_t kMaxArrayLength = 1u << 16;
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

    explicit Resources(World& world, std::filesystem::path root = DefaultRoot());
    ~Resources() override;
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // The Resources of a world, or null.
    static Resources* Of(const World& world);
    // The build's own resources folder.
    static std::filesystem::path DefaultRoot();

    // Changing the root forgets everything loaded from the old one.
    static void SetRoot(const World& world, const std::filesystem::path& root);
    static std::filesystem::path Root(const World& world);

    // A resource path is relative, '/'-separated, without "." or ".." parts.
    static bool IsValidPath(const std::string& path);
    // The file a loader that opens files itself (the sounds) reads for an authored path:
    // inside the resources folder, or nullopt with one warning naming the path. Every such
    // loader goes through here, so none can be sent outside the folder.
    static std::optional<std::filesystem::path> FileFor(const World& world, const std::string& path, const char* what);
    // The first existing file among path + each extension, or nullopt with the reason.
    static std::optional<std::filesystem::path> FindFile(const World& world, const std::string& path,
                                                         std::initializer_list<const char*> extensions,
                                                         std::string* error = nullptr);

    // Text of "path.json", else "path.txt".
    static std::optional<std::string> LoadText(const World& world, const std::string& path,
                                               std::string* error = nullptr);
    static std::optional<Json> LoadJson(const World& world, const std::string& path, std::string* error = nullptr);

    // A template ("prefab"): an object tree built once as a hidden prototype and cached.
    static GameObject* LoadTemplate(const World& world, const std::string& path, std::string* error = nullptr);
    // A live copy of a template; a root-level copy of a template marked "persistent"
    // survives scene loads.
    static GameObject* Instantiate(const World& world, const std::string& path, Transform* parent = nullptr,
                                   std::string* error = nullptr);

    // A data asset: a JSON object of a registered record's fields, optionally with
    // "type":"StoryData". One shared instance per path.
    template <class T>
    static std::shared_ptr<T> LoadAsset(const World& world, const std::string& path, std::string* error = nullptr) {
        const TypeInfo* ti = TypeRegistry::Get().Find(typeid(T));
        return std::static_pointer_cast<T>(LoadAsset(world, ti, path, error));
    }
    static std::shared_ptr<void> LoadAsset(const World& world, const TypeInfo* type, const std::string& path,
                                           std::string* error = nullptr);

    // A resource of a kind (ResourceTraits<T>::kKind) through its registered loader,
    // cached by (kind, path) while anyone holds it. A kind with no loader that names a
    // registered record type loads as that data asset.
    template <class T>
    static std::shared_ptr<T> Load(const World& world, const std::string& path, std::string* error = nullptr) {
        return std::static_pointer_cast<T>(LoadResource(world, ResourceTraits<T>::kKind, path, error));
    }
    static std::shared_ptr<void> LoadResource(const World& world, const std::string& kind, const std::string& path,
                                              std::string* error = nullptr);
    // On the world's Resources; false when there is none.
    static bool RegisterLoader(const World& world, const std::string& kind, ResourceLoader loader);

    // For World::SetSceneLoader: builds {"name":"Main","objects":[...]} into the scene.
    static pd::SceneLoader SceneLoader();

    // Reads a JSON object into a registered record or component (its fields by name).
    // Object references are refused here; resource paths load as usual. `file` names the
    // source in errors.
    static bool ReadFields(const World& world, const TypeInfo& type, void* instance, const Json& value,
                           const std::string& file, std::string* error = nullptr);

    // Drops every cached resource and asset and destroys the cached templates (live
    // copies stay).
    static void ClearCache(const World& world);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    World* world_;
};

}  // namespace pd
