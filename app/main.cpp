// paperdoll: the game's entry point. Parses the command line and runs the game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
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
