#pragma once
// --dump: the live scene tree as JSON, so scripts and tests can find what to tap.
#include <string>
#include <vector>

namespace pd {
class GameObject;
class World;
class Renderer;
}  // namespace pd

namespace pd::app {

// {"time":T,"screen":[W,H],"objects":[{"path","layer","world","screen","components"}...]}
std::string DumpScene(World& world, const Renderer* renderer, int screenW, int screenH);

// The box one object covers on screen ([x0, y0, x1, y1], pixels from the top left), as the
// dump reports it: from its renderers, colliders and rect transform. False when it has none.
bool ScreenBox(World& world, const Renderer* renderer, GameObject* object, int screenH, float box[4]);

// A dump asked for from outside the command line (the browser page's scripts): written to
// `file` by the next frame.
void RequestDump(std::string file);
std::vector<std::string> TakeDumpRequests();

}  // namespace pd::app
