// The floor on its own: a program that only draws one full-screen blended textured quad a
// frame (flushed and waited for) in a headless context, for comparing whole processes, e.g.
//   bench_floor 1080x1920 1200   against   paperdoll --headless --run-for 20
// Prints the CPU time and wall time it took.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/common/Floor.h"
#include "engine/render/GraphicsContext.h"

int main(int argc, char** argv) {
    int w = pd::kDefaultHeadlessWidth, h = pd::kDefaultHeadlessHeight, frames = 1200;
    if (argc > 1 && !pd::ParseSize(argv[1], &w, &h)) {
        std::fprintf(stderr, "usage: bench_floor [WxH] [frames]\n");
        return 2;
    }
    if (argc > 2) frames = std::max(1, std::atoi(argv[2]));
    pd::ContextOptions o;
    o.mode = pd::RenderMode::Headless;
    o.width = w;
    o.height = h;
    std::string err;
    auto ctx = pd::GraphicsContext::Create(o, &err);
    if (!ctx) {
        std::fprintf(stderr, "bench_floor: %s\n", err.c_str());
        return 1;
    }
    double c0 = pd::bench::ProcessCpuMs(), w0 = pd::bench::WallMs();
    {
        pd::bench::FloorFrame floor(w, h);
        if (!floor.ok()) {
            std::fprintf(stderr, "bench_floor: cannot set up the quad\n");
            return 1;
        }
        for (int i = 0; i < frames; ++i) floor.Draw();
    }
    double c1 = pd::bench::ProcessCpuMs(), w1 = pd::bench::WallMs();
    std::printf("floor: %d frames at %dx%d: cpu %.1f ms (%.3f ms a frame), wall %.1f ms\n", frames, w, h, c1 - c0,
                (c1 - c0) / frames, w1 - w0);
    return 0;
}
