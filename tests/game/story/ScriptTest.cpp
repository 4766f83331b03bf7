// Chapter scripts and speech bubbles on the fixed clock.
#include "tests/game/story/ScriptFixture.h"

#include "engine/audio/AudioSource.h"

namespace pd::test {
namespace {

using START = game::ScriptedItem::START_TYPE;
using END = game::ScriptedItem::END_TYPE;
constexpr float kFrame = 1.0f / 60.0f;
// Two and a half frames, about 0.042 s: room for the rounding of times to whole frames, yet far
// below the half-second shift a tap makes.
constexpr float kTol = 2.5f * kFrame;

// The chapter of the worked example: A fades in; A moves, instant; bubble B (20 code units);
// a half-second delay; A fades out.
struct Timeline {
    // These pointers are good while the chapter lives; the test destroys it at the end of each
    // pass.
    game::StoryData* story = nullptr;
    game::ScriptedItem* a = nullptr;
    game::ChatBox* b = nullptr;
};

class TimelineTest : public ScriptTest {
protected:
    // The lambda fills `t` by reference, which works because Chapter() calls it before returning.
    // A sits under misc, while the bubble hangs from the chapter root beside it.
    Timeline Make() {
        Timeline t;
        t.story = Chapter([&](Transform* misc) {
            t.a = Actor("A", misc, START::FADE, END::FADE);
            t.b = Bubble("B", misc->parent(), 1);
            return std::vector<SE>{Event(t.a->gameObject(), ST::START, 1),
                                   Event(t.a->gameObject(), ST::MOVE, 2, true, {5, 0, 0}),
                                   Event(t.b->gameObject(), ST::START), Event(nullptr, ST::DELAY, 0.5f),
                                   Event(t.a->gameObject(), ST::END, 0.5f)};
        });
        return t;
    }
    // Steps to game time `t` measured from `t0`.
    void StepTo(float t0, float t) {
        while (Now() - t0 < t - kFrame / 2) h.Step();
    }
};

// Without a tap: A fades in until 1 s, then the bubble pops in for 0.5 s, types 20 units at 0.05 s
// each for 1 s, and takes 0.75 s to leave, which gives 3.25 s. The delay runs to 3.75 s and A's
// fade out to 4.25 s.
TEST_F(TimelineTest, WorkedExampleAndATapShiftingItHalfASecond) {
    for (bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "tap at 2 s" : "no tap");
        // Both passes share one probe, so the first pass's times must go before the second counts
        // its own.
        probe->reports.clear();
        Timeline t = Make();
        ASSERT_EQ(t.b->LastCharIndex(), 20);
        float t0 = Now();
        t.story->AttachModel();
        StepTo(t0, 0.5f);
        // Halfway through the one-second fade. The bounds are wide, so they ask for a fade under
        // way without fixing its curve.
        float alpha = t.a->GetComponent<SpriteRenderer>()->color().a;
        EXPECT_GT(alpha, 0.2f);
        EXPECT_LT(alpha, 0.95f);
        StepTo(t0, 1.25f);
        // B pops in from 1 s, and A only then starts its move.
        EXPECT_GT(t.b->transform()->localScale().x, 0.1f);
        EXPECT_GT(t.a->transform()->localPosition().x, 0.1f);
        if (tap) {
            // The bubble types from 1.5 s to 2.5 s, so a tap at 2 s cuts off the last half second
            // of typing and moves both later reports forward by that much.
            StepTo(t0, 2.0f);
            h.Tap(10, 10);
        }
        StepTo(t0, 5.0f);
        float shift = tap ? 0.5f : 0.0f;
        // Five events give three reports: the instant move and the delay pass without one through
        // the probe.
        ASSERT_EQ(probe->reports.size(), 3u);
        EXPECT_NEAR(probe->reports[0] - t0, 1.0f, kTol);           // A faded in
        EXPECT_NEAR(probe->reports[1] - t0, 3.25f - shift, kTol);  // B moved out
        EXPECT_NEAR(probe->reports[2] - t0, 4.25f - shift, kTol);  // delay 0.5 + A's fade out
        // The capture began with A's report: the flash is on.
        EXPECT_EQ(t.story->CurrentEventIndex(), 5);
        EXPECT_NEAR(t.a->transform()->localPosition().x, 5.0f, 1e-3f);
        // The chapter must be gone before the next pass builds another with the same names in the
        // same world.
        h.world().Destroy(t.story->gameObject());
        h.Step();
    }
}

// Records the order its targets are triggered in, and whether the capture had begun.
class OrderProbe : public Component, public game::IScriptedEvent {
    PD_COMPONENT(OrderProbe)
public:
    // Must be set before the first trigger, since OnTrigger uses it unchecked. `story` may stay
    // null, and the name is then logged without the capture mark.
    std::vector<std::string>* log = nullptr;
    game::StoryData* story = nullptr;
    void OnTrigger(const game::ScriptedEvent&) override {
        // An index at or past the script's size means no event is left: with three events,
        // capturing is true from index 3.
        bool capturing = story && story->CurrentEventIndex() >= static_cast<int>(story->_scriptedEvent.size());
        log->push_back(gameObject()->name() + (capturing ? "+capture" : ""));
    }
    // Reports nothing back, so a script that waits on this target stays there.
    void CompleteEvent() override {}
    void StartJiggling() override {}
};

// The index has already reached 3 when the first target is triggered, which is why even Z carries
// the capture mark. The log is complete when AttachModel returns, with no frame stepped.
TEST_F(ScriptTest, InstantOnlyScriptTriggersLastFirstAfterTheCaptureStarts) {
    std::vector<std::string> log;
    std::vector<OrderProbe*> probes;
    game::StoryData* story = Chapter([&](Transform* misc) {
        std::vector<SE> events;
        for (const char* n : {"X", "Y", "Z"}) {
            auto* p = h.world().CreateGameObject(n, misc)->AddComponent<OrderProbe>();
            p->log = &log;
            probes.push_back(p);
            events.push_back(Event(p->gameObject(), ST::START, 1, true));
        }
        return events;
    });
    // The story pointer exists once Chapter() has returned. Setting it here is early enough, as
    // nothing is triggered before AttachModel.
    for (auto* p : probes) p->story = story;
    story->AttachModel();
    EXPECT_EQ(log, (std::vector<std::string>{"Z+capture", "Y+capture", "X+capture"}));
    EXPECT_TRUE(story->_flash.Get()->gameObject()->activeSelf());
}

// A delay of 0 still costs one frame: after AttachModel the index stays at 0 and X is untouched,
// and a single step then triggers it.
TEST_F(ScriptTest, ZeroDelayAdvancesOnTheNextFrameOnly) {
    std::vector<std::string> log;
    game::StoryData* story = Chapter([&](Transform* misc) {
        auto* p = h.world().CreateGameObject("X", misc)->AddComponent<OrderProbe>();
        p->log = &log;
        return std::vector<SE>{Event(nullptr, ST::DELAY, 0), Event(p->gameObject(), ST::START, 1)};
    });
    story->AttachModel();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(story->CurrentEventIndex(), 0);
    h.Step();
    EXPECT_EQ(log, std::vector<std::string>{"X"});
}

TEST_F(ScriptTest, EndStopStraightensTheWobbleThenAdvances) {
    game::ScriptedItem* a = nullptr;
    game::StoryData* story = Chapter([&](Transform* misc) {
        a = Actor("A", misc, START::JIGGLE, END::STOP);
        // The long delay at the end keeps the script from running out and starting the capture
        // while the angles are being checked.
        return std::vector<SE>{Event(a->gameObject(), ST::START, 0.5f), Event(a->gameObject(), ST::END),
                               Event(nullptr, ST::DELAY, 10)};
    });
    float t0 = Now();
    story->AttachModel();
    // Still inside the half-second start, so the actor should be caught tilted.
    h.StepSeconds(0.45f);
    float wobble = a->transform()->eulerAngles().z;
    // Angles may come back as 0 to 360, so a small tilt the other way reads as nearly a full turn:
    // 358 becomes -2.
    if (wobble > 180) wobble -= 360;
    EXPECT_GT(std::abs(wobble), 0.5f);
    ASSERT_TRUE(h.StepUntil([&] { return probe->reports.size() == 1; }, 1));
    float tEnd = Now();
    EXPECT_NEAR(tEnd - t0, 0.5f, kTol);
    // The actor must be upright by 0.16 s, ahead of the report at 0.2 s, so the next event does
    // not begin on a tilted actor.
    h.StepSeconds(0.16f);
    float z = a->transform()->eulerAngles().z;
    EXPECT_NEAR(z > 180 ? z - 360 : z, 0.0f, 0.01f);
    ASSERT_TRUE(h.StepUntil([&] { return probe->reports.size() == 2; }, 1));
    // The end takes 0.2 s although its event was given a duration of 0.
    EXPECT_NEAR(Now() - tEnd, 0.2f, kTol);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    // A later look at the angle shows that the wobble has not started again after the report.
    h.StepSeconds(0.3f);
    z = a->transform()->eulerAngles().z;
    EXPECT_NEAR(z > 180 ? z - 360 : z, 0.0f, 0.01f);
}

// When AttachModel returns, B is active and the scripted source is silent. Ending A therefore
// starts the next event first and stops the scripted sound afterwards, which cuts off B's clip
// too.
TEST_F(ScriptTest, EndActiveStopsTheClipTheNextEventStarts) {
    game::ScriptedItem *a = nullptr, *b = nullptr;
    game::StoryData* story = Chapter([&](Transform* misc) {
        a = Actor("A", misc, START::ACTIVE, END::ACTIVE);
        b = Actor("B", misc, START::ACTIVE, END::ACTIVE);
        b->_audioClip = "Sounds/tune";
        return std::vector<SE>{Event(a->gameObject(), ST::END), Event(b->gameObject(), ST::START, 5)};
    });
    // On its own, B's start plays its clip on the scripted source.
    b->gameObject()->SetActive(true);
    // Proves that the clip can be loaded and played; otherwise the silence expected at the end
    // could come from a missing sound.
    b->OnTrigger(Event(b->gameObject(), ST::START, 5, true));
    ASSERT_TRUE(sfx->scriptedAudio()->IsPlaying());
    // Clears the source, so the last check depends on the chapter's run alone.
    sfx->StopScriptedAudio();
    a->gameObject()->SetActive(true);
    story->AttachModel();
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(sfx->scriptedAudio()->IsPlaying());
}

// The bubble is triggered by hand. After 0.5 s of pop-in each unit takes 0.05 s: the first shows
// at 0.55 s, the fortieth at 2.5 s, and the report follows 0.75 s later at 3.25 s.
TEST_F(ScriptTest, FortyUnitLineTypesInTwoSeconds) {
    game::ChatBox* b = nullptr;
    Chapter([&](Transform* misc) {
        b = Bubble("B", misc->parent(), 2);
        return std::vector<SE>{};
    });
    ASSERT_EQ(b->LastCharIndex(), 40);
    b->gameObject()->SetActive(true);
    float t0 = Now();
    b->OnTrigger(SE{});
    ASSERT_TRUE(h.StepUntil([&] { return b->CurrentCharIndex() == 1; }, 2));
    EXPECT_NEAR(Now() - t0, 0.55f, kTol);
    // With one unit typed, the text already carries a fully transparent colour tag, so it is more
    // than the line cut short.
    EXPECT_NE(b->DialogText()->text().find("<color=#00000000>"), std::string::npos);
    ASSERT_TRUE(h.StepUntil([&] { return b->CurrentCharIndex() == 40; }, 4));
    EXPECT_NEAR(Now() - t0, 0.5f + 2.0f, kTol);
    ASSERT_TRUE(h.StepUntil([&] { return probe->reports.size() == 1; }, 2));
    EXPECT_NEAR(Now() - t0, 3.25f, kTol);
    // A tap while it moves out does nothing more.
    h.Tap(10, 10);
    h.StepSeconds(1);
    EXPECT_EQ(probe->reports.size(), 1u);
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(ScriptTest, TapDuringPopInSkipsVoiceAndTyping) {
    for (bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "tap" : "no tap");
        probe->reports.clear();
        // The voice played in the first pass must not be counted in the second, which expects no
        // one-shot at all.
        sfx->StopSFXAudio();
        game::ChatBox* b = nullptr;
        Chapter([&](Transform* misc) {
            b = Bubble("B", misc->parent(), 3);
            return std::vector<SE>{};
        });
        b->gameObject()->SetActive(true);
        float t0 = Now();
        b->OnTrigger(SE{});
        h.StepSeconds(0.2f);
        if (tap) h.Tap(10, 10);
        while (Now() - t0 < 0.7f) h.Step();
        // The voice plays on the effects source once the pop-in ends, unless a tap came first.
        EXPECT_EQ(sfx->soundAudio()->OneShotCount(), tap ? 0 : 1);
        // The tap shows the whole line at once, so the index jumps to its length of 3.
        if (tap) {
            EXPECT_EQ(b->DialogText()->text(), "Hi!");
            EXPECT_EQ(b->CurrentCharIndex(), 3);
        }
        // Long enough for both passes, which are 1.7 s in by then: the untapped bubble reports at
        // 0.5 + 0.15 + 0.75 = 1.4 s, the tapped one at about 0.97 s.
        h.StepSeconds(1.0f);
        ASSERT_EQ(probe->reports.size(), 1u);
        // Tapped: finished on the tap's first frame; else after the 0.15 s of typing.
        EXPECT_NEAR(probe->reports[0] - t0, tap ? 0.2f + kFrame + 0.75f : 0.5f + 0.15f + 0.75f, kTol);
    }
}

}  // namespace
}  // namespace pd::test
