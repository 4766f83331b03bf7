/*
 * Drives tweens frame by frame and checks what they write, when their callbacks fire and what
 * their handles report. A typical test makes a transform or component, starts a tween through
 * Tweens, attaches Counts or lambdas, and calls Step to move the world on by frames of 1/60 s.
 * Values are then compared at frame numbers worked out from the durations, so 0.5 s means 30
 * frames. Many callbacks capture locals by reference or by this, so a tween that could still call
 * back must not be stepped once those locals are gone.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/tween/AnimationCurve.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace pd;
using pd::test::Tint;

namespace {

class TweenTest : public pd::test::TweenFixture {};

// Tallies the callbacks of one tween. The lambdas hold this, so a Counts must stay where it is
// until the tween has made its last call. Only complete and kill are also written to order,
// because their sequence is what the tests compare.
struct Counts {
    int start = 0, update = 0, step = 0, complete = 0, kill = 0;
    std::vector<std::string> order;
    // A later OnUpdate on the same handle takes the place of the one set here;
    // KillFromItsOwnUpdateStopsAtOnce relies on that.
    void Hook(TweenHandle& h) {
        h.OnStart([this] { ++start; })
            .OnUpdate([this] { ++update; })
            .OnStepComplete([this] { ++step; })
            .OnComplete([this] {
                ++complete;
                order.push_back("complete");
            })
            .OnKill([this] {
                ++kill;
                order.push_back("kill");
            });
    }
};

TEST_F(TweenTest, MoveEndsExactlyOnItsValueAtItsDuration) {
    Transform* t = Make("Box");
    Counts c;
    TweenHandle h = Tweens::Move(t, {6, -3, 1}, 0.5f).SetEase(Ease::Linear);
    c.Hook(h);
    // Half of the 30 frames with a linear ease is half the way: 6 * 15/30 = 3 and -3 * 15/30 =
    // -1.5.
    Step(15);
    EXPECT_NEAR(t->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(t->position().y, -1.5f, 1e-4f);
    Step(14);
    EXPECT_EQ(c.complete, 0) << "0.5 s is 30 frames";
    EXPECT_TRUE(h.IsActive());
    // Frame 30 is the end. The position is compared without a tolerance, because the last frame
    // must write the end value itself and not a rounded blend close to it. A natural end also
    // fires OnKill, after OnComplete.
    Step();
    EXPECT_EQ(t->position(), (Vec3{6, -3, 1}));
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.update, 30);
    EXPECT_EQ(c.complete, 1);
    EXPECT_EQ(c.order, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(h.IsActive());
    Step(10);
    EXPECT_EQ(c.complete, 1);
}

TEST_F(TweenTest, DefaultAndChosenEasesShapeTheTimeline) {
    Transform* a = Make("A");
    Transform* b = Make("B");
    Tweens::LocalMoveX(a, 10, 1.0f);  // OutQuad unless told
    Tweens::LocalMoveX(b, 10, 1.0f).SetEase(Ease::OutBack);
    // At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75, hence 7.5. OutBack gives 1 - 2.70158 *
    // 0.125 + 1.70158 * 0.25 = 1.0876975, so b is past its target here and has to come back to
    // exactly 10 at frame 60.
    Step(30);
    EXPECT_NEAR(a->localPosition().x, 7.5f, 1e-3f);
    EXPECT_NEAR(b->localPosition().x, 10.876975f, 1e-3f);
    Step(30);
    EXPECT_EQ(b->localPosition().x, 10.0f);
}

TEST_F(TweenTest, AuthoredCurveDrivesTheProgress) {
    Transform* t = Make("Punch");
    // The keys have flat tangents, so the curve eases smoothly from one to the next: at time 0.25,
    // midway to the key at 0.5, it gives 0.5 and x is 5. The last key is 0, so the tween finishes
    // on its start value and not on 10. A curve is not forced to end at 1.
    AnimationCurve punch({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    Tweens::LocalMoveX(t, 10, 1.0f).SetEase(punch);
    Step(15);
    EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-3f);
    Step(15);
    EXPECT_NEAR(t->localPosition().x, 10.0f, 1e-3f);
    Step(30);
    EXPECT_NEAR(t->localPosition().x, 0.0f, 1e-5f) << "the curve's own end value";
}

TEST_F(TweenTest, KilledTweenNeverCompletes) {
    struct Way {
        const char* name;
        std::function<void(TweenHandle&, Transform*)> kill;
    };
    // The calls by target and by id must report exactly 1. That holds because the tween of an
    // earlier round is dead before the next round starts. KillAll covers the whole world, so it is
    // only held to a minimum.
    const Way ways[] = {
        {"handle", [](TweenHandle& h, Transform*) { h.Kill(); }},
        {"by transform", [](TweenHandle&, Transform* t) { EXPECT_EQ(Tweens::Kill(t), 1); }},
        {"by object", [](TweenHandle&, Transform* t) { EXPECT_EQ(Tweens::Kill(t->gameObject()), 1); }},
        {"by id",
         [](TweenHandle&, Transform* t) { EXPECT_EQ(Tweens::KillById(t->gameObject()->world(), "slide"), 1); }},
        {"all", [](TweenHandle&, Transform* t) { EXPECT_GE(Tweens::KillAll(t->gameObject()->world()), 1); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        Transform* t = Make("Box");
        Counts c;
        TweenHandle h = Tweens::Move(t, {10, 0, 0}, 0.5f).SetId("slide");
        c.Hook(h);
        Step(10);
        w.kill(h, t);
        // Read after the kill, so the later comparison shows that nothing writes the position any
        // more. The 60 frames go well past the 20 the tween had left.
        const float x = t->position().x;
        EXPECT_FALSE(h.IsActive());
        Step(60);
        EXPECT_EQ(c.complete, 0);
        EXPECT_EQ(c.kill, 1);
        EXPECT_EQ(t->position().x, x) << "left where it was";
    }
}

// A completion or delayed call with an owner runs while the owner lives and is skipped once
// the owner is gone; the tween itself plays on (its target is not the owner).
TEST_F(TweenTest, AnOwnedCompletionRunsOnlyWhileItsOwnerLives) {
    for (bool ownerGoes : {false, true}) {
        SCOPED_TRACE(ownerGoes ? "owner destroyed" : "owner lives");
        Transform* t = Make("Box");
        GameObject* owner = world_.CreateGameObject("Owner");
        int completed = 0, called = 0;
        Tweens::Move(t, {10, 0, 0}, 0.5f).OnComplete(owner, [&] { ++completed; });
        Tweens::DelayedCall(owner, 0.5f, [&] { ++called; });
        // 10 + 30 frames pass the 30-frame mark, so both callbacks are due within the round. That
        // matters because they hold references to completed and called, which end with it.
        Step(10);
        if (ownerGoes) world_.Destroy(owner);
        Step(30);
        EXPECT_EQ(t->position().x, 10) << "the tween plays to its end either way";
        EXPECT_EQ(completed, ownerGoes ? 0 : 1);
        EXPECT_EQ(called, ownerGoes ? 0 : 1);
    }
}

TEST_F(TweenTest, KillFromItsOwnUpdateStopsAtOnce) {
    Transform* t = Make("Box");
    Counts c;
    TweenHandle h = Tweens::Move(t, {10, 0, 0}, 0.5f);
    c.Hook(h);
    // Replaces the counter from Hook. If both ran, c.update would rise by two a frame, this lambda
    // would see 2, 4, 6 and miss 5, and the kill would not happen. The kill arrives while the
    // tween is being advanced, so the manager has to cope with a tween that ends inside its own
    // callback.
    h.OnUpdate([&] {
        if (++c.update == 5) h.Kill();
    });
    Step(40);
    EXPECT_EQ(c.update, 5);
    EXPECT_EQ(c.complete, 0);
    EXPECT_EQ(c.kill, 1);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndFirst) {
    struct Way {
        const char* name;
        std::function<void(TweenHandle&, Transform*)> kill;
    };
    const Way ways[] = {
        {"handle", [](TweenHandle& h, Transform*) { h.Kill(true); }},
        {"complete", [](TweenHandle& h, Transform*) { h.Complete(); }},
        {"by target", [](TweenHandle&, Transform* t) { EXPECT_EQ(Tweens::Kill(t, true), 1); }},
        {"all", [](TweenHandle&, Transform* t) { EXPECT_GE(Tweens::KillAll(t->gameObject()->world(), true), 1); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        Transform* t = Make("Box");
        Counts c;
        // The delay is 60 frames and only 3 are stepped, so the tween has not begun when it is
        // told to finish. It must still fire OnStart once, take its end value, and then fire
        // complete and kill in that order, like a tween that played through.
        TweenHandle h = Tweens::Move(t, {10, 0, 0}, 0.5f).SetDelay(1.0f);  // still in its delay
        c.Hook(h);
        Step(3);
        w.kill(h, t);
        EXPECT_EQ(t->position(), (Vec3{10, 0, 0}));
        EXPECT_EQ(c.start, 1);
        EXPECT_EQ(c.complete, 1);
        EXPECT_EQ(c.order, (std::vector<std::string>{"complete", "kill"}));
        Step(5);
        EXPECT_EQ(c.complete, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsCannotComplete) {
    Transform* t = Make("Pulse");
    Counts c;
    TweenHandle h = Tweens::Scale(t, 1.2f, 0.25f).SetLoops(-1, LoopType::Yoyo);
    c.Hook(h);
    // One loop is 0.25 s or 15 frames, so 600 frames hold 600 / 15 = 40 loop ends.
    Step(600);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(c.step, 40);
    // An endless tween has no last loop to jump to. Complete leaves it running, and Kill(true)
    // ends it with OnKill alone.
    h.Complete();
    EXPECT_TRUE(h.IsActive());
    h.Kill(true);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(c.complete, 0);
    EXPECT_EQ(c.kill, 1);
}

TEST_F(TweenTest, DestroyedTargetDiesQuietly) {
    Transform* t = Make("Doomed");
    Counts c;
    TweenHandle h = Tweens::Move(t, {10, 0, 0}, 0.5f);
    c.Hook(h);
    Step(5);
    world_.Destroy(t->gameObject());
    // Taken before the next frame, so even the frame that follows the destroy may not add an
    // update. OnKill is skipped too, unlike with Kill, so cleanup placed in OnKill does not run
    // when the target is destroyed.
    const int updates = c.update;
    Step(40);
    EXPECT_EQ(c.update, updates);
    EXPECT_EQ(c.complete, 0);
    EXPECT_EQ(c.kill, 0) << "no callback at all";
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Tweens::KillAll(world_, true), 0);
}

TEST_F(TweenTest, PropertyTweenOfADestroyedComponentNeverTouchesIt) {
    Tint* tint = world_.CreateGameObject("Tinted")->AddComponent<Tint>();
    int sets = 0;
    // Raw pointer on purpose: the tween must not call through it once the target is gone.
    TweenHandle h = Tweens::To<Color>(
        tint, [tint] { return tint->color; },
        [tint, &sets](Color v) {
            ++sets;
            tint->color = v;
        },
        Color{0, 0, 0, 0}, 1.0f);
    int kills = 0;
    h.OnKill([&] { ++kills; });
    Step(3);
    // Only the component goes, its game object stays. The tween therefore has to watch the
    // component it was given as target, not the object that carried it.
    world_.Destroy(tint);
    const int before = sets;
    Step(3);  // the component's memory is gone after the first of these
    // On a live tween Kill(true) writes the end value through the setter. Here that would write
    // into freed memory, so the call must do nothing.
    h.Kill(true);
    EXPECT_EQ(sets, before);
    EXPECT_EQ(kills, 0);
}

TEST_F(TweenTest, JumpArcsOverTheLineAndLandsExactly) {
    Transform* t = Make("Frog");
    // Two hops in 60 frames are 30 frames each, so the tops fall on frames 15 and 45 and the path
    // meets the line again at 30 and 60.
    Tweens::Jump(t, {4, 3, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    float minAbove = 1e9f;
    for (int f = 1; f <= 60; ++f) {
        Step();
        const Vec3 p = t->position();
        // Height of the straight path at the current x, for example 3 * 2/4 = 1.5 at x = 2. Taking
        // it off p.y leaves the hop alone.
        const float line = 3.0f * (p.x / 4.0f);
        minAbove = std::min(minAbove, p.y - line);
        if (f == 15 || f == 45) {
            EXPECT_NEAR(p.y - line, 2.0f, 1e-3f) << "top of hop at frame " << f;
        }
        if (f == 30) {
            EXPECT_NEAR(p.x, 2.0f, 1e-3f);
            EXPECT_NEAR(p.y, 1.5f, 1e-3f) << "lands between the hops";
        }
    }
    EXPECT_GE(minAbove, -1e-4f) << "never dips under the straight path";
    EXPECT_EQ(t->position(), (Vec3{4, 3, 0}));
}

TEST_F(TweenTest, LoopTypesTable) {
    struct Row {
        LoopType type;
        float at15, at30, at45, end;
    };
    // The columns are x after 15, 30, 45 and 60 frames of two 30-frame loops. Frame 30 is the
    // seam: Restart is already back at 0, Yoyo is at its turning point, and Incremental goes on
    // from 10 towards 20. After the last loop Restart stays on 10 instead of going back to 0.
    const Row rows[] = {
        {LoopType::Restart, 5, 0, 5, 10},
        {LoopType::Yoyo, 5, 10, 5, 0},
        {LoopType::Incremental, 5, 10, 15, 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.type));
        Transform* t = Make("Looper");
        Counts c;
        TweenHandle h = Tweens::LocalMoveX(t, 10, 0.5f).SetEase(Ease::Linear).SetLoops(2, r.type);
        c.Hook(h);
        Step(15);
        EXPECT_NEAR(t->localPosition().x, r.at15, 1e-3f);
        Step(15);
        EXPECT_NEAR(t->localPosition().x, r.at30, 1e-3f);
        Step(15);
        EXPECT_NEAR(t->localPosition().x, r.at45, 1e-3f);
        Step(15);
        EXPECT_EQ(t->localPosition().x, r.end);
        // The end of the last loop counts as a step as well, so two loops give 2.
        EXPECT_EQ(c.step, 2);
        EXPECT_EQ(c.complete, 1);
    }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwards) {
    Transform* t = Make("Yoyo");
    // OutQuad is lopsided, which tells the two possible ways back apart. Played backwards, frame
    // 45 repeats the 7.5 of frame 15; a fresh OutQuad from 10 to 0 would give 2.5 there.
    Tweens::LocalMoveX(t, 10, 0.5f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
    std::vector<float> xs;
    for (int f = 0; f < 60; ++f) {
        Step();
        // xs[i] holds frame i + 1, so frame 30 + k is found at xs[29 + k].
        xs.push_back(t->localPosition().x);
    }
    // The way back retraces the way out: frame 30+k mirrors frame 30-k.
    for (size_t k = 1; k < 30; k += 7) EXPECT_NEAR(xs[29 + k], xs[29 - k], 1e-3f) << k;
}

TEST_F(TweenTest, RealTimeTweenRunsWhilePausedGameTimeTweenDoesNot) {
    Transform* real = Make("Popup");
    Transform* game = Make("Actor");
    world_.time().timeScale = 0;
    // True puts the tween on real time, which a time scale of 0 does not stop. The last argument
    // of DelayedCall does the same.
    Tweens::LocalMoveX(real, 10, 0.5f).SetUpdate(true);
    Tweens::LocalMoveX(game, 10, 0.5f);
    int realCalls = 0, gameCalls = 0;
    Tweens::DelayedCall(
        world_, 0.25f, [&] { ++realCalls; }, true);
    Tweens::DelayedCall(world_, 0.25f, [&] { ++gameCalls; });
    Step(30);
    EXPECT_EQ(real->localPosition().x, 10.0f);
    EXPECT_EQ(game->localPosition().x, 0.0f);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);
    // The game-time tween made no progress during the pause, so its 30 frames start counting here.
    world_.time().timeScale = 1;
    Step(30);
    EXPECT_EQ(game->localPosition().x, 10.0f);
    EXPECT_EQ(gameCalls, 1);
}

TEST_F(TweenTest, DelayStartsFromTheValueAtTheEndOfTheDelay) {
    Transform* t = Make("Late");
    Counts c;
    TweenHandle h = Tweens::LocalMoveX(t, 10, 0.25f).SetDelay(0.25f).SetEase(Ease::Linear);
    c.Hook(h);
    int startFrame = 0;
    h.OnStart([&] { startFrame = Frame(); });
    Step(5);
    // The start value is read when the delay ends at frame 15, not when the tween is made. This
    // move therefore sets the start to 2, and 7 of 15 frames later x is 2 + 8 * 7/15 = 5.733.
    // Starting from 0 would give 4.667.
    t->SetLocalPosition({2, 0, 0});  // moved by someone else during the delay
    Step(10);
    EXPECT_EQ(startFrame, 15);
    EXPECT_NEAR(t->localPosition().x, 2.0f, 1e-5f);
    Step(7);
    EXPECT_NEAR(t->localPosition().x, 2.0f + 8.0f * 7.0f / 15.0f, 1e-3f);
    Step(8);
    EXPECT_EQ(t->localPosition().x, 10.0f);
}

TEST_F(TweenTest, FromShowsTheStartValueAtOnceAndEndsOnTheCurrentOne) {
    Transform* t = Make("Pop", {1, 2, 0});
    // From turns the tween round: the given value is written at once and the tween runs back to
    // what the transform had.
    Tweens::Scale(t, 0.0f, 0.5f).From();
    EXPECT_EQ(t->localScale(), (Vec3{0, 0, 0})) << "before any frame";
    // With true the given value is an offset from the current one: (1, 2) + (0, 5) = (1, 7).
    Tweens::Move(t, {0, 5, 0}, 0.5f).From(true);
    EXPECT_EQ(t->position(), (Vec3{1, 7, 0}));
    Step(30);
    EXPECT_EQ(t->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(t->position(), (Vec3{1, 2, 0}));
}

TEST_F(TweenTest, RelativeEndIsAnOffset) {
    Transform* t = Make("Step", {1, 1, 0});
    Tweens::Move(t, {2, 0, 0}, 0.5f).SetRelative();
    // Both tweens act on the same position. y must end on 1 - 1 = 0, so the zero y offset of the
    // first tween may not hold it at 1.
    Tweens::LocalMoveY(t, -1, 0.5f).SetRelative();  // one axis only, alongside
    Step(30);
    EXPECT_NEAR(t->position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(t->position().y, 0.0f, 1e-5f);
}

TEST_F(TweenTest, RotationShortWayAndLongWay) {
    Transform* shortWay = Make("Short");
    shortWay->SetEulerAngles({0, 0, 350});
    // The short way from 350 to 10 is +20 degrees, so frames 15, 30 and 60 give 355, 360 and 370.
    Tweens::Rotate(shortWay, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    Transform* longWay = Make("Long");
    // FastBeyond360 turns the full 720 degrees: 180 at frame 15 and 360 at frame 30. The default
    // mode below sees 720 as the same angle as 0 and does not turn.
    Tweens::Rotate(longWay, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Transform* fastTo720 = Make("Fast720");
    Tweens::LocalRotate(fastTo720, {0, 0, 720}, 1.0f).SetEase(Ease::Linear);
    Step(15);
    // AngleGap compares around the circle, since an angle of 0 may read back as just under 360.
    EXPECT_LT(AngleGap(shortWay->eulerAngles().z, 355), 1e-2f) << "through 360, not through 180";
    EXPECT_LT(AngleGap(longWay->eulerAngles().z, 180), 1e-2f);
    EXPECT_LT(AngleGap(fastTo720->localEulerAngles().z, 0), 1e-2f) << "720 is already where it is";
    Step(15);
    EXPECT_LT(AngleGap(shortWay->eulerAngles().z, 0), 1e-2f);
    EXPECT_LT(AngleGap(longWay->eulerAngles().z, 0), 1e-2f) << "a full turn by half time";
    Step(30);
    EXPECT_LT(AngleGap(shortWay->eulerAngles().z, 10), 1e-3f);
    EXPECT_LT(AngleGap(longWay->eulerAngles().z, 0), 1e-3f);
}

TEST_F(TweenTest, ShakeRotationStaysInsideItsStrengthAndSettlesBack) {
    // Plays one whole shake and returns the z offset from 30 degrees for each frame. The seed is
    // set before the tween is made, so random draws at its creation are covered too, and a new
    // object gives both runs the same starting pose.
    auto run = [&](uint64_t seed) {
        Random::Seed(seed);
        Transform* t = Make("Shaken");
        t->SetLocalEulerAngles({0, 0, 30});
        Tweens::ShakeRotation(t, 1.0f, Vec3{0, 0, 20}, 10, 90, true);
        std::vector<float> z;
        for (int f = 0; f < 60; ++f) {
            Step();
            float off = t->localEulerAngles().z - 30;
            // Brings the difference of two angles into -180 to 180: a reading of 355 gives 325,
            // which becomes -35.
            if (off > 180) off -= 360;
            if (off < -180) off += 360;
            z.push_back(off);
            EXPECT_LT(AngleGap(t->localEulerAngles().x, 0), 1e-3f);
        }
        EXPECT_LT(AngleGap(t->localEulerAngles().z, 30), 1e-3f) << "back where it started";
        return z;
    };
    std::vector<float> a = run(7);
    float peak = 0;
    int swings = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        peak = std::max(peak, std::fabs(a[i]));
        // A swing is a change of sign between neighbouring frames; an offset of exactly 0 counts
        // as not positive.
        if (i > 0 && (a[i] > 0) != (a[i - 1] > 0)) ++swings;
    }
    EXPECT_LE(peak, 20.0f + 1e-3f);
    EXPECT_GT(peak, 8.0f);
    EXPECT_GE(swings, 6);
    // Early swings are bigger than late ones when fading out.
    float early = 0, late = 0;
    for (size_t i = 0; i < 20; ++i) early = std::max(early, std::fabs(a[i]));
    for (size_t i = 45; i < 60; ++i) late = std::max(late, std::fabs(a[i]));
    EXPECT_GT(early, late);
    // The 60 floats are compared exactly, so a shake may not depend on anything left over from the
    // run before it.
    EXPECT_EQ(run(7), a) << "same seed, same shake";
}

TEST_F(TweenTest, PauseHoldsAndPlayGoesOn) {
    Transform* t = Make("Held");
    TweenHandle h = Tweens::LocalMoveX(t, 10, 0.5f).SetEase(Ease::Linear);
    Step(15);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_TRUE(h.IsActive());
    // These 30 frames are more than the 15 still to play. x staying at 5 shows that paused time is
    // not saved up and spent on resuming.
    Step(30);
    EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-3f);
    EXPECT_EQ(Tweens::Play(t->gameObject()), 1);
    EXPECT_TRUE(h.IsPlaying());
    Step(15);
    EXPECT_EQ(t->localPosition().x, 10.0f);
}

TEST_F(TweenTest, ByTargetCallsFindRetargetedTweensInTheOrderTheyWereMade) {
    Transform* a = Make("A");
    Transform* b = Make("B");
    std::vector<std::string> kills;
    // Builds an OnKill callback that appends n to kills. Only the pointer is captured, so n has to
    // be a string literal or live as long.
    auto note = [&kills](const char* n) { return [&kills, n] { kills.push_back(n); }; };
    TweenHandle early = Tweens::DelayedCall(world_, 5, [] {}).OnKill(note("early"));
    Tweens::LocalMoveX(a, 1, 1).OnKill(note("a"));
    Tweens::LocalMoveX(b, 1, 1).OnKill(note("b"));
    TweenHandle late = Tweens::DelayedCall(world_, 5, [] {}).OnKill(note("late"));
    // The second SetTarget replaces the first, so this call belongs to b alone and a kill on a
    // must miss it.
    Tweens::DelayedCall(world_, 5, [] {}).SetTarget(a->gameObject()).SetTarget(b->gameObject()).OnKill(note("moved"));
    Tweens::DelayedCall(world_, 5, [] {}).OnKill(note("untargeted"));
    late.SetTarget(a->gameObject());
    early.SetTarget(a->gameObject());  // targeted last, made first: killed first
    Step();
    EXPECT_EQ(Tweens::Pause(b->gameObject()), 2);
    EXPECT_TRUE(Tweens::IsTweening(a->gameObject()));
    // Three match: early, a and late. They die in the order they were made, although early was
    // given its target after late.
    EXPECT_EQ(Tweens::Kill(a->gameObject()), 3);
    EXPECT_EQ(kills, (std::vector<std::string>{"early", "a", "late"}));
    EXPECT_FALSE(Tweens::IsTweening(a->gameObject()));
    // Both were paused above; a paused tween is still found and killed.
    EXPECT_EQ(Tweens::Kill(b->gameObject()), 2);
    EXPECT_EQ(kills, (std::vector<std::string>{"early", "a", "late", "b", "moved"}));
    EXPECT_EQ(tweens_.ActiveCount(), 1) << "only the untargeted call is left";
}

TEST_F(TweenTest, StaleHandleCannotReachTheTweenInItsSlot) {
    Transform* t = Make("Box");
    TweenHandle old = Tweens::LocalMoveX(t, 1, 0.1f);
    Step(10);
    EXPECT_FALSE(old.IsActive());
    // The first tween lasted 6 frames, so its slot is free again by now. A handle must know its
    // tween by more than the slot number, or the calls on old below would kill or change this one.
    TweenHandle fresh = Tweens::LocalMoveX(t, 5, 0.5f);
    EXPECT_EQ(old.slot(), fresh.slot()) << "the slot was reused";
    old.Kill();
    old.SetLoops(-1);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(fresh.Duration(), 0.5f);
}

TEST_F(TweenTest, LinkedObjectEndsOrPausesTheTween) {
    GameObject* owner = world_.CreateGameObject("Owner");
    float value = 0;
    int kills = 0;
    TweenHandle quiet = Tweens::Virtual(world_, 0, 1, 1.0f, [&](float v) { value = v; }).SetLink(owner);
    quiet.OnKill([&] { ++kills; });

    GameObject* panel = world_.CreateGameObject("Panel");
    float held = 0;
    TweenHandle paused = Tweens::Virtual(world_, 0, 1, 0.5f, [&](float v) { held = v; })
                             .SetEase(Ease::Linear)
                             .SetLink(panel, LinkBehaviour::PauseOnDisable);
    GameObject* popup = world_.CreateGameObject("Popup");
    TweenHandle killed = Tweens::Virtual(world_, 0, 1, 0.5f, [](float) {}).SetLink(popup, LinkBehaviour::KillOnDisable);
    int popupKills = 0;
    killed.OnKill([&] { ++popupKills; });

    Step(15);
    // The three links end differently. Destroying the owner stops its tween without OnKill,
    // disabling the panel holds its tween at 15/30 = 0.5, and disabling the popup kills its tween
    // with OnKill.
    world_.Destroy(owner);
    panel->SetActive(false);
    popup->SetActive(false);
    const float v = value;
    Step(30);
    EXPECT_EQ(value, v);
    EXPECT_FALSE(quiet.IsActive());
    EXPECT_EQ(kills, 0);
    EXPECT_NEAR(held, 0.5f, 1e-3f);
    EXPECT_TRUE(paused.IsActive());
    EXPECT_FALSE(killed.IsActive());
    EXPECT_EQ(popupKills, 1);
    // Enabling the panel resumes the tween without a call to Play, and the 15 frames it had left
    // take held to 1.
    panel->SetActive(true);
    Step(15);
    EXPECT_EQ(held, 1.0f);
}

// Starts a tween from its Update in the first frame.
class Starter : public Component {
    PD_COMPONENT(Starter)
public:
    int completedAt = 0;
    float xAfterFirstFrame = -1;

protected:
    void Update() override {
        if (++frames_ == 1)
            Tweens::LocalMoveX(transform(), 6, 0.5f).OnComplete([this] {
                // While a frame runs, frameCount is one less than the number of that frame counted
                // from 1, so it reads 30 in the 31st Step.
                completedAt = static_cast<int>(world().time().frameCount) + 1;
            });
    }
    void LateUpdate() override {
        if (frames_ == 1) xAfterFirstFrame = transform()->localPosition().x;
    }

private:
    int frames_ = 0;
};

TEST_F(TweenTest, TweenMadeInAFrameCountsItsTimeFromThere) {
    auto* s = world_.CreateGameObject("Starter")->AddComponent<Starter>();
    s->transform()->SetLocalPosition({3, 0, 0});
    // The tween is made during frame 1, which does not count towards it. Its 30 frames are 2 to
    // 31, so after 30 steps it is still one short.
    Step(30);
    EXPECT_EQ(s->xAfterFirstFrame, 3.0f) << "shown at its start in the frame it was made";
    EXPECT_EQ(s->completedAt, 0);
    Step();
    EXPECT_EQ(s->completedAt, 31) << "0.5 s after frame 1";
}

TEST_F(TweenTest, ValueTweensOnComponentProperties) {
    Tint* tint = world_.CreateGameObject("Tinted")->AddComponent<Tint>();
    tint->color = {1, 0, 0, 1};
    Tweens::Fade(
        tint, [tint] { return tint->color; }, [tint](Color c) { tint->color = c; }, 0.0f, 0.5f)
        .SetEase(Ease::Linear);
    Tweens::To<float>(
        tint, [tint] { return tint->amount; }, [tint](float v) { tint->amount = v; }, 1.0f, 0.5f);
    Tweens::To<Vec2>(
        tint, [tint] { return tint->offset; }, [tint](Vec2 v) { tint->offset = v; }, Vec2{4, -2}, 0.5f);
    Step(15);
    EXPECT_NEAR(tint->color.a, 0.5f, 1e-3f);
    tint->color.g = 1;  // the fade keeps whatever colour the rest of the game sets
    EXPECT_TRUE(Tweens::IsTweening(tint));
    Step(15);
    EXPECT_EQ(tint->color, (Color{1, 1, 0, 0}));
    EXPECT_EQ(tint->amount, 1.0f);
    EXPECT_EQ(tint->offset, (Vec2{4, -2}));
    EXPECT_FALSE(Tweens::IsTweening(tint));
    // Finished tweens must also leave the manager, not just stop matching tint.
    EXPECT_EQ(tweens_.ActiveCount(), 0);
}

TEST_F(TweenTest, MissingTargetOrManagerGivesAnEmptyHandle) {
    // The chained calls land on an empty handle and must do nothing, so callers can set an ease or
    // callback without checking the target first.
    TweenHandle h = Tweens::Move(nullptr, {1, 1, 1}, 1.0f).SetEase(Ease::OutBack).OnComplete([] {});
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(Logged("transform is missing"));
}

}  // namespace
