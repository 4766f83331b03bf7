#include "engine/host/MainLoop.h"

#include <emscripten.h>

namespace pd {
namespace {

struct Loop {
    std::function<bool()> frame;
};

void OneFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    const double start = emscripten_get_now();
    const bool more = loop->frame();
    // Each frame's own cost in milliseconds, for the page's bench and tests: the last few
    // thousand, and the worst since the page asked last.
    EM_ASM(
        {
            var f = Module.pdFrames || (Module.pdFrames = {ms : [], worst : 0, count : 0});
            f.ms.push($0);
            if (f.ms.length > 4096) f.ms.splice(0, 1024);
            if ($0 > f.worst) f.worst = $0;
            f.count++;
        },
        emscripten_get_now() - start);
    if (!more) emscripten_cancel_main_loop();
}

}  // namespace

void RunMainLoop(const std::function<bool()>& frame, const std::function<double()>&) {
    // Kept for the page's life: the browser calls it after this function has unwound.
    auto* loop = new Loop{frame};
    // The browser paces the frames to the display; 1: never come back here.
    emscripten_set_main_loop_arg(OneFrame, loop, 0, 1);
}

}  // namespace pd
