#pragma once
// One run of the game: the engine host, the game on it, and the frame loop.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/host/EngineHost.h"
#include "engine/input/SdlInputSource.h"
#include "engine/store/DataFolder.h"
#include "game/boot/GameBoot.h"
#include "game/sdk/Install.h"

namespace pd::app {

class App {
public:
    explicit App(Options options);
    ~App();
    // Runs until the window closes or --run-for is reached; returns the exit status.
    int Run();

private:
    bool Init();
    bool InitGame();
    // One frame of the loop; false when the run is over.
    bool Frame();
    // After the last frame: the last captures and saves; the exit status.
    int Finish();
    // Window events; false when the player closed the window.
    bool PumpEvents();
    // Screenshots and dumps whose time has come.
    void TakeTimedCaptures(bool final);
    // A line of --memory-log once a second of running.
    void SampleMemory();
    // A line of --frame-log after each frame.
    void LogFrame();

    // Declared in the order they are made; each goes before what it stands on.
    Options options_;
    // Held for the whole run, and let go last.
    DataFolderLock folderLock_;
    std::string dataDir_;
    std::string resourcesDir_;
    std::unique_ptr<EngineHost> host_;
    std::unique_ptr<SdlInputSource> sdlInput_;
    std::unique_ptr<game::Game> game_;
    struct LoopState {
        bool fixed = false;
        double dt = 1.0 / 60.0;
        double runFor = -1;
        long long lastFrame = -1;
        long long frames = 0;
        std::uint64_t last = 0;  // performance counter at the last frame's start
    } loop_;
    int failedCaptures_ = 0;
    std::FILE* memoryLog_ = nullptr;
    std::FILE* frameLog_ = nullptr;
    double nextMemorySample_ = 1.0;
};

}  // namespace pd::app
