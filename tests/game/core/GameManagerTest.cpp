/*
 * Runs a real GameManager through boot, loading, scene switches, photograph loading and the
 * connection poll on a stepped 60 Hz game clock. A test first puts settings and files in place,
 * because the boot reads them, then calls Boot() and steps the harness until the moment it wants
 * to look at. Results are read from the counters of FakeUi and FakeStory, from the settings store
 * and from the captured log. Boot() itself takes no step, so whatever a test checks straight after
 * it was done while the tree was being built. Each test gets its own resources folder and world,
 * so nothing carries over between them.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "CoreFixture.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameDesign.h"
#include "game/core/Loading.h"

using namespace pd;
using namespace pd::game;
using pd::test::CoreServices;
using pd::test::FakeStory;
using pd::test::FakeUi;

namespace {

// The parent folders are made first because an ofstream creates none. The stream is a temporary
// that closes at the end of its statement, so the text is on disk before the caller boots.
void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A photograph as the doll's camera saves it.
void WritePhoto(const std::filesystem::path& p) {
    // The loader takes photographs of exactly 720x1080 and refuses other sizes, so a different
    // size here would empty the lists the photograph tests count.
    pd::test::WritePng(p, 720, 1080);
}

// Points a registered handle field of a component at another object or component.
void SetRef(Component* c, const char* field, const Object* target) {
    // The field is found by name through the type registry, which reaches handles the class does
    // not expose. An ASSERT in a helper returns from the helper alone: a misspelt field marks the
    // test failed, but the caller runs on with that handle unset.
    const TypeInfo* ti = TypeRegistry::Get().Find(c->TypeName());
    ASSERT_NE(ti, nullptr);
    const FieldInfo* f = ti->FindField(field);
    ASSERT_NE(f, nullptr) << field;
    // fromComponent gives the pointer the field's address is worked out from. The cast to RefBase
    // is unchecked, so the named field must be an object or component handle and not a plain
    // value.
    static_cast<RefBase*>(f->addr(ti->fromComponent(c)))->Assign(target);
}

// A resources folder of its own: an empty boot scene and a main scene holding a story
// controller stand-in.
std::filesystem::path MakeResources() {
    // mkdtemp writes the unique name over the six X's, so the template has to be a writable array
    // and not a string literal.
    char tmpl[] = "/tmp/pd_gm_res_XXXXXX";
    std::filesystem::path dir = mkdtemp(tmpl);
    WriteText(dir / "Scenes/Boot.json", R"({"name":"Boot","objects":[]})");
    // The loader builds this component from its type name, which is why the fixture registers
    // FakeStory before any scene loads.
    WriteText(dir / "Scenes/Main.json",
              R"({"name":"Main","objects":[{"name":"GameController","components":[{"type":"FakeStory"}]}]})");
    WriteText(dir / "Scenes/Battle.json", R"({"name":"Battle","objects":[]})");
    // Inactive, moved and turned on purpose: the GameDesign test can then tell that the copy was
    // switched on and put back to the origin.
    WriteText(dir / "Templates/ItemSet.json",
              R"({"name":"ItemSet","active":false,"position":[3,4,5],"rotation":[0,0,30]})");
    // The renderer's default shader, so the null backend has nothing to complain about.
    std::filesystem::create_directories(dir / "Shaders");
    for (const char* f : {"Shaders/Sprite.vert", "Shaders/Sprite.frag"})
        if (std::filesystem::exists(Resources::DefaultRoot() / f))
            std::filesystem::copy_file(Resources::DefaultRoot() / f, dir / f);
    return dir;
}

// Holds one world per test. Boot() is left to the test body so that settings and files can be
// prepared before the manager wakes.
class GameManagerTest : public ::testing::Test {
protected:
    // The network state is a constructor argument because the harness is built in this initialiser
    // list, before a test body could choose it.
    explicit GameManagerTest(bool offline = false) : resDir(MakeResources()), s(Options(resDir, offline)) {
        // The registry is shared by the whole process while the fixture is constructed anew for
        // each test, so the type is registered the first time and found after that.
        if (!TypeRegistry::Get().Find("FakeStory")) TypeBuilder<FakeStory>("FakeStory");
        s.world().SetBuildList(game::kBuildList);
        s.world().SetSceneLoader(Resources::SceneLoader());
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~GameManagerTest() override {
        std::error_code ec;
        std::filesystem::remove_all(resDir, ec);
    }
    // Static because it runs while the members are still being initialised and must not touch
    // them.
    static pd::test::HarnessOptions Options(const std::filesystem::path& res, bool offline) {
        pd::test::HarnessOptions o;
        o.resourcesDir = res;
        o.offline = offline;
        return o;
    }

    // The boot tree as the scene builds it: the game manager with the interface stand-in,
    // the sound manager and the loading screen (bar, star) in its own tree.
    void Boot() {
        World& w = s.world();
        // The manager and the loading screen point at each other, so neither can be complete when
        // it is added. Objects and handles are all put in place inside one construction bracket,
        // and EndConstruction closes it with every link set.
        w.BeginConstruction();
        GameObject* root = w.CreateGameObject("GameManager");
        // FakeUi offers itself as the UiHooks service from its Awake. It sits on the manager's own
        // object, so it outlives the switch to the main scene along with the manager.
        ui = root->AddComponent<FakeUi>();
        root->AddComponent<UserData>();
        GameObject* canvas = w.CreateGameObject("LoadingCanvas", root->transform());
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        loading = canvas->AddComponent<Loading>();
        GameObject* barGo = w.CreateGameObject("Bar", canvas->transform());
        barGo->AddComponent<RectTransform>();
        bar = barGo->AddComponent<Image>();
        bar->SetType(ImageType::Filled);
        bar->SetFillAmount(0);
        GameObject* starGo = w.CreateGameObject("Star", canvas->transform());
        star = starGo->AddComponent<RectTransform>();
        // The star's left end. It travels to +215 as the bar fills, 430 units in all.
        star->SetAnchoredPosition({-215, 0});
        gm = root->AddComponent<GameManager>();
        SetRef(gm, "_loading", loading);
        SetRef(loading, "_progressBar", bar);
        SetRef(loading, "_star", star);
        SetRef(loading, "_gameManager", gm);
        w.EndConstruction();
    }
    // Counts lines, not occurrences: each comparison adds 0 or 1, so a line holding the text twice
    // still counts once.
    int LogCount(const std::string& text) const {
        int n = 0;
        for (auto& l : s.harness.logLines()) n += l.find(text) != std::string::npos;
        return n;
    }

    // Must stay declared before s: members are initialised in this order, and the harness options
    // are made from this path.
    std::filesystem::path resDir;
    CoreServices s;
    // These point into the world, which owns the objects. They are null until Boot() has run, and
    // the GameDesign test, which does not boot, leaves them so.
    FakeUi* ui = nullptr;
    GameManager* gm = nullptr;
    Loading* loading = nullptr;
    Image* bar = nullptr;
    RectTransform* star = nullptr;
};

class OfflineGameManagerTest : public GameManagerTest {
protected:
    OfflineGameManagerTest() : GameManagerTest(true) {}
};

// Follows the whole hand-over in order: bar full at 10 s, splash in, loading screen off, splash
// out, doll selection. Each splash fade takes FakeUi's 0.5 s, so the selection opens at about 11
// s.
TEST_F(GameManagerTest, NewPlayerBootsIntoDollSelectionBehindTheSplash) {
    Boot();
    EXPECT_FALSE(ui->buildHome);  // level 1 hides the doll-house button at once
    s.harness.Step();
    EXPECT_TRUE(gm->IsLoading);
    EXPECT_FALSE(gm->IsShowMrec);
    // The main scene has loaded and 0.5 s later the tap feedback is on.
    s.harness.StepSeconds(1.0f);
    ASSERT_NE(s.world().activeScene(), nullptr);
    EXPECT_EQ(s.world().activeScene()->name, "Main");
    EXPECT_TRUE(ui->enabled);
    EXPECT_EQ(GameManager::Instance(), gm);  // it outlived the scene switch

    // The bar ends the loading after 10 s of game time.
    ASSERT_TRUE(s.harness.StepUntil([&] { return !gm->IsLoading; }, 10.0f));
    // The tolerance is two and a half frames, room for the frame the bar starts on and the one it
    // ends on.
    EXPECT_NEAR(s.world().time().time, 10.0f, 2.5f / 60.0f);
    EXPECT_TRUE(gm->IsShowMrec);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(star->anchoredPosition().x, 215.0f);
    EXPECT_EQ(ui->splashIn, 1);
    auto* story = s.world().FindObjectOfType<FakeStory>();
    ASSERT_NE(story, nullptr);
    // Three frames more than one 0.5 s fade. The first fade's callback has run and begun the
    // second, whose own callback is still waiting, so the selection count is still 0 here and
    // turns 1 after the next 0.55 s.
    s.harness.StepSeconds(0.55f);
    EXPECT_FALSE(loading->gameObject()->activeSelf());  // deactivated behind the cover
    EXPECT_EQ(ui->splashOut, 1);
    EXPECT_EQ(story->selectModel, 0);
    s.harness.StepSeconds(0.55f);
    EXPECT_EQ(story->selectModel, 1);
    EXPECT_FALSE(gm->IsHome);
    EXPECT_EQ(LogCount("new player, opening doll selection"), 1);
    EXPECT_EQ(LogCount("returning player"), 0);
}

// With level 2 stored the same hand-over takes its other branch. The 12 s limit covers the 10 s
// bar and two half-second fades.
TEST_F(GameManagerTest, ReturningPlayerGetsTheBannerAndMediumRectangleInstead) {
    s.settings().SetInt("CurrentLevel", 2);
    Boot();
    EXPECT_TRUE(ui->buildHome);
    ASSERT_TRUE(s.harness.StepUntil([&] { return LogCount("returning player") == 1; }, 12.0f));
    EXPECT_TRUE(gm->IsHome);
    EXPECT_EQ(s.world().FindObjectOfType<FakeStory>()->selectModel, 0);
}

// No level is stored, which counts as level 1. The -1 default tells a value written as 0 from a
// key that is absent. StoryConsecutive starts over at 1, unlike the others.
TEST_F(GameManagerTest, LevelOneStartsTheTutorialsOver) {
    s.settings().SetInt("IsTutMakeup", 1);
    s.settings().SetInt("BookTutStage", 3);
    s.settings().SetInt("SelectedModelIndex", 2);
    s.settings().SetInt("StoryConsecutive", 4);
    Boot();
    EXPECT_EQ(s.settings().GetInt("IsTutMakeup", -1), 0);
    EXPECT_EQ(s.settings().GetInt("BookTutStage", -1), 0);
    EXPECT_EQ(s.settings().GetInt("SelectedModelIndex", -1), 0);
    EXPECT_EQ(s.settings().GetInt("StoryConsecutive", -1), 1);
}

TEST_F(GameManagerTest, ALaterLevelKeepsTheTutorialFlags) {
    s.settings().SetInt("CurrentLevel", 3);
    s.settings().SetInt("IsTutMakeup", 1);
    s.settings().SetInt("BookTutStage", 3);
    Boot();
    EXPECT_EQ(s.settings().GetInt("IsTutMakeup", -1), 1);
    EXPECT_EQ(s.settings().GetInt("BookTutStage", -1), 3);
}

// A stored level that does not parse differs from an absent one: an absent level resets these
// three keys, while this one must leave them alone and log the key once.
TEST_F(GameManagerTest, AnUnreadableLevelIsNotTakenForANewPlayer) {
    s.settings().SetString("CurrentLevel", "three");
    s.settings().SetInt("SelectedModelIndex", 2);
    s.settings().SetInt("BookTutStage", 3);
    s.settings().SetInt("IsTutMakeup", 1);
    Boot();
    EXPECT_EQ(s.settings().GetInt("SelectedModelIndex", -1), 2);
    EXPECT_EQ(s.settings().GetInt("BookTutStage", -1), 3);
    EXPECT_EQ(s.settings().GetInt("IsTutMakeup", -1), 1);
    EXPECT_EQ(LogCount("'CurrentLevel'"), 1);
}

TEST_F(GameManagerTest, ProgressThatCannotBeSavedIsToldOnceAndLogged) {
    Boot();
    s.harness.Step();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(s.settings().Path().c_str(), &db), SQLITE_OK);
    // The trigger fails every UPDATE of the table but lets INSERT through, so the first write of
    // Coin below succeeds and the two SetCoin calls, which change an existing row, fail.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER full BEFORE UPDATE ON settings BEGIN "
                           "SELECT RAISE(FAIL, 'database or disk is full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    s.settings().SetInt("Coin", 5);
    // Earlier toasts are subtracted so that the two failed writes are measured alone. Both are
    // logged and counted, but the player is told once, and the stored 5 stays readable.
    const int before = ui->toasts;
    EXPECT_FALSE(UserData::SetCoin(7));
    EXPECT_FALSE(UserData::SetCoin(9));
    EXPECT_EQ(UserData::Coin(), 5);
    EXPECT_EQ(ui->toasts - before, 1);
    EXPECT_EQ(s.settings().FailedWrites(), 2);
    EXPECT_EQ(LogCount("could not save 'Coin'"), 2);
}

// The second call comes while the first splash is still fading, the last long after the hand-over.
// In between, 2 + 2 + 9 = 13 s of game time pass, well beyond the bar's natural end.
TEST_F(GameManagerTest, DoneLoadingTwiceHandsOverOnce) {
    Boot();
    s.harness.StepSeconds(2.0f);
    gm->DoneLoading();  // as the app-open ad closing would
    gm->DoneLoading();
    s.harness.StepSeconds(2.0f);
    // The bar is stopped; its end at 10 s must not hand over a second time either.
    s.harness.StepSeconds(9.0f);
    gm->DoneLoading();
    s.harness.Step(2);
    EXPECT_EQ(ui->splashIn, 1);
    EXPECT_EQ(ui->splashOut, 1);
    EXPECT_EQ(s.world().FindObjectOfType<FakeStory>()->selectModel, 1);
    EXPECT_EQ(LogCount("loading done"), 1);
}

TEST_F(GameManagerTest, RemoteValuesEndTheLoadingWhenNoAppOpenAdMayShow) {
    Boot();
    s.harness.StepSeconds(1.0f);
    // No ads service exists in this world. The event is handled inside the call, so loading is
    // over at 1 s without a further step.
    gm->EmitEvent(Configs::EVEN_TYPE::REMOTE_FETCHED);
    EXPECT_FALSE(gm->IsLoading);
    EXPECT_EQ(ui->splashIn, 1);
}

TEST_F(GameManagerTest, PausingStopsTheLoadingBar) {
    Boot();
    s.harness.StepSeconds(2.0f);
    float before = bar->fillAmount();
    float starBefore = star->anchoredPosition().x;
    EXPECT_GT(before, 0.0f);
    gm->PauseGame(true);
    EXPECT_EQ(s.world().time().timeScale, 0.0f);
    // 900 frames are longer than the full 10 s bar, so a bar running on unscaled time would have
    // finished here.
    for (int i = 0; i < 900; ++i) s.harness.Step();  // 15 s of real time
    EXPECT_TRUE(gm->IsLoading);
    EXPECT_FLOAT_EQ(bar->fillAmount(), before);
    EXPECT_FLOAT_EQ(star->anchoredPosition().x, starBefore);
    gm->PauseGame(false);
    // Two of the ten seconds were used before the pause, leaving eight; 9 s is enough. Game time
    // stood still meanwhile, so the end still falls at 10 s.
    ASSERT_TRUE(s.harness.StepUntil([&] { return !gm->IsLoading; }, 9.0f));
    EXPECT_NEAR(s.world().time().time, 10.0f, 2.5f / 60.0f);
}

TEST_F(GameManagerTest, TheBarFollowsItsCurveFromStartToEnd) {
    Boot();
    // Progress is read off the authored curve; without one the bar fills evenly.
    EXPECT_FLOAT_EQ(loading->Progress(5.0f), 0.5f);
    s.harness.StepSeconds(5.0f);
    // Five of ten seconds give 0.5, and the star stands at -215 + 0.5 * 430 = 0. One frame moves
    // it about 0.7 units, well inside the tolerance of 5.
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.01f);
    EXPECT_NEAR(star->anchoredPosition().x, 0.0f, 5.0f);  // half way from -215 to 215
}

TEST_F(GameManagerTest, ResetDoesNothingAndCoinChangedRefreshesTheCounterWithoutSubscribers) {
    Boot();
    int calls = 0;
    gm->OnReset.Connect([&] { ++calls; });
    bool loadingBefore = gm->IsLoading;
    gm->EmitEvent(Configs::EVEN_TYPE::RESET);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ui->coinUpdates, 0);
    EXPECT_EQ(gm->IsLoading, loadingBefore);
    EXPECT_EQ(s.world().time().timeScale, 1.0f);
    gm->EmitEvent(Configs::EVEN_TYPE::COIN_CHANGED);
    EXPECT_EQ(ui->coinUpdates, 1);
    gm->EmitEvent(static_cast<Configs::EVEN_TYPE>(42));  // unknown: nothing
    EXPECT_EQ(ui->coinUpdates, 1);
    int wins = 0, audio = 0;
    gm->OnPlayerWin.Connect([&] { ++wins; });
    gm->OnAudioChange.Connect([&] { ++audio; });
    gm->EmitEvent(Configs::EVEN_TYPE::WIN);
    gm->EmitEvent(Configs::EVEN_TYPE::AUDIO_CHANGED);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(audio, 1);

    // A listener that goes stops hearing: its handler ended with it.
    GameObject* listener = s.world().CreateGameObject("Listener");
    int heard = 0;
    gm->OnPlayerWin.Connect(listener, [&] { ++heard; });
    gm->EmitEvent(Configs::EVEN_TYPE::WIN);
    s.world().Destroy(listener);
    s.harness.Step();
    gm->EmitEvent(Configs::EVEN_TYPE::WIN);
    EXPECT_EQ(heard, 1);
    // The plain handler heard all three WIN events. The one tied to the listener heard the second
    // and was gone by the third.
    EXPECT_EQ(wins, 3);
}

// A leftover is recognised by its leading dot together with the ".tmp-" suffix; notes.tmp-a1B2c3
// has no dot and stays. The data folder and CaptureImage each lose one file and log their own
// line, hence two matching lines.
TEST_F(GameManagerTest, TemporariesOfAKilledWriteAreRemovedAtStart) {
    auto folder = s.harness.dataDir() / "CaptureImage";
    WritePhoto(folder / "CameraScreenShot0.png");
    WriteText(folder / ".CameraScreenShot1.png.tmp-a1B2c3", "half a picture");
    WriteText(s.harness.dataDir() / ".configItem.json.tmp-Zz9y8X", "{\"half");
    WriteText(folder / "notes.tmp-a1B2c3", "not ours");
    s.settings().SetInt("Unlock_", 1);
    Boot();
    EXPECT_FALSE(std::filesystem::exists(folder / ".CameraScreenShot1.png.tmp-a1B2c3"));
    EXPECT_FALSE(std::filesystem::exists(s.harness.dataDir() / ".configItem.json.tmp-Zz9y8X"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.tmp-a1B2c3"));
    EXPECT_TRUE(std::filesystem::exists(folder / "CameraScreenShot0.png"));
    EXPECT_EQ(gm->ListSpriteDoll.size(), 1u);
    EXPECT_EQ(LogCount("removed 1 unfinished temporary files"), 2);
}

// A count of 5 means indices 0 to 4. Of these 0, 2 and 4 load, 1 is absent and 3 does not decode.
// The log's "1 of 5 missing" covers the absent file; the broken one is reported by name.
TEST_F(GameManagerTest, PhotographsLoadInOrderSkippingMissingAndBrokenFiles) {
    auto folder = s.harness.dataDir() / "CaptureImage";
    WritePhoto(folder / "CameraScreenShot0.png");
    WritePhoto(folder / "CameraScreenShot2.png");
    WriteText(folder / "CameraScreenShot3.png", "not a picture");
    WritePhoto(folder / "CameraScreenShot4.png");
    WritePhoto(folder / "CameraScreenShot9.png");  // beyond the count
    s.settings().SetInt("Unlock_", 5);
    Boot();
    ASSERT_EQ(gm->ListSpriteDoll.size(), 3u);
    EXPECT_EQ(gm->ListSpriteDoll[0]->Name(), "CameraScreenShot0");
    EXPECT_EQ(gm->ListSpriteDoll[1]->Name(), "CameraScreenShot2");
    EXPECT_EQ(gm->ListSpriteDoll[2]->Name(), "CameraScreenShot4");
    EXPECT_EQ(gm->ListSpriteDoll[1]->Rect().width, 720);
    EXPECT_EQ(gm->ListSpriteDoll[1]->PixelsPerUnit(), 1.0f);
    EXPECT_EQ(gm->ListSpriteDoll[1]->Pivot().x, 0.5f);
    // The current doll picture is the last in the list.
    EXPECT_EQ(gm->GetSpriteDoll(), gm->ListSpriteDoll[2]);
    EXPECT_GE(LogCount("CameraScreenShot3.png"), 1);
    EXPECT_EQ(LogCount("1 of 5 photographs missing"), 1);

    // With a callback: once per index, loaded or not.
    gm->ListSpriteDoll.clear();
    // The list is emptied first so that its size proves this second load. All five callbacks have
    // arrived when the call returns, so loading is synchronous.
    int calls = 0;
    gm->LoadSpriteSistantDataPath([&] { ++calls; });
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(gm->ListSpriteDoll.size(), 3u);
}

TEST_F(GameManagerTest, APhotographOfAnotherSizeIsRefusedFromItsHeader) {
    auto folder = s.harness.dataDir() / "CaptureImage";
    WritePhoto(folder / "CameraScreenShot0.png");
    pd::test::WritePng(folder / "CameraScreenShot1.png", 10, 20);
    // A picture bomb: a small file whose header claims 16384 x 16384.
    pd::test::WritePng(folder / "CameraScreenShot2.png", 8, 8);
    {
        std::fstream f(folder / "CameraScreenShot2.png", std::ios::in | std::ios::out | std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
        // Width and height are big-endian 32-bit numbers at bytes 16 and 20 of a PNG. The bytes 00
        // 00 40 00 make 16384, which as RGBA would need 1 GiB if decoded. The refusal must
        // therefore come from the header, before any pixel memory is taken.
        for (int at : {16, 20}) {
            bytes[static_cast<size_t>(at)] = 0, bytes[static_cast<size_t>(at + 1)] = 0;
            bytes[static_cast<size_t>(at + 2)] = 0x40, bytes[static_cast<size_t>(at + 3)] = 0;
        }
        f.seekp(0);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    s.settings().SetInt("Unlock_", 3);
    Boot();
    ASSERT_EQ(gm->ListSpriteDoll.size(), 1u);
    EXPECT_EQ(LogCount("CameraScreenShot1.png: PNG size 10x20 refused: it must be 720x1080"), 1);
    EXPECT_EQ(LogCount("CameraScreenShot2.png: PNG size 16384x16384 refused"), 1);
}

TEST_F(GameManagerTest, ADamagedHugePhotographCountCostsNothing) {
    auto folder = s.harness.dataDir() / "CaptureImage";
    WritePhoto(folder / "CameraScreenShot1.png");
    // Close to the top of a 32-bit int. Trying a file for each index would take far too long, so
    // the loader has to work from the files that exist: index 1 is found and the other 1999999999
    // are reported in one line.
    s.settings().SetInt("Unlock_", 2000000000);
    Boot();
    ASSERT_EQ(gm->ListSpriteDoll.size(), 1u);
    EXPECT_EQ(LogCount("1999999999 of 2000000000 photographs missing"), 1);
}

TEST_F(GameManagerTest, PhotographsTakenInPlayJoinTheListOnce) {
    Boot();
    EXPECT_EQ(gm->GetSpriteDoll(), nullptr);
    gm->AddToListSprite();  // nothing taken yet
    EXPECT_TRUE(gm->ListSpriteDoll.empty());
    auto tex = s.renderer().CreateTexture(8, 16);
    // Converting a texture makes its sprite the one the next AddToListSprite adds. Before any
    // conversion there is nothing to add, and a repeated call with the same sprite leaves the list
    // as it is.
    auto sprite = gm->ConvertTextureToSprite(tex);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->PixelsPerUnit(), 1.0f);
    gm->AddToListSprite();
    gm->AddToListSprite();
    ASSERT_EQ(gm->ListSpriteDoll.size(), 1u);
    EXPECT_EQ(gm->GetSpriteDoll(), sprite);
}

// The dot shows once the level reaches the next room's level. Level 2 against 2 lights it; raising
// the room level to 5 puts it out. Skipping the story then moves the player from level 2 to 3.
TEST_F(GameManagerTest, NoticeDotFollowsTheNextRoomLevel) {
    Boot();
    GameObject* noti = s.world().CreateGameObject("Noti");
    SetRef(gm, "_noti", noti);
    gm->CheckNotiDollHouse();  // level 1 < 2
    EXPECT_FALSE(noti->activeSelf());
    UserData::SetCurrentLevel(2);
    gm->CheckNotiDollHouse();
    EXPECT_TRUE(noti->activeSelf());
    UserData::SetLevelUnLockNextRoom(5);
    gm->CheckNotiDollHouse();
    EXPECT_FALSE(noti->activeSelf());
    gm->OnCLickSkipStory();
    EXPECT_EQ(UserData::CurrentLevel(), 3);
}

TEST_F(GameManagerTest, SceneLoadCallsBackHalfASecondAfterTheSwitchAndStopsThePoll) {
    Boot();
    // Lets the boot's own scene load and its half-second callback finish, since a scene load stops
    // the poll started next.
    s.harness.StepSeconds(1.0f);
    gm->CheckConnection();
    EXPECT_TRUE(gm->IsCheckingConnection());
    // -1 stands for not called yet; the callback replaces it with the game time at which it ran.
    float called = -1;
    gm->LoadScene(Configs::SCENE_INDEX::BATTLE, [&] { called = static_cast<float>(s.world().time().time); });
    EXPECT_FALSE(gm->IsCheckingConnection());
    float start = static_cast<float>(s.world().time().time);
    ASSERT_TRUE(s.harness.StepUntil([&] { return called >= 0; }, 2.0f));
    EXPECT_EQ(s.world().activeScene()->name, "Battle");
    // The switch lands at the end of the next frame; the callback half a second later.
    EXPECT_NEAR(called - start, 0.5f + 2.0f / 60.0f, 1.5f / 60.0f);
}

// FakeUi sets blockConnection when the view is raised, and while it is set the poll raises no
// second one. Clearing it by hand plays the part of the player closing the view.
TEST_F(OfflineGameManagerTest, ConnectionViewIsRaisedWithinOnePassAndOnlyOnce) {
    Boot();
    s.harness.Step();
    EXPECT_EQ(ui->connectionViews, 0);  // the poll is not part of the boot
    gm->CheckConnection();
    EXPECT_EQ(ui->connectionViews, 1);  // the first pass checks at once
    s.harness.StepSeconds(1.0f);
    EXPECT_EQ(ui->connectionViews, 1);
    // The player closes the view while still offline: the next pass raises it again.
    ui->blockConnection = false;
    // One 0.05 s poll interval plus a frame, the longest the next pass can take.
    s.harness.StepSeconds(0.05f + 1.0f / 60.0f);
    EXPECT_EQ(ui->connectionViews, 2);
    gm->StopCheckConnection();
    ui->blockConnection = false;
    // Ten poll intervals with the view closed and the network still off: a poll left running would
    // have raised it again.
    s.harness.StepSeconds(0.5f);
    EXPECT_EQ(ui->connectionViews, 2);
}

TEST_F(GameManagerTest, OnlineThePollRaisesNothing) {
    Boot();
    s.harness.Step();  // the boot's scene load would stop a poll started before it
    gm->CheckConnection();
    s.harness.StepSeconds(0.5f);
    EXPECT_EQ(ui->connectionViews, 0);
    EXPECT_TRUE(gm->IsCheckingConnection());
}

// Needs no Boot(): the world already has an active scene to hold the copy. The other object is
// made first so that being last among the roots says something about where the copy was put.
TEST_F(GameManagerTest, GameDesignLaysOutAFreshItemSetAtTheOrigin) {
    GameObject* other = s.world().CreateGameObject("Other");
    auto* design = s.world().CreateGameObject("GameDesign")->AddComponent<GameDesign>();
    design->SetItemSetTemplate("Templates/ItemSet");
    GameObject* copy = design->GenerateSetTemplate();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->position(), Vec3(0, 0, 0));
    EXPECT_NEAR(copy->transform()->eulerAngles().z, 0.0f, 1e-3f);
    auto& roots = s.world().activeScene()->roots;
    EXPECT_EQ(roots.back(), copy);
    EXPECT_NE(other, copy);
    design->SetItemSetTemplate("Templates/Missing");
    EXPECT_EQ(design->GenerateSetTemplate(), nullptr);
    EXPECT_TRUE(s.harness.LogContains("GameDesign"));
}

// With chapters 1 to 5 finished the level becomes 5 + 1 = 6 and is written back to the store. The
// photograph count and the tutorial stage stay as they were, because the player is not treated as
// new.
TEST_F(GameManagerTest, AnUnreadableLevelIsRecoveredAndThePhotographsStay) {
    auto folder = s.harness.dataDir() / "CaptureImage";
    for (int i = 0; i < 5; ++i) WritePhoto(folder / ("CameraScreenShot" + std::to_string(i) + ".png"));
    s.settings().SetString("CurrentLevel", "");
    for (int n = 1; n <= 5; ++n) s.settings().SetInt("Finish_story_" + std::to_string(n), 1);
    s.settings().SetInt("Unlock_", 5);
    s.settings().SetInt("BookTutStage", 3);
    Boot();
    EXPECT_EQ(UserData::CurrentLevel(), 6);
    EXPECT_EQ(s.settings().GetInt("CurrentLevel"), 6);
    EXPECT_EQ(UserData::CaptureDoll(), 5);
    EXPECT_EQ(gm->ListSpriteDoll.size(), 5u);
    EXPECT_EQ(s.settings().GetInt("BookTutStage"), 3);  // not taken for a new player
    EXPECT_EQ(LogCount("recovered level 6 from the last finished chapter (Finish_story_5) and the 5 photographs"), 1);
}

TEST_F(GameManagerTest, ProgressHeldBackByAnotherProgramsLockIsToldAfterAFewSecondsAndAgain) {
    Boot();
    s.harness.Step();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(s.settings().Path().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock without changing anything, so the game's write is
    // held back and waits instead of failing.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const int before = ui->toasts;
    UserData::SetCurrentLevel(4);  // waits behind the lock
    s.harness.StepSeconds(2.5f);
    EXPECT_EQ(ui->toasts - before, 0);
    s.harness.StepSeconds(1.0f);  // three seconds of waiting
    EXPECT_EQ(ui->toasts - before, 1);
    // The waits add up to 2.5, 3.5 and 33.5 s, giving 0, 1 and 2 toasts: the first after three
    // seconds, then a long gap before the repeat. Each toast has its own log line.
    s.harness.StepSeconds(30.0f);  // and again while it goes on
    EXPECT_EQ(ui->toasts - before, 2);
    EXPECT_EQ(LogCount("a kill now would lose them"), 2);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // With the lock gone, one frame is enough to write what was waiting. The 40 s that follow
    // outlast the gap between repeats, so an unchanged toast count shows the warning has ended.
    s.harness.Step();
    EXPECT_EQ(s.settings().PendingWrites(), 0u);
    s.harness.StepSeconds(40.0f);
    EXPECT_EQ(ui->toasts - before, 2);
}

}  // namespace
