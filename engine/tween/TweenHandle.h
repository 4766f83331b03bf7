#pragma once
// A light handle to a tween owned by the TweenManager. Copy it freely; once the tween has
// finished or was killed every call does nothing and the queries read false/0.
//
//   Tweens::Move(transform, {0, 2, 0}, 0.75f).SetEase(Ease::OutBack).OnComplete([] { ... });
//
// Settings (ease, delay, loops, relative, From) belong before the tween starts playing.
// Tweens placed in a sequence are driven by it: their own Pause/Play/Kill do nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace pd {

class AnimationCurve;
class GameObject;
class Object;
class TweenManager;

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenManager* manager, uint32_t slot, uint32_t gen) : m_(manager), slot_(slot), gen_(gen) {}

    // ---- settings
    TweenHandle& SetEase(Ease ease);
    // overshootOrAmplitude: Back's overshoot or Elastic's amplitude; period: Elastic's.
    TweenHandle& SetEase(Ease ease, float overshootOrAmplitude, float period = 0);
    // An authored curve over 0..its last key time, read as the eased progress.
    TweenHandle& SetEase(const AnimationCurve& curve);
    TweenHandle& SetDelay(float seconds);
    // loops: how many times it plays (-1 = forever).
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the value the tween starts at.
    TweenHandle& SetRelative(bool relative = true);
    // Plays from the given value to the current one; jumps to the given value now.
    TweenHandle& From(bool relative = false);
    // True: runs on real time, so it plays on while the game is paused.
    TweenHandle& SetUpdate(bool realtime);
    TweenHandle& SetId(std::string id);
    TweenHandle& SetId(long long id);
    // What Kill-by-target finds it by (transform tweens already target their object).
    TweenHandle& SetTarget(const Object* target);
    // Ties the tween's life to an object: it dies quietly with it.
    TweenHandle& SetLink(const GameObject* object, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);

    // ---- callbacks (one of each; setting again replaces)
    TweenHandle& OnStart(std::function<void()> fn);         // after the delay, once
    TweenHandle& OnUpdate(std::function<void()> fn);        // every update that moves it
    TweenHandle& OnStepComplete(std::function<void()> fn);  // at the end of each loop
    TweenHandle& OnComplete(std::function<void()> fn);      // at the natural end; never when killed
    TweenHandle& OnKill(std::function<void()> fn);          // when it goes, killed or completed
    // The same, run only while owner lives: a completion that calls into its owner needs no
    // check of its own, and a destroyed owner's completion is skipped.
    TweenHandle& OnComplete(const Object* owner, std::function<void()> fn);

    // ---- sequences (on a handle from Tweens::Sequence(world()), before it starts playing)
    // At the end of the sequence so far.
    TweenHandle& Append(TweenHandle tween);
    // At the same start as the last appended or inserted tween.
    TweenHandle& Join(TweenHandle tween);
    TweenHandle& Insert(float at, TweenHandle tween);
    TweenHandle& AppendInterval(float seconds);
    TweenHandle& AppendCallback(std::function<void()> fn);
    TweenHandle& InsertCallback(float at, std::function<void()> fn);

    // ---- control
    TweenHandle& Pause();
    TweenHandle& Play();
    TweenHandle& TogglePause();
    // Jumps to the end, calls OnComplete, then goes. Endless loops cannot complete.
    void Complete();
    // Goes now; OnComplete runs only when complete is true and the tween can complete.
    void Kill(bool complete = false);

    // ---- queries
    bool IsActive() const;
    bool IsPlaying() const;  // active and not paused (delays count as playing)
    // One loop, or all loops (infinity for endless ones).
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

    bool operator==(const TweenHandle&) const = default;
    uint32_t slot() const { return slot_; }

private:
    TweenManager* m_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace pd
