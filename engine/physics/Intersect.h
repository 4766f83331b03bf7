#pragma once
// Ray and swept-sphere tests against boxes and spheres, in world space. A shape the ray
// (or the sphere) already overlaps at its start is not hit, as in the usual engines, so a
// probe never reports the collider it starts in.
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

namespace pd::intersect {

struct Hit {
    float distance = 0;  // along the ray, world units
    Vec3 point;          // on the shape's surface
    Vec3 normal;         // unit, pointing out of the shape
};

// A box of `size` around `center` in the space of `localToWorld` (rotation, scale, and the
// shear of non-uniform parents all count). A matrix with a zero scale hides the box.
bool RayBox(const Ray& ray, const Mat4& localToWorld, Vec3 center, Vec3 size, float maxDistance, Hit& out);
// The box as an oriented box (shear is dropped: its axes are made square).
bool SphereCastBox(const Ray& ray, float radius, const Mat4& localToWorld, Vec3 center, Vec3 size, float maxDistance,
                   Hit& out);
bool RaySphere(const Ray& ray, Vec3 center, float sphereRadius, float maxDistance, Hit& out);
bool SphereCastSphere(const Ray& ray, float radius, Vec3 center, float sphereRadius, float maxDistance, Hit& out);

}  // namespace pd::intersect
