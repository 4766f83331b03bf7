/*
 * Keeps delayed callbacks in a map ordered by due time and then id, so its front is what runs
 * next. A second map from id to due time lets Cancel rebuild that key.
 */
#include "platform/Scheduler.h"

namespace pd::platform {

Scheduler::Id Scheduler::After(double delay, std::function<void()> fn) {
    Id id = ++lastId_;
    double due = now_ + (delay > 0 ? delay : 0);
    queue_.emplace(std::make_pair(due, id), Entry{id, std::move(fn)});
    dueOf_[id] = due;
    return id;
}

void Scheduler::Cancel(Id id) {
    auto it = dueOf_.find(id);
    if (it == dueOf_.end()) return;
    queue_.erase({it->second, id});
    dueOf_.erase(it);
}

bool Scheduler::Pending(Id id) const {
    return dueOf_.count(id) != 0;
}

void Scheduler::Advance(double now) {
    if (now > now_) now_ = now;
    while (!queue_.empty()) {
        auto it = queue_.begin();
        if (it->first.first > now_) break;
        // The entry leaves both maps before its callback runs, so the callback may post, cancel or
        // clear.
        Entry e = std::move(it->second);
        queue_.erase(it);
        dueOf_.erase(e.id);
        if (e.fn) e.fn();
    }
}

void Scheduler::Clear() {
    queue_.clear();
    dueOf_.clear();
}

}  // namespace pd::platform
