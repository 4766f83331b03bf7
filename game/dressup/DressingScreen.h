#pragma once
// Builds what the dressing screen needs and the scene did not author: the main and overlay
// cameras, the touch surface, the effect templates, the hand, the tutorial pointer and the
// fashion book with its pages, turning page and continue button.
namespace pd::game {

class GameController;

struct DressingScreen {
    // Layer of the surface the hand's touch ray hits (kept out of item probes).
    static constexpr int kTouchLayer = 2;
    static void Ensure(GameController& gc);
};

}  // namespace pd::game
