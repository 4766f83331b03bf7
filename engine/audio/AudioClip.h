#pragma once

#include <memory>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

namespace pd {

// A decoded sound. Clips are shared and immutable; a source keeps the clip it
// plays alive. The length comes from the file itself, so the silent backend
// can hold a voice for exactly as long as the device would.
class AudioClip {
public:
    AudioClip(std::string path, double length, int frequency, int channels, bool streamed = false);

    const std::string& Path() const { return path_; }
    // Length in seconds.
    double Length() const { return length_; }
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }

    // Samples in the device's format; only the SDL_mixer backend sets it.
    Mix_Chunk* Chunk() const { return chunk_.get(); }
    void SetChunk(std::shared_ptr<Mix_Chunk> chunk) { chunk_ = std::move(chunk); }

    // Music: decoded bit by bit while it plays rather than whole at load (a minute of
    // stereo is ten megabytes decoded). One streamed clip plays at a time.
    bool Streamed() const { return streamed_; }
    _Mix_Music* Music() const { return music_.get(); }
    void SetMusic(std::shared_ptr<_Mix_Music> music) { music_ = std::move(music); }

private:
    std::string path_;
    double length_ = 0.0;
    int frequency_ = 0;
    int channels_ = 0;
    bool streamed_ = false;
    std::shared_ptr<Mix_Chunk> chunk_;
    std::shared_ptr<_Mix_Music> music_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace pd
