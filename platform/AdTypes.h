#pragma once
// Records shared by the local ad services.
#include <string>

namespace pd::platform {

// A place on the screen in pixels, origin top left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Density-independent units: the desktop screen is treated as a phone at least 360 units wide
// and 640 high, so a short wide window does not get phone-wide ads at tablet size.
float ScreenDensity(int screenWidth, int screenHeight);

// Names the local services report in impressions.
inline constexpr const char* kMediationName = "LocalMediation";
inline constexpr const char* kTestNetworkName = "LocalTestNetwork";
inline constexpr const char* kTestAdSourceName = "Local Test Network";
inline constexpr const char* kTestAdSourceId = "local-test-source-1";

// Error of a load or a show. Codes follow the usual mediation codes.
struct AdError {
    int code = 0;
    std::string message;
    std::string ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

enum class BannerPosition { Top, Bottom };

}  // namespace pd::platform
