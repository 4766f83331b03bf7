/*
 * Turns a pixel rectangle of a texture into the local corners and texture coordinates of a quad.
 * Corners come from the rectangle's size in world units, shifted by the pivot; coordinates come
 * from the rectangle divided by the texture's size. Both use one corner order, so index i means
 * the same corner in either array.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace pd {

// The ppu > 0 test also turns away NaN, so Size() divides by a finite, positive number.
Sprite::Sprite(std::shared_ptr<Texture> texture, PixelRect rect, Vec2 pivot, float ppu, std::string name)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      ppu_(ppu > 0 && std::isfinite(ppu) ? ppu : 1.0f),
      name_(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vec2 pivot, float ppu, std::string name) {
    PixelRect r{0, 0, texture ? static_cast<float>(texture->Width()) : 0.0f,
                texture ? static_cast<float>(texture->Height()) : 0.0f};
    // Must run before texture is moved from below.
    if (name.empty() && texture) name = texture->Name();
    return std::make_shared<Sprite>(std::move(texture), r, pivot, ppu, std::move(name));
}

Vec2 Sprite::BoundsMin() const {
    Vec2 s = Size();
    // A 64 by 32 rectangle at 32 ppu is 2 by 1 units, so a centre pivot gives (-1, -0.5).
    return {-pivot_.x * s.x, -pivot_.y * s.y};
}

Vec2 Sprite::BoundsMax() const {
    Vec2 s = Size();
    return {(1 - pivot_.x) * s.x, (1 - pivot_.y) * s.y};
}

void Sprite::SetPieces(std::vector<PixelRect> pieces) {
    pieces_.clear();
    for (const PixelRect& p : pieces) {
        const float x0 = std::max(p.x, 0.0f), y0 = std::max(p.y, 0.0f);
        const float x1 = std::min(p.x + p.width, rect_.width), y1 = std::min(p.y + p.height, rect_.height);
        // A piece wholly outside has crossed edges after the cut and is dropped too. A stored
        // piece therefore implies a rect with positive width and height, which
        // SpriteRenderer::Submit divides by.
        if (x1 > x0 && y1 > y0) pieces_.push_back({x0, y0, x1 - x0, y1 - y0});
    }
}

void Sprite::LocalCorners(Vec3 out[4]) const {
    Vec2 a = BoundsMin(), b = BoundsMax();
    out[0] = {a.x, a.y, 0};
    out[1] = {a.x, b.y, 0};
    out[2] = {b.x, b.y, 0};
    out[3] = {b.x, a.y, 0};
}

void Sprite::Uvs(Vec2 out[4], bool flipX, bool flipY) const {
    float tw = texture_ && texture_->Width() > 0 ? static_cast<float>(texture_->Width()) : 1.0f;
    float th = texture_ && texture_->Height() > 0 ? static_cast<float>(texture_->Height()) : 1.0f;
    float u0 = rect_.x / tw, u1 = (rect_.x + rect_.width) / tw;
    float v0 = rect_.y / th, v1 = (rect_.y + rect_.height) / th;
    // Flips swap coordinates only; the corners stay put, so the picture mirrors inside its bounds,
    // even with an off-centre pivot.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    out[0] = {u0, v0};
    out[1] = {u0, v1};
    out[2] = {u1, v1};
    out[3] = {u1, v0};
}

}  // namespace pd
