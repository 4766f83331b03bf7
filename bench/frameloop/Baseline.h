#pragma once
// The baseline's objects are made in another file, so the loop that calls them cannot see
// their type and must make a real virtual call each time (as the world does for components).
#include <memory>

namespace pd::bench {

struct Ticker {
    virtual ~Ticker() = default;
    virtual void Tick() = 0;
};

std::unique_ptr<Ticker> MakePlainTicker(float speed);

}  // namespace pd::bench
