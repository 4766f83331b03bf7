// The authored chapters and the selection screen load cleanly from the build's resources, hold
// what the story flow needs, and a missing or broken chapter is one clear line, not a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/UserData.h"
#include "game/localization/Localization.h"
#include "game/story/ChatBox.h"
#include "game/story/DiaryPage.h"
#include "game/story/FillText.h"
#include "game/story/GameController.h"
#include "game/dressup/ModelController.h"
#include "game/story/PaperTear.h"
#include "game/story/ScriptedItem.h"
#include "game/story/SelectModel.h"
#include "game/story/StoryData.h"
#include "game/story/StoryTypes.h"
#include "game/core/GameBoot.h"
#include "tests/harness/GameHarness.h"

namespace pd::test {
namespace {

using ST = game::ScriptedEvent::SCRIPT_TYPE;

class ChapterContentTest : public ::testing::Test {
protected:
    GameHarness h;
    game::Session session{h.host()};
    void SetUp() override {
        game::RegisterStoryTypes();
        game::Localization::RegisterType();
        h.world().CreateGameObject("UserData")->AddComponent<game::UserData>();
        h.world().CreateGameObject("Localization")->AddComponent<game::Localization>();
        h.Step();
        h.ClearLog();
    }
    bool AnyError() const {
        for (const auto& l : h.logLines())
            if (l.find("rror") != std::string::npos || l.find("arning") != std::string::npos) return true;
        return false;
    }
};

TEST_F(ChapterContentTest, ChaptersOneToThreeHoldAFullChapter) {
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE("Stories/Story" + std::to_string(id));
        game::UserData::SetCurrentLevel(id);
        std::string err;
        GameObject* g = Resources::Instantiate(h.world(), "Stories/Story" + std::to_string(id), nullptr, &err);
        ASSERT_NE(g, nullptr) << err;
        h.Step();
        auto* story = g->GetComponent<game::StoryData>();
        ASSERT_NE(story, nullptr);
        EXPECT_FALSE(AnyError()) << h.logLines().front();
        // Script: at least six events, mixing the kinds, every acting event with a target.
        const auto& script = story->_scriptedEvent;
        EXPECT_GE(script.size(), 6u);
        int bubbles = 0, moves = 0, jumps = 0, fades = 0, wobbles = 0;
        for (const auto& e : script) {
            if (e.ScriptType == ST::DELAY) continue;
            GameObject* t = e.Target.Get();
            ASSERT_NE(t, nullptr);
            if (auto* b = t->GetComponent<game::ChatBox>()) {
                ++bubbles;
                EXPECT_FALSE(e.IsInstant);
                EXPECT_GT(b->LastCharIndex(), 0) << t->name() << " has no line";
            }
            if (auto* a = t->GetComponent<game::ScriptedItem>()) {
                fades += (e.ScriptType == ST::START && a->_startType == game::ScriptedItem::START_TYPE::FADE) ||
                         (e.ScriptType == ST::END && a->_endType == game::ScriptedItem::END_TYPE::FADE);
                wobbles += e.IsJiggling || (e.ScriptType == ST::START && a->_startType == game::ScriptedItem::START_TYPE::JIGGLE);
            }
            moves += e.ScriptType == ST::MOVE;
            jumps += e.ScriptType == ST::JUMP;
        }
        EXPECT_GE(bubbles, 3);
        EXPECT_GE(moves, 1);
        EXPECT_GE(jumps, 1);
        EXPECT_GE(fades, 1);
        EXPECT_GE(wobbles, 1);
        // Optional actors start hidden; goal line in both languages; four sets that exist.
        for (Transform* c : story->_misc.Get()->transform()->children()) EXPECT_FALSE(c->gameObject()->activeSelf());
        ASSERT_EQ(story->_textGoalData.size(), 2u);
        EXPECT_NE(story->_textGoalData[0], story->_textGoalData[1]);
        EXPECT_NE(story->IconGoal(), nullptr);
        ASSERT_EQ(story->WearableSets().size(), 4u);
        for (const auto& set : story->WearableSets()) EXPECT_NE(Resources::LoadTemplate(h.world(), set), nullptr) << set;
        // Two pages; the written one has two to four lines in each language and narration for both.
        auto pages = story->GetPageData();
        ASSERT_EQ(pages.size(), 2u);
        ASSERT_NE(pages[0], nullptr);
        ASSERT_NE(pages[1], nullptr);
        ASSERT_EQ(pages[1]->_diaryTextDataHolder.size(), 2u);
        for (auto& holder : pages[1]->_diaryTextDataHolder) {
            ASSERT_NE(holder.Get(), nullptr);
            auto lines = holder.Get()->GetComponentsInChildren<game::FillText>(true);
            EXPECT_GE(lines.size(), 2u);
            EXPECT_LE(lines.size(), 4u);
        }
        EXPECT_EQ(pages[1]->_audioData.size(), 2u);
        h.world().Destroy(g);
        h.Step();
    }
}

TEST_F(ChapterContentTest, SelectionScreenHasFourCardsWithBubblesAndADialogue) {
    std::string err;
    GameObject* g = Resources::Instantiate(h.world(), "Stories/SelectModel", nullptr, &err);
    ASSERT_NE(g, nullptr) << err;
    h.Step();
    EXPECT_FALSE(AnyError());
    auto* s = g->GetComponent<game::SelectModel>();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->_listModel.size(), 4u);
    ASSERT_EQ(s->_textPickme.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_NE(s->_listModel[i].Get(), nullptr);
        EXPECT_EQ(s->_listModel[i].Get()->Index(), static_cast<int>(i));
        EXPECT_NE(s->_listModel[i].Get()->GetModel(), nullptr);
        EXPECT_GT(s->_textPickme[i].Get()->LastCharIndex(), 0);
    }
    EXPECT_GE(s->_scriptedEvent.size(), 2u);
    for (const auto& e : s->_scriptedEvent) {
        ASSERT_NE(e.Target.Get(), nullptr);
        EXPECT_GT(e.Target.Get()->GetComponent<game::ChatBox>()->LastCharIndex(), 0);
    }
}

TEST_F(ChapterContentTest, VietnameseLinesLoadForTheVietnamesePlayer) {
    game::UserData::SetLanguageId(1);
    GameObject* g = Resources::Instantiate(h.world(), "Stories/Story1");
    ASSERT_NE(g, nullptr);
    h.Step();
    auto* story = g->GetComponent<game::StoryData>();
    EXPECT_EQ(story->GetTextGoal(), story->_textGoalData[1]);
    for (const auto& e : story->_scriptedEvent) {
        if (e.Target && e.Target.Get()->GetComponent<game::ChatBox>()) {
            EXPECT_GT(e.Target.Get()->GetComponent<game::ChatBox>()->LastCharIndex(), 0);
        }
    }
}

// A chapter that is missing, not JSON, or whose root is not a chapter: one line naming the file,
// and the player stays on the home diary with no chapter.
TEST(ChapterLoadTest, MissingOrBrokenChapterIsOneLineNamingIt) {
    auto dir = std::filesystem::temp_directory_path() / ("pd_story_bad_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Stories");
    std::ofstream(dir / "Stories/NotJson.json") << "{ \"name\": \"Story\", ";
    std::ofstream(dir / "Stories/NoChapter.json") << R"({"name":"Story","components":[]})";
    HarnessOptions o;
    o.resourcesDir = dir;
    GameHarness h(o);
    game::Session session{h.host()};
    game::RegisterStoryTypes();
    h.world().CreateGameObject("UserData")->AddComponent<game::UserData>();
    auto* gc = h.world().CreateGameObject("GameController")->AddComponent<game::GameController>();
    h.Step();
    for (const char* path : {"Stories/Missing", "Stories/NotJson", "Stories/NoChapter"}) {
        SCOPED_TRACE(path);
        h.ClearLog();
        gc->_testStory = path;
        gc->LoadStoryDiary();
        h.Step();
        EXPECT_EQ(gc->CurrentStory(), nullptr);
        int naming = 0;
        for (const auto& l : h.logLines()) naming += l.find(path) != std::string::npos;
        EXPECT_EQ(naming, 1);
        EXPECT_EQ(h.logLines().size(), 1u);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pd::test
