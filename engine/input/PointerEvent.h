#pragma once

#include <cstdint>
#include <limits>

namespace pd {

// Screen position in pixels, origin at the top left.
struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

enum class PointerEventType { Down, Move, Up };

using PointerId = std::int64_t;
// The mouse; touch fingers use their own ids.
inline constexpr PointerId kMousePointer = std::numeric_limits<PointerId>::min();

struct PointerEvent {
    PointerEventType type = PointerEventType::Move;
    float x = 0.0f;
    float y = 0.0f;
    PointerId pointer = 0;
};

}  // namespace pd
