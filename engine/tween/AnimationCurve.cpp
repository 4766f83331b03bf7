/*
 * Samples a keyframe curve by finding the two keys around a time and blending their values and
 * tangents with the cubic Hermite weights. The factories build two-key curves whose tangents make
 * that same blend give a straight line, an S shape or a flat value.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace pd {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (std::isnan(time) || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Linear scan: curves are a handful of keys, and a badly ordered authored curve still
    // gives an answer instead of undefined behaviour.
    size_t i = 1;
    while (i < keys.size() && keys[i].time < time) ++i;
    if (i >= keys.size()) return keys.back().value;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    float dt = b.time - a.time;
    // Written negated so that a NaN key time, which stops the scan above, ends here too.
    if (!(dt > 0)) return b.value;
    float m0 = a.outTangent * dt;
    float m1 = b.inTangent * dt;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Halfway (s = 0.5) the weights are 0.5, 0.125, 0.5 and -0.125, so EaseInOut from 0 to 1 gives
    // 0.5.
    return h00 * a.value + h10 * m0 + h01 * b.value + h11 * m1;
}

void AnimationCurve::AddKey(Keyframe k) {
    // A key whose time is already present goes after its equals.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), k.time, [](float t, const Keyframe& key) { return t < key.time; });
    keys.insert(it, k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

}  // namespace pd
