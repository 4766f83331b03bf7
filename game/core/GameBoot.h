#pragma once
// The game's entry for the app: registers every component type the game's scenes use and
// starts the boot scene.
//
//   game::RegisterTypes();
//   if (!game::Boot(world, &error)) { print error; exit non-zero; }
#include <string>
#include <vector>

namespace pd {
class World;
}

namespace pd::game {

// Build numbers are Configs::SCENE_INDEX values.
inline const std::vector<std::string> kBuildList = {"Scenes/Boot", "Scenes/Main", "Scenes/Battle"};

// Engine and game types with the field registry; calling again does nothing.
void RegisterTypes();

// Sets the build list and the scene loader (the world's Resources must be installed) and
// loads the boot scene now. False, with one line naming the file and the problem, when the
// boot scene cannot be loaded.
bool Boot(World& world, std::string* error = nullptr);

}  // namespace pd::game
