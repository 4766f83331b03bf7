/*
 * Turns an image's rect, sprite and fill settings into quads, and reports the sprite's size to the
 * layout. BuildQuads settles the rect and texture coordinates first, leaves the shape to the fill
 * geometry functions, then gives each resulting quad the colour and texture.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace pd {

void Image::SetFillAmount(float a) {
    fillAmount_ = Clamp01(a);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite_->Rect().width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite_->Rect().height);
}

// Fill amount and aspect setting play no part here; without a sprite the image asks for no space.
float Image::PreferredSize(int axis) {
    if (!sprite_) return 0;
    return axis == 0 ? sprite_->Rect().width : sprite_->Rect().height;
}

void Image::BuildQuads(const GraphicDrawContext&, std::vector<UIQuadOut>& out) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // These defaults serve an image without a sprite: the full texture range and no texture, so
    // just the colour shows.
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    TextureId tex = kNoTexture;
    if (sprite_) {
        Vec2 uv[4];
        sprite_->Uvs(uv);
        // Corners 0 and 2 are opposite, so they are enough to span the sprite's texture rectangle.
        uvMin = uv[0];
        uvMax = uv[2];
        if (sprite_->GetTexture()) tex = sprite_->GetTexture()->Id();
        // A square sprite in a 200 by 100 rect draws at 100 by 100; with pivot x 0.5 it starts 50
        // units in.
        if (preserveAspect_) r = PreserveAspectRect(r, {sprite_->Rect().width, sprite_->Rect().height}, rt->pivot());
    }
    // The builders append, so the last call's quads must go first. A fill amount of 0 leaves this
    // empty and nothing is drawn.
    scratch_.clear();
    if (type_ == ImageType::Filled)
        BuildFilledQuads(r, uvMin, uvMax, fillMethod_, fillOrigin_, fillAmount_, fillClockwise_, scratch_);
    else BuildSimpleQuad(r, uvMin, uvMax, scratch_);
    for (const UIQuad& q : scratch_) {
        UIQuadOut o;
        for (int i = 0; i < 4; ++i) {
            o.pos[i] = q.pos[i];
            o.uv[i] = q.uv[i];
        }
        // The tint is not multiplied in here.
        o.color = color_;
        o.texture = tex;
        out.push_back(o);
    }
}

void Image::RegisterType() {
    auto& reg = TypeRegistry::Get();
    if (reg.Find("Image")) return;
    Graphic::RegisterType();
    // The numbers must follow the declaration order of the enums.
    if (!reg.FindEnum(typeid(ImageType))) reg.AddEnum<ImageType>("ImageType", {{"Simple", 0}, {"Filled", 1}});
    if (!reg.FindEnum(typeid(FillMethod)))
        reg.AddEnum<FillMethod>("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
    TypeBuilder<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite_)
        .Field("imageType", &Image::type_)  // "type" names the component in templates
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("preserveAspect", &Image::preserveAspect_);
}

}  // namespace pd
