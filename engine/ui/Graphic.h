#pragma once
// Base of everything the interface draws (images, text labels): a colour, whether the
// interface ray cast can hit it, and a tint that controls (button transitions) multiply in.
// Graphics draw in hierarchy order: a later sibling is drawn over, and hit before, an
// earlier one.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderQueue.h"

namespace pd {

class Canvas;
class Material;
class RectTransform;
class UISystem;

// One quad in the graphic's local (rect) space.
struct UIQuadOut {
    Vec2 pos[4];  // bottom-left, top-left, top-right, bottom-right
    Vec2 uv[4];
    Color color;
    TextureId texture = kNoTexture;
};

struct GraphicDrawContext {
    UISystem* ui = nullptr;
    float pixelsPerUnit = 1;  // screen pixels per canvas unit (text draws its glyphs at this)
};

class Graphic : public Component {
public:
    static constexpr const char* kTypeName = "Graphic";

    Color color() const { return color_; }
    virtual void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    // Multiplied into the colour when drawing; controls set it, authors set `color`.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;  // root canvas above it, or null

    // Appends this graphic's quads in local space.
    virtual void BuildQuads(const GraphicDrawContext& ctx, std::vector<UIQuadOut>& out) = 0;

    static void RegisterType();

protected:
    void Awake() override;

    Color color_ = Color::White();
    bool raycastTarget_ = true;
    Color tint_ = Color::White();
    std::shared_ptr<Material> material_;
};

}  // namespace pd
