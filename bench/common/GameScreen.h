#pragma once
// The harness for drawing the game as it runs: a real surface of that size, pictures kept
// at the size the game keeps them on that screen.
#include "game/core/Configs.h"
#include "tests/harness/GameHarness.h"

namespace pd::bench {

inline test::HarnessOptions GameScreen(int width, int height) {
    auto o = test::HarnessOptions::Gpu(width, height);
    o.picturesAuthoredForHeight = game::Configs::ART_SCREEN_HEIGHT;
    return o;
}

}  // namespace pd::bench
