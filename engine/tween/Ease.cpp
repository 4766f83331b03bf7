/*
 * Turns linear progress into eased progress with one closed formula per ease, plus shared helpers
 * for the bounce and elastic shapes. EvaluateEase settles both end points first, so the formulas
 * only see t strictly between 0 and 1. A name table in enum order serves the conversions to and
 * from text.
 */
#include "engine/tween/Ease.h"

#include <cctype>
#include <string>

namespace pd {

namespace {
constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPiF = 3.14159265358979323846f;
constexpr float kTwoPi = 6.28318530717958647692f;

// Four parabolas of equal steepness that meet at height 1. Each later one is centred on its own
// low point: the second bottoms out at 0.75 when t = 1.5 / 2.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Penner's elastic: amplitude a (below 1 means 1) and period p give the phase shift s.
void ElasticShape(float& a, float p, float& s) {
    // An amplitude of 0.5 would ask asin for 2, which is NaN. At a = 1, asin gives a quarter turn,
    // hence p / 4.
    if (a < 1) {
        a = 1;
        s = p / 4;
    } else {
        // This shift makes a * sin(-s * kTwoPi / p) equal -1, which puts OutElastic at 0 for t = 0
        // and InElastic at 1 for t = 1.
        s = p / kTwoPi * std::asin(1 / a);
    }
}
float InElastic(float t, float a, float p) {
    float s;
    ElasticShape(a, p, s);
    t -= 1;
    return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / p));
}
float OutElastic(float t, float a, float p) {
    float s;
    ElasticShape(a, p, s);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}
float InOutElastic(float t, float a, float p) {
    float s;
    ElasticShape(a, p, s);
    // u runs from -1 to 1: the wave grows up to the middle and decays after it, and both branches
    // give 0.5 at u = 0.
    float u = 2 * t - 1;
    float wave = std::sin((u - s) * kTwoPi / p);
    if (u < 0) return -0.5f * a * std::pow(2.0f, 10 * u) * wave;
    return 0.5f * a * std::pow(2.0f, -10 * u) * wave + 1;
}

// Indexed by the numeric value of Ease, so the order must match the enum.
const char* const kNames[kEaseCount] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
};

// Keeps letters and digits in lower case, so "OUT_BACK" and "out-back" both become "outback". The
// casts matter because the cctype functions are undefined for negative char values.
std::string Fold(std::string_view s) {
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

float EvaluateEase(Ease ease, float t, float param, float period) {
    // The ends are fixed here because some formulas miss them: InExpo at 0 would give 2^-10, about
    // 0.001.
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    const float back = std::isnan(param) ? kBackOvershoot : param;
    const float amp = std::isnan(param) ? 1.0f : param;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -(std::cos(kPiF * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // The second half mirrors the first: 0.25 gives 0.125 and 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InBack: return (back + 1) * t * t * t - back * t * t;
        case Ease::OutBack: {
            // u is negative, so the squared term lifts the result above 1: with the default
            // overshoot, t = 0.5 gives about 1.088.
            float u = t - 1;
            return 1 + (back + 1) * u * u * u + back * u * u;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the overshoot is enlarged to make up for it:
            // 1.70158 becomes about 2.595, which keeps the excess near 10%.
            float s = back * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((s + 1) * 2 * t - s)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((s + 1) * (t * 2 - 2) + s) + 2) / 2;
        }
        case Ease::InElastic: return InElastic(t, amp, period > 0 ? period : 0.3f);
        case Ease::OutElastic: return OutElastic(t, amp, period > 0 ? period : 0.3f);
        case Ease::InOutElastic: return InOutElastic(t, amp, period > 0 ? period : 0.45f);
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        // Each half is a bounce at half size: t = 0.25 gives (1 - OutBounce(0.5)) / 2, about
        // 0.117.
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a number cast to Ease that matches no enumerator.
    return t;
}

const char* EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[i] : "Linear";
}

// `out` is written only on a match, so a caller's default survives an unknown name.
bool ParseEase(std::string_view name, Ease& out) {
    std::string key = Fold(name);
    for (int i = 0; i < kEaseCount; ++i)
        if (Fold(kNames[i]) == key) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

}  // namespace pd
