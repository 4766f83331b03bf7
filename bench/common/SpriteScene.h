/*
 * Builds a self-contained scene that a bench draws by calling RenderFrame on its renderer. Make
 * writes a temporary resource folder first, because the renderer is given that folder and the
 * sprites load from it, then creates the context, world, renderer, camera and sprites in that
 * order. The returned object owns all of it, and its destructor takes it apart and deletes the
 * folder.
 */
#pragma once
// The drawing benches' reference scene: 2,000 sprites over three sorting layers and three
// 32x32 textures, seen by the story camera (z -65, 50 degrees), drawn offscreen through EGL.
// Benchmarks of game screens report their cost as a ratio to one frame of this scene.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <stdlib.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Png.h"

namespace pd::bench {

inline constexpr int kSceneSprites = 2000;
// Shares its index with kSceneArt, so each layer has one picture. Make repeats these names in
// SetOrder, and the two must agree.
inline const char* const kSceneLayers[3] = {"Back", "Default", "Front"};
inline const char* const kSceneArt[3] = {"Bench/back", "Bench/mid", "Bench/front"};

struct SpriteScene {
    std::filesystem::path res;
    std::unique_ptr<GraphicsContext> ctx;
    std::unique_ptr<World> world;
    std::unique_ptr<Renderer> renderer;
    std::vector<SpriteRenderer*> sprites;

    // The renderer goes first because it was built on the context and attached to the world. The
    // resets are explicit so that all three are gone before the folder is removed.
    ~SpriteScene() {
        renderer.reset();
        world.reset();
        ctx.reset();
        if (!res.empty()) std::filesystem::remove_all(res);
    }

    // Null (with the reason printed) when headless GL cannot start.
    static std::unique_ptr<SpriteScene> Make(const std::filesystem::path& shaders, int width, int height) {
        auto e = std::make_unique<SpriteScene>();
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/pd-sprite-scene-XXXXXX";
        if (!::mkdtemp(tmpl)) return nullptr;
        e->res = tmpl;
        std::filesystem::copy(shaders, e->res / "Shaders", std::filesystem::copy_options::recursive);
        for (int l = 0; l < 3; ++l) {
            PngImage img;
            img.width = img.height = 32;
            img.rgba.assign(32 * 32 * 4, 0);
            for (int i = 0; i < 32 * 32; ++i) {
                // l picks the colour channel: red for the back picture, green for the middle, blue
                // for the front. Columns 0 and 1 of each row are fully transparent.
                img.rgba[static_cast<std::size_t>(i * 4 + l)] = 255;
                img.rgba[static_cast<std::size_t>(i * 4 + 3)] = (i % 32 < 2) ? 0 : 230;  // some blending
            }
            std::filesystem::create_directories((e->res / kSceneArt[l]).parent_path());
            SavePng(e->res / (std::string(kSceneArt[l]) + ".png"), img);
        }
        ContextOptions o;
        o.mode = RenderMode::Headless;
        o.width = width;
        o.height = height;
        std::string err;
        e->ctx = GraphicsContext::Create(o, &err);
        if (!e->ctx) {
            std::fprintf(stderr, "no headless GL: %s\n", err.c_str());
            // Dropping e here runs the destructor, which removes the folder already written.
            return nullptr;
        }
        e->world = std::make_unique<World>();
        e->renderer = std::make_unique<Renderer>(*e->ctx, e->res);
        e->renderer->Attach(*e->world);
        e->renderer->SetPresentEachFrame(false);
        e->renderer->GetSortingLayers().SetOrder({"Back", "Default", "Front"});
        auto* camGo = e->world->CreateGameObject("Main");
        camGo->transform()->SetPosition({0, 0, -65});
        camGo->AddComponent<Camera>();

        // A fixed seed repeats the same layout in each run, which keeps ratios comparable.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-16, 16), y(-29, 29), z(-2, 2);
        std::uniform_int_distribution<int> order(0, 9);
        for (int i = 0; i < kSceneSprites; ++i) {
            // Deals sprites to the layers in turn: 667, 667 and 666 of the 2,000. Neighbours in
            // creation order therefore differ in layer and texture.
            int l = i % 3;
            auto* go = e->world->CreateGameObject("s");
            // Braces evaluate left to right, so the random draws always go to x, y, then z.
            go->transform()->SetPosition({x(rng), y(rng), z(rng)});
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->SetSprite(e->renderer->LoadSprite(kSceneArt[l]));
            sr->SetSortingLayerName(kSceneLayers[l]);
            sr->SetSortingOrder(order(rng));
            e->sprites.push_back(sr);
        }
        return e;
    }
};

}  // namespace pd::bench
