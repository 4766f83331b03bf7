#pragma once
// Shapes the physics queries hit. A collider counts while its object is active in the
// hierarchy and the collider itself is enabled; its shape follows the object's world
// matrix (position, rotation and scale).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Intersect.h"
#include "engine/physics/Ray.h"

namespace pd {

class Collider : public Component {
public:
    static constexpr const char* kTypeName = "Collider";

    // Triggers are hit by queries too; the flag is for code that tells them apart.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool t) { isTrigger_ = t; }

    // `ray.direction` is unit length.
    virtual bool IntersectRay(const Ray& ray, float maxDistance, intersect::Hit& out) const = 0;
    virtual bool IntersectSphereCast(const Ray& ray, float radius, float maxDistance, intersect::Hit& out) const = 0;
    // World-space box around the shape (for dumps and screen bounds).
    virtual void GetWorldBounds(Vec3& min, Vec3& max) const = 0;

protected:
    Collider() = default;
    Collider(const Collider&) = default;

private:
    friend void RegisterPhysicsTypes();
    bool isTrigger_ = false;
};

// A box of `size` around `center`, both in the object's local space.
class BoxCollider : public Collider {
    PD_COMPONENT(BoxCollider)
public:
    BoxCollider() = default;
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c) { center_ = c; }
    Vec3 size() const { return size_; }
    void SetSize(Vec3 s) { size_ = s; }

    bool IntersectRay(const Ray& ray, float maxDistance, intersect::Hit& out) const override;
    bool IntersectSphereCast(const Ray& ray, float radius, float maxDistance, intersect::Hit& out) const override;
    void GetWorldBounds(Vec3& min, Vec3& max) const override;

private:
    friend void RegisterPhysicsTypes();
    Vec3 center_;
    Vec3 size_{1, 1, 1};
};

// A sphere around `center`; its radius grows with the largest axis of the world scale.
class SphereCollider : public Collider {
    PD_COMPONENT(SphereCollider)
public:
    SphereCollider() = default;
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c) { center_ = c; }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; }

    // World centre and radius; false when a zero scale hides it.
    bool WorldSphere(Vec3& center, float& radius) const;

    bool IntersectRay(const Ray& ray, float maxDistance, intersect::Hit& out) const override;
    bool IntersectSphereCast(const Ray& ray, float radius, float maxDistance, intersect::Hit& out) const override;
    void GetWorldBounds(Vec3& min, Vec3& max) const override;

private:
    friend void RegisterPhysicsTypes();
    Vec3 center_;
    float radius_ = 0.5f;
};

// Registers Collider, BoxCollider and SphereCollider with the type registry; safe to
// call more than once. Fields: "isTrigger"; "center", "size"; "center", "radius".
void RegisterPhysicsTypes();

}  // namespace pd
