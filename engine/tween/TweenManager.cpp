/*
 * Moves tweens along their timelines and writes the results to objects or setters. Each tweens
 * step walks active_: UpdateRoot picks the clock, Advance uses up the delay, and Goto renders the
 * new position and then fires callbacks. Rendering a sequence runs Span, which calls Goto on its
 * children, so nested tweens take the same path. Death comes in two stages: MarkDead flags the
 * tween and makes its handles stale, and Compact frees the slot later, when no loop or callback
 * still holds a reference to it. Callbacks may kill or create tweens, so code that runs one checks
 * dead afterwards and loops by index.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenData.h"

namespace pd {

using tween_detail::Kind;
using tween_detail::Locate;
using tween_detail::LoopPoint;
using tween_detail::SeqItem;
using tween_detail::V4;

namespace {
// Times are summed in double from float frame steps; this absorbs a float step's rounding.
constexpr double kSlack = 1e-6;

// fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350 becomes
// -10 and -190 becomes 170.
float Wrap180(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

// A curve replaces the ease. Its keys run to its own last time, so progress 0.5 on a curve 2 long
// reads it at time 1.
float EaseAt(const tween_detail::Tween& t, double f) {
    if (t.curve) return t.curve->Evaluate(static_cast<float>(f) * t.curve->Duration());
    return EvaluateEase(t.ease, static_cast<float>(f), t.easeParam, t.easePeriod);
}

// Full() returns the loop count directly, so rounding in the division cannot lose the last loop.
// Before that, the slack lets 1.9999995 loops count as 2.
long long LoopsDone(const tween_detail::Tween& t, double pos) {
    if (t.loops >= 0 && pos >= t.Full()) return t.loops;
    if (t.duration <= 0) return 0;
    return static_cast<long long>(std::floor(pos / t.duration + kSlack));
}

float OutQuad(float s) {
    return 1 - (1 - s) * (1 - s);
}
}  // namespace

// ---------------------------------------------------------------- life

TweenManager::TweenManager(World& world) : world_(world) {
    // Slot 0 stays a null entry, so 0 can mean "no tween" in handles, in parent and in sequence
    // items.
    slots_.resize(1);
    slots_.reserve(256);
    active_.reserve(256);
    world_.AddService(this);
}

TweenManager::~TweenManager() {
    // Marks what is left dead without running OnKill; children are reached through their sequence.
    for (uint32_t s : active_)
        if (slots_[s] && slots_[s]->inUse && !slots_[s]->dead) DieQuietly(*slots_[s]);
    world_.RemoveService(this);
}

TweenManager* TweenManager::Of(const World& world) {
    return world.GetService<TweenManager>();
}

// A reused slot keeps the generation Free left in it, so handles to its former tween do not match
// the new one. The pointer given through out stays valid when slots_ grows, because the vector
// holds pointers.
TweenHandle TweenManager::Create(Kind kind, ObjectId target, float duration, Tween** out) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<Tween>());
    }
    Tween& t = *slots_[slot];
    t.inUse = true;
    t.kind = kind;
    t.target = target;
    t.duration = duration > 0 ? duration : 0;  // also catches NaN
    t.ease = kind == Kind::Sequence ? Ease::Linear : defaultEase_;
    // True from the Input phase until the tweens step ends, including for tweens made by callbacks
    // within the step. One made later takes the whole delta of the next step.
    t.skipFirstDt = inFrame_ && !tweensDone_;
    t.serial = ++serial_;
    active_.push_back(slot);
    if (target) byTarget_[target].push_back(slot);
    if (out) *out = &t;
    return TweenHandle(this, slot, t.gen);
}

tween_detail::Tween* TweenManager::Find(uint32_t slot, uint32_t gen) const {
    if (slot == 0 || slot >= slots_.size() || !slots_[slot]) return nullptr;
    Tween* t = slots_[slot].get();
    return t->inUse && !t->dead && t->gen == gen ? t : nullptr;
}

// Unlist needs the old target and the recursion needs the old items, so both are dealt with around
// the reset that wipes them.
void TweenManager::Free(uint32_t slot) {
    Tween& t = *slots_[slot];
    if (!t.inUse) return;
    Unlist(t.target, slot);
    std::vector<SeqItem> items = std::move(t.items);
    // One life costs one generation. MarkDead has already raised it for a dead tween: killed at 4
    // it becomes 5, and stays 5 here.
    const uint32_t gen = t.gen + (t.dead ? 0 : 1);
    t = Tween{};
    t.gen = gen;
    free_.push_back(slot);
    for (const SeqItem& it : items)
        if (it.slot) Free(it.slot);
}

// Filters active_ in place and keeps its order. Entries shift and freed tweens are reset, so this
// must not run while a loop over active_ or a tween's callback is in progress.
void TweenManager::Compact() {
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        const uint32_t s = active_[r];
        Tween& t = *slots_[s];
        if (!t.inUse || t.parent != 0) continue;  // freed, or now driven by a sequence
        if (t.dead) {
            Free(s);
            continue;
        }
        active_[w++] = s;
    }
    active_.resize(w);
}

// ---------------------------------------------------------------- targets

void TweenManager::Unlist(ObjectId target, uint32_t slot) {
    if (!target) return;
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    std::vector<uint32_t>& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), slot), v.end());
    // Dropping the empty list keeps the map from filling up with objects that no longer have
    // tweens.
    if (v.empty()) byTarget_.erase(it);
}

void TweenManager::Retarget(uint32_t slot, ObjectId target) {
    Tween& t = *slots_[slot];
    if (t.target == target) return;
    Unlist(t.target, slot);
    t.target = target;
    if (!target) return;
    // Kept in the order the tweens were made, like the top-level list.
    std::vector<uint32_t>& v = byTarget_[target];
    // Create appends with a growing serial, so the list is already sorted: a tween with serial 5
    // goes between 3 and 8.
    auto at = std::upper_bound(v.begin(), v.end(), t.serial,
                               [this](unsigned long long serial, uint32_t s) { return serial < slots_[s]->serial; });
    v.insert(at, slot);
}

template <class Fn> int TweenManager::EachTopLevel(ObjectId target, Fn&& fn) const {
    int n = 0;
    // Index loop with fresh lookups: callbacks may make new tweens, which join the pass.
    for (size_t i = 0;; ++i) {
        uint32_t s = 0;
        if (target) {
            auto it = byTarget_.find(target);
            if (it == byTarget_.end() || i >= it->second.size()) break;
            s = it->second[i];
        } else {
            if (i >= active_.size()) break;
            s = active_[i];
        }
        // Lists may still hold dead tweens and, by target, children of sequences; both are passed
        // over. The method is const but fn gets a mutable tween, since constness does not reach
        // through the slot pointers.
        Tween& t = *slots_[s];
        if (t.inUse && !t.dead && t.parent == 0 && fn(t)) ++n;
    }
    return n;
}

// Looks at the outside objects and not at t.dead. A tween with neither target nor link passes.
bool TweenManager::Alive(const Tween& t) const {
    if (t.target && !world_.Lookup(t.target)) return false;
    if (t.link && !world_.Lookup(t.link)) return false;
    return true;
}

GameObject* TweenManager::TargetObject(const Tween& t) const {
    return static_cast<GameObject*>(world_.Lookup(t.target));
}

// Children die with their whole tree, so Span needs the topmost sequence and not just the direct
// parent.
tween_detail::Tween& TweenManager::Root(Tween& t) {
    Tween* r = &t;
    while (r->parent) r = slots_[r->parent].get();
    return *r;
}

// ---------------------------------------------------------------- frame

void TweenManager::OnPhase(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            // inFrame_ and tweensDone_ together mark the stretch before the tweens step ends,
            // which Create reads to set skipFirstDt.
            inFrame_ = true;
            tweensDone_ = false;
            break;
        case FramePhase::Tweens: {
            updating_ = true;
            const float gdt = world_.time().deltaTime;
            const float rdt = world_.time().unscaledDeltaTime;
            // Index loop: callbacks may make new tweens, which join this pass.
            for (size_t i = 0; i < active_.size(); ++i) {
                // The reference survives callbacks that grow active_ or slots_, because the tween
                // itself does not move.
                Tween& t = *slots_[active_[i]];
                if (!t.inUse || t.dead || t.parent != 0) continue;
                UpdateRoot(t, gdt, rdt);
            }
            updating_ = false;
            tweensDone_ = true;
            Compact();
            break;
        }
        case FramePhase::EndOfFrame: inFrame_ = false; break;
        default: break;
    }
}

void TweenManager::OnWorldClear() {
    for (uint32_t s : active_)
        if (slots_[s]->inUse && !slots_[s]->dead) DieQuietly(*slots_[s]);
    // Inside the update loop or a callback, callers further up still hold references to these
    // tweens. They stay marked dead and a later Compact frees them.
    if (!updating_ && callbackDepth_ == 0) Compact();
}

void TweenManager::UpdateRoot(Tween& t, float gameDt, float realDt) {
    if (t.paused) return;
    if (!Alive(t)) {
        DieQuietly(t);
        return;
    }
    // Alive has just found the linked object, so the lookup below is not null. While that object
    // is inactive the tween stands still, or with KillOnDisable is killed with its OnKill.
    if (t.link && t.linkBehaviour != LinkBehaviour::KillOnDestroy) {
        auto* go = static_cast<GameObject*>(world_.Lookup(t.link));
        if (!go->activeInHierarchy()) {
            if (t.linkBehaviour == LinkBehaviour::KillOnDisable) KillTween(t, false);
            return;
        }
    }
    double dt = t.realtime ? realDt : gameDt;
    if (t.skipFirstDt) {
        // Made earlier in this frame: its clock starts now, not at the frame's start.
        dt = 0;
        t.skipFirstDt = false;
    }
    Advance(t, dt);
}

void TweenManager::Advance(Tween& t, double dt) {
    if (t.delayLeft > 0) {
        t.delayLeft -= dt;
        if (t.delayLeft > kSlack) return;
        // Time left over from the delay goes into the tween: 0.01 left and a step of 0.016 start
        // it at 0.006.
        dt = std::max(0.0, -t.delayLeft);
        t.delayLeft = 0;
    }
    if (!t.started) {
        Begin(t);
        if (t.dead) return;
    }
    const double full = t.Full();
    double p = t.pos + dt;
    // Snaps to the exact end, so a sum that falls a rounding error short does not cost another
    // frame.
    if (p >= full - kSlack) p = full;
    Goto(t, p, true);
    // Goto has already run OnComplete, so this passes false and leaves just OnKill to run.
    if (!t.dead && t.completed) KillTween(t, false);
}

void TweenManager::Begin(Tween& t) {
    // MakeFrom may have captured already. Capturing again would read the value it jumped to, and
    // the tween would go nowhere.
    if (!t.valuesReady) Capture(t);
    // Set before OnStart, so a Complete() from that callback does not begin the tween a second
    // time.
    t.started = true;
    Call(t.onStart);
}

// Runs when play begins, not at creation, so a delayed tween starts from wherever its object is by
// then. MakeFrom is the exception and captures early.
void TweenManager::Capture(Tween& t) {
    t.valuesReady = true;
    auto fromInput = [&](const V4& current) {
        t.start = current;
        t.end = t.relative ? current + t.input : t.input;
    };
    switch (t.kind) {
        case Kind::Position:
        case Kind::Jump:
            if (GameObject* go = TargetObject(t)) fromInput(go->transform()->position());
            break;
        case Kind::LocalPosition:
        case Kind::LocalJump:
            if (GameObject* go = TargetObject(t)) fromInput(go->transform()->localPosition());
            break;
        case Kind::Scale:
            if (GameObject* go = TargetObject(t)) fromInput(go->transform()->localScale());
            break;
        case Kind::Rotation:
        case Kind::LocalRotation: {
            GameObject* go = TargetObject(t);
            if (!go) break;
            Vec3 cur = t.kind == Kind::Rotation ? go->transform()->eulerAngles() : go->transform()->localEulerAngles();
            Vec3 in = t.input.vec3();
            Vec3 change;
            // From 350 to 10, Fast turns +20 and ends at 370, while the other absolute modes turn
            // -340. A relative input is used whole, so 720 makes two full turns.
            if (t.relative) change = in;
            else if (t.rotateMode == RotateMode::Fast)
                change = {Wrap180(in.x - cur.x), Wrap180(in.y - cur.y), Wrap180(in.z - cur.z)};
            else change = in - cur;
            t.start = cur;
            t.end = cur + change;
            break;
        }
        case Kind::ShakeRotation:
            if (GameObject* go = TargetObject(t)) t.start = go->transform()->localEulerAngles();
            break;
        case Kind::Float:
        case Kind::Vec2:
        case Kind::Vec3:
        case Kind::Color:
            if (t.get) fromInput(t.get());
            break;
        case Kind::Fade:
            if (t.get) {
                // The faded channel is w, but it is carried in x, where Render picks it up.
                float a = t.get().w;
                t.start = V4(a);
                t.end = V4(t.relative ? a + t.input.x : t.input.x);
            }
            break;
        case Kind::Interval:
        case Kind::Sequence: break;
    }
    t.change = t.end - t.start;
}

void TweenManager::MakeFrom(Tween& t, bool relative) {
    if (t.kind == Kind::Sequence || t.kind == Kind::Interval || t.kind == Kind::ShakeRotation) {
        Log::Warning("tween: From() does not apply to sequences, intervals or shakes");
        return;
    }
    if (t.started || !Alive(t)) return;
    t.relative = relative;
    // Capture fills in current to input, and the swap reverses it. With 5 now and an input of 2 it
    // plays 2 to 5, or 7 to 5 when relative. The change is then taken again, so incremental loops
    // step in the swapped direction.
    Capture(t);
    std::swap(t.start, t.end);
    t.change = t.end - t.start;
    Render(t, 0);  // shows the start value at once
}

// With fire false it moves and updates the state without callbacks, as Span does when a sequence
// runs backwards.
void TweenManager::Goto(Tween& t, double pos, bool fire) {
    t.pos = pos;
    Render(t, pos);
    if (t.dead) return;
    if (fire) {
        Call(t.onUpdate);
        if (t.dead) return;
    }
    const long long done = LoopsDone(t, pos);
    // A long step can cross several loops, and each gets its own OnStepComplete: going from 0.9 to
    // 3.1 with a duration of 1 fires three times.
    while (t.loopsDone < done) {
        ++t.loopsDone;
        if (fire && t.duration > 0) {
            Call(t.onStepComplete);
            if (t.dead) return;
        }
    }
    if (t.loops >= 0 && pos >= t.Full() && !t.completed) {
        // Set before the callback, so completing the tween again from inside OnComplete does not
        // repeat it.
        t.completed = true;
        if (fire) Call(t.onComplete);
    }
}

void TweenManager::Render(Tween& t, double pos) {
    if (t.kind == Kind::Sequence) {
        RenderSequence(t, pos);
        return;
    }
    if (t.kind == Kind::Interval || !t.valuesReady) return;
    const LoopPoint lp = Locate(t, pos);
    // The fraction is flipped before easing, so the way back retraces the way out.
    const double f = lp.backward ? 1 - lp.fraction : lp.fraction;

    if (t.kind == Kind::ShakeRotation) {
        GameObject* go = TargetObject(t);
        if (!go || t.shakeOffsets.empty()) return;
        // Each leg runs from the previous offset to the next, eased on its own.
        const float ff = static_cast<float>(f);
        // Finds the leg holding ff. With ends 0.5, 0.8 and 1, progress 0.65 is in the second leg
        // and halfway along it.
        size_t i = 0;
        while (i + 1 < t.shakeEnds.size() && ff > t.shakeEnds[i]) ++i;
        const float legStart = i == 0 ? 0.0f : t.shakeEnds[i - 1];
        const float legLen = t.shakeEnds[i] - legStart;
        const float s = legLen > 0 ? std::clamp((ff - legStart) / legLen, 0.0f, 1.0f) : 1.0f;
        const Vec3 a = i == 0 ? Vec3{} : t.shakeOffsets[i - 1];
        const Vec3 b = t.shakeOffsets[i];
        const float e = EvaluateEase(t.ease, s, t.easeParam, t.easePeriod);
        const Vec3 off = a * (1 - e) + b * e;
        go->transform()->SetLocalRotation(Quat::Euler(t.start.vec3() + off));
        return;
    }

    const float e = EaseAt(t, f);
    V4 a = t.start, b = t.end;
    // Each loop begins where the last one ended: for 0 to 10, the loop with index 2 runs from 20
    // to 30.
    if (t.loopType == LoopType::Incremental && lp.loop > 0) {
        V4 step = t.change * static_cast<float>(lp.loop);
        a = a + step;
        b = b + step;
    }
    const V4 v = V4::Lerp(a, b, e);
    switch (t.kind) {
        case Kind::Position:
        case Kind::LocalPosition: {
            GameObject* go = TargetObject(t);
            if (!go) return;
            Transform* tr = go->transform();
            const bool world = t.kind == Kind::Position;
            Vec3 p = v.vec3();
            // Bits 1, 2 and 4 select x, y and z. The other axes are read afresh on each render, so
            // separate tweens can drive different axes of one object.
            if (t.axes != 7) {
                Vec3 cur = world ? tr->position() : tr->localPosition();
                if (!(t.axes & 1)) p.x = cur.x;
                if (!(t.axes & 2)) p.y = cur.y;
                if (!(t.axes & 4)) p.z = cur.z;
            }
            if (world) tr->SetPosition(p);
            else tr->SetLocalPosition(p);
            break;
        }
        case Kind::Scale:
            if (GameObject* go = TargetObject(t)) go->transform()->SetLocalScale(v.vec3());
            break;
        case Kind::Rotation:
            if (GameObject* go = TargetObject(t)) go->transform()->SetRotation(Quat::Euler(v.vec3()));
            break;
        case Kind::LocalRotation:
            if (GameObject* go = TargetObject(t)) go->transform()->SetLocalRotation(Quat::Euler(v.vec3()));
            break;
        case Kind::Jump:
        case Kind::LocalJump: {
            GameObject* go = TargetObject(t);
            if (!go) return;
            // Up and down count hops over the eased progress; each rise is OutQuad, each fall
            // its mirror, so every landing (and the end) sits on the straight line.
            const int legs = 2 * std::max(1, t.jumpCount);
            // With two jumps there are four legs: e = 0.375 gives q = 1.5, halfway down the first
            // fall, where up is 0.75. At e = 1 the leg is held at 3 with s = 1, which lands at 0.
            const float q = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(legs);
            const int leg = std::min(static_cast<int>(std::floor(q)), legs - 1);
            const float s = q - static_cast<float>(leg);
            const float up = (leg % 2 == 0) ? OutQuad(s) : OutQuad(1 - s);
            Vec3 p = v.vec3();
            p.y += t.jumpPower * up;
            if (t.kind == Kind::Jump) go->transform()->SetPosition(p);
            else go->transform()->SetLocalPosition(p);
            break;
        }
        case Kind::Float:
        case Kind::Vec2:
        case Kind::Vec3:
        case Kind::Color:
            if (t.set) t.set(v);
            break;
        case Kind::Fade:
            if (t.get && t.set) {
                // Reads the colour again each time, so changes made to the other channels
                // meanwhile are kept.
                V4 c = t.get();
                c.w = v.x;
                t.set(c);
            }
            break;
        default: break;
    }
}

// ---------------------------------------------------------------- sequences

void TweenManager::RenderSequence(Tween& s, double pos) {
    const LoopPoint lp = Locate(s, pos);
    const double d = s.duration;
    const double f = lp.backward ? 1 - lp.fraction : lp.fraction;
    // The ease bends the sequence's whole timeline; the clamp keeps an overshooting ease within
    // the children's time range.
    const double local = std::clamp(d * static_cast<double>(EaseAt(s, f)), 0.0, d);
    if (lp.loop != s.seqLoop) {
        // Finish the loop we were in, in its own direction, then begin the new one.
        const bool wasBackward = s.loopType == LoopType::Yoyo && (s.seqLoop % 2) == 1;
        // On a restart loop 2 long, going from 1.9 to 2.3 plays 1.9 to 2, rewinds, then plays 0 to
        // 0.3. Without this first part, items near the end would be missed.
        Span(s, s.seqLocal, wasBackward ? 0 : d);
        if (s.dead) return;
        // A yoyo turns round at the edge it has just reached, so its children are already in place
        // and need no rewind.
        if (s.loopType == LoopType::Yoyo) {
            s.seqLocal = wasBackward ? 0 : d;
        } else {
            Rewind(s);
            s.seqLocal = 0;
        }
        s.seqLoop = lp.loop;
    }
    Span(s, s.seqLocal, local);
    if (!s.dead) s.seqLocal = local;
}

void TweenManager::Span(Tween& s, double from, double to) {
    // Sorting waits until the first play. It is stable, so items at the same time run in the order
    // they were added.
    if (!s.itemsSorted) {
        std::stable_sort(s.items.begin(), s.items.end(),
                         [](const SeqItem& a, const SeqItem& b) { return a.at < b.at; });
        s.itemsSorted = true;
    }
    Tween& root = Root(s);
    // Index loops with fresh lookups: callbacks run in between.
    if (to >= from) {
        for (size_t i = 0; i < s.items.size(); ++i) {
            if (s.items[i].at > to + kSlack) break;  // sorted: the rest come later
            if (s.items[i].slot == 0) {
                if (s.items[i].fired) continue;
                s.items[i].fired = true;
                // Moved out so the running function does not depend on the item, then put back
                // below for later loops.
                std::function<void()> fn = std::move(s.items[i].callback);
                ++callbackDepth_;
                if (fn) fn();
                --callbackDepth_;
                if (i < s.items.size() && !s.items[i].callback) s.items[i].callback = std::move(fn);
            } else {
                // A finished child is left alone, so it does not overwrite a later child that
                // drives the same property.
                if (s.items[i].done) continue;
                Tween& c = *slots_[s.items[i].slot];
                if (!Alive(c)) {
                    DieQuietly(root);
                    return;
                }
                // A child at 1 that lasts 0.5 gets 0.5 when the sequence reaches 2, so a big step
                // still brings it exactly to its end.
                const double local = std::clamp(to - s.items[i].at, 0.0, c.Full());
                // Begins in timeline order, after earlier children have rendered, so it captures
                // the values they left behind.
                if (!c.started) {
                    Begin(c);
                    if (root.dead) return;
                }
                Goto(c, local, true);
                if (c.completed) s.items[i].done = true;
            }
            if (root.dead) return;
        }
    } else {
        for (size_t i = s.items.size(); i-- > 0;) {
            if (i >= s.items.size()) continue;
            if (s.items[i].slot == 0) {
                // On the way back a callback runs again once its time is reached. Clearing fired
                // lets the next forward pass run it too.
                if (!s.items[i].fired || s.items[i].at < to - kSlack) continue;
                s.items[i].fired = false;
                std::function<void()> fn = std::move(s.items[i].callback);
                ++callbackDepth_;
                if (fn) fn();
                --callbackDepth_;
                if (i < s.items.size() && !s.items[i].callback) s.items[i].callback = std::move(fn);
            } else {
                Tween& c = *slots_[s.items[i].slot];
                // Skips children that this span has not reached; an unstarted one has no captured
                // values to go back to.
                if (!c.started || s.items[i].at > from + kSlack) continue;
                if (!Alive(c)) {
                    DieQuietly(root);
                    return;
                }
                const double local = std::clamp(to - s.items[i].at, 0.0, c.Full());
                s.items[i].done = false;
                c.completed = false;
                Goto(c, local, false);
                // Goto only counts loops upwards, so the lower count is set here. Otherwise the
                // next forward pass would miss OnStepComplete calls.
                c.loopsDone = LoopsDone(c, local);
            }
            if (root.dead) return;
        }
    }
}

// Puts started children back at their beginning without callbacks. They stay started and keep
// their captured values, so the next loop repeats the same path.
void TweenManager::Rewind(Tween& s) {
    // Backwards, so where two children touch one property the earliest start wins.
    for (size_t i = s.items.size(); i-- > 0;) {
        SeqItem& it = s.items[i];
        it.fired = false;
        it.done = false;
        if (!it.slot) continue;
        Tween& c = *slots_[it.slot];
        if (!c.started) continue;
        c.completed = false;
        c.loopsDone = 0;
        c.pos = 0;
        // A nested sequence has no value of its own: its children are rewound, and its local time
        // and loop must be reset to match.
        if (c.kind == Kind::Sequence) {
            Rewind(c);
            c.seqLocal = 0;
            c.seqLoop = 0;
        } else if (Alive(c)) {
            Render(c, 0);
        }
    }
}

bool TweenManager::AddToSequence(uint32_t seqSlot, uint32_t childSlot, double at) {
    Tween& s = *slots_[seqSlot];
    if (s.kind != Kind::Sequence) {
        Log::Warning("tween: Append/Join/Insert need a sequence");
        return false;
    }
    if (s.started) {
        Log::Warning("tween: a sequence cannot change once it plays");
        return false;
    }
    Tween& c = *slots_[childSlot];
    // Besides used tweens, this refuses the sequence itself and its own root, which would make a
    // cycle that Root could never leave.
    if (&c == &s || c.parent != 0 || c.started || &Root(s) == &c) {
        Log::Warning("tween: only a fresh top-level tween can join a sequence");
        return false;
    }
    if (c.loops < 0) {
        Log::Warning("tween: endless loops inside a sequence play once");
        c.loops = 1;
    }
    // Span does not count down delays, so the delay becomes part of the place: 2 with a delay of
    // 0.5 is put at 2.5.
    double placed = std::max(0.0, at) + c.delay;
    c.delay = 0;
    c.delayLeft = 0;
    c.paused = false;
    c.skipFirstDt = false;
    // From here the sequence drives it. Its entry in active_ is skipped, and the next Compact
    // drops it.
    c.parent = seqSlot;
    if (!s.items.empty() && placed < s.items.back().at) s.itemsSorted = false;
    s.items.push_back({childSlot, placed});
    // The length is the latest end of any item, so a short tween inserted early does not change
    // it.
    s.duration = std::max(s.duration, placed + c.Full());
    return true;
}

// ---------------------------------------------------------------- killing

void TweenManager::MarkDead(Tween& t) {
    t.dead = true;
    ++t.gen;
    for (const SeqItem& it : t.items)
        if (it.slot && !slots_[it.slot]->dead) MarkDead(*slots_[it.slot]);
}

void TweenManager::DieQuietly(Tween& t) {
    if (t.dead) return;
    MarkDead(t);
}

void TweenManager::KillTween(Tween& t, bool complete) {
    if (t.dead || t.parent != 0) return;
    if (!Alive(t)) {  // its object is gone: nothing of it may run any more
        DieQuietly(t);
        return;
    }
    // Plays the remainder in one jump, so OnStart, if still due, OnUpdate and the loop callbacks
    // run before OnComplete. An endless tween has no end to jump to and is just killed.
    if (complete && t.loops >= 0 && !t.completed) {
        t.delayLeft = 0;
        if (!t.started) Begin(t);
        if (!t.dead) Goto(t, t.Full(), true);
    }
    // A callback during the jump may have killed it, and then OnKill has already run.
    if (t.dead) return;
    // Marked first, so its handle reads inactive inside OnKill and a second kill from there does
    // nothing.
    MarkDead(t);
    Call(t.onKill);
}

void TweenManager::Call(std::function<void()>& fn) {
    if (!fn) return;
    // Moved out while it runs, so the callback may replace itself safely.
    std::function<void()> f = std::move(fn);
    // A moved-from function has no guaranteed state. Clearing it makes the test below show whether
    // the callback set a new one.
    fn = nullptr;
    ++callbackDepth_;
    f();
    --callbackDepth_;
    if (!fn) fn = std::move(f);
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return EachTopLevel(target->Id(), [&](Tween& t) {
        KillTween(t, complete);
        return true;
    });
}

int TweenManager::KillById(std::string_view id, bool complete) {
    return EachTopLevel({}, [&](Tween& t) {
        // An empty id matches nothing, so tweens without an id are not killed by an empty search.
        if (t.id.empty() || t.id != id) return false;
        KillTween(t, complete);
        return true;
    });
}

int TweenManager::KillAll(bool complete) {
    return EachTopLevel({}, [&](Tween& t) {
        KillTween(t, complete);
        return true;
    });
}

int TweenManager::Complete(const Object* target) {
    if (!target) return 0;
    return EachTopLevel(target->Id(), [&](Tween& t) {
        // Endless tweens are left running and uncounted here, while Kill with complete set would
        // end them.
        if (t.loops < 0) return false;
        KillTween(t, true);
        return true;
    });
}

int TweenManager::Pause(const Object* target) {
    return target ? SetPaused(target->Id(), true) : 0;
}
int TweenManager::Play(const Object* target) {
    return target ? SetPaused(target->Id(), false) : 0;
}
int TweenManager::PauseAll() {
    return SetPaused({}, true);
}
int TweenManager::PlayAll() {
    return SetPaused({}, false);
}

// The count includes tweens that were already in the wanted state. Children are not touched, as
// they stop and go with their sequence.
int TweenManager::SetPaused(ObjectId target, bool paused) {
    return EachTopLevel(target, [paused](Tween& t) {
        t.paused = paused;
        return true;
    });
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    // Paused and delayed tweens count too, but one whose linked object is gone does not, even
    // before the next step marks it dead.
    return EachTopLevel(target->Id(), [this](const Tween& t) { return Alive(t); }) > 0;
}

int TweenManager::ActiveCount() const {
    // Counted by a walk, since active_ can also hold dead tweens and sequence children until the
    // next Compact.
    return EachTopLevel({}, [](const Tween&) { return true; });
}

}  // namespace pd
