#pragma once
// Ray and sphere casts against the colliders of the loaded scenes. Colliders count while
// their object is active in the hierarchy and they are enabled; the layer mask has bit
// N for objects on layer N. Hits come nearest first.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

namespace pd {

class Collider;
class GameObject;
class Transform;
class World;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform() const;
};

namespace Physics {

constexpr int kIgnoreRaycastLayer = 2;
// Every layer but "ignore ray casts".
constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// `direction` need not be unit length; a zero or non-finite one hits nothing. The queries
// search the colliders of the given world.
std::optional<RaycastHit> Raycast(const World& world, Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                  std::uint32_t layerMask = kDefaultRaycastLayers);
std::optional<RaycastHit> Raycast(const World& world, const Ray& ray, float maxDistance = kInfinity,
                                  std::uint32_t layerMask = kDefaultRaycastLayers);
std::vector<RaycastHit> RaycastAll(const World& world, Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                   std::uint32_t layerMask = kDefaultRaycastLayers);
std::vector<RaycastHit> RaycastAll(const World& world, const Ray& ray, float maxDistance = kInfinity,
                                   std::uint32_t layerMask = kDefaultRaycastLayers);

// Sweeps a sphere of `radius` along the ray; `point` is where it first touches.
std::optional<RaycastHit> SphereCast(const World& world, Vec3 origin, float radius, Vec3 direction,
                                     float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers);
std::optional<RaycastHit> SphereCast(const World& world, const Ray& ray, float radius, float maxDistance = kInfinity,
                                     std::uint32_t layerMask = kDefaultRaycastLayers);
std::vector<RaycastHit> SphereCastAll(const World& world, Vec3 origin, float radius, Vec3 direction,
                                      float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers);

}  // namespace Physics
}  // namespace pd
