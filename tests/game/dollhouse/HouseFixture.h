#pragma once
// A small doll house built from its own resources folder: six rooms of two spots (a bed and
// a lamp), four variants per spot and room, and a data folder that outlives one "launch",
// so a test can quit and start again on the same files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Json.h"
#include "game/core/GameManager.h"
#include "game/core/Session.h"
#include "game/core/UserData.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dollhouse/DollHouseTypes.h"
#include "game/localization/LanguageEvent.h"
#include "tests/game/core/GameFakes.h"
#include "tests/harness/GameHarness.h"

namespace pd::test {

class HouseFixture : public ::testing::Test {
protected:
    static constexpr int kRooms = 6;

    void SetUp() override {
        base_ = std::filesystem::temp_directory_path() /
                ("dollhouse-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(base_);
        WriteResources(base_ / "resources");
        std::filesystem::create_directories(base_ / "data");
    }
    void TearDown() override {
        Quit();
        std::filesystem::remove_all(base_);
    }

    // Starts the game's side on the kept data folder: settings, a game manager that only
    // holds photographs, stand-ins for the HUD and ads, and the house (not yet woken).
    void Launch() {
        Quit();
        HarnessOptions o;
        o.dataDir = base_ / "data";
        if (!RealHouse()) o.resourcesDir = base_ / "resources";
        h = std::make_unique<GameHarness>(o);
        session = std::make_unique<game::Session>(h->host(), game::RegisterDollHouseTypes);
        h->world().CreateGameObject("UserData")->AddComponent<game::UserData>();
        GameObject* g = h->world().CreateGameObject("GameManager");
        // It only holds the photographs: its boot never starts.
        g->SetActive(false);
        gm = g->AddComponent<game::GameManager>();
        gm->SetEnabled(false);
        g->SetActive(true);
        GameObject* stand = h->world().CreateGameObject("Stand-ins");
        stand->AddComponent<game::LanguageEvent>();
        ui = stand->AddComponent<FakeUi>();
        ads = stand->AddComponent<FakeAds>();
        ads->analytics = [this](const std::string& e) { events.push_back(e); };
        std::string err;
        GameObject* root =
            Resources::Instantiate(h->world(), RealHouse() ? "DollHouse/DollHouse" : "Test/House", nullptr, &err);
        ASSERT_NE(root, nullptr) << err;
        house = root->GetComponent<game::DollHouseController>();
        Made();
        h->Step();  // first frame: the files are read
    }
    // The game's own house and resources instead of the small one.
    virtual bool RealHouse() const { return false; }
    // After the house is made, before its first frame.
    virtual void Made() {}
    void Quit() {
        house = nullptr;
        gm = nullptr;
        session.reset();
        h.reset();
    }

    // A photograph taken (the game manager's list grows by one).
    void TakePhoto() {
        auto s = std::make_shared<Sprite>(nullptr, PixelRect{0, 0, 8, 8}, Vec2{0.5f, 0.5f}, 32.0f,
                                          "photo" + std::to_string(gm->ListSpriteDoll.size()));
        gm->ListSpriteDoll.push_back(std::move(s));
    }
    // Opens room r as a tap does, without the camera and panel.
    void Select(int r) {
        house->RoomSelected = house->Room(r);
        house->IndexRoomSelected = r;
    }
    void PutPhotoIn(int r) {
        Select(r);
        house->SetSpriteDollInRoom();
    }
    int PhotoKey(int r) const { return game::UserData::GetInt("doll_in_room" + std::to_string(r), -99); }
    std::vector<int> RoomsWithPhotos() const {
        std::vector<int> out;
        for (int r = 0; r < kRooms; ++r)
            if (house->Room(r)->IsHasDoll) out.push_back(r);
        return out;
    }
    // The variant index a spot shows (its position in the spot's list).
    int Shown(int room, int spot) const { return house->Room(room)->spot(spot)->IndexOfShown(); }

    std::filesystem::path DataFile(const char* name) const { return base_ / "data" / name; }
    void WriteData(const char* name, const std::string& text) const {
        std::ofstream(DataFile(name), std::ios::binary) << text;
    }
    std::string ReadData(const char* name) const {
        std::ifstream f(DataFile(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Lines that mention text, besides the ones that echo what was read and saved.
    int LogCount(const std::string& text) const {
        int n = 0;
        for (const auto& l : h->logLines())
            if (l.rfind("doll house: read ", 0) != 0 && l.rfind("doll house: saved ", 0) != 0 &&
                l.find(text) != std::string::npos)
                ++n;
        return n;
    }

    std::unique_ptr<GameHarness> h;
    std::unique_ptr<game::Session> session;
    game::GameManager* gm = nullptr;
    game::DollHouseController* house = nullptr;
    FakeUi* ui = nullptr;
    FakeAds* ads = nullptr;
    std::vector<std::string> events;

private:
    static void Write(const std::filesystem::path& p, const Json& j) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << j.dump(1);
    }
    // Variant j of every room: 0 free, 1 coins (price 50 + 10 r), 2 an ad, 3 free.
    static void WriteResources(const std::filesystem::path& root) {
        // The renderer's own shaders, so the house draws as in the game.
        std::filesystem::create_directories(root);
        std::filesystem::copy(std::filesystem::path(PD_TEST_RESOURCES_DIR) / "Shaders", root / "Shaders",
                              std::filesystem::copy_options::recursive);
        for (const char* kind : {"Bed", "Lamp"}) {
            Write(
                root / "DollHouse/Catalogs" / (std::string(kind) + ".json"),
                Json{{"name", kind}, {"_catalogName", kind}, {"_slotID", std::string(kind) == "Bed" ? "BED" : "LAMP"}});
            Json items = Json::array();
            for (int r = 0; r < kRooms; ++r)
                for (int j = 0; j < 4; ++j)
                    items.push_back({{"_catalogSO", std::string("DollHouse/Catalogs/") + kind},
                                     {"_indexRoom", r},
                                     {"_typeLock", j == 1   ? "COIN"
                                                   : j == 2 ? "ADS"
                                                            : "NONE"},
                                     {"_requireCoin", j == 1 ? 50 + 10 * r : 0},
                                     {"_itemID", r * 10 + j}});
            Write(root / "ItemDollHouseData" / (std::string(kind) + ".json"), Json{{"items", items}});
        }
        Json rooms = Json::array(), roomRefs = Json::array(), moves = Json::array();
        for (int r = 0; r < kRooms; ++r) {
            std::string name = "Room" + std::to_string(r);
            Json spots = Json::array(), spotRefs = Json::array();
            int id = 0;
            for (const char* kind : {"Bed", "Lamp"}) {
                spots.push_back({{"name", kind},
                                 {"layer", 10},
                                 {"components",
                                  {{{"type", "SpriteRenderer"}},
                                   {{"type", "ItemDollHouse"},
                                    {"_id", id++},
                                    {"_indexRooom", r},
                                    {"_catalog", std::string("DollHouse/Catalogs/") + kind}}}}});
                spotRefs.push_back({{"ref", name + "/" + kind}, {"component", "ItemDollHouse"}});
            }
            spots.push_back({{"name", "Photo"}, {"layer", 10}, {"components", {{{"type", "SpriteRenderer"}}}}});
            spots.push_back({{"name", "Lock"}, {"layer", 10}});
            rooms.push_back({{"name", name},
                             {"layer", 10},
                             {"components",
                              {{{"type", "RoomController"},
                                {"_indexRoom", r},
                                {"_openLevel", r == 0 ? 1 : 2 * r},
                                {"_listCatalogInRoom", {"DollHouse/Catalogs/Bed", "DollHouse/Catalogs/Lamp"}},
                                {"_listItem", spotRefs},
                                {"_spriteDoll", {{"ref", name + "/Photo"}, {"component", "SpriteRenderer"}}},
                                {"_icLock", {{"ref", name + "/Lock"}}}}}},
                             {"children", spots}});
            roomRefs.push_back({{"ref", name}, {"component", "RoomController"}});
            moves.push_back({{"IndexRoom", r}, {"FOV", 12}, {"PosMoveCamera", {r, 0, -10}}});
        }
        Write(root / "Test/House.json",
              Json{{"name", "House"},
                   {"layer", 10},
                   {"components",
                    {{{"type", "DollHouseController"}, {"ListRoom", roomRefs}, {"ListDataMoveCamera", moves}}}},
                   {"children", rooms}});
    }

    std::filesystem::path base_;
};

}  // namespace pd::test
