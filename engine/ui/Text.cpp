/*
 * Lays out a string inside its rect and turns the glyphs into textured quads. Settings() gathers
 * the component's fields and rect size, the generator lays the text out from them, and BuildQuads
 * fetches the glyph images from the atlas shared through the UI system. The finished quads are
 * kept and reused until the layout, pixel size, rect, colour or atlas epoch changes. They store
 * atlas page numbers, which are swapped for real textures on each draw.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace pd {

Text::Text() {
    color_ = Color::FromRGBA8(50, 50, 50);
}

// Caches are not copied: the copy lays itself out when first drawn.

const Font* Text::resolvedFont() const {
    // The component's own font wins over the interface's default. The result is null when neither
    // exists, which callers have to check before using it.
    if (font_) return font_.get();
    UISystem* ui = UISystem::Of(world());
    return ui ? ui->defaultFont().get() : nullptr;
}

TextLayoutSettings Text::Settings() const {
    TextLayoutSettings s;
    s.font = resolvedFont();
    s.fontSize = fontSize_;
    s.lineSpacing = lineSpacing_;
    s.alignment = alignment_;
    s.horizontalOverflow = horizontalOverflow_;
    s.verticalOverflow = verticalOverflow_;
    s.bestFit = bestFit_;
    s.minSize = minSize_;
    s.maxSize = maxSize_;
    // Without a rect the width and height keep the defaults of TextLayoutSettings.
    if (RectTransform* rt = rectTransform()) {
        Rect r = rt->rect();
        s.width = r.width;
        s.height = r.height;
    }
    return s;
}

const TextLayoutResult& Text::UpdateLayout() {
    gen_.Populate(text_, richText_, Settings());
    return gen_.layout();
}

float Text::preferredWidth() {
    TextLayoutSettings s = Settings();
    // The font is dereferenced below, so without one the text measures as zero.
    if (!s.font) return 0;
    gen_.Populate(text_, richText_, s);
    return gen_.PreferredWidth(*s.font, fontSize_);
}

float Text::preferredHeight() {
    TextLayoutSettings s = Settings();
    if (!s.font) return 0;
    gen_.Populate(text_, richText_, s);
    // Measured at the current rect width, so the rect's width has to be settled before the height
    // is asked for.
    return gen_.PreferredHeight(s, s.width);
}

void Text::BuildQuads(const GraphicDrawContext& ctx, std::vector<UIQuadOut>& out) {
    TextLayoutSettings s = Settings();
    if (!ctx.ui) return;
    if (!s.font) {
        if (!warnedNoFont_ && !text_.empty())
            Log::Warning("Text " + gameObject()->Path() + ": no font to draw with (set its font or the default font)");
        warnedNoFont_ = true;
        return;
    }
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    gen_.Populate(text_, richText_, s);
    const TextLayoutResult& lay = gen_.layout();
    GlyphAtlas& atlas = ctx.ui->atlas();
    // Glyphs are fetched at screen resolution: size 20 at 1.5 pixels per unit gives 30. The size
    // comes from the layout, not from fontSize_, and the lower limit of 1 keeps the division for
    // unit below valid.
    int px = std::clamp(static_cast<int>(std::lround(static_cast<float>(lay.fontSize) * ctx.pixelsPerUnit)), 1,
                        GlyphAtlas::kMaxPixelSize);

    // The epoch belongs to this key because a restarted atlas may have put other glyphs where the
    // kept quads point.
    bool fresh = quadsValid_ && quadsGenVersion_ == gen_.version() && quadsPixelSize_ == px &&
                 quadsEpoch_ == atlas.epoch() && quadsRect_ == r && quadsColor_ == color_;
    // A full atlas starts over while we fetch glyphs; then the quads are built again.
    for (int attempt = 0; !fresh && attempt < 2; ++attempt) {
        // Read before any glyph is fetched, since Get() itself can make the atlas start over.
        uint32_t epoch = atlas.epoch();
        quads_.clear();
        // With layout size 20 and 30 pixel glyphs this is 2/3, so the quads keep their canvas size
        // whatever resolution was fetched.
        float unit = static_cast<float>(lay.fontSize) / static_cast<float>(px);  // canvas units per glyph pixel
        float inv = 1.0f / static_cast<float>(atlas.pageSize());
        for (const LaidGlyph& g : lay.glyphs) {
            Color c = gen_.GlyphColor(g, color_);
            if (c.a <= 0) continue;  // hidden: keeps its place, draws nothing
            AtlasGlyph a = atlas.Get(*s.font, g.glyph, px);
            // No page means no image to draw, and a negative number must not reach the texture
            // cast below.
            if (a.page < 0) continue;
            // Glyph positions count from the rect's bottom-left corner; left and top then place
            // the image's own edges, in glyph pixels.
            float x0 = r.x + g.x + static_cast<float>(a.left) * unit;
            float y1 = r.y + g.y + static_cast<float>(a.top) * unit;
            float x1 = x0 + static_cast<float>(a.width) * unit;
            float y0 = y1 - static_cast<float>(a.height) * unit;
            float u0 = static_cast<float>(a.x) * inv, u1 = static_cast<float>(a.x + a.width) * inv;
            // Atlas rows count down from the top while v counts up, hence the flip. On a 512 page,
            // y 128 with height 64 gives 0.75 at the top and 0.625 at the bottom.
            float vTop = 1 - static_cast<float>(a.y) * inv, vBottom = 1 - static_cast<float>(a.y + a.height) * inv;
            UIQuadOut q;
            q.pos[0] = {x0, y0};
            q.pos[1] = {x0, y1};
            q.pos[2] = {x1, y1};
            q.pos[3] = {x1, y0};
            q.uv[0] = {u0, vBottom};
            q.uv[1] = {u0, vTop};
            q.uv[2] = {u1, vTop};
            q.uv[3] = {u1, vBottom};
            q.color = c;
            q.texture = static_cast<TextureId>(a.page);  // page for now; the system maps it to its texture
            quads_.push_back(q);
        }
        // An unchanged epoch means the coordinates gathered in this pass belong together. If the
        // second pass fails too, its quads are still drawn, but the key keeps its old epoch and
        // the next call builds again.
        if (atlas.epoch() == epoch) {
            fresh = true;
            quadsValid_ = true;
            quadsGenVersion_ = gen_.version();
            quadsPixelSize_ = px;
            quadsEpoch_ = epoch;
            quadsRect_ = r;
            quadsColor_ = color_;
        }
    }
    for (const UIQuadOut& q : quads_) {
        // Works on a copy so the kept quad retains its page number for the next draw. Quads are
        // appended, leaving what out already holds.
        UIQuadOut o = q;
        o.texture = ctx.ui->AtlasTexture(static_cast<int>(q.texture));
        out.push_back(o);
    }
}

void Text::RegisterType() {
    auto& reg = TypeRegistry::Get();
    if (reg.Find("Text")) return;
    // Base and enum types are registered ahead of Text, whose description below refers to them.
    Graphic::RegisterType();
    LayoutGroup::RegisterType();  // TextAnchor
    if (!reg.FindEnum(typeid(HorizontalWrapMode)))
        reg.AddEnum<HorizontalWrapMode>("HorizontalWrapMode", {{"Wrap", 0}, {"Overflow", 1}});
    if (!reg.FindEnum(typeid(VerticalWrapMode)))
        reg.AddEnum<VerticalWrapMode>("VerticalWrapMode", {{"Truncate", 0}, {"Overflow", 1}});
    TypeBuilder<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text_)
        .Field("font", &Text::font_)
        .Field("fontSize", &Text::fontSize_)
        .Field("lineSpacing", &Text::lineSpacing_)
        .Field("supportRichText", &Text::richText_)
        .Field("alignment", &Text::alignment_)
        .Field("horizontalOverflow", &Text::horizontalOverflow_)
        .Field("verticalOverflow", &Text::verticalOverflow_)
        .Field("resizeTextForBestFit", &Text::bestFit_)
        .Field("resizeTextMinSize", &Text::minSize_)
        .Field("resizeTextMaxSize", &Text::maxSize_);
}

}  // namespace pd
