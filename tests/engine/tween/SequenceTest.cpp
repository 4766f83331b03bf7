/*
 * Plays tween sequences frame by frame and checks when children start and end, and what looping,
 * nesting, killing and destroyed targets do to them. Named callbacks record the frame and the
 * order of events, and the tests compare these with times worked out by hand. A second is 60
 * frames here, so a child of 0.5 s takes 30. Children are placed before the first step, because a
 * sequence refuses changes once it plays.
 */
#include <map>
#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

using namespace pd;

namespace {

class SequenceTest : public pd::test::TweenFixture {
protected:
    // Remembers the frame of each named event, and the order they came in.
    std::function<void()> Note(const std::string& name) {
        // The name is copied into the callback, which runs long after the argument is gone. at_
        // keeps only the latest frame for a name, while order_ keeps every call.
        return [this, name] {
            at_[name] = Frame();
            order_.push_back(name);
        };
    }
    TweenHandle Tracked(TweenHandle h, const std::string& name) {
        // Linear easing makes the position in mid-flight simple to predict.
        return h.SetEase(Ease::Linear).OnStart(Note(name + " start")).OnComplete(Note(name + " end"));
    }
    std::map<std::string, int> at_;
    std::vector<std::string> order_;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackTiming) {
    Transform* card = Make("Card");
    Transform* badge = Make("Badge");
    TweenHandle s = Tweens::Sequence(world_);
    s.Append(Tracked(Tweens::LocalMoveX(card, 1, 0.5f), "A"))
        .Join(Tracked(Tweens::Scale(card, 2.0f, 0.5f), "B"))
        .Append(Tracked(Tweens::LocalMoveX(card, 3, 0.5f), "C"))
        .Insert(0.25f, Tracked(Tweens::LocalMoveY(badge, 1, 0.5f), "D"))
        .AppendInterval(0.5f)
        .AppendCallback(Note("callback"))
        .OnComplete(Note("sequence end"));
    // A and B share 0 to 0.5 and C follows until 1.0. D runs from 0.25 to 0.75 and does not move
    // the end, so the interval stretches the sequence to 1.5.
    EXPECT_EQ(s.Duration(), 1.5f);

    Step(45);
    // Frame 45 is 0.75 s, halfway through C, and halfway from 1 to 3 is 2.
    EXPECT_NEAR(card->localPosition().x, 2.0f, 1e-3f) << "C goes on from where A left the card";
    Step(55);
    const std::map<std::string, int> expected = {
        {"A start", 1}, {"A end", 30},   {"B start", 1}, {"B end", 30},    {"C start", 30},
        {"C end", 60},  {"D start", 15}, {"D end", 45},  {"callback", 90}, {"sequence end", 90},
    };
    EXPECT_EQ(at_, expected);
    // Within frame 30 the finished ones end before the next one starts.
    auto pos = [&](const std::string& n) { return std::find(order_.begin(), order_.end(), n) - order_.begin(); };
    // Both events fall on the same frame, so only order_ can tell which came first.
    EXPECT_LT(pos("A end"), pos("C start"));
    EXPECT_LT(pos("callback"), pos("sequence end"));
    EXPECT_EQ(card->localPosition().x, 3.0f);
    EXPECT_EQ(card->localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(badge->localPosition().y, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ChildDelayShiftsItsPlace) {
    Transform* t = Make("Late");
    TweenHandle s = Tweens::Sequence(world_);
    s.Append(Tracked(Tweens::LocalMoveX(t, 1, 0.25f).SetDelay(0.25f), "late"));
    // The delay counts towards the length: 0.25 + 0.25. The start callback waits for it as well
    // and comes at frame 15, not at once.
    EXPECT_EQ(s.Duration(), 0.5f);
    Step(30);
    EXPECT_EQ(at_["late start"], 15);
    EXPECT_EQ(at_["late end"], 30);
}

TEST_F(SequenceTest, RestartLoopsReplayChildrenAndCallbacks) {
    Transform* t = Make("Blink");
    int calls = 0, steps = 0, completes = 0;
    TweenHandle s = Tweens::Sequence(world_);
    s.Append(Tweens::LocalMoveX(t, 1, 0.25f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    // One loop lasts 15 frames, so after 14 the callback at its end is still one frame away.
    Step(14);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(t->localPosition().x, 14.0f / 15.0f, 1e-3f);
    Step();
    EXPECT_EQ(calls, 1);
    Step();
    // Frame 16 is the first of the second loop, so x has restarted from 0 and moved one fifteenth.
    EXPECT_NEAR(t->localPosition().x, 1.0f / 15.0f, 1e-3f) << "second loop starts over";
    Step(29);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t->localPosition().x, 1.0f);
}

TEST_F(SequenceTest, YoyoSequenceComesBack) {
    Transform* t = Make("Swing");
    TweenHandle s = Tweens::Sequence(world_);
    s.Append(Tweens::LocalMoveX(t, 10, 0.5f).SetEase(Ease::Linear)).SetLoops(2, LoopType::Yoyo);
    // Forward takes 30 frames, and 15 more bring x halfway back from 10 to 5.
    Step(45);
    EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-3f);
    Step(15);
    EXPECT_EQ(t->localPosition().x, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedSequencePlaysInPlace) {
    Transform* t = Make("Nested");
    TweenHandle inner = Tweens::Sequence(world_);
    inner.Append(Tweens::LocalMoveX(t, 1, 0.25f)).Append(Tweens::LocalMoveX(t, 2, 0.25f));
    TweenHandle outer = Tweens::Sequence(world_);
    outer.AppendInterval(0.25f).Append(inner).AppendCallback(Note("after inner"));
    // The inner sequence counts with its full 0.5 s after the 0.25 s interval, which puts the
    // callback at frame 45.
    EXPECT_EQ(outer.Duration(), 0.75f);
    Step(45);
    EXPECT_EQ(at_["after inner"], 45);
    EXPECT_EQ(t->localPosition().x, 2.0f);
}

TEST_F(SequenceTest, KillWithCompleteRunsTheRestInOrder) {
    Transform* t = Make("Rush");
    TweenHandle s = Tweens::Sequence(world_);
    s.Append(Tracked(Tweens::LocalMoveX(t, 1, 0.5f), "A"))
        .AppendCallback(Note("middle"))
        .Append(Tracked(Tweens::LocalMoveX(t, 4, 0.5f), "C"))
        .OnComplete(Note("sequence end"))
        .OnKill(Note("sequence kill"));
    Step(10);
    // At frame 10 only A has started. Completing still runs the callbacks of C, which never got a
    // frame of its own, and leaves x at C's target.
    s.Kill(true);
    EXPECT_EQ(order_, (std::vector<std::string>{"A start", "A end", "middle", "C start", "C end", "sequence end",
                                                "sequence kill"}));
    EXPECT_EQ(t->localPosition().x, 4.0f);
}

TEST_F(SequenceTest, KilledSequenceCallsNothingMore) {
    Transform* t = Make("Stop");
    TweenHandle s = Tweens::Sequence(world_);
    s.Append(Tracked(Tweens::LocalMoveX(t, 1, 0.5f), "A"))
        .AppendCallback(Note("middle"))
        .OnComplete(Note("sequence end"))
        .OnKill(Note("sequence kill"));
    Step(10);
    s.Kill();
    // Steps past the natural end to show that the killed sequence fires nothing late.
    Step(60);
    EXPECT_EQ(order_, (std::vector<std::string>{"A start", "sequence kill"}));
}

TEST_F(SequenceTest, ChildWithADestroyedTargetEndsTheSequenceQuietly) {
    Transform* a = Make("First");
    Transform* b = Make("Second");
    TweenHandle s = Tweens::Sequence(world_);
    s.Append(Tracked(Tweens::LocalMoveX(a, 1, 0.5f), "A"))
        .Append(Tracked(Tweens::LocalMoveX(b, 1, 0.5f), "B"))
        .AppendCallback(Note("callback"))
        .OnComplete(Note("sequence end"))
        .OnKill(Note("sequence kill"));
    Step(10);
    // B's target goes away while A is still playing. A finishes normally, then the sequence ends
    // without its callback, its completion or even its OnKill.
    world_.Destroy(b->gameObject());
    Step(90);
    EXPECT_EQ(order_, (std::vector<std::string>{"A start", "A end"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, SequenceIsFixedOnceItPlays) {
    Transform* t = Make("Fixed");
    TweenHandle s = Tweens::Sequence(world_);
    TweenHandle child = Tweens::LocalMoveX(t, 1, 0.5f);
    s.Append(child);
    s.Append(child);  // already placed
    EXPECT_EQ(s.Duration(), 0.5f);
    EXPECT_TRUE(Logged("only a fresh top-level tween"));
    Step();
    s.Append(Tweens::LocalMoveY(t, 1, 0.5f)).AppendInterval(1.0f);
    // Both the new child and the interval were refused, so the length is unchanged.
    EXPECT_EQ(s.Duration(), 0.5f);
    EXPECT_TRUE(Logged("cannot change once it plays"));
    child.Kill();  // a placed tween is the sequence's to drive
    EXPECT_TRUE(child.IsActive());
    // With the earlier single step this makes 30 frames, and the child's handle ends together with
    // the sequence.
    Step(29);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(child.IsActive());
}

}  // namespace
