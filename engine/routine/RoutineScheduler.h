#pragma once
// Runs the routines of one world: resumes them in the routines step of the frame (and the
// end-of-frame waits at the frame's end) and stops them with their owner.
//
//   World world;
//   RoutineScheduler routines(world);   // declare after the world: it must go first
//   RoutineHandle h = StartRoutine(component, component->Blink());
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/routine/Routine.h"

namespace pd {

class RoutineScheduler : public WorldService {
public:
    explicit RoutineScheduler(World& world);
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The scheduler of a world; null if it has none.
    static RoutineScheduler* Of(const World& world);

    // Runs the routine now up to its first wait, then on the owner's behalf. An owner that is
    // not active in the hierarchy cannot start routines (the routine is dropped, logged).
    // Returns a none handle when it did not start or already finished.
    RoutineHandle Start(Component* owner, Routine routine);
    // Stops it: its frame is destroyed now, or, when it is the routine running right now,
    // as soon as it next waits.
    void Stop(RoutineHandle handle);
    void StopAll(Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return live_; }

    // WorldService
    void OnPhase(FramePhase phase) override;
    void OnComponentDeactivated(Component* c) override;
    void OnWorldClear() override;

private:
    friend struct Routine::Awaiter;
    friend struct Routine::FinalAwaiter;
    friend void routine_detail::Park(Routine::Handle, routine_detail::WaitKind, double, bool (*)(void*),
                                     void*) noexcept;

    struct Entry {
        Routine::Handle top;      // owns the whole chain of nested frames
        Routine::Handle current;  // innermost routine, the one to resume
        Component* owner = nullptr;
        ObjectId ownerId;
        uint32_t gen = 1;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
        routine_detail::WaitKind wait = routine_detail::WaitKind::None;
        long long frame = 0;  // earliest frame it may resume in
        double until = 0;     // clock reading it waits for
        bool (*pred)(void*) = nullptr;
        void* predCtx = nullptr;
    };
    struct Queued {
        uint32_t slot;
        uint32_t gen;
    };

    void Park(Routine::Handle h, routine_detail::WaitKind kind, double seconds, bool (*pred)(void*), void* ctx);
    void SetCurrent(uint32_t slot, Routine::Handle h);
    bool Ready(uint32_t slot);
    void Resume(uint32_t slot);
    void Finish(uint32_t slot);
    void StopSlot(uint32_t slot);
    void StopEverything();
    bool OwnerAlive(const Entry& e) const;
    void Compact();
    void Unlist(ObjectId owner, uint32_t slot);

    World& world_;
    std::vector<Entry> entries_;  // slot 0 is never used
    std::vector<uint32_t> free_;
    std::vector<Queued> order_;  // running routines in the order they started
    // Live slots of each owner, so stopping one owner's routines does not walk them all.
    std::unordered_map<ObjectId, std::vector<uint32_t>, ObjectIdHash> byOwner_;
    size_t live_ = 0;
    long long frame_ = 0;  // the frame running now, or the last one
    double gameClock_ = 0;
    double realClock_ = 0;
    bool inFrame_ = false;
    bool inEndOfFrame_ = false;
    bool iterating_ = false;  // a step is walking order_
};

// Shorthands: the owner's world, or the scheduler the handle came from.
RoutineHandle StartRoutine(Component* owner, Routine routine);
void StopRoutine(RoutineHandle handle);
void StopAllRoutines(Component* owner);
bool IsRoutineRunning(RoutineHandle handle);

}  // namespace pd
