// outfit_render: draws dolls from their generated templates in outfits from Wardrobe/index,
// headless through the engine itself, so what the game will show can be looked at.
//
//   outfit_render [--resources DIR] [--size WxH] --out DIR              every doll: bare + 3 outfits
//   outfit_render [--resources DIR] --shot FILE.png DOLL ITEM [ITEM...] one doll in the listed items
//
// A doll stands at (0, 15, 0) at scale 1.2 before a perspective camera at (0, 0, -65) with a 50
// degree field of view, as on the dress-up screen. Items are put on the way the doll does it:
// under their slot's object at localPos, the slot's default hidden (the makeup slots keep
// theirs), an item already in the slot taken off, conflicting items taken off both ways.
// Any error or warning the engine logs makes the exit status 1, so it doubles as a check.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/host/EngineHost.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#ifndef PD_DEFAULT_RESOURCES
#define PD_DEFAULT_RESOURCES "resources"
#endif

namespace {

constexpr int kLayerModel = 3;

struct ItemInfo {
    std::string name, templ;
    int slot = -1;
    std::vector<int> conflicts;
    float localX = 0, localY = 0;
};

struct Outfit {
    std::string label;
    std::vector<std::string> items;
};

struct Index {
    std::vector<std::string> slotNames;
    std::map<std::string, ItemInfo> items;
    struct Set {
        std::string key, name, otherSet;
        bool half = false;
        std::vector<std::string> items;
    };
    std::vector<Set> sets;
    std::vector<std::string> dolls;
};

bool Fail(const std::string& what) {
    std::fprintf(stderr, "outfit_render: %s\n", what.c_str());
    return false;
}

bool ReadIndex(const pd::World& world, Index& ix) {
    std::string err;
    // A missing or broken index is logged by the loader, naming the file.
    auto w = pd::Resources::LoadJson(world, "Wardrobe/index", &err);
    if (!w) return false;
    auto d = pd::Resources::LoadJson(world, "Dolls/index", &err);
    if (!d) return false;
    try {
        for (const auto& s : w->at("slots")) ix.slotNames.push_back(s.at("name").get<std::string>());
        for (const auto& it : w->at("items")) {
            ItemInfo info;
            info.name = it.at("name").get<std::string>();
            info.templ = it.at("template").get<std::string>();
            info.slot = it.at("slot").get<int>();
            info.conflicts = it.at("conflicts").get<std::vector<int>>();
            info.localX = it.at("localPos").at(0).get<float>();
            info.localY = it.at("localPos").at(1).get<float>();
            if (info.slot < 0 || info.slot >= static_cast<int>(ix.slotNames.size()))
                return Fail("Wardrobe/index.json: item " + info.name + ": slot out of range");
            ix.items[info.name] = info;
        }
        for (const auto& s : w->at("sets"))
            ix.sets.push_back({s.at("key").get<std::string>(), s.at("name").get<std::string>(),
                               s.at("otherSet").get<std::string>(), s.at("isHalfSet").get<bool>(),
                               s.at("items").get<std::vector<std::string>>()});
        for (const auto& doll : d->at("dolls")) ix.dolls.push_back(doll.at("template").get<std::string>());
    } catch (const std::exception& e) {
        return Fail(std::string("Wardrobe/index.json or Dolls/index.json: ") + e.what());
    }
    return true;
}

void SetLayerDeep(pd::GameObject* go, int layer) {
    go->SetLayer(layer);
    for (pd::Transform* c : go->transform()->children()) SetLayerDeep(c->gameObject(), layer);
}

// One doll on screen and what it wears, slot by slot.
class Doll {
public:
    Doll(const Index& ix, pd::GameObject* root) : ix_(ix), root_(root), worn_(ix.slotNames.size()) {}

    bool Wear(const std::string& itemName) {
        auto found = ix_.items.find(itemName);
        if (found == ix_.items.end()) return Fail("no item \"" + itemName + "\" in Wardrobe/index.json");
        const ItemInfo& it = found->second;
        pd::Transform* slot = SlotOf(it.slot);
        if (!slot) return false;
        std::string err;
        pd::GameObject* go = pd::Resources::Instantiate(slot->gameObject()->world(), it.templ, slot, &err);
        if (!go) return Fail(it.templ + ": " + err);
        go->transform()->SetLocalPosition({it.localX, it.localY, 0});
        go->transform()->SetLocalScale({1, 1, 1});
        SetLayerDeep(go, kLayerModel);
        TakeOff(it.slot);
        worn_[static_cast<size_t>(it.slot)] = {&it, go};
        ShowDefault(it.slot, false);
        // Both ways: a conflict needs to be authored on one of the two items only.
        for (size_t s = 0; s < worn_.size(); ++s) {
            const ItemInfo* other = worn_[s].info;
            if (!other || static_cast<int>(s) == it.slot) continue;
            bool clash = false;
            for (int c : it.conflicts) clash |= c == static_cast<int>(s);
            for (int c : other->conflicts) clash |= c == it.slot;
            if (clash) {
                TakeOff(static_cast<int>(s));
                ShowDefault(static_cast<int>(s), true);
            }
        }
        return true;
    }

private:
    struct Worn {
        const ItemInfo* info = nullptr;
        pd::GameObject* go = nullptr;
    };

    pd::Transform* SlotOf(int slot) {
        const std::string& name = ix_.slotNames[static_cast<size_t>(slot)];
        pd::Transform* t = root_->transform()->Find(name);
        if (!t) Fail(root_->name() + ": no slot object \"" + name + "\"");
        return t;
    }
    void TakeOff(int slot) {
        Worn& w = worn_[static_cast<size_t>(slot)];
        if (w.go) w.go->world().Destroy(w.go);
        w = {};
    }
    void ShowDefault(int slot, bool show) {
        // EYES, CHEEK and LIPS: makeup is drawn over the doll's own face, never instead of it.
        if (slot >= 2 && slot <= 4) return;
        if (pd::Transform* s = SlotOf(slot))
            if (pd::Transform* def = s->Find("Default")) def->gameObject()->SetActive(show);
    }

    const Index& ix_;
    pd::GameObject* root_;
    std::vector<Worn> worn_;
};

// Three outfits per doll, turning through the sets so every set is seen on some doll;
// a half set goes together with its partner.
std::vector<Outfit> OutfitsFor(const Index& ix, size_t dollIndex) {
    std::vector<Outfit> groups;
    std::vector<bool> used(ix.sets.size(), false);
    for (size_t i = 0; i < ix.sets.size(); ++i) {
        if (used[i]) continue;
        used[i] = true;
        Outfit o{ix.sets[i].key, ix.sets[i].items};
        if (ix.sets[i].half)
            for (size_t j = 0; j < ix.sets.size(); ++j)
                if (!used[j] && ix.sets[j].name == ix.sets[i].otherSet) {
                    used[j] = true;
                    o.label += "+" + ix.sets[j].key;
                    o.items.insert(o.items.end(), ix.sets[j].items.begin(), ix.sets[j].items.end());
                    break;
                }
        groups.push_back(std::move(o));
    }
    std::vector<Outfit> out;
    for (size_t k = 0; k < 3 && !groups.empty(); ++k) out.push_back(groups[(dollIndex * 3 + k) % groups.size()]);
    return out;
}

struct Session {
    std::filesystem::path dataDir;
    std::unique_ptr<pd::EngineHost> host;
    pd::World* world = nullptr;

    bool Start(const std::string& resourcesDir, int w, int h) {
        // The host keeps a settings store; the tool has nothing to keep, so it goes in a
        // folder of its own that is removed afterwards.
        dataDir = std::filesystem::temp_directory_path() / ("pd-outfits-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir);
        pd::EngineOptions o;
        o.dataDir = dataDir;
        o.resourcesDir = resourcesDir;
        pd::ContextOptions co;
        co.mode = pd::RenderMode::Headless;
        co.width = w;
        co.height = h;
        o.graphics = co;
        o.device.useHaptics = false;
        host = std::make_unique<pd::EngineHost>(o);
        if (!host->ok()) return Fail(host->error());
        world = &host->world();
        auto* camGo = world->CreateGameObject("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({0, 0, -65});
        auto* cam = camGo->AddComponent<pd::Camera>();
        cam->SetFieldOfView(50);
        cam->SetBackgroundColor(pd::Color::FromRGBA8(0xFF, 0xF3, 0xEC));
        return true;
    }
    void Stop() {
        host.reset();
        world = nullptr;
        if (!dataDir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);
            dataDir.clear();
        }
    }
    ~Session() { Stop(); }

    bool Shot(const Index& ix, const std::string& dollTemplate, const std::vector<std::string>& items,
              const std::string& file) {
        std::string err;
        pd::GameObject* doll = pd::Resources::Instantiate(*world, dollTemplate, nullptr, &err);
        if (!doll) return Fail(dollTemplate + ": " + err);
        doll->transform()->SetPosition({0, 15, 0});
        doll->transform()->SetLocalScale({1.2f, 1.2f, 1.2f});
        Doll d(ix, doll);
        bool ok = true;
        for (const auto& name : items) ok &= d.Wear(name);
        world->Frame(1.0f / 60.0f);  // first-frame calls, then the taken-off items go
        world->Frame(1.0f / 60.0f);
        if (!host->renderer().SaveScreenshot(file, &err)) ok = Fail(file + ": " + err);
        world->Destroy(doll);
        world->Frame(1.0f / 60.0f);
        return ok;
    }
};

int Usage() {
    std::fputs(
        "usage: outfit_render [--resources DIR] [--size WxH] --out DIR\n"
        "       outfit_render [--resources DIR] [--size WxH] --shot FILE.png DOLL ITEM...\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string resourcesDir = PD_DEFAULT_RESOURCES, outDir, shot;
    int w = 1080, h = 1920;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--resources" && hasValue) resourcesDir = args[++i];
        else if (a == "--out" && hasValue) outDir = args[++i];
        else if (a == "--shot" && hasValue) shot = args[++i];
        else if (a == "--size" && hasValue) {
            if (!pd::ParseSize(args[++i], &w, &h)) return Usage();
        } else if (a == "--help" || a == "-h") return Usage();
        else if (!a.empty() && a[0] == '-') return Usage();
        else rest.push_back(a);
    }
    if (outDir.empty() == shot.empty()) return Usage();
    if (!shot.empty() && rest.empty()) return Usage();

    int problems = 0;
    pd::Log::SetEcho(false);
    int sink = pd::Log::AddSink([&problems](pd::LogLevel level, const std::string& line) {
        if (level == pd::LogLevel::Info) return;
        ++problems;
        // Errors reach stderr by themselves; warnings only through here.
        if (level == pd::LogLevel::Warning) std::fprintf(stderr, "[warning] %s\n", line.c_str());
    });

    bool ok = true;
    {
        Session s;
        Index ix;
        ok = s.Start(resourcesDir, w, h) && ReadIndex(*s.world, ix);
        if (ok && !shot.empty()) {
            std::string doll = rest[0].find('/') == std::string::npos ? "Dolls/" + rest[0] : rest[0];
            ok = s.Shot(ix, doll, {rest.begin() + 1, rest.end()}, shot);
            if (ok) std::printf("%s\n", shot.c_str());
        } else if (ok) {
            for (size_t i = 0; i < ix.dolls.size(); ++i) {
                std::string id = std::filesystem::path(ix.dolls[i]).filename().string();
                std::vector<Outfit> outfits = OutfitsFor(ix, i);
                outfits.insert(outfits.begin(), Outfit{"bare", {}});
                for (const auto& o : outfits) {
                    std::string file = (std::filesystem::path(outDir) / (id + "_" + o.label + ".png")).string();
                    if (s.Shot(ix, ix.dolls[i], o.items, file)) std::printf("%s\n", file.c_str());
                    else ok = false;
                }
            }
        }
    }
    pd::Log::RemoveSink(sink);
    pd::Log::SetEcho(true);
    if (problems > 0) std::fprintf(stderr, "outfit_render: the engine reported %d problem(s)\n", problems);
    return ok && problems == 0 ? 0 : 1;
}
