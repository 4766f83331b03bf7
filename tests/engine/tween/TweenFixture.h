#pragma once
// A world with a tween manager on the fixed 1/60 s clock, and a log catcher.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace pd::test {

constexpr float kDt = 1.0f / 60.0f;

// A component with a colour, for property tweens that target a component.
class Tint : public Component {
    PD_COMPONENT(Tint)
public:
    Color color{1, 1, 1, 1};
    float amount = 0;
    Vec2 offset{};
};

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        sink_ = Log::AddSink([this](LogLevel, const std::string& m) { logged_.push_back(m); });
    }
    void TearDown() override {
        Log::RemoveSink(sink_);
        Log::SetEcho(true);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world_.Frame(kDt);
    }
    // Frames are counted from 1; inside a frame this is the frame running.
    int Frame() const { return static_cast<int>(world_.time().frameCount) + 1; }
    Transform* Make(const std::string& name, Vec3 pos = {}) {
        GameObject* g = world_.CreateGameObject(name);
        g->transform()->SetPosition(pos);
        return g->transform();
    }
    bool Logged(const std::string& part) const {
        for (auto& l : logged_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    static float AngleGap(float a, float b) {
        float d = std::fmod(a - b, 360.0f);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        return std::fabs(d);
    }

    World world_;
    TweenManager tweens_{world_};
    std::vector<std::string> logged_;
    int sink_ = 0;
};

}  // namespace pd::test
