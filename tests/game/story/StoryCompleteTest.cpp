// The completion pop-up on the fixed clock: fireworks, the late decline, the two pay-outs.
#include "StoryFixture.h"

#include <unistd.h>

#include <filesystem>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SFXManager.h"
#include "game/story/SparkBurst.h"
#include "game/story/StoryComplete.h"
#include "tests/game/core/CoreFixture.h"

namespace pd::test {
namespace {

// Runs the pop-up with real particle systems and buttons, but with ads answered by the base
// fixture. Tests open it with Open and then move along its timeline with At, whose times count
// from the latest opening.
class StoryCompleteTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        World& w = h.world();
        GameObject* root = w.CreateGameObject("StoryComplete");
        view = root->AddComponent<game::StoryComplete>();
        view->_btnAds = w.CreateGameObject("BtnAds", root->transform());
        view->_btnNothanks = w.CreateGameObject("BtnNothanks", root->transform())->AddComponent<CanvasGroup>();
        view->_iconDiamon = w.CreateGameObject("Icon", root->transform());
        for (int i = 0; i < 3; ++i) {
            auto* p =
                w.CreateGameObject("Firework" + std::to_string(i), root->transform())->AddComponent<ParticleSystem>();
            // With neither autoplay nor looping, a system found playing was started by the view.
            p->playOnAwake = false;
            p->looping = false;
            view->_fireWork.push_back(p);
            fireworks.push_back(p);
        }
        // A starting balance other than zero shows that a reward is added to the coins: 40 becomes
        // 140 after a decline and 340 after an ad.
        game::UserData::SetCoin(40);
        h.Step();
    }

    // Steps to `t` seconds after the opening.
    void At(float t) {
        // The small allowance keeps float rounding from costing one more step when the clock lands
        // on the target. The clock only moves forward, so times within one opening must be asked
        // for in rising order.
        h.StepUntil([&] { return Now() >= opened + t - 1e-4f; }, t + 1);
    }

    void Open() {
        // No step runs between showing the view and reading the clock, so time 0 is the moment of
        // OnShow itself.
        view->OnShow();
        opened = Now();
    }

    game::StoryComplete* view = nullptr;
    std::vector<ParticleSystem*> fireworks;
    float opened = 0;
};

TEST_F(StoryCompleteTest, FireworksGoOffEveryHalfSecondAndPayingCancelsTheRest) {
    Open();
    const float times[] = {0.5f, 1.0f, 1.5f};
    for (int i = 0; i < 3; ++i) {
        At(times[i] - 0.05f);
        EXPECT_EQ(view->FireworksPlayed(), i) << "before " << times[i];
        At(times[i] + 0.02f);
        EXPECT_EQ(view->FireworksPlayed(), i + 1) << "at " << times[i];
        EXPECT_TRUE(fireworks[static_cast<size_t>(i)]->isPlaying());
    }

    // Opening again restarts the count from 0. Payment at 0.75 s falls between the first firework
    // at 0.5 s and the second at 1.0 s, and by 2.0 s both later times have passed, so a count of 1
    // means they were cancelled.
    Open();
    At(0.75f);
    view->ReceiveCoin(300);
    At(2.0f);
    EXPECT_EQ(view->FireworksPlayed(), 1) << "paying out at 0.75 s leaves the last two unplayed";
}

// The amount counts up from 0 and rests on 100 within 0.8 s; paying out jumps to the paid
// amount at once. Each firework also bursts its sparks in the interface, which fade within
// about 1.4 s, so a pop-up on the screen overlay shows them.
TEST_F(StoryCompleteTest, TheAmountCountsUpAndEachFireworkBurstsSparksThatFade) {
    Text* amount = h.world().CreateGameObject("Reward", view->transform())->AddComponent<Text>();
    view->_textReward = amount;
    // Only the first firework gets a burst, so the later two cannot add sparks to the numbers
    // checked below.
    auto* burst = fireworks[0]->gameObject()->AddComponent<game::SparkBurst>();
    Open();
    At(0.3f);
    int mid = std::stoi(amount->text());
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 100);
    // The count-up ends at 0.8 s, so this looks at 0.82 s, when the sparks from 0.5 s are 0.32 s
    // old and none has faded yet.
    At(game::StoryComplete::kCountUpTime + 0.02f);
    EXPECT_EQ(amount->text(), "100");
    EXPECT_EQ(burst->LiveSparks(), burst->_count);  // the first went off at 0.5 s
    At(2.2f);
    EXPECT_EQ(burst->LiveSparks(), 0);

    Open();
    // Payment comes while the count is still running. The last check, at 1.0 s, is past the 0.8 s
    // the count would have taken, so a leftover count-up would have overwritten the 300 by then.
    At(0.2f);
    view->ReceiveCoin(300);
    h.Step();
    EXPECT_EQ(amount->text(), "300");
    At(1.0f);
    EXPECT_EQ(amount->text(), "300");  // the count-up does not come back
}

// Three stars pop onto the photograph 0.35 s, 0.65 s and 0.95 s after the opening, each with
// its own chime in order, without drawing from the game's seeded random numbers; paying before
// the reveal is over shows the rest at once, and the next opening starts from empty slots.
TEST_F(StoryCompleteTest, ThreeStarsPopInTurnWithTheirOwnChimesAndPayingShowsTheRest) {
    // mkdtemp writes the unique name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/pd_stars_XXXXXX";
    std::filesystem::path dir = mkdtemp(tmpl);
    std::vector<AudioClipPtr> chimes;
    for (int i = 0; i < 3; ++i) {
        WriteWav(dir / ("star" + std::to_string(i) + ".wav"), 0.3);
        chimes.push_back(h.audio().LoadClip((dir / ("star" + std::to_string(i) + ".wav")).string()));
    }
    h.world().CreateGameObject("SFX")->AddComponent<game::SFXManager>()->SetClips({}, {}, chimes);
    // Compares file names without extension, which is why each chime is written to a file of its
    // own: the name tells which one is sounding. Voices may have no clip, so that is tested first.
    auto playing = [&](const std::string& name) {
        for (auto& v : h.audio().Voices())
            if (v.clip && std::filesystem::path(v.clip->Path()).stem() == name) return true;
        return false;
    };
    std::vector<Transform*> stars;
    for (int i = 0; i < 3; ++i) {
        auto* img = h.world().CreateGameObject("Star" + std::to_string(i), view->transform())->AddComponent<Image>();
        view->_stars.push_back(img);
        stars.push_back(img->transform());
    }
    view->_fireWork.clear();  // particles draw from the seeded stream; the stars must not
    Random::Seed(11);
    // Takes the first number that seed 11 gives, then seeds again to rewind the stream. If the
    // reveal draws nothing, the draw after it returns this same number; a single draw by the stars
    // would shift the stream and give another.
    const int untouched = Random::Range(0, 1 << 30);
    Random::Seed(11);

    Open();
    for (int i = 0; i < 3; ++i) {
        const float at = game::StoryComplete::kStarFirst + game::StoryComplete::kStarStep * static_cast<float>(i);
        // Looks 0.03 s either side of each star's time, for example 0.32 s and 0.38 s for the
        // first. The chime lasts 0.3 s, so it is still sounding at the second look.
        At(at - 0.03f);
        EXPECT_EQ(view->StarsShown(), i) << "before " << at;
        EXPECT_FLOAT_EQ(stars[static_cast<size_t>(i)]->localScale().x, 0.0f);
        At(at + 0.03f);
        EXPECT_EQ(view->StarsShown(), i + 1) << "at " << at;
        EXPECT_GT(stars[static_cast<size_t>(i)]->localScale().x, 0.0f);
        EXPECT_TRUE(playing("star" + std::to_string(i)));
    }
    At(1.4f);
    for (Transform* t : stars) EXPECT_NEAR(t->localScale().x, 1.0f, 1e-3f);
    EXPECT_EQ(Random::Range(0, 1 << 30), untouched);

    Open();
    h.Step();
    for (Transform* t : stars) EXPECT_FLOAT_EQ(t->localScale().x, 0.0f) << "a new opening starts empty";
    // At 0.5 s the first star, due at 0.35 s, is out and the second, due at 0.65 s, is not, so
    // payment has two stars left to reveal.
    At(0.5f);
    ASSERT_EQ(view->StarsShown(), 1);
    view->ReceiveCoin(300);
    h.Step();
    EXPECT_EQ(view->StarsShown(), 3);
    for (Transform* t : stars) EXPECT_NEAR(t->localScale().x, 1.0f, 1e-3f);
    // With an error code, a failed clean-up is not thrown and cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(StoryCompleteTest, DeclineWorksOnlyAfterTwoAndAHalfSecondsAndPaysAHundredWithAnInterstitial) {
    Open();
    // A press at 2.4 s must be ignored, not remembered: the ads button is still there at 2.45 s,
    // and the same press at 2.55 s hides both buttons at once.
    At(2.4f);
    view->OnClickNothanks();
    At(2.45f);
    EXPECT_TRUE(view->AdsButton()->activeSelf()) << "the decline is not pressable yet";
    At(2.55f);
    ASSERT_TRUE(view->NothanksButton()->interactable());
    view->OnClickNothanks();
    float paid = Now();
    EXPECT_FALSE(view->AdsButton()->activeSelf());
    EXPECT_FALSE(view->NothanksButton()->gameObject()->activeSelf());

    // The wait ends on the first change of the balance, which gives the moment of payment: 1.0 s
    // after the press, with the interstitial following 1.2 s later.
    h.StepUntil([&] { return game::UserData::Coin() != 40; }, 3);
    EXPECT_NEAR(Now() - paid, 1.0f, 0.03f);
    EXPECT_EQ(game::UserData::Coin(), 140);
    h.StepUntil([&] { return !interstitials.empty(); }, 3);
    ASSERT_EQ(interstitials.size(), 1u);
    EXPECT_NEAR(interstitials[0] - paid, 2.2f, 0.03f) << "requested as the pop-up starts to close";
    h.StepSeconds(0.5f);
    EXPECT_FALSE(view->gameObject()->activeSelf());
}

TEST_F(StoryCompleteTest, AfterDecliningThePopUpClosesOnlyOnceTheInterstitialHasGone) {
    // Replaces the fixture's handler, which only records the request, with one that also reports
    // an ad on screen. It must still record the time, because the wait below watches that list.
    ads->showInterstitial = [this] {
        interstitials.push_back(Now());
        ads->showingAds = true;
    };
    Open();
    At(2.6f);
    view->OnClickNothanks();
    h.StepUntil([&] { return !interstitials.empty(); }, 3);
    // Without an ad the pop-up is gone within 0.5 s of the request, so being open after 2 s shows
    // that it is waiting for the ad to end.
    h.StepSeconds(2.0f);
    EXPECT_TRUE(view->gameObject()->activeSelf()) << "the diary's turn would play under the ad";
    ads->showingAds = false;
    h.StepSeconds(0.5f);
    EXPECT_FALSE(view->gameObject()->activeSelf());
}

TEST_F(StoryCompleteTest, TheAdPathPaysThreeHundredWithoutAnInterstitialAndAFailedAdPaysNothing) {
    Open();
    // The failed ad comes first because a paid one closes the pop-up. The three seconds after each
    // press leave time for a payment and a close, so an unchanged 40 means that no reward was on
    // its way.
    rewardedResult = false;
    view->OnClickAds();
    h.StepSeconds(3);
    EXPECT_EQ(game::UserData::Coin(), 40);
    EXPECT_TRUE(view->AdsButton()->activeSelf()) << "both buttons stay after a failed ad";

    rewardedResult = true;
    view->OnClickAds();
    h.StepSeconds(3);
    EXPECT_EQ(rewardedRequests, 2);
    EXPECT_EQ(game::UserData::Coin(), 340);
    EXPECT_TRUE(interstitials.empty());
    EXPECT_FALSE(view->gameObject()->activeSelf());
}

}  // namespace
}  // namespace pd::test
