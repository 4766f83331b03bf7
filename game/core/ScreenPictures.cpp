/*
 * Asks the renderer to have the textures under a set of root objects ready while a screen is up,
 * and gives them back afterwards. Hold starts a routine on the owner that prefetches, then looks
 * again every kLookFrames frames until the up test fails. Close ends that watch early, and Closed
 * gives back one root's textures without any watch.
 */
#include "game/core/ScreenPictures.h"

#include <algorithm>
#include <utility>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace pd::game {

void ScreenPictures::Hold(Component* owner, std::initializer_list<const GameObject*> roots, std::function<bool()> up,
                          Options options) {
    Hold(owner, std::vector<const GameObject*>(roots), std::move(up), std::move(options));
}

void ScreenPictures::Hold(Component* owner, const std::vector<const GameObject*>& roots, std::function<bool()> up,
                          Options options) {
    // The earlier watch is stopped before its roots and test are replaced, since the routine reads
    // these members each time it looks.
    if (routine_) StopRoutine(routine_);
    routine_ = {};
    owner_ = owner;
    roots_.clear();
    for (const GameObject* g : roots)
        if (g) roots_.emplace_back(const_cast<GameObject*>(g));
    up_ = std::move(up);
    options_ = std::move(options);
    if (owner) routine_ = StartRoutine(owner, Keep(owner));
}

void ScreenPictures::Close() {
    // Stopped first, so the routine cannot prefetch again after the textures are given back.
    // onClosed is not called on this path.
    if (routine_) StopRoutine(routine_);
    routine_ = {};
    if (const Component* owner = owner_.Get()) GiveBack(owner->world(), kLookFrames);
}

bool ScreenPictures::Holding() const {
    return IsRoutineRunning(routine_);
}

Routine ScreenPictures::Keep(Component* owner) {
    if (up_ && up_()) {
        if (options_.oneAFrame) {
            // Spreads the first requests out, one texture per frame, over a list gathered once
            // before the loop.
            for (const auto& t : Pictures()) {
                co_await NextFrame();
                if (Renderer* r = Renderer::Of(owner->world())) r->Prefetch(*t);
            }
        } else if (Renderer* r = Renderer::Of(owner->world())) {
            for (const auto& t : Pictures()) r->Prefetch(*t);
        }
        for (;;) {
            for (int i = 0; i < kLookFrames; ++i) co_await NextFrame();
            if (!up_ || !up_()) break;
            // The list is gathered anew at each look, so a sprite swapped in since the last one is
            // requested too.
            if (Renderer* r = Renderer::Of(owner->world()))
                for (const auto& t : Pictures()) r->Prefetch(*t);
        }
    }
    GiveBack(owner->world(), kLookFrames);
    // Cleared before onClosed, so a callback that calls Hold again does not try to stop the
    // routine it is running in.
    routine_ = {};
    if (options_.onClosed) options_.onClosed();
}

std::vector<std::shared_ptr<Texture>> ScreenPictures::Pictures() const {
    std::vector<std::shared_ptr<Texture>> pictures;
    for (const Ref<GameObject>& root : roots_) PicturesUnder(root.Get(), pictures);
    return pictures;
}

void ScreenPictures::GiveBack(const World& world, int frames) const {
    if (Renderer* r = Renderer::Of(world))
        for (const auto& t : Pictures()) r->GiveBack(*t, frames);
}

void ScreenPictures::Closed(const GameObject* root) {
    Renderer* r = root ? Renderer::Of(root->world()) : nullptr;
    if (!r) return;
    std::vector<std::shared_ptr<Texture>> pictures;
    PicturesUnder(root, pictures);
    // Passes 0 frames, where Close and the watch pass kLookFrames.
    for (const auto& t : pictures) r->GiveBack(*t, 0);
}

void ScreenPictures::PicturesUnder(const GameObject* root, std::vector<std::shared_ptr<Texture>>& out) {
    if (!root) return;
    auto add = [&out](const std::shared_ptr<Sprite>& s) {
        // Sprites without a texture are skipped and each texture is listed once: three sprites cut
        // from one sheet give a single entry, even across several roots sharing the same list.
        if (const auto& t = s ? s->GetTexture() : nullptr; t && std::find(out.begin(), out.end(), t) == out.end())
            out.push_back(t);
    };
    for (auto* r : root->GetComponentsInChildren<SpriteRenderer>(true)) add(r->sprite());
    for (auto* i : root->GetComponentsInChildren<Image>(true)) add(i->sprite());
    for (auto* p : root->GetComponentsInChildren<ParticleSystem>(true)) add(p->sprite);
}

}  // namespace pd::game
