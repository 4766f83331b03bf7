#pragma once
// Scroll view: a content rect dragged inside a viewport, horizontally and/or vertically,
// with an elastic (or clamped, or free) edge, coasting with inertia after release, and a
// normalized position (0..1 on each axis: 0 left / bottom, 1 right / top). Put a RectMask2D
// on the viewport to cut the content to it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace pd {

enum class ScrollMovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    PD_COMPONENT(ScrollRect)
public:
    ScrollRect() = default;

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* c) { content_ = c; }
    // The viewport, or this object's rect when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* v) { viewport_ = v; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    ScrollMovementType movementType() const { return movementType_; }
    void SetMovementType(ScrollMovementType m) { movementType_ = m; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = r; }

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    // Stops coasting and any elastic return in progress.
    void StopMovement() { velocity_ = {0, 0}; }
    bool isDragging() const { return dragging_; }

    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    // Whenever the content moved relative to the viewport.
    Signal<>& onValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    static void RegisterType();

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds2 {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        bool operator==(const Bounds2&) const = default;
    };
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    void SetNormalizedAxis(float value, int axis);
    bool LocalPoint(const PointerEventData& e, Vec2& out) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    ScrollMovementType movementType_ = ScrollMovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;

    Vec2 velocity_{0, 0};
    bool dragging_ = false;
    Vec2 pointerStartLocal_{0, 0};
    Vec2 contentStart_{0, 0};
    Bounds2 viewBounds_, contentBounds_;
    Bounds2 prevViewBounds_, prevContentBounds_;
    Vec2 prevPosition_{0, 0};
    bool hasPrev_ = false;
    Signal<> onValueChanged_;
};

}  // namespace pd
