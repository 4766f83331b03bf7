#pragma once
// One leg of the diary hand's writing path: where it ends (world) and how long it takes.
#include "engine/core/Math.h"

namespace pd::game {

struct PathData {
    Vec3 Destination;
    float Duration = 0;
};

}  // namespace pd::game
