// The diary on the fixed clock: the writing hand's timeline and the continue control.
#include "StoryFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/dressup/FlipMechanic.h"
#include "game/story/DiaryController.h"
#include "game/story/DiaryPage.h"
#include "game/story/DiaryScreen.h"
#include "game/story/GameController.h"
#include "game/story_base/FillText.h"

namespace pd::test {
namespace {

// Builds the diary screen on a bare controller and feeds it pages made by hand, so the timings
// follow from line lengths chosen in each test and not from chapter content.
class DiaryTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        World& w = h.world();
        gc = w.CreateGameObject("GameController")->AddComponent<game::GameController>();
        diary = game::DiaryScreen::Build(*gc);
        ASSERT_NE(diary, nullptr);
        diary->gameObject()->SetActive(true);
    }

    // A page whose lines have these lengths, each 100 canvas units wide (5 world units).
    game::DiaryPage* Page(const std::string& name, const std::vector<int>& lengths) {
        World& w = h.world();
        GameObject* go = w.CreateGameObject(name);
        auto* page = go->AddComponent<game::DiaryPage>();
        GameObject* cg = w.CreateGameObject("Canvas", go->transform());
        cg->AddComponent<RectTransform>();
        cg->AddComponent<Canvas>()->SetRenderMode(CanvasRenderMode::WorldSpace);
        cg->transform()->SetLocalScale({0.05f, 0.05f, 1});
        for (size_t i = 0; i < lengths.size(); ++i) {
            GameObject* lg = w.CreateGameObject("Line" + std::to_string(i), cg->transform());
            auto* rt = lg->AddComponent<RectTransform>();
            rt->SetSizeDelta({100, 20});
            // With the pivot at the left edge, a line's own position is where its writing begins.
            // The hand tests rely on this when they compare positions.
            rt->SetPivot({0, 0.5f});
            rt->SetAnchoredPosition({0, -40.0f * static_cast<float>(i)});
            lg->AddComponent<Text>()->SetText(std::string(static_cast<size_t>(lengths[i]), 'a'));
            page->_allText.push_back(lg->AddComponent<game::FillText>());
        }
        page->ChangeLanguageData();
        return page;
    }

    // The same with the camera that draws its picture.
    game::DiaryPage* DrawnPage(const std::string& name) {
        game::DiaryPage* page = Page(name, {5});
        GameObject* cam = h.world().CreateGameObject("PageCamera", page->transform());
        page->_camera = cam->AddComponent<Camera>();
        // The camera starts switched off, and the picture test below expects such a page to have
        // no texture until a turn or UpdateTexture asks for one.
        cam->SetActive(false);
        return page;
    }

    game::GameController* gc = nullptr;
    game::DiaryController* diary = nullptr;
};

TEST_F(DiaryTest, TwentyAndThirtyUnitLinesTakeHalfOneHalfOneAndAHalfSecondsThenTheHandReturns) {
    // The left page has no lines, so the whole timeline belongs to the right one.
    game::DiaryPage* left = Page("Left", {});
    game::DiaryPage* right = Page("Right", {20, 30});
    diary->InitDiary({left, right});
    EXPECT_EQ(diary->Hand()->position(), diary->_defaultHandPos);

    float t0 = Now();
    right->StartShowText();
    // Times count from t0. The small tolerance absorbs rounding in the summed clock, and the
    // second argument is a time limit that keeps a stalled clock from hanging the test.
    auto at = [&](float t) { h.StepUntil([&] { return Now() >= t0 + t - 1e-4f; }, t + 1); };
    struct Mark {
        float t;
        bool writing;
    };
    // The marks fall inside the phases: travel until 0.5, 20 characters until 1.5, travel until
    // 2.0, 30 characters until 3.5, then the return until 4.0. That is 20 characters a second.
    for (Mark m : std::vector<Mark>{{0.25f, false}, {1.0f, true}, {1.75f, false}, {2.75f, true}, {3.75f, false}}) {
        at(m.t);
        EXPECT_EQ(diary->IsWriting(), m.writing) << "at " << m.t;
    }
    // Cleared at 3.75 s, so the message found at 4.1 but not at 3.9 must have been logged between
    // those two moments.
    h.ClearLog();
    at(3.9f);
    EXPECT_FALSE(h.LogContains("Continue Story")) << "the hand takes 0.5 s to return";
    at(4.1f);
    EXPECT_TRUE(h.LogContains("Continue Story"));
}

TEST_F(DiaryTest, HandArrivalsFollowTheLines) {
    game::DiaryPage* right = Page("Right", {20, 30});
    diary->InitDiary({Page("Left", {}), right});
    h.Step();  // the lines take their places on the page
    auto start = [&](int i) { return right->Lines()[static_cast<size_t>(i)].Get()->transform()->position(); };
    auto end = [&](int i) { return right->Lines()[static_cast<size_t>(i)].Get()->GetPath().Destination; };
    // Confirms the geometry first: 100 canvas units times 0.05 is 5 world units, from the line's
    // position to the end of its path.
    EXPECT_NEAR(end(0).x - start(0).x, 5.0f, 1e-3f);

    float t0 = Now();
    right->StartShowText();
    auto at = [&](float t) { h.StepUntil([&] { return Now() >= t0 + t - 1e-4f; }, t + 1); };
    // Within a quarter unit: the writing hand covers 5 units a second, so that is 0.05 s.
    auto near = [](Vec3 a, Vec3 b) { return std::abs(a.x - b.x) < 0.25f && std::abs(a.y - b.y) < 0.25f; };
    // Samples lie just after an arrival or just before a line ends. On the first line, 5 units in
    // 1 s, 0.02 s is 0.1 unit, well within the quarter unit allowed.
    at(0.5f + 0.02f);
    EXPECT_TRUE(near(diary->Hand()->position(), start(0)));
    at(1.5f - 0.02f);
    EXPECT_TRUE(near(diary->Hand()->position(), end(0)));
    at(2.0f + 0.02f);
    EXPECT_TRUE(near(diary->Hand()->position(), start(1)));
    // The second line covers the same 5 units in 1.5 s, so here the hand is about 0.07 unit short
    // of the end.
    at(3.5f - 0.02f);
    EXPECT_TRUE(near(diary->Hand()->position(), end(1)));
    at(4.0f + 0.05f);
    EXPECT_TRUE(near(diary->Hand()->position(), diary->_defaultHandPos));
}

TEST_F(DiaryTest, DisablingTheContinueControlCancelsThePendingEnableAfterAFlip) {
    diary->InitDiary({Page("Left", {}), Page("Right", {5})});
    // The flip without an animator clip ends at once; the control is due 1.5 s later.
    diary->_flipMechanic = nullptr;
    diary->ShowNextStory({Page("NextLeft", {}), Page("NextRight", {5})});
    h.StepSeconds(0.5f);
    // Comes 0.5 s into the 1.5 s wait. The check at 2.5 s is well past the due time, so an enable
    // that was still pending would show.
    diary->EnableContinueStory(false);
    h.StepSeconds(2.0f);
    EXPECT_FALSE(diary->ContinueButton()->activeSelf());

    // A second turn shows that the cancel affected only the earlier wait: the control is off at
    // 1.4 s and on at 1.6 s, either side of 1.5.
    diary->ShowNextStory({Page("ThirdLeft", {}), Page("ThirdRight", {5})});
    h.StepSeconds(1.4f);
    EXPECT_FALSE(diary->ContinueButton()->activeSelf());
    h.StepSeconds(0.2f);
    EXPECT_TRUE(diary->ContinueButton()->activeSelf());
}

// Only the turning page shows a page's picture: it is drawn before the turn starts and
// given back when the turn is over, and a page is made without one.
TEST_F(DiaryTest, PagePicturesAreDrawnBeforeTheTurnAndGivenBackAfterIt) {
    game::DiaryPage* right = DrawnPage("Right");
    diary->InitDiary({DrawnPage("Left"), right});
    game::DiaryPage* nextLeft = DrawnPage("NextLeft");
    game::DiaryPage* nextRight = DrawnPage("NextRight");
    h.Step(3);
    // Steps have passed and the pages still have no picture, so simply being in the world or in
    // the diary does not draw one.
    for (game::DiaryPage* p : {right, nextLeft, nextRight}) EXPECT_EQ(p->Texture(), nullptr) << p->gameObject()->name();

    game::FlipMechanic* flip = diary->GetFlipMechanic();
    ASSERT_NE(flip, nullptr);
    diary->ShowNextStory({nextLeft, nextRight});
    EXPECT_FALSE(flip->IsFlipping) << "the turn waits for its pictures";
    ASSERT_TRUE(h.StepUntil([&] { return flip->IsFlipping; }, 0.5f));
    ASSERT_TRUE(right->TextureReady());
    ASSERT_TRUE(nextLeft->TextureReady());
    EXPECT_EQ(nextRight->Texture(), nullptr) << "not on the turning page";
    // The turning sheet has the old right page on one material and the new left page on the other,
    // which is why only those two need pictures.
    EXPECT_EQ(flip->_pageMaterial[0]->GetTexture("_MainTex"), right->Texture());
    EXPECT_EQ(flip->_pageMaterial[1]->GetTexture("_MainTex"), nextLeft->Texture());
    // Kept so that the texture itself can be asked about its pixels after the page has given it
    // up.
    auto shown = nextLeft->Texture();

    ASSERT_TRUE(h.StepUntil([&] { return !flip->IsFlipping; }, 2.0f));
    EXPECT_EQ(diary->Page(0), nextLeft);
    EXPECT_FALSE(shown->HoldsPixels()) << "given back once the turn is over";
    EXPECT_FALSE(nextLeft->TextureReady());

    // Drawn already (as the chapter flow does a moment before), the turn starts at once.
    game::DiaryPage* thirdLeft = DrawnPage("ThirdLeft");
    // After the first turn nextRight is the right page, so it and thirdLeft form the next turning
    // sheet. ThirdRight is not on it and can go without a picture.
    nextRight->UpdateTexture();
    thirdLeft->UpdateTexture();
    h.Step(3);
    diary->ShowNextStory({thirdLeft, DrawnPage("ThirdRight")});
    // Checked without a step in between, so the turn must have begun inside ShowNextStory.
    EXPECT_TRUE(flip->IsFlipping);
}

TEST_F(DiaryTest, ANarrationPathOutsideTheResourcesFolderIsRefusedByName) {
    // Four ways to break the path rule: climbing out, an absolute path, climbing out from inside a
    // folder, and an empty folder name.
    for (const char* path : {"../outside.ogg", "/tmp/narration.ogg", "Sounds/../../x.ogg", "Sounds//x.ogg"}) {
        SCOPED_TRACE(path);
        game::DiaryPage* page = Page("Right", {5});
        // Both languages get the same path, so the result does not depend on which one is
        // selected.
        page->_audioData = {path, path};
        h.ClearLog();
        page->StartShowText();
        EXPECT_TRUE(h.LogContains("Diary narration: bad resource path \"" + std::string(path) + "\""));
        EXPECT_TRUE(h.LogContains("Diary: no narration"));
        h.world().Destroy(page->gameObject());
        h.Step();
    }
}

}  // namespace
}  // namespace pd::test
