#pragma once
// Builds the battle's screen under its controller: the split background, the highlights and
// the score boards that follow the camera, and the battle's canvas (theme draw, side choice,
// name spin, name tags with totals, result banner and buttons). The dressing screen (book,
// hand, effects) comes from its own template.
namespace pd::game {

class BattleController;

struct BattleScreen {
    // Themes the draw knows ("ThemeData/0" ..); each has an icon "Art/battle/icon_<n>".
    static constexpr int kThemeCount = 8;
    // Where the background sits in front of the camera, and so its height in world units.
    static constexpr float kBgDistance = 75.0f;
    // Lines of the language table the battle's labels show.
    static constexpr int kTextTitleId = 40;
    static constexpr int kTextRevealId = 41;
    static constexpr int kTextSelectId = 42;
    static constexpr int kTextFindId = 43;
    static constexpr int kTextStoryId = 44;
    static constexpr int kTextReplayId = 45;
    static void Build(BattleController& owner);
};

}  // namespace pd::game
