/*
 * Stores each object's pose relative to its parent and derives world values on demand. Setters
 * write the local fields and call MarkDirty, which flags the subtree; localToWorldMatrix later
 * rebuilds a flagged matrix from its parent's and caches it. Rotation and scale are not cached but
 * combined up the parent chain at each call. SetParent and SetSiblingIndex edit the parent's child
 * list or, for a root, the scene's root list, so an object must sit in one of them at a time.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace pd {

// The early return relies on localToWorldMatrix cleaning the parents before the node itself: no
// clean node can sit below a dirty one.
void Transform::MarkDirty() {
    ++version_;
    if (dirty_) return;  // a dirty node's whole subtree is already dirty
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        // The parent goes on the left so that the local transform applies first.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    const Mat4& m = localToWorldMatrix();
    return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
}
void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}
// Solves parent * local = q for local, hence the inverse on the left.
void Transform::SetRotation(Quat q) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies per axis and ignores rotation between levels: x scales of 2 and 3 give 6.
    for (Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_ || p == this) return;
    if (p && p->IsChildOf(this)) return;  // would make a loop
    // World values must be read before the links change, and the scene before RemoveRoot clears
    // it.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    World* w = owner_->owningWorld();
    Scene* oldScene = owner_->scene();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (w) {
        w->RemoveRoot(owner_);
    }
    parent_ = p;
    if (p) {
        p->children_.push_back(this);
        owner_->scene_ = nullptr;
        if (p->owner_->prototype_) owner_->prototype_ = true;
    } else if (w) {
        w->AddRoot(owner_, oldScene ? oldScene : w->activeScene());
    }
    if (worldPositionStays) {
        if (p) {
            localPosition_ = p->InverseTransformPoint(wp);
            localRotation_ = (p->rotation().Inverse() * wr).Normalized();
            Vec3 ps = p->lossyScale();
            // A parent scale of 0 cannot be divided out, so that axis becomes 0. World 6 under
            // parent 2 gives local 3.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    dirty_ = false;  // force the subtree walk
    MarkDirty();
    owner_->RefreshActive(p ? p->owner_->activeInHierarchy() : true);
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)];
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    if (Scene* s = owner_->scene()) {
        auto it = std::find(s->roots.begin(), s->roots.end(), owner_);
        return static_cast<int>(it - s->roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int i) {
    auto move = [i](auto& v, auto* item) {
        auto it = std::find(v.begin(), v.end(), item);
        if (it == v.end()) return;
        v.erase(it);
        int n = static_cast<int>(v.size());
        // The item is already out of the list, so i is its final place: moving A to 2 in A, B, C
        // leaves B, C, then inserts at 2 for B, C, A.
        int at = std::clamp(i, 0, n);
        v.insert(v.begin() + at, item);
    };
    if (parent_) move(parent_->children_, this);
    else if (Scene* s = owner_->scene()) move(s->roots, owner_);
    ++version_;
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

// Takes the first live child matching each part and does not go back to try a namesake. Empty
// parts are skipped, so "A//B" equals "A/B" and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->IsAlive() && c->owner_->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// True for the transform itself as well as for its descendants.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

}  // namespace pd
