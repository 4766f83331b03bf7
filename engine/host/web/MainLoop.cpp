#include "engine/host/MainLoop.h"

#include <emscripten.h>

namespace pd {
namespace {

struct Loop {
    std::function<bool()> frame;
};

void OneFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (!loop->frame()) emscripten_cancel_main_loop();
}

}  // namespace

void RunMainLoop(const std::function<bool()>& frame, const std::function<double()>&) {
    // Kept for the page's life: the browser calls it after this function has unwound.
    auto* loop = new Loop{frame};
    // The browser paces the frames to the display; 1: never come back here.
    emscripten_set_main_loop_arg(OneFrame, loop, 0, 1);
}

}  // namespace pd
