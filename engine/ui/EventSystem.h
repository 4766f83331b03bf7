#pragma once
// Sends the pointer to the interface: a press goes to the control under it (the first
// object, from the top hit up its parents, that handles presses), the release to the same
// control, and a click when the release is over that control too. Moving the pointer past
// the drag threshold hands the gesture to a draggable parent (a scroll view): the pressed
// control then gets its release and no click.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace pd {

class UISystem;

class EventSystem {
public:
    explicit EventSystem(UISystem& ui) : ui_(ui) {}

    // One frame of pointer state: pressed this frame, held, released this frame, and the
    // position in screen pixels (origin top left).
    void Process(bool down, bool held, bool up, Vec2 position);

    // Pixels the pointer must move before a press becomes a drag; 0 picks one from the
    // screen height (10 px per 960).
    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float px) { dragThreshold_ = px; }

    // The control holding the current press, if any.
    GameObject* pressedObject() const { return press_.Get(); }
    bool isDragging() const { return dragging_; }
    // Forgets the press in progress (a scene change, a reset of the input).
    void Reset();

private:
    float Threshold() const;

    UISystem& ui_;
    float dragThreshold_ = 0;
    Ref<GameObject> press_, rawPress_, drag_;
    bool pointerDown_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    Vec2 pressPosition_, lastPosition_;
    UIRaycastHit pressHit_;
    std::vector<UIRaycastHit> hits_;
};

}  // namespace pd
