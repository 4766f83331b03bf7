/*
 * Keeps a table of coroutines and resumes them as the world's frame phases arrive. Start takes
 * over a coroutine, gives it a slot and runs it up to its first wait. Park records in the slot
 * what is waited for, and a later OnPhase pass asks Ready and then calls Resume. The Input phase
 * advances the frame number and both clocks, so it has to come before the passes that compare
 * against them. Resumed code can call back in here, so slots are matched by generation and entries
 * are looked up again afterwards.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pd {

using routine_detail::WaitKind;

namespace {
// Clocks are summed in double from float steps; this absorbs the rounding of a float step.
constexpr double kClockSlack = 1e-6;

// Accepts null, which Finish relies on: by the time it logs an error the owner may no longer be
// found.
std::string Describe(const Component* c) {
    std::string s = c ? c->TypeName() : "(none)";
    if (c && c->gameObject()) s += " on '" + c->gameObject()->Path() + "'";
    return s;
}
}  // namespace

// ---------------------------------------------------------------- coroutine glue

// Both awaiters resume the next routine from inside await_suspend, which may end and destroy
// the frame they were called from: neither touches its frame or `this` after the resume.
void Routine::Awaiter::await_suspend(Handle parent) noexcept {
    Handle c = child;
    promise_type& cp = c.promise();
    promise_type& pp = parent.promise();
    // The child takes over the parent's scheduler and slot, so a whole chain of nested routines is
    // one entry and a wait at any depth parks that entry. The parent link must be set before the
    // resume, because the child may run to its end inside it.
    cp.scheduler = pp.scheduler;
    cp.slot = pp.slot;
    cp.parent = parent;
    if (pp.scheduler) pp.scheduler->SetCurrent(pp.slot, c);
    c.resume();  // runs the child now, up to its first wait
}

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A top routine has no parent and stays suspended here. That is what lets Resume see
    // top.done() and leaves the frame for Finish to destroy.
    if (!p.parent) return;
    Handle parent = p.parent;
    if (p.scheduler) p.scheduler->SetCurrent(p.slot, parent);
    parent.resume();
}

void routine_detail::Park(Routine::Handle h, WaitKind kind, double seconds, bool (*pred)(void*), void* ctx) noexcept {
    if (RoutineScheduler* s = h.promise().scheduler) s->Park(h, kind, seconds, pred, ctx);
}

// ---------------------------------------------------------------- scheduler

RoutineScheduler::RoutineScheduler(World& world) : world_(world) {
    // Fills slot 0 so that real slots begin at 1; SetCurrent and Park ignore slot 0.
    entries_.resize(1);
    entries_.reserve(64);
    order_.reserve(64);
    free_.reserve(64);
    world_.AddService(this);
}

RoutineScheduler::~RoutineScheduler() {
    // Frames are destroyed while the members still exist and the service is still registered,
    // since destructors of their locals may call back in.
    StopEverything();
    world_.RemoveService(this);
}

RoutineScheduler* RoutineScheduler::Of(const World& world) {
    return world.GetService<RoutineScheduler>();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    // From here the frame belongs to this function: each path has to destroy it or store it in an
    // entry.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner || !owner->IsAlive() || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Log::Warning("routine not started: its owner " + Describe(owner) + " is not active");
        h.destroy();
        return {};
    }
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.top = h;
    e.current = h;
    e.owner = owner;
    e.ownerId = owner->Id();
    e.live = true;
    e.running = false;
    e.stopRequested = false;
    e.wait = WaitKind::None;
    h.promise().scheduler = this;
    h.promise().slot = slot;
    byOwner_[e.ownerId].push_back(slot);
    ++live_;
    // Copied out because Resume can run code that starts other routines, which may move entries_
    // and leave e dangling.
    const uint32_t gen = e.gen;
    if (!iterating_ && order_.size() == order_.capacity()) Compact();  // reuse before growing
    order_.push_back({slot, gen});
    Resume(slot);
    // The first run may already have ended the routine and its slot may even hold another one, so
    // the generation has to match as well.
    const Entry& after = entries_[slot];
    if (after.live && after.gen == gen) return {slot, gen, this};
    return {};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    StopSlot(handle.slot);
}

void RoutineScheduler::StopAll(Component* owner) {
    if (!owner || live_ == 0) return;
    const ObjectId id = owner->Id();
    // Backwards with fresh lookups: a finished routine leaves the list, and stopping destroys
    // frames whose destructors may start or stop others.
    for (size_t i = SIZE_MAX;;) {
        // With slots 3, 5, 7 listed, i is first cut to 3 and slot 7 is stopped. The list is then
        // 3, 5 and i is 2, so slot 5 comes next. A routine that is executing stays listed, but i
        // still falls, so the loop ends.
        auto it = byOwner_.find(id);
        if (it == byOwner_.end()) return;
        if (i > it->second.size()) i = it->second.size();
        if (i == 0) return;
        const uint32_t slot = it->second[--i];
        if (entries_[slot].live && entries_[slot].owner == owner) StopSlot(slot);
    }
}

void RoutineScheduler::Unlist(ObjectId owner, uint32_t slot) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    std::vector<uint32_t>& v = it->second;
    // The emptied list stays until its owner goes: restarting allocates nothing.
    v.erase(std::remove(v.begin(), v.end(), slot), v.end());
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle || handle.scheduler != this || handle.slot >= entries_.size()) return false;
    const Entry& e = entries_[handle.slot];
    // Example: a handle with slot 3 and generation 1 stops matching once that routine finishes,
    // because the slot moves to generation 2 before reuse. A routine asked to stop counts as not
    // running even while it executes up to its next wait.
    return e.live && e.gen == handle.gen && !e.stopRequested;
}

void RoutineScheduler::StopSlot(uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.live) return;
    if (e.running) {
        e.stopRequested = true;  // cannot destroy a frame that is executing
        return;
    }
    Finish(slot);
}

void RoutineScheduler::StopEverything() {
    for (uint32_t i = 1; i < entries_.size(); ++i)
        if (entries_[i].live) StopSlot(i);
}

void RoutineScheduler::Finish(uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.live) return;
    Routine::Handle top = e.top;
    // The exception lives in the promise inside the frame, so it is taken out before the frame is
    // destroyed. A routine stopped in the middle of a wait is not done and has no error to report.
    std::exception_ptr error = top.done() ? top.promise().error : nullptr;
    ObjectId ownerId = e.ownerId;
    // The entry is fully cleared before the frame is destroyed, so a nested call that reaches this
    // slot finds it dead and returns.
    e.live = false;
    e.running = false;
    e.stopRequested = false;
    e.top = {};
    e.current = {};
    e.owner = nullptr;
    e.ownerId = {};
    e.wait = WaitKind::None;
    e.pred = nullptr;
    e.predCtx = nullptr;
    // Makes outstanding handles and order_ records for this slot stale.
    ++e.gen;
    --live_;
    Unlist(ownerId, slot);
    // Destroying the chain runs the locals' destructors, which may call back in here.
    top.destroy();
    // Freed only after the destruction, so a routine started by one of those destructors gets a
    // different slot. The reference e may dangle by now and is not used again.
    free_.push_back(slot);
    if (error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {}
        // Looked up by id, since the owner pointer may refer to a component that is already gone.
        auto* owner = static_cast<Component*>(world_.Lookup(ownerId));
        Log::Error("routine of " + Describe(owner) + " failed: " + what);
    }
}

void RoutineScheduler::SetCurrent(uint32_t slot, Routine::Handle h) {
    if (slot > 0 && slot < entries_.size() && entries_[slot].live) entries_[slot].current = h;
}

void RoutineScheduler::Park(Routine::Handle h, WaitKind kind, double seconds, bool (*pred)(void*), void* ctx) {
    uint32_t slot = h.promise().slot;
    if (slot == 0 || slot >= entries_.size() || !entries_[slot].live) return;
    Entry& e = entries_[slot];
    if (!(seconds > 0)) seconds = 0;  // also catches NaN
    e.current = h;
    e.wait = kind;
    e.pred = pred;
    e.predCtx = ctx;
    // A routine parked in frame 10 resumes in frame 11 at the earliest, so even a wait of 0
    // seconds takes one frame.
    e.frame = frame_ + 1;
    switch (kind) {
        // With the clock at 2.0, a wait of 0.5 gives 2.5, and Ready accepts any reading from
        // 2.499999 on.
        case WaitKind::GameTime: e.until = gameClock_ + seconds; break;
        case WaitKind::RealTime: e.until = realClock_ + seconds; break;
        // Parked in frame 10 before the end-of-frame pass, it resumes in that same frame's pass.
        // Parked during the pass or between frames, it waits for the next frame.
        case WaitKind::EndOfFrame: e.frame = (inFrame_ && !inEndOfFrame_) ? frame_ : frame_ + 1; break;
        default: break;
    }
}

bool RoutineScheduler::OwnerAlive(const Entry& e) const {
    return world_.Lookup(e.ownerId) != nullptr;
}

bool RoutineScheduler::Ready(uint32_t slot) {
    Entry& e = entries_[slot];
    if (frame_ < e.frame) return false;
    switch (e.wait) {
        case WaitKind::Frame: return true;
        case WaitKind::GameTime: return gameClock_ >= e.until - kClockSlack;
        case WaitKind::RealTime: return realClock_ >= e.until - kClockSlack;
        case WaitKind::EndOfFrame: return true;
        case WaitKind::Until: {
            if (!e.pred) return false;
            // Copied out first: the condition may start routines and move entries_, which is also
            // why the handlers index the table again.
            bool (*pred)(void*) = e.pred;
            void* ctx = e.predCtx;
            try {
                return pred(ctx);
            } catch (const std::exception& ex) {
                Log::Error("routine condition of " + Describe(entries_[slot].owner) + " failed: " + ex.what());
            } catch (...) {
                Log::Error("routine condition of " + Describe(entries_[slot].owner) + " failed");
            }
            StopSlot(slot);
            return false;
        }
        default: return false;
    }
}

void RoutineScheduler::Resume(uint32_t slot) {
    {
        Entry& e = entries_[slot];
        e.wait = WaitKind::None;
        e.pred = nullptr;
        e.predCtx = nullptr;
        e.running = true;
        Routine::Handle h = e.current;
        h.resume();
    }
    // The routine may have started others: entries_ may have moved.
    Entry& e = entries_[slot];
    e.running = false;
    // A stop requested during the run is carried out here, now that the frame is suspended and can
    // be destroyed.
    if (e.top.done() || e.stopRequested) Finish(slot);
}

// Drops records of finished routines in place and keeps the rest in starting order. It shifts
// indexes, so Start must not call it while OnPhase is walking order_.
void RoutineScheduler::Compact() {
    size_t w = 0;
    for (size_t r = 0; r < order_.size(); ++r) {
        const Queued q = order_[r];
        const Entry& e = entries_[q.slot];
        if (e.live && e.gen == q.gen) order_[w++] = q;
    }
    order_.resize(w);
}

void RoutineScheduler::OnPhase(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            ++frame_;
            inFrame_ = true;
            gameClock_ += world_.time().deltaTime;
            realClock_ += world_.time().unscaledDeltaTime;
            break;
        case FramePhase::Routines:
        case FramePhase::EndOfFrame: {
            const bool endOfFrame = phase == FramePhase::EndOfFrame;
            inEndOfFrame_ = endOfFrame;
            // Routines started during this pass wait for a later frame anyway.
            const size_t n = order_.size();
            iterating_ = true;
            for (size_t i = 0; i < n; ++i) {
                // Taken by value, because a routine started during the pass can make order_
                // reallocate.
                const Queued q = order_[i];
                {
                    const Entry& e = entries_[q.slot];
                    if (!e.live || e.gen != q.gen || e.running) continue;
                    // The Routines pass skips end-of-frame waits and the end-of-frame pass takes
                    // nothing else. An entry with no recorded wait is left suspended.
                    if ((e.wait == WaitKind::EndOfFrame) != endOfFrame || e.wait == WaitKind::None) continue;
                    if (!OwnerAlive(e)) {  // destroyed this frame: it never runs again
                        Finish(q.slot);
                        continue;
                    }
                }
                // Read before Ready, because a condition that stops its own routine resets the
                // wait to None.
                const bool ranCondition = entries_[q.slot].wait == WaitKind::Until;
                if (!Ready(q.slot)) continue;
                if (ranCondition) {  // the condition may have stopped it or destroyed its owner
                    const Entry& e = entries_[q.slot];
                    if (!e.live || e.gen != q.gen || e.stopRequested || !OwnerAlive(e)) continue;
                }
                Resume(q.slot);
            }
            iterating_ = false;
            Compact();
            if (endOfFrame) {
                inEndOfFrame_ = false;
                inFrame_ = false;
            }
            break;
        }
        default: break;
    }
}

void RoutineScheduler::OnComponentDeactivated(Component* c) {
    StopAll(c);
    // A component that is still alive keeps its emptied list for the next start; only one that is
    // gone has it erased.
    if (c && !c->IsAlive()) {
        auto it = byOwner_.find(c->Id());
        if (it != byOwner_.end() && it->second.empty()) byOwner_.erase(it);
    }
}

void RoutineScheduler::OnWorldClear() {
    StopEverything();
}

// ---------------------------------------------------------------- shorthands

RoutineHandle StartRoutine(Component* owner, Routine routine) {
    World* w = owner ? owner->owningWorld() : nullptr;
    RoutineScheduler* s = w ? RoutineScheduler::Of(*w) : nullptr;
    if (!s) {
        Log::Error("routine not started: the world has no RoutineScheduler");
        return {};
    }
    return s->Start(owner, std::move(routine));
}

void StopRoutine(RoutineHandle handle) {
    // The handle carries a plain pointer to its scheduler, so it must not be used after that
    // scheduler is destroyed.
    if (handle.scheduler) handle.scheduler->Stop(handle);
}

void StopAllRoutines(Component* owner) {
    World* w = owner ? owner->owningWorld() : nullptr;
    if (RoutineScheduler* s = w ? RoutineScheduler::Of(*w) : nullptr) s->StopAll(owner);
}

bool IsRoutineRunning(RoutineHandle handle) {
    return handle.scheduler && handle.scheduler->IsRunning(handle);
}

}  // namespace pd
