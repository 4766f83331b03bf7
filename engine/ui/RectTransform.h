#pragma once
// The rectangle of an interface element inside its parent's rectangle: anchors (fractions
// of the parent rect), a pivot (fraction of its own rect), the anchored position (pivot
// relative to the anchors) and the size delta (size beyond what the anchors span).
//
// The object's Transform stays the source of world placement: the rect transform writes
// its local x and y from the anchors. Moving the Transform itself (a local-position tween)
// moves the anchored position with it. A rect transform whose parent has none (a canvas
// root) leaves its Transform alone; its rect is just its size delta.
//
// Graphics, canvases and layout helpers add one when they wake if the object has none, but
// a template must list it wherever another field refers to it ({"ref":..} to a rect).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectMath.h"

namespace pd {

class RectTransform : public Component {
    PD_COMPONENT(RectTransform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v);
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v);
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 v);
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v);
    Vec2 offsetMin() const;
    void SetOffsetMin(Vec2 v);
    Vec2 offsetMax() const;
    void SetOffsetMax(Vec2 v);

    // The rect in local space (origin at the pivot).
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // Sets the size on one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge and places the rect `inset` from it with `size`.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vec3 out[4]) const;
    void GetWorldCorners(Vec3 out[4]) const;

    RectTransform* parentRect() const;
    static RectTransform* Of(const GameObject* go);
    // Writes the anchored placement into the Transform now (the interface does it every
    // frame; callers that read world positions right after a change may call it).
    void Sync();

    static void RegisterType();

protected:
    void Awake() override { Sync(); }

private:
    Vec2 ParentSize() const;
    Rect ParentRectLocal() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
    // What the last sync wrote, to tell our writes from outside moves of the Transform.
    Vec2 appliedLocal_{0, 0};
    Vec2 appliedRef_{0, 0};
    bool synced_ = false;
};

}  // namespace pd
