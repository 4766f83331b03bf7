#pragma once
// The game's core on an engine host while it lives: the engine's and the core's types in the
// field registry, and the game's static settings accessors (UserData) pointed at the host's
// store. Made after the host, gone before it. game::Start (game/boot) makes one for the whole
// game; a module's tests make one with the types of the module they stand on (each module's
// registration also registers those of the modules it builds on).
//
//   GameHarness h;
//   game::Session session{h.host(), game::RegisterRewardsTypes};
#include <string>
#include <vector>

#include "game/core/UserData.h"

namespace pd {
class EngineHost;
}

namespace pd::game {

// The scenes by build number (Configs::SCENE_INDEX values).
inline const std::vector<std::string> kBuildList = {"Scenes/Boot", "Scenes/Main", "Scenes/Battle"};

// The engine's types and the core's (configuration enums, progress store, sound, loading
// screen, game manager); calling again does nothing.
void RegisterCoreTypes();

class Session {
public:
    // registerTypes (may be null) runs after the core's types are in.
    explicit Session(EngineHost& host, void (*registerTypes)() = nullptr);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    UserData::StoreBinding store_;
};

}  // namespace pd::game
