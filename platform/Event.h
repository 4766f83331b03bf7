#pragma once
// A list of handlers a service raises; subscribers keep the id to leave again.
#include <functional>
#include <utility>
#include <vector>

namespace pd::platform {

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler h) {
        handlers_.push_back({++lastId_, std::move(h)});
        return lastId_;
    }
    void Remove(int id) {
        for (auto& e : handlers_)
            if (e.id == id) e.fn = nullptr;
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const {
        for (auto& e : handlers_)
            if (e.fn) return false;
        return true;
    }
    // Handlers added while raising wait for the next raise; removed ones are skipped.
    void Invoke(Args... args) {
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n && i < handlers_.size(); ++i) {
            if (!handlers_[i].fn) continue;
            Handler copy = handlers_[i].fn;
            copy(args...);
        }
        Compact();
    }

private:
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return !e.fn; });
    }
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    int lastId_ = 0;
};

}  // namespace pd::platform
