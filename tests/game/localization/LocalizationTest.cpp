// Language data, the start rule, the switch and the localized components.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/core/Session.h"
#include "game/core/UserData.h"
#include "game/localization/LanguageEvent.h"
#include "game/localization/Localization.h"
#include "game/localization/StaticText.h"
#include "game/localization/UITextLanguage.h"
#include "game/ui/SettingButton.h"
#include "game/ui/UiTypes.h"
#include "tests/harness/GameHarness.h"

namespace pd::test {
namespace {

using game::Configs;
using game::LanguageEvent;
using game::Localization;
using game::UserData;

// Owns one harness, session and interface at a time. Each test starts from an English boot; a test
// that needs another launch calls Boot again.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { Boot("en"); }
    // The world is cleared while the session and the interface still exist, so components are
    // destroyed with both around them; then the owners go in reverse order of creation. The check
    // on h lets this run twice, which the first test relies on.
    void TearDown() override {
        if (h) h->world().Clear();
        ui.reset();
        session.reset();
        h.reset();
    }
    // Takes the previous launch down in the same order as TearDown before building the next.
    // Passing the same dataDir to two boots carries the stored language from one to the other.
    void Boot(const std::string& lang, std::filesystem::path dataDir = {}) {
        if (h) h->world().Clear();
        ui.reset();
        session.reset();
        h.reset();
        HarnessOptions o;
        o.lang = lang;
        o.dataDir = dataDir;
        h = std::make_unique<GameHarness>(o);
        session = std::make_unique<game::Session>(h->host());
        game::RegisterUiTypes();
        ui = std::make_unique<UISystem>(h->world());
        game::InstallUiResources(*ui);
    }
    // Puts LanguageEvent on the object before Localization and steps one frame, so the returned
    // component has been through its first frame.
    Localization* MakeLocalization() {
        GameObject* g = h->world().CreateGameObject("Localization");
        g->AddComponent<LanguageEvent>();
        auto* l = g->AddComponent<Localization>();
        h->Step();
        return l;
    }
    std::unique_ptr<GameHarness> h;
    std::unique_ptr<game::Session> session;
    std::unique_ptr<UISystem> ui;
};

TEST_F(LocalizationTest, AVietnameseDeviceStartsInVietnameseUntilThePlayerSwitches) {
    // The process id keeps test processes running side by side apart, and the removal clears what
    // an earlier process with the same id may have left.
    auto dir = std::filesystem::temp_directory_path() / ("pd-loc-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Boot("vi", dir);
    MakeLocalization();
    EXPECT_EQ(UserData::LanguageId(), 1);
    EXPECT_EQ(Localization::Instance()->GetStr(game::TextId::SETTINGS), "Cài đặt");

    // The player switches to English by hand in the settings view.
    GameObject* b = h->world().CreateGameObject("Language");
    // The state is set before the step, so the button already is the language button when its
    // first frame runs.
    b->AddComponent<game::SettingButton>()->state = Configs::SETTING_BUTTON::LANGUAGE;
    h->Step();
    b->GetComponent<game::SettingButton>()->OnClickBtn();
    // The click turns 1 (Vietnamese) into 0 (English) and also sets CheckLanguage to 1. That mark
    // is what makes the next boot keep 0 although the device still says "vi".
    EXPECT_EQ(UserData::LanguageId(), 0);
    EXPECT_EQ(UserData::CheckLanguage(), 1);

    Boot("vi", dir);  // a later start on the same device
    MakeLocalization();
    EXPECT_EQ(UserData::LanguageId(), 0);
    // Called by hand so that the harness is gone before its folder is deleted. The framework calls
    // it again afterwards and finds nothing left to release.
    TearDown();
    std::filesystem::remove_all(dir);
}

// The first argument is the mark of a choice by hand, the second the stored id. With mark 0 the
// device decides: stored 0 on "vi" gives 1. With mark 1 the stored id wins: 0 on "vi" stays 0.
TEST(LocalizationRules, StartLanguage) {
    EXPECT_EQ(Localization::StartLanguage(0, 0, "vi"), 1);
    EXPECT_EQ(Localization::StartLanguage(0, 1, "en"), 0);
    EXPECT_EQ(Localization::StartLanguage(1, 0, "vi"), 0);
    EXPECT_EQ(Localization::StartLanguage(1, 1, "en"), 1);
}

TEST_F(LocalizationTest, GetStrGoesByPositionNotByTextId) {
    Localization* l = MakeLocalization();
    EXPECT_EQ(l->GetStr(game::TextId::DAY), "Day");
    Localization::LanguageList t;
    // Ids run down from 100 to 88, so no id equals a position. Position 12 holds id 88 and "en12";
    // a search for id 12 would find no row.
    for (int i = 0; i < 13; ++i)
        t.languageData.push_back({100 - i, {"en" + std::to_string(i), "vi" + std::to_string(i)}});
    l->SetTable(t);
    EXPECT_EQ(l->GetStr(12), "en12");
    UserData::SetLanguageId(1);
    EXPECT_EQ(l->GetStr(12), "vi12");
    // One past the last row gives an empty string.
    EXPECT_EQ(l->GetStr(13), "");
}

TEST_F(LocalizationTest, ALanguageWithoutTextsFallsBackToTheOtherAndSaysSo) {
    Localization* l = MakeLocalization();
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> rows;
        int lang;
        std::string shown;  // position 0
        const char* logged;
    };
    // A missing second string and an empty one must count alike. With {"Day", ""} and language 1,
    // position 0 shows "Day" and both positions are reported as lacking text.
    const Case cases[] = {
        {"Vietnamese empty", {{"Day", ""}, {"Claim", ""}}, 1, "Day", "language 1 has no text at 2 of its 2 positions"},
        {"Vietnamese missing", {{"Day"}, {"Claim"}}, 1, "Day", "language 1 has no text at 2 of its 2 positions"},
        {"English empty", {{"", "Ngày"}, {"", "Nhận"}}, 0, "Ngày", "language 0 has no text at 2 of its 2 positions"},
        {"no texts at all", {}, 0, "", "holds no texts; every label is blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Localization::LanguageList t;
        for (const auto& r : c.rows) t.languageData.push_back({0, r});
        // Cleared for each case, as the first two expect the same message and the second could
        // otherwise pass on the first one's line.
        h->ClearLog();
        l->SetTable(t);
        UserData::SetLanguageId(c.lang);
        EXPECT_EQ(l->GetStr(0), c.shown);
        EXPECT_TRUE(h->LogContains(c.logged));
    }
}

TEST_F(LocalizationTest, TheShippedTableHasBothLanguagesEverywhere) {
    Localization* l = MakeLocalization();
    const auto& rows = l->langArr().languageData;
    // Keeps the loop below from passing on an empty or nearly empty table.
    ASSERT_GT(rows.size(), 20u);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Must stop the test on failure, because the next two lines index both strings.
        ASSERT_EQ(rows[i].stringData.size(), 2u) << i;
        EXPECT_FALSE(rows[i].stringData[0].empty()) << i;
        EXPECT_FALSE(rows[i].stringData[1].empty()) << i;
    }
    UserData::SetLanguageId(1);
    EXPECT_EQ(l->GetStr(game::TextId::DAY), "Ngày");
}

// The first input is valid JSON with a number where a string belongs, and the error has to name
// the row and field. "nope" is no JSON at all; "[]" is JSON, but of the wrong shape at the top.
TEST(LocalizationRules, ATableThatIsNotATableIsRefusedWithItsField) {
    Localization::LanguageList out;
    std::string err;
    EXPECT_FALSE(Localization::ParseTable("{\"languageData\":[{\"textId\":1,\"stringData\":[3]}]}", out, &err));
    EXPECT_NE(err.find("languageData[0].stringData"), std::string::npos);
    EXPECT_FALSE(Localization::ParseTable("nope", out, &err));
    EXPECT_FALSE(Localization::ParseTable("[]", out, &err));
}

TEST(LocalizationRules, LinePaths) {
    using T = Configs::LOCALIZE_TYPE;
    EXPECT_EQ(Localization::LinePath(T::EMOTE, 7, 1), "BoxChatLocalizeData/Emote/Emote07");
    EXPECT_EQ(Localization::LinePath(T::EMOTE, 10, 1), "BoxChatLocalizeData/Emote/Emote10");
    for (int level : {3, 13, 23})
        EXPECT_EQ(Localization::LinePath(T::STORY, 5, Configs::StoryIdForLevel(level)),
                  "BoxChatLocalizeData/Story/Story03/Story05");
    EXPECT_EQ(Localization::LinePath(T::STORY, 12, 10), "BoxChatLocalizeData/Story/Story10/Story12");
    EXPECT_EQ(Localization::LinePath(T::SELLECT, 1, 1), "BoxChatLocalizeData/Sellect/Sellect01");
    EXPECT_EQ(Localization::LinePath(T::SCRIPTED_EVENT, 2, 1), "BoxChatLocalizeData/ScriptedEvent/ScriptedEvent02");
    EXPECT_EQ(Localization::LinePath(T::BATTLE, 9, 1), "BoxChatLocalizeData/Battle/Battle09");
}

TEST_F(LocalizationTest, SpeechBubbleLinesComeInTheCurrentLanguageOrNotAtAll) {
    Localization* l = MakeLocalization();
    UserData::SetLanguageId(1);
    auto line = l->GetBoxChatLocalizeData(Configs::LOCALIZE_TYPE::EMOTE, 7);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->TextData, "Mặc cái này trông tuyệt quá!");
    EXPECT_FALSE(l->GetBoxChatLocalizeData(Configs::LOCALIZE_TYPE::EMOTE, 99).has_value());
    // Bubble lines have no fallback to the other language, unlike GetStr: an id without a text
    // gives no value.
    UserData::SetLanguageId(5);
    EXPECT_FALSE(l->GetBoxChatLocalizeData(Configs::LOCALIZE_TYPE::EMOTE, 7).has_value());
}

// Listeners run even when the id does not change, so a listener must cope with being called for
// the language it already shows.
TEST_F(LocalizationTest, ChangeLanguageWithTheSameIdStillTriggers) {
    MakeLocalization();
    int calls = 0;
    Connection c = LanguageEvent::OnChange(nullptr, [&] { ++calls; });
    Localization::ChangeLanguage(UserData::LanguageId());
    Localization::ChangeLanguage(UserData::LanguageId());
    EXPECT_EQ(calls, 2);
    c.Disconnect();
    // A real change this time, from 0 to 1; the count staying at 2 shows that the disconnect took
    // effect.
    Localization::ChangeLanguage(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(LocalizationTest, AHiddenLabelFollowsTheSwitch) {
    MakeLocalization();
    GameObject* g = h->world().CreateGameObject("Label");
    // Inactive while it is put together, so the label has its text id before it first becomes
    // active.
    g->SetActive(false);
    auto* text = g->AddComponent<Text>();
    auto* label = g->AddComponent<game::UITextLanguage>();
    label->SetTextId(game::TextId::RETRY);
    g->SetActive(true);
    h->Step();
    EXPECT_EQ(text->text(), "Retry");
    g->SetActive(false);
    // The label is updated while its object is inactive, so its listening must not end when the
    // object is hidden.
    Localization::ChangeLanguage(1);
    EXPECT_EQ(text->text(), "Thử lại");
    g->SetActive(true);
    EXPECT_EQ(text->text(), "Thử lại");
}

TEST_F(LocalizationTest, AStaticTextWithoutDataNeverChangesNorListens) {
    MakeLocalization();
    GameObject* g = h->world().CreateGameObject("Static");
    auto* text = g->AddComponent<Text>();
    text->SetText("authored");
    g->AddComponent<game::StaticText>();
    h->Step();
    Localization::ChangeLanguage(1);
    EXPECT_EQ(text->text(), "authored");
    // Unchanged text alone could also come from a listener that does nothing; the count shows that
    // none was registered.
    EXPECT_EQ(LanguageEvent::Manager()->ListenerCount(), 0u);
}

// No MakeLocalization here, so the world has no LanguageEvent: subscribing logs an error and
// returns an unconnected Connection.
TEST_F(LocalizationTest, WithoutAManagerAnErrorIsLoggedAndNothingListens) {
    EXPECT_FALSE(LanguageEvent::OnChange(nullptr, [] {}).Connected());
    EXPECT_TRUE(h->LogContains("LanguageEvent"));
    LanguageEvent::TriggerChange();  // nothing to call, no crash
}

}  // namespace
}  // namespace pd::test
