#pragma once
// Inside of a tween: shared by the manager and the helpers that build tweens. Not for game code.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace pd::tween_detail {

enum class Kind : uint8_t {
    Position,
    LocalPosition,
    Scale,
    Rotation,
    LocalRotation,
    Jump,
    LocalJump,
    ShakeRotation,
    Float,
    Vec2,
    Vec3,
    Color,
    Fade,
    Interval,
    Sequence,
};

// Every tweened value fits four floats.
struct V4 {
    float x = 0, y = 0, z = 0, w = 0;
    V4() = default;
    V4(float a, float b = 0, float c = 0, float d = 0) : x(a), y(b), z(c), w(d) {}
    V4(pd::Vec2 v) : x(v.x), y(v.y) {}
    V4(pd::Vec3 v) : x(v.x), y(v.y), z(v.z) {}
    V4(pd::Color c) : x(c.r), y(c.g), z(c.b), w(c.a) {}
    pd::Vec2 vec2() const { return {x, y}; }
    pd::Vec3 vec3() const { return {x, y, z}; }
    pd::Color color() const { return {x, y, z, w}; }
    V4 operator+(const V4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    V4 operator-(const V4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    V4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    // Exact at both ends, so a finished tween sits exactly on its end value.
    static V4 Lerp(const V4& a, const V4& b, float e) {
        float u = 1 - e;
        return {a.x * u + b.x * e, a.y * u + b.y * e, a.z * u + b.z * e, a.w * u + b.w * e};
    }
};

struct SeqItem {
    uint32_t slot = 0;  // the child tween; 0 = a callback
    double at = 0;
    std::function<void()> callback;
    bool fired = false;  // callback passed (in the current direction)
    bool done = false;   // child finished in this loop
};

struct Tween {
    uint32_t gen = 1;
    bool inUse = false;
    bool dead = false;
    bool paused = false;
    bool started = false;      // delay over, OnStart called
    bool valuesReady = false;  // start and end values captured
    bool completed = false;
    bool realtime = false;
    bool relative = false;
    bool skipFirstDt = false;  // made during this frame, before the tweens step
    Kind kind = Kind::Interval;
    ObjectId target;
    ObjectId link;
    LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;
    uint32_t parent = 0;  // sequence slot; 0 = top level
    std::string id;
    unsigned long long serial = 0;  // order of making

    // time
    double duration = 0;
    double delay = 0;
    double delayLeft = 0;
    double pos = 0;  // seconds into the tween, loops included, delay excluded
    int loops = 1;   // -1 = forever
    LoopType loopType = LoopType::Restart;
    long long loopsDone = 0;

    // ease
    Ease ease = Ease::OutQuad;
    float easeParam = std::numeric_limits<float>::quiet_NaN();
    float easePeriod = 0;
    std::shared_ptr<const AnimationCurve> curve;

    // values
    V4 input;  // the end value as given
    V4 start, end, change;
    uint8_t axes = 7;  // x, y, z bits written by position tweens
    RotateMode rotateMode = RotateMode::Fast;
    float jumpPower = 0;
    int jumpCount = 1;
    std::vector<pd::Vec3> shakeOffsets;  // last one is zero
    std::vector<float> shakeEnds;        // cumulative 0..1
    std::function<V4()> get;
    std::function<void(const V4&)> set;

    // callbacks
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // sequence
    std::vector<SeqItem> items;
    double lastInsertAt = 0;
    double seqLocal = 0;
    long long seqLoop = 0;
    bool itemsSorted = true;

    double Full() const {
        if (loops < 0) return std::numeric_limits<double>::infinity();
        return duration * loops;
    }
};

struct LoopPoint {
    long long loop = 0;
    double fraction = 0;  // 0..1 into that loop
    bool backward = false;
};

inline LoopPoint Locate(const Tween& t, double pos) {
    LoopPoint lp;
    const double full = t.Full();
    if (t.duration <= 0 || (t.loops >= 0 && pos >= full)) {
        lp.loop = t.loops > 0 ? t.loops - 1 : 0;
        lp.fraction = 1;
    } else {
        lp.loop = static_cast<long long>(std::floor(pos / t.duration));
        lp.fraction = std::clamp((pos - static_cast<double>(lp.loop) * t.duration) / t.duration, 0.0, 1.0);
    }
    lp.backward = t.loopType == LoopType::Yoyo && (lp.loop % 2) == 1;
    return lp;
}

}  // namespace pd::tween_detail
