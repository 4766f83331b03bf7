#pragma once
// Builds what the dressing screen needs and the scene did not author: the main and overlay
// cameras, the touch surface, the effect templates, the hand, the tutorial pointer and the
// fashion book with its pages, turning page and continue button.
#include "engine/core/Ref.h"

namespace pd::game {

class BookController;
class HandController;

struct DressingScreen {
    // Layer of the surface the hand's touch ray hits (kept out of item probes).
    static constexpr int kTouchLayer = 2;
    // Builds the book and the hand only where the given references are empty.
    static void Ensure(Ref<BookController>& fashionBook, Ref<HandController>& hand);
};

}  // namespace pd::game
