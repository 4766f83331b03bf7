#pragma once
// The one way to start the game, for the app, the tests and the benches: the game's types on
// the host, its settings accessors on the host's store, the boot scene, and the phone's
// services (the SDK and the app's ad controllers) joined to it.
//
//   EngineHost host(engineOptions);
//   std::string error;
//   auto game = game::Start(host, {.services = platformOptions}, &error);
//   if (!game) { print error; exit non-zero; }
//   ...frames...
//   game.reset();   // before the host
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/AdsBoot.h"
#include "game/core/Session.h"
#include "platform/Options.h"

namespace pd {
class EngineHost;
class World;
}  // namespace pd

namespace NimbrelSDK {
struct Runtime;
}

namespace pd::game {

// Every game type with the field registry; calling again does nothing.
void RegisterTypes();

struct StartOptions {
    // Loads the boot scene now (it hands over to the main scene on its own). Off: only the
    // types and the store, for a world a bench or a tool builds by hand.
    bool bootScene = true;
    // The phone's services, joined to the boot scene. None: the game runs without the SDK and
    // the ad controllers. A null store or device in them is the host's.
    std::optional<platform::Options> services;
};

// The game on a host while it lives. Going, it clears the world first: the game's objects
// go while the SDK still answers.
class Game {
public:
    explicit Game(EngineHost& host);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The SDK's runtime (null without the phone's services).
    NimbrelSDK::Runtime* sdk() const { return sdk_.get(); }
    const AdControllers& ads() const { return ads_; }

private:
    friend std::unique_ptr<Game> Start(EngineHost&, const StartOptions&, std::string*);
    EngineHost& host_;
    Session session_;
    std::unique_ptr<NimbrelSDK::Runtime> sdk_;
    AdControllers ads_;
};

// Null, with one line naming the file and the problem, when the boot scene cannot be loaded.
std::unique_ptr<Game> Start(EngineHost& host, const StartOptions& options = {}, std::string* error = nullptr);

}  // namespace pd::game
