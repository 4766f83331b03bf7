/*
 * Checks how coroutines run on top of a world's frame loop. StartRoutine runs one up to its first
 * wait; from then on World::Frame resumes it when its wait is over, between Update and LateUpdate
 * or at the end of the frame. A routine belongs to a component and ends by returning, by throwing,
 * by a stop call, or when its owner is deactivated or destroyed. The small coroutines between the
 * tests report through pointers, so what these point at must outlive the routine, and Guard
 * objects inside them show when a coroutine frame is destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "tests/util/AllocCounter.h"

using namespace pd;

namespace {

// A fixed step, so that times turn into whole frame counts: 0.1 s is 6 frames.
constexpr float kDt = 1.0f / 60.0f;

class Host : public Component {
    PD_COMPONENT(Host)
public:
    std::vector<std::string>* log = nullptr;
    int updates = 0;

protected:
    void Update() override {
        ++updates;
        if (log) log->push_back("U");
    }
    void LateUpdate() override {
        if (log) log->push_back("L");
    }
};

// Counts destructions of routine locals: a stopped routine's frame must be destroyed.
struct Guard {
    int* count;
    explicit Guard(int* c) : count(c) {}
    ~Guard() { ++*count; }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The sink points back at this fixture, so TearDown has to remove it before the fixture
        // goes.
        sink_ = Log::AddSink([this](LogLevel, const std::string& m) { logged_.push_back(m); });
        go_ = world_.CreateGameObject("Owner");
        host_ = go_->AddComponent<Host>();
    }
    void TearDown() override {
        Log::RemoveSink(sink_);
        Log::SetEcho(true);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world_.Frame(kDt);
    }
    bool Logged(const std::string& part) const {
        for (auto& l : logged_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    World world_;
    // Declared after the world it is built on, so it is destroyed before it.
    RoutineScheduler sched_{world_};
    GameObject* go_ = nullptr;
    Host* host_ = nullptr;
    std::vector<std::string> logged_;
    int sink_ = 0;
    // Counters of routines still running when a test ends: the fixture outlives them.
    int t_[3] = {}, d_[3] = {};
};

Routine Steps(int* progress) {
    *progress = 1;
    co_await NextFrame();
    *progress = 2;
    co_await NextFrame();
    *progress = 3;
}

TEST_F(RoutineTest, StartsSynchronouslyAndGoesOnOneFrameAtATime) {
    int progress = 0;
    RoutineHandle h = StartRoutine(host_, Steps(&progress));
    EXPECT_EQ(progress, 1) << "runs up to its first wait inside StartRoutine";
    EXPECT_TRUE(IsRoutineRunning(h));
    Step();
    EXPECT_EQ(progress, 2);
    Step();
    EXPECT_EQ(progress, 3);
    EXPECT_FALSE(IsRoutineRunning(h));
    EXPECT_EQ(sched_.RunningCount(), 0u);
}

Routine NoWait(int* n) {
    ++*n;
    // With no wait in the body, this is what makes the function a coroutine.
    co_return;
}

TEST_F(RoutineTest, RoutineWithoutAWaitFinishesInsideStart) {
    int n = 0;
    RoutineHandle h = StartRoutine(host_, NoWait(&n));
    EXPECT_EQ(n, 1);
    // The routine is already over when StartRoutine returns, so the handle comes back empty.
    EXPECT_FALSE(h);
    EXPECT_EQ(sched_.RunningCount(), 0u);
}

Routine WaitGame(float s, int* doneFrame, World* w) {
    co_await Wait(s);
    *doneFrame = static_cast<int>(w->time().frameCount) + 1;  // frames are counted from 1
}
Routine WaitReal(float s, int* doneFrame, World* w) {
    co_await WaitRealtime(s);
    *doneFrame = static_cast<int>(w->time().frameCount) + 1;
}

TEST_F(RoutineTest, GameTimeWaitStopsWhilePausedRealTimeWaitDoesNot) {
    world_.time().timeScale = 0;
    int game = -1, real = -1;
    StartRoutine(host_, WaitGame(0.5f, &game, &world_));
    StartRoutine(host_, WaitReal(0.5f, &real, &world_));
    Step(29);
    EXPECT_EQ(real, -1) << "0.5 s is 30 frames, not 29";
    Step();
    EXPECT_EQ(real, 30);
    EXPECT_EQ(game, -1);
    Step(60);
    EXPECT_EQ(game, -1) << "game time does not move at time scale 0";
    world_.time().timeScale = 1;
    Step(30);
    // Frames 1 to 90 ran at time scale 0 and count for nothing; the 30 frames after them make up
    // the 0.5 s, which ends the wait in frame 120.
    EXPECT_EQ(game, 120);
}

TEST_F(RoutineTest, GameTimeWaitFollowsTheTimeScale) {
    // Each frame now moves game time on by 2/60 s, so 1 s is over in 30 frames.
    world_.time().timeScale = 2;
    int game = -1;
    StartRoutine(host_, WaitGame(1.0f, &game, &world_));
    Step(30);
    EXPECT_EQ(game, 30);
}

Routine Phases(std::vector<std::string>* log) {
    co_await NextFrame();
    log->push_back("R");
    co_await EndOfFrame();
    log->push_back("E");
    co_await NextFrame();
    log->push_back("R2");
}

TEST_F(RoutineTest, ResumesAfterUpdateBeforeLateUpdateAndEndOfFrameAfterBoth) {
    std::vector<std::string> log;
    host_->log = &log;
    // Host and routine write to the same log, so its order is the order of the phases. The routine
    // starts before frame 1 and writes R in it; after the end-of-frame wait it resumes in frame 2
    // at the usual place, between U and L.
    StartRoutine(host_, Phases(&log));
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"U", "R", "L", "E", "U", "R2", "L"}));
}

Routine WaitFor(bool* flag, int* resumedAt, World* w) {
    // The lambda copies the pointer, not the flag, so it sees a change made after the wait began.
    co_await Until([flag] { return *flag; });
    *resumedAt = static_cast<int>(w->time().frameCount) + 1;
}

TEST_F(RoutineTest, UntilResumesInTheFirstFrameItsConditionHolds) {
    bool flag = false;
    int at = -1;
    StartRoutine(host_, WaitFor(&flag, &at, &world_));
    Step(5);
    EXPECT_EQ(at, -1);
    // Set between frames 5 and 6, so frame 6 is the first to find it true.
    flag = true;
    Step();
    EXPECT_EQ(at, 6);
}

// The loop has no exit, so the Guard is counted only when the coroutine frame is destroyed from
// outside.
Routine Forever(int* ticks, int* destroyed) {
    Guard g(destroyed);
    for (;;) {
        co_await NextFrame();
        ++*ticks;
    }
}

TEST_F(RoutineTest, DeactivatingTheOwnerOrItsParentStopsItForGood) {
    GameObject* parent = world_.CreateGameObject("Parent");
    // With go_ under a parent, the second half can make it inactive without touching its own
    // active flag.
    go_->transform()->SetParent(parent->transform());
    int ticksA = 0, destroyedA = 0, ticksB = 0, destroyedB = 0;
    RoutineHandle a = StartRoutine(host_, Forever(&ticksA, &destroyedA));
    Step(2);
    go_->SetActive(false);
    EXPECT_EQ(destroyedA, 1) << "frame destroyed at once, locals run their destructors";
    EXPECT_FALSE(IsRoutineRunning(a));
    go_->SetActive(true);
    Step(2);
    EXPECT_EQ(ticksA, 2) << "it does not come back with the owner";

    StartRoutine(host_, Forever(&ticksB, &destroyedB));
    parent->SetActive(false);
    EXPECT_EQ(destroyedB, 1);
    Step();
    EXPECT_EQ(ticksB, 0);
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutines) {
    // References into the fixture, because this routine is still alive when the test body ends and
    // its Guard writes to the counter after that.
    int &ticks = t_[0], &destroyed = d_[0];
    StartRoutine(host_, Forever(&ticks, &destroyed));
    host_->SetEnabled(false);
    Step(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(destroyed, 0);
}

TEST_F(RoutineTest, StopByHandleAndStopAllTouchOnlyWhatTheyName) {
    Host* other = world_.CreateGameObject("Other")->AddComponent<Host>();
    int t1 = 0, d1 = 0, t2 = 0, d2 = 0;
    int &t3 = t_[0], &d3 = d_[0];
    RoutineHandle h1 = StartRoutine(host_, Forever(&t1, &d1));
    RoutineHandle h2 = StartRoutine(host_, Forever(&t2, &d2));
    StartRoutine(other, Forever(&t3, &d3));
    Step();
    // h1 and h2 have the same owner, so a stop by handle must end one routine and leave the
    // owner's other one running.
    StopRoutine(h1);
    EXPECT_EQ(d1, 1);
    StopRoutine(h1);  // twice is harmless
    Step();
    EXPECT_EQ(t1, 1);
    EXPECT_EQ(t2, 2);
    EXPECT_TRUE(IsRoutineRunning(h2));

    StopAllRoutines(host_);
    EXPECT_EQ(d2, 1);
    Step();
    EXPECT_EQ(t2, 2);
    EXPECT_EQ(t3, 3) << "another owner's routine runs on";
    EXPECT_EQ(d3, 0);
}

TEST_F(RoutineTest, StaleHandleDoesNotStopTheRoutineThatReusedItsSlot) {
    int p = 0;
    int &t = t_[0], &d = d_[0];
    RoutineHandle old = StartRoutine(host_, Steps(&p));
    Step(2);  // finished; its slot is free
    RoutineHandle fresh = StartRoutine(host_, Forever(&t, &d));
    // The slot number is the same for both, so it cannot tell them apart by itself; the old handle
    // must still be recognised as stale.
    EXPECT_EQ(old.slot, fresh.slot);
    StopRoutine(old);
    EXPECT_TRUE(IsRoutineRunning(fresh));
    EXPECT_EQ(d, 0);
}

Routine Child(std::vector<std::string>* log, int* destroyed) {
    Guard g(destroyed);
    log->push_back("child start");
    co_await NextFrame();
    log->push_back("child frame 1");
    co_await NextFrame();
    log->push_back("child end");
}

Routine Parent(std::vector<std::string>* log, int* childDestroyed, int* parentDestroyed) {
    Guard g(parentDestroyed);
    log->push_back("parent start");
    // The child starts at once inside this await. Its Routine is a temporary of this expression,
    // so the child's frame is destroyed when the await is over, before the next line runs.
    co_await Child(log, childDestroyed);
    log->push_back("parent after child");
    co_await NextFrame();
    log->push_back("parent end");
}

TEST_F(RoutineTest, AwaitingANestedRoutineRunsItToCompletionFirst) {
    std::vector<std::string> log;
    int cd = 0, pd = 0;
    RoutineHandle h = StartRoutine(host_, Parent(&log, &cd, &pd));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"})) << "both run inside StartRoutine";
    Step();
    EXPECT_EQ(log.back(), "child frame 1");
    Step();  // the parent goes on in the same step the child ends in
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child frame 1", "child end",
                                             "parent after child"}));
    EXPECT_EQ(cd, 1) << "the child's frame goes once its await is over";
    EXPECT_EQ(pd, 0);
    Step();
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_EQ(pd, 1);
    EXPECT_FALSE(IsRoutineRunning(h));
}

TEST_F(RoutineTest, StoppingAParentInsideItsChildDestroysBoth) {
    std::vector<std::string> log;
    int cd = 0, pd = 0;
    RoutineHandle h = StartRoutine(host_, Parent(&log, &cd, &pd));
    Step();
    // Only the parent has a handle. Its suspended frame holds the awaited child, so destroying the
    // parent takes the child along and both Guards count.
    StopRoutine(h);
    EXPECT_EQ(cd, 1);
    EXPECT_EQ(pd, 1);
    Step(3);
    EXPECT_EQ(log.back(), "child frame 1");
}

Routine Starter(Host* owner, int* t, int* d, RoutineHandle* started) {
    *started = StartRoutine(owner, Forever(t, d));
    // The routine above was started, not awaited, so it has a life of its own. These two waits
    // keep the starter alive until the test stops it.
    co_await NextFrame();
    co_await NextFrame();
}

TEST_F(RoutineTest, RoutineStartedFromARoutineRunsOnItsOwn) {
    int &t = t_[0], &d = d_[0];
    RoutineHandle inner;
    RoutineHandle outer = StartRoutine(host_, Starter(host_, &t, &d, &inner));
    EXPECT_TRUE(IsRoutineRunning(inner));
    StopRoutine(outer);
    Step(3);
    EXPECT_EQ(t, 3) << "stopping the one that started it leaves it running";
    EXPECT_TRUE(IsRoutineRunning(inner));
}

// Destroys the owner of the routine during Update, before the routines step.
class Killer : public Component {
    PD_COMPONENT(Killer)
public:
    GameObject* victim = nullptr;
    int atUpdate = 0;

protected:
    void Update() override {
        // Counts down once per Update and acts on reaching 0, so it destroys its victim once. A
        // start value of 0 goes straight to -1 and does nothing. The count is tested first, so the
        // pointer is not used again after the victim is gone.
        if (--atUpdate == 0 && victim) world().Destroy(victim);
    }
};

TEST_F(RoutineTest, DestroyedOwnerNeverResumes) {
    auto* k = world_.CreateGameObject("Killer")->AddComponent<Killer>();
    k->victim = go_;
    k->atUpdate = 3;  // frame 3
    int ticks = 0, destroyed = 0;
    StartRoutine(host_, Forever(&ticks, &destroyed));
    Step(2);
    EXPECT_EQ(ticks, 2);
    Step();
    EXPECT_EQ(ticks, 2) << "destroyed in this frame's Update: no resume in its routines step";
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(sched_.RunningCount(), 0u);

    // Destroyed between frames: the frame goes at that frame's end at the latest.
    auto* h2 = world_.CreateGameObject("Second")->AddComponent<Host>();
    int t2 = 0, d2 = 0;
    StartRoutine(h2, Forever(&t2, &d2));
    world_.Destroy(h2->gameObject());
    Step();
    EXPECT_EQ(t2, 0);
    EXPECT_EQ(d2, 1);
}

// A coroutine's frame cannot be destroyed while its own code is running, so the stop takes effect
// at the second wait and the last increment is not reached.
Routine DeactivatesOwner(Host* self, int* after, int* destroyed) {
    Guard g(destroyed);
    co_await NextFrame();
    self->gameObject()->SetActive(false);  // stops this very routine while it runs
    ++*after;                              // still in this step: it stops at its next wait
    co_await NextFrame();
    ++*after;
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    int after = 0, destroyed = 0;
    StartRoutine(host_, DeactivatesOwner(host_, &after, &destroyed));
    Step();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(destroyed, 1);
    // An active owner does not bring the routine back, so the count stays at 1 through two more
    // frames.
    go_->SetActive(true);
    Step(2);
    EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartRoutines) {
    go_->SetActive(false);
    int progress = 0;
    // Calling Steps only creates the coroutine; its body runs when StartRoutine resumes it.
    // StartRoutine refuses here, so progress stays 0 and not even the first line runs.
    RoutineHandle h = StartRoutine(host_, Steps(&progress));
    EXPECT_FALSE(h);
    EXPECT_EQ(progress, 0);
    EXPECT_TRUE(Logged("not active"));
}

Routine Throws(int* destroyed) {
    Guard g(destroyed);
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndEnds) {
    int destroyed = 0;
    RoutineHandle h = StartRoutine(host_, Throws(&destroyed));
    // The exception does not leave World::Frame. It is caught and logged with its text and the
    // component's name, and the routine is over.
    Step();
    EXPECT_FALSE(IsRoutineRunning(h));
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(Logged("boom"));
    EXPECT_TRUE(Logged("Host"));
}

TEST_F(RoutineTest, ClearingTheWorldDestroysEveryFrame) {
    int t = 0, d = 0;
    StartRoutine(host_, Forever(&t, &d));
    // Clear destroys the coroutine frame at once, without waiting for another world frame, and the
    // scheduler is left with nothing to run.
    world_.Clear();
    EXPECT_EQ(d, 1);
    EXPECT_EQ(sched_.RunningCount(), 0u);
}

Routine Idle() {
    // A wait of 0.1 s is 6 frames, so each routine waits and resumes about five times in the 30
    // frames of the test below.
    for (;;) co_await Wait(0.1f);
}

TEST_F(RoutineTest, EachRoutineAllocatesOnlyItsFrame) {
    constexpr int kN = 64;
    for (int i = 0; i < kN; ++i) StartRoutine(host_, Idle());  // grows the tables once
    // Frees the 64 places but leaves the tables grown, so the second round fits in them and only
    // the coroutine frames are left to allocate, one per routine.
    StopAllRoutines(host_);
    test::ArmAllocCounter(true);
    for (int i = 0; i < kN; ++i) StartRoutine(host_, Idle());
    // Disarmed before the check, so that anything gtest allocates is not counted.
    test::ArmAllocCounter(false);
    EXPECT_EQ(test::AllocCount(), kN);
    // Arming starts the count afresh; otherwise the 64 from the round above would still show in
    // the check for 0.
    test::ArmAllocCounter(true);
    Step(30);
    test::ArmAllocCounter(false);
    EXPECT_EQ(test::AllocCount(), 0) << "waiting and resuming allocate nothing";
}

}  // namespace
