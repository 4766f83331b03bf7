/*
 * Builds tickers whose concrete type stays hidden from callers; each call adds a sixtieth of the
 * speed to phase.
 */
#include "bench/frameloop/Baseline.h"

namespace pd::bench {
namespace {

struct Plain final : Ticker {
    explicit Plain(float s) : speed(s) {}
    float phase = 0, speed = 1;
    void Tick() override { phase += speed * (1.0f / 60.0f); }
};

}  // namespace

std::unique_ptr<Ticker> MakePlainTicker(float speed) {
    return std::make_unique<Plain>(speed);
}

}  // namespace pd::bench
