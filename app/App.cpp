/*
 * Carries one run from options to exit status. Run calls Init (data folder, lock, log, resources,
 * engine host, input), opens the optional logs, starts the game with InitGame, then hands Frame to
 * the main loop and ends in Finish. Frame reads events, advances the world one step, then takes
 * the captures that are due and writes the log lines, so these describe the frame just made. A
 * setup step that fails returns early with status 1, and the destructor copes with whatever was
 * built by then. Captures, memory samples and the end of the run go by unscaled run time or by a
 * frame count.
 */
#include "app/App.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "app/Autoplay.h"
#include "app/Dump.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/host/MainLoop.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Files.h"
#include "game/boot/GameBoot.h"
#include "game/core/Configs.h"
#include "platform/Options.h"
#include "platform/PlatformServices.h"

#ifndef PD_DEFAULT_RESOURCES
// A build may define its own folder; this fallback is relative, so it is looked up from the
// working directory.
#define PD_DEFAULT_RESOURCES "resources"
#endif

namespace pd::app {

namespace {

// A file named on the command line that exists but is not a regular file (a FIFO, a
// device): opening it could wait forever for a writer, or write into the device.
bool NotRegular(const std::string& file) {
    // status() follows symbolic links, so a link to a FIFO counts as one. A missing path, a folder
    // or a failed query gives false: callers that must refuse those test for them separately or
    // let the open fail.
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(file, ec);
    return !ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st) &&
           !std::filesystem::is_directory(st);
}

}  // namespace

App::App(Options options) : options_(std::move(options)) {}

// The order here matters: world objects first, then the game started on the host, then the SDL
// source made from the host's input, and the host after them. host_ is null when Init stopped
// early, hence the checks. The folder lock is a member, so it is released after this body, once
// both log files and the main log are closed.
App::~App() {
    // The game's objects go while the SDK and every engine service still answer.
    if (host_) host_->world().Clear();
    // The process ends right after this; tearing the GL context down would only wait.
    if (host_)
        if (GraphicsContext* context = host_->graphics()) context->LeaveToProcessExit();
    game_.reset();
    if (memoryLog_) std::fclose(memoryLog_);
    if (frameLog_) std::fclose(frameLog_);
    sdlInput_.reset();
    host_.reset();
    Log::CloseFile();
}

// Builds what the game stands on, in order of need. Problems found before the log is open go to
// stderr; later ones go through Log. False leaves the object partly built, which the destructor
// accepts.
bool App::Init() {
    std::string err;
    auto folder = OpenDataFolder(options_.dataDir, &err);
    if (!folder) {
        std::fprintf(stderr, "paperdoll: data folder: %s\n", err.c_str());
        return false;
    }
    dataDir_ = folder->string();
    // Filled while no log file is open yet, so it is kept and logged further down, after the start
    // line.
    std::string lockNote;
    if (!folderLock_.Acquire(*folder, &err, &lockNote)) {
        std::fprintf(stderr, "paperdoll: %s\n", err.c_str());
        return false;
    }
    // A log named by the user must work, or the run stops. The default one in the data folder may
    // fail: the run goes on with a warning.
    std::string logPath = options_.logFile.empty() ? (*folder / "paperdoll.log").string() : options_.logFile;
    if (!options_.logFile.empty()) {
        // Like --screenshot: the folder named is made.
        const std::filesystem::path logDir = std::filesystem::path(logPath).parent_path();
        std::error_code ec;
        // These tests come before CreateDirectories and OpenFile, so a refused path leaves no new
        // folders behind.
        if (std::filesystem::is_directory(logPath, ec)) {
            std::fprintf(stderr, "paperdoll: --log %s is a folder, not a file\n", logPath.c_str());
            return false;
        }
        if (NotRegular(logPath)) {
            std::fprintf(stderr, "paperdoll: --log %s is not a regular file (a pipe or a device)\n", logPath.c_str());
            return false;
        }
        if (!logDir.empty() && !CreateDirectories(logDir, &err)) {
            std::fprintf(stderr, "paperdoll: --log %s: %s\n", logPath.c_str(), err.c_str());
            return false;
        }
        if (!Log::OpenFile(logPath)) {
            std::fprintf(stderr, "paperdoll: --log %s: the file cannot be opened for writing\n", logPath.c_str());
            return false;
        }
    } else if (NotRegular(logPath) || !Log::OpenFile(logPath)) {
        Log::Warning("cannot open the log file " + logPath + "; logging to the terminal only");
    }

    resourcesDir_ = options_.resourcesDir.empty() ? PD_DEFAULT_RESOURCES : options_.resourcesDir;
    {
        std::error_code ec;
        // A missing folder can set ec too; that case falls through to the plain "missing" message,
        // while other errors, such as a denied permission on a parent, are reported with their own
        // text.
        const bool isDir = std::filesystem::is_directory(resourcesDir_, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            Log::Error("resources folder " + resourcesDir_ + " cannot be read: " + ec.message());
            return false;
        }
        if (!isDir) {
            Log::Error("resources folder " + resourcesDir_ + " is missing");
            return false;
        }
        // Listing it proves it can be read; one that cannot would fail later on every file.
        std::filesystem::directory_iterator list(resourcesDir_, ec);
        if (ec) {
            Log::Error("resources folder " + resourcesDir_ + " cannot be read: " + ec.message());
            return false;
        }
    }
    // Seeded before the host and the game are made, so random draws during their setup already
    // follow the given seed.
    if (options_.seed) Random::Seed(*options_.seed);

    // A real window is what turns on the audio device and haptics. In the mode below noRender is
    // tested first, so it wins when headless is set as well.
    const bool windowed = !options_.headless && !options_.noRender;
    EngineOptions eo;
    eo.dataDir = *folder;
    eo.resourcesDir = resourcesDir_;
    ContextOptions co;
    co.mode = options_.noRender ? RenderMode::None : (options_.headless ? RenderMode::Headless : RenderMode::Window);
    co.width = options_.width;
    co.height = options_.height;
    eo.graphics = co;
    eo.audio = windowed ? AudioSystem::Mode::Device : AudioSystem::Mode::Silent;
    eo.device.offline = options_.offline;
    eo.device.language = options_.lang;
    eo.device.useHaptics = windowed;
    // Labels made in code (test ads, the consent form) draw with the game's main font.
    eo.defaultFont = "Fonts/Main";
    eo.picturesAuthoredForHeight = game::Configs::ART_SCREEN_HEIGHT;
    host_ = std::make_unique<EngineHost>(eo);
    if (!host_->ok()) {
        Log::Error(host_->error());
        return false;
    }
    // The script is checked and loaded in full before the host's input takes ownership of it; a
    // bad script ends the run instead of playing without touches.
    if (!options_.inputFile.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(options_.inputFile, ec)) {
            Log::Error("input script " + options_.inputFile + " is a folder, not a file of touches");
            return false;
        }
        if (!std::filesystem::exists(options_.inputFile, ec)) {
            Log::Error("input script " + options_.inputFile + " does not exist");
            return false;
        }
        if (NotRegular(options_.inputFile)) {
            Log::Error("input script " + options_.inputFile + " is not a regular file (a pipe or a device)");
            return false;
        }
        auto script = std::make_unique<ScriptedInputSource>([](const std::string& l) { Log::Warning(l); });
        if (!script->LoadFile(options_.inputFile)) {
            Log::Error("input script " + options_.inputFile + " cannot be read");
            return false;
        }
        host_->input().AddSource(std::move(script));
    }
    GraphicsContext* context = host_->graphics();
    // Touches can only land on the screen; a script's stray points are dropped, said once.
    host_->input().SetScreenSize(context->Width(), context->Height());
    if (!options_.inputFile.empty()) host_->input().SetOnDropped([](const std::string& l) { Log::Warning(l); });
    // Real mouse and touch input needs a native window; without one sdlInput_ stays null and
    // PumpEvents skips it.
    if (SDL_Window* win = context->NativeWindow()) sdlInput_ = std::make_unique<SdlInputSource>(host_->input(), win);
    Log::Info("paperdoll started; data folder " + dataDir_);
    if (!lockNote.empty()) Log::Warning(lockNote);
    Log::Info("graphics: " + context->Description() + " " + std::to_string(context->Width()) + "x" +
              std::to_string(context->Height()));
    return true;
}

// Without a window there is nothing to poll, and the run goes on. With one, the queue is drained
// to the end even after a quit event, so the events behind it are still handled.
bool App::PumpEvents() {
    GraphicsContext* context = host_->graphics();
    if (!context || context->Mode() != RenderMode::Window) return true;
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        else if (e.type == SDL_WINDOWEVENT && game_ && game_->sdk() && game_->sdk()->platform &&
                 (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
            game_->sdk()->platform->SetAppFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            // Renderer and input get the new size together; otherwise touches would be checked
            // against the old screen bounds.
            host_->renderer().SetScreenSize(context->Width(), context->Height());
            host_->input().SetScreenSize(context->Width(), context->Height());
        }
        if (sdlInput_) sdlInput_->HandleEvent(e);
    }
    return open;
}

// Takes the captures that are due, or with final set, those left over whatever their time. Entries
// are erased once tried, so a failed capture is counted for the exit status and not tried again.
void App::TakeTimedCaptures(bool final) {
    // Run time, not game time: a paused game (a consent form is up) still gets its captures.
    const double now = host_->world().time().unscaledTime + 1e-4;
    Renderer& renderer = host_->renderer();
    // Requests made while running get time 0, which makes them due in this same pass and lets them
    // share the write and error path of --dump.
    for (std::string& file : TakeDumpRequests()) options_.dumps.push_back({0.0, std::move(file)});
    for (auto it = options_.screenshots.begin(); it != options_.screenshots.end();) {
        if (now >= it->time || final) {
            std::string err;
            // With nothing drawn a screenshot is skipped with a warning and does not count as a
            // failure. Dumps have no such test, since the scene tree exists without drawing.
            if (renderer.IsNull()) Log::Warning("screenshot " + it->file + ": nothing is drawn with --no-render");
            else if (!renderer.SaveScreenshot(it->file, &err)) {
                Log::Error("screenshot " + it->file + ": " + err);
                ++failedCaptures_;
            } else Log::Info("screenshot written to " + it->file);
            it = options_.screenshots.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = options_.dumps.begin(); it != options_.dumps.end();) {
        if (now >= it->time || final) {
            std::string text = DumpScene(host_->world(), &renderer, renderer.ScreenWidth(), renderer.ScreenHeight());
            std::vector<std::uint8_t> bytes(text.begin(), text.end());
            std::string err;
            const std::filesystem::path dumpDir = std::filesystem::path(it->file).parent_path();
            // A bare file name has no parent folder to make. If making the folder fails, the write
            // is skipped and err holds that first reason.
            if ((!dumpDir.empty() && !CreateDirectories(dumpDir, &err)) || !WriteFileAtomic(it->file, bytes, &err)) {
                Log::Error("dump " + it->file + ": " + err);
                ++failedCaptures_;
            }
            it = options_.dumps.erase(it);
        } else {
            ++it;
        }
    }
}

// Needs memoryLog_ open; Frame checks that before calling.
void App::SampleMemory() {
    const double now = host_->world().time().unscaledTime + 1e-4;
    if (now < nextMemorySample_) return;
    // The next sample is due at the next whole second. After a long frame that ends at 3.2 the
    // line is labelled 3, the next is due at 4.0, and the seconds passed over get no line of their
    // own.
    nextMemorySample_ = std::floor(now) + 1.0;
    // The kernel's high-water mark of the resident set, then reset to what is resident now,
    // so each line is the peak of its own second.
    long peakKb = -1;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld kB", &peakKb) == 1) break;
        std::fclose(status);
    }
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
    std::fprintf(memoryLog_, "%.0f %.1f\n", std::floor(now), static_cast<double>(peakKb) / 1024.0);
    // Flushed at each sample, so the lines so far are in the file even if the process is killed.
    std::fflush(memoryLog_);
}

// Columns are run time in seconds, CPU time of the whole process in milliseconds (2 s and
// 500000000 ns give 2500), and a steady clock in milliseconds. That clock has no meaningful zero,
// so compare the difference between two lines.
void App::LogFrame() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::fprintf(frameLog_, "%.4f %.3f %.3f\n", host_->world().time().unscaledTime,
                 static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6, wall);
}

// Needs the host, dataDir_ and resourcesDir_ from Init. On failure game_ stays null and the reason
// goes to both stderr and the log.
bool App::InitGame() {
    platform::Options po;
    po.ads = options_.ads;
    po.adAutoclose = options_.adAutoclose;
    po.consent = options_.consent;
    po.remoteConfig = options_.remoteConfig;
    po.dataDir = dataDir_;
    po.offline = options_.offline;
    po.resourcesDir = resourcesDir_;
    std::string err;
    game_ = game::Start(*host_, {.services = po}, &err);
    if (!game_) {
        std::fprintf(stderr, "paperdoll: %s\n", err.c_str());
        Log::Error(err);
        return false;
    }
    if (options_.autoplay) {
        // Without a given seed a random one is drawn; it is logged below so that the same choices
        // can be asked for again.
        std::uint64_t seed = options_.seed ? *options_.seed : std::random_device{}();
        GraphicsContext* context = host_->graphics();
        int w = context ? context->Width() : 1080, h = context ? context->Height() : 1920;
        auto player = std::make_unique<Autoplayer>(host_->world(), &host_->renderer(), w, h, seed);
        player->SetBuysItems(options_.autoplayBuys);
        player->SetHoldSeconds(options_.autoplayHold);
        // The input takes ownership here, so the settings above have to be made before the move.
        host_->input().AddSource(std::move(player));
        Log::Info("autoplay on, seed " + std::to_string(seed) + (options_.autoplayBuys ? ", buying items" : ""));
    }
    return true;
}

int App::Run() {
    if (!Init()) return 1;
    if (!options_.memoryLog.empty()) {
        if (NotRegular(options_.memoryLog)) {
            std::fprintf(stderr, "paperdoll: --memory-log %s is not a regular file (a pipe or a device)\n",
                         options_.memoryLog.c_str());
            return 1;
        }
        // Opened before the game starts, so a path that cannot be written fails early. Mode "w"
        // empties an existing file.
        memoryLog_ = std::fopen(options_.memoryLog.c_str(), "w");
        if (!memoryLog_) {
            std::fprintf(stderr, "paperdoll: --memory-log %s: cannot write it\n", options_.memoryLog.c_str());
            return 1;
        }
    }
    if (!options_.frameLog.empty()) {
        if (NotRegular(options_.frameLog)) {
            std::fprintf(stderr, "paperdoll: --frame-log %s is not a regular file (a pipe or a device)\n",
                         options_.frameLog.c_str());
            return 1;
        }
        frameLog_ = std::fopen(options_.frameLog.c_str(), "w");
        if (!frameLog_) {
            std::fprintf(stderr, "paperdoll: --frame-log %s: cannot write it\n", options_.frameLog.c_str());
            return 1;
        }
    }
    if (!InitGame()) return 1;
    World& world = host_->world();
    loop_.fixed = options_.fixedDt > 0;
    // When not fixed, steps are measured in Frame, and this dt serves just as the tolerance in its
    // end test.
    loop_.dt = loop_.fixed ? options_.fixedDt : 1.0 / 60.0;
    loop_.runFor = options_.runFor;
    if (loop_.runFor < 0 && loop_.fixed) {
        // Headless without --run-for: run until the last capture asked for.
        loop_.runFor = 0;
        // Screenshots at 2 and 5 seconds and a dump at 3 give a run of 5 seconds; with no captures
        // it stays 0.
        for (auto& s : options_.screenshots) loop_.runFor = std::max(loop_.runFor, s.time);
        for (auto& d : options_.dumps) loop_.runFor = std::max(loop_.runFor, d.time);
    }
    // Frames are counted with the step cut to the world's maximum: a dt of 0.5 under a maximum of
    // 0.1 is counted as 0.1. A lastFrame of -1 means no frame limit.
    const double fixedStep = std::min(loop_.dt, static_cast<double>(world.time().maximumDeltaTime));
    loop_.lastFrame = loop_.fixed ? FixedFrames(loop_.runFor, fixedStep) : -1;
    // Read right before the loop, so the first measured step does not include the loading time.
    loop_.last = SDL_GetPerformanceCounter();
    RunMainLoop([this] { return Frame(); },
                [this] {
                    // Cap the window's loop at the frame-rate target.
                    int target = host_->world().time().targetFrameRate;
                    // Seconds per frame: a target of 60 gives about 0.0167. Fixed stepping and a
                    // target of 0 or less give 0, meaning no cap.
                    return loop_.fixed || target <= 0 ? 0.0 : 1.0 / target;
                });
    return Finish();
}

bool App::Frame() {
    World& world = host_->world();
    if (world.quitRequested() || !PumpEvents()) return false;
    double step = loop_.dt;
    if (!loop_.fixed) {
        Uint64 nowTicks = SDL_GetPerformanceCounter();
        step = static_cast<double>(nowTicks - loop_.last) / static_cast<double>(SDL_GetPerformanceFrequency());
        loop_.last = nowTicks;
    }
    world.Frame(step);
    ++loop_.frames;
    TakeTimedCaptures(false);
    if (memoryLog_) SampleMemory();
    if (frameLog_) LogFrame();
    // A fixed run ends on a frame count, free of summed rounding. A timed run ends half a step
    // early at most: with runFor 10 and dt 1/60 it stops once run time reaches about 9.992. A
    // negative runFor sets no end.
    if (loop_.fixed ? (loop_.lastFrame >= 0 && loop_.frames >= loop_.lastFrame)
                    : (loop_.runFor >= 0 && world.time().unscaledTime + loop_.dt * 0.5 >= loop_.runFor))
        return false;
    return !world.quitRequested();
}

// Leftover captures come first, then waiting saves. The world's own exit status stands unless
// progress was lost or a capture failed; either turns it into 1.
int App::Finish() {
    World& world = host_->world();
    TakeTimedCaptures(true);
    SettingsStore& settings = host_->settings();
    // Writes still waiting for another program's lock get a last, bounded chance.
    if (settings.PendingWrites() > 0) {
        Log::Info("saving " + std::to_string(settings.PendingWrites()) + " waiting changes before quitting");
        // The wait is limited to five seconds so a lock held elsewhere cannot keep the program
        // from quitting.
        settings.Flush(std::chrono::seconds(5));
    }
    settings.SetWriteFailedHandler(nullptr);
    int status = world.exitStatus();
    if (int lost = settings.FailedWrites(); lost > 0) {
        Log::Error(std::to_string(lost) + " changes to the player's progress could not be saved in " +
                   settings.Path().parent_path().string() + " (see the lines above)");
        status = 1;
    }
    if (failedCaptures_ > 0) {
        Log::Error(std::to_string(failedCaptures_) + " screenshots or dumps could not be written");
        status = 1;
    }
    Log::Info("paperdoll quit after " + std::to_string(world.time().frameCount) + " frames");
    return status;
}

}  // namespace pd::app
