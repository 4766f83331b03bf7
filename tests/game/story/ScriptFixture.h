/*
 * Gives story tests a running world in which a chapter's script plays on by itself. SetUp creates
 * the user data, localization, sound manager and a probe that answers as the story controller. A
 * test then calls Chapter, whose callback makes the actors and bubbles and returns the events in
 * order. When an event reports completion, the probe notes the time and calls its next callback,
 * which Chapter has pointed at the chapter's GetNextEvent. Chapter writes to the probe, so it can
 * be used only after SetUp.
 */
#pragma once
// A chapter scene built in code on the fixed clock: actors and bubbles, a sound manager, and a
// stand-in story controller that hands every completion back to the chapter (or any callback),
// recording when it came. Bubble lines come from a small resources folder of the test's own.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/SFXManager.h"
#include "game/core/Session.h"
#include "game/core/UserData.h"
#include "game/core/hooks/StoryHooks.h"
#include "game/localization/Localization.h"
#include "game/story/ScriptedItem.h"
#include "game/story/StoryData.h"
#include "game/story/StoryTypes.h"
#include "game/story_base/ChatBox.h"
#include "tests/game/core/CoreFixture.h"
#include "tests/game/core/GameFakes.h"
#include "tests/harness/GameHarness.h"

namespace pd::test {

using SE = game::ScriptedEvent;
using ST = game::ScriptedEvent::SCRIPT_TYPE;

class ScriptProbe : public Component, public game::StoryHooks {
    PD_COMPONENT(ScriptProbe)
public:
    // World time in seconds of each completion, in the order they came, so a test can check both
    // how many events ended and when.
    std::vector<float> reports;
    std::function<void()> next;
    void ShowSelectModel() override {}
    void CompleteScriptedEvent() override {
        // The time is stored before next runs, because next may start another event that completes
        // at once and reports from inside this call. Storing it afterwards would put the inner
        // report ahead of the outer one.
        reports.push_back(gameObject() ? static_cast<float>(world().time().time) : 0.0f);
        if (next) next();
    }

protected:
    void Awake() override { world().services().Provide<game::StoryHooks>(this); }
    void OnDestroy() override { world().services().Withdraw<game::StoryHooks>(this); }
};

// Lines of the bubble families the tests use, in their own resources folder:
// ScriptedEvent01 has 20 code units, ScriptedEvent02 has 40, ScriptedEvent03 speaks a 1 s voice.
inline HarnessOptions ScriptOptions() {
    // Being static, the folder is written once per process, however many tests ask for options.
    // The process id in its name keeps test programs running side by side from writing over one
    // another's files.
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("pd_story_res_" + std::to_string(::getpid()));
        // The text goes into the JSON unescaped, so a line must not hold a double quote or a
        // backslash. The name has a fixed zero before the number, so n stays a single digit: 3
        // gives ScriptedEvent03.json.
        auto line = [&](int n, const std::string& text, const std::string& audio) {
            auto p = d / "BoxChatLocalizeData/ScriptedEvent" / ("ScriptedEvent0" + std::to_string(n) + ".json");
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p) << R"({"type":"LocalizeSO","_listLocalizeInfo":[{"TextData":")" << text
                             << R"(","AudioData":")" << audio << R"("}]})";
        };
        line(1, "Hello there, friend!", "");
        line(2, "Tea and cake for two, in the rose garden", "");
        line(3, "Hi!", "Voices/hello");
        WriteWav(d / "Voices/hello.wav", 1.0);
        WriteWav(d / "Sounds/tune.wav", 3.0);
        return d;
    }();
    HarnessOptions o;
    o.resourcesDir = dir;
    return o;
}

class ScriptTest : public ::testing::Test {
protected:
    GameHarness h{ScriptOptions()};
    // Declared after the harness because it is built from the harness's host; members are
    // destroyed in reverse, so the session also goes first.
    game::Session session{h.host()};
    ScriptProbe* probe = nullptr;
    game::SFXManager* sfx = nullptr;

    void SetUp() override {
        // Types are registered before any object is made, and the probe is kept so that Chapter
        // can set its callback later.
        game::RegisterStoryTypes();
        game::Localization::RegisterType();
        World& w = h.world();
        w.CreateGameObject("UserData")->AddComponent<game::UserData>();
        w.CreateGameObject("Localization")->AddComponent<game::Localization>();
        sfx = w.CreateGameObject("SFX")->AddComponent<game::SFXManager>();
        probe = w.CreateGameObject("Story")->AddComponent<ScriptProbe>();
        AddQuietStandIns(w);
        h.Step();
    }

    float Now() { return static_cast<float>(h.world().time().time); }

    std::shared_ptr<Sprite> Square() {
        // Four bytes for each of the 4 by 4 pixels, 64 in total, all set to 200.
        std::vector<std::uint8_t> px(4 * 4 * 4, 200);
        auto tex = h.renderer().CreateTexture(4, 4, px, "sq");
        return std::make_shared<Sprite>(tex, PixelRect{0, 0, 4, 4}, Vec2{0.5f, 0.5f}, 2.0f, "sq");
    }

    game::ScriptedItem* Actor(const std::string& name, Transform* parent, game::ScriptedItem::START_TYPE st,
                              game::ScriptedItem::END_TYPE et) {
        GameObject* g = h.world().CreateGameObject(name, parent);
        g->AddComponent<SpriteRenderer>()->SetSprite(Square());
        auto* a = g->AddComponent<game::ScriptedItem>();
        a->_startType = st;
        a->_endType = et;
        return a;
    }

    game::ChatBox* Bubble(const std::string& name, Transform* parent, int line) {
        GameObject* g = h.world().CreateGameObject(name, parent);
        GameObject* label = h.world().CreateGameObject("Text", g->transform());
        auto* b = g->AddComponent<game::ChatBox>();
        b->_localizeType = game::Configs::LOCALIZE_TYPE::SCRIPTED_EVENT;
        b->_localizeId = line;
        b->_text = label->AddComponent<Text>();
        b->_startPos = {0, -2, 0};
        b->_endPos = {1, 2, 0};
        b->_scale = {0.7f, 0.7f, 1};
        return b;
    }

    // A chapter whose script `make` builds from actors it makes under the chapter's misc.
    game::StoryData* Chapter(const std::function<std::vector<SE>(Transform* misc)>& make) {
        World& w = h.world();
        // Objects, fields and script are all put in place before EndConstruction, so the chapter
        // is complete when construction ends.
        w.BeginConstruction();
        GameObject* root = w.CreateGameObject("Chapter");
        auto* story = root->AddComponent<game::StoryData>();
        GameObject* misc = w.CreateGameObject("Misc", root->transform());
        story->_misc = misc;
        GameObject* flash = w.CreateGameObject("Flash", root->transform());
        story->_flash = flash->AddComponent<CanvasGroup>();
        flash->SetActive(false);
        // The callback runs here, once, and its actors must already exist when the returned events
        // name them as targets.
        story->_scriptedEvent = make(misc->transform());
        w.EndConstruction();
        // The callback stays on the probe after this method returns and may outlive the chapter.
        // It looks the chapter up through the Ref at each completion, so one that comes after the
        // chapter has gone is ignored. A second Chapter call replaces the callback, and
        // completions then go to the newer chapter.
        Ref<game::StoryData> ref = story;
        probe->next = [ref] {
            if (game::StoryData* s = ref.Get()) s->GetNextEvent();
        };
        return story;
    }

    static SE Event(GameObject* target, ST type, float duration = 0, bool instant = false, Vec3 pos = {}) {
        SE e;
        e.Target = target;
        e.ScriptType = type;
        e.Duration = duration;
        e.IsInstant = instant;
        e.MovePos = pos;
        return e;
    }
};

}  // namespace pd::test
