#pragma once
// Hashing for the test-device identifier of the ad network.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pd::game {

class Utility {
public:
    // MD5 of the bytes, as 32 lower-case hexadecimal digits.
    static std::string Md5Sum(std::string_view text);
    static std::array<std::uint8_t, 16> Md5(std::string_view bytes);
    // The ad network's test-device id for a device: MD5 of its "android_id" (UTF-8),
    // two lower-case hex digits a byte, left-padded to 32 with "0", upper-cased.
    static std::string TestDeviceId(const std::string& androidId);
    // Shortest decimal text that reads back as the same number ("0.009", not "0.009000").
    static std::string DecimalString(double value);
};

}  // namespace pd::game
