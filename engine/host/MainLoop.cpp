/*
 * Paces frames on the calling thread, timing with a steady clock so that system clock changes
 * cannot distort a sleep.
 */
#include "engine/host/MainLoop.h"

#include <chrono>
#include <thread>

namespace pd {

void RunMainLoop(const std::function<bool()>& frame, const std::function<double()>& budget) {
    using Clock = std::chrono::steady_clock;
    for (;;) {
        auto start = Clock::now();
        if (!frame()) return;
        double allowed = budget();
        if (allowed <= 0) continue;
        std::chrono::duration<double> spent = Clock::now() - start;
        // With 0.016 allowed and 0.010 spent this sleeps 0.006; an overrun is not carried over, as
        // each pass takes a new start.
        if (spent.count() < allowed)
            std::this_thread::sleep_for(std::chrono::duration<double>(allowed - spent.count()));
    }
}

}  // namespace pd
