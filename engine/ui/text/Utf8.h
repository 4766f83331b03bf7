#pragma once
// UTF-8 to code points and back. Broken input never stops a label from drawing: a bad
// byte sequence reads as U+FFFD.
#include <string>
#include <string_view>
#include <vector>

namespace pd {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes one code point at `pos` and moves `pos` past it.
char32_t DecodeUtf8At(std::string_view s, size_t& pos);
// Appends the code points of `s` to `out`.
void DecodeUtf8(std::string_view s, std::vector<char32_t>& out);
void AppendUtf8(char32_t cp, std::string& out);
std::string EncodeUtf8(const std::u32string_view cps);

}  // namespace pd
