/*
 * Turns each factory call into a record made by the world's TweenManager, fills in the fields its
 * kind needs and hands back the handle. Transform calls go through OnTransform, which finds the
 * world from the transform's object; value calls go through OnValue, which takes typed getters and
 * setters already wrapped as functions on V4. A failed check gives an empty handle and leaves the
 * caller's record pointer null, so callers that set further fields test that pointer first. The
 * calls that kill, complete, pause, play or query look the manager up without logging and report 0
 * or false when there is none.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Signal.h"
#include "engine/tween/TweenData.h"
#include "engine/tween/TweenManager.h"

namespace pd::Tweens {

using tween_detail::Kind;
using tween_detail::Tween;
using tween_detail::V4;

namespace {
// Logs for a null world as well as for one without a manager, so the makers below only have to
// test for null.
TweenManager* Manager(const World* world) {
    TweenManager* m = world ? TweenManager::Of(*world) : nullptr;
    if (!m) Log::Error("tween not made: the world has no TweenManager");
    return m;
}

TweenManager* ManagerOf(const Object* target) {
    const World* w = target ? target->owningWorld() : nullptr;
    return w ? TweenManager::Of(*w) : nullptr;
}

// Transform tweens are created under the object's id, not the transform's, so the Transform
// overloads below must translate before they search.
const Object* TargetOf(const Transform* t) {
    return t ? t->gameObject() : nullptr;
}

// axes is a bit mask of the components to drive, and the default 7 is kX | kY | kZ. *out is
// written only on success, so the caller's pointer must start out null.
TweenHandle OnTransform(Transform* t, Kind kind, V4 end, float duration, uint8_t axes = 7, Tween** out = nullptr) {
    if (!t || !t->gameObject()->IsAlive()) {
        Log::Warning("tween not made: its transform is missing or destroyed");
        return {};
    }
    TweenManager* m = Manager(t->gameObject()->owningWorld());
    if (!m) return {};
    Tween* tw = nullptr;
    TweenHandle h = m->Create(kind, t->gameObject()->Id(), duration, &tw);
    tw->input = end;
    tw->axes = axes;
    if (out) *out = tw;
    return h;
}

// Without a target the tween runs on the given world.
TweenHandle OnValue(const World* world, const Object* target, Kind kind, std::function<V4()> get,
                    std::function<void(const V4&)> set, V4 end, float duration) {
    // A null target passes this test and falls back on world. To and Fade pass a null world, so
    // without a target they end in Manager's error and an empty handle.
    if (target && !target->IsAlive()) {
        Log::Warning("tween not made: its target is destroyed");
        return {};
    }
    TweenManager* m = Manager(target ? target->owningWorld() : world);
    if (!m) return {};
    Tween* tw = nullptr;
    TweenHandle h = m->Create(kind, target ? target->Id() : ObjectId{}, duration, &tw);
    tw->input = end;
    tw->get = std::move(get);
    tw->set = std::move(set);
    return h;
}

constexpr uint8_t kX = 1, kY = 2, kZ = 4;
}  // namespace

TweenHandle Move(Transform* t, Vec3 end, float duration) {
    return OnTransform(t, Kind::Position, end, duration);
}
// The zeros for y and z are fillers, not a destination: the mask kX names x as the one axis to
// drive.
TweenHandle MoveX(Transform* t, float end, float duration) {
    return OnTransform(t, Kind::Position, Vec3{end, 0, 0}, duration, kX);
}
TweenHandle MoveY(Transform* t, float end, float duration) {
    return OnTransform(t, Kind::Position, Vec3{0, end, 0}, duration, kY);
}
TweenHandle MoveZ(Transform* t, float end, float duration) {
    return OnTransform(t, Kind::Position, Vec3{0, 0, end}, duration, kZ);
}
TweenHandle LocalMove(Transform* t, Vec3 end, float duration) {
    return OnTransform(t, Kind::LocalPosition, end, duration);
}
TweenHandle LocalMoveX(Transform* t, float end, float duration) {
    return OnTransform(t, Kind::LocalPosition, Vec3{end, 0, 0}, duration, kX);
}
TweenHandle LocalMoveY(Transform* t, float end, float duration) {
    return OnTransform(t, Kind::LocalPosition, Vec3{0, end, 0}, duration, kY);
}
TweenHandle LocalMoveZ(Transform* t, float end, float duration) {
    return OnTransform(t, Kind::LocalPosition, Vec3{0, 0, end}, duration, kZ);
}
TweenHandle Scale(Transform* t, Vec3 end, float duration) {
    return OnTransform(t, Kind::Scale, end, duration);
}
TweenHandle Scale(Transform* t, float uniformEnd, float duration) {
    return OnTransform(t, Kind::Scale, Vec3{uniformEnd, uniformEnd, uniformEnd}, duration);
}

// The mode is written to the record after creation because OnTransform has no parameter for it; tw
// is still null when nothing was made.
TweenHandle Rotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode) {
    Tween* tw = nullptr;
    TweenHandle h = OnTransform(t, Kind::Rotation, endEuler, duration, 7, &tw);
    if (tw) tw->rotateMode = mode;
    return h;
}
TweenHandle LocalRotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode) {
    Tween* tw = nullptr;
    TweenHandle h = OnTransform(t, Kind::LocalRotation, endEuler, duration, 7, &tw);
    if (tw) tw->rotateMode = mode;
    return h;
}

// An infinite or NaN power becomes a height of 0 and a count below 1 becomes one jump, so the
// record holds usable numbers whatever was passed.
static TweenHandle MakeJump(Transform* t, Kind kind, Vec3 end, float power, int count, float duration) {
    Tween* tw = nullptr;
    TweenHandle h = OnTransform(t, kind, end, duration, 7, &tw);
    if (tw) {
        tw->jumpPower = std::isfinite(power) ? power : 0;
        tw->jumpCount = std::max(1, count);
    }
    return h;
}
TweenHandle Jump(Transform* t, Vec3 end, float power, int count, float duration) {
    return MakeJump(t, Kind::Jump, end, power, count, duration);
}
TweenHandle LocalJump(Transform* t, Vec3 end, float power, int count, float duration) {
    return MakeJump(t, Kind::LocalJump, end, power, count, duration);
}

// Works out the whole shake up front in two parallel arrays: shakeEnds[i] is the fraction of the
// duration at which leg i ends, shakeOffsets[i] the Euler offset reached there. The random draws
// all happen in this call, so the result depends on the state of Random at creation, not during
// playback.
TweenHandle ShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    Tween* tw = nullptr;
    TweenHandle h = OnTransform(t, Kind::ShakeRotation, Vec3{}, duration, 7, &tw);
    if (!tw) return h;
    const float d = static_cast<float>(tw->duration);
    // Vibrato times seconds, cut to a whole number, but at least 2: the last leg returns to rest,
    // so one more is needed to swing out. Vibrato 10 over 0.5 s gives 5 legs; over 0.15 s it gives
    // 1, raised to 2.
    const size_t n = static_cast<size_t>(std::max(2, static_cast<int>(static_cast<float>(std::max(1, vibrato)) * d)));
    const float nf = static_cast<float>(n);
    // Scales 0..180 to 0..1. The default 90 gives 0.5, so a swing reaches between half and all of
    // its limit.
    const float rnd = std::clamp(std::isfinite(randomness) ? randomness : 0.0f, 0.0f, 180.0f) / 180.0f;
    const Vec3 s{std::fabs(strength.x), std::fabs(strength.y), std::fabs(strength.z)};
    // Leg lengths: even, or growing so the swings slow down as they die out.
    std::vector<float> len(n);
    float sum = 0;
    // With fadeOut and n = 4 the lengths are 0.25, 0.5, 0.75 and 1, summing to 2.5; dividing by
    // that sum below gives the ends 0.1, 0.3, 0.6 and 1.
    for (size_t i = 0; i < n; ++i) sum += len[i] = fadeOut ? static_cast<float>(i + 1) / nf : 1.0f / nf;
    tw->shakeEnds.resize(n);
    float acc = 0;
    for (size_t i = 0; i < n; ++i) tw->shakeEnds[i] = (acc += len[i] / sum);
    // Rounding can leave the running sum slightly off 1, so the last end is pinned to finish
    // exactly with the tween.
    tw->shakeEnds[n - 1] = 1;
    // Each axis swings to the other side every leg, by a random share of what is left.
    tw->shakeOffsets.resize(n);
    float sign[3] = {Random::Value() < 0.5f ? -1.0f : 1.0f, Random::Value() < 0.5f ? -1.0f : 1.0f,
                     Random::Value() < 0.5f ? -1.0f : 1.0f};
    for (size_t i = 0; i + 1 < n; ++i) {
        // The first swing has full strength; with n = 4 the next two are limited to 0.75 and 0.5
        // of it.
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / nf : 1.0f;
        float v[3];
        const float limit[3] = {s.x, s.y, s.z};
        for (int a = 0; a < 3; ++a) {
            const float amount = 1.0f - rnd * Random::Value();
            v[a] = sign[a] * limit[a] * fade * amount;
            sign[a] = -sign[a];
        }
        tw->shakeOffsets[i] = {v[0], v[1], v[2]};
    }
    // A zero offset on the last leg is what brings the shake back to its starting rotation.
    tw->shakeOffsets[n - 1] = {};
    return h;
}

TweenHandle ShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeRotation(t, duration, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

// type_identity_t keeps the getter and setter out of template deduction, so T comes from end alone
// and plain lambdas can be passed. An int end such as 1 does not satisfy TweenValue; write 1.0f.
template <TweenValue T> TweenHandle To(const Object* target, std::type_identity_t<std::function<T()>> getter,
                                       std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    // Tested before wrapping, because the lambdas built below are never empty and would hide a
    // missing function until it was called.
    if (!getter || !setter) {
        Log::Warning("tween not made: To needs a getter and a setter");
        return {};
    }
    Kind kind;
    if constexpr (std::is_same_v<T, float>) kind = Kind::Float;
    else if constexpr (std::is_same_v<T, Vec2>) kind = Kind::Vec2;
    else if constexpr (std::is_same_v<T, Vec3>) kind = Kind::Vec3;
    else kind = Kind::Color;
    auto get = [g = std::move(getter)]() -> V4 { return V4(g()); };
    auto set = [s = std::move(setter)](const V4& v) {
        if constexpr (std::is_same_v<T, float>) s(v.x);
        else if constexpr (std::is_same_v<T, Vec2>) s(v.vec2());
        else if constexpr (std::is_same_v<T, Vec3>) s(v.vec3());
        else s(v.color());
    };
    return OnValue(nullptr, target, kind, std::move(get), std::move(set), V4(end), duration);
}

// The template's body is in this source file, so each type that TweenValue admits is instantiated
// here. A new type needs a line here and its own branches above, where the last else takes
// whatever is left as Color.
template TweenHandle To<float>(const Object*, std::function<float()>, std::function<void(float)>, float, float);
template TweenHandle To<Vec2>(const Object*, std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template TweenHandle To<Vec3>(const Object*, std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template TweenHandle To<Color>(const Object*, std::function<Color()>, std::function<void(Color)>, Color, float);

// The getter and setter carry the whole colour while the end is a lone float, so the kind must be
// Fade rather than Color for the end to be read as an alpha.
TweenHandle Fade(const Object* target, std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                 float duration) {
    if (!getter || !setter) {
        Log::Warning("tween not made: Fade needs a getter and a setter");
        return {};
    }
    auto get = [g = std::move(getter)]() -> V4 { return V4(g()); };
    auto set = [s = std::move(setter)](const V4& v) { s(v.color()); };
    return OnValue(nullptr, target, Kind::Fade, std::move(get), std::move(set), V4(endAlpha), duration);
}

// The getter returns the captured from, so the start value is the same whenever it is read. An
// empty onValue gives an empty handle without a log line.
TweenHandle Virtual(World& world, float from, float to, float duration, std::function<void(float)> onValue) {
    if (!onValue) return {};
    auto get = [from]() -> V4 { return V4(from); };
    auto set = [s = std::move(onValue)](const V4& v) { s(v.x); };
    return OnValue(&world, nullptr, Kind::Float, std::move(get), std::move(set), V4(to), duration);
}

// The interval itself has length 0; the whole wait is the delay, after which completion runs the
// callback.
TweenHandle DelayedCall(World& world, float delay, std::function<void()> callback, bool realtime) {
    TweenManager* m = Manager(&world);
    if (!m) return {};
    TweenHandle h = m->Create(Kind::Interval, ObjectId{}, 0, nullptr);
    h.SetDelay(delay).SetUpdate(realtime).OnComplete(std::move(callback));
    return h;
}

// OwnedBy ties the callback to owner, but the tween is still made without a target, so cancel it
// through the returned handle rather than with Kill(owner). A null owner gives an empty handle,
// unlogged.
TweenHandle DelayedCall(const Object* owner, float delay, std::function<void()> callback, bool realtime) {
    World* w = owner ? owner->owningWorld() : nullptr;
    if (!w) return {};
    return DelayedCall(*w, delay, OwnedBy(owner, std::move(callback)), realtime);
}

TweenHandle Sequence(World& world) {
    TweenManager* m = Manager(&world);
    if (!m) return {};
    return m->Create(Kind::Sequence, ObjectId{}, 0, nullptr);
}

int Kill(const Object* target, bool complete) {
    TweenManager* m = ManagerOf(target);
    return m ? m->Kill(target, complete) : 0;
}
// A null transform becomes a null object, for which ManagerOf finds no manager, so the count is 0.
int Kill(const Transform* target, bool complete) {
    return Kill(TargetOf(target), complete);
}
int KillById(World& world, std::string_view id, bool complete) {
    TweenManager* m = TweenManager::Of(world);
    return m ? m->KillById(id, complete) : 0;
}
int KillAll(World& world, bool complete) {
    TweenManager* m = TweenManager::Of(world);
    return m ? m->KillAll(complete) : 0;
}
int Complete(const Object* target) {
    TweenManager* m = ManagerOf(target);
    return m ? m->Complete(target) : 0;
}
int Complete(const Transform* target) {
    return Complete(TargetOf(target));
}
int Pause(const Object* target) {
    TweenManager* m = ManagerOf(target);
    return m ? m->Pause(target) : 0;
}
int Play(const Object* target) {
    TweenManager* m = ManagerOf(target);
    return m ? m->Play(target) : 0;
}
bool IsTweening(const Object* target) {
    TweenManager* m = ManagerOf(target);
    return m && m->IsTweening(target);
}
bool IsTweening(const Transform* target) {
    return IsTweening(TargetOf(target));
}

}  // namespace pd::Tweens
