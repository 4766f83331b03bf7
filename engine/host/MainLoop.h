#pragma once
// Who drives the frames. On the desktop a plain loop that sleeps off what is left of each
// frame's budget; in the browser the page's animation frames call each one, since a page
// that loops forever never draws.
#include <functional>

namespace pd {

// Calls frame() until it returns false. budget() is the seconds one frame may take (0: no
// cap), asked after each frame. In the browser this never returns: the page runs until the
// tab closes, so what the caller does after it must also be done as it goes.
void RunMainLoop(const std::function<bool()>& frame, const std::function<double()>& budget);

}  // namespace pd
