/*
 * Converts between UTF-8 and code points, putting kReplacementChar in place of malformed input in
 * both directions. DecodeUtf8 repeats DecodeUtf8At, which moves pos forward by at least one byte
 * on every path, so the loop ends. EncodeUtf8 builds its string through AppendUtf8 in the same
 * way.
 */
#include "engine/ui/text/Utf8.h"

namespace pd {

char32_t DecodeUtf8At(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // The first byte is read without a check, so pos must be below s.size().
    unsigned char c = byte(pos);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    size_t len;
    char32_t cp;
    // Smallest value that needs this length. The bytes C0 AF decode to 0x2F, below 0x80, and are
    // replaced.
    char32_t min;
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return kReplacementChar;
    }
    // Only the lead byte is skipped, so E2 82 at the end of the string gives two replacement
    // characters.
    if (pos + len > s.size()) {
        ++pos;
        return kReplacementChar;
    }
    for (size_t i = 1; i < len; ++i) {
        unsigned char cc = byte(pos + i);
        if ((cc & 0xC0) != 0x80) {
            ++pos;  // resync on the next byte
            return kReplacementChar;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    pos += len;
    // pos is already past the whole sequence here, so an overlong form or a surrogate gives one
    // replacement.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacementChar;
    return cp;
}

void DecodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    size_t pos = 0;
    while (pos < s.size()) out.push_back(DecodeUtf8At(s, pos));
}

void AppendUtf8(char32_t cp, std::string& out) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(const std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t c : cps) AppendUtf8(c, out);
    return out;
}

}  // namespace pd
