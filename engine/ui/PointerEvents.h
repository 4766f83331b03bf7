#pragma once
// What a pointer press tells the control it lands on, and the handler interfaces a
// component implements to hear it. The event system looks for a handler on the object
// under the pointer and then up its parents, like events bubbling in a page.
#include "engine/core/Math.h"

namespace pd {

class GameObject;
class Graphic;
class Canvas;
class Camera;

// One hit of the interface ray cast.
struct UIRaycastHit {
    GameObject* gameObject = nullptr;  // the object carrying the graphic
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // its root canvas
    int layer = 0;             // GameObject layer of the hit object
    float distance = 0;        // along the camera ray (0 for overlay canvases)
    Vec3 worldPosition;
    int depth = 0;  // draw index within its canvas (higher is in front)
};

struct PointerEventData {
    Vec2 position;  // screen pixels, origin top left
    Vec2 delta;     // since the last frame
    Vec2 pressPosition;
    GameObject* pointerPress = nullptr;  // who got the press (and may get the click)
    GameObject* pointerDrag = nullptr;   // who gets drag events
    UIRaycastHit pointerCurrentRaycast;
    UIRaycastHit pointerPressRaycast;
    const Camera* pressEventCamera = nullptr;  // null for overlay canvases
    bool eligibleForClick = false;
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// A press landed on something that might be dragged (a scroll view stops coasting).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace pd
