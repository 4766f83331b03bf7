#pragma once
// A still backdrop's hold (Renderer::HoldBackdrop): the backdrop lasts while it does.
#include <cstdint>
#include <memory>
#include <utility>

namespace pd {

class GameObject;

// Which picture ends the backdrop, while someone holds it.
struct BackdropRequest {
    const GameObject* end = nullptr;
    std::uint64_t id = 0;
};

class BackdropHold {
public:
    BackdropHold() = default;
    BackdropHold(std::weak_ptr<BackdropRequest> request, std::uint64_t id) : request_(std::move(request)), id_(id) {}
    ~BackdropHold() { Reset(); }
    // A copy holds nothing: a component cloned from a template does not share the hold.
    BackdropHold(const BackdropHold&) noexcept {}
    BackdropHold& operator=(const BackdropHold& other) noexcept {
        if (this != &other) Reset();
        return *this;
    }
    BackdropHold(BackdropHold&& other) noexcept : request_(std::move(other.request_)), id_(other.id_) { other.id_ = 0; }
    BackdropHold& operator=(BackdropHold&& other) noexcept {
        if (this != &other) {
            Reset();
            request_ = std::move(other.request_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }

    // Lets the backdrop go (unless a newer hold took it over).
    void Reset() noexcept {
        if (auto r = request_.lock(); r && id_ != 0 && r->id == id_) *r = {};
        request_.reset();
        id_ = 0;
    }
    explicit operator bool() const { return id_ != 0 && !request_.expired(); }

private:
    std::weak_ptr<BackdropRequest> request_;
    std::uint64_t id_ = 0;
};

}  // namespace pd
