/*
 * Answers whether a screen may show a button from one compile-time table, with a row per screen
 * and its buttons as a bit set.
 */
#include "game/ui/Hud.h"

namespace pd::game {

namespace {
using B = HudButton;
struct Row {
    HudScreen screen;
    HudButtons buttons;
};
constexpr Row kScreens[] = {
    {HudScreen::Home, {B::Setting, B::Coins, B::DailyReward, B::Collection, B::NextStory, B::Battle, B::DollHouse}},
    {HudScreen::Chapter, {B::Setting, B::Coins, B::Skip}},
    {HudScreen::DollHouse, {B::Setting, B::Coins, B::Back}},
};
}  // namespace

bool HudShows(HudScreen screen, HudButton button) {
    // Checked first, so this set overrides any row.
    if (kHudNotYetBuilt.Has(button)) return false;
    for (const Row& r : kScreens)
        if (r.screen == screen) return r.buttons.Has(button);
    return false;
}

}  // namespace pd::game
