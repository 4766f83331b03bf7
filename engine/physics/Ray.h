#pragma once
// A half-line in world space: picking rays from cameras and the physics queries.
#include "engine/core/Math.h"

namespace pd {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace pd
