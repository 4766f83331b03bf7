// The authored chapters and the selection screen load cleanly from the build's resources, hold
// what the story flow needs, and a missing or broken chapter is one clear line, not a crash.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Session.h"
#include "game/core/UserData.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"
#include "game/localization/Localization.h"
#include "game/story/DiaryPage.h"
#include "game/story/GameController.h"
#include "game/story/PaperTear.h"
#include "game/story/ScriptedItem.h"
#include "game/story/SelectModel.h"
#include "game/story/StoryData.h"
#include "game/story/StoryTypes.h"
#include "game/story_base/ChatBox.h"
#include "game/story_base/FillText.h"
#include "tests/game/core/GameFakes.h"
#include "tests/harness/GameHarness.h"

namespace pd::test {
namespace {

using ST = game::ScriptedEvent::SCRIPT_TYPE;

// Holds a world in which authored content can load: the harness, a session on its host, the
// registered types, and the UserData and Localization objects. Tests that depend on the level or
// the language set it before they instantiate a resource, and step the world before they read a
// bubble's text.
class ChapterContentTest : public ::testing::Test {
protected:
    GameHarness h;
    // Declared after h because it is built from h's host. Members are destroyed in reverse order,
    // so the session goes before the harness it uses.
    game::Session session{h.host()};
    void SetUp() override {
        game::RegisterStoryTypes();
        game::Localization::RegisterType();
        h.world().CreateGameObject("UserData")->AddComponent<game::UserData>();
        h.world().CreateGameObject("Localization")->AddComponent<game::Localization>();
        AddQuietStandIns(h.world());
        h.Step();
        // Drops whatever set-up itself logged, so that AnyError judges only lines logged by the
        // test body.
        h.ClearLog();
    }
    // The first letter is left out of both search words so that "Error" and "error", "Warning" and
    // "warning" match alike. An all-capitals "ERROR" would not match.
    bool AnyError() const {
        for (const auto& l : h.logLines())
            if (l.find("rror") != std::string::npos || l.find("arning") != std::string::npos) return true;
        return false;
    }
};

TEST_F(ChapterContentTest, EveryChapterHoldsAFullChapter) {
    for (int id = 1; id <= 10; ++id) {
        SCOPED_TRACE("Stories/Story" + std::to_string(id));
        // Set before the chapter is created, so that code asking for the current level while the
        // chapter starts up gets this chapter's number.
        game::UserData::SetCurrentLevel(id);
        std::string err;
        GameObject* g = Resources::Instantiate(h.world(), "Stories/Story" + std::to_string(id), nullptr, &err);
        // An ASSERT leaves the whole test, so chapters after the first one that fails to load are
        // not looked at in that run.
        ASSERT_NE(g, nullptr) << err;
        h.Step();
        auto* story = g->GetComponent<game::StoryData>();
        ASSERT_NE(story, nullptr);
        // The message is evaluated only when the check fails, and then at least one line has
        // matched, so front() has an element to return. It is the first line in the log, not
        // necessarily the matching one.
        EXPECT_FALSE(AnyError()) << h.logLines().front();
        // Script: at least six events, mixing the kinds, every acting event with a target.
        const auto& script = story->_scriptedEvent;
        EXPECT_GE(script.size(), 6u);
        int bubbles = 0, moves = 0, jumps = 0, fades = 0, wobbles = 0;
        for (const auto& e : script) {
            // A delay needs no target. It still counts towards the six events, but takes no part
            // in the target checks or the tallies.
            if (e.ScriptType == ST::DELAY) continue;
            GameObject* t = e.Target.Get();
            ASSERT_NE(t, nullptr);
            if (auto* b = t->GetComponent<game::ChatBox>()) {
                ++bubbles;
                // Bubbles are held to two extra rules: their event must not be instant, and the
                // line must already be filled in after the single step above.
                EXPECT_FALSE(e.IsInstant);
                EXPECT_GT(b->LastCharIndex(), 0) << t->name() << " has no line";
            }
            if (auto* a = t->GetComponent<game::ScriptedItem>()) {
                // The comparison adds 0 or 1. An actor's fade type counts only when an event
                // really starts or ends that actor: a FADE start type on an actor that is merely
                // moved adds nothing.
                fades += (e.ScriptType == ST::START && a->_startType == game::ScriptedItem::START_TYPE::FADE) ||
                         (e.ScriptType == ST::END && a->_endType == game::ScriptedItem::END_TYPE::FADE);
                // One event adds at most one here, even when it is flagged as jiggling and also
                // starts an actor whose start type is JIGGLE.
                wobbles += e.IsJiggling ||
                           (e.ScriptType == ST::START && a->_startType == game::ScriptedItem::START_TYPE::JIGGLE);
            }
            // Moves and jumps are tallied outside the actor branch, so they count whatever
            // component the target carries.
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
        // Comparing the two entries catches a chapter where one language's goal was pasted into
        // both places.
        EXPECT_NE(story->_textGoalData[0], story->_textGoalData[1]);
        EXPECT_NE(story->IconGoal(), nullptr);
        ASSERT_EQ(story->WearableSets().size(), 4u);
        for (const auto& set : story->WearableSets())
            EXPECT_NE(Resources::LoadTemplate(h.world(), set), nullptr) << set;
        // Two pages; the written one has two to four lines in each language and narration for both.
        auto pages = story->GetPageData();
        // Stops here if the count is wrong, because the lines below index pages 0 and 1 directly.
        // Page 1 is the written one, so only its texts and narration are examined.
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
        // The chapter is destroyed and the world stepped before the next one is created, so that
        // chapters are examined one at a time.
        h.world().Destroy(g);
        h.Step();
    }
}

using Problems = std::vector<std::string>;

// The path rule is tested first and short-circuits, so the file search runs only for a path that
// passed it. Clips are named without an extension, and either of the two sound formats is enough.
bool HasVoice(const World& w, const std::string& clip) {
    return Resources::IsValidPath(clip) && Resources::FindFile(w, clip, {".ogg", ".wav"}).has_value();
}

bool IsWearableSlot(game::Configs::SLOT_ID s) {
    using S = game::Configs::SLOT_ID;
    // This is a list of what is allowed, so a slot that is not named here, such as LIPS, is
    // refused. A new clothes slot has to be added before a set can use it.
    return s == S::HEAD || s == S::HAIR || s == S::UPPER || s == S::JACKET || s == S::LOWER || s == S::SOCK ||
           s == S::SHOE || s == S::HAND || s == S::PROP_CENTER || s == S::PROP_LEFT || s == S::PROP_RIGHT;
}

// A bubble's line: both languages written and voiced.
void CheckLine(const World& w, game::Configs::LOCALIZE_TYPE type, int id, int storyId, const std::string& where,
               Problems& out) {
    std::string path = game::Localization::LinePath(type, id, storyId);
    std::string err;
    // A path that breaks the rules never reaches the loader. It ends as a null asset, like a file
    // that fails to load, and both are reported as a missing line.
    auto so = Resources::IsValidPath(path) ? Resources::LoadAsset<game::LocalizeSO>(w, path, &err) : nullptr;
    if (!so) {
        out.push_back(where + ": _localizeId " + std::to_string(id) + ": no line " + path);
        // Leaves after one entry: the language checks below need the asset, and a single fault
        // should give a single line.
        return;
    }
    // Index 0 is English and 1 is Vietnamese, the same order as the goal texts.
    for (int lang = 0; lang < 2; ++lang) {
        const game::LocalizeInfo* info = so->GetLocalizeInfo(lang);
        std::string l = lang ? "vi" : "en";
        // The voice is examined only if the text is there, so each language adds at most one entry
        // for a bubble.
        if (!info || info->TextData.empty()) out.push_back(where + ": " + path + ": no " + l + " text");
        else if (!HasVoice(w, info->AudioData)) out.push_back(where + ": " + path + ": no " + l + " voice");
    }
}

// Items of one set: a picture each and a slot the doll wears.
void CheckSet(const std::string& chapter, const std::string& set, GameObject* root, Problems& out) {
    // The caller passes null for a set that could not be loaded. That is reported once and there
    // are no items to go through.
    if (!root) {
        out.push_back(chapter + ": _wearableSets: " + set + " does not load");
        return;
    }
    std::vector<game::ItemWearable*> items;
    root->GetComponentsInChildren<game::ItemWearable>(items, true);
    if (items.size() < 5u)
        out.push_back(chapter + ": _wearableSets: " + set + " has " + std::to_string(items.size()) + " items");
    // Runs even when the set was just reported as too small, and the two tests are independent, so
    // one item without a picture and in a wrong slot yields two entries.
    for (auto* it : items) {
        std::string where = chapter + ": " + set + " item " + it->gameObject()->name();
        auto* r = it->gameObject()->GetComponent<SpriteRenderer>();
        if (!r || !r->sprite()) out.push_back(where + ": sprite: no picture");
        if (!IsWearableSlot(it->SlotID())) out.push_back(where + ": _slotID: not a wearable slot");
    }
}

// Everything a chapter needs, one line per fault naming the chapter, the entry and the field.
Problems CheckChapter(GameHarness& h, const std::string& chapter, int storyId, game::StoryData& story) {
    // Faults are collected rather than asserted, so one run lists them together. Their order is
    // fixed: script events, goal text, goal icon, sets, then pages.
    Problems out;
    const World& w = h.world();
    for (size_t i = 0; i < story._scriptedEvent.size(); ++i) {
        const auto& e = story._scriptedEvent[i];
        // The number is the position in _scriptedEvent with delays included, so it can be looked
        // up directly in the chapter's data.
        std::string where = chapter + ": event " + std::to_string(i);
        if (e.ScriptType == ST::DELAY) continue;
        GameObject* t = e.Target.Get();
        if (!t) {
            out.push_back(where + ": Target: no object");
            continue;
        }
        // The bubble test comes first: a ChatBox target is judged by its line alone and is not
        // asked for a picture or a ScriptedItem.
        if (auto* b = t->GetComponent<game::ChatBox>())
            CheckLine(w, b->_localizeType, b->_localizeId, storyId, where, out);
        else if (!t->GetComponent<game::ScriptedItem>())
            out.push_back(where + ": Target: " + t->name() + " is neither actor nor bubble");
        else if (!t->GetComponent<SpriteRenderer>() || !t->GetComponent<SpriteRenderer>()->sprite())
            out.push_back(where + ": Target: " + t->name() + " has no picture");
    }
    // The size is compared first, so the two entries are read only when both exist.
    if (story._textGoalData.size() != 2u || story._textGoalData[0].empty() || story._textGoalData[1].empty())
        out.push_back(chapter + ": _textGoalData: not in both languages");
    if (!story.IconGoal()) out.push_back(chapter + ": _iconGoal: no picture");
    for (const auto& set : story.WearableSets()) {
        // The template is tried first, so a name that does not load becomes a null root and one
        // entry from CheckSet. The instance is needed only while its items are examined and is
        // destroyed straight after.
        GameObject* g = Resources::LoadTemplate(h.world(), set) ? Resources::Instantiate(h.world(), set) : nullptr;
        CheckSet(chapter, set, g, out);
        if (g) h.world().Destroy(g);
    }
    auto pages = story.GetPageData();
    for (size_t p = 0; p < pages.size(); ++p) {
        std::string where = chapter + ": page " + std::to_string(p);
        if (!pages[p]) {
            out.push_back(where + ": _diaryPages: no page");
            continue;
        }
        // Only the written page must have narration in both languages. Clips listed on another
        // page are not counted, but the loop below still requires each of them to exist.
        if (p == 1 && pages[p]->_audioData.size() != 2u) out.push_back(where + ": _audioData: not two languages");
        for (const auto& a : pages[p]->_audioData)
            if (!HasVoice(w, a)) out.push_back(where + ": _audioData: no voice " + a);
        for (auto& holder : pages[p]->_diaryTextDataHolder) {
            if (!holder.Get()) {
                out.push_back(where + ": _diaryTextDataHolder: no object");
                continue;
            }
            size_t n = holder.Get()->GetComponentsInChildren<game::FillText>(true).size();
            // Two and four lines are both accepted; one or five are reported with the count found.
            if (n < 2u || n > 4u)
                out.push_back(where + ": " + holder.Get()->name() + ": " + std::to_string(n) + " lines");
        }
    }
    return out;
}

std::string Join(const Problems& p) {
    std::string s;
    for (const auto& l : p) s += l + "\n";
    return s;
}

TEST_F(ChapterContentTest, EveryChapterEntryIsComplete) {
    for (int id = 1; id <= 10; ++id) {
        std::string chapter = "Stories/Story" + std::to_string(id);
        game::UserData::SetCurrentLevel(id);
        std::string err;
        GameObject* g = Resources::Instantiate(h.world(), chapter, nullptr, &err);
        ASSERT_NE(g, nullptr) << chapter << ": " << err;
        h.Step();
        auto* story = g->GetComponent<game::StoryData>();
        ASSERT_NE(story, nullptr) << chapter;
        Problems p = CheckChapter(h, chapter, id, *story);
        // An EXPECT lets the loop go on, so faults from several chapters show up in one run, each
        // on its own line through Join.
        EXPECT_TRUE(p.empty()) << Join(p);
        h.world().Destroy(g);
        h.Step();
    }
}

// The check names the chapter, the entry and the field of what is broken.
TEST_F(ChapterContentTest, ABrokenEntryIsNamed) {
    // Matches the chapter loaded below and the story id 4 handed to CheckChapter, which goes into
    // the path of each bubble's line.
    game::UserData::SetCurrentLevel(4);
    // Pairs one piece of damage with the text that must follow the chapter's name in the report.
    struct Case {
        const char* field;
        std::function<void(game::StoryData&)> breakIt;
    };
    // For example, clearing the target of event 1 gives "Stories/Story4: event 1: Target: no
    // object", which contains the chapter prefix followed by the first field text.
    const std::vector<Case> cases = {
        {"event 1: Target", [](game::StoryData& s) { s._scriptedEvent[1].Target = Ref<GameObject>(); }},
        {"event 3: _localizeId",  // the first line (after the speaker's hop)
         [](game::StoryData& s) { s._scriptedEvent[3].Target.Get()->GetComponent<game::ChatBox>()->_localizeId = 77; }},
        {"page 1: _audioData", [](game::StoryData& s) { s.GetPageData()[1]->_audioData[1] = "Voices/vi/nothing"; }},
        {"_wearableSets: ItemSets/Nothing", [](game::StoryData& s) { s._wearableSets[0] = "ItemSets/Nothing"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Each case gets a fresh instance, so the damage done by one does not carry over into the
        // next.
        GameObject* g = Resources::Instantiate(h.world(), "Stories/Story4");
        ASSERT_NE(g, nullptr);
        h.Step();
        auto* story = g->GetComponent<game::StoryData>();
        c.breakIt(*story);
        Problems p = CheckChapter(h, "Stories/Story4", 4, *story);
        // Exactly one entry proves two things: the damage was noticed, and nothing else in the
        // chapter was reported along with it.
        ASSERT_EQ(p.size(), 1u) << Join(p);
        EXPECT_NE(p[0].find(std::string("Stories/Story4: ") + c.field), std::string::npos) << p[0];
        h.world().Destroy(g);
        h.Step();
    }
    // An item with no picture or a makeup slot in a clothes set.
    GameObject* set = Resources::Instantiate(h.world(), "ItemSets/Beach");
    ASSERT_NE(set, nullptr);
    std::vector<game::ItemWearable*> items;
    set->GetComponentsInChildren<game::ItemWearable>(items, true);
    ASSERT_FALSE(items.empty());
    items[0]->gameObject()->GetComponent<SpriteRenderer>()->SetSprite(nullptr);
    // The two faults sit on different items. CheckSet goes through the items in order, so the
    // missing picture is entry 0 and the slot is entry 1.
    items[1]->_slotID = game::Configs::SLOT_ID::LIPS;
    Problems p;
    // The chapter name is only text for the message here; no chapter is loaded for this part.
    CheckSet("Stories/Story2", "ItemSets/Beach", set, p);
    ASSERT_EQ(p.size(), 2u) << Join(p);
    EXPECT_NE(p[0].find("Stories/Story2: ItemSets/Beach item " + items[0]->gameObject()->name() + ": sprite"),
              std::string::npos);
    EXPECT_NE(p[1].find("_slotID"), std::string::npos);
}

// Over the ten chapters the scripts use every kind of step and every way an actor comes and goes.
TEST_F(ChapterContentTest, TheChaptersTogetherUseEveryStepAndEveryEntranceAndExit) {
    std::set<int> steps, starts, ends;
    for (int id = 1; id <= 10; ++id) {
        game::UserData::SetCurrentLevel(id);
        GameObject* g = Resources::Instantiate(h.world(), "Stories/Story" + std::to_string(id));
        ASSERT_NE(g, nullptr) << id;
        // The script is read straight after instantiation, without a step, because only its
        // authored values matter here.
        for (const auto& e : g->GetComponent<game::StoryData>()->_scriptedEvent) {
            steps.insert(static_cast<int>(e.ScriptType));
            // The target is tested before it is followed, since a delay may have none; such an
            // event adds its step kind but no entrance or exit.
            auto* a = e.Target ? e.Target.Get()->GetComponent<game::ScriptedItem>() : nullptr;
            if (a && e.ScriptType == ST::START) starts.insert(static_cast<int>(a->_startType));
            if (a && e.ScriptType == ST::END) ends.insert(static_cast<int>(a->_endType));
        }
        h.world().Destroy(g);
        h.Step();
    }
    // Equality works both ways: a kind that no chapter uses fails, and so does a value outside the
    // list, so a new kind used in a chapter must be added here.
    EXPECT_EQ(steps, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(starts, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(ends, (std::set<int>{0, 1, 2}));
}

TEST_F(ChapterContentTest, SelectionScreenHasFourCardsWithBubblesAndADialogue) {
    std::string err;
    GameObject* g = Resources::Instantiate(h.world(), "Stories/SelectModel", nullptr, &err);
    ASSERT_NE(g, nullptr) << err;
    h.Step();
    EXPECT_FALSE(AnyError());
    auto* s = g->GetComponent<game::SelectModel>();
    ASSERT_NE(s, nullptr);
    // The cards and their bubbles are parallel lists: entry i of one belongs with entry i of the
    // other, and the loop below indexes both.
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
        // No step is exempt here, unlike in the chapters: even a delay in this dialogue would need
        // a target.
        ASSERT_NE(e.Target.Get(), nullptr);
        EXPECT_GT(e.Target.Get()->GetComponent<game::ChatBox>()->LastCharIndex(), 0);
    }
}

TEST_F(ChapterContentTest, VietnameseLinesLoadForTheVietnamesePlayer) {
    // Chosen before the chapter is created, so its bubbles fill in with language 1 from the start.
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
    // The process id keeps test processes that run at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("pd_story_bad_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Stories");
    // The text breaks off inside the object, so it cannot be parsed. The temporary stream closes
    // at the end of the statement, so the file is complete before the harness starts.
    std::ofstream(dir / "Stories/NotJson.json") << "{ \"name\": \"Story\", ";
    // Valid JSON, but with an empty component list, so the root carries no chapter component.
    std::ofstream(dir / "Stories/NoChapter.json") << R"({"name":"Story","components":[]})";
    HarnessOptions o;
    // Resources are looked up in the temporary folder, where "Stories/Missing" has no file at all.
    o.resourcesDir = dir;
    GameHarness h(o);
    game::Session session{h.host()};
    game::RegisterStoryTypes();
    h.world().CreateGameObject("UserData")->AddComponent<game::UserData>();
    AddQuietStandIns(h.world());
    auto* gc = h.world().CreateGameObject("GameController")->AddComponent<game::GameController>();
    h.Step();
    for (const char* path : {"Stories/Missing", "Stories/NotJson", "Stories/NoChapter"}) {
        SCOPED_TRACE(path);
        // Cleared for each path, so that the two counts below belong to this load alone.
        h.ClearLog();
        gc->_testStory = path;
        gc->LoadStoryDiary();
        h.Step();
        EXPECT_EQ(gc->CurrentStory(), nullptr);
        int naming = 0;
        for (const auto& l : h.logLines()) naming += l.find(path) != std::string::npos;
        EXPECT_EQ(naming, 1);
        // Together with the count of naming lines, this means that the one line logged is the one
        // that names the chapter.
        EXPECT_EQ(h.logLines().size(), 1u);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pd::test
