// Built by the test build.EngineCannotIncludeGameHeaders with an engine library's include
// folders only: it must fail to find the game header.
#include "engine/core/World.h"
#include "game/core/Configs.h"
