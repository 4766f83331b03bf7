#include "game/dressup/ItemSets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/core/Utils.h"
#include "game/dressup/BookController.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ObjectsManager.h"

namespace pd::game {

void ItemSets::InitSet() {
    _position = transform()->localPosition();
    GenerateTexture();
}

void ItemSets::UpdateTexture() {
    GenerateTexture();
}

void ItemSets::GenerateTexture() {
    // A set off screen (not in the active tree) cannot run its capture; it recaptures the
    // next time something changes on it.
    if (!gameObject()->activeInHierarchy()) return;
    StartRoutine(this, GenerateTextureRoutine());
}

void ItemSets::OnEnable() {
    if (_texture && !_texture->HoldsPixels() && RoutineScheduler::Of(world())) StartRoutine(this, RedrawAfterRelease());
}

void ItemSets::OnDisable() {
    if (_texture) _texture->Release();
}

Routine ItemSets::RedrawAfterRelease() {
    // A frame later: a book shown only to be refilled (the next chapter's sets) destroys
    // these sets first, and a set that is gone draws nothing.
    co_await NextFrame();
    if (_texture && !_texture->HoldsPixels()) GenerateTexture();
}

void ItemSets::PictureSize(int* width, int* height) const {
    *width = kTextureWidth;
    *height = kTextureHeight;
    // The picture covers the capture camera's view; the book shows it at the set's depth.
    if (const Camera* cam = _camera.Get())
        cam->ShownPictureSize(Camera::main(world()), transform()->position().z, kTextureWidth, kTextureHeight, width,
                              height);
}

Routine ItemSets::GenerateTextureRoutine() {
    Camera* cam = _camera.Get();
    if (!cam) co_return;
    // The target is set before the camera wakes, so it never draws onto the screen. It is
    // made once, at the size the book shows it, and again only if the screen changed size.
    int w = 0, h = 0;
    PictureSize(&w, &h);
    if (!_texture || _texture->Width() != w || _texture->Height() != h) {
        if (Renderer* r = Renderer::Of(world()))
            _texture = r->CreateRenderTexture(w, h, kTextureDepth, gameObject()->name() + " page");
    }
    if (_texture) cam->SetTargetTexture(_texture);
    // A new set's items put on their price tags and ad badges when they start, on the next
    // frame; the first picture waits for them.
    if (_captureCount == 0) co_await NextFrame();
    co_await EndOfFrame();
    cam = _camera.Get();
    if (!cam || !_texture) co_return;
    cam->Render();
    ++_captureCount;
    // Routines end when their object goes inactive: a set put back on a page starts anew.
    if (!_pictures.Holding()) KeepPictures();
    co_await EndOfFrame();
}

void ItemSets::KeepPictures() {
    // Only while the book is on the screen: one that slid away lets them go. Worn pieces
    // stay with the doll that shows them.
    _pictures.Hold(this, {_content.Get()}, [this] {
        const BookController* book = gameObject()->GetComponentInParent<BookController>();
        return Renderer::Of(world()) && gameObject()->activeInHierarchy() &&
               (!book || book->OnScreen(ScreenPictures::kLookFrames));
    });
}

std::vector<ItemWearable*> ItemSets::GetAllItem() const {
    std::vector<ItemWearable*> out;
    GameObject* content = _content.Get();
    if (!content) return out;
    for (Transform* child : content->transform()->children())
        if (auto* item = child->gameObject()->GetComponent<ItemWearable>()) out.push_back(item);
    return out;
}

void ItemSets::DiscardSet() {
    transform()->SetLocalPosition(_position);
}

void ItemSets::GenerateData() {
    Log::Info("GeneratingData");
    GameObject* content = _content.Get();
    if (!content) return;
    for (Transform* child : content->transform()->children()) {
        GameObject* g = child->gameObject();
        Log::Info("Generating " + g->name());
        if (!g->GetComponent<ItemWearable>()) g->AddComponent<ItemWearable>()->InitComponent(this);
    }
}

const std::string& ItemSets::DisplayName(int languageId) const {
    if (languageId >= 0 && static_cast<size_t>(languageId) < _displayName.size() &&
        !_displayName[static_cast<size_t>(languageId)].empty())
        return _displayName[static_cast<size_t>(languageId)];
    return _catalogName;
}

void ItemSets::RegisterType() {
    if (TypeRegistry::Get().Find("ItemSets")) return;
    TypeBuilder<ItemSets>("ItemSets")
        .Field("_catalogName", &ItemSets::_catalogName)
        .Field("_content", &ItemSets::_content)
        .Field("_camera", &ItemSets::_camera)
        .Field("_isHalfSet", &ItemSets::_isHalfSet)
        .Field("_otherSets", &ItemSets::_otherSets)
        .Field("_displayName", &ItemSets::_displayName);
}

}  // namespace pd::game
