#pragma once
// A firework burst drawn in the interface: sparks as pictures that fly out from the object's
// centre, fall and fade. Particle systems draw only under a camera, and the pop-ups sit on a
// screen overlay, so the completion pop-up's fireworks go off through this beside them.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace pd {
class Image;
class Sprite;
}  // namespace pd

namespace pd::game {

class SparkBurst : public Component {
    PD_COMPONENT(SparkBurst)
public:
    void Play();
    int LiveSparks() const;

    static void RegisterType();

    // ---- authored (canvas units, seconds)
    std::string _sprite = "Art/ui/fx/firework_spark";
    int _count = 24;
    float _speedMin = 260, _speedMax = 520;
    float _sizeMin = 30, _sizeMax = 56;
    float _lifetime = 1.0f;
    float _gravity = 520;
    std::vector<Color> _colors;

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Spark {
        Ref<Image> image;
        Vec2 position, velocity;
        float age = 0, life = 1;
        Color color;
    };
    std::vector<Spark> _sparks;
    std::shared_ptr<Sprite> _loaded;
    // Its own draws, so a burst never moves the game's seeded random stream.
    std::minstd_rand _random{20270103u};
    int _played = 0;
};

}  // namespace pd::game
