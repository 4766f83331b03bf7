/*
 * Starts the game on the harness's host, hands out service options that use the harness's folders,
 * and destroys the game while that host still exists.
 */
#include "tests/harness/StartedGame.h"

#include "engine/assets/Resources.h"

namespace pd::test {

StartedGame::~StartedGame() {
    game.reset();
}

bool StartedGame::Start(const game::StartOptions& options, std::string* error) {
    game = game::Start(harness.host(), options, error);
    return game != nullptr;
}

platform::Options StartedGame::Services() const {
    platform::Options o;
    o.dataDir = harness.dataDir().string();
    o.resourcesDir = Resources::DefaultRoot().string();
    return o;
}

}  // namespace pd::test
