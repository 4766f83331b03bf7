#pragma once
// Runs the real game binary with arguments (no shell) and collects its exit status and stderr.
#include <string>
#include <vector>

struct GameRun {
    int status = -1;
    std::string err;
};

GameRun RunGame(const std::vector<std::string>& args, double timeoutSec = 120);
std::string MakeTempDir();
