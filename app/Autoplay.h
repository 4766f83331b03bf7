#pragma once
// --autoplay: the game plays itself through the touch path a finger uses. Each decision reads
// the live scene (what is shown, where it is on screen, as the scene dump sees it) and queues
// the touches a player would make: pick a doll card and tear it open, carry items onto the
// doll until the continue button shows, continue, tap through speech bubbles, close ads and
// the completion pop-up, press next story. Its own random source is seeded by --seed.
#include <cstdint>
#include <deque>
#include <random>
#include <string>

#include "engine/input/InputSource.h"
#include "engine/input/PointerEvent.h"

namespace pd {
class GameObject;
class Renderer;
class World;
}  // namespace pd

namespace pd::game {
class MakeupKit;
class ModelController;
}  // namespace pd::game

namespace pd::app {

class Autoplayer final : public InputSource {
public:
    Autoplayer(World& world, const Renderer* renderer, int screenW, int screenH, std::uint64_t seed);

    void Pump(double time, Input& input) override;

    // The last thing it decided to do, for the log.
    const std::string& LastAction() const { return _lastAction; }

private:
    struct Touch {
        double t;
        PointerEventType type;
        float x, y;
    };
    bool Decide(double now);
    bool DecideMakeup(double now, game::MakeupKit& kit, game::ModelController* model);
    bool Center(GameObject* object, float& x, float& y) const;
    void Tap(double now, float x, float y, const char* what);
    void Drag(double now, float x0, float y0, float x1, float y1, int steps, double hold, const char* what);
    bool OnScreen(float x, float y) const;
    void Note(double now, const char* what);

    World& _world;
    const Renderer* _renderer;
    float _w, _h;  // screen size in pixels
    std::mt19937_64 _rng;
    std::deque<Touch> _queue;
    double _next = 0;
    // The makeup step: 0 cheeks, 1 lips, 2 eyes, then continue; back to 0 when the kit closes.
    int _makeupStage = 0;
    std::string _lastAction;
};

}  // namespace pd::app
