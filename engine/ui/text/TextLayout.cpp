/*
 * Turns code points into positioned glyphs in two stages. ShapeText shapes each paragraph once, in
 * font units, and LayoutText then chooses a size, breaks the glyphs into lines and writes pen
 * positions for the lines that are shown. BreakLines does the splitting both for the fitting test
 * and for the unwrapped measure. It scales advances by size / unitsPerEm, so trying another size
 * needs no reshaping. Lines are ranges of glyph indices, and a glyph's cluster leads back to its
 * character in the text.
 */
#include "engine/ui/text/TextLayout.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

namespace pd {

namespace {

// Slack in canvas units for comparisons with the box, so rounding in a sum of floats does not wrap
// or refuse a line that just fits.
constexpr float kEps = 0.01f;

// The no-break spaces 0xA0, 0x2007 and 0x202F are left out on purpose of the test: they neither
// offer a break nor hang at a line end.
bool IsBreakingSpace(char32_t c) {
    return c == 0x20 || c == 0x09 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A && c != 0x2007) || c == 0x205F ||
           c == 0x3000 || c == 0x200B;
}
// A tab passes this test as well as IsBreakingSpace, so it allows a break but gets no width and no
// glyph.
bool IsControl(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}
// Scripts written without spaces may break between any two characters.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}
bool BreaksAfter(char32_t c) {
    return c == '-' || c == 0x2010 || c == 0x2013 || c == 0x2014 || c == '/';
}
bool IsMark(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
        default: return c == 0x200D;  // a zero-width joiner glues its neighbours
    }
}

struct LineSpan {
    uint32_t first, end;
    float width;
};

// Breaks every paragraph into lines at scale k (canvas units per font unit).
void BreakLines(const ShapedText& sh, float k, bool wrap, float maxWidth, std::vector<LineSpan>& lines,
                bool& wordSplit) {
    lines.clear();
    wordSplit = false;
    // Controls measure zero because LayoutText skips them without moving the pen; if the two
    // disagreed, centred and right-aligned lines would sit off their place.
    auto advanceOf = [&](uint32_t g) {
        char32_t c = sh.text[sh.glyphs[g].cluster];
        return IsControl(c) ? 0.0f : static_cast<float>(sh.glyphs[g].advance) * k;
    };
    auto charOf = [&](uint32_t g) { return sh.text[sh.glyphs[g].cluster]; };
    auto emit = [&](uint32_t first, uint32_t end) {
        // Spaces at the end of a line hang past the edge and take no room.
        float w = 0, run = 0;
        for (uint32_t g = first; g < end; ++g) {
            float a = advanceOf(g);
            // Spaces wait in run until a visible glyph follows. Advances 6, 3 (space), 5, 3
            // (space) give 6 + 3 + 5 = 14, and the last 3 is left out.
            if (IsBreakingSpace(charOf(g)) || IsControl(charOf(g))) {
                run += a;
            } else {
                w += run + a;
                run = 0;
            }
        }
        lines.push_back({first, end, w});
    };
    for (const ShapedText::Paragraph& p : sh.paragraphs) {
        uint32_t lineStart = p.firstGlyph;
        uint32_t lastBreak = lineStart;  // a line may start here; == lineStart: none yet
        float x = 0;
        for (uint32_t g = p.firstGlyph; g < p.glyphEnd; ++g) {
            char32_t c = charOf(g);
            float adv = advanceOf(g);
            bool space = IsBreakingSpace(c) || IsControl(c);
            // Must come before the overflow test, so that this character itself can move down to
            // the next line.
            if (IsCjk(c) && g > lineStart) lastBreak = g;
            // Spaces and zero-width glyphs never start a wrap, and g > lineStart keeps at least
            // one glyph on each line, so even a box of width 0 makes progress.
            if (wrap && !space && adv > 0 && x + adv > maxWidth + kEps && g > lineStart) {
                // With 10 units per glyph and a box of 50, "ab cdef" overflows at 'e' (50 + 10).
                // The line ends at glyph 3, after the space, and x restarts at 20 for the 'c' and
                // 'd' carried over.
                uint32_t at = lastBreak;
                if (at <= lineStart) {
                    // One word wider than the box: break inside it, never before an accent.
                    at = g;
                    while (at > lineStart + 1 && IsMark(charOf(at))) --at;
                    wordSplit = true;
                }
                emit(lineStart, at);
                lineStart = at;
                lastBreak = at;
                x = 0;
                for (uint32_t h = at; h < g; ++h) x += advanceOf(h);
            }
            x += adv;
            if (space || BreaksAfter(c)) lastBreak = g + 1;
        }
        // Runs for an empty paragraph too, which gives a line of width 0, so blank lines keep
        // their height.
        emit(lineStart, p.glyphEnd);
    }
}

}  // namespace

// Fonts compare by id, with 0 for none, and floats compare exactly, so the smallest change of the
// box counts as different.
bool TextLayoutSettings::SameAs(const TextLayoutSettings& o) const {
    uint32_t a = font ? font->id() : 0, b = o.font ? o.font->id() : 0;
    return a == b && fontSize == o.fontSize && lineSpacing == o.lineSpacing && alignment == o.alignment &&
           horizontalOverflow == o.horizontalOverflow && verticalOverflow == o.verticalOverflow &&
           bestFit == o.bestFit && minSize == o.minSize && maxSize == o.maxSize && width == o.width &&
           height == o.height;
}

void ShapeText(const Font& font, const char32_t* text, size_t length, ShapedText& out) {
    out.fontId = font.id();
    out.text.assign(text, text + length);
    out.glyphs.clear();
    out.paragraphs.clear();
    size_t start = 0;
    // Going one past the last character closes the final paragraph without a '\n'. "a\n\nb" gives
    // the character ranges [0,1), [2,2) and [3,4), and an empty text gives one empty paragraph.
    for (size_t i = 0; i <= length; ++i) {
        if (i < length && text[i] != '\n') continue;
        ShapedText::Paragraph p;
        p.firstChar = static_cast<uint32_t>(start);
        p.charEnd = static_cast<uint32_t>(i);
        p.firstGlyph = static_cast<uint32_t>(out.glyphs.size());
        font.Shape(text, length, start, i - start, out.glyphs);
        p.glyphEnd = static_cast<uint32_t>(out.glyphs.size());
        out.paragraphs.push_back(p);
        start = i + 1;
    }
}

// Line spacing counts only between baselines. With 1000 units per em, ascender 800, descender
// -200, line height 1200, size 20 and spacing 1, three lines take 16 + 4 + 2 * 24 = 68.
float BlockHeight(const Font& font, int fontSize, float lineSpacing, int lines) {
    if (lines <= 0) return 0;
    float k = static_cast<float>(fontSize) / static_cast<float>(font.unitsPerEm());
    float asc = static_cast<float>(font.ascender()) * k, desc = -static_cast<float>(font.descender()) * k;
    float lh = static_cast<float>(font.lineHeight()) * k * lineSpacing;
    return asc + desc + lh * static_cast<float>(lines - 1);
}

float MeasureUnwrappedWidth(const ShapedText& sh, const Font& font, int fontSize) {
    float k = static_cast<float>(fontSize) / static_cast<float>(font.unitsPerEm());
    std::vector<LineSpan> lines;
    bool split = false;
    BreakLines(sh, k, false, 0, lines, split);
    float w = 0;
    for (const LineSpan& l : lines) w = std::max(w, l.width);
    return w;
}

namespace {

// Breaks at one size and reports whether it fits the box; fills `lines`.
bool TryFit(const ShapedText& sh, const TextLayoutSettings& s, int size, std::vector<LineSpan>& lines,
            bool& wordSplit) {
    const Font& f = *s.font;
    float k = static_cast<float>(size) / static_cast<float>(f.unitsPerEm());
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    BreakLines(sh, k, wrap, s.width, lines, wordSplit);
    // A split word refuses the size even when the lines would fit, so best fit goes on to smaller
    // ones.
    if (wordSplit) return false;
    float h = BlockHeight(f, size, s.lineSpacing, static_cast<int>(lines.size()));
    if (h > s.height + kEps) return false;
    for (const LineSpan& l : lines)
        if (l.width > s.width + kEps) return false;
    return true;
}

}  // namespace

void LayoutText(const ShapedText& sh, const TextLayoutSettings& s, TextLayoutResult& out) {
    out.Clear();
    // Glyph ids mean something only in the font that shaped them, so a mismatch leaves the result
    // empty, as do a missing font and a size of 0 or less.
    if (!s.font || s.fontSize <= 0 || sh.fontId != s.font->id()) return;
    const Font& f = *s.font;
    thread_local std::vector<LineSpan> lines;

    int size = s.fontSize;
    bool split = false;
    if (s.bestFit) {
        // Keeps 1 <= lo <= hi whatever the limits are; minSize 40 with maxSize 10 searches only
        // size 10.
        int lo = std::max(1, std::min(s.minSize, s.maxSize));
        int hi = std::max(lo, s.maxSize);
        if (TryFit(sh, s, hi, lines, split)) {
            size = hi;
        } else {
            // Largest size that fits; fitting is monotone in size for all practical text.
            int best = lo;
            int a = lo, b = hi - 1;
            // Binary search below hi, which has already failed. For 10 to 40 with 23 the largest
            // that fits, it tries 24, 16, 20, 22 and 23.
            while (a <= b) {
                int m = (a + b) / 2;
                if (TryFit(sh, s, m, lines, split)) {
                    best = m;
                    a = m + 1;
                } else {
                    b = m - 1;
                }
            }
            size = best;
        }
    }
    // Needed after the search as well, because lines and split still describe the last size tried,
    // which may not be the one chosen.
    bool fits = TryFit(sh, s, size, lines, split);
    out.fontSize = size;
    out.wordSplit = split;
    out.totalLines = static_cast<int>(lines.size());

    float k = static_cast<float>(size) / static_cast<float>(f.unitsPerEm());
    float asc = static_cast<float>(f.ascender()) * k;
    float lh = static_cast<float>(f.lineHeight()) * k * s.lineSpacing;

    int shown = static_cast<int>(lines.size());
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        // Whole lines only; the first line always shows, even in a box too short for it.
        while (shown > 1 && BlockHeight(f, size, s.lineSpacing, shown) > s.height + kEps) --shown;
    }
    if (shown < static_cast<int>(lines.size())) fits = false;
    out.fits = fits;
    float blockH = BlockHeight(f, size, s.lineSpacing, shown);
    out.textHeight = blockH;

    // Relies on the order of TextAnchor: LowerCenter is 7, so col is 1 and row is 2.
    int col = static_cast<int>(s.alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = static_cast<int>(s.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    // The top edge of the block, with y upwards. For a box of 100 and a block of 40 it is 100, 70
    // or 40, the last putting the block's bottom at 0.
    float top = row == 0 ? s.height : row == 1 ? (s.height + blockH) * 0.5f : blockH;
    float baseline = top - asc;

    for (int li = 0; li < shown; ++li) {
        const LineSpan& span = lines[static_cast<size_t>(li)];
        TextLine line;
        line.width = span.width;
        line.x = col == 0 ? 0.0f : col == 1 ? (s.width - span.width) * 0.5f : s.width - span.width;
        line.baseline = baseline;
        // Skipped controls make these indices differ from those in the span, so each line records
        // its own range in out.glyphs.
        line.firstGlyph = static_cast<uint32_t>(out.glyphs.size());
        uint32_t g = span.first;
        float pen = line.x;
        for (; g < span.end; ++g) {
            const ShapedGlyph& sg = sh.glyphs[g];
            char32_t c = sh.text[sg.cluster];
            if (IsControl(c)) continue;
            LaidGlyph lg;
            lg.glyph = sg.glyph;
            lg.charIndex = sg.cluster;
            lg.x = pen + static_cast<float>(sg.offsetX) * k;
            lg.y = baseline + static_cast<float>(sg.offsetY) * k;
            out.glyphs.push_back(lg);
            pen += static_cast<float>(sg.advance) * k;
        }
        line.glyphEnd = static_cast<uint32_t>(out.glyphs.size());
        out.lines.push_back(line);
        out.textWidth = std::max(out.textWidth, span.width);
        baseline -= lh;
    }
}

}  // namespace pd
