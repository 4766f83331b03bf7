#pragma once
// Colour tags in label text: <color=#RRGGBBAA>…</color>, <color=#RRGGBB>…</color> and a
// few colour names (<color=red>). Tags nest. The tags are taken out before layout, so a
// run hidden with alpha 00 keeps its place; anything that is not a well-formed tag stays
// in the text as written. A tag left open runs to the end of the text.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace pd {

struct RichTextRuns {
    std::vector<char32_t> text;     // the plain text, NFC
    std::vector<uint16_t> colorOf;  // per code point: index into colors (0 = the label's colour)
    std::vector<Color> colors;      // colors[0] is unused (the label's own colour)
    bool hasTags = false;

    void Clear() {
        text.clear();
        colorOf.clear();
        colors.clear();
        hasTags = false;
    }
};

// Parses `utf8` into `out` (buffers reused). With `richText` false the text is taken as is.
void ParseRichText(std::string_view utf8, bool richText, RichTextRuns& out);

// "#RRGGBB", "#RRGGBBAA" or a colour name; false when it is neither.
bool ParseHtmlColor(std::string_view s, Color& out);

}  // namespace pd
