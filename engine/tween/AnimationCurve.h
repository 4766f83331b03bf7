#pragma once
// An authored curve: keyframes with in/out tangents, evaluated as cubic Hermite segments.
// Before the first key and after the last the curve holds the end values. An infinite
// tangent makes a step (the segment keeps its first key's value).
#include <vector>

namespace pd {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving it
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

    // Keys in time order (templates store them so; AddKey keeps the order).
    std::vector<Keyframe> keys;

    float Evaluate(float time) const;
    void AddKey(Keyframe k);
    bool empty() const { return keys.empty(); }
    // Time of the last key (0 without keys): a curve used as an ease spans 0..this.
    float Duration() const { return keys.empty() ? 0.0f : keys.back().time; }

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: slow in, slow out.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
};

}  // namespace pd
