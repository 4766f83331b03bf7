#pragma once
// Draws a sprite at its object's transform: colour with alpha, flips, sorting layer and
// order in layer, and a material (the renderer's default sprite material if none).
// Sprites sharing texture and material batch into one draw.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderQueue.h"

namespace pd {

class Sprite;
class Material;

class SpriteRenderer : public Component {
    PD_COMPONENT(SpriteRenderer)
public:
    SpriteRenderer() = default;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }
    const std::string& sortingLayerName() const { return sortingLayer_; }
    void SetSortingLayerName(std::string name) { sortingLayer_ = std::move(name); }
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int order) { order_ = order; }

    // The material as assigned (shared with whoever else holds it); may be null.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own material: the first call copies the shared one (or the default
    // sprite material) so changes stay on this renderer.
    Material* GetMaterial();

    // World-space box around the sprite's corners; false without a sprite.
    bool GetWorldBounds(Vec3* min, Vec3* max) const;
    // World corners: bottom-left, top-left, top-right, bottom-right.
    bool GetWorldCorners(Vec3 out[4]) const;

    // Adds this sprite to a camera pass (called by the renderer).
    void Submit(const RenderView& view, DrawList& list, int sortingRank) const;

    static void RegisterType();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Renderer;

    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
    std::string sortingLayer_ = "Default";
    int order_ = 0;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;

    // Renderer bookkeeping.
    int liveSlot_ = -1;
    mutable std::string rankName_;
    mutable std::uint32_t rankVersion_ = 0;
    mutable int rank_ = 0;
};

// Registers the render components and resource kinds with the type registry (safe to
// call more than once; the Renderer calls it too).
void RegisterRenderTypes();

}  // namespace pd
