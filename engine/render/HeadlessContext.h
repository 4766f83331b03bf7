#pragma once
// The offscreen context behind --headless, in a file of its own because only the desktop
// build has EGL's surfaceless platform; the browser build links a stand-in that says so.
#include <memory>
#include <string>

#include "engine/render/GraphicsContext.h"

namespace pd {

// Null, with one line in *error, when there is no offscreen GL ES 3 context to be had.
std::unique_ptr<GraphicsContext> CreateHeadlessContext(int width, int height, std::string* error);

}  // namespace pd
