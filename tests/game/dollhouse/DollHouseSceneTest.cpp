// The game's own doll house and furnishing panel: opening rooms, tabs, buying and unlocking
// variants, and what stays after a restart.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/dollhouse/DollHouseScene.h"
#include "tests/game/dollhouse/HouseFixture.h"

namespace pd::test {
namespace {

using game::Configs;
using game::DollHouseScene;
using game::ItemPreview;
using game::UserData;

// Drives the game's real house and its furnishing panel through the handlers that taps call, then
// checks the panel, the saved user data and the logged events. Launch builds the house and calls
// Made, which adds the panel before the first frame; Open then sets the level, unlocks rooms and
// enters one, and Done leaves it again. The data folder outlives a launch, so launching twice
// shows what was kept, and a loop that wants a new player deletes the files after Quit. Launch
// replaces the whole world, so panel, tab and preview pointers from before it must not be used
// afterwards.
class HouseSceneTest : public HouseFixture {
protected:
    bool RealHouse() const override { return true; }
    void Made() override {
        std::string err;
        GameObject* go = Resources::Instantiate(h->world(), "Scene/DollHouseScene", nullptr, &err);
        ASSERT_NE(go, nullptr) << err;
        panel = go->GetComponent<DollHouseScene>();
    }
    // Opens the room as a player at this level does.
    void Open(int room, int level = 10) {
        // The level is stored first, so the unlock index read on the next line is taken with the
        // new level in place.
        UserData::SetCurrentLevel(level);
        house->UnlockIndexRoom(UserData::IndexUnlockRoom());
        house->InitData();
        house->UnlockRoom();
        h->StepSeconds(2.5f);  // the unlock animations end
        house->Room(room)->OnCLickRoom();
        // The wait lets the zoom finish: a test compares the camera size with the room's FOV right
        // after Open returns.
        h->StepSeconds(1.2f);
    }
    void Done() {
        panel->OnClickDone();
        h->StepSeconds(1.2f);
    }
    // The first variant of the open tab with this lock, in strip order.
    ItemPreview* FirstWith(Configs::TYPE_LOCK lock) {
        // Null means the open tab has no such variant, which OpenTabWith uses as its test for
        // moving on to the next tab.
        for (ItemPreview* p : panel->previews())
            if (p->itemSO()->_typeLock == lock) return p;
        return nullptr;
    }
    // Clicks through the active tabs and stops at the first one whose strip has the lock. That tab
    // stays selected, so a following FirstWith with the same lock searches the same strip.
    void OpenTabWith(Configs::TYPE_LOCK lock) {
        for (game::TabItem* t : panel->tabs()) {
            if (!t->gameObject()->activeSelf()) continue;
            t->OnClickTab();
            if (FirstWith(lock)) return;
        }
        FAIL() << "no tab has such a variant";
    }
    // The panel logs this line when it updates its preview strip, so an unchanged count across a
    // click shows that the click caused no refresh.
    int DataEditorLines() const {
        int n = 0;
        for (const auto& l : h->logLines())
            if (l.find("!DataEditor: Update preview content") != std::string::npos) ++n;
        return n;
    }

    DollHouseScene* panel = nullptr;
};

TEST_F(HouseSceneTest, EverySpotOffersFourVariantsWithEveryKindOfLockInEachRoom) {
    Launch();
    ASSERT_EQ(house->RoomCount(), 6);
    for (int r = 0; r < 6; ++r) {
        game::RoomController* room = house->Room(r);
        EXPECT_GE(room->catalogs().size(), 3u) << r;
        // The flags gather over all spots of one room: each room must offer both a coin and an ad
        // variant, but a single spot need not have both.
        bool coin = false, ad = false;
        for (game::ItemDollHouse* s : room->spots()) {
            EXPECT_GE(s->variants().size(), 4u) << r;
            EXPECT_EQ(s->variants()[0]->_typeLock, Configs::TYPE_LOCK::NONE) << r;  // the default is free
            for (const auto& v : s->variants()) {
                EXPECT_NE(v->_preview, nullptr) << r;
                coin |= v->_typeLock == Configs::TYPE_LOCK::COIN;
                ad |= v->_typeLock == Configs::TYPE_LOCK::ADS;
            }
        }
        EXPECT_TRUE(coin && ad) << r;
        EXPECT_NE(house->MoveCameraFor(r), nullptr) << r;
    }
    // Rooms open with the story: 1, 2, 4, 6, 8, 10.
    const int levels[] = {1, 2, 4, 6, 8, 10};
    for (int r = 0; r < 6; ++r) EXPECT_EQ(house->RoomOpenLevel(r), levels[r]);
}

TEST_F(HouseSceneTest, OpeningARoomZoomsOnItAndTheRoomIsLoggedOnlyTheFirstTime) {
    Launch();
    // Level 1 meets only the opening level of room 0, which leaves room 5 locked for the second
    // half of the test.
    Open(0, 1);
    Camera* cam = house->HouseCamera();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), house->MoveCameraFor(0)->FOV);
    // The flag is false while a room is open and true again after Done, when the house takes room
    // taps once more.
    EXPECT_FALSE(house->isClickRoom);
    ASSERT_NE(panel->selectedTab(), nullptr);
    EXPECT_EQ(panel->selectedTab(), panel->tabs()[0]);
    EXPECT_EQ(panel->previews().size(), 4u);
    Done();
    EXPECT_TRUE(house->isClickRoom);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 30.0f);
    house->Room(0)->OnCLickRoom();
    h->StepSeconds(1.2f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Dollhouse_room_0"), 1);
    // A room still locked at this level stays shut, its level on its lock.
    Done();
    EXPECT_TRUE(house->Room(5)->IsLockShown());
    EXPECT_FALSE(house->Room(0)->IsLockShown());
    house->Room(5)->OnCLickRoom();
    // Still true after the tap, so the locked room was not entered; the missing event below
    // confirms it.
    EXPECT_TRUE(house->isClickRoom);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Dollhouse_room_5"), 0);
}

TEST_F(HouseSceneTest, ASecondTapOnTheSelectedTabChangesNothing) {
    Launch();
    Open(0);
    game::TabItem* tab = panel->tabs()[1];
    tab->OnClickTab();
    // A copy, not a reference, so the strip from before the second tap can be compared pointer by
    // pointer with the one after it.
    std::vector<ItemPreview*> before = panel->previews();
    ItemPreview* selected = panel->selectedPreview();
    int lines = DataEditorLines();
    tab->OnClickTab();
    EXPECT_EQ(panel->selectedTab(), tab);
    EXPECT_EQ(panel->previews(), before);
    EXPECT_EQ(panel->selectedPreview(), selected);
    EXPECT_EQ(DataEditorLines(), lines);
}

TEST_F(HouseSceneTest, TappingASpotOfAnotherKindSwitchesThePanelToIt) {
    Launch();
    Open(1);
    game::ItemDollHouse* spot = house->Room(1)->spot(2);
    // Without this precondition the tap could land on a spot of the tab already open, and the
    // switch would not be tested.
    ASSERT_NE(panel->selectedTab()->catalog(), spot->catalog()->name);
    spot->OnTap();
    EXPECT_EQ(panel->selectedTab()->catalog(), spot->catalog()->name);
    EXPECT_EQ(house->Room(1)->ItemSelected.Get(), spot);
    ASSERT_NE(panel->selectedPreview(), nullptr);
    EXPECT_EQ(panel->selectedPreview()->itemSO(), spot->itemData());
}

TEST_F(HouseSceneTest, ACoinVariantBoughtWithExactlyItsPriceStaysAfterARestart) {
    // With shortBy 0 the coins equal the price and the purchase leaves 0. With shortBy 1 the
    // balance is price - 1, the unlock view opens instead, and no coin is taken.
    for (int shortBy : {0, 1}) {
        SCOPED_TRACE(shortBy ? "one coin short" : "exactly the price");
        Launch();
        Open(0);
        OpenTabWith(Configs::TYPE_LOCK::COIN);
        ItemPreview* p = FirstWith(Configs::TYPE_LOCK::COIN);
        const int price = p->itemSO()->_requireCoin;
        const std::vector<game::TabItem*> tabs = panel->tabs();
        // The tab is remembered by position because its pointer dies with this launch, while the
        // position finds the same tab after the restart.
        const auto tab = static_cast<size_t>(std::find(tabs.begin(), tabs.end(), panel->selectedTab()) - tabs.begin());
        const int index = p->idSprite();
        UserData::SetCoin(price - shortBy);
        int unlockViews = 0;
        std::function<void()> grant;
        // The fake view only stores the callback, so the test can look at the still locked state
        // before it lets the grant happen. The lambda refers to locals of this round; the next
        // Launch makes a new FakeUi.
        ui->onUnlockView = [&](std::shared_ptr<Sprite>, std::function<void()> cb) {
            ++unlockViews;
            grant = std::move(cb);
        };
        p->OnClickItem();
        if (shortBy) {
            EXPECT_EQ(unlockViews, 1);
            EXPECT_EQ(UserData::Coin(), price - 1);
            EXPECT_TRUE(p->isLock());
            EXPECT_FALSE(std::filesystem::exists(DataFile("configItem.json")));
            grant();  // the view's ad granted it
        } else {
            EXPECT_EQ(unlockViews, 0);
            EXPECT_EQ(UserData::Coin(), 0);
            // Launch does not empty events, so this count covers the whole test so far; it is 1
            // because the exact-price round comes first.
            EXPECT_EQ(std::count(events.begin(), events.end(), "DollHouse_buy_0"), 1);
        }
        EXPECT_FALSE(p->isLock());
        EXPECT_EQ(panel->selectedPreview(), p);
        EXPECT_EQ(house->Room(0)->ItemSelected.Get()->itemData(), p->itemSO());
        const int spot = house->Room(0)->ItemSelected.Get()->id();

        Launch();
        Open(0);
        panel->tabs()[tab]->OnClickTab();
        EXPECT_EQ(Shown(0, spot), index);
        EXPECT_FALSE(panel->previews()[static_cast<size_t>(index)]->isLock());
        EXPECT_FALSE(panel->previews()[static_cast<size_t>(index)]->icCoin()->activeSelf());
        EXPECT_EQ(panel->selectedPreview(), panel->previews()[static_cast<size_t>(index)]);
        // Quit ends the session that uses the files before they are deleted. With both gone, the
        // next round starts without this round's purchase.
        Quit();
        std::filesystem::remove(DataFile("settings.db"));
        std::filesystem::remove(DataFile("configItem.json"));
    }
}

TEST_F(HouseSceneTest, AnAdVariantOpensOnlyWhenTheAdPays) {
    for (bool pays : {false, true}) {
        SCOPED_TRACE(pays ? "the ad pays" : "the ad fails");
        Launch();
        // Set after Launch, which creates a new FakeAds each time. The callback answers at once,
        // so the result can be checked straight after the click, with no frames in between.
        ads->rewarded = [pays](std::function<void(bool)> cb) { cb(pays); };
        Open(0);
        OpenTabWith(Configs::TYPE_LOCK::ADS);
        ItemPreview* p = FirstWith(Configs::TYPE_LOCK::ADS);
        EXPECT_TRUE(p->icAds()->activeSelf());
        p->OnClickItem();
        EXPECT_EQ(p->isLock(), !pays);
        EXPECT_EQ(panel->selectedPreview() == p, pays);
        // The item file appears only once something has been unlocked, so a failed ad must leave
        // none behind.
        EXPECT_EQ(std::filesystem::exists(DataFile("configItem.json")), pays);
        Quit();
        std::filesystem::remove(DataFile("settings.db"));
        std::filesystem::remove(DataFile("configItem.json"));
    }
}

TEST_F(HouseSceneTest, ThePutControlHangsTheNewestPhotographInTheOpenRoom) {
    Launch();
    // Two photographs are needed to tell the newest from the first: the list then holds indexes 0
    // and 1, and the saved key must be 1. PhotoKey gives -99 if nothing was saved.
    TakePhoto();
    TakePhoto();
    Open(0);
    ASSERT_TRUE(panel->btnPutDoll()->activeSelf());
    panel->OnClickPutDoll();
    EXPECT_TRUE(house->Room(0)->IsHasDoll);
    EXPECT_EQ(house->Room(0)->spriteDoll()->sprite(), gm->ListSpriteDoll.back());
    EXPECT_TRUE(house->Room(0)->spriteDoll()->transform()->parent()->gameObject()->activeSelf());
    EXPECT_EQ(PhotoKey(0), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Dollhouse_place"), 1);
    Done();
    EXPECT_FALSE(panel->btnPutDoll()->activeSelf());
}

}  // namespace
}  // namespace pd::test
