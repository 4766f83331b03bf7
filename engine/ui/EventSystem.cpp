/*
 * Turns the state of one pointer, passed to Process, into handler calls on interface objects. A
 * press ray-casts and walks up the parents to find the nearest press (or else click) handler and
 * the nearest drag handler, which may be different objects. Both are held as Refs between calls,
 * so one destroyed during the gesture reads as null and is skipped. A release sends pointer up,
 * then a click if still due, then the end of any drag, and clears the gesture.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UISystem.h"

namespace pd {

namespace {

template <class I> bool HasHandler(GameObject* go) {
    for (const auto& c : go->components())
        if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// The object itself or its nearest parent that handles I.
template <class I> GameObject* FindHandler(GameObject* go) {
    // An object whose handlers are all disabled is passed over, so the event goes on to a parent.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (g->IsAlive() && HasHandler<I>(g)) return g;
    }
    return nullptr;
}

template <class I, class Fn> void Execute(GameObject* go, Fn fn) {
    if (!go || !go->IsAlive()) return;
    // Handlers may add or destroy components; call the ones there now, by handle.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    // Tests each handler again, since an earlier one in this loop may have destroyed or disabled
    // it.
    for (auto& r : targets)
        if (Component* c = r.Get())
            if (c->isActiveAndEnabled()) fn(*dynamic_cast<I*>(c));
}

}  // namespace

float EventSystem::Threshold() const {
    // A positive setting is used as it is. Otherwise the distance grows with screen height: 10
    // pixels up to a height of 960, 20 at 1920.
    if (dragThreshold_ > 0) return dragThreshold_;
    return std::max(10.0f, 10.0f * ui_.screenSize().y / 960.0f);
}

// Drops the gesture silently: no pointer up or end of drag is sent, even when a new press cuts off
// an old one.
void EventSystem::Reset() {
    press_.Reset();
    rawPress_.Reset();
    drag_.Reset();
    // Its canvas may go with the scene the gesture ended in.
    pressHit_ = {};
    pointerDown_ = dragging_ = eligibleForClick_ = false;
}

void EventSystem::Process(bool down, bool held, bool up, Vec2 pos) {
    PointerEventData e;
    e.position = pos;
    e.delta = pos - lastPosition_;
    e.pressPosition = pressPosition_;

    if (down) {
        Reset();
        ui_.RaycastAll(pos, hits_);
        GameObject* hit = hits_.empty() ? nullptr : hits_[0].gameObject;
        pressHit_ = hits_.empty() ? UIRaycastHit{} : hits_[0];
        e.pressPosition = pressPosition_ = pos;
        // A new press can land far from the last position, and that leap is not a movement.
        e.delta = {0, 0};
        e.pointerCurrentRaycast = e.pointerPressRaycast = pressHit_;
        e.pressEventCamera = ui_.EventCamera(pressHit_.canvas);
        e.eligibleForClick = true;
        GameObject* press = FindHandler<IPointerDownHandler>(hit);
        if (press) {
            e.pointerPress = press;
            Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        } else {
            // With no press handler around, a click handler alone still becomes the pressed
            // object, so the release can click it.
            press = FindHandler<IPointerClickHandler>(hit);
        }
        press_ = press;
        rawPress_ = hit;
        eligibleForClick_ = true;
        GameObject* drag = FindHandler<IDragHandler>(hit);
        drag_ = drag;
        if (drag) {
            e.pointerDrag = drag;
            Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
        }
        pointerDown_ = true;
        dragging_ = false;
    }

    // Read afresh from the Refs, as handlers or other code may have destroyed these objects since
    // they were stored.
    e.pointerPress = press_.Get();
    e.pointerDrag = drag_.Get();
    // A canvas that went while the finger was down (its scene unloaded) is no longer asked.
    const auto& live = ui_.canvases();
    // Only the pointer's value is compared, and this has to come before EventCamera is given the
    // canvas.
    if (pressHit_.canvas && std::find(live.begin(), live.end(), pressHit_.canvas) == live.end()) pressHit_ = {};
    e.pointerPressRaycast = pressHit_;
    e.pressEventCamera = ui_.EventCamera(pressHit_.canvas);
    e.eligibleForClick = eligibleForClick_;

    // The call that brings the press never starts a drag. A release is let in, so a quick flick
    // whose whole movement arrives with it still begins, moves and ends a drag.
    if (pointerDown_ && !down && (held || up) && e.pointerDrag) {
        Vec2 d = pos - pressPosition_;
        if (!dragging_ && d.Length() >= Threshold()) {
            e.dragging = true;
            Execute<IBeginDragHandler>(e.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            dragging_ = true;
            // The gesture is a drag now: the pressed control lets go without a click.
            if (e.pointerPress && e.pointerPress != e.pointerDrag) {
                // Skipped when one object takes both press and drag: it keeps its press and can
                // still be clicked on release.
                Execute<IPointerUpHandler>(e.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                press_.Reset();
                e.pointerPress = nullptr;
                eligibleForClick_ = false;
            }
            e.eligibleForClick = eligibleForClick_;
        }
        // Runs in the same call as the begin above, so the movement that crossed the threshold is
        // also delivered as a drag.
        if (dragging_ && (e.delta.x != 0 || e.delta.y != 0)) {
            e.dragging = true;
            Execute<IDragHandler>(e.pointerDrag, [&](IDragHandler& h) { h.OnDrag(e); });
        }
    }

    if (up && pointerDown_) {
        ui_.RaycastAll(pos, hits_);
        GameObject* over = hits_.empty() ? nullptr : hits_[0].gameObject;
        e.pointerCurrentRaycast = hits_.empty() ? UIRaycastHit{} : hits_[0];
        if (GameObject* press = press_.Get()) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            // FindHandler climbs from whatever lies under the release, so letting go over a child
            // of the pressed object still counts as a click on it.
            if (eligibleForClick_ && FindHandler<IPointerClickHandler>(over) == press)
                Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        }
        if (dragging_)
            if (GameObject* drag = drag_.Get()) {
                e.dragging = false;
                Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
            }
        Reset();
    }
    // Stored on every call, pressed or not, so the next delta covers just one step.
    lastPosition_ = pos;
}

}  // namespace pd
