#pragma once
// --autoplay: the game plays itself through the touch path a finger uses. Each decision is
// made by the driver of the screen that is up (app/autoplay/Driver.h says how to add one),
// reading the live scene and queueing the touches a player would make. Its own random source
// is seeded by --seed.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay/Driver.h"
#include "engine/input/InputSource.h"
#include "engine/input/PointerEvent.h"

namespace pd {
class Renderer;
}  // namespace pd

namespace pd::app {

class Autoplayer final : public InputSource, private autoplay::Player {
public:
    Autoplayer(World& world, const Renderer* renderer, int screenW, int screenH, std::uint64_t seed);

    void Pump(double time, Input& input) override;

    void SetBuysItems(bool buys) { _buys = buys; }
    // Each still moment the drivers name is held this long, once (0: none is).
    void SetHoldSeconds(double seconds) { _holdSeconds = seconds; }

    // The last thing it decided to do, for the log.
    const std::string& LastAction() const { return _lastAction; }

private:
    struct Touch {
        double t;
        PointerEventType type;
        float x, y;
    };
    void Decide();

    // ---- Player
    World& world() override { return _world; }
    double now() const override { return _now; }
    float width() const override { return _w; }
    float height() const override { return _h; }
    bool Center(GameObject* object, float& x, float& y) const override;
    void Tap(float x, float y, const std::string& what) override;
    void Drag(float x0, float y0, float x1, float y1, int steps, double hold, const std::string& what) override;
    void ThinkFor(double seconds) override { _next = _now + seconds; }
    std::size_t Pick(std::size_t n) override { return n ? static_cast<std::size_t>(_rng() % n) : 0; }
    bool BuysItems() const override { return _buys; }
    bool Holding() const override { return _holdSeconds > 0; }
    bool Hold(const std::string& moment) override;
    double HoldTouch(const std::string& moment, double after) override;
    // Logs the open hold's span: from its start to the last decision that saw it.
    void CloseHold();

    bool OnScreen(float x, float y) const;
    void Note(const std::string& what);

    World& _world;
    const Renderer* _renderer;
    float _w, _h;  // screen size in pixels
    std::mt19937_64 _rng;
    std::vector<std::unique_ptr<autoplay::Driver>> _drivers;
    std::deque<Touch> _queue;
    double _now = 0;
    double _next = 0;
    std::string _lastAction;
    bool _buys = false;
    double _holdSeconds = 0;
    std::set<std::string> _held;
    struct OpenHold {
        std::string moment;
        double from = 0, last = 0;
        bool seen = false;  // asked for in this decision
    };
    std::optional<OpenHold> _open;
};

}  // namespace pd::app
