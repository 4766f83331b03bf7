// Every authored text shows whole in the box it is drawn in, in both languages, laid out by the
// game's own text layout: diary lines, speech-bubble lines, labels of the views and the
// dressing screen, and toasts. A line that would lose its last word or a bubble's third line
// fails here with the line and its box.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/boot/GameBoot.h"
#include "game/core/hooks/UiHooks.h"
#include "game/dressup/ItemSets.h"
#include "game/localization/Localization.h"
#include "game/sdk/MediationManager.h"
#include "game/story/StoryData.h"
#include "game/story/StoryTypes.h"
#include "game/story_base/ChatBox.h"
#include "game/story_base/FillText.h"
#include "game/ui/CameraController.h"
#include "game/ui/ConnectionView.h"
#include "game/ui/Toast.h"
#include "tests/game/ui/UiFixture.h"

namespace pd::test {
namespace {

using game::Configs;

// Why `text` does not show whole in `label` (laid out as the label draws it), or "".
std::string Misfit(Text* label, const std::string& text) {
    label->SetText(text);
    const TextLayoutResult& l = label->UpdateLayout();
    Rect r = RectTransform::Of(label->gameObject())->rect();
    std::ostringstream why;
    if (l.wordSplit) why << "a word breaks inside";
    else if (l.lines.size() < static_cast<size_t>(l.totalLines))
        why << "shows " << l.lines.size() << " of " << l.totalLines << " lines";
    else if (!l.fits) why << (l.textWidth > r.width ? "runs out sideways" : "taller than the box");
    else return "";
    why << " (box " << r.width << "x" << r.height << " at size " << l.fontSize << ")";
    return why.str();
}

std::string PathOf(GameObject* go) {
    std::string p = go->name();
    for (Transform* t = go->transform()->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
    return p;
}

class TextFitTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        game::RegisterTypes();  // every authored view, the whole game's
        hud = MakeHud();
    }
    // Every line of a bubble family that exists in the resources, in one language.
    std::vector<std::string> FamilyLines(Configs::LOCALIZE_TYPE type, int story, int lang) {
        std::vector<std::string> out;
        for (int id = 1; id < 100; ++id) {
            std::string path = game::Localization::LinePath(type, id, story);
            if (!Resources::FindFile(h->world(), path, {".json"})) break;
            std::string err;
            auto so = Resources::LoadAsset<game::LocalizeSO>(h->world(), path, &err);
            EXPECT_NE(so, nullptr) << err;
            if (const game::LocalizeInfo* info = so ? so->GetLocalizeInfo(lang) : nullptr)
                out.push_back(info->TextData);
        }
        return out;
    }
    void Check(Text* label, const std::string& text, const std::string& where) {
        if (text.empty()) return;
        ++checked;
        std::string why = Misfit(label, text);
        if (!why.empty()) misfits.push_back(where + ": \"" + text + "\" " + why);
    }
    void Report() {
        EXPECT_GT(checked, 0) << "nothing was measured";
        std::string all;
        for (const auto& m : misfits) all += "\n  " + m;
        EXPECT_TRUE(misfits.empty()) << misfits.size() << " texts do not fit:" << all;
    }

    game::UIManager* hud = nullptr;
    std::vector<std::string> misfits;
    int checked = 0;
};

// The chapters' diary lines and bubble lines, and the selection screen's bubbles, each in the
// box it is authored with.
TEST_F(TextFitTest, EveryDiaryAndBubbleLineShowsWhole) {
    std::vector<std::string> templates = {"Stories/SelectModel"};
    for (int k = 1; k <= 10; ++k) templates.push_back("Stories/Story" + std::to_string(k));
    for (size_t s = 0; s < templates.size(); ++s) {
        int story = static_cast<int>(s);  // SelectModel has no story lines
        for (int lang = 0; lang < 2; ++lang) {
            game::UserData::SetLanguageId(lang);
            game::UserData::SetCurrentLevel(std::max(1, story));
            std::string err;
            GameObject* g = Resources::Instantiate(h->world(), templates[s], nullptr, &err);
            ASSERT_NE(g, nullptr) << err;
            h->Step();
            for (auto* line : g->GetComponentsInChildren<game::FillText>(true)) {
                std::string holder = line->transform()->parent()->gameObject()->name();
                if (holder != (lang == 0 ? "Text_en" : "Text_vi")) continue;
                Check(line->GetComponent<Text>(), line->TextToWrite(), templates[s] + " " + PathOf(line->gameObject()));
            }
            for (auto* b : g->GetComponentsInChildren<game::ChatBox>(true)) {
                std::string path = game::Localization::LinePath(b->_localizeType, b->_localizeId, story);
                std::string err2;
                auto so = Resources::LoadAsset<game::LocalizeSO>(h->world(), path, &err2);
                ASSERT_NE(so, nullptr) << path << ": " << err2;
                Check(b->DialogText(), so->GetLocalizeInfo(lang)->TextData,
                      templates[s] + " " + PathOf(b->gameObject()) + " " + path);
            }
            h->world().Destroy(g);
            h->Step();
        }
    }
    Report();
}

// A chapter's bubbles rest inside every phone screen from 9:16 to 9:20 with the camera at the
// origin, tail and all: one near an edge flips its tail instead of running off.
TEST_F(TextFitTest, EveryChapterBubbleRestsInsideEveryPhoneScreen) {
    float halfWidth = 1e9f, halfHeight = 1e9f;
    for (auto [w, hgt] : {std::pair{432.0f, 960.0f}, std::pair{1080.0f, 1920.0f}}) {
        float fov = game::CameraController::FieldOfViewFor(w / hgt);
        float half = -game::Configs::CAM_Z * std::tan(fov * 0.5f * 3.14159265f / 180.0f);
        halfHeight = std::min(halfHeight, half);
        halfWidth = std::min(halfWidth, half * w / hgt);
    }
    for (int k = 1; k <= 10; ++k) {
        std::string err;
        GameObject* g = Resources::Instantiate(h->world(), "Stories/Story" + std::to_string(k), nullptr, &err);
        ASSERT_NE(g, nullptr) << err;
        h->Step();
        for (auto* b : g->GetComponentsInChildren<game::ChatBox>(true)) {
            b->gameObject()->SetActive(true);
            b->transform()->SetLocalPosition(b->endPos());
            b->transform()->SetLocalScale(b->restScale());
            for (auto* part : b->gameObject()->GetComponentsInChildren<SpriteRenderer>(true)) {
                Vec3 lo, hi;
                ASSERT_TRUE(part->GetWorldBounds(&lo, &hi));
                EXPECT_GE(lo.x, -halfWidth) << "Story" << k << " " << PathOf(part->gameObject());
                EXPECT_LE(hi.x, halfWidth) << "Story" << k << " " << PathOf(part->gameObject());
                EXPECT_LE(hi.y, halfHeight) << "Story" << k << " " << PathOf(part->gameObject());
            }
        }
        h->world().Destroy(g);
        h->Step();
    }
}

// Labels of the interface in both languages, the book's run-time bubble with every remark, and
// every toast message in the toast's box.
TEST_F(TextFitTest, EveryInterfaceLabelRemarkAndToastShowsWhole) {
    std::vector<std::string> views;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(PD_TEST_RESOURCES_DIR) / "Views"))
        if (e.path().extension() == ".json") views.push_back("Views/" + e.path().stem().string());
    std::sort(views.begin(), views.end());
    for (int lang = 0; lang < 2; ++lang) {
        game::Localization::ChangeLanguage(lang);
        std::vector<GameObject*> made;
        for (const auto& v : views) {
            if (v == "Views/UIManager") continue;  // the HUD is already up
            std::string err;
            GameObject* g = Resources::Instantiate(h->world(), v, hud->popupLayer(), &err);
            ASSERT_NE(g, nullptr) << v << ": " << err;
            made.push_back(g);
        }
        std::string err;
        GameObject* dressing = Resources::Instantiate(h->world(), "Dressup/DressingScreen", nullptr, &err);
        ASSERT_NE(dressing, nullptr) << err;
        made.push_back(dressing);
        h->Step();
        game::Localization::ChangeLanguage(lang);
        h->Step();
        ui->UpdateCanvases();
        std::vector<GameObject*> roots = made;
        roots.push_back(hud->gameObject());
        for (GameObject* root : roots) {
            for (Text* t : root->GetComponentsInChildren<Text>(true)) {
                if (t->GetComponent<game::FillText>() || t->text().empty()) continue;
                if (t->text().find("<color") != std::string::npos) continue;  // a bubble mid-reveal
                std::string text = t->text();
                Check(t, text, PathOf(t->gameObject()));
            }
        }
        // The fashion book's remarks go into its run-time bubble.
        for (auto* b : dressing->GetComponentsInChildren<game::ChatBox>(true))
            for (const auto& line : FamilyLines(Configs::LOCALIZE_TYPE::EMOTE, 0, lang))
                Check(b->DialogText(), line, PathOf(b->gameObject()) + " (remark)");
        // The book's page tags with every set's name, the HUD's goal tag with every chapter's goal.
        for (const char* tag : {"FashionBook/NameTagLeft/Canvas/Text", "FashionBook/NameTagRight/Canvas/Text"}) {
            Transform* t = dressing->transform()->Find(tag);
            ASSERT_NE(t, nullptr) << tag;
            for (const auto& e :
                 std::filesystem::directory_iterator(std::filesystem::path(PD_TEST_RESOURCES_DIR) / "ItemSets")) {
                if (e.path().extension() != ".json") continue;
                GameObject* set =
                    Resources::Instantiate(h->world(), "ItemSets/" + e.path().stem().string(), nullptr, &err);
                ASSERT_NE(set, nullptr) << err;
                if (auto* sets = set->GetComponent<game::ItemSets>())
                    Check(t->gameObject()->GetComponent<Text>(), sets->DisplayName(lang),
                          std::string(tag) + " " + set->name());
                h->world().Destroy(set);
            }
        }
        Transform* goalTag = hud->transform()->Find("HUD/Tag/Text");
        ASSERT_NE(goalTag, nullptr);
        for (int k = 1; k <= 10; ++k) {
            GameObject* story = Resources::Instantiate(h->world(), "Stories/Story" + std::to_string(k), nullptr, &err);
            ASSERT_NE(story, nullptr) << err;
            Check(goalTag->gameObject()->GetComponent<Text>(),
                  story->GetComponent<game::StoryData>()->_textGoalData[static_cast<size_t>(lang)],
                  "HUD goal tag, Story" + std::to_string(k));
            h->world().Destroy(story);
        }
        // Toasts: every message the game sends, in the label of its language.
        auto* toast = h->world().FindObjectOfType<game::Toast>();
        ASSERT_NE(toast, nullptr);
        if (lang == 0)
            for (const char* m : {game::ConnectionView::kNoInternet, game::UiHooks::kSaveFailedText,
                                  NimbrelSDK::MediationManager::kNoAdsText})
                Check(toast->text(), m, "toast");
        for (GameObject* g : made) h->world().Destroy(g);
        h->Step();
    }
    Report();
}

}  // namespace
}  // namespace pd::test
