#pragma once
// A list of handlers raised together: a button's click, a service's news, a game event.
//
//   button->onClick().Connect(this, [this] { Close(); });
//
// A handler connected with an owner (a component or game object) lives as long as its owner:
// once the owner is destroyed the handler is never called again and is dropped with what it
// captured, so it may capture `this` of its owner freely. Connect returns a Connection that
// ends the handler earlier; a handler without an owner lasts until it is disconnected or the
// signal goes. Handlers connected while the signal is raised wait for the next raise; ones
// disconnected while it is raised are skipped. A copy of a signal starts empty: a copied
// button must not call into the original's handlers.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace pd {

namespace detail {
struct SignalSlotBase {
    virtual ~SignalSlotBase() = default;
    virtual void Drop() = 0;
    // Still callable: not disconnected, and its owner (if any) lives.
    virtual bool Callable() const = 0;
    bool live = true;
};
}  // namespace detail

// One handler's place in a signal. Cheap to copy; every copy names the same handler.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SignalSlotBase> slot) : slot_(std::move(slot)) {}
    // Ends the handler; nothing happens when it has ended already or the signal is gone.
    void Disconnect() {
        if (auto s = slot_.lock()) s->Drop();
        slot_.reset();
    }
    bool Connected() const {
        auto s = slot_.lock();
        return s && s->Callable();
    }

private:
    std::weak_ptr<detail::SignalSlotBase> slot_;
};

// Ends its connection when it goes: for a handler that must end before its owner does. A
// copy starts unconnected, so a copied component neither shares nor ends the original's.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.Disconnect();
            c_ = std::exchange(o.c_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) {}
    ScopedConnection& operator=(const ScopedConnection& o) {
        if (this != &o) c_.Disconnect();
        return *this;
    }
    ~ScopedConnection() { c_.Disconnect(); }
    void Disconnect() { c_.Disconnect(); }
    bool Connected() const { return c_.Connected(); }

private:
    Connection c_;
};

// fn, called only while owner lives: for a one-off callback (an ad's answer, a tween's end)
// that calls into a component which may be gone by then.
//   ads->ShowRewarded(OwnedBy<bool>(this, [this](bool ok) { Pay(ok); }));
template <class... Args, class F> std::function<void(Args...)> OwnedBy(const Object* owner, F fn) {
    return [owner = Ref<Object>(const_cast<Object*>(owner)), fn = std::move(fn)](Args... args) mutable {
        if (owner.Get()) fn(args...);
    };
}

template <class... Args> class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    // A handler that lasts until it is disconnected or the signal goes.
    Connection Connect(Handler fn) { return Add(std::move(fn), nullptr); }
    // A handler that ends when owner is destroyed (owner may not be null).
    Connection Connect(const Object* owner, Handler fn) { return Add(std::move(fn), owner); }

    // Ends every handler.
    void DisconnectAll() {
        for (auto& s : slots_) s->Drop();
        slots_.clear();
    }
    // Handlers that can still be called.
    size_t Count() const {
        size_t n = 0;
        for (auto& s : slots_)
            if (s->Callable()) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    // Calls every live handler in the order they were connected. A handler may connect,
    // disconnect, or destroy what holds the signal's owner while it runs.
    void Emit(Args... args) {
        ++raising_;
        const size_t n = slots_.size();
        for (size_t i = 0; i < n && i < slots_.size(); ++i) {
            std::shared_ptr<Slot> s = slots_[i];
            if (!s->Callable()) {
                s->Drop();
                continue;
            }
            Handler fn = s->fn;  // the handler may end itself while it runs
            fn(args...);
        }
        --raising_;
        if (raising_ == 0) std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->live; });
    }

private:
    struct Slot final : detail::SignalSlotBase {
        Handler fn;
        Ref<Object> owner;
        bool owned = false;
        void Drop() override {
            live = false;
            fn = nullptr;
        }
        bool Callable() const override { return live && fn && (!owned || owner.Get()); }
    };

    Connection Add(Handler fn, const Object* owner) {
        if (raising_ == 0) std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->Callable(); });
        auto s = std::make_shared<Slot>();
        s->fn = std::move(fn);
        if (owner) {
            s->owner = const_cast<Object*>(owner);
            s->owned = true;
        }
        slots_.push_back(s);
        return Connection(s);
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    int raising_ = 0;
};

}  // namespace pd
