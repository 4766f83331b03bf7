/*
 * Computes MD5 with Nettle and writes the digest as hex text, which TestDeviceId turns to upper
 * case; DecimalString hands over to the engine's number formatting.
 */
#include "game/ads/Utility.h"

#include <nettle/md5.h>

#include "engine/core/DecimalText.h"

namespace pd::game {

std::array<std::uint8_t, 16> Utility::Md5(std::string_view bytes) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::array<std::uint8_t, 16> out{};
    static_assert(MD5_DIGEST_SIZE == 16);
    md5_digest(&ctx, out.size(), out.data());
    return out;
}

std::string Utility::Md5Sum(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (std::uint8_t b : Md5(text)) {
        // High half first: byte 175 gives 10 and then 15, so "af".
        s.push_back(hex[b >> 4]);
        s.push_back(hex[b & 15]);
    }
    return s;
}

std::string Utility::TestDeviceId(const std::string& androidId) {
    std::string h = Md5Sum(androidId);
    // Md5Sum already returns 32 digits for 16 bytes, so this adds nothing.
    if (h.size() < 32) h.insert(0, 32 - h.size(), '0');
    for (char& c : h)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return h;
}

std::string Utility::DecimalString(double value) {
    return DecimalText(value);
}

}  // namespace pd::game
