#pragma once
// A picture to draw: a rectangle of a texture with pixels-per-unit and a pivot.
// World art loads with 32 pixels per unit and its pivot at the centre unless its sidecar
// <name>.sprite.json says otherwise: {"ppu": 32, "pivot": [0.5, 0.5]}.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pd {

class Texture;

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, origin at the texture's bottom left
    constexpr bool operator==(const PixelRect&) const = default;
};

inline constexpr float kDefaultPixelsPerUnit = 32.0f;

class Sprite {
public:
    // rect in texture pixels (bottom-left origin), pivot as a fraction of the rect
    // ((0.5, 0.5) = centre), pixelsPerUnit > 0 (anything else becomes 1).
    Sprite(std::shared_ptr<Texture> texture, PixelRect rect, Vec2 pivot, float pixelsPerUnit, std::string name = {});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit, std::string name = {});

    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    const PixelRect& Rect() const { return rect_; }
    Vec2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return ppu_; }
    const std::string& Name() const { return name_; }

    // Size in world units (rect / ppu).
    Vec2 Size() const { return {rect_.width / ppu_, rect_.height / ppu_}; }
    // Local-space corners (z = 0) around the pivot: bottom-left, top-left, top-right,
    // bottom-right.
    void LocalCorners(Vec3 out[4]) const;
    // Texture coordinates of the same corners (with optional flips).
    void Uvs(Vec2 out[4], bool flipX = false, bool flipY = false) const;
    // Local bounds: min and max corner.
    Vec2 BoundsMin() const;
    Vec2 BoundsMax() const;

    // The parts of the rect that hold all its visible pixels (rect pixels, bottom-left origin),
    // each drawn as a quad of its own over the same texture, so a frame's clear middle costs
    // nothing and every pixel drawn is the one the whole quad gives. Empty: the whole rect.
    const std::vector<PixelRect>& Pieces() const { return pieces_; }
    // Pieces outside the rect are cut to it; empty ones are left out.
    void SetPieces(std::vector<PixelRect> pieces);

private:
    std::shared_ptr<Texture> texture_;
    PixelRect rect_;
    Vec2 pivot_;
    float ppu_;
    std::string name_;
    std::vector<PixelRect> pieces_;
};

}  // namespace pd

namespace pd {
template <class T> struct ResourceTraits;
template <> struct ResourceTraits<Sprite> { static constexpr const char* kKind = "Sprite"; };
}  // namespace pd
