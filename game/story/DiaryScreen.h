#pragma once
// Builds the diary of the main scene where the scene did not author one: the open book, the
// two page anchors, the turning page, the writing hand, the continue ribbon and the battle
// frame.
namespace pd::game {

class DiaryController;
class GameController;

struct DiaryScreen {
    static constexpr float kPageWidth = 16.0f;
    static constexpr float kPageHeight = 23.9f;
    static constexpr float kPageGap = 8.1f;
    // Below the centre: the medium-rectangle ad takes the top of the home screen.
    static constexpr float kDiaryY = -2.0f;
    static DiaryController* Build(GameController& owner);
};

}  // namespace pd::game
