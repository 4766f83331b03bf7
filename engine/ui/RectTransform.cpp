/*
 * Turns anchors, pivot, anchored position and size delta into a local rect and a Transform
 * position. rect() works the size out afresh from the parent rects, while Sync() pushes the
 * position and remembers what it wrote. Comparing the Transform with that memory shows whether
 * something else moved it, and the anchored position then follows. The setters store new values
 * and end in a Sync() of this object; children need their own Sync() afterwards.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace pd {

RectTransform* RectTransform::Of(const GameObject* go) {
    return go ? go->GetComponent<RectTransform>() : nullptr;
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = gameObject() ? gameObject()->transform()->parent() : nullptr;
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRectLocal() const {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

Vec2 RectTransform::ParentSize() const {
    return ParentRectLocal().size();
}

// Climbs through the parent rects with nothing cached, so a parent's resize shows here at once. A
// 100 by 40 rect with pivot (0.5, 0) starts at (-50, 0).
Rect RectTransform::rect() const {
    return RectMath::LocalRect(RectMath::Size(ParentSize(), anchorMin_, anchorMax_, sizeDelta_), pivot_);
}

Vec2 RectTransform::anchoredPosition() const {
    const Transform* t = transform();
    if (!t) return anchoredPosition_;
    Vec3 lp = t->localPosition();
    if (!parentRect()) return {lp.x, lp.y};
    // A move made since the last Sync() already counts here. If we wrote (90, 40) from reference
    // (100, 50) and the Transform is now at (95, 40), the result is (-5, -10).
    if (synced_ && (lp.x != appliedLocal_.x || lp.y != appliedLocal_.y)) return Vec2{lp.x, lp.y} - appliedRef_;
    return anchoredPosition_;
}

void RectTransform::Sync() {
    Transform* t = transform();
    if (!t) return;
    Vec3 lp = t->localPosition();
    RectTransform* p = parentRect();
    if (!p) {
        anchoredPosition_ = {lp.x, lp.y};
        appliedLocal_ = anchoredPosition_;
        appliedRef_ = {0, 0};
        synced_ = true;
        return;
    }
    // Something moved the Transform itself since we last wrote it: follow it.
    if (synced_ && (lp.x != appliedLocal_.x || lp.y != appliedLocal_.y))
        anchoredPosition_ = Vec2{lp.x, lp.y} - appliedRef_;
    // A parent rect starting at (-100, -50), sized 200 by 100, with both anchors at (1, 1) gives
    // reference (100, 50); anchored position (-10, -10) then puts the pivot at (90, 40).
    Vec2 ref = RectMath::AnchorReference(p->rect(), anchorMin_, anchorMax_, pivot_);
    Vec2 want = ref + anchoredPosition_;
    // The first sync writes even if nothing differs; later ones skip an unchanged position. The
    // Transform keeps its own z.
    if (!synced_ || want.x != lp.x || want.y != lp.y) t->SetLocalPosition({want.x, want.y, lp.z});
    appliedLocal_ = want;
    appliedRef_ = ref;
    synced_ = true;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    // Reads the position while the old anchors still apply. The anchored position is kept, so the
    // element shifts along with its reference point.
    anchoredPosition_ = anchoredPosition();
    anchorMin_ = v;
    Sync();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    anchoredPosition_ = anchoredPosition();
    anchorMax_ = v;
    Sync();
}
void RectTransform::SetPivot(Vec2 v) {
    anchoredPosition_ = anchoredPosition();
    pivot_ = v;
    Sync();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();  // settle an outside move first so it is not taken back
    anchoredPosition_ = v;
    Sync();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    anchoredPosition_ = anchoredPosition();
    sizeDelta_ = v;
    Sync();  // children anchored to us move at the next layout pass
}

Vec2 RectTransform::offsetMin() const {
    return RectMath::OffsetMin(anchoredPosition(), sizeDelta_, pivot_);
}
Vec2 RectTransform::offsetMax() const {
    return RectMath::OffsetMax(anchoredPosition(), sizeDelta_, pivot_);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 ap = anchoredPosition();
    Vec2 d = v - RectMath::OffsetMin(ap, sizeDelta_, pivot_);
    // With size delta 100, pivot 0.5 and position 0, moving the minimum from -50 to -30 gives d =
    // 20, size delta 80 and position 10, which leaves the maximum at 50.
    sizeDelta_ -= d;
    anchoredPosition_ = ap + RectMath::Mul(d, Vec2{1, 1} - pivot_);
    Sync();
}
void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 ap = anchoredPosition();
    Vec2 d = v - RectMath::OffsetMax(ap, sizeDelta_, pivot_);
    sizeDelta_ += d;
    anchoredPosition_ = ap + RectMath::Mul(d, pivot_);
    Sync();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vec2 ps = ParentSize();
    Vec2 sd = sizeDelta_;
    // Takes off what the anchors already span: a width of 150 in a 200 wide parent with anchors 0
    // and 1 needs a size delta of -50.
    if (axis == Axis::Horizontal) sd.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
    else sd.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Vec2 ap = anchoredPosition();
    Vec2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_;
    if (axis == 0) {
        amin.x = amax.x = anchor;
        sd.x = size;
        // For the right edge with inset 10, size 100 and pivot 0.5 this is -10 - 50 = -60 from the
        // parent's edge.
        ap.x = end ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
    } else {
        amin.y = amax.y = anchor;
        sd.y = size;
        ap.y = end ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
    }
    // Settles an outside move under the old anchors; otherwise the last Sync() would take it for a
    // new one and overwrite the position set below.
    Sync();
    anchorMin_ = amin;
    anchorMax_ = amax;
    sizeDelta_ = sd;
    anchoredPosition_ = ap;
    Sync();
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
    Rect r = rect();
    out[0] = {r.x, r.y, 0};
    out[1] = {r.x, r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.y, 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    GetLocalCorners(out);
    // The corners come from the current anchors but the matrix from the Transform, so the two
    // agree once Sync() has run.
    const Mat4& m = transform()->localToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint(out[i]);
}

void RectTransform::RegisterType() {
    if (TypeRegistry::Get().Find("RectTransform")) return;
    TypeBuilder<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

}  // namespace pd
