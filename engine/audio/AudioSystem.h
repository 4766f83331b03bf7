#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace pd {

// The sound service: owns the output backend and the clip cache. The app
// makes one and calls Update once a frame with the real (unscaled) frame
// time; sources are made on it and keep the backend alive.
class AudioSystem {
public:
    enum class Mode {
        // The sound device; SDL's dummy driver when that fails to open; the
        // silent backend when even that fails.
        Device,
        // No output at all, for headless runs: voices last their clip's
        // length on the clock passed to Update.
        Silent,
    };
    using LogFn = std::function<void(const std::string&)>;

    // log receives one line per problem; by default lines go to stderr.
    explicit AudioSystem(Mode mode, LogFn log = nullptr);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Loads (once per path) an OGG or WAV file. A path without an extension
    // also tries ".ogg" then ".wav". A missing or broken file logs one line
    // naming it and yields null, which every source treats as nothing.
    AudioClipPtr LoadClip(const std::string& path);
    // The same for music: the clip streams from its file while it plays. Starting one
    // streamed clip ends the one playing before.
    AudioClipPtr LoadMusic(const std::string& path);
    void ClearCache() { cache_.clear(); }

    // Advances voices by the real frame time; ended voices are released.
    void Update(float dtReal);

    std::string BackendName() const { return backend_->Name(); }
    bool IsSilent() const { return silent_; }
    // Every voice still playing or paused, for tests and diagnostics.
    std::vector<VoiceInfo> Voices() const { return backend_->Voices(); }

    const std::shared_ptr<AudioBackend>& Backend() const { return backend_; }
    void Log(const std::string& line) const { log_(line); }

private:
    AudioClipPtr Load(const std::string& path, bool streamed);

    LogFn log_;
    std::shared_ptr<AudioBackend> backend_;
    bool silent_ = true;
    std::unordered_map<std::string, AudioClipPtr> cache_;  // failures cached as null
};

}  // namespace pd
