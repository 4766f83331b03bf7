#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace pd::test {

// Writes a 16-bit PCM WAV holding a quiet sine of exactly frames/frequency seconds.
void WriteWav(const std::filesystem::path& path, double seconds, int frequency, int channels);
// Writes an Ogg Vorbis file of the same kind; false when the encoder refuses.
bool WriteOgg(const std::filesystem::path& path, double seconds, int frequency);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace pd::test
