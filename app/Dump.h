#pragma once
// --dump: the live scene tree as JSON, so scripts and tests can find what to tap.
#include <string>

namespace pd {
class World;
class Renderer;
}

namespace pd::app {

// {"time":T,"screen":[W,H],"objects":[{"path","layer","world","screen","components"}...]}
std::string DumpScene(World& world, const Renderer* renderer, int screenW, int screenH);

}  // namespace pd::app
