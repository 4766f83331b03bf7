// The doll: slots, conflicts, copies, score, reach and the photograph.
#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/store/Files.h"
#include "engine/store/Png.h"
#include "tests/game/dressup/DressupFixture.h"

namespace pd::test {
namespace {

// Drives the doll's controller directly, without touch, over a book of one set with eight items
// that is built again for each test. EquipItem and UnequipItem move the book's own item to the
// doll and back, while EquipClone dresses the doll in a copy and leaves the original in the book.
// The photograph tests store a level, call GetScreenShot, step a few frames and then look at the
// file, the count and the log. The slots and conflict lists chosen in SetUp decide the counts and
// scores expected further down.
class ModelTest : public DressupTest {
protected:
    void SetUp() override {
        DressupTest::SetUp();
        // The list after the position holds the slots an item conflicts with. Only Dress and Coat
        // have one, which also raises their score, so a change here shifts the expected scores.
        set = MakeSet("School Uniform", {{"TopA", SLOT::UPPER, {-4, 6, 0}},
                                         {"TopB", SLOT::UPPER, {4, 6, 0}},
                                         {"Dress", SLOT::UPPER, {-4, -2, 0}, {SLOT::LOWER}},
                                         {"Skirt", SLOT::LOWER, {4, -2, 0}},
                                         {"Coat", SLOT::JACKET, {-4, -8, 0}, {SLOT::PROP_CENTER}},
                                         {"Boots", SLOT::SHOE, {4, -8, 0}},
                                         {"Hat", SLOT::HEAD, {0, 10, 0}},
                                         {"Blush", SLOT::CHEEK, {0, 0, 0}}});
        OpenBook({set});
    }
    game::ItemSets* set = nullptr;
};

TEST_F(ModelTest, OccupiedSlotSendsOldItemHomeAndKeepsTheCount) {
    auto *a = Item("TopA"), *b = Item("TopB");
    // Taken before equipping, which moves the item; the test later checks that it comes back to
    // this point.
    Vec3 home = a->transform()->position();
    model->EquipItem(a);
    EXPECT_EQ(model->TotalEquiped, 1);
    EXPECT_TRUE(a->IsEquiped);
    EXPECT_EQ(a->gameObject()->layer(), Configs::LAYER_MODEL);
    EXPECT_EQ(a->renderer()->sortingOrder(), 50);
    model->EquipItem(b);
    EXPECT_EQ(model->TotalEquiped, 1);
    EXPECT_EQ(model->Slot(SLOT::UPPER).Item(), b);
    EXPECT_FALSE(a->IsEquiped);
    EXPECT_EQ(a->gameObject()->layer(), Configs::LAYER_2D);
    EXPECT_LT(Vec3::Distance(a->transform()->position(), home), 1e-3f);
    EXPECT_FALSE(model->Slot(SLOT::UPPER).DefaultItem()->activeSelf());
}

TEST_F(ModelTest, ConflictsWorkWhicheverItemNamesThem) {
    // The dress names LOWER; the skirt names nothing. Either order pushes the other off.
    struct Case {
        const char* first;
        const char* second;
        SLOT pushed;
    };
    // In the second case the dress is on first and the skirt then takes LOWER, which the dress
    // names, so the dress leaves UPPER and the count stays at 1.
    for (Case c : {Case{"Skirt", "Dress", SLOT::LOWER}, Case{"Dress", "Skirt", SLOT::UPPER}}) {
        SCOPED_TRACE(c.first);
        model->EquipItem(Item(c.first));
        model->EquipItem(Item(c.second));
        EXPECT_EQ(model->TotalEquiped, 1);
        EXPECT_EQ(model->Slot(c.pushed).Item(), nullptr);
        EXPECT_TRUE(model->Slot(c.pushed).DefaultItem()->activeSelf());
        EXPECT_FALSE(Item(c.first)->IsEquiped);
        // Empties the doll, so the next case starts from a count of 0.
        model->UnequipItem(Item(c.second));
        EXPECT_EQ(model->TotalEquiped, 0);
    }
}

TEST_F(ModelTest, ConflictingCopyIsRemovedAndScoresNothing) {
    model->EquipClone(Item("Skirt"));
    h.Step();
    ASSERT_NE(model->Slot(SLOT::LOWER).Item(), nullptr);
    EXPECT_TRUE(model->Slot(SLOT::LOWER).Item()->IsClone);
    model->EquipClone(Item("Dress"));
    h.Step();
    EXPECT_EQ(model->Slot(SLOT::LOWER).Item(), nullptr);
    // The copy of the dress is still worn, as the list below shows, but copies are not part of
    // this count.
    EXPECT_EQ(model->TotalEquiped, 0);
    auto all = model->GetAllItem();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(model->BaseScore, 7);  // 5 + a conflicting upper piece
    // The originals never left the book.
    EXPECT_EQ(Item("Skirt")->gameObject()->layer(), Configs::LAYER_2D);
}

TEST_F(ModelTest, AllItemsAreSortedByHeightAndScoreFrom5To11) {
    EXPECT_TRUE(model->GetAllItem().empty());
    EXPECT_EQ(model->BaseScore, 5);
    model->EquipClone(Item("TopA"));
    // The comma runs GetAllItem first and then reads BaseScore; the score is read only after that
    // call throughout these tests.
    EXPECT_EQ((model->GetAllItem(), model->BaseScore), 6);  // upper without conflicts: 1
    for (const char* n : {"Coat", "Boots", "Hat", "Blush"}) model->EquipClone(Item(n));
    model->EquipMakeup(Item("Blush"), false);
    model->EquipClone(Item("Skirt"));
    auto all = model->GetAllItem();
    // Top, coat, boots, hat and skirt; the blush was put on both as a copy and as makeup, yet is
    // missing from the list.
    ASSERT_EQ(all.size(), 5u);  // makeup is never listed
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_GE(all[i - 1]->transform()->position().y, all[i]->transform()->position().y);
    EXPECT_EQ(all.front()->gameObject()->name(), "Hat");
    // Base 5, top 1, coat 2, then 1 each for the skirt and the boots, making 10. The hat and the
    // blush add nothing.
    EXPECT_EQ(model->BaseScore, 5 + 1 + 2 + 1 + 1);
    // An upper piece with conflicts scores 2: with the coat (2), the lower and the shoes, 11.
    auto* dress = Item("Dress");
    // Replaces the dress's conflict with LOWER, which would push the skirt off and lose its point.
    // The list is still not empty, so the dress scores 2 where the top scored 1: 5 + 2 + 2 + 1 + 1
    // = 11.
    dress->_slotConflict = {SLOT::PROP_LEFT};
    model->EquipClone(dress);
    model->GetAllItem();
    EXPECT_EQ(model->BaseScore, 11);
}

TEST_F(ModelTest, ReachIsLimitedOnlyBelowTheOrigin) {
    struct Case {
        float y;
        bool inverse;
        bool expected;
    };
    // Without the flag a height of 2 is still in reach and 1.9 is not. With it the lower limit is
    // far higher: 40 is out and 40.5 is in.
    for (Case c : {Case{100, false, true}, Case{2, false, true}, Case{1.9f, false, false}, Case{40.5f, true, true},
                   Case{40, true, false}}) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(model->CheckInEquiqRangeByY({0, c.y, 0}, c.inverse), c.expected);
    }
}

TEST_F(ModelTest, TakingOffTheLastItemHidesTheContinueButton) {
    GameObject* next = book->_btnNext.Get()->gameObject();
    EXPECT_FALSE(next->activeSelf());
    model->EquipItem(Item("TopA"));
    model->EquipItem(Item("Boots"));
    EXPECT_TRUE(next->activeSelf());
    // The boots are still on, so the button has to stay until they go too.
    model->UnequipItem(Item("TopA"));
    EXPECT_TRUE(next->activeSelf());
    model->UnequipItem(Item("Boots"));
    EXPECT_FALSE(next->activeSelf());
}

TEST_F(ModelTest, TargetPointIsTheSlotPlusTheItemsOffset) {
    auto* hat = Item("Hat");
    hat->_position = {0.5f, 1, 0};
    Vec3 p = model->GetItemTargetPosition(hat);
    // The item's offset is scaled by 1.2 together with the slot's position: x is 0.5 * 1.2 = 0.6,
    // and y is 15 + 10.45 * 1.2 = 27.54.
    EXPECT_NEAR(p.x, 0.6f, 1e-4f);
    EXPECT_NEAR(p.y, 15 + (9.45f + 1) * 1.2f, 1e-4f);
}

// The chapter is handed a copy of the photo; the camera's own picture is given back until
// the next photo.
void ExpectTheChapterShowsTheCopy(const game::GameController* gc, const game::ModelController* model) {
    // A failed ASSERT leaves only this helper, not the test that called it; it is here to guard
    // the pointer used below.
    ASSERT_TRUE(gc->lastScreenShot());
    EXPECT_FALSE(gc->lastScreenShot()->IsRenderTexture());
    EXPECT_EQ(gc->lastScreenShot()->Width(), 720);
    EXPECT_EQ(model->photoCamera()->targetTexture(), nullptr);
}

TEST_F(ModelTest, PhotoIsWrittenUnderTheLevelBeforeAndCounted) {
    struct Case {
        int level;
        const char* file;
    };
    // The file number is the level less one, so level 3 writes number 2.
    for (Case c : {Case{1, "CameraScreenShot0.png"}, Case{3, "CameraScreenShot2.png"}}) {
        game::UserData::SetCurrentLevel(c.level);
        model->GetScreenShot();
        h.Step(4);
        auto path = h.dataDir() / "CaptureImage" / c.file;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        auto png = LoadPng(path);
        ASSERT_TRUE(png.has_value());
        EXPECT_EQ(png->width, 720);
        // The count follows the level, not the number of files: after the second case it is 3 with
        // two photographs taken.
        EXPECT_EQ(game::UserData::CaptureDoll(), c.level);
        EXPECT_FALSE(model->photoCamera()->gameObject()->activeSelf());
        ExpectTheChapterShowsTheCopy(gc, model);
    }
}

TEST_F(ModelTest, APhotoIsCountedOnlyWhenItsFileIsInPlace) {
    struct Case {
        int level;
        bool folderIsAFile;
        int counted;  // the photograph count afterwards
    };
    // A stored level out of range reads as level 1 (with a warning), so its photo is the
    // first; a photo whose file cannot be written is lost progress, counted like a failed save.
    for (Case c : {Case{INT_MIN, false, 1}, Case{0, false, 1}, Case{4, true, 0}}) {
        SCOPED_TRACE(c.level);
        // Clears the folder of the case before. Left in place, it would stop the plain file from
        // being created, and its photograph would already hold the name.
        std::filesystem::remove_all(h.dataDir() / "CaptureImage");
        // A plain file where the folder should be makes the photograph impossible to write. The
        // temporary stream closes at the end of the statement, before the photograph is taken.
        if (c.folderIsAFile) std::ofstream(h.dataDir() / "CaptureImage") << "x";
        // The count does not go down by itself, so without this the 1 from an earlier case would
        // hide the 0 expected in the last.
        game::UserData::SetCaptureDoll(0);
        game::UserData::SetCurrentLevel(c.level);
        h.ClearLog();
        // The failure counter runs on across cases, so only the difference is checked.
        const int failedBefore = h.settings().FailedWrites();
        model->GetScreenShot();
        h.Step(4);
        EXPECT_EQ(game::UserData::CaptureDoll(), c.counted);
        if (c.folderIsAFile) {
            EXPECT_TRUE(h.LogContains("Doll photo: "));
            EXPECT_EQ(h.settings().FailedWrites(), failedBefore + 1);
        } else {
            EXPECT_TRUE(h.LogContains("'CurrentLevel' in settings.db holds " + std::to_string(c.level)));
            EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "CaptureImage" / "CameraScreenShot0.png"));
        }
        ExpectTheChapterShowsTheCopy(gc, model);  // the chapter goes on
    }
    // The last case leaves a plain file under the folder's name, so a simple remove is enough.
    std::filesystem::remove(h.dataDir() / "CaptureImage");
}

TEST_F(ModelTest, AnExistingPhotographIsNeverReplacedAndTheCountNeverGoesBack) {
    // Level put back to 3 on a save with five photographs: photo 2 stays as it was.
    const auto path = h.dataDir() / "CaptureImage" / "CameraScreenShot2.png";
    std::filesystem::create_directories(path.parent_path());
    // Four bytes a pixel, all of one value, so a newly taken photograph would show up as different
    // bytes.
    PngImage old{720, 1080, std::vector<std::uint8_t>(720 * 1080 * 4, 77)};
    ASSERT_TRUE(SavePng(path, old));
    const auto before = ReadBytes(path);
    // More than the 3 that a photograph at level 3 would set, so a count that simply took the
    // level would fall to 3 and fail below.
    game::UserData::SetCaptureDoll(5);
    game::UserData::SetCurrentLevel(3);
    h.ClearLog();
    model->GetScreenShot();
    h.Step(4);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(game::UserData::CaptureDoll(), 5);
    EXPECT_TRUE(h.LogContains("already holds a photograph; it is kept"));
    ExpectTheChapterShowsTheCopy(gc, model);  // the chapter still shows the new one
}

}  // namespace
}  // namespace pd::test
