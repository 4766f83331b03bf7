/*
 * Translates SDL mouse, finger and window events into PointerEvents on Input's queue. HandleEvent
 * filters each event and converts its coordinates to pixels, then Send records which contacts are
 * held and the latest position before pushing. That record lets finger events without a known
 * press be dropped, and lets a loss of focus release whatever is still down. Size changes refresh
 * the factors used for later events.
 */
#include "engine/input/SdlInputSource.h"

#include "engine/input/Input.h"

namespace pd {

SdlInputSource::SdlInputSource(Input& input, SDL_Window* window) : input_(input), window_(window) {
    // Without a window this does nothing, and the factors stay at 1 until SetWindowSize is called.
    RefreshWindowSize();
}

void SdlInputSource::SetWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
    // A zero size would divide by zero below, so the previous factors are kept instead.
    if (width <= 0 || height <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return;
    // A window 400 units wide with 800 pixels gives a scale of 2, so a mouse at x 100 lands on
    // pixel 200.
    scaleX_ = static_cast<float>(pixelWidth) / static_cast<float>(width);
    scaleY_ = static_cast<float>(pixelHeight) / static_cast<float>(height);
    pixelWidth_ = static_cast<float>(pixelWidth);
    pixelHeight_ = static_cast<float>(pixelHeight);
}

void SdlInputSource::RefreshWindowSize() {
    if (!window_) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    SetWindowSize(w, h, pw, ph);
}

void SdlInputSource::Send(PointerEventType type, float x, float y, PointerId id) {
    if (type == PointerEventType::Down) held_.insert(id);
    if (type == PointerEventType::Up) held_.erase(id);
    // One position is shared by all contacts, so it belongs to whichever moved last.
    last_ = {x, y};
    input_.Push({type, x, y, id});
}

bool SdlInputSource::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other buttons return false and queue nothing, leaving them to the caller.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            Send(e.type == SDL_MOUSEBUTTONDOWN ? PointerEventType::Down : PointerEventType::Up,
                 static_cast<float>(e.button.x) * scaleX_, static_cast<float>(e.button.y) * scaleY_, kMousePointer);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            // Sent with or without a button held; Input decides whether it is a drag or a hover.
            Send(PointerEventType::Move, static_cast<float>(e.motion.x) * scaleX_,
                 static_cast<float>(e.motion.y) * scaleY_, kMousePointer);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            const PointerId id = e.tfinger.fingerId;
            // A finger lifted that we never saw land (e.g. pressed outside the window).
            if (e.type != SDL_FINGERDOWN && !held_.count(id)) return true;
            const PointerEventType type = e.type == SDL_FINGERDOWN ? PointerEventType::Down
                                          : e.type == SDL_FINGERUP ? PointerEventType::Up
                                                                   : PointerEventType::Move;
            // SDL gives finger coordinates as fractions of the window, so they are multiplied by
            // the full pixel size, not by the mouse scale: 0.25 of 800 pixels is 200.
            Send(type, e.tfinger.x * pixelWidth_, e.tfinger.y * pixelHeight_, id);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                RefreshWindowSize();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The release may never reach us; don't leave the finger stuck down.
                const std::set<PointerId> held = held_;
                // Send erases each id from held_, which would invalidate an iterator over that
                // set, so the loop walks the copy. Should the real mouse release still arrive,
                // Input drops it as a stray.
                for (PointerId id : held) Send(PointerEventType::Up, last_.x, last_.y, id);
            }
            return false;
        default: return false;
    }
}

}  // namespace pd
