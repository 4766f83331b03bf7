/*
 * Chooses a backend once, at construction, then turns paths into shared clips. LoadClip and
 * LoadMusic meet in Load, which looks in the cache, finds the file, probes it and has the backend
 * prepare the clip. Update only passes the frame time on to the backend's voices.
 */
#include "engine/audio/AudioSystem.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/audio/AudioDecode.h"
#include "engine/audio/MixerBackend.h"
#include "engine/audio/SilentBackend.h"

namespace pd {
namespace {

void LogToStderr(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    // The error_code overload gives false for an unreadable path instead of throwing.
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

AudioSystem::AudioSystem(Mode mode, LogFn log) : log_(log ? std::move(log) : LogFn(LogToStderr)) {
    if (mode == Mode::Device) {
        if (auto mixer = MixerBackend::Open(/*allowDummy=*/true, log_)) {
            backend_ = std::move(mixer);
            silent_ = false;
        } else {
            log_("audio: no sound output; playing silently");
        }
    }
    // Reached in Silent mode and after a failed open, so backend_ is set in both; silent_ then
    // keeps its default of true.
    if (!backend_) backend_ = std::make_shared<SilentBackend>();
}

AudioSystem::~AudioSystem() = default;

AudioClipPtr AudioSystem::LoadClip(const std::string& path) {
    return Load(path, false);
}

AudioClipPtr AudioSystem::LoadMusic(const std::string& path) {
    return Load(path, true);
}

AudioClipPtr AudioSystem::Load(const std::string& path, bool streamed) {
    // A file may be both a clip and music; they are different objects.
    const std::string key = streamed ? "music:" + path : path;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;

    AudioClipPtr result;
    std::filesystem::path file(path);
    std::string problem;
    // An exact match wins. Otherwise "step" with both step.ogg and step.wav beside it loads
    // step.ogg, as the loop stops at the first hit.
    if (!IsFile(file) && !file.has_extension()) {
        for (const char* ext : {".ogg", ".wav"}) {
            std::filesystem::path candidate(path + ext);
            if (IsFile(candidate)) {
                file = std::move(candidate);
                break;
            }
        }
    }
    if (!IsFile(file)) {
        problem = file.has_extension() || path.empty() ? "file not found" : "file not found (also tried .ogg and .wav)";
    } else {
        const audio_detail::ProbeResult probe = audio_detail::ProbeAudioFile(file.string());
        if (!probe.ok) {
            problem = probe.error;
        } else {
            auto clip =
                std::make_shared<AudioClip>(file.string(), probe.length, probe.frequency, probe.channels, streamed);
            // Prepare needs the clip while it can still be changed; after this it is shared as
            // const.
            if (backend_->Prepare(*clip, &problem)) result = std::move(clip);
        }
    }
    if (!result) log_("audio: cannot load clip \"" + file.string() + "\": " + problem);
    // Caching the null too means a missing file is logged once and not searched for again until
    // ClearCache.
    cache_.emplace(key, result);
    return result;
}

void AudioSystem::Update(float dtReal) {
    backend_->Update(static_cast<double>(dtReal));
}

}  // namespace pd
