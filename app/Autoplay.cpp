/*
 * Plays the game by turning driver decisions into timed touches. Pump first sends the touches that
 * are due; once the queue is empty and the thinking time is over, it asks the drivers in order
 * until one claims the screen. Drivers answer through the Player methods, which queue touches
 * stamped from _now or keep a still moment open.
 */
#include "app/Autoplay.h"

#include <cstdio>

#include "app/Dump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace pd::app {

namespace {
// Seconds between decisions: about a player's pace, and long enough for a tap's effect to show.
constexpr double kThink = 0.4;
}  // namespace

// False tells the driver that nothing was queued: the object is missing, inactive, or its centre
// is off screen.
bool autoplay::Player::TapObject(GameObject* object, const std::string& what) {
    float x, y;
    if (!object || !object->activeInHierarchy() || !Center(object, x, y)) return false;
    Tap(x, y, what);
    return true;
}

Autoplayer::Autoplayer(World& world, const Renderer* renderer, int screenW, int screenH, std::uint64_t seed)
    : _world(world),
      _renderer(renderer),
      _w(static_cast<float>(screenW)),
      _h(static_cast<float>(screenH)),
      _rng(seed),
      _drivers(autoplay::MakeDrivers()) {}

bool Autoplayer::OnScreen(float x, float y) const {
    return x >= 0 && y >= 0 && x < _w && y < _h;
}

// A box of 100, 200, 300, 260 gives 200, 230. An object partly in view still fails if its middle
// lies outside.
bool Autoplayer::Center(GameObject* object, float& x, float& y) const {
    float box[4];
    if (!ScreenBox(_world, _renderer, object, static_cast<int>(_h), box)) return false;
    x = (box[0] + box[2]) * 0.5f;
    y = (box[1] + box[3]) * 0.5f;
    return OnScreen(x, y);
}

void Autoplayer::Tap(float x, float y, const std::string& what) {
    _queue.push_back({_now, PointerEventType::Down, x, y});
    _queue.push_back({_now + 0.05, PointerEventType::Up, x, y});
    Note(what);
}

// With 4 steps from x 0 to 100, moves reach 25, 50, 75 and 100 at 25 ms intervals; the finger then
// rests for hold seconds before lifting.
void Autoplayer::Drag(float x0, float y0, float x1, float y1, int steps, double hold, const std::string& what) {
    _queue.push_back({_now, PointerEventType::Down, x0, y0});
    for (int i = 1; i <= steps; ++i) {
        float f = static_cast<float>(i) / static_cast<float>(steps);
        _queue.push_back({_now + 0.025 * i, PointerEventType::Move, x0 + (x1 - x0) * f, y0 + (y1 - y0) * f});
    }
    _queue.push_back({_now + 0.025 * steps + hold, PointerEventType::Up, x1, y1});
    Note(what);
}

void Autoplayer::Note(const std::string& what) {
    _lastAction = what;
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", _now);
    Log::Info(std::string("autoplay at ") + t + " s: " + what);
}

void Autoplayer::Pump(double time, Input& input) {
    while (!_queue.empty() && _queue.front().t <= time + 1e-6) {
        const Touch& t = _queue.front();
        input.Push({t.type, t.x, t.y, 0});
        _queue.pop_front();
    }
    if (!_queue.empty() || time < _next) return;
    _now = time;
    // Set before Decide, so a driver's ThinkFor can replace it.
    _next = time + kThink;
    Decide();
}

void Autoplayer::Decide() {
    if (_open) _open->seen = false;
    for (auto& d : _drivers)
        if (d->Decide(*this) != autoplay::Verdict::NotMine) break;
    // The held moment has gone by itself (the game moved on): its span ends at its last sight.
    if (_open && !_open->seen) CloseHold();
}

// True means keep waiting. With a 1 s hold begun at 10.0, decisions at 10.4 and 10.8 wait; the one
// at 11.2 closes it, and _held stops a repeat.
bool Autoplayer::Hold(const std::string& moment) {
    if (_holdSeconds <= 0) return false;
    if (_open && _open->moment == moment) {
        _open->seen = true;
        if (_now < _open->from + _holdSeconds) {
            _open->last = _now;
            return true;
        }
        CloseHold();
        return false;
    }
    if (_held.count(moment)) return false;
    CloseHold();
    _held.insert(moment);
    _open = OpenHold{moment, _now, _now, true};
    return true;
}

double Autoplayer::HoldTouch(const std::string& moment, double after) {
    if (_holdSeconds <= 0 || _held.count(moment)) return 0;
    CloseHold();
    _held.insert(moment);
    // The span is known in advance, so it is opened and closed at once just to log it.
    _open = OpenHold{moment, _now + after, _now + after + _holdSeconds, true};
    CloseHold();
    return _holdSeconds;
}

void Autoplayer::CloseHold() {
    if (!_open) return;
    char line[160];
    std::snprintf(line, sizeof line, " from %.2f s to %.2f s", _open->from, _open->last);
    Log::Info("autoplay held " + _open->moment + line);
    _open.reset();
}

}  // namespace pd::app
