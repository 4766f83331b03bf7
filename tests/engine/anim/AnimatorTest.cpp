/*
 * Plays small JSON controllers on the stepped world and checks which state is current, what the
 * tracks wrote to the objects, and when events and clip ends were reported. Most tests build a kit
 * with a pen through the fixture, then set parameters or play a state and step whole frames. Since
 * a frame is 1/64 s, expected times and poses follow from frame counts. The last two tests need no
 * world: they check the controller loader's messages and the type registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AnimTestUtil.h"
#include "engine/anim/AnimTargets.h"
#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/render/SpriteRenderer.h"

using namespace pd;
using animtest::Controller;
using animtest::kDt;

namespace {

// A kit that closes on a trigger and a pen that writes while a bool is on.
const char* kKit = R"({
  "name": "Kit",
  "parameters": [{"name": "Close", "type": "trigger"}, {"name": "IsWriting", "type": "bool"}],
  "states": [
    {"name": "Idle"},
    {"name": "Close", "clip": {"length": 0.5, "events": [{"time": 0.25, "name": "Half"}],
      "tracks": [{"property": "position.y", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": -10}]}]}},
    {"name": "Writing", "clip": {"length": 1, "loop": true,
      "tracks": [{"path": "Pen", "property": "rotation.z", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}]}}
  ],
  "transitions": [
    {"from": "Idle", "to": "Close", "conditions": ["Close"]},
    {"from": "Any", "to": "Writing", "conditions": ["IsWriting"]},
    {"from": "Writing", "to": "Idle", "conditions": ["!IsWriting"]}
  ]
})";

// `ends` and `events` record callbacks in the order they arrive, each with the game time of the
// frame that reported it.
struct AnimatorFixture : animtest::WorldFixture {
    GameObject* root = nullptr;
    GameObject* pen = nullptr;
    Animator* anim = nullptr;
    std::vector<std::pair<std::string, float>> ends;    // state, game time
    std::vector<std::pair<std::string, float>> events;  // event, game time

    void Make(const char* json) {
        root = world->CreateGameObject("Kit");
        pen = world->CreateGameObject("Pen", root->transform());
        anim = root->AddComponent<Animator>();
        anim->SetController(Controller(json));
        anim->AddClipEndListener([this](const std::string& s) { ends.emplace_back(s, Now()); });
    }
    void Listen(const std::string& name) {
        // `name` is copied into the listener, which is called long after this function's argument
        // has gone.
        anim->AddEventListener(name, [this, name] { events.emplace_back(name, Now()); });
    }
};

TEST_F(AnimatorFixture, TriggerStartsStateAndClipEndFiresOnceAtItsGameTime) {
    Make(kKit);
    Listen("Half");
    Step(10);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_TRUE(ends.empty()) << "a state without a clip has no end";

    const float t0 = Now();
    anim->SetTrigger("Close");
    Step(1);
    EXPECT_EQ(anim->CurrentStateName(), "Close");
    // The frame that takes the transition also advances the new state, so one step leaves it at
    // 1/64 s and not at 0.
    EXPECT_FLOAT_EQ(anim->stateTime(), kDt);

    Step(15);  // 0.25 s into the clip: half way down, the named event fired
    // 1 + 15 frames are 16/64 = 0.25 s, and -10 * 0.25 / 0.5 = -5.
    EXPECT_NEAR(root->transform()->localPosition().y, -5.0f, 1e-4f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0].second, t0 + 0.25f);

    // This makes 32 frames, exactly the clip's 0.5 s, so the end is due on this last frame and not
    // one later.
    Step(16);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].first, "Close");
    EXPECT_FLOAT_EQ(ends[0].second, t0 + 0.5f);
    EXPECT_NEAR(root->transform()->localPosition().y, -10.0f, 1e-4f);

    Step(60);  // holds the last pose; the end is not repeated
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(anim->CurrentStateName(), "Close");
    // Only the pose is held. The state's time runs on past the clip's length, which takes the
    // normalized time above 1.
    EXPECT_GT(anim->normalizedTime(), 1.0f);
}

TEST_F(AnimatorFixture, ResetTriggerCancelsAndUnknownNamesAreOnlyLogged) {
    // The capture starts before the first bad call, so none of the messages is missed.
    animtest::LogCapture log;
    Make(kKit);
    anim->SetTrigger("Close");
    anim->ResetTrigger("Close");
    anim->SetTrigger("Nope");
    // If this call set the trigger after all, Idle would go to Close and the state check below
    // would fail.
    anim->SetBool("Close", true);  // a trigger, not a bool
    anim->Play("Nowhere");
    Step(5);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    // Asking for an unknown bool gives false.
    EXPECT_FALSE(anim->GetBool("Nope"));
    EXPECT_TRUE(log.Mentions("no parameter named \"Nope\""));
    EXPECT_TRUE(log.Mentions("no state named \"Nowhere\""));
    EXPECT_TRUE(log.Mentions("Kit"));

    // A trigger set with no transition waiting stays set until one uses it.
    anim->Play("Writing");
    // The bool has to be on before the next step, or the `!IsWriting` transition would leave
    // Writing at once.
    anim->SetBool("IsWriting", true);
    // The only transition that uses Close starts from Idle, so the trigger has to wait while
    // Writing is current.
    anim->SetTrigger("Close");
    Step(3);
    anim->SetBool("IsWriting", false);
    Step(1);  // Writing -> Idle, then the waiting trigger takes Idle -> Close in the same update
    EXPECT_EQ(anim->CurrentStateName(), "Close");
}

TEST_F(AnimatorFixture, BoolConditionsHoldUntilChanged) {
    Make(kKit);
    anim->SetBool("IsWriting", true);
    Step(1);
    EXPECT_EQ(anim->CurrentStateName(), "Writing");
    // Taking the transition did not clear the bool, unlike a trigger.
    EXPECT_TRUE(anim->GetBool("IsWriting"));

    // The bool stays on (it is not consumed) and "Any" does not restart the state it is in.
    Step(31);
    EXPECT_EQ(anim->CurrentStateName(), "Writing");
    // 1 + 31 frames are 0.5 s. Had "Any" re-entered Writing on each frame, the time would have
    // stayed near zero.
    EXPECT_FLOAT_EQ(anim->stateTime(), 0.5f);
    // The pen turns 90 degrees over one second, so half a second gives 45.
    EXPECT_NEAR(pen->transform()->localEulerAngles().z, 45.0f, 1e-3f);

    anim->SetBool("IsWriting", false);
    Step(1);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_FALSE(anim->GetBool("IsWriting"));
    Step(10);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

TEST_F(AnimatorFixture, KeyframesInterpolateOnOwnAndChildTargets) {
    // The sprite track names these pictures by path, so the files must be in the resources folder
    // before the clip plays.
    WritePicture("Art/Test/a", 4, 4);
    WritePicture("Art/Test/b", 8, 4);
    root = world->CreateGameObject("Card");
    auto* body = world->CreateGameObject("Body", root->transform());
    // The alpha and sprite tracks have the path `Body`, so they act on this child's renderer while
    // the other tracks move the root.
    auto* sr = body->AddComponent<SpriteRenderer>();
    anim = root->AddComponent<Animator>();
    anim->SetController(Controller(R"({"states": [{"name": "Pose", "clip": {"length": 2, "tracks": [
        {"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 20, 0]}]},
        {"property": "scale", "interpolation": "step", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 2}]},
        {"property": "rotation.z", "interpolation": "smooth", "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 180}]},
        {"path": "Body", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 2, "value": 0}]},
        {"path": "Body", "property": "sprite", "keys": [{"time": 0, "value": "Art/Test/a"}, {"time": 1, "value": "Art/Test/b"}]}
    ]}}]})"));

    struct Case {
        float time, x, y, scale, rotZ, alpha;
        const char* sprite;
    };
    // Position holds its last key after 1 s, and the stepped scale jumps from 1 to 2 exactly at
    // its key. Smooth rotation follows u * u * (3 - 2u): at 1.5 s, u = 0.75 gives 0.84375, and
    // 0.84375 * 180 = 151.875. Alpha falls evenly, so 1.5 s of 2 leaves 0.25.
    const Case cases[] = {
        {0.0f, 0, 0, 1, 0, 1, "Art/Test/a"},
        {0.5f, 5, 10, 1, 28.125f, 0.75f, "Art/Test/a"},  // smooth: u=0.25 -> 0.15625 of the way
        {1.0f, 10, 20, 2, 90, 0.5f, "Art/Test/b"},
        {1.5f, 10, 20, 2, 151.875f, 0.25f, "Art/Test/b"},
        {3.0f, 10, 20, 2, 180, 0, "Art/Test/b"},  // past the end of a clip that does not loop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // The start is given as a fraction of the clip's 2 s, so 0.5 s is 0.25 and 3 s is 1.5. No
        // frame is stepped afterwards: Play itself has to apply the pose.
        anim->Play("Pose", c.time / 2.0f);
        Vec3 p = root->transform()->localPosition();
        EXPECT_NEAR(p.x, c.x, 1e-4f);
        EXPECT_NEAR(p.y, c.y, 1e-4f);
        EXPECT_NEAR(root->transform()->localScale().x, c.scale, 1e-5f);
        EXPECT_NEAR(root->transform()->localEulerAngles().z, c.rotZ, 1e-2f);
        EXPECT_NEAR(sr->color().a, c.alpha, 1e-5f);
        ASSERT_TRUE(sr->sprite());
        EXPECT_EQ(sr->sprite()->Name(), c.sprite);
    }
}

TEST_F(AnimatorFixture, SpeedLoopsAndClock) {
    const char* spin = R"({"states": [{"name": "Spin", "speed": 2, "clip": {"length": 0.25, "loop": true,
        "events": [{"time": 0, "name": "Start"}]}}]})";
    // `ends` is the number of finished passes expected in one second of real frames.
    struct Case {
        float speed;
        bool unscaled;
        float timeScale;
        size_t ends;
    };
    // One second of frames; each pass lasts 0.25 / (2 * speed) s.
    const Case cases[] = {{1, false, 1, 8}, {0.5f, false, 1, 4}, {0, false, 1, 0}, {1, false, 0, 0}, {1, true, 0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.unscaled << " " << c.timeScale);
        // Each case builds a new kit, so the last one and its records must go first or they would
        // add to the counts.
        world->Clear();
        ends.clear();
        events.clear();
        Make(spin);
        Listen("Start");
        // This multiplies the state's own speed of 2. At 0.5 the product is 1, a pass takes 0.25 s
        // and four fit in the second; at 1 a pass takes 0.125 s and eight fit.
        anim->SetSpeed(c.speed);
        anim->SetUnscaledTime(c.unscaled);
        // With the time scale at 0 only the unscaled animator keeps moving, and it still makes its
        // eight passes.
        world->time().timeScale = c.timeScale;
        Step(64);
        EXPECT_EQ(ends.size(), c.ends);
        // The event at 0 opens every pass, the first one included; nothing fires while frozen.
        EXPECT_EQ(events.size(), c.ends == 0 ? 0u : c.ends + 1);
    }
    world->time().timeScale = 1;
}

TEST_F(AnimatorFixture, ExitTimeChainsStatesAndCarriesLeftoverTime) {
    // Close is declared without a type and set as a trigger below, so trigger is the default type.
    Make(R"({"parameters": [{"name": "Close"}],
      "states": [
        {"name": "Idle"},
        {"name": "Pick", "clip": {"length": 0.3, "events": [{"time": 0.3, "name": "Picked"}]}},
        {"name": "Open", "clip": {"length": 0.5}},
        {"name": "Shut", "clip": {"length": 0.5}}],
      "transitions": [
        {"from": "Pick", "to": "Idle", "exitTime": 1},
        {"from": "Open", "to": "Shut", "exitTime": 1, "conditions": ["Close"]}]})");
    Listen("Picked");
    anim->Play("Pick");
    const float t0 = Now();
    // 19 frames stop just short of the 0.3 s clip; the twentieth reaches 0.3125 s.
    Step(19);  // 0.296875 s
    EXPECT_EQ(anim->CurrentStateName(), "Pick");
    Step(1);  // crosses 0.3: the end, then Idle with the rest of the frame
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    // The event sits exactly at the clip's end, and leaving the state in that same frame must
    // neither lose it nor fire it twice.
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].first, "Pick");
    EXPECT_FLOAT_EQ(ends[0].second, t0 + 20 * kDt);  // reported in the frame that crossed it

    // An exit time already passed still lets a later condition through.
    anim->Play("Open");
    // Open is 0.5 s long, so its exit time passes half-way through these frames. With Close not
    // set, the state stays.
    Step(64);
    EXPECT_EQ(anim->CurrentStateName(), "Open");
    anim->SetTrigger("Close");
    Step(1);
    EXPECT_EQ(anim->CurrentStateName(), "Shut");
}

TEST_F(AnimatorFixture, CallbacksMayHideOrDestroyTheAnimatedObject) {
    const char* tear = R"({"states": [{"name": "Rest"}, {"name": "PaperTear", "clip": {"length": 0.25,
        "events": [{"time": 0.25, "name": "OnCompleteTear"}],
        "tracks": [{"property": "scale.x", "keys": [{"time": 0, "value": 1}, {"time": 0.25, "value": 3}]}]}}]})";
    Make(tear);
    int calls = 0;
    // The listener's id is kept because this listener has to be removed before the second half of
    // the test.
    int hide = anim->AddEventListener("OnCompleteTear", [&] {
        ++calls;
        root->SetActive(false);
    });
    anim->Play("PaperTear");
    Step(40);
    EXPECT_EQ(calls, 1);
    // The event and the clip's end both fall at 0.25 s. The event is reported first and hides the
    // object, so the end never arrives.
    EXPECT_TRUE(ends.empty()) << "the end after a hiding callback is dropped with the rest";
    EXPECT_FALSE(root->activeSelf());

    // Shown again it starts over in its default state.
    root->SetActive(true);
    // No frame is stepped in between: becoming active is enough to reset the state.
    EXPECT_EQ(anim->CurrentStateName(), "Rest");
    EXPECT_FLOAT_EQ(anim->stateTime(), 0);

    // A `Ref` turns false once its object is destroyed, whereas the plain `root` pointer would
    // dangle.
    Ref<GameObject> gone = root;
    // Left in place, this listener would hide the object at the event, the end would be dropped
    // again and the destroying listener below would not run.
    anim->RemoveListener(hide);
    anim->AddClipEndListener([&](const std::string&) { world->Destroy(root); });
    anim->Play("PaperTear");
    // The clip takes 16 frames, so its end comes within these 20, and the animator has to survive
    // losing its own object in the callback.
    Step(20);
    EXPECT_FALSE(gone);
}

TEST_F(AnimatorFixture, InstantiatedCopyAnimatesItsOwnChildren) {
    Make(kKit);
    GameObject* copy = world->Instantiate(root);
    auto* copyAnim = copy->GetComponent<Animator>();
    ASSERT_NE(copyAnim, nullptr);
    // The controller is shared, but the current state and the parameters belong to each animator,
    // as the next checks show.
    EXPECT_EQ(copyAnim->controller(), anim->controller());
    copyAnim->SetBool("IsWriting", true);
    Step(32);
    EXPECT_EQ(copyAnim->CurrentStateName(), "Writing");
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    // The track's path `Pen` is looked up under the copy, so the copy's pen turns and the
    // original's stays at 0.
    EXPECT_NEAR(copy->transform()->Find("Pen")->localEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_NEAR(pen->transform()->localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_TRUE(ends.empty()) << "listeners stay with the original";
}

TEST_F(AnimatorFixture, RebindPutsValuesBackAndRestarts) {
    root = world->CreateGameObject("Kit");
    world->CreateGameObject("Pen", root->transform());
    // The objects are built by hand instead of with Make because this position must be set before
    // the animator exists.
    root->transform()->SetLocalPosition({0, 3, 0});  // the value before any animation
    anim = root->AddComponent<Animator>();
    anim->SetController(Controller(kKit));
    anim->SetTrigger("Close");
    Step(16);
    EXPECT_NEAR(root->transform()->localPosition().y, -5.0f, 1e-4f);
    anim->Rebind();
    // The value returns to the 3 set before the animator, not to 0, the clip's first key.
    EXPECT_NEAR(root->transform()->localPosition().y, 3.0f, 1e-5f);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    // An update of no length moves no time but can still take a transition; staying in Idle shows
    // that the Close trigger is no longer set.
    anim->Advance(0);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_FALSE(anim->GetBool("IsWriting"));
}

// A stand-in for an interface group fade that registers its own alpha hook.
class FadeGroup : public Component {
    PD_COMPONENT(FadeGroup)
public:
    float alpha = 1;
};

TEST_F(AnimatorFixture, AlphaHookDrivesOtherComponentsAndMissingTargetsAreNamed) {
    // The hook is found by type name, the same text as the track's `component` field. The casts
    // rely on it being given only components of that type.
    AnimTargets::RegisterAlpha(
        "FadeGroup", [](Component* c) { return static_cast<FadeGroup*>(c)->alpha; },
        [](Component* c, float a) { static_cast<FadeGroup*>(c)->alpha = a; });
    animtest::LogCapture log;
    root = world->CreateGameObject("Panel");
    auto* group = root->AddComponent<FadeGroup>();
    anim = root->AddComponent<Animator>();
    anim->SetController(Controller(R"({"states": [{"name": "Fade", "clip": {"tracks": [
        {"property": "alpha", "component": "FadeGroup", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
        {"path": "Missing/Child", "property": "position.x", "keys": [{"time": 0, "value": 1}]}]}}]})"));
    // The clip gives no length, so it ends at its last key, 1 s; 32 frames are half of that.
    // Nothing calls Play, since the first state starts by itself.
    Step(32);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    // The missing child costs only a log message: the alpha track in the same clip has still run.
    EXPECT_TRUE(log.Mentions("no child \"Missing/Child\""));
}

TEST(AnimatorControllerJson, ErrorsNameTheFileAndField) {
    // `error` is a part of the message, so a case can name just the field and the reason.
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"([])", "Anim/Bad: (root): expected an object"},
        {R"({})", "Anim/Bad: states: missing"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name: \"A\" is already a state"},
        {R"({"states": [{"name": "A", "clip": "Nope"}]})", "states[0].clip: no clip named \"Nope\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "transitions[0].to: no state named \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A", "conditions": ["Go"]}]})",
         "transitions[0].conditions[0]: no parameter named \"Go\""},
        {R"({"parameters": [{"name": "Go"}], "states": [{"name": "A"}],
             "transitions": [{"from": "Any", "to": "A", "conditions": ["!Go"]}]})",
         "can only be tested as set"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "transitions[0]: needs conditions or an exitTime"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]}}]})",
         "states[0].clip.tracks[0].property: unknown property \"colour\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "position", "keys": [{"time": 0, "value": 1}]}]}}]})",
         "states[0].clip.tracks[0].keys[0].value: expected [x, y, z]"},
        {R"({"states": [{"name": "A", "clip": {"length": -1}}]})", "states[0].clip.length: must not be negative"},
        {R"({"states": [{"name": "A", "speeed": 2}]})", "states[0].speeed: unknown field"},
        {R"({"parameters": [{"name": "B", "type": "float"}], "states": [{"name": "A"}]})",
         "parameters[0].type: unknown type \"float\""},
    };
    for (const Case& c : cases) {
        std::string err;
        auto ctl = AnimatorController::FromJson(nlohmann::json::parse(c.json), err, "Anim/Bad");
        EXPECT_FALSE(ctl) << c.json;
        // The path in the message leads to the faulty entry, counted from 0: `states[1]` is the
        // second state.
        EXPECT_NE(err.find(c.error), std::string::npos) << "got: " << err;
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the message opens with the controller's name.
        EXPECT_EQ(err.rfind("Anim/Bad: ", 0), 0u) << err;
    }

    // The loader's ordered JSON is taken as well; lengths default to the last key or event.
    std::string err;
    auto ok = AnimatorController::FromJson(
        nlohmann::ordered_json::parse(R"({"states": [{"name": "A", "clip": {"events": [{"time": 0.75, "name": "E"}],
            "tracks": [{"property": "alpha", "keys": [{"time": 0.5, "value": 1}, {"time": 0, "value": 0}]}]}}]})"),
        err);
    ASSERT_TRUE(ok) << err;
    // The last key is at 0.5 s and the event at 0.75 s; the later one sets the length.
    EXPECT_FLOAT_EQ(ok->clips()[0].length, 0.75f);
    EXPECT_FLOAT_EQ(ok->clips()[0].tracks[0].keys[0].time, 0.0f) << "keys are put in time order";
}

TEST(AnimatorRegistry, ControllerFieldIsAResourceOfItsOwnKind) {
    // The fixtures register these types before each of their tests as well, so the call has to
    // allow being repeated.
    RegisterAnimTypes();
    const TypeInfo* t = TypeRegistry::Get().Find("Animator");
    ASSERT_NE(t, nullptr);
    const FieldInfo* f = t->FindField("controller");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kind, FieldKind::Resource);
    EXPECT_EQ(f->refType, "AnimatorController");
    // This stops the test before the next line uses the result, which is null for an unknown type.
    ASSERT_NE(TypeRegistry::Get().Find("ParticleSystem"), nullptr);
    EXPECT_NE(TypeRegistry::Get().Find("ParticleSystem")->FindField("bursts"), nullptr);
}

}  // namespace
