#pragma once

#include <SDL.h>

#include <set>

#include "engine/input/PointerEvent.h"

namespace pd {

class Input;

// Turns SDL mouse and touch events into pointer events, in window pixels
// with the origin at the top left. The mouse events SDL makes up for a
// touch (and the touches it makes up for a mouse) are skipped, so one
// finger never counts twice.
class SdlInputSource {
public:
    // With a window, its size is read now and whenever it changes.
    explicit SdlInputSource(Input& input, SDL_Window* window = nullptr);

    // Window size in SDL's window units and in pixels (they differ on
    // high-density screens).
    void SetWindowSize(int width, int height, int pixelWidth, int pixelHeight);

    // True when the event was a pointer event (and was queued).
    bool HandleEvent(const SDL_Event& event);

private:
    void RefreshWindowSize();
    void Send(PointerEventType type, float x, float y, PointerId id);

    Input& input_;
    SDL_Window* window_ = nullptr;
    float scaleX_ = 1.0f;  // pixels per window unit
    float scaleY_ = 1.0f;
    float pixelWidth_ = 1.0f;
    float pixelHeight_ = 1.0f;
    ScreenPoint last_;
    std::set<PointerId> held_;
};

}  // namespace pd
