#pragma once
// A parameterless event with listeners added in code (button clicks, press feedback).
// Copies start empty: a copied button must not call into the original's listeners.
#include <functional>
#include <utility>
#include <vector>

namespace pd {

class UIEvent {
public:
    using Listener = std::function<void()>;
    UIEvent() = default;
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.emplace_back(++nextId_, std::move(fn));
        return nextId_;
    }
    void RemoveListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Listeners may add or remove listeners (or destroy the button) while it runs.
    void Invoke() const {
        if (listeners_.empty()) return;
        auto copy = listeners_;
        for (auto& [id, fn] : copy)
            if (fn) fn();
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

}  // namespace pd
