// The generated doll and wardrobe templates in the build's resources folder, loaded by the
// engine itself: every doll builds with its fourteen slots, every item template loads, and
// every picture the index names has been baked.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/harness/GameHarness.h"

namespace {

using pd::Json;

// The layer that each doll's root and every sprite under it must carry.
constexpr int kLayerModel = 3;

// Warnings and errors logged while alive (the harness keeps every line, of any level).
class Problems {
public:
    // The sink holds this object's address, so the destructor has to remove it. Otherwise a later
    // log line would be pushed into a vector that no longer exists.
    Problems() {
        id_ = pd::Log::AddSink([this](pd::LogLevel l, const std::string& m) {
            if (l != pd::LogLevel::Info) lines.push_back(m);
        });
    }
    ~Problems() { pd::Log::RemoveSink(id_); }
    std::string Text() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

// Loads both indexes through the engine afresh for each test. A failed ASSERT in SetUp makes the
// test framework skip the test body, so the tests can use wardrobe and dolls without checking them
// again.
struct ArtTemplates : ::testing::Test {
    pd::test::GameHarness game;
    Json wardrobe, dolls;

    void SetUp() override {
        std::string err;
        auto w = pd::Resources::LoadJson(game.world(), "Wardrobe/index", &err);
        ASSERT_TRUE(w) << err;
        auto d = pd::Resources::LoadJson(game.world(), "Dolls/index", &err);
        ASSERT_TRUE(d) << err;
        wardrobe = *w;
        dolls = *d;
        // The tests use slot ids as indexes into this array and as child numbers of a doll, so the
        // count is settled before anything is looked up.
        ASSERT_EQ(wardrobe["slots"].size(), 14u);
    }

    std::filesystem::path Res() { return game.renderer().ResourcesDir(); }

    // Every SpriteRenderer under an object, with the path to it for messages.
    static void Sprites(pd::GameObject* go, const std::string& path,
                        std::vector<std::pair<std::string, pd::SpriteRenderer*>>& out) {
        // Walks depth first, an object before its children. The path grows by one name a level,
        // such as "d1/HAIR/Default", so that a failure message points at the exact object.
        for (auto* sr : go->GetComponents<pd::SpriteRenderer>()) out.emplace_back(path, sr);
        for (pd::Transform* c : go->transform()->children())
            Sprites(c->gameObject(), path + "/" + c->gameObject()->name(), out);
    }
};

TEST_F(ArtTemplates, EveryDollBuildsWithItsSlotsAtTheirAnchors) {
    ASSERT_GE(dolls["dolls"].size(), 4u);
    for (const auto& entry : dolls["dolls"]) {
        const std::string tpl = entry["template"].get<std::string>();
        SCOPED_TRACE(tpl);
        // Created before the doll is built, so that warnings logged while loading are caught, and
        // anew for each doll, so that one doll's problems are not reported against the next.
        Problems problems;
        std::string err;
        pd::GameObject* doll = pd::Resources::Instantiate(game.world(), tpl, nullptr, &err);
        ASSERT_NE(doll, nullptr) << err;
        EXPECT_EQ(doll->name(), entry["id"].get<std::string>());
        EXPECT_EQ(doll->layer(), kLayerModel);

        // Slot i is child i, named by the slot, at the slot's anchor: the doll's controller
        // finds slot transforms by id.
        ASSERT_GE(doll->transform()->childCount(), 14);
        // The id picks the child by position and the name is then compared, so a template whose
        // slots are all present but in another order still fails.
        for (const auto& s : wardrobe["slots"]) {
            const int id = s["id"].get<int>();
            pd::Transform* slot = doll->transform()->GetChild(id);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->gameObject()->name(), s["name"].get<std::string>());
            EXPECT_FLOAT_EQ(slot->localPosition().x, s["anchor"][0].get<float>());
            EXPECT_FLOAT_EQ(slot->localPosition().y, s["anchor"][1].get<float>());
        }
        // What shows when nothing is worn: own hair, face, camisole and shorts, and the body.
        for (const char* path : {"HAIR/Default", "EYES/Default", "CHEEK/Default", "LIPS/Default", "UPPER/Default",
                                 "LOWER/Default", "body", "arms", "fingers"}) {
            pd::Transform* t = doll->transform()->Find(path);
            ASSERT_NE(t, nullptr) << path;
            // The search goes below the named object as well, since a slot's "Default" can be a
            // plain group whose pictures sit on its children.
            EXPECT_NE(t->gameObject()->GetComponentInChildren<pd::SpriteRenderer>(), nullptr) << path;
        }
        EXPECT_EQ(doll->transform()->Find("SHOE/Default"), nullptr) << "bare feet are part of the body";

        std::vector<std::pair<std::string, pd::SpriteRenderer*>> sprites;
        Sprites(doll, doll->name(), sprites);
        // A lower bound that keeps the loop below from passing on an empty list.
        EXPECT_GE(sprites.size(), 10u);
        for (auto& [path, sr] : sprites) {
            EXPECT_NE(sr->sprite(), nullptr) << path << " has no picture";
            EXPECT_EQ(sr->gameObject()->layer(), kLayerModel) << path;
        }
        EXPECT_TRUE(problems.lines.empty()) << problems.Text();
        // The doll is destroyed and the world stepped once before the next one is built, so the
        // dolls are not piled up in one world.
        game.world().Destroy(doll);
        game.Step();
    }
}

TEST_F(ArtTemplates, EveryItemTemplateLoadsWithItsWornOrders) {
    std::set<std::string> names;
    ASSERT_FALSE(wardrobe["items"].empty());
    for (const auto& it : wardrobe["items"]) {
        const std::string tpl = it["template"].get<std::string>();
        SCOPED_TRACE(tpl);
        // insert reports false in second when the name is already in the set, which is how a
        // duplicate is found. The filled set is used again below to check the sets' lists.
        EXPECT_TRUE(names.insert(it["name"].get<std::string>()).second) << "item names are unlock keys";
        Problems problems;
        std::string err;
        pd::GameObject* item = pd::Resources::LoadTemplate(game.world(), tpl, &err);
        ASSERT_NE(item, nullptr) << err;
        EXPECT_EQ(item->name(), it["name"].get<std::string>());
        auto* sr = item->GetComponent<pd::SpriteRenderer>();
        ASSERT_NE(sr, nullptr);
        ASSERT_NE(sr->sprite(), nullptr);
        EXPECT_EQ(sr->sprite()->Name(), it["picture"].get<std::string>());
        // An item's orders are stored relative to its slot. With a slot order of 100, an offset of
        // 0 gives 100 and an attachment's offset of -94 gives 6, so one item can have parts at
        // both ends of the drawing order.
        const int base = wardrobe["slots"][it["slot"].get<size_t>()]["order"].get<int>();
        EXPECT_EQ(sr->sortingOrder(), base + it["orderOffset"].get<int>());

        const auto& atts = it["attachments"];
        // Child k is compared with attachment k below, so the counts must agree first. An ASSERT
        // is needed here, because the loop would otherwise ask for children that are not there.
        ASSERT_EQ(static_cast<size_t>(item->transform()->childCount()), atts.size());
        for (size_t k = 0; k < atts.size(); ++k) {
            pd::GameObject* child = item->transform()->GetChild(static_cast<int>(k))->gameObject();
            auto* asr = child->GetComponent<pd::SpriteRenderer>();
            ASSERT_NE(asr, nullptr);
            ASSERT_NE(asr->sprite(), nullptr);
            EXPECT_EQ(asr->sprite()->Name(), atts[k]["picture"].get<std::string>());
            EXPECT_EQ(asr->sortingOrder(), base + atts[k]["orderOffset"].get<int>());
            EXPECT_FLOAT_EQ(child->transform()->localPosition().x, atts[k]["localPos"][0].get<float>());
            EXPECT_FLOAT_EQ(child->transform()->localPosition().y, atts[k]["localPos"][1].get<float>());
        }
        EXPECT_TRUE(problems.lines.empty()) << problems.Text();
    }
    // Every set lists items of the index, and every item is in the set it names.
    size_t listed = 0;
    // Each listed name must be a known item, and the entries are counted across the sets. An item
    // left out of every set makes the count fall short of names.size(), and one listed twice makes
    // it too large.
    for (const auto& st : wardrobe["sets"]) {
        for (const auto& n : st["items"]) {
            EXPECT_TRUE(names.count(n.get<std::string>())) << n;
            ++listed;
        }
        EXPECT_TRUE(st["display"].contains("en") && st["display"].contains("vi")) << st["key"];
    }
    EXPECT_EQ(listed, names.size());
}

TEST_F(ArtTemplates, EveryPictureTheIndexNamesIsBakedWithItsSidecar) {
    std::vector<std::string> pictures;
    for (const auto& it : wardrobe["items"]) {
        pictures.push_back(it["picture"].get<std::string>());
        pictures.push_back(it["icon"].get<std::string>());
        for (const auto& a : it["attachments"]) pictures.push_back(a["picture"].get<std::string>());
    }
    // Taken before the dolls' pictures are appended to the same list, so that the check after the
    // walk can tell how many the dolls added.
    size_t wardrobePictures = pictures.size();
    ASSERT_GT(wardrobePictures, 60u);
    for (const auto& entry : dolls["dolls"]) {
        std::string err;
        auto doll = pd::Resources::LoadJson(game.world(), entry["template"].get<std::string>(), &err);
        ASSERT_TRUE(doll) << err;
        // Walk the template's JSON: every sprite field is a picture.
        const Json root = *doll;
        // A stack of nodes still to visit replaces recursion. The pointers refer into root, which
        // is a local copy that is not changed during the walk, so they stay valid while the vector
        // grows.
        std::vector<const Json*> todo{&root};
        while (!todo.empty()) {
            const Json* n = todo.back();
            todo.pop_back();
            // An object without components yields an empty array here instead of an exception, and
            // components without a sprite field are passed over.
            for (const auto& c : n->value("components", Json::array()))
                if (c.contains("sprite")) pictures.push_back(c["sprite"].get<std::string>());
            if (n->contains("children"))
                for (const auto& ch : (*n)["children"]) todo.push_back(&ch);
        }
    }
    // Four dolls with nine pictures each make 36, matching the doll count and the nine paths
    // required in the first test. The dolls must add more than that, so a walk that found nothing
    // would not go unnoticed.
    EXPECT_GT(pictures.size(), wardrobePictures + 4 * 9);
    // The suffixes are added to the index's name as text: "Art/dolls/d1/hair" needs both
    // "Art/dolls/d1/hair.png" and "Art/dolls/d1/hair.sprite.json" under the resources folder. A
    // picture named more than once is simply checked again.
    for (const auto& p : pictures) {
        EXPECT_TRUE(std::filesystem::is_regular_file(Res() / (p + ".png"))) << p << ".png is not baked";
        EXPECT_TRUE(std::filesystem::is_regular_file(Res() / (p + ".sprite.json"))) << p << " has no sidecar";
    }
}

}  // namespace
