// Signals: order, arguments, owners that end their handlers, and changes made while raised.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/World.h"

using namespace pd;

namespace {

// A component that can own handlers; its count shows whether a handler ran while the owner was
// alive.
class Owner : public Component {
    PD_COMPONENT(Owner)
public:
    int calls = 0;
};

TEST(Signal, RaisesInOrderWithItsArgumentsUntilEachHandlerIsDisconnected) {
    Signal<int, const std::string&> s;
    std::vector<std::string> got;
    Connection a = s.Connect([&](int n, const std::string& w) { got.push_back("a" + std::to_string(n) + w); });
    Connection b = s.Connect([&](int n, const std::string& w) { got.push_back("b" + std::to_string(n) + w); });
    s.Emit(1, "x");
    EXPECT_EQ(got, (std::vector<std::string>{"a1x", "b1x"}));
    a.Disconnect();
    a.Disconnect();  // twice is harmless
    EXPECT_FALSE(a.Connected());
    EXPECT_TRUE(b.Connected());
    s.Emit(2, "y");
    EXPECT_EQ(got, (std::vector<std::string>{"a1x", "b1x", "b2y"}));
    EXPECT_EQ(s.Count(), 1u);
    s.DisconnectAll();
    EXPECT_TRUE(s.Empty());
    EXPECT_FALSE(b.Connected());
}

TEST(Signal, AnOwnedHandlerEndsWithItsOwnerAndLetsGoOfWhatItHeld) {
    World world;
    Owner* owner = world.CreateGameObject("Owner")->AddComponent<Owner>();
    GameObject* other = world.CreateGameObject("Other");
    Signal<> s;
    // The use count tells whether the handler still exists: 2 while the lambda holds its copy, 1
    // once the signal has let the lambda go.
    auto held = std::make_shared<int>(0);
    s.Connect(owner, [owner, held] { ++owner->calls; });
    int otherCalls = 0;
    Connection c = s.Connect(other, [&otherCalls] { ++otherCalls; });
    s.Emit();
    EXPECT_EQ(owner->calls, 1);
    EXPECT_EQ(held.use_count(), 2);

    world.Destroy(owner->gameObject());
    world.Frame(1.0f / 60);
    s.Emit();  // the owner's handler is not called on a destroyed owner
    EXPECT_EQ(held.use_count(), 1) << "the dead owner's handler is dropped";
    EXPECT_EQ(otherCalls, 2);
    EXPECT_EQ(s.Count(), 1u);

    // A game object can own a handler too.
    EXPECT_TRUE(c.Connected());
    world.Destroy(other);
    world.Frame(1.0f / 60);
    EXPECT_FALSE(c.Connected());
    s.Emit();
    EXPECT_EQ(otherCalls, 2);
}

TEST(Signal, ChangesMadeWhileRaisedTakeEffectAsDocumented) {
    Signal<> s;
    std::vector<std::string> got;
    // Declared before the handlers, which capture them by reference; later is filled in after the
    // first handler is connected but before the first raise.
    Connection later, self;
    s.Connect([&] {
        got.push_back("first");
        later.Disconnect();                          // skipped this raise
        s.Connect([&] { got.push_back("added"); });  // waits for the next raise
    });
    self = s.Connect([&] {
        got.push_back("self");
        self.Disconnect();  // ends itself while it runs
    });
    later = s.Connect([&] { got.push_back("later"); });
    s.Emit();
    EXPECT_EQ(got, (std::vector<std::string>{"first", "self"}));
    got.clear();
    // The first handler connects another "added" during this raise, which again has to wait, so
    // only the one from the raise before runs.
    s.Emit();
    EXPECT_EQ(got, (std::vector<std::string>{"first", "added"}));
}

TEST(Signal, CopiesStartEmptyAndScopedConnectionsEndWithTheirScope) {
    Signal<> s;
    int calls = 0;
    s.Connect([&] { ++calls; });
    Signal<> copy = s;
    copy.Emit();
    EXPECT_EQ(calls, 0);
    {
        ScopedConnection scoped = s.Connect([&] { calls += 10; });
        {
            ScopedConnection copied = scoped;  // a copy neither shares nor ends it
            EXPECT_FALSE(copied.Connected());
        }
        // 1 from the plain handler and 10 from the scoped one: the copy that has just ended did
        // not disconnect it.
        s.Emit();
        EXPECT_EQ(calls, 11);
    }
    // The scope has closed, so only the plain handler adds its 1 to the 11.
    s.Emit();
    EXPECT_EQ(calls, 12);

    // A connection that outlives its signal is inert.
    Connection dangling;
    {
        Signal<> gone;
        dangling = gone.Connect([] {});
    }
    EXPECT_FALSE(dangling.Connected());
    dangling.Disconnect();
}

TEST(Signal, OwnedByCallsOnlyWhileTheOwnerLives) {
    World world;
    Owner* owner = world.CreateGameObject("Owner")->AddComponent<Owner>();
    // Adds 1 for true and 100 for false, so the count also shows that the argument arrived
    // unchanged.
    std::function<void(bool)> answer = OwnedBy<bool>(owner, [owner](bool ok) { owner->calls += ok ? 1 : 100; });
    answer(true);
    EXPECT_EQ(owner->calls, 1);
    world.Destroy(owner->gameObject());
    world.Frame(1.0f / 60);
    // Nothing is compared afterwards, because owner points at a freed component and its count can
    // no longer be read.
    answer(true);  // would touch a destroyed component
}

}  // namespace
