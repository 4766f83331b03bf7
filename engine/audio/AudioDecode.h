#pragma once

#include <string>

namespace pd::audio_detail {

struct ProbeResult {
    bool ok = false;
    std::string error;  // why the file is unusable, when !ok
    double length = 0.0;
    int frequency = 0;
    int channels = 0;
};

// Reads enough of a WAV or Ogg Vorbis file to know its format and exact
// length, without an audio device. The format is taken from the file's
// magic bytes, not its extension.
ProbeResult ProbeAudioFile(const std::string& path);

}  // namespace pd::audio_detail
