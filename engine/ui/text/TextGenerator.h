#pragma once
// One label's text pipeline with its caches: colour tags are parsed when the string
// changes, the plain text is shaped when it changes, and lines are laid out again only when
// the plain text or the box, size, font or alignment change. A reveal that only moves a
// colour tag re-colours glyphs and shapes nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/text/TextLayout.h"

namespace pd {

class TextGenerator {
public:
    // Brings the layout up to date; true when anything visible changed (layout or colours).
    bool Populate(std::string_view text, bool richText, const TextLayoutSettings& settings);

    const TextLayoutResult& layout() const { return layout_; }
    const RichTextRuns& runs() const { return runs_; }
    const ShapedText& shaped() const { return shaped_; }
    // The colour a glyph draws with: its tag's colour (alpha multiplied by the label's), or
    // the label's own.
    Color GlyphColor(const LaidGlyph& g, Color labelColor) const;

    // Unwrapped width of the widest line at `fontSize`, canvas units (after Populate).
    float PreferredWidth(const Font& font, int fontSize);
    // Height when wrapped to `width` at `fontSize` (after Populate).
    float PreferredHeight(const TextLayoutSettings& settings, float width);

    // Bumped whenever Populate changed something, so quads are rebuilt only then.
    uint64_t version() const { return version_; }
    // How often each stage ran (tests check the caches).
    uint64_t parseCount() const { return parseCount_; }
    uint64_t shapeCount() const { return shapeCount_; }
    uint64_t layoutCount() const { return layoutCount_; }

    void Invalidate() { valid_ = false; }

private:
    void EnsureShaped(const Font& font);

    std::string source_;
    bool rich_ = true;
    bool valid_ = false;
    RichTextRuns runs_;
    ShapedText shaped_;
    TextLayoutSettings settings_;
    TextLayoutResult layout_;
    // Preferred-size caches, keyed on the shaping they were measured from.
    uint64_t shapeVersion_ = 0;
    uint64_t prefWidthKey_ = ~0ull;
    float prefWidth_ = 0;
    uint64_t prefHeightKey_ = ~0ull;
    TextLayoutSettings prefHeightSettings_;
    float prefHeight_ = 0;
    TextLayoutResult scratch_;
    uint64_t version_ = 0;
    uint64_t parseCount_ = 0, shapeCount_ = 0, layoutCount_ = 0;
};

}  // namespace pd
