/*
 * Scrolls a content rect under a viewport from drag events, then lets it coast or spring after
 * release. OnBeginDrag records the starting point, OnDrag places the content relative to it, and
 * LateUpdate estimates a velocity during the drag and spends it once the drag is over. These steps
 * share viewBounds_ and contentBounds_, both in the viewport's local space, so UpdateBounds has to
 * run before CalculateOffset or any normalized-position arithmetic. LateUpdate also compares
 * bounds and position with the previous frame's to decide when to emit onValueChanged_.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace pd {

namespace {

// Damps an overshoot so that it grows ever more slowly and never reaches viewSize, keeping its
// sign. With a view of 100, an overshoot of 100 gives (1 - 1/1.55) * 100, about 35.5.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target, as editors' smooth-damp does.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Polynomial approximation of exp(-x), which stays stable for long frames.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or passed the target, or began on it; landing exactly there with
    // zero velocity prevents oscillation.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

float Axis(Vec2 v, int a) {
    return a == 0 ? v.x : v.y;
}
void SetAxis(Vec2& v, int a, float x) {
    (a == 0 ? v.x : v.y) = x;
}

}  // namespace

// Without an assigned viewport, the object's own rect serves as the view.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

void ScrollRect::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

// Clearing the drag means later OnDrag calls are ignored until a new OnBeginDrag, and no old
// velocity resumes on enabling.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewport();
    RectTransform* c = content();
    if (!view) return;
    Rect vr = view->rect();
    viewBounds_ = {vr.min(), vr.max()};
    if (!c) {
        contentBounds_ = viewBounds_;
        return;
    }
    // The box is taken over all four transformed corners, so scaled or rotated content is still
    // enclosed.
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    Mat4 toView = view->transform()->worldToLocalMatrix();
    Vec2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 mx{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (const Vec3& w : corners) {
        Vec3 p = toView.MultiplyPoint(w);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Vec2 size = mx - mn, center = (mn + mx) * 0.5f;
    Vec2 viewSize = viewBounds_.size();
    Vec2 pivot = c->pivot();
    // Growing about the pivot keeps the pivot's edge in place. View height 100, content from 0 to
    // 40, pivot y 1: excess is 60, the centre moves from 20 to -10, and the box becomes -60 to 40,
    // with the top unchanged.
    for (int a = 0; a < 2; ++a) {
        float excess = Axis(viewSize, a) - Axis(size, a);
        if (excess > 0) {
            SetAxis(center, a, Axis(center, a) - excess * (Axis(pivot, a) - 0.5f));
            SetAxis(size, a, Axis(viewSize, a));
        }
    }
    contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Tests the bounds as if the content had already moved by delta, without moving it. Bounds are in
// viewport units while callers add the result to anchored positions, so the two spaces need
// matching scale and rotation.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{0, 0};
    if (movementType_ == ScrollMovementType::Unrestricted) return offset;
    Vec2 mn = contentBounds_.min + delta, mx = contentBounds_.max + delta;
    if (horizontal_) {
        float maxOffset = viewBounds_.max.x - mx.x;
        float minOffset = viewBounds_.min.x - mn.x;
        // A gap at the left gives a negative offset and is checked first, so it wins over a gap at
        // the right.
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical_) {
        float maxOffset = viewBounds_.max.y - mx.y;
        float minOffset = viewBounds_.min.y - mn.y;
        if (maxOffset < -0.001f) offset.y = maxOffset;
        else if (minOffset > 0.001f) offset.y = minOffset;
    }
    return offset;
}

// An axis with scrolling turned off keeps its current value, whatever the caller computed for it.
void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    if (!horizontal_) p.x = cur.x;
    if (!vertical_) p.y = cur.y;
    if (p != cur) {
        c->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

bool ScrollRect::LocalPoint(const PointerEventData& e, Vec2& out) const {
    UISystem* ui = UISystem::Of(world());
    return ui && ui->ScreenPointToLocalPointInRectangle(viewport(), e.position, out);
}

// Stops coasting, though content with a non-zero elastic offset starts springing again from rest
// unless a drag begins.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content()) return;
    UpdateBounds();
    // From where the finger went down, so the content stays under it past the threshold.
    PointerEventData at = e;
    // Works on a copy, so the caller's event keeps its current position.
    at.position = e.pressPosition;
    if (!LocalPoint(at, pointerStartLocal_)) return;
    contentStart_ = content()->anchoredPosition();
    // Set last, so a failed point conversion leaves OnDrag inactive.
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content()) return;
    Vec2 local;
    if (!LocalPoint(e, local)) return;
    UpdateBounds();
    // Measured from the drag's start rather than the last event, so damping does not build up from
    // one event to the next.
    Vec2 position = contentStart_ + (local - pointerStartLocal_);
    Vec2 offset = CalculateOffset(position - content()->anchoredPosition());
    position += offset;
    // The full offset has been applied; Elastic gives a damped part back. Content pulled 100 past
    // the left edge of a 100-wide view has offset.x -100 and ends about 35.5 past it.
    if (movementType_ == ScrollMovementType::Elastic) {
        Vec2 view = viewBounds_.size();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content();
    if (!c) return;
    float dt = world().time().unscaledDeltaTime;
    UpdateBounds();
    Vec2 offset = CalculateOffset({0, 0});
    if (!dragging_ && (offset != Vec2{0, 0} || velocity_ != Vec2{0, 0}) && dt > 0) {
        Vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            float v = Axis(velocity_, a);
            // The coasting velocity feeds the spring, so a fling runs on past the edge before it
            // turns back.
            if (movementType_ == ScrollMovementType::Elastic && Axis(offset, a) != 0) {
                float p = Axis(position, a);
                SetAxis(position, a, SmoothDamp(p, p + Axis(offset, a), v, elasticity_, dt));
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia_) {
                // The rate is the fraction of speed kept per second, independent of frame rate: at
                // 0.1, one second or two half-second steps both turn 1000 into 100.
                v *= std::pow(decelerationRate_, dt);
                if (std::fabs(v) < 1) v = 0;
                SetAxis(position, a, Axis(position, a) + v * dt);
            } else {
                v = 0;
            }
            SetAxis(velocity_, a, v);
        }
        if (movementType_ == ScrollMovementType::Clamped) {
            // Checks the proposed position before it is applied, so the content is not first shown
            // out of range.
            offset = CalculateOffset(position - c->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0) {
        // Blends towards the speed since last frame, so one jerky frame does not decide the fling:
        // dt 0.02 takes a fifth of the new value, and 0.1 or more takes it whole.
        Vec2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        float t = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (newVelocity - velocity_) * t;
    }
    Vec2 pos = c->anchoredPosition();
    if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        pos != prevPosition_) {
        // The first pass only stores a baseline; afterwards a resize of view or content notifies
        // as well as a move.
        bool notify = hasPrev_;
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = pos;
        hasPrev_ = true;
        if (notify) onValueChanged_.Emit();
    }
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    float cs = contentBounds_.size().x, vs = viewBounds_.size().x;
    // Nothing is hidden here, so this avoids dividing by about zero and reports one end or the
    // other.
    if (cs <= vs + 1e-4f) return viewBounds_.min.x > contentBounds_.min.x ? 1.0f : 0.0f;
    // 0 shows the left end and 1 the right, unclamped: content 300 wide starting 50 left of a
    // 100-wide view gives 50 / 200 = 0.25.
    return (viewBounds_.min.x - contentBounds_.min.x) / (cs - vs);
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    float cs = contentBounds_.size().y, vs = viewBounds_.size().y;
    if (cs <= vs + 1e-4f) return viewBounds_.min.y > contentBounds_.min.y ? 1.0f : 0.0f;
    return (viewBounds_.min.y - contentBounds_.min.y) / (cs - vs);
}

Vec2 ScrollRect::normalizedPosition() {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

// Inverse of the getters, and it also moves an axis whose scrolling is off. With 200 hidden, value
// 0.25 puts the content's minimum 50 below the view's. Content smaller than the view has nothing
// hidden, so value has no effect.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content();
    if (!c) return;
    UpdateBounds();
    float hidden = Axis(contentBounds_.size(), axis) - Axis(viewBounds_.size(), axis);
    float wantMin = Axis(viewBounds_.min, axis) - value * hidden;
    Vec2 ap = c->anchoredPosition();
    float next = Axis(ap, axis) + wantMin - Axis(contentBounds_.min, axis);
    if (std::fabs(Axis(ap, axis) - next) > 0.01f) {
        SetAxis(ap, axis, next);
        c->SetAnchoredPosition(ap);
        // Otherwise leftover coasting would carry the content away from the requested place.
        SetAxis(velocity_, axis, 0);
        UpdateBounds();
    }
}

void ScrollRect::RegisterType() {
    auto& reg = TypeRegistry::Get();
    // Makes repeated registration harmless.
    if (reg.Find("ScrollRect")) return;
    if (!reg.FindEnum(typeid(ScrollMovementType)))
        reg.AddEnum<ScrollMovementType>("MovementType", {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
    TypeBuilder<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content_)
        .Field("viewport", &ScrollRect::viewport_)
        .Field("horizontal", &ScrollRect::horizontal_)
        .Field("vertical", &ScrollRect::vertical_)
        .Field("movementType", &ScrollRect::movementType_)
        .Field("elasticity", &ScrollRect::elasticity_)
        .Field("inertia", &ScrollRect::inertia_)
        .Field("decelerationRate", &ScrollRect::decelerationRate_);
}

}  // namespace pd
