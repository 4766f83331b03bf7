/*
 * Places a sprite in the world and hands it to a draw list. While enabled, the component is
 * registered with its world's Renderer. Submit takes the sprite's corners through the object's
 * matrix, pairs them with texture coordinates and a sort key, and adds one quad, or one for each
 * piece. Material changes stay private through a copy made on the first GetMaterial call, until
 * SetSharedMaterial gives up that copy.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace pd {

void SpriteRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    // Makes the next GetMaterial copy again, so m is not changed through this renderer's own
    // material.
    ownsMaterial_ = false;
}

Material* SpriteRenderer::GetMaterial() {
    if (!ownsMaterial_) {
        const Material* from = material_.get();
        std::shared_ptr<Material> fallback;
        if (!from)
            if (Renderer* r = Renderer::Of(world())) from = r->DefaultMaterial().get();
        // With neither a material nor a Renderer to ask, the result is null and the flag stays
        // false, so a later call tries again.
        if (from) {
            // The copy is complete before material_ lets go of the old material, which from may
            // point to.
            material_ = std::make_shared<Material>(*from);
            ownsMaterial_ = true;
        }
    }
    return material_.get();
}

bool SpriteRenderer::GetWorldCorners(Vec3 out[4]) const {
    if (!sprite_ || !transform()) return false;
    Vec3 local[4];
    sprite_->LocalCorners(local);
    const Mat4& m = transform()->localToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint(local[i]);
    return true;
}

bool SpriteRenderer::GetWorldBounds(Vec3* mn, Vec3* mx) const {
    Vec3 c[4];
    if (!GetWorldCorners(c)) return false;
    // Starting at a real corner keeps the world origin out of the box. All four corners count,
    // since under rotation any of them can be the extreme one.
    Vec3 a = c[0], b = c[0];
    for (int i = 1; i < 4; ++i) {
        a = {std::min(a.x, c[i].x), std::min(a.y, c[i].y), std::min(a.z, c[i].z)};
        b = {std::max(b.x, c[i].x), std::max(b.y, c[i].y), std::max(b.z, c[i].z)};
    }
    *mn = a;
    *mx = b;
    return true;
}

void SpriteRenderer::Submit(const RenderView& view, DrawList& list, int rank) const {
    if (!sprite_ || color_.a <= 0) return;
    Vec3 corners[4];
    if (!GetWorldCorners(corners)) return;
    Vec2 uvs[4];
    sprite_->Uvs(uvs, flipX_, flipY_);
    const Texture* tex = sprite_->GetTexture().get();
    // Distance is taken from the object's position, not its corners, and all pieces share this
    // key, so they sort as one sprite.
    SortKey key{rank, order_, view.Distance(transform()->position())};
    const TextureId id = tex ? tex->Id() : kNoTexture;
    const auto& pieces = sprite_->Pieces();
    if (pieces.empty()) {
        list.SubmitQuad(id, material_.get(), corners, uvs, color_, key);
        return;
    }
    // Each piece is the part of the whole quad over its rectangle (mirrored when flipped): the
    // same mapping of positions and texture coordinates, so the same pixels.
    const PixelRect& r = sprite_->Rect();
    // Walks from the bottom-left corner along the bottom edge (c[3]) by fx and the left edge
    // (c[1]) by fy; generic so that it serves both Vec3 positions and Vec2 coordinates.
    auto at = [](const auto* c, float fx, float fy) { return c[0] + (c[3] - c[0]) * fx + (c[1] - c[0]) * fy; };
    for (const PixelRect& p : pieces) {
        float fx0 = p.x / r.width, fx1 = (p.x + p.width) / r.width;
        float fy0 = p.y / r.height, fy1 = (p.y + p.height) / r.height;
        // A piece over 0 to 0.25 moves to 0.75 to 1. Uvs() has already swapped u0 and u1, so
        // reading there still yields the first quarter of the picture, now drawn on the opposite
        // side.
        if (flipX_) std::tie(fx0, fx1) = std::pair(1 - fx1, 1 - fx0);
        if (flipY_) std::tie(fy0, fy1) = std::pair(1 - fy1, 1 - fy0);
        Vec3 pc[4] = {at(corners, fx0, fy0), at(corners, fx0, fy1), at(corners, fx1, fy1), at(corners, fx1, fy0)};
        Vec2 pu[4] = {at(uvs, fx0, fy0), at(uvs, fx0, fy1), at(uvs, fx1, fy1), at(uvs, fx1, fy0)};
        list.SubmitQuad(id, material_.get(), pc, pu, color_, key);
    }
}

void SpriteRenderer::OnEnable() {
    if (Renderer* r = Renderer::Of(world())) r->Register(this);
}

void SpriteRenderer::OnDisable() {
    if (Renderer* r = Renderer::Of(world())) r->Unregister(this);
}

void SpriteRenderer::RegisterType() {
    // Lets RegisterRenderTypes run again without adding the type twice.
    if (TypeRegistry::Get().Find("SpriteRenderer")) return;
    TypeBuilder<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite_)
        .Field("color", &SpriteRenderer::color_)
        .Field("flipX", &SpriteRenderer::flipX_)
        .Field("flipY", &SpriteRenderer::flipY_)
        .Field("sortingLayer", &SpriteRenderer::sortingLayer_)
        .Field("order", &SpriteRenderer::order_)
        .Field("material", &SpriteRenderer::material_);
}

void RegisterRenderTypes() {
    Camera::RegisterType();
    SpriteRenderer::RegisterType();
}

}  // namespace pd
