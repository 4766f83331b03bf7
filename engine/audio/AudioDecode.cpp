/*
 * Measures a sound file by its contents. ProbeAudioFile reads the first twelve bytes, closes the
 * file and passes the path to the WAV or Ogg probe, which opens it again. A failure comes back
 * through Fail as a result whose ok is still false, with the reason in error.
 */
#include "engine/audio/AudioDecode.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace pd::audio_detail {
namespace {

ProbeResult Fail(std::string why) {
    ProbeResult r;
    r.error = std::move(why);
    return r;
}

ProbeResult ProbeWav(const std::string& path) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1, &wav, &buffer, &bytes))
        return Fail(std::string("bad WAV data: ") + SDL_GetError());
    // The samples were loaded only to learn their byte count.
    SDL_FreeWAV(buffer);
    const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    // Both values are divisors below, so zero has to be turned away here.
    if (wav.freq <= 0 || frameBytes <= 0) return Fail("bad WAV format");
    ProbeResult r;
    r.ok = true;
    r.frequency = wav.freq;
    r.channels = wav.channels;
    // The integer division drops a trailing partial frame. In 16-bit stereo a frame is 4 bytes, so
    // 176400 bytes at 44100 Hz make 44100 frames, or 1.0 second.
    r.length = static_cast<double>(bytes / static_cast<Uint32>(frameBytes)) / wav.freq;
    return r;
}

const char* VorbisError(int code) {
    switch (code) {
        case OV_EREAD: return "read error";
        case OV_ENOTVORBIS: return "not a Vorbis stream";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EBADHEADER: return "bad Vorbis header";
        case OV_EFAULT: return "decoder fault";
        default: return "cannot decode Ogg data";
    }
}

ProbeResult ProbeOgg(const std::string& path) {
    OggVorbis_File vf;
    const int rc = ov_fopen(path.c_str(), &vf);
    if (rc != 0) return Fail(VorbisError(rc));
    // Set up only after a successful open, since a failed ov_fopen leaves nothing to clear. From
    // here each return closes the file.
    std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> guard(&vf, ov_clear);
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->rate <= 0 || info->channels <= 0) return Fail("bad Vorbis header");
    const ogg_int64_t samples = ov_pcm_total(&vf, -1);
    // ov_pcm_total reports failure as a negative code, which would otherwise turn into a negative
    // length.
    if (samples < 0) return Fail("cannot measure Ogg stream (not seekable or truncated)");
    ProbeResult r;
    r.ok = true;
    r.frequency = static_cast<int>(info->rate);
    r.channels = info->channels;
    r.length = static_cast<double>(samples) / static_cast<double>(info->rate);
    return r;
}

}  // namespace

ProbeResult ProbeAudioFile(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) return Fail("file not found or unreadable");
    unsigned char magic[12] = {};
    const size_t n = std::fread(magic, 1, sizeof magic, f.get());
    f.reset();
    // Bytes 4 to 7 hold the RIFF size, which varies, so they are skipped.
    if (n >= 12 && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) return ProbeWav(path);
    if (n >= 4 && std::memcmp(magic, "OggS", 4) == 0) return ProbeOgg(path);
    return Fail("not an OGG or WAV file");
}

}  // namespace pd::audio_detail
