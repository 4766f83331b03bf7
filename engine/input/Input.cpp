/*
 * Collects pointer events in a queue and turns them into one frame's state: a primary contact that
 * drives the position, extra contacts that only count, and contacts ignored until they lift.
 * BeginFrame pumps the sources first, so what they push can still be used in the same frame. It
 * then applies events in arrival order until Apply refuses one, which stays at the front for the
 * next frame. With Down, Move, Up queued, the first frame takes Down and the second takes Move and
 * Up.
 */
#include "engine/input/Input.h"

namespace pd {

Input::Input() = default;
Input::~Input() = default;

void Input::Push(const PointerEvent& event) {
    queue_.push_back(event);
}

InputSource& Input::AddSource(std::unique_ptr<InputSource> source) {
    // The vector holds owning pointers, so the returned reference stays valid when later sources
    // make it grow.
    sources_.push_back(std::move(source));
    return *sources_.back();
}

void Input::BeginFrame(double time) {
    for (auto& s : sources_) s->Pump(time, *this);
    // Both flags must be cleared before the loop: Apply refuses everything while either is set,
    // and the queue would never drain.
    down_ = false;
    up_ = false;
    while (!queue_.empty() && Apply(queue_.front())) queue_.pop_front();
}

bool Input::Apply(const PointerEvent& e) {
    // Anything after this frame's press or release waits, so the press frame
    // reports where the press was and the release frame where it ended.
    if (down_ || up_) return false;

    const bool onScreen = OnScreen(e);
    if (primary_ && e.pointer == *primary_) {
        // An off-screen release still ends the press below; just the position keeps its last
        // on-screen value.
        if (onScreen) position_ = {e.x, e.y};
        if (e.type == PointerEventType::Up) {
            primary_.reset();
            up_ = true;
        }
        return true;
    }
    if (extra_.count(e.pointer)) {
        if (e.type == PointerEventType::Up) extra_.erase(e.pointer);
        return true;
    }
    if (ignored_.count(e.pointer)) {
        if (e.type == PointerEventType::Up) ignored_.erase(e.pointer);
        return true;
    }
    if (e.type == PointerEventType::Down) {
        if (!onScreen) {
            ReportDropped(e);
            // Without this entry, later moves of the dropped finger could pass for a hovering
            // mouse and shift the position.
            ignored_.insert(e.pointer);
            return true;
        }
        if (!primary_) {
            primary_ = e.pointer;
            position_ = {e.x, e.y};
            down_ = true;
        } else if (multiTouchEnabled_) {
            extra_.insert(e.pointer);
        } else {
            ignored_.insert(e.pointer);
        }
        return true;
    }
    // A hovering mouse still moves the pointer; stray releases are dropped.
    if (e.type == PointerEventType::Move && !primary_ && onScreen) position_ = {e.x, e.y};
    return true;
}

void Input::SetScreenSize(int width, int height) {
    screenW_ = width;
    screenH_ = height;
}

bool Input::OnScreen(const PointerEvent& e) const {
    if (screenW_ <= 0 || screenH_ <= 0) return true;
    return e.x >= 0 && e.y >= 0 && e.x < static_cast<float>(screenW_) && e.y < static_cast<float>(screenH_);
}

void Input::ReportDropped(const PointerEvent& e) {
    // With no callback set the flag stays false, so a drop after one is installed is still
    // reported.
    if (reportedDrop_ || !onDropped_) return;
    reportedDrop_ = true;
    onDropped_("input: touch at (" + std::to_string(static_cast<int>(e.x)) + ", " +
               std::to_string(static_cast<int>(e.y)) + ") lies outside the " + std::to_string(screenW_) + "x" +
               std::to_string(screenH_) + " screen and is dropped (said once; later ones are dropped quietly)");
}

void Input::SetMultiTouchEnabled(bool enabled) {
    multiTouchEnabled_ = enabled;
    if (!enabled) {
        // Fingers already down stay ignored until they lift, even if multi-touch is turned on
        // again meanwhile. The primary contact is kept.
        ignored_.merge(extra_);
        extra_.clear();
    }
}

int Input::TouchCount() const {
    return (primary_ ? 1 : 0) + static_cast<int>(extra_.size());
}

// Leaves up_ false, so no release frame is shown for a contact that was held. Position, screen
// size and sources are kept.
void Input::Reset() {
    queue_.clear();
    primary_.reset();
    extra_.clear();
    ignored_.clear();
    down_ = false;
    up_ = false;
}

}  // namespace pd
