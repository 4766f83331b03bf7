// The home diary keeps the player's story: finished chapters' pages stand written, with the
// doll's photograph, and the player leafs back through them and forward to today's pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Png.h"
#include "engine/ui/Text.h"
#include "game/core/UserData.h"
#include "game/dressup/FlipMechanic.h"
#include "game/story/DiaryController.h"
#include "game/story/DiaryPage.h"
#include "game/story/GameController.h"
#include "game/story/StoryComplete.h"
#include "game/story_base/FillText.h"
#include "game/ui/UIManager.h"
#include "tests/harness/StartedGame.h"

using namespace pd;
using namespace pd::game;

namespace {

// A folder that outlives one run of the game, so a second run finds what the first left.
struct DataFolder {
    DataFolder() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("pd_home_diary_" + std::to_string(rd()));
        std::filesystem::create_directories(path / "CaptureImage");
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    void WritePhoto(int number) const {
        PngImage img;
        img.width = 720;
        img.height = 1080;
        img.rgba.assign(static_cast<size_t>(img.width * img.height * 4), 220);
        ASSERT_TRUE(SavePng(path / "CaptureImage" / ("CameraScreenShot" + std::to_string(number) + ".png"), img));
    }
    std::filesystem::path path;
};

DiaryController* Home(test::StartedGame& s, int level) {
    s.settings().SetInt("CurrentLevel", level);
    s.settings().SetInt("IsFirstOpen", 1);
    std::string err;
    EXPECT_TRUE(s.Start({}, &err)) << err;
    EXPECT_TRUE(s.harness.StepUntil([&] { return s.harness.LogContains("returning player"); }, 12.0f));
    GameController* gc = GameController::Instance();
    DiaryController* d = gc ? gc->Diary() : nullptr;
    EXPECT_NE(d, nullptr);
    if (!d) return nullptr;
    EXPECT_TRUE(s.harness.StepUntil([d] { return d->ContinueButton()->activeInHierarchy(); }, 20.0f));
    return d;
}

bool TurnDone(test::StartedGame& s, DiaryController* d) {
    return s.harness.StepUntil([d] { return !d->IsLeafing(); }, 3.0f);
}

// The chapter's own picture names its folder ("Art/story/story03/preview").
std::string PictureOf(DiaryPage* left) {
    for (Transform* c : left->transform()->children())
        if (c->gameObject()->name() == "Picture")
            if (auto* sr = c->gameObject()->GetComponent<SpriteRenderer>(); sr && sr->sprite())
                return sr->sprite()->Name();
    return {};
}

struct Past {
    int back;
    const char* chapter;  // in the picture's name
    const char* photo;    // "" when the chapter was skipped and has none
};

void ExpectShown(DiaryController* d, const Past& p) {
    SCOPED_TRACE(std::to_string(p.back) + " back");
    ASSERT_EQ(d->ChaptersBack(), p.back);
    DiaryPage* left = d->ShownPage(0);
    DiaryPage* right = d->ShownPage(1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_NE(PictureOf(left).find(p.chapter), std::string::npos) << PictureOf(left);
    ASSERT_FALSE(right->Lines().empty());
    for (const auto& ref : right->Lines()) {
        FillText* line = ref.Get();
        ASSERT_NE(line, nullptr);
        Text* t = line->GetComponent<Text>();
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(line->TextToWrite().empty());
        EXPECT_EQ(t->text(), line->TextToWrite());
    }
    GameObject* photo = left->Photograph();
    if (std::string(p.photo).empty()) {
        EXPECT_EQ(photo, nullptr);
        return;
    }
    ASSERT_NE(photo, nullptr);
    EXPECT_TRUE(photo->activeInHierarchy());
    bool found = false;
    for (auto* sr : photo->GetComponentsInChildren<SpriteRenderer>())
        found = found || (sr->sprite() && sr->sprite()->Name() == p.photo);
    EXPECT_TRUE(found) << "no " << p.photo << " on the page";
}

TEST(HomeDiaryTest, FinishedChaptersAreLeafedBackWithTheirTextAndPhotographsAndAfterARestartToo) {
    DataFolder data;
    data.WritePhoto(0);  // chapters 1 and 2 were dressed and photographed
    data.WritePhoto(1);
    {
        test::HarnessOptions o;
        o.dataDir = data.path;
        test::StartedGame s(o);
        DiaryController* d = Home(s, 3);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->LeafForward()) << "today's pages are the newest";
        // Chapter 3 finished in this run (skipped, so no photograph): the diary turns to 4.
        UIManager::Instance()->OnCLickSkipStory();
        StoryComplete* done = nullptr;
        ASSERT_TRUE(s.harness.StepUntil(
            [&] { return (done = s.world().FindObjectOfType<StoryComplete>()) && UIManager::Instance()->IsShowPopup; },
            5.0f));
        EXPECT_FALSE(d->LeafBack()) << "no leafing under the pop-up";
        DiaryPage* chapter3 = d->Page(1);
        s.harness.StepSeconds(StoryComplete::kDeclineDelay + StoryComplete::kDeclineFade + 0.1f);
        done->OnClickNothanks();
        ASSERT_TRUE(s.harness.StepUntil(
            [d, chapter3] { return d->Page(1) != chapter3 && d->ContinueButton()->activeInHierarchy(); }, 15.0f));
        s.harness.StepSeconds(DiaryController::kContinueDelay + 0.1f);  // the controls come back
        ASSERT_EQ(UserData::CurrentLevel(), 4);

        EXPECT_TRUE(d->LeafBackButton()->activeInHierarchy());
        EXPECT_FALSE(d->LeafForwardButton()->activeInHierarchy());
        for (const Past& p : {Past{1, "story03", ""}, Past{2, "story02", "CameraScreenShot1"},
                              Past{3, "story01", "CameraScreenShot0"}}) {
            ASSERT_TRUE(d->LeafBack());
            EXPECT_FALSE(d->ContinueButton()->activeInHierarchy()) << "the ribbon is today's";
            ASSERT_TRUE(TurnDone(s, d));
            ExpectShown(d, p);
            EXPECT_TRUE(d->LeafForwardButton()->activeInHierarchy());
        }
        EXPECT_FALSE(d->LeafBack()) << "chapter 1 is the first page";
        EXPECT_FALSE(d->LeafBackButton()->activeInHierarchy());
        for (int back = 2; back >= 0; --back) {
            ASSERT_TRUE(d->LeafForward());
            ASSERT_TRUE(TurnDone(s, d));
            EXPECT_EQ(d->ChaptersBack(), back);
        }
        EXPECT_EQ(d->ShownPage(0), d->Page(0));
        EXPECT_EQ(d->ShownPage(1), d->Page(1));
        EXPECT_TRUE(d->ContinueButton()->activeInHierarchy());
    }
    // A new run on the same folder: the past is read back from the chapters and the photographs.
    test::HarnessOptions o;
    o.dataDir = data.path;
    test::StartedGame s(o);
    DiaryController* d = Home(s, 4);
    ASSERT_NE(d, nullptr);
    // Here the player taps the lavender ribbon on the left page's corner.
    for (const Past& p : {Past{1, "story03", ""}, Past{2, "story02", "CameraScreenShot1"}}) {
        GameObject* ribbon = d->LeafBackButton();
        ASSERT_TRUE(ribbon->activeInHierarchy());
        const Vec3 at = Camera::main(s.world())->WorldToScreenPoint(ribbon->transform()->position());
        s.harness.Tap(at.x, at.y);
        ASSERT_TRUE(d->IsLeafing() || d->ChaptersBack() == p.back) << "the tap did not turn the page";
        ASSERT_TRUE(TurnDone(s, d));
        ExpectShown(d, p);
    }
    // A swipe to the left over the book, as in the fashion book, comes a chapter forward.
    const Vec3 mid = Camera::main(s.world())->WorldToScreenPoint(d->transform()->position());
    s.harness.Press(mid.x + 60, mid.y);
    s.harness.Step();
    s.harness.Move(mid.x - 60, mid.y + 4);
    s.harness.Step();
    s.harness.Release(mid.x - 60, mid.y + 4);
    ASSERT_TRUE(TurnDone(s, d));
    EXPECT_EQ(d->ChaptersBack(), 1);
    // Leaving home while leafed back puts today's pages back in the book.
    d->gameObject()->SetActive(false);
    d->gameObject()->SetActive(true);
    EXPECT_EQ(d->ChaptersBack(), 0);
    EXPECT_EQ(d->ShownPage(1), d->Page(1));
}

}  // namespace
