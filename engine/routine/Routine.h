#pragma once
// Timed sequences written as C++20 coroutines. A routine is owned by a component and runs
// on the world's RoutineScheduler:
//
//   Routine Blink() {
//       co_await Wait(0.5f);           // game time
//       co_await WaitRealtime(1.0f);   // real time, runs while paused
//       co_await NextFrame();
//       co_await EndOfFrame();
//       co_await Until([this] { return ready_; });
//       co_await FadeOut();            // a nested routine, run to its end
//   }
//   StartRoutine(this, Blink());
//
// Every wait but EndOfFrame resumes on a later frame, in the routines step; EndOfFrame resumes
// at the end of the frame it was asked in. Member coroutines may use `this`: the frame is
// destroyed (locals run their destructors) before the owner goes. Capturing lambdas must not
// be coroutines themselves: the lambda object dies before the routine does.
#include <cstdint>
#if __has_include(<coroutine>)
#include <coroutine>
namespace pd::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace pd::coro
#else
// The browser build's libc++ has only the coroutine TS's header; the compiler reads it alike.
#include <experimental/coroutine>
namespace pd::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace pd::coro
#endif
#include <exception>
#include <utility>

namespace pd {

class RoutineScheduler;

// Names one started routine; reads as not running once it ended or was stopped.
class RoutineScheduler;

// Names the scheduler it came from, so stopping or asking needs nothing else.
struct RoutineHandle {
    uint32_t slot = 0;  // 0 = none
    uint32_t gen = 0;
    RoutineScheduler* scheduler = nullptr;
    explicit operator bool() const { return slot != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    // Hands control back to the awaiting routine, or to the scheduler at the top.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        // Resumes the awaiting routine, if any. No handle is handed back for the compiler to
        // jump to: that needs tail calls, which not every browser has.
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;
        Handle parent;  // the routine awaiting this one, if nested
        std::exception_ptr error;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        // Suspended until started: StartRoutine runs it up to its first wait.
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    // `co_await Child()` runs the child inside this routine, synchronously up to its first
    // wait, and goes on when the child has finished. The child dies with its parent.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        void await_suspend(Handle parent) noexcept;
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(h_); }
    // The scheduler takes the frame over.
    Handle Release() { return std::exchange(h_, {}); }

    Awaiter operator co_await() && noexcept { return Awaiter{h_}; }

private:
    explicit Routine(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace routine_detail {
enum class WaitKind : uint8_t { None, Frame, GameTime, RealTime, EndOfFrame, Until };
// Parks the innermost running routine h until the wait is over.
void Park(Routine::Handle h, WaitKind kind, double seconds = 0, bool (*pred)(void*) = nullptr,
          void* ctx = nullptr) noexcept;
}  // namespace routine_detail

// Waits this many seconds of game time (stops while the time scale is 0).
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        routine_detail::Park(h, routine_detail::WaitKind::GameTime, seconds);
    }
    void await_resume() const noexcept {}
};

// Waits this many seconds of real time, whatever the time scale.
struct WaitRealtime {
    explicit WaitRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        routine_detail::Park(h, routine_detail::WaitKind::RealTime, seconds);
    }
    void await_resume() const noexcept {}
};

// Goes on in the next frame's routines step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { routine_detail::Park(h, routine_detail::WaitKind::Frame); }
    void await_resume() const noexcept {}
};

// Goes on at the end of this frame, after drawing (the next frame's end when asked there).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        routine_detail::Park(h, routine_detail::WaitKind::EndOfFrame);
    }
    void await_resume() const noexcept {}
};

// Goes on in the first later frame whose routines step finds the condition true. The
// condition lives in the routine's frame, so waiting allocates nothing.
template <class F> struct Until {
    explicit Until(F f) : condition(std::move(f)) {}
    F condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        routine_detail::Park(h, routine_detail::WaitKind::Until, 0, &Check, &condition);
    }
    void await_resume() const noexcept {}

private:
    static bool Check(void* f) { return static_cast<bool>((*static_cast<F*>(f))()); }
};
template <class F> Until(F) -> Until<F>;

}  // namespace pd
