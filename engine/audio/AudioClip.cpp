/*
 * Stores a clip's metadata only; samples or music are attached later through the setters.
 */
#include "engine/audio/AudioClip.h"

namespace pd {

AudioClip::AudioClip(std::string path, double length, int frequency, int channels, bool streamed)
    : path_(std::move(path)), length_(length), frequency_(frequency), channels_(channels), streamed_(streamed) {}

}  // namespace pd
