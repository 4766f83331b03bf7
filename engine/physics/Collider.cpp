/*
 * Answers ray, sphere-cast and bounds queries for boxes and spheres by combining their local
 * fields with the object's transform at the time of the call. Boxes hand their world matrix to the
 * intersect functions, while spheres are first reduced by WorldSphere to a world centre and
 * radius. RegisterPhysicsTypes makes the private fields known to the type registry by name.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace pd {

// The ray is tested in the box's local space, so rotation and uneven scale need no special case. A
// ray starting inside, or a matrix that cannot be inverted, gives no hit.
bool BoxCollider::IntersectRay(const Ray& ray, float maxDistance, intersect::Hit& out) const {
    return intersect::RayBox(ray, transform()->localToWorldMatrix(), center_, size_, maxDistance, out);
}

bool BoxCollider::IntersectSphereCast(const Ray& ray, float radius, float maxDistance, intersect::Hit& out) const {
    return intersect::SphereCastBox(ray, radius, transform()->localToWorldMatrix(), center_, size_, maxDistance, out);
}

// Transforms all eight corners and takes their extremes, because rotation can make any corner the
// outermost. A unit box turned 45 degrees about z reaches about 0.707 from its centre in x and y.
void BoxCollider::GetWorldBounds(Vec3& min, Vec3& max) const {
    const Mat4& m = transform()->localToWorldMatrix();
    Vec3 h = size_ * 0.5f;
    bool first = true;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                Vec3 p = m.MultiplyPoint(center_ + Vec3{sx * h.x, sy * h.y, sz * h.z});
                // The first corner seeds both results, so whatever the caller passed in has no
                // effect.
                if (first) {
                    min = max = p;
                    first = false;
                }
                min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
                max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
            }
}

bool SphereCollider::WorldSphere(Vec3& c, float& r) const {
    Vec3 s = transform()->lossyScale();
    float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    // Also rejects a NaN or infinite scale. As k is the largest absolute axis, one zero axis does
    // not hide the sphere: scale (0, -3, 2) with radius 0.5 gives 1.5.
    if (!(k > 0) || !std::isfinite(k)) return false;
    c = transform()->TransformPoint(center_);
    r = std::fabs(radius_) * k;
    return true;
}

bool SphereCollider::IntersectRay(const Ray& ray, float maxDistance, intersect::Hit& out) const {
    Vec3 c;
    float r;
    // c and r are set only when WorldSphere succeeds, so it must stay on the left of the &&.
    return WorldSphere(c, r) && intersect::RaySphere(ray, c, r, maxDistance, out);
}

bool SphereCollider::IntersectSphereCast(const Ray& ray, float radius, float maxDistance, intersect::Hit& out) const {
    Vec3 c;
    float r;
    return WorldSphere(c, r) && intersect::SphereCastSphere(ray, radius, c, r, maxDistance, out);
}

void SphereCollider::GetWorldBounds(Vec3& min, Vec3& max) const {
    Vec3 c;
    float r;
    if (!WorldSphere(c, r)) {
        // A hidden sphere still gets defined bounds: a single point at the object's position.
        min = max = transform()->position();
        return;
    }
    min = c - Vec3{r, r, r};
    max = c + Vec3{r, r, r};
}

void RegisterPhysicsTypes() {
    // Registering twice would replace entries other types already point at.
    static bool done = false;
    if (done) return;
    done = true;
    {
        // Collider is registered before the two shapes that name it as their base.
        TypeBuilder<Collider>("Collider").Field("isTrigger", &Collider::isTrigger_);
        TypeBuilder<BoxCollider>("BoxCollider")
            .Base<Collider>()
            .Field("center", &BoxCollider::center_)
            .Field("size", &BoxCollider::size_);
        TypeBuilder<SphereCollider>("SphereCollider")
            .Base<Collider>()
            .Field("center", &SphereCollider::center_)
            .Field("radius", &SphereCollider::radius_);
    }
}

}  // namespace pd
