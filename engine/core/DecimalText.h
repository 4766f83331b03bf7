#pragma once
// Doubles to and from text the same way everywhere, whatever the locale. The browser build's
// C++ library has std::from_chars / std::to_chars for integers only; this is the one place
// that knows.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace pd {

// True when the whole text is one number (no spaces, no sign but '-', no hex).
inline bool ParseDecimal(std::string_view text, double& out) {
    if (text.empty()) return false;
#if defined(__cpp_lib_to_chars)
    double d = 0.0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    out = d;
    return true;
#else
    // strtod also takes what from_chars refuses: leading spaces, '+', hex floats.
    char c0 = text.front();
    if (c0 == '+' || c0 == ' ' || c0 == '\t' || c0 == '\n' || c0 == '\r' || c0 == '\f' || c0 == '\v') return false;
    if (text.find_first_of("xXpP") != std::string_view::npos) return false;
    std::string copy(text);
    char* end = nullptr;
    double d = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    out = d;
    return true;
#endif
}

// The shortest text that reads back as the same double.
inline std::string DecimalText(double value) {
    char buf[64];
#if defined(__cpp_lib_to_chars)
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    if (r.ec == std::errc()) return std::string(buf, r.ptr);
#else
    for (int precision = 1; precision <= 17; ++precision) {
        int n = std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (n <= 0 || n >= static_cast<int>(sizeof buf)) break;
        if (std::strtod(buf, nullptr) == value || precision == 17) return std::string(buf, static_cast<size_t>(n));
    }
#endif
    return std::to_string(value);
}

}  // namespace pd
