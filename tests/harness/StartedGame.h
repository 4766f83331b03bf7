#pragma once
// The whole game on the harness, started the way the app starts it (game::Start): the boot
// scene, and the phone's services when a test asks for them.
#include <memory>
#include <string>

#include "game/boot/GameBoot.h"
#include "tests/harness/GameHarness.h"

namespace pd::test {

class StartedGame {
public:
    explicit StartedGame(HarnessOptions options = {}) : harness(std::move(options)) {}
    ~StartedGame();

    // False, with the reason in error, when the boot scene could not be loaded.
    bool Start(const game::StartOptions& options = {}, std::string* error = nullptr);
    // The phone's services as the app sets them up, on this harness's folders.
    platform::Options Services() const;

    World& world() { return harness.world(); }
    SettingsStore& settings() { return harness.settings(); }
    Renderer& renderer() { return harness.renderer(); }

    GameHarness harness;
    std::unique_ptr<game::Game> game;
};

}  // namespace pd::test
