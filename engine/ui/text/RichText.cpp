/*
 * Splits label text into plain code points and a colour index for each. ParseRichText walks the
 * bytes once, pushing a colour index at each valid opening tag and popping it at a close, and
 * gives every code point the index on top of the stack. Composition runs last, over text and
 * indexes together, so both stay the same length.
 */
#include "engine/ui/text/RichText.h"

#include "engine/core/HexColor.h"
#include "engine/ui/text/Normalize.h"
#include "engine/ui/text/Utf8.h"

namespace pd {

namespace {

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

struct NamedColor {
    const char* name;
    uint32_t rgba;
};
// Red sits in the highest byte and alpha in the lowest: orange, 0xFFA500FF, is red FF, green A5,
// blue 00, alpha FF.
constexpr NamedColor kNamed[] = {
    {"black", 0x000000FF}, {"white", 0xFFFFFFFF},  {"red", 0xFF0000FF},    {"green", 0x008000FF},
    {"blue", 0x0000FFFF},  {"yellow", 0xFFFF00FF}, {"cyan", 0x00FFFFFF},   {"magenta", 0xFF00FFFF},
    {"grey", 0x808080FF},  {"gray", 0x808080FF},   {"orange", 0xFFA500FF}, {"purple", 0x800080FF},
    {"brown", 0xA52A2AFF}, {"lime", 0x00FF00FF},   {"clear", 0x00000000},
};

}  // namespace

bool ParseHtmlColor(std::string_view s, Color& out) {
    // Tolerate quotes around the value, as authored text sometimes has them.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    // A leading # settles it: a bad hex value fails here and is not tried as a name.
    if (!s.empty() && s[0] == '#') return ParseHexColor(s, &out);
    for (const NamedColor& n : kNamed) {
        if (EqualsIgnoreCase(s, n.name)) {
            out = Color::FromRGBA8(static_cast<uint8_t>(n.rgba >> 24), static_cast<uint8_t>(n.rgba >> 16),
                                   static_cast<uint8_t>(n.rgba >> 8), static_cast<uint8_t>(n.rgba));
            return true;
        }
    }
    return false;
}

void ParseRichText(std::string_view s, bool richText, RichTextRuns& out) {
    out.Clear();
    // Fills slot 0, which stands for the label's own colour, so tag colours start at index 1.
    out.colors.push_back(Color::White());
    // Stack of open colour indexes; its top colours the text.
    thread_local std::vector<uint16_t> stack;
    stack.clear();
    size_t pos = 0;
    constexpr std::string_view kOpen = "<color=";
    constexpr std::string_view kClose = "</color>";
    while (pos < s.size()) {
        if (richText && s[pos] == '<') {
            if (s.size() - pos >= kOpen.size() && EqualsIgnoreCase(s.substr(pos, kOpen.size()), kOpen)) {
                size_t end = s.find('>', pos + kOpen.size());
                Color c;
                // If there is no closing bracket, the colour is unknown or the 16-bit indexes are
                // used up, control falls through and the < is stored as ordinary text.
                if (end != std::string_view::npos &&
                    ParseHtmlColor(s.substr(pos + kOpen.size(), end - pos - kOpen.size()), c) &&
                    out.colors.size() < 0xFFFF) {
                    stack.push_back(static_cast<uint16_t>(out.colors.size()));
                    out.colors.push_back(c);
                    out.hasTags = true;
                    pos = end + 1;
                    continue;
                }
            } else if (!stack.empty() && s.size() - pos >= kClose.size() &&
                       EqualsIgnoreCase(s.substr(pos, kClose.size()), kClose)) {
                stack.pop_back();
                pos += kClose.size();
                continue;
            }
        }
        // Must advance pos, or the loop would not end.
        char32_t cp = DecodeUtf8At(s, pos);
        out.text.push_back(cp);
        // For "a<color=red>b</color>c" the text is abc and the indexes are 0, 1, 0.
        out.colorOf.push_back(stack.empty() ? 0 : stack.back());
    }
    NormalizeNfc(out.text, &out.colorOf);
}

}  // namespace pd
