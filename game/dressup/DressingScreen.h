#pragma once
// The dressing screen comes from its template (cameras, touch surface, effect templates,
// hand, tutorial pointer and fashion book); this wires a game controller to it, making the
// screen from the template when the scene does not hold one.
namespace pd::game {

class GameController;

struct DressingScreen {
    static constexpr const char* kTemplate = "Dressup/DressingScreen";
    // Layer of the surface the hand's touch ray hits (kept out of item probes).
    static constexpr int kTouchLayer = 2;
    static void Ensure(GameController& gc);
};

}  // namespace pd::game
