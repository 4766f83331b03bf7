#pragma once
// Delayed answers of the local services on the world's real clock. Phone services keep
// running while the game's time scale is 0, so nothing here follows game time.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace pd::platform {

class Scheduler {
public:
    using Id = uint64_t;

    // Runs fn once `delay` seconds from now (at the earliest on the next Advance).
    Id After(double delay, std::function<void()> fn);
    void Cancel(Id id);
    bool Pending(Id id) const;
    // Moves the clock to `now` and runs everything due, earliest first, posting order for
    // ties. Work posted while running that is already due runs in the same call.
    void Advance(double now);
    double Now() const { return now_; }
    void Clear();

private:
    struct Entry {
        Id id;
        std::function<void()> fn;
    };
    std::map<std::pair<double, Id>, Entry> queue_;
    std::map<Id, double> dueOf_;
    double now_ = 0;
    Id lastId_ = 0;
};

}  // namespace pd::platform
