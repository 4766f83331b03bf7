#pragma once
// A text label: the string (colour tags allowed), its font and size, alignment in its
// rect, wrapping, vertical cut-off and best fit. The layout is kept until the text, the
// rect, the size or the font change; a moved colour tag only re-colours the glyphs.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/text/TextGenerator.h"

namespace pd {

class Font;

class Text : public Graphic, public ILayoutElement {
    PD_COMPONENT(Text)
public:
    Text();

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    // The label's font; null draws with the interface's default font.
    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> f) { font_ = std::move(f); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s) { fontSize_ = s; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool v) { richText_ = v; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool v) { bestFit_ = v; }
    int resizeTextMinSize() const { return minSize_; }
    void SetResizeTextMinSize(int s) { minSize_ = s; }
    int resizeTextMaxSize() const { return maxSize_; }
    void SetResizeTextMaxSize(int s) { maxSize_ = s; }

    // Unwrapped width of the widest line at the font size, canvas units.
    float preferredWidth();
    // Height of the text wrapped to the current rect width.
    float preferredHeight();
    float PreferredSize(int axis) override { return axis == 0 ? preferredWidth() : preferredHeight(); }

    // Lays the text out now (drawing does it anyway) and returns the layout.
    const TextLayoutResult& UpdateLayout();
    // The size used after best fit.
    int fontSizeUsed() { return UpdateLayout().fontSize; }
    const TextGenerator& generator() const { return gen_; }
    const Font* resolvedFont() const;

    void BuildQuads(const GraphicDrawContext& ctx, std::vector<UIQuadOut>& out) override;

    static void RegisterType();

private:
    TextLayoutSettings Settings() const;

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    float lineSpacing_ = 1;
    bool richText_ = true;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;

    TextGenerator gen_;
    // Quads of the last build, reused while nothing changed.
    std::vector<UIQuadOut> quads_;
    uint64_t quadsGenVersion_ = 0;
    int quadsPixelSize_ = 0;
    uint32_t quadsEpoch_ = 0;
    Rect quadsRect_;
    Color quadsColor_;
    bool quadsValid_ = false;
    bool warnedNoFont_ = false;
};

}  // namespace pd
