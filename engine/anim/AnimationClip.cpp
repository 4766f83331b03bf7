/*
 * Turns a track and a clip time into a value: a binary search picks the key in force, and Sample
 * blends from it towards the next one.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace pd {

int AnimationClip::KeyAt(const AnimTrack& track, float t) {
    const auto& k = track.keys;
    if (k.empty()) return -1;
    // Finds the first key after t; the one before it is in force. With keys at 0, 1 and 2, t = 1
    // gives 1.
    auto it = std::upper_bound(k.begin(), k.end(), t, [](float v, const AnimKey& key) { return v < key.time; });
    if (it == k.begin()) return 0;
    return static_cast<int>(it - k.begin()) - 1;
}

Vec3 AnimationClip::Sample(const AnimTrack& track, float t) {
    const auto& k = track.keys;
    if (k.empty()) return {};
    int i = KeyAt(track, t);
    if (track.property == AnimProperty::Sprite) return {static_cast<float>(i), 0, 0};
    const AnimKey& a = k[static_cast<std::size_t>(i)];
    if (t <= a.time || i + 1 >= static_cast<int>(k.size()) || track.interpolation == AnimInterpolation::Step)
        return a.value;
    const AnimKey& b = k[static_cast<std::size_t>(i + 1)];
    float span = b.time - a.time;
    float u = span > 0 ? Clamp01((t - a.time) / span) : 1.0f;
    // Eases in and out: 0.25 becomes 0.15625, while 0.5 stays.
    if (track.interpolation == AnimInterpolation::Smooth) u = u * u * (3 - 2 * u);
    return Vec3::Lerp(a.value, b.value, u);
}

}  // namespace pd
