/*
 * Finds, reads and caches what a world loads by path. The static calls look up the world's
 * Resources and pass the work to its Impl, whose methods describe a failure in a string; the
 * static side logs that string in most cases and copies it to the caller. Impl checks the path,
 * then its caches, and reads the disk last. Resources are cached weakly and live while someone
 * holds them, whereas assets and templates stay until Clear. Only successes are cached, so a
 * failed asset or resource is tried again at the next request.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/assets/Loading.h"
#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"

#ifndef PD_DEFAULT_RESOURCES_DIR
// Used when the build defines no folder; being relative, it is resolved against the working
// directory.
#define PD_DEFAULT_RESOURCES_DIR "resources"
#endif

namespace pd {

using namespace assets_detail;
namespace fs = std::filesystem;

namespace {
// The static calls start their error string with this text, so it is what gets reported when the
// world has no Resources and no Impl method ran to replace it.
const char* const kNoResources = "no Resources for this world";

// Logs even when the caller passes no error string. The result is false so that a failing bool
// function can return this call directly.
bool Report(const std::string& err, std::string* error) {
    Log::Error(err);
    if (error) *error = err;
    return false;
}
}  // namespace

// ---------------------------------------------------------------- the instance

Resources::Resources(World& world, fs::path root) : impl_(std::make_unique<Impl>(world)), world_(&world) {
    // The root is set before the world can hand this object out, so nobody finds it with an empty
    // root.
    impl_->root = std::move(root);
    world.AddService(this);
}

Resources::~Resources() {
    // Runs before impl_ is destroyed, so the world stops handing out this object while it is still
    // whole. The world must therefore outlive it.
    world_->RemoveService(this);
}

Resources* Resources::Of(const World& world) {
    return world.GetService<Resources>();
}

fs::path Resources::DefaultRoot() {
    return fs::path(PD_DEFAULT_RESOURCES_DIR);
}

void Resources::SetRoot(const World& world, const fs::path& root) {
    Resources* r = Of(world);
    if (!r) {
        Log::Error(kNoResources);
        return;
    }
    // Setting the same root again keeps the caches and the prototypes.
    if (r->impl_->root == root) return;
    std::error_code ec;
    // Only a warning: the root is changed all the same, and later loads report their own missing
    // files.
    if (!fs::is_directory(root, ec)) Log::Warning("resources folder " + root.string() + " is not a folder");
    // Cache keys hold the path without the root, so an entry left here would answer for a file of
    // the same path under the new root.
    r->impl_->Clear();
    r->impl_->root = root;
}

fs::path Resources::Root(const World& world) {
    Resources* r = Of(world);
    return r ? r->impl_->root : fs::path();
}

bool Resources::IsValidPath(const std::string& path) {
    return IsResourcePath(path);
}

std::optional<fs::path> Resources::FileFor(const World& world, const std::string& path, const char* what) {
    if (!IsValidPath(path)) {
        Log::Warning(std::string(what) + ": bad resource path " + Quote(path) +
                     " (it must be relative, inside the resources folder); not loaded");
        return std::nullopt;
    }
    // No extension is added and the file is not looked up; a missing one shows only when the
    // caller opens it.
    return Root(world) / path;
}

// ---------------------------------------------------------------- files

std::optional<fs::path> Resources::Impl::Find(const std::string& path, std::initializer_list<const char*> exts,
                                              std::string& err) const {
    if (!IsValidPath(path)) {
        err = "bad resource path " + Quote(path);
        return std::nullopt;
    }
    std::error_code ec;
    std::string tried;
    // The order of the extensions is the order of preference, and the first regular file wins.
    // With ec passed in, a file that cannot be examined counts as not found instead of throwing.
    for (const char* ext : exts) {
        fs::path p = root / (path + ext);
        if (fs::is_regular_file(p, ec)) return p;
        tried += (tried.empty() ? "" : ", ") + path + ext;
    }
    // One extension gives "Stories/Story3.json: not found"; two give "Stories/Story3: none of
    // Stories/Story3.json, Stories/Story3.txt found".
    err = exts.size() == 1 ? tried + ": not found" : path + ": none of " + tried + " found";
    // Looks for a dot in the last part only: "Art/coin.png" gets the hint, "Art.old/coin" does
    // not. Without a slash, rfind gives npos, and adding 1 wraps to 0, the start of the path.
    if (path.find('.', path.rfind('/') + 1) != std::string::npos) err += " (resource paths have no extension)";
    return std::nullopt;
}

std::optional<std::string> Resources::Impl::ReadText(const std::string& path, std::initializer_list<const char*> exts,
                                                     std::string& err) const {
    std::optional<fs::path> file = Find(path, exts, err);
    if (!file) return std::nullopt;
    // The name used in errors carries the extension that was found but not the root folder.
    std::string name = (fs::path(path).parent_path() / file->filename()).generic_string();
    std::error_code ec;
    auto size = fs::file_size(*file, ec);
    if (ec) {
        err = name + ": cannot read (" + ec.message() + ")";
        return std::nullopt;
    }
    // Checked before the buffer is allocated; a file of exactly 64 MiB still passes.
    if (size > kMaxFileBytes) {
        err = name + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    // The read must fill the whole buffer, so a file that shrank after its size was taken is an
    // error, not text padded with zeros. An empty file succeeds with an empty string.
    if (!in.is_open() || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        err = name + ": cannot read";
        return std::nullopt;
    }
    return text;
}

std::optional<Json> Resources::Impl::ReadJson(const std::string& path, std::string& err) const {
    std::optional<std::string> text = ReadText(path, {".json"}, err);
    if (!text) return std::nullopt;
    return ParseJson(*text, path + ".json", err);
}

// ---------------------------------------------------------------- assets and resources

std::shared_ptr<void> Resources::Impl::LoadAsset(const TypeInfo* type, const std::string& path, std::string& err) {
    std::string file = path + ".json";
    if (!type) {
        err = file + ": the asset's type is not registered";
        return nullptr;
    }
    if (!type->makeRecord) {
        err = file + ": " + type->name + " is not a data asset type";
        return nullptr;
    }
    if (!IsValidPath(path)) {
        err = "bad resource path " + Quote(path);
        return nullptr;
    }
    // The type is part of the key, so one path read as two types gives two separate records.
    auto key = std::make_pair(type, path);
    if (auto it = assets.find(key); it != assets.end()) return it->second;
    std::string marker = "asset:" + type->name + ":" + path;
    // loading lists the assets being read right now. If A refers to B and B to A, the second
    // request for A finds its marker and fails; the cache cannot catch this, since A is stored
    // only once complete, and the recursion would not end.
    if (std::find(loading.begin(), loading.end(), marker) != loading.end()) {
        err = file + ": asset needs itself through its references";
        return nullptr;
    }
    std::optional<Json> json = ReadJson(path, err);
    if (!json) return nullptr;

    ReadContext ctx;
    ctx.impl = this;
    ctx.file = file;
    // A record with a registered field named "type" owns that key as data. For the others the key
    // is an optional label, which must match the requested type if present.
    bool ownType = type->FindField("type") != nullptr;
    if (!ownType && json->is_object()) {
        if (auto t = json->find("type"); t != json->end()) {
            if (!t->is_string()) {
                err = file + ": type: expected a type name";
                return nullptr;
            }
            if (*t != type->name) {
                err = file + ": type: this file holds a " + Quote(t->get<std::string>()) + ", not a " + type->name;
                return nullptr;
            }
        }
    }
    std::shared_ptr<void> record = type->makeRecord();
    loading.push_back(marker);
    bool ok = ReadRecord(ctx, *type, record.get(), *json, "", 0, !ownType);
    // Popped before the result is looked at, because a marker left after a failure would make the
    // next try look like a cycle.
    loading.pop_back();
    if (!ok) {
        err = ctx.error;
        return nullptr;
    }
    assets[key] = record;
    return record;
}

std::shared_ptr<void> Resources::Impl::LoadResource(const std::string& kind, const std::string& path,
                                                    std::string& err) {
    if (!IsValidPath(path)) {
        err = "bad resource path " + Quote(path);
        return nullptr;
    }
    auto key = std::make_pair(kind, path);
    if (auto it = resources.find(key); it != resources.end()) {
        // The entry does not keep the resource alive. If the last holder has let go, lock() gives
        // null and the resource is loaded afresh.
        if (auto live = it->second.lock()) return live;
        resources.erase(it);
    }
    auto loader = loaders.find(kind);
    if (loader == loaders.end()) {
        // A registered loader takes precedence over a record type of the same name. Assets loaded
        // by this route are cached by LoadAsset, so they stay even when nobody holds them.
        const TypeInfo* ti = TypeRegistry::Get().Find(kind);
        if (ti && ti->makeRecord) return LoadAsset(ti, path, err);
        err = "no loader for resource kind " + Quote(kind);
        return nullptr;
    }
    std::string why;
    std::shared_ptr<void> r;
    // An exception derived from std::exception becomes an ordinary load error; anything else
    // thrown passes through to the caller.
    try {
        r = loader->second(path, why);
    } catch (const std::exception& e) {
        why = kind + " loader failed on " + Quote(path) + ": " + e.what();
        r = nullptr;
    }
    if (!r) {
        // A loader may fail without giving a reason, so a general message stands in.
        err = why.empty() ? "no " + kind + " " + Quote(path) : why;
        return nullptr;
    }
    resources[key] = r;
    return r;
}

void Resources::Impl::Clear() {
    resources.clear();
    assets.clear();
    // The map is emptied before the prototypes are destroyed, so a lookup made meanwhile cannot
    // return a dying one or disturb the loop. The clear() is needed because a moved-from map has
    // no guaranteed contents.
    auto old = std::move(templates);
    templates.clear();
    for (auto& [path, entry] : old)
        if (GameObject* g = entry.prototype.Get()) world.DestroyImmediate(g);
}

// ---------------------------------------------------------------- static entry points

std::optional<fs::path> Resources::FindFile(const World& world, const std::string& path,
                                            std::initializer_list<const char*> exts, std::string* error) {
    Resources* r = Of(world);
    std::string err = kNoResources;
    std::optional<fs::path> p = r ? r->impl_->Find(path, exts, err) : std::nullopt;
    // Not logged, unlike the load calls: a caller can probe for a file and decide for itself
    // whether its absence matters.
    if (!p && error) *error = err;
    return p;
}

std::optional<std::string> Resources::LoadText(const World& world, const std::string& path, std::string* error) {
    Resources* r = Of(world);
    std::string err = kNoResources;
    std::optional<std::string> text = r ? r->impl_->ReadText(path, {".json", ".txt"}, err) : std::nullopt;
    if (!text) Report(err, error);
    return text;
}

std::optional<Json> Resources::LoadJson(const World& world, const std::string& path, std::string* error) {
    Resources* r = Of(world);
    std::string err = kNoResources;
    std::optional<Json> json = r ? r->impl_->ReadJson(path, err) : std::nullopt;
    if (!json) Report(err, error);
    return json;
}

GameObject* Resources::LoadTemplate(const World& world, const std::string& path, std::string* error) {
    Resources* r = Of(world);
    std::string err = kNoResources;
    // This is the cached prototype itself, shared by later copies, so changing it changes what
    // they start from.
    GameObject* proto = r ? r->impl_->LoadTemplate(path, err) : nullptr;
    if (!proto) Report(err, error);
    return proto;
}

GameObject* Resources::Instantiate(const World& world, const std::string& path, Transform* parent, std::string* error) {
    Resources* r = Of(world);
    std::string err = kNoResources;
    bool persistent = false;
    GameObject* proto = r ? r->impl_->LoadTemplate(path, err, &persistent) : nullptr;
    if (!proto) {
        Report(err, error);
        return nullptr;
    }
    GameObject* copy = r->impl_->world.Instantiate(proto, parent);
    // A copy placed under a parent is not marked, even if its template is persistent.
    if (copy && persistent && !parent) r->impl_->world.DontDestroyOnLoad(copy);
    return copy;
}

std::shared_ptr<void> Resources::LoadAsset(const World& world, const TypeInfo* type, const std::string& path,
                                           std::string* error) {
    Resources* r = Of(world);
    std::string err = kNoResources;
    std::shared_ptr<void> a = r ? r->impl_->LoadAsset(type, path, err) : nullptr;
    if (!a) Report(err, error);
    return a;
}

std::shared_ptr<void> Resources::LoadResource(const World& world, const std::string& kind, const std::string& path,
                                              std::string* error) {
    Resources* r = Of(world);
    std::string err = kNoResources;
    std::shared_ptr<void> res = r ? r->impl_->LoadResource(kind, path, err) : nullptr;
    if (!res) Report(err, error);
    return res;
}

bool Resources::RegisterLoader(const World& world, const std::string& kind, ResourceLoader loader) {
    Resources* r = Of(world);
    // An empty loader is refused here, since calling an empty std::function would throw.
    if (!r || !loader) return false;
    r->impl_->loaders[kind] = std::move(loader);
    // Whatever the old loader made stays valid for its holders but is no longer handed out.
    auto& cache = r->impl_->resources;
    // erase() returns the next entry, so the loop stays valid while it removes those of this kind.
    for (auto it = cache.begin(); it != cache.end();) it = it->first.first == kind ? cache.erase(it) : std::next(it);
    return true;
}

pd::SceneLoader Resources::SceneLoader() {
    // Captures nothing and looks the Resources up at each call, so it can be installed before they
    // exist. Errors go out through the argument and are not logged here.
    return [](World& world, const std::string& path, Scene& into, std::string& error) {
        Resources* r = world.GetService<Resources>();
        if (!r) {
            error = kNoResources;
            return false;
        }
        return r->impl_->BuildScene(path, into, error);
    };
}

bool Resources::ReadFields(const World& world, const TypeInfo& type, void* instance, const Json& value,
                           const std::string& file, std::string* error) {
    Resources* r = Of(world);
    ReadContext ctx;
    // A world without Resources does not stop the call here; the reader then runs with a null
    // impl.
    ctx.impl = r ? r->impl_.get() : nullptr;
    ctx.file = file;
    if (ReadRecord(ctx, type, instance, value, "", 0, false)) return true;
    return Report(ctx.error, error);
}

void Resources::ClearCache(const World& world) {
    if (Resources* r = Of(world)) r->impl_->Clear();
}

}  // namespace pd
