#pragma once
// A picture in a rect: a sprite (white without one) tinted by its colour, whole or filled
// part-way (horizontal, vertical or a radial sweep), optionally keeping the sprite's shape.
#include <memory>

#include "engine/ui/FillGeometry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace pd {

class Sprite;

class Image : public Graphic, public ILayoutElement {
    PD_COMPONENT(Image)
public:
    Image() = default;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float a);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool c) { fillClockwise_ = c; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p) { preserveAspect_ = p; }

    // Sizes the rect to the sprite's pixels (interface art is authored at canvas scale).
    void SetNativeSize();

    void BuildQuads(const GraphicDrawContext& ctx, std::vector<UIQuadOut>& out) override;
    float PreferredSize(int axis) override;

    static void RegisterType();

private:
    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    std::vector<UIQuad> scratch_;
};

}  // namespace pd
