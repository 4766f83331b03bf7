/*
 * Runs particle systems on the exact 1/64 s clock and checks how many particles live, when a
 * system ends and what it hands to the renderer. Make switches a system on only after its settings
 * are in place; the tests then step the world or simulate the system directly. As frames are exact
 * fractions of a second, the expected counts can be worked out by hand, such as 32 frames for a
 * life of 0.5 s.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "AnimTestUtil.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "tests/util/AllocCounter.h"

using namespace pd;
using animtest::kDt;

namespace {

struct ParticleFixture : animtest::WorldFixture {
    void SetUp() override {
        animtest::WorldFixture::SetUp();
        // Seeded after the base set-up, so each test starts from the same point in the random
        // sequence whichever tests ran before it.
        Random::Seed(7);
    }
    // Settings go on while the object is inactive, so playOnAwake starts with them.
    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& setup, const char* name = "Fx") {
        GameObject* go = world->CreateGameObject(name);
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        // With no rate and a 10 s life, a system shows only the births its test asks for, and none
        // dies during a short run. The setup comes afterwards and can override both.
        ps->rateOverTime = 0;
        ps->startLifetime = {10, 10};
        setup(*ps);
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleFixture, BurstsFireOncePerPass) {
    auto* ps = Make([](ParticleSystem& p) {
        p.duration = 1;
        p.looping = true;
        p.bursts = {{0, 5}, {0.5f, 3}};
    });
    Step(1);
    EXPECT_EQ(ps->particleCount(), 5);
    Step(30);  // 31/64 s
    EXPECT_EQ(ps->particleCount(), 5);
    // 33/64 s, just past the burst at 0.5 s, which adds 3 to the 5 already alive.
    Step(2);
    EXPECT_EQ(ps->particleCount(), 8);
    Step(31);  // 64/64: the second pass opens with its own burst at 0
    EXPECT_EQ(ps->particleCount(), 13);
    // 96/64 s is exactly 0.5 s into the second pass, so a burst fires in the frame that reaches
    // its time: 13 + 3 = 16.
    Step(32);
    EXPECT_EQ(ps->particleCount(), 16);
}

TEST_F(ParticleFixture, RateAndPoolLimit) {
    auto* ps = Make([](ParticleSystem& p) {
        p.duration = 1;
        p.looping = false;
        p.rateOverTime = 10;
    });
    // 10 a second gives 5 after 32/64 s and 10 after 64/64 s. With a life of 10 s none has died,
    // so the count is also the number of births.
    Step(32);
    EXPECT_EQ(ps->particleCount(), 5);
    Step(32);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_FALSE(ps->isEmitting());
    Step(64);
    EXPECT_EQ(ps->particleCount(), 10) << "emission ends with the duration";
    EXPECT_TRUE(ps->isPlaying()) << "still playing while its particles live";

    // The burst asks for 500 at once and is cut at the pool's limit of 20.
    auto* capped = Make([](ParticleSystem& p) {
        p.maxParticles = 20;
        p.bursts = {{0, 500}};
    });
    Step(1);
    EXPECT_EQ(capped->particleCount(), 20);
}

TEST_F(ParticleFixture, ParticlesDieAfterTheirLife) {
    auto* ps = Make([](ParticleSystem& p) {
        p.duration = 0.1f;
        p.looping = false;
        p.startLifetime = {0.5f, 0.5f};
        p.bursts = {{0, 4}};
    });
    Step(31);  // born in the first frame's step, so 31/64 s old
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_TRUE(ps->isAlive());
    // The 32nd frame brings the age to 32/64 s, the whole life. Emission ended earlier, at 0.1 s,
    // so the last death also ends the system.
    Step(1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleFixture, StopLetsParticlesFinishAndClearDoesNot) {
    auto make = [&](const char* name) {
        return Make(
            [](ParticleSystem& p) {
                p.looping = true;
                p.rateOverTime = 32;
                p.startLifetime = {0.5f, 0.5f};
            },
            name);
    };
    auto* ps = make("Fx");
    auto* child = make("Child");
    child->transform()->SetParent(ps->transform());
    Step(64);
    EXPECT_EQ(ps->particleCount(), 16);  // steady: rate x life

    ps->Stop();  // the child stops with it
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(child->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // 16 frames are 0.25 s, half a life, so the older half of the 16 particles is gone.
    Step(16);
    EXPECT_EQ(ps->particleCount(), 8) << "no new births, the old ones age out";
    EXPECT_TRUE(ps->isAlive());
    Step(16);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
    EXPECT_FALSE(ps->isPlaying());

    ps->Play(false);
    Step(32);
    EXPECT_EQ(ps->particleCount(), 16);
    ps->Stop(false, ParticleStopMode::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    Step(1);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleFixture, FinishedSystemRunsItsStopAction) {
    struct Case {
        ParticleStopAction action;
        bool exists, active;
    };
    const Case cases[] = {{ParticleStopAction::None, true, true},
                          {ParticleStopAction::Disable, true, false},
                          {ParticleStopAction::Destroy, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        auto* ps = Make([&](ParticleSystem& p) {
            p.looping = false;
            p.duration = 0.1f;
            p.startLifetime = {0.25f, 0.25f};
            p.bursts = {{0, 2}};
            p.stopAction = c.action;
        });
        // Handles rather than pointers, because the Destroy case frees the object and its child,
        // and the checks below must still be able to ask whether they exist.
        Ref<GameObject> go = ps->gameObject();
        Ref<GameObject> kid = world->CreateGameObject("Kid", ps->gameObject()->transform());
        int stopped = 0;
        ps->SetOnStopped([&] { ++stopped; });
        // One frame short of the 0.25 s life, which is 16 frames; the duration of 0.1 s is already
        // over.
        Step(15);
        ASSERT_TRUE(go);
        EXPECT_TRUE(go.Get()->activeSelf());
        Step(1);  // the last particle dies in this frame
        EXPECT_EQ(stopped, 1);
        EXPECT_EQ(static_cast<bool>(go), c.exists);
        EXPECT_EQ(static_cast<bool>(kid), c.exists);
        if (c.exists) {
            EXPECT_EQ(go.Get()->activeSelf(), c.active);
        }
        Step(5);
        EXPECT_EQ(stopped, 1);
    }
}

TEST_F(ParticleFixture, DrawnOnlyForCamerasThatSeeItsLayer) {
    auto* camGo = world->CreateGameObject("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographic(true);
    cam->SetCullingMask(1u << 0);
    auto* ps = Make([](ParticleSystem& p) {
        p.looping = false;
        p.bursts = {{0, 6}};
    });
    ps->gameObject()->SetLayer(5);
    // The frame both simulates and draws, so 6 particles are alive while the camera, limited to
    // layer 0, draws none.
    Step(1);
    ASSERT_EQ(ps->particleCount(), 6);
    EXPECT_EQ(renderer->Stats().quads, 0);

    ps->gameObject()->SetLayer(0);
    Step(1);
    EXPECT_EQ(renderer->Stats().quads, 6);

    ps->gameObject()->SetActive(false);
    Step(1);
    EXPECT_EQ(renderer->Stats().quads, 0) << "an inactive system leaves the pass";
}

TEST_F(ParticleFixture, QuadsFaceTheCameraAndFollowSizeAndColourOverLife) {
    renderer->GetSortingLayers().Add("Effects");
    auto* camGo = world->CreateGameObject("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographic(true);
    auto* ps = Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.startSpeed = {0, 0};
        p.startSize = {2, 2};
        p.startLifetime = {1, 1};
        p.startColor = {1, 0, 0, 1};
        p.sizeOverLifetime = {{0, 1}, {1, 0}};
        p.colorOverLifetime = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
        p.sortingLayer = "Effects";
        p.order = 4;
    });
    ps->transform()->SetPosition({2, 3, 0});
    // With playOnAwake off this is the only particle, and Simulate takes it to half of its 1 s
    // life without a world frame. The size is then 2 x 0.5 = 1 and the alpha 1 x 0.5.
    ps->Emit(1);
    ps->Simulate(0.5f);

    DrawList list;
    RenderView view = cam->MakeView();
    ps->Submit(view, list);
    ASSERT_EQ(list.QuadCount(), 1u);
    EXPECT_EQ(list.Entries()[0].key.layer, renderer->GetSortingLayers().Rank("Effects"));
    EXPECT_EQ(list.Entries()[0].key.order, 4);
    list.Build(nullptr);
    const auto& v = list.SortedVertices();
    // Half-way: size 1 (0.5 either side of the centre), red at half alpha.
    const Vec3 expect[4] = {{1.5f, 2.5f, 0}, {1.5f, 3.5f, 0}, {2.5f, 3.5f, 0}, {2.5f, 2.5f, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[static_cast<std::size_t>(i)].position.x, expect[i].x, 1e-4f) << i;
        EXPECT_NEAR(v[static_cast<std::size_t>(i)].position.y, expect[i].y, 1e-4f) << i;
    }
    Color c = UnpackColor(v[0].color);
    EXPECT_NEAR(c.r, 1, 1e-2f);
    EXPECT_NEAR(c.g, 0, 1e-2f);
    EXPECT_NEAR(c.a, 0.5f, 1e-2f);

    view.camera = nullptr;  // the overlay pass is for the interface only
    DrawList overlay;
    ps->Submit(view, overlay);
    EXPECT_EQ(overlay.QuadCount(), 0u);
}

TEST_F(ParticleFixture, SameSeedSameParticles) {
    auto run = [&](uint64_t seed) {
        Random::Seed(seed);
        auto* ps = Make([](ParticleSystem& p) {
            p.startSpeed = {1, 4};
            p.spread = 60;
            p.shapeRadius = 2;
            p.bursts = {{0, 10}};
            p.gravity = 9.8f;
        });
        Step(10);
        std::vector<float> xs;
        for (int i = 0; i < ps->particleCount(); ++i) xs.push_back(ps->particles()[i].position.x);
        // Gone before the next run starts, so an earlier system cannot take draws from the
        // sequence of a later one.
        world->Destroy(ps->gameObject());
        Step(1);
        return xs;
    };
    auto a = run(42), b = run(42), c = run(43);
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleFixture, SteadyStateAllocatesNothing) {
    auto* camGo = world->CreateGameObject("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    auto* ps = Make([](ParticleSystem& p) {
        p.looping = true;
        p.rateOverTime = 60;
        p.startLifetime = {0.5f, 1.0f};
        p.spread = 180;
        p.bursts = {{0.2f, 20}};
        p.colorOverLifetime = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
    });
    Step(120);
    // From here the system and the list are driven by hand, so the counted part holds no world or
    // renderer frame.
    DrawList list;
    RenderView view = cam->MakeView();
    for (int i = 0; i < 480; ++i) {  // the draw list grows to its working size
        ps->Simulate(kDt);
        list.Clear();
        ps->Submit(view, list);
    }
    // 240 frames are 3.75 s, several times the longest life of 1 s, so births and deaths both fall
    // in the counted part. The list is cleared and refilled rather than made anew, so it can reuse
    // its storage.
    pd::test::ArmAllocCounter(true);
    for (int i = 0; i < 240; ++i) {
        ps->Simulate(kDt);
        list.Clear();
        ps->Submit(view, list);
    }
    // Disarmed before the checks, whose own work could allocate. The particle count then shows
    // that the zero does not come from an idle system.
    pd::test::ArmAllocCounter(false);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_EQ(pd::test::AllocCount(), 0);
}

}  // namespace
