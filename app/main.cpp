// paperdoll: the game's entry point. Parses the command line and runs the game.
#if defined(__GLIBC__) || __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
#ifdef M_MMAP_THRESHOLD
    // Pictures live in the driver's big blocks. glibc raises its mmap threshold each time
    // such a block is freed, so later ones come from the heap and a screen's pictures stay
    // in the resident set after it closes; a fixed threshold gives them back.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = pd::app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "paperdoll: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(pd::app::HelpText().c_str(), stdout);
        return 0;
    }
    pd::app::App app(*options);
    return app.Run();
}
