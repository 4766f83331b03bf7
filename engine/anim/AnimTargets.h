#pragma once
// Components other modules own whose alpha or sprite an animation clip may drive (interface
// images, group fades). Sprite renderers are built in; a module adds its own types once at
// start-up:
//
//   AnimTargets::RegisterAlpha("CanvasGroup",
//       [](Component* c) { return static_cast<CanvasGroup*>(c)->alpha(); },
//       [](Component* c, float a) { static_cast<CanvasGroup*>(c)->SetAlpha(a); });
//
// Header-only on purpose: a module can register without linking the animation library.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace pd {

class Sprite;

struct AlphaHook {
    std::string typeName;  // Component::TypeName()
    std::function<float(Component*)> get;
    std::function<void(Component*, float)> set;
};

struct SpriteHook {
    std::string typeName;
    std::function<std::shared_ptr<Sprite>(Component*)> get;
    std::function<void(Component*, std::shared_ptr<Sprite>)> set;
};

class AnimTargets {
public:
    // A second registration of the same type replaces the first.
    static void RegisterAlpha(std::string typeName, std::function<float(Component*)> get,
                              std::function<void(Component*, float)> set) {
        Put(Alpha(), AlphaHook{std::move(typeName), std::move(get), std::move(set)});
    }
    static void RegisterSprite(std::string typeName, std::function<std::shared_ptr<Sprite>(Component*)> get,
                               std::function<void(Component*, std::shared_ptr<Sprite>)> set) {
        Put(Sprites(), SpriteHook{std::move(typeName), std::move(get), std::move(set)});
    }
    static const AlphaHook* FindAlpha(std::string_view typeName) { return Find(Alpha(), typeName); }
    static const SpriteHook* FindSprite(std::string_view typeName) { return Find(Sprites(), typeName); }

private:
    // Hooks live behind unique_ptr so the addresses animators keep stay valid.
    static std::vector<std::unique_ptr<AlphaHook>>& Alpha() {
        static std::vector<std::unique_ptr<AlphaHook>> hooks;
        return hooks;
    }
    static std::vector<std::unique_ptr<SpriteHook>>& Sprites() {
        static std::vector<std::unique_ptr<SpriteHook>> hooks;
        return hooks;
    }
    template <class H> static void Put(std::vector<std::unique_ptr<H>>& v, H h) {
        for (auto& e : v)
            if (e->typeName == h.typeName) {
                *e = std::move(h);
                return;
            }
        v.push_back(std::make_unique<H>(std::move(h)));
    }
    template <class H> static const H* Find(const std::vector<std::unique_ptr<H>>& v, std::string_view n) {
        for (auto& e : v)
            if (e->typeName == n) return e.get();
        return nullptr;
    }
};

}  // namespace pd
