#pragma once
// The game's entry for the app and the tests: the game on top of an engine host (its types,
// its settings accessors) and the boot scene.
//
//   EngineHost host(options);
//   game::Session game(host);
//   if (!game::Boot(host.world(), &error)) { print error; exit non-zero; }
#include <string>
#include <vector>

#include "game/core/UserData.h"

namespace pd {
class EngineHost;
class World;
}  // namespace pd

namespace pd::game {

// Build numbers are Configs::SCENE_INDEX values.
inline const std::vector<std::string> kBuildList = {"Scenes/Boot", "Scenes/Main", "Scenes/Battle"};

// Engine and game types with the field registry; calling again does nothing.
void RegisterTypes();

// The game on an engine host while it lives: registers every type and points the game's
// static settings accessors (UserData) at the host's store. Made after the host, gone
// before it.
class Session {
public:
    explicit Session(EngineHost& host);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    UserData::StoreBinding store_;
};

// Sets the build list and the scene loader (the world's Resources must be installed) and
// loads the boot scene now. False, with one line naming the file and the problem, when the
// boot scene cannot be loaded.
bool Boot(World& world, std::string* error = nullptr);

}  // namespace pd::game
