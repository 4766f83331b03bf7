#pragma once
// Making tweens. Each call returns a handle to a playing tween on the TweenManager of its
// target's world (an empty handle, logged, when there is none or the target is missing).
// The few calls without a target (Virtual, DelayedCall, Sequence, KillById, KillAll) take the
// world first; a component passes world().
//
//   Tweens::Move(transform, {0, 2, 0}, 0.75f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   auto s = Tweens::Sequence(world());
//   s.Append(Tweens::Scale(t, 1.2f, 0.2f)).Append(Tweens::Scale(t, 1.0f, 0.2f)).AppendCallback([] { ... });
//
// Transform tweens target the transform's object: Kill(transform) or Kill(gameObject) stops
// them. Other modules tween their own properties through To (image colour, group alpha,
// fill amount, anchored position, camera size, a material's float) with the component as
// target, so the tween dies quietly with it.
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace pd {

class Object;
class Transform;
class World;

template <class T>
concept TweenValue =
    std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Color>;

namespace Tweens {

// ---- transforms
TweenHandle Move(Transform* t, Vec3 end, float duration);
TweenHandle MoveX(Transform* t, float end, float duration);
TweenHandle MoveY(Transform* t, float end, float duration);
TweenHandle MoveZ(Transform* t, float end, float duration);
TweenHandle LocalMove(Transform* t, Vec3 end, float duration);
TweenHandle LocalMoveX(Transform* t, float end, float duration);
TweenHandle LocalMoveY(Transform* t, float end, float duration);
TweenHandle LocalMoveZ(Transform* t, float end, float duration);
TweenHandle Scale(Transform* t, Vec3 end, float duration);
TweenHandle Scale(Transform* t, float uniformEnd, float duration);
// Euler degrees. Fast takes the short way round each axis; FastBeyond360 turns exactly the
// given angles (720 from 0 is two full turns).
TweenHandle Rotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
// Hops to end in count jumps, each rising power above the straight path; lands exactly.
TweenHandle Jump(Transform* t, Vec3 end, float power, int count, float duration);
TweenHandle LocalJump(Transform* t, Vec3 end, float power, int count, float duration);
// Shakes the local rotation back and forth, vibrato times a second, never past strength
// (degrees per axis), and settles exactly on the rotation it started from. randomness
// (0..180) varies each swing; fadeOut lets the swings die down. Repeatable with the seed.
TweenHandle ShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true);
TweenHandle ShakeRotation(Transform* t, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true);

// ---- any property: getter and setter of a float, Vec2, Vec3 or Color on target. The tween
// checks the target each update and dies quietly once it is destroyed, before calling either.
template <TweenValue T> TweenHandle To(const Object* target, std::type_identity_t<std::function<T()>> getter,
                                       std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
// Only the alpha of a colour property; the other channels stay as the getter reads them.
TweenHandle Fade(const Object* target, std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                 float duration);
// A bare value from..to handed to onValue each update (no target).
TweenHandle Virtual(World& world, float from, float to, float duration, std::function<void(float)> onValue);
// Calls back after delay seconds (game time unless realtime); kill it to cancel.
TweenHandle DelayedCall(World& world, float delay, std::function<void()> callback, bool realtime = false);
// The same, called only while owner lives.
TweenHandle DelayedCall(const Object* owner, float delay, std::function<void()> callback, bool realtime = false);
TweenHandle Sequence(World& world);

// ---- by target, by id, all (counts of tweens touched)
int Kill(const Object* target, bool complete = false);
int Kill(const Transform* target, bool complete = false);
int KillById(World& world, std::string_view id, bool complete = false);
int KillAll(World& world, bool complete = false);
int Complete(const Object* target);
int Complete(const Transform* target);
int Pause(const Object* target);
int Play(const Object* target);
bool IsTweening(const Object* target);
bool IsTweening(const Transform* target);

}  // namespace Tweens
}  // namespace pd
