#pragma once
// The autoplayer is one small driver per screen. Each frame it may decide, it asks the drivers
// in the registry's order (app/autoplay/Registry.cpp) what to do; the first one whose screen is
// up answers and no later one is asked. Overlays come first (ads, the consent form, pop-ups),
// then the screens under them.
//
// To play a new screen:
//   1. Add app/autoplay/<Screen>Driver.cpp with a class deriving from Driver and a maker,
//      `std::unique_ptr<Driver> Make<Screen>Driver()`.
//   2. Add that maker to the table in Registry.cpp, where its screen sits among the others.
// A driver reads the screen through the game's public accessors and the live scene (what is
// shown and where it is on screen) and acts only with the Player's touches, as a finger would.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace pd {
class GameObject;
class World;
}  // namespace pd

namespace pd::game {
class ModelController;
}  // namespace pd::game

namespace pd::app::autoplay {

// What a driver made of this moment.
enum class Verdict {
    NotMine,  // its screen is not up: ask the next driver
    Wait,     // its screen is up but nothing can be done yet (it is animating, loading)
    Acted,    // touches are queued
};

// The autoplayer's hands and eyes, lent to a driver for one decision.
class Player {
public:
    virtual ~Player() = default;
    virtual World& world() = 0;
    virtual double now() const = 0;
    virtual float width() const = 0;
    virtual float height() const = 0;
    // The centre of the object's box on screen; false when it is not drawn on screen.
    virtual bool Center(GameObject* object, float& x, float& y) const = 0;
    virtual void Tap(float x, float y, const std::string& what) = 0;
    // Press at (x0, y0), move there in `steps` moves 25 ms apart, hold `hold` seconds, let go.
    virtual void Drag(float x0, float y0, float x1, float y1, int steps, double hold, const std::string& what) = 0;
    // The next decision comes this many seconds from now (by default a player's pace).
    virtual void ThinkFor(double seconds) = 0;
    // One of n choices, from the run's seeded random source.
    virtual std::size_t Pick(std::size_t n) = 0;
    // Whether it buys what it can afford now and then (--autoplay-buys), as a player with
    // coins would; off by default, so a plain run spends nothing.
    virtual bool BuysItems() const { return false; }

    // --autoplay-hold: the bench's still moments. Hold(moment) is true while the player stays
    // idle on that moment (the first time it is met only); the driver then waits. HoldTouch
    // is the seconds a drag keeps its finger down `after` seconds from now (0 when not held).
    virtual bool Holding() const { return false; }
    virtual bool Hold(const std::string& /*moment*/) { return false; }
    virtual double HoldTouch(const std::string& /*moment*/, double /*after*/) { return 0; }

    // Tap an object's centre when it is active and on screen.
    bool TapObject(GameObject* object, const std::string& what);
};

class Driver {
public:
    virtual ~Driver() = default;
    // For the log and tests: which screen it plays.
    virtual const char* Name() const = 0;
    virtual Verdict Decide(Player& player) = 0;
};

using DriverMaker = std::unique_ptr<Driver> (*)();

// Every driver, in the order they are asked.
std::vector<std::unique_ptr<Driver>> MakeDrivers();

// The story and the battle dress their dolls alike: the free pieces the open book shows (in
// the lower half of the screen, by name), and one of them, picked with the run's seeded
// source, carried onto the doll, the finger held down `hold` seconds more at the end.
std::vector<GameObject*> FreeItems(Player& player);
void CarryOnto(Player& player, game::ModelController& model, const std::vector<GameObject*>& items,
               const std::string& what, double hold = 0);

// Seconds a player takes to read a speech bubble before tapping on.
inline constexpr double kReadBubble = 1.2;

}  // namespace pd::app::autoplay
