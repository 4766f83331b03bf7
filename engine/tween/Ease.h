#pragma once
// Easing functions: the Penner set. Each maps 0 to 0 and 1 to 1 exactly; Back and Elastic
// overshoot in between.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace pd {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The usual Back overshoot (about 10% past the end).
inline constexpr float kBackOvershoot = 1.70158f;

// Eased progress for t in 0..1 (clamped). param is Back's overshoot or Elastic's amplitude
// (NaN = their defaults, 1.70158 and 1); period is Elastic's (0 = 0.3, or 0.45 for InOut).
float EvaluateEase(Ease ease, float t, float param = std::numeric_limits<float>::quiet_NaN(), float period = 0);

// "OutBack"; parsing also takes "out-back", "outBack", "OUT_BACK".
const char* EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);

}  // namespace pd
