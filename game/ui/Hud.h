#pragma once
// Which HUD buttons each screen shows, decided here and nowhere else: a button is shown only
// on a screen whose row lists it, and never while its feature is still to come.
#include <initializer_list>

namespace pd::game {

enum class HudButton {
    Setting,
    Coins,  // the coin counter and its "+"
    DailyReward,
    Collection,
    NextStory,
    Battle,
    DollHouse,  // the doll-house ("build home") button
    Back,       // out of the doll house
    Skip,       // skips the chapter's scene
};

enum class HudScreen {
    Home,       // the home diary
    Chapter,    // doll selection, dressing, makeup, the scene and the diary writing
    DollHouse,  // inside the doll house
};

class HudButtons {
public:
    constexpr HudButtons(std::initializer_list<HudButton> buttons) {
        for (HudButton b : buttons) _bits |= Bit(b);
    }
    constexpr bool Has(HudButton b) const { return (_bits & Bit(b)) != 0; }

private:
    static constexpr unsigned Bit(HudButton b) { return 1u << static_cast<unsigned>(b); }
    unsigned _bits = 0;
};

// Buttons of features the game does not have yet: never shown. Every feature has its screen now.
inline constexpr HudButtons kHudNotYetBuilt = {};

// May this screen show this button?
bool HudShows(HudScreen screen, HudButton button);

}  // namespace pd::game
