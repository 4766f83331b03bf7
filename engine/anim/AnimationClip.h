#pragma once
// One keyframed animation: tracks of position, rotation (Euler degrees), scale, alpha or
// sprite on the animator's own object or a child path, named events at set times, a length
// and a loop flag. Clips are data; an Animator plays them through its controller's states.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pd {

class Sprite;

enum class AnimProperty { Position, Rotation, Scale, Alpha, Sprite };
enum class AnimInterpolation { Linear, Step, Smooth };

struct AnimKey {
    float time = 0;
    Vec3 value;                      // a single axis or alpha uses x
    std::string spritePath;          // sprite tracks: resource path of the picture
    std::shared_ptr<Sprite> sprite;  // resolved from spritePath when the clip is first bound
};

struct AnimTrack {
    std::string path;  // "" = the animator's own object, else "Child/Grandchild"
    AnimProperty property = AnimProperty::Position;
    int axis = -1;          // -1: all three; 0..2: only x, y or z (transform properties)
    std::string component;  // alpha/sprite: component type that takes it ("" = first able)
    AnimInterpolation interpolation = AnimInterpolation::Linear;
    std::vector<AnimKey> keys;  // ascending time
    int binding = -1;           // the controller's shared target index for (path, property, component)
};

struct AnimEvent {
    float time = 0;
    std::string name;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // ascending time

    // Value of a track at clip time t (held at the first and last keys). Sprite tracks hold
    // each key until the next; the result's x is the key index.
    static Vec3 Sample(const AnimTrack& track, float t);
    // Index of the key in force at t (the last key at or before t; 0 before the first).
    static int KeyAt(const AnimTrack& track, float t);
};

}  // namespace pd
