#pragma once
// "#RRGGBB" or "#RRGGBBAA" (alpha 255 when left out), the one way colours are written in
// data files, materials and rich text.
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace pd {

inline bool ParseHexColor(std::string_view s, Color* out) {
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::uint8_t b[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = digit(s[i + 1]), lo = digit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        b[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    *out = Color::FromRGBA8(b[0], b[1], b[2], b[3]);
    return true;
}

}  // namespace pd
