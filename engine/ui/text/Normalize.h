#pragma once
// Unicode canonical composition (NFC), built on HarfBuzz's character tables. Vietnamese
// text often arrives decomposed (a base letter plus combining accents); fonts map the
// precomposed letters, so labels compose before they look glyphs up.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pd {

// In place. `attrs`, when given, runs parallel to `cps` (one tag per code point, such as a
// colour index) and follows the characters: a decomposed character's parts keep its tag,
// and two characters compose only when their tags are equal, so a colour change between a
// letter and its accent survives.
void NormalizeNfc(std::vector<char32_t>& cps, std::vector<uint16_t>* attrs = nullptr);
std::string NormalizeNfcUtf8(std::string_view utf8);

}  // namespace pd
