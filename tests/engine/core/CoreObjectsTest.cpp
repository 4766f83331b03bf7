/*
 * Checks how a world runs, destroys, finds and copies its objects, and how its services answer.
 * The lifecycle tests read a shared list: Probe appends its tag and the name of a callback to
 * gLog, which CoreFixture points at its own vector, so the order of calls can be compared as text.
 * Destruction shows in two steps, handles that read none at once and objects that go at frame end,
 * so the tests of it look both before and after a frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "tests/util/LogCapture.h"

using namespace pd;

namespace {
// Components have no way to reach the fixture, so the list is global; it is null outside a running
// test, and Note then writes nothing.
std::vector<std::string>* gLog = nullptr;

class Probe : public Component {
    PD_COMPONENT(Probe)
public:
    std::string tag = "p";
    Ref<GameObject> target;
    Ref<Probe> peer;
    int updates = 0;
    bool disableSelfInStart = false;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Only the first update is noted, to keep the expected lists short. LateUpdate reads the
        // same counter, which is still 1 after the Update of the first frame, so it too is noted
        // once.
        ++updates;
        if (updates == 1) Note("Update");
    }
    void LateUpdate() override {
        if (updates == 1) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        // The tag is read at the time of the call, so callbacks that run inside AddComponent still
        // carry the default "p".
        if (gLog) gLog->push_back(tag + ":" + what);
    }
};

// Holds a member no copy constructor can copy: a copy can only come through the registry.
class Keeper : public Component {
    PD_COMPONENT(Keeper)
public:
    int count = 0;                 // registered
    std::vector<float> weights;    // registered
    std::unique_ptr<int> scratch;  // not registered: a copy starts without it
    int carried = 0;               // not registered, carried by CopyUnregistered
    int notCarried = 0;            // not registered: a copy starts at zero

protected:
    void CopyUnregistered(const Component& original) override {
        // The cast needs the original to be a Keeper too. notCarried is left out here, so the copy
        // shows the difference.
        carried = static_cast<const Keeper&>(original).carried;
    }
};

struct CoreFixture : ::testing::Test {
    std::vector<std::string> log;
    World world;
    void SetUp() override {
        gLog = &log;
        // gtest builds a new fixture for each test; the static flag keeps the types from being
        // registered again in the same process.
        static bool registered = false;
        if (!registered) {
            registered = true;
            TypeBuilder<Probe>("Probe")
                .Field("tag", &Probe::tag)
                .Field("target", &Probe::target)
                .Field("peer", &Probe::peer);
            TypeBuilder<Keeper>("Keeper").Field("count", &Keeper::count).Field("weights", &Keeper::weights);
        }
    }
    void TearDown() override {
        // The world is cleared while gLog still points at a living vector, since components may
        // note OnDisable and OnDestroy on their way out.
        world.Clear();
        gLog = nullptr;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
};
}  // namespace

TEST_F(CoreFixture, LifecycleRunsInOrderAndWaitsForActivation) {
    GameObject* live = world.CreateGameObject("Live");
    live->AddComponent<Probe>()->tag = "a";  // tag set after Awake/OnEnable ran under "p"
    GameObject* sleeper = world.CreateGameObject("Sleeper");
    sleeper->SetActive(false);
    auto* s = sleeper->AddComponent<Probe>();
    s->tag = "s";
    EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    log.clear();

    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
    log.clear();

    // Created inactive: nothing ran until now.
    sleeper->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"s:Awake", "s:OnEnable"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"s:Start", "s:Update", "s:LateUpdate"}));
    log.clear();

    // Both callbacks run inside SetActive, with no frame in between.
    sleeper->SetActive(false);
    sleeper->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"s:OnDisable", "s:OnEnable"}));  // Awake and Start only once
    log.clear();
    // An empty log does not mean that updates stopped: Start has already run, and Probe notes only
    // its first update.
    Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(CoreFixture, DeactivatingAParentStopsTheSubtree) {
    GameObject* parent = world.CreateGameObject("Parent");
    GameObject* child = world.CreateGameObject("Child", parent->transform());
    auto* p = child->AddComponent<Probe>();
    Step();
    int before = p->updates;
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    Step(3);
    EXPECT_EQ(p->updates, before);
    parent->SetActive(true);
    // The three frames spent inactive are not made up for: the count grows by one.
    Step();
    EXPECT_EQ(p->updates, before + 1);
}

TEST_F(CoreFixture, DestroyReadsAsNoneAtOnceAndFreesAtFrameEnd) {
    GameObject* go = world.CreateGameObject("Doomed");
    GameObject* kid = world.CreateGameObject("Kid", go->transform());
    auto* probe = kid->AddComponent<Probe>();
    Ref<GameObject> ref(go);
    Ref<Probe> kidProbe(probe);
    Step();
    log.clear();
    size_t count = world.objectCount();

    world.Destroy(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(kidProbe);  // the subtree goes with it
    EXPECT_EQ(world.Find("Doomed"), nullptr);
    EXPECT_EQ(world.objectCount(), count);  // still in memory until frame end
    EXPECT_TRUE(log.empty());

    Step();
    // Doomed and Kid come off the count; the Probe that went with them does not, as components are
    // not counted.
    EXPECT_EQ(world.objectCount(), count - 2);
    EXPECT_EQ(log, (std::vector<std::string>{"p:OnDisable", "p:OnDestroy"}));

    // A handle to a freed slot stays none even when the slot is reused.
    GameObject* fresh = world.CreateGameObject("Fresh");
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<GameObject>(fresh).Get(), fresh);
}

TEST_F(CoreFixture, DestroyedComponentStopsUpdatingAndLeavesTheObject) {
    GameObject* go = world.CreateGameObject("Holder");
    auto* probe = go->AddComponent<Probe>();
    Step();
    world.Destroy(probe);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    // The lookup loses the component at once, the list is checked after the frame. It ends up
    // empty although the object has a transform, which is therefore not listed there.
    Step();
    EXPECT_TRUE(go->components().empty());
}

TEST_F(CoreFixture, InstantiateDeepCopiesAndRepointsInternalHandles) {
    GameObject* outside = world.CreateGameObject("Outside");
    GameObject* root = world.CreateGameObject("Root");
    GameObject* arm = world.CreateGameObject("Arm", root->transform());
    arm->transform()->SetLocalPosition({1, 2, 3});
    arm->SetLayer(8);
    auto* rp = root->AddComponent<Probe>();
    auto* ap = arm->AddComponent<Probe>();
    rp->tag = "root";
    // One handle to a game object and one to a component, both pointing down the tree, so the copy
    // has to repoint handles to things below their holder.
    rp->target = arm;
    rp->peer = ap;
    ap->target = outside;  // outside the copied tree: stays as it was
    Step();

    GameObject* copy = world.Instantiate(root);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copyArm = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(copyArm->name(), "Arm");
    EXPECT_EQ(copyArm->layer(), 8);
    EXPECT_EQ(copyArm->transform()->localPosition(), (Vec3{1, 2, 3}));
    auto* cp = copy->GetComponent<Probe>();
    EXPECT_EQ(cp->tag, "root");
    EXPECT_EQ(cp->target.Get(), copyArm);
    EXPECT_EQ(cp->peer.Get(), copyArm->GetComponent<Probe>());
    EXPECT_EQ(copyArm->GetComponent<Probe>()->target.Get(), outside);
    EXPECT_NE(cp, rp);
}

TEST_F(CoreFixture, InstantiateCopiesRegisteredFieldsWithoutACopyConstructor) {
    // Checked at compile time: if Keeper became copyable, this test could pass through a plain
    // copy and prove nothing about the registry.
    static_assert(!std::is_copy_constructible_v<Keeper>);
    GameObject* root = world.CreateGameObject("Root");
    auto* k = root->AddComponent<Keeper>();
    k->count = 7;
    k->weights = {0.5f, 2};
    k->scratch = std::make_unique<int>(3);
    k->carried = 4;
    k->notCarried = 9;
    // The enabled flag is not among the fields registered for Keeper, yet the copy must keep it.
    k->SetEnabled(false);
    auto* c = world.Instantiate(root)->GetComponent<Keeper>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->count, 7);
    EXPECT_EQ(c->weights, (std::vector<float>{0.5f, 2}));
    EXPECT_EQ(c->scratch, nullptr);
    EXPECT_EQ(c->carried, 4);
    EXPECT_EQ(c->notCarried, 0);
    EXPECT_FALSE(c->enabled());
}

TEST_F(CoreFixture, PrototypesNeverRunAndCopiesWakeTogether) {
    GameObject* proto = world.CreatePrototype("Tpl");
    // The child gets its Probe before the root does, yet the copy wakes root first: the order
    // follows the tree, not the order of creation.
    world.CreateGameObject("Child", proto->transform())->AddComponent<Probe>()->tag = "c";
    proto->AddComponent<Probe>()->tag = "r";
    Step();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);

    // The copy wakes inside Instantiate: the log is read with no frame in between.
    GameObject* copy = world.Instantiate(proto);
    EXPECT_TRUE(copy->activeInHierarchy());
    // Awake calls come after the whole tree exists.
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "c:Awake", "c:OnEnable"}));
    EXPECT_NE(world.FindObjectOfType<Probe>(), nullptr);
}

TEST_F(CoreFixture, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    GameObject* go = world.CreateGameObject("Hidden");
    go->SetActive(false);
    go->AddComponent<Probe>();
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Probe>(true), nullptr);
}

TEST_F(CoreFixture, LayersClampToThirtyTwo) {
    GameObject* go = world.CreateGameObject("L");
    go->SetLayer(31);
    EXPECT_EQ(go->layer(), 31);
    // Above 31 the value is clamped, not wrapped: 40 gives 31, where wrapping at 32 would give 8.
    go->SetLayer(40);
    EXPECT_EQ(go->layer(), 31);
}

// Two worlds side by side: each object knows its own, and a handle reads only in the world
// of its target, even where the other world has an object in the same slot.
TEST_F(CoreFixture, ObjectsAndHandlesBelongToTheirWorld) {
    World other;
    GameObject* here = world.CreateGameObject("Here");
    GameObject* there = other.CreateGameObject("There");
    Probe* p = here->AddComponent<Probe>();
    EXPECT_EQ(&p->world(), &world);
    EXPECT_EQ(&there->world(), &other);
    Ref<GameObject> toThere = there;
    Ref<GameObject> toHere = here;
    EXPECT_EQ(toThere.Get(), there);
    EXPECT_EQ(toHere.Get(), here);
    EXPECT_FALSE(toThere == toHere);
    // Unlike Destroy this needs no frame to free the object, and it touches only the other world:
    // the handle to Here still reads.
    other.DestroyImmediate(there);
    EXPECT_EQ(toThere.Get(), nullptr);
    EXPECT_EQ(toHere.Get(), here);
}

namespace {
struct Greeter {
    virtual ~Greeter() = default;
    virtual std::string Hello() const = 0;
};
struct Named : Greeter {
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string Hello() const override { return name; }
    std::string name;
};
}  // namespace

// The later provider answers until it withdraws; withdrawing one that is not in front
// leaves the answer alone.
TEST_F(CoreFixture, ServicesAnswerWithTheLatestProvider) {
    Named first("first"), second("second");
    Services& s = world.services();
    EXPECT_EQ(s.Find<Greeter>(), nullptr);
    s.Provide<Greeter>(&first);
    s.Provide<Greeter>(&second);
    EXPECT_EQ(s.Find<Greeter>()->Hello(), "second");
    // Withdrawing the first while the second is in front still removes it: once the second
    // withdraws as well, Find gives null and not "first".
    s.Withdraw<Greeter>(&first);
    EXPECT_EQ(s.Find<Greeter>()->Hello(), "second");
    s.Withdraw<Greeter>(&second);
    EXPECT_EQ(s.Find<Greeter>(), nullptr);
    s.Withdraw<Greeter>(&second);  // twice is harmless
}

// A required interface without a provider answers null and logs one error naming the
// interface and the line that asked; the same line asking again adds nothing.
TEST_F(CoreFixture, RequireWithoutAProviderNamesTheInterfaceAndTheCallerOnce) {
    pd::test::LogCapture captured;
    Services& s = world.services();
    // Both calls go through this lambda so that they share one source line; written out on two
    // lines they would be two callers.
    auto ask = [&] { return s.Require<Greeter>(); };
    EXPECT_EQ(ask(), nullptr);
    EXPECT_EQ(ask(), nullptr);
    ASSERT_EQ(captured.lines.size(), 1u);
    EXPECT_NE(captured.lines[0].find(Services::kMissingText), std::string::npos) << captured.lines[0];
    EXPECT_NE(captured.lines[0].find("Greeter"), std::string::npos) << captured.lines[0];
    EXPECT_NE(captured.lines[0].find("tests/engine/core/CoreObjectsTest.cpp:"), std::string::npos) << captured.lines[0];
    Named one("one");
    // An earlier failure does not stick to the caller: the same line gets the provider once there
    // is one, and nothing more is logged.
    s.Provide<Greeter>(&one);
    EXPECT_EQ(ask(), &one);
    EXPECT_EQ(captured.lines.size(), 1u);
}
