#pragma once
// Lays shaped text out in a rectangle: lines broken at spaces (or inside a word that is
// wider than the box), aligned, cut to the box height, and optionally shrunk to fit.
// Positions are canvas units from the rectangle's bottom-left corner, +y up.
#include <cstdint>
#include <vector>

#include "engine/ui/text/Font.h"

namespace pd {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextLayoutSettings {
    const Font* font = nullptr;
    int fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Best fit: the largest size in [minSize, maxSize] at which the text fits the box
    // (no word split, every line inside); minSize when none does.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    float width = 0, height = 0;  // the box, canvas units

    bool SameAs(const TextLayoutSettings& o) const;
};

// The plain text shaped once, paragraph by paragraph ('\n' separates them).
struct ShapedText {
    uint32_t fontId = 0;
    std::vector<char32_t> text;
    std::vector<ShapedGlyph> glyphs;
    struct Paragraph {
        uint32_t firstGlyph = 0, glyphEnd = 0;
        uint32_t firstChar = 0, charEnd = 0;
    };
    std::vector<Paragraph> paragraphs;
};

void ShapeText(const Font& font, const char32_t* text, size_t length, ShapedText& out);

struct LaidGlyph {
    uint32_t glyph = 0;
    uint32_t charIndex = 0;  // the code point it draws (index into the plain text)
    float x = 0, y = 0;      // pen position on the baseline
};

struct TextLine {
    uint32_t firstGlyph = 0, glyphEnd = 0;
    float width = 0;  // without trailing spaces
    float x = 0;      // left edge after alignment
    float baseline = 0;
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;  // only the lines that are shown
    std::vector<TextLine> lines;
    int fontSize = 0;        // the size used (best fit may have shrunk it)
    float textWidth = 0;     // widest shown line
    float textHeight = 0;    // height of the shown lines
    int totalLines = 0;      // before cutting to the box height
    bool wordSplit = false;  // a word was wider than the box and broke inside
    bool fits = true;        // every line shown, none wider than the box

    void Clear() {
        glyphs.clear();
        lines.clear();
        fontSize = 0;
        textWidth = textHeight = 0;
        totalLines = 0;
        wordSplit = false;
        fits = true;
    }
};

// Lays `shaped` out with `s` (font from `s.font`, which must be the font it was shaped with).
void LayoutText(const ShapedText& shaped, const TextLayoutSettings& s, TextLayoutResult& out);

// Width of the widest paragraph, unwrapped, at `fontSize`.
float MeasureUnwrappedWidth(const ShapedText& shaped, const Font& font, int fontSize);
// Height of a block of `lines` lines at `fontSize`.
float BlockHeight(const Font& font, int fontSize, float lineSpacing, int lines);

}  // namespace pd
