#pragma once
// The dressing screen comes from its template (cameras, touch surface, effect templates,
// hand, tutorial pointer and fashion book); this wires a controller's references to it,
// making the screen from the template when the scene does not hold one.
#include "engine/core/Ref.h"

namespace pd {
class World;
}

namespace pd::game {

class BookController;
class HandController;

struct DressingScreen {
    static constexpr const char* kTemplate = "Dressup/DressingScreen";
    // Layer of the surface the hand's touch ray hits (kept out of item probes).
    static constexpr int kTouchLayer = 2;
    // Fills only the references that are empty.
    static void Ensure(World& world, Ref<BookController>& fashionBook, Ref<HandController>& hand);
};

}  // namespace pd::game
