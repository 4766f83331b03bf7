#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/PointerEvent.h"

namespace pd {

// Pointer state for one frame: one finger, mouse and touch alike. Events
// queue up as they arrive; BeginFrame turns them into this frame's state.
// A frame shows at most one press or release, so a press and release that
// arrive together still give a "went down" frame and then a "went up" frame.
class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    void Push(const PointerEvent& event);
    // Pumped at every BeginFrame, in the order added.
    InputSource& AddSource(std::unique_ptr<InputSource> source);

    // Consumes the queued events that belong to this frame. time is the clock
    // the scripted sources are timed on.
    void BeginFrame(double time);

    // Only button 0 (the finger, the left mouse button) exists.
    bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
    bool GetMouseButton(int button) const { return button == 0 && primary_.has_value(); }
    bool GetMouseButtonUp(int button) const { return button == 0 && up_; }
    ScreenPoint MousePosition() const { return position_; }

    // Contacts held now: the pointer, plus extra fingers when multi-touch is on.
    int TouchCount() const;
    // Off: a second finger is ignored altogether.
    bool MultiTouchEnabled() const { return multiTouchEnabled_; }
    void SetMultiTouchEnabled(bool enabled);

    bool HasPendingEvents() const { return !queue_.empty(); }
    // Presses outside 0..width x 0..height are dropped (the finger stays ignored until it
    // lifts), and moves out there leave the pointer where it was. Zero: no bounds.
    void SetScreenSize(int width, int height);
    // Told once, the first time a touch is dropped for lying outside the screen.
    void SetOnDropped(std::function<void(const std::string&)> fn) { onDropped_ = std::move(fn); }
    // Forgets held contacts and queued events (the pointer reads as released).
    void Reset();

private:
    // False when the event must wait for the next frame.
    bool Apply(const PointerEvent& e);
    bool OnScreen(const PointerEvent& e) const;
    void ReportDropped(const PointerEvent& e);

    std::vector<std::unique_ptr<InputSource>> sources_;
    std::deque<PointerEvent> queue_;
    std::optional<PointerId> primary_;
    std::set<PointerId> extra_;    // counted fingers besides the pointer
    std::set<PointerId> ignored_;  // fingers held while multi-touch was off
    ScreenPoint position_;
    bool down_ = false;
    bool up_ = false;
    bool multiTouchEnabled_ = true;
    int screenW_ = 0, screenH_ = 0;
    std::function<void(const std::string&)> onDropped_;
    bool reportedDrop_ = false;
};

}  // namespace pd
