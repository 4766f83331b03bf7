/*
 * Answers ray and sphere queries by trying the enabled, living colliders of a World one after
 * another, with no spatial index. Every public query funnels into Cast, which checks the input,
 * filters by layer and leaves the geometry to IntersectRay or IntersectSphereCast. The single-hit
 * forms ask Cast for the nearest hit and unwrap it with First; the All forms return its sorted
 * list. Nothing is kept between calls.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace pd {

// The hit holds plain pointers and does not keep the object alive, so read this before the object
// can be destroyed.
Transform* RaycastHit::transform() const {
    return gameObject ? gameObject->transform() : nullptr;
}

namespace Physics {
namespace {

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

enum class Shape { Ray, Sphere };

// Every hit of a ray or a swept sphere, sorted by distance.
std::vector<RaycastHit> Cast(const World& world, Shape shape, Vec3 origin, Vec3 direction, float radius,
                             float maxDistance, std::uint32_t mask, bool nearestOnly) {
    std::vector<RaycastHit> hits;
    // Written as a negated >= so that a NaN distance is refused along with negative ones; infinity
    // passes.
    if (!Finite(origin) || !Finite(direction) || !(maxDistance >= 0)) return hits;
    if (!std::isfinite(radius)) return hits;
    radius = std::max(0.0f, radius);
    Vec3 dir = direction.Normalized();
    if (dir.SqrLength() == 0) return hits;
    // With a unit direction, distances are world units: direction {0, 0, 5} and maxDistance 10
    // reach 10 units, not 50.
    Ray ray{origin, dir};
    float limit = maxDistance;
    for (Collider* c : world.FindObjectsOfType<Collider>()) {
        if (!c->enabled() || !c->IsAlive()) continue;
        GameObject* go = c->gameObject();
        // The layer must be 0..31 for the shift to be defined. Layer 2 gives bit 4, which
        // kDefaultRaycastLayers lacks, so that object is skipped.
        if (!(mask & (1u << static_cast<unsigned>(go->layer())))) continue;
        intersect::Hit h;
        bool hit = shape == Shape::Ray ? c->IntersectRay(ray, limit, h) : c->IntersectSphereCast(ray, radius, limit, h);
        if (!hit) continue;
        RaycastHit r{h.point, h.normal, h.distance, c, go};
        if (nearestOnly) {
            // Ties keep the first found, so the answer does not flicker between frames.
            if (hits.empty() || r.distance < hits[0].distance) hits.assign(1, r);
            // Later colliders are only asked about the stretch still in play: after a hit at 4,
            // the next is tested up to 4.
            limit = hits[0].distance;
        } else {
            hits.push_back(r);
        }
    }
    // Stable, so equal distances stay in the order the world listed them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> First(std::vector<RaycastHit> v) {
    if (v.empty()) return std::nullopt;
    return v.front();
}

}  // namespace

std::optional<RaycastHit> Raycast(const World& world, Vec3 origin, Vec3 direction, float maxDistance,
                                  std::uint32_t layerMask) {
    return First(Cast(world, Shape::Ray, origin, direction, 0, maxDistance, layerMask, true));
}
std::optional<RaycastHit> Raycast(const World& world, const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    return Raycast(world, ray.origin, ray.direction, maxDistance, layerMask);
}
std::vector<RaycastHit> RaycastAll(const World& world, Vec3 origin, Vec3 direction, float maxDistance,
                                   std::uint32_t layerMask) {
    return Cast(world, Shape::Ray, origin, direction, 0, maxDistance, layerMask, false);
}
std::vector<RaycastHit> RaycastAll(const World& world, const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    return RaycastAll(world, ray.origin, ray.direction, maxDistance, layerMask);
}

std::optional<RaycastHit> SphereCast(const World& world, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                     std::uint32_t layerMask) {
    // Cast takes direction before radius, the reverse of this signature.
    return First(Cast(world, Shape::Sphere, origin, direction, radius, maxDistance, layerMask, true));
}
std::optional<RaycastHit> SphereCast(const World& world, const Ray& ray, float radius, float maxDistance,
                                     std::uint32_t layerMask) {
    return SphereCast(world, ray.origin, radius, ray.direction, maxDistance, layerMask);
}
std::vector<RaycastHit> SphereCastAll(const World& world, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                      std::uint32_t layerMask) {
    return Cast(world, Shape::Sphere, origin, direction, radius, maxDistance, layerMask, false);
}

}  // namespace Physics
}  // namespace pd
