#pragma once
// Owns and runs every tween of one world, in the tweens step of the frame.
//
//   World world;
//   TweenManager tweens(world);   // declare after the world: it must go first
//
// A tween whose target (or linked object) is destroyed dies quietly: no callback at all.
// Killed tweens never call OnComplete. Finished tweens free their slot at the end of the
// tweens step; their handles read inactive at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace pd {

namespace tween_detail {
struct Tween;
enum class Kind : uint8_t;
}  // namespace tween_detail

class TweenManager : public WorldService {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of a world; null if it has none.
    static TweenManager* Of(const World& world);

    // Each returns how many tweens it touched. complete = jump to the end and call
    // OnComplete first (tweens that loop forever are just killed).
    int Kill(const Object* target, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);
    int Complete(const Object* target);
    int Pause(const Object* target);
    int Play(const Object* target);
    int PauseAll();
    int PlayAll();
    bool IsTweening(const Object* target) const;
    // Tweens alive at top level (a sequence counts once).
    int ActiveCount() const;

    // Ease of new tweens (sequences start Linear).
    void SetDefaultEase(Ease e) { defaultEase_ = e; }
    Ease defaultEase() const { return defaultEase_; }

    // WorldService
    void OnPhase(FramePhase phase) override;
    void OnWorldClear() override;

    // ---- for the helpers in Tweens.h and the handles
    TweenHandle Create(tween_detail::Kind kind, ObjectId target, float duration, tween_detail::Tween** out);
    tween_detail::Tween* Find(uint32_t slot, uint32_t gen) const;
    World& world() { return world_; }

private:
    friend class TweenHandle;
    using Tween = tween_detail::Tween;

    bool Alive(const Tween& t) const;
    GameObject* TargetObject(const Tween& t) const;
    Tween& Root(Tween& t);
    void UpdateRoot(Tween& t, float gameDt, float realDt);
    void Advance(Tween& t, double dt);
    void Begin(Tween& t);
    void Capture(Tween& t);
    void Goto(Tween& t, double pos, bool fire);
    void Render(Tween& t, double pos);
    void RenderSequence(Tween& s, double pos);
    void Span(Tween& s, double from, double to);
    void Rewind(Tween& s);
    void MakeFrom(Tween& t, bool relative);
    void KillTween(Tween& t, bool complete);
    void MarkDead(Tween& t);
    void DieQuietly(Tween& t);
    void Call(std::function<void()>& fn);
    bool AddToSequence(uint32_t seqSlot, uint32_t childSlot, double at);
    void Compact();
    void Free(uint32_t slot);
    void Unlist(ObjectId target, uint32_t slot);
    void Retarget(uint32_t slot, ObjectId target);
    int SetPaused(ObjectId target, bool paused);
    // Runs fn on each live top-level tween of one target (none: of all), in the order they
    // were made; returns how many fn counted.
    template <class Fn> int EachTopLevel(ObjectId target, Fn&& fn) const;

    World& world_;
    std::vector<std::unique_ptr<Tween>> slots_;  // slot 0 is never used; objects never move
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  // top-level tweens in the order they were made
    // Slots by target, so one object's tweens are found without walking them all.
    std::unordered_map<ObjectId, std::vector<uint32_t>, ObjectIdHash> byTarget_;
    unsigned long long serial_ = 0;
    Ease defaultEase_ = Ease::OutQuad;
    bool inFrame_ = false;
    bool tweensDone_ = false;  // this frame's tweens step has run
    bool updating_ = false;
    int callbackDepth_ = 0;
};

}  // namespace pd
