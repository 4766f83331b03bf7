/*
 * Loads JSON scenes by build index and checks the objects, references, wake counts and error text
 * that result. Set-up writes one template and two scenes; the last test supplies the third entry
 * of the build list itself. Loads run either at once or through an operation that finishes only as
 * frames are stepped. Waker::awakes keeps counting across loads, so the later tests compare it
 * with a value taken just before.
 */
#include "AssetsFixture.h"

using namespace pd;

namespace assets_test {
namespace {

struct SceneFixture : AssetsFixture {
    void SetUp() override {
        AssetsFixture::SetUp();
        Write("Views/Popup.json", R"({"name":"Popup","persistent":true,"components":[{"type":"Waker"}]})");
        // GameManager refers to Loading/Bar, which comes later in the same scene, so a reference
        // can be resolved only once the objects it may name exist.
        Write("Scenes/Boot.json", R"({"name":"Boot","objects":[
            {"name":"GameManager","persistent":true,"components":[{"type":"Waker","buddy":{"ref":"Loading/Bar"}}],
             "children":[]},
            {"name":"Loading","children":[{"name":"Bar","components":[{"type":"Waker"}]}]},
            {"template":"Views/Popup","name":"Settings","position":[0,3,0],"active":false}]})");
        Write("Scenes/Main.json", R"({"name":"Main","objects":[
            {"name":"Story","components":[{"type":"Waker","buddy":{"ref":"Story/Doll"}}],
             "children":[{"name":"Doll"}]}]})");
        // The position here is the index passed to the load calls: 0 is Boot, 1 is Main, 2 is
        // Broken.
        world->SetBuildList({"Scenes/Boot", "Scenes/Main", "Scenes/Broken"});
        world->SetSceneLoader(Resources::SceneLoader());
    }
};

TEST_F(SceneFixture, SceneBuildsItsObjectsAndTemplateInstances) {
    std::string err;
    ASSERT_TRUE(world->LoadScene(0, &err)) << err;
    EXPECT_EQ(world->activeScene()->name, "Boot");
    EXPECT_EQ(Waker::awakes, 2);  // the batch woke together; the hidden Settings did not

    GameObject* gm = world->Find("GameManager");
    ASSERT_TRUE(gm);
    EXPECT_EQ(gm->scene(), world->persistentScene());
    EXPECT_EQ(gm->GetComponent<Waker>()->buddy.Get(), world->Find("Loading/Bar"));

    // The instance takes the scene's overrides and its template's "persistent".
    GameObject* settings = nullptr;
    // Searching the persistent scene's roots also proves where the instance went: Boot never marks
    // Settings persistent, so the flag can come only from Views/Popup.
    for (GameObject* g : world->persistentScene()->roots)
        if (g->name() == "Settings") settings = g;
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_EQ(settings->transform()->localPosition(), (Vec3{0, 3, 0}));
    EXPECT_FALSE(settings->isPrototype());
}

TEST_F(SceneFixture, AsyncLoadFinishesOnALaterFrameAndKeepsPersistentObjects) {
    ASSERT_TRUE(world->LoadScene(0));
    // Held as Ref because Loading is destroyed by the next load: a Ref then tests false, while a
    // raw pointer would stay non-null and dangle.
    Ref<GameObject> gm = world->Find("GameManager");
    Ref<GameObject> loading = world->Find("Loading");
    int awakesBefore = Waker::awakes;

    auto op = world->LoadSceneAsync(1);
    EXPECT_FALSE(op->isDone);
    Step();
    EXPECT_FALSE(op->isDone);  // never within the frame that asked
    EXPECT_TRUE(loading);
    Step();
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed) << op->error;

    EXPECT_EQ(world->activeScene()->name, "Main");
    EXPECT_TRUE(gm);
    EXPECT_FALSE(loading);
    GameObject* story = world->Find("Story");
    ASSERT_TRUE(story);
    EXPECT_EQ(story->GetComponent<Waker>()->buddy.Get(), world->Find("Story/Doll"));
    // The one extra wake is Story's; GameManager survived the switch and must not wake again.
    EXPECT_EQ(Waker::awakes, awakesBefore + 1);
}

TEST_F(SceneFixture, BrokenSceneFailsWithItsFileAndFieldAndLeavesNothing) {
    ASSERT_TRUE(world->LoadScene(0));
    // Each error reads file, path to the field, then reason. In the first case object A is
    // complete before B's reference fails, so there is something to discard.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"name":"Broken","objects":[{"name":"A","components":[{"type":"Waker"}]},
            {"name":"B","components":[{"type":"Waker","buddy":{"ref":"A/Nope"}}]}]})",
         R"(Scenes/Broken.json: objects[1].components[0].buddy: no object "A/Nope" in this scene)"},
        {R"({"name":"Broken","objects":[{"name":"A"},{"template":"Views/Missing"}]})",
         "Scenes/Broken.json: objects[1].template: Views/Missing.json: not found"},
        {R"({"name":"Broken","objcts":[]})", R"(Scenes/Broken.json: objcts: unknown scene field "objcts")"},
    };
    for (const Case& c : cases) {
        Write("Scenes/Broken.json", c.json);
        int awakes = Waker::awakes;
        auto op = world->LoadSceneAsync(2);
        // Two frames, since an async load finishes on the second step after the request, whether
        // it succeeds or fails.
        Step(2);
        ASSERT_TRUE(op->isDone);
        EXPECT_TRUE(op->failed);
        EXPECT_EQ(op->error, c.error);
        EXPECT_EQ(Waker::awakes, awakes);  // nothing half-built ever woke
        // A failed load doesn't bring the previous scene back: Boot's Loading is gone and the
        // active scene is left empty.
        ASSERT_EQ(world->activeScene()->roots.size(), 0u);
        EXPECT_TRUE(world->Find("GameManager"));  // persistent objects outlive a failed load too
    }
}

}  // namespace
}  // namespace assets_test
