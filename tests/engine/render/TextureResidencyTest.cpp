// The memory policy of textures on its own, over a fake device that records what it is told:
// when sources are read, what is held and for how long, the budget, growing from a coarser
// mip level. The GL tests check the same rules end to end with real pixels.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/render/DriverQuirks.h"
#include "engine/render/ImageOps.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureResidency.h"
#include "tests/engine/render/RenderTestUtil.h"

using namespace pd;

namespace {

// Storage numbers start at 1, because 0 means that a texture holds no storage. The live set has
// what was made and not yet freed, so when it is empty everything has been given back.
class FakeStorage final : public TextureStorage {
public:
    std::uint32_t Make(const ResidentTexture&) override {
        live.insert(next);
        return next++;
    }
    void Free(std::uint32_t s) override { live.erase(s); }
    void Bind(const ResidentTexture&) override {}
    void ApplySampling(const ResidentTexture&) override {}
    void ExpectLevels() override {}
    void Upload(int level, int w, int h, const std::uint8_t* rgba) override {
        uploads.push_back({level, w, h, rgba != nullptr});
    }
    void UploadRows(int, int, int, int rows, const std::uint8_t*) override { bandRows += rows; }
    void Clear(int, int) override { ++clears; }
    std::size_t BandBytes() const override { return 64 * 4 * 16; }  // 16 rows of a 64-wide texture

    struct Upload_ {
        int level, w, h;
        bool pixels;
    };
    std::set<std::uint32_t> live;
    std::vector<Upload_> uploads;
    int bandRows = 0, clears = 0;

private:
    std::uint32_t next = 1;
};

// A source of `w` x `h` opaque pixels that counts its reads; `broken` makes it fail.
struct Source {
    int reads = 0;
    bool broken = false;
    // Both closures point back at this Source, so it must stay in place while a texture can still
    // read from it. A read is counted before it can fail, so failed reads count too.
    RenderBackend::PixelSource Make(bool bands = false) {
        RenderBackend::PixelSource s;
        s.whole = [this](int w, int h, std::vector<std::uint8_t>& rgba) {
            ++reads;
            if (broken) return false;
            rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
            return true;
        };
        if (bands)
            s.bands = [this](int w, int h, std::size_t bandBytes, const RenderBackend::PixelSource::BandSink& sink) {
                ++reads;
                // bandBytes must cover at least one row, or y would not advance. With 4096 bytes a
                // band is one row of a 1024-wide picture, or 16 rows of a 64-wide one.
                const int rows = static_cast<int>(bandBytes / (static_cast<std::size_t>(w) * 4));
                std::vector<std::uint8_t> band(bandBytes, 255);
                // A broken source still delivers its first band and fails at the second, so the
                // failure comes when rows are already on the device. The last band is cut to the
                // rows that remain.
                for (int y = 0; y < h; y += rows)
                    if (broken && y > 0) return false;
                    else if (!sink(y, std::min(rows, h - y), band.data())) return false;
                return true;
            };
        return s;
    }
    // With slices of the same pixels; `brokenAtSlice` > 0 fails that slice.
    int slices = 0, brokenAtSlice = 0;
    // Rows asked for at each step, in order, so a test can tell slices from one whole read.
    std::vector<int> sliceRows;
    RenderBackend::PixelSource MakeSliced() {
        // The whole reader stays set beside the sliced one: the first coarse draw goes through it,
        // and only the later growth goes by slices.
        RenderBackend::PixelSource s = Make();
        s.sliced = [this](int w, int h) -> RenderBackend::PixelSource::SliceStep {
            if (broken) return nullptr;
            ++reads;
            // Shared, so that copies of the returned step keep one row position; each new decode
            // starts again from row 0.
            auto next = std::make_shared<int>(0);
            return [this, w, h, next](int rows, std::vector<std::uint8_t>& rgba) {
                using Slice = RenderBackend::PixelSource::Slice;
                sliceRows.push_back(rows);
                // The count runs on over every decode of this source until a test resets it. With
                // brokenAtSlice at 0 no slice fails, since the count is already 1 at the first.
                if (++slices == brokenAtSlice) return Slice::Failed;
                rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
                *next = std::min(h, *next + rows);
                return *next < h ? Slice::More : Slice::Done;
            };
        };
        return s;
    }
};

class ResidencyTest : public ::testing::Test {
protected:
    // Each turn starts a frame and then releases what has gone unseen for too long. A texture
    // drawn just before Frames(3) was therefore last shown 3 frames ago after it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            pictures.StartFrame();
            pictures.ReleaseIdle(kIdleFramesBeforeRelease);
        }
    }
    // The residency is built on the storage, so the storage must be declared first and is then
    // destroyed after it.
    FakeStorage storage;
    TextureResidency pictures{storage};
    Source source;
};

TEST_F(ResidencyTest, ASourcedTextureHoldsNothingUntilDrawnAndGoesWhenUnseen) {
    pictures.AddDeferred(1, 64, 64, source.Make());
    EXPECT_EQ(pictures.HeldBytes(), 0u);
    EXPECT_EQ(source.reads, 0);
    // Draw takes the texture, the level wanted (0 is full size, each further level halves the
    // sides) and whether it goes to the screen; false is for a kept target.
    ASSERT_NE(pictures.Draw(1, 0, true), 0u);
    EXPECT_EQ(source.reads, 1);
    // Small: its mip levels come with it, made from the decoded pixels.
    EXPECT_EQ(pictures.HeldBytes(), TextureResidency::BytesOf(*pictures.Find(1)));
    // Sides of 64, 32, 16, 8, 4, 2 and 1 add up to 5461 pixels or 21844 bytes, against 16384 for
    // level 0 alone.
    EXPECT_GT(pictures.HeldBytes(), 64u * 64 * 4);
    EXPECT_EQ(storage.uploads.size(), 7u) << "levels 0 (64) to 6 (1)";
    EXPECT_TRUE(pictures.Find(1)->opaque);

    Frames(kIdleFramesBeforeRelease);
    EXPECT_NE(pictures.HeldBytes(), 0u) << "held up to the idle limit";
    Frames(20);
    EXPECT_EQ(pictures.HeldBytes(), 0u) << "unseen past the idle limit";
    EXPECT_TRUE(storage.live.empty());
    pictures.Draw(1, 0, true);
    EXPECT_EQ(source.reads, 2) << "read again when drawn again";
}

TEST_F(ResidencyTest, PastTheBudgetTheLongestUnseenMakeWayButWhatIsShownOrPrefetchedStays) {
    // The smaller levels add about a third: 16384 / 3 gives 5461, plus 8. The exact sum is 5460,
    // within the 16 allowed below.
    const std::size_t one = 32 * 32 * 4 * 4 / 3 + 8;  // a 32 x 32 texture with its levels, about
    for (TextureId id : {1u, 2u, 3u, 4u}) pictures.AddDeferred(id, 32, 32, source.Make());
    pictures.Draw(1, 0, true);
    const std::size_t each = pictures.HeldBytes();
    ASSERT_NEAR(static_cast<double>(each), static_cast<double>(one), 16.0);
    // Room for two and a half textures: two fit, a third does not, and rounding cannot tip the
    // result.
    pictures.SetBudget(each * 2 + each / 2);
    Frames(5);
    pictures.Draw(2, 0, true);  // 1 unseen for 5 frames, 2 on the screen
    Frames(5);
    pictures.Prefetch(2);  // 2 unseen but asked to be ready
    // A third texture would pass the budget. Texture 1 was last drawn 10 frames ago and 2 was just
    // prefetched, so 1 goes and two remain.
    pictures.Draw(3, 0, true);
    EXPECT_EQ(pictures.HeldBytes(), 2 * each);
    EXPECT_EQ(pictures.Find(1)->storage, 0u) << "the longest unseen went first";
    // Again one too many, but 2 is prefetched and 3 was drawn in this same frame, so neither may
    // go and the total rises to three.
    pictures.Draw(4, 0, true);
    EXPECT_NE(pictures.Find(2)->storage, 0u) << "prefetched: stays";
    EXPECT_NE(pictures.Find(3)->storage, 0u) << "drawn this frame: stays";
    EXPECT_EQ(pictures.HeldBytes(), 3 * each) << "over the budget rather than drop what is shown";
}

TEST_F(ResidencyTest, GivenBackOnlyWhenNotShownLately) {
    pictures.AddDeferred(1, 32, 32, source.Make());
    pictures.Draw(1, 0, true);
    Frames(3);
    pictures.GiveBack(1, 5);
    EXPECT_NE(pictures.HeldBytes(), 0u) << "shown 3 frames ago";
    EXPECT_TRUE(pictures.ShownWithin(1, 5));
    // Last shown 3 frames ago, it is inside the limit of 5 above but outside this one of 2.
    pictures.GiveBack(1, 2);
    EXPECT_EQ(pictures.HeldBytes(), 0u);
    pictures.Prefetch(1);
    EXPECT_NE(pictures.HeldBytes(), 0u) << "prefetched: back now";
    EXPECT_FALSE(pictures.ShownWithin(1, 2)) << "prefetching is not showing";
}

// Asked to be ready again after giving its memory back, a texture comes back at the level it
// was drawn at (a room seen from afar, a photo in a small frame), not whole; one never drawn
// comes whole, its use still to come.
TEST_F(ResidencyTest, PrefetchedAfterGivingBackItComesBackAtTheLevelItHeld) {
    pictures.AddDeferred(1, 512, 512, source.Make());
    pictures.AddDeferred(2, 512, 512, source.Make());
    pictures.Draw(1, 2, true);
    const std::size_t coarse = pictures.HeldBytes();
    // Makes the draw one frame old, which is past the limit of 0 given to GiveBack.
    Frames(1);
    pictures.GiveBack(1, 0);
    ASSERT_EQ(pictures.HeldBytes(), 0u);
    pictures.Prefetch(1);
    EXPECT_EQ(pictures.Find(1)->base, 2);
    EXPECT_EQ(pictures.HeldBytes(), coarse);
    pictures.Prefetch(2);
    EXPECT_EQ(pictures.Find(2)->base, 0) << "never drawn: whole";
    // Drawn finer later, it grows as any coarse texture does.
    pictures.Draw(1, 0, false);
    EXPECT_EQ(pictures.Find(1)->base, 0);
}

TEST_F(ResidencyTest, ALargeTextureShownSmallHoldsItsCoarseLevelsThenGrowsBesideTheFrames) {
    pictures.AddDeferred(1, 512, 512, source.Make());
    pictures.Draw(1, 2, true);
    const ResidentTexture& t = *pictures.Find(1);
    EXPECT_EQ(t.base, 2);
    EXPECT_EQ(pictures.HeldBytes(), TextureResidency::BytesOf(t));
    // Sides of 128 down to 1 take 87380 bytes, under this limit of 131072; level 0 alone would
    // take 1048576.
    EXPECT_LT(pictures.HeldBytes(), 128u * 128 * 4 * 2) << "levels 2 and coarser only";
    // ReadyWhole does more than answer: on a coarse texture it starts the growth and returns
    // false. The coarse levels stay in use until the full size arrives, here by the third frame.
    EXPECT_FALSE(pictures.ReadyWhole(1)) << "starts growing";
    Frames(1);
    EXPECT_EQ(t.base, 2) << "still decoding on its thread";
    Frames(2);
    EXPECT_EQ(t.base, 0) << "whole once its frames have passed";
    EXPECT_TRUE(pictures.ReadyWhole(1));
    // One read for the coarse levels and a second for the full size.
    EXPECT_EQ(source.reads, 2);

    // Drawn finer into a kept target, it grows at once.
    pictures.AddDeferred(2, 512, 512, source.Make());
    pictures.Draw(2, 3, true);
    pictures.Draw(2, 0, false);
    EXPECT_EQ(pictures.Find(2)->base, 0);
}

TEST_F(ResidencyTest, GrowingInSlicesReadsAFewRowsAFrameAndShowsItsCoarseLevelsMeanwhile) {
    // 1024 wide: a slice of kSliceBytes is 128 rows, so 1024 rows take 8 frames.
    const int w = 1024, perSlice = static_cast<int>(TextureResidency::kSliceBytes / (w * 4));
    ASSERT_EQ(perSlice, 128);
    pictures.SetDecodeInSlices(true);
    pictures.AddDeferred(1, w, 1024, source.MakeSliced());
    pictures.Draw(1, 2, true);
    const ResidentTexture& t = *pictures.Find(1);
    ASSERT_EQ(t.base, 2);
    const std::size_t coarse = pictures.HeldBytes();
    EXPECT_FALSE(pictures.ReadyWhole(1));
    Frames(7);
    EXPECT_EQ(t.base, 2) << "seven slices in";
    EXPECT_EQ(pictures.HeldBytes(), coarse);
    EXPECT_EQ(source.sliceRows, std::vector<int>(7, perSlice)) << "one slice a frame, never the whole";
    // The eighth slice covers rows 896 to 1023, so the step returns Done and level 0 is there in
    // the same frame.
    Frames(1);
    EXPECT_EQ(t.base, 0) << "whole with its last slice";
    EXPECT_TRUE(pictures.ReadyWhole(1));
    EXPECT_TRUE(t.opaque);

    // The cases share one start, coarse levels held and two slices read (256 of 1024 rows), and
    // then differ in what happens next.
    struct Case {
        const char* name;
        int brokenAtSlice;
        bool drawnIntoAKeptTarget, givenBack;
        int base;  // what it holds after 10 frames
        bool failed;
    } cases[] = {
        {"the file breaks on slice 3: it keeps its coarse levels", 3, false, false, 2, true},
        {"drawn into a kept target part way: the rest at once", 0, true, false, 0, false},
        {"given back part way: back whole when drawn again", 0, false, true, 0, false},
    };
    TextureId id = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so that brokenAtSlice counts from this texture's own first slice:
        // two succeed in Frames(2) and the third fails in the first of the ten frames below.
        source.slices = 0;
        source.brokenAtSlice = c.brokenAtSlice;
        pictures.AddDeferred(id, w, 1024, source.MakeSliced());
        pictures.Draw(id, 2, true);
        // Called for its effect of starting the growth; the answer is not needed.
        pictures.ReadyWhole(id);
        Frames(2);
        if (c.drawnIntoAKeptTarget) {
            // 768 rows are still to come at this point, yet base is 0 straight after the call and
            // not six frames later.
            pictures.Draw(id, 0, false);
            EXPECT_EQ(pictures.Find(id)->base, 0);
        }
        if (c.givenBack) {
            pictures.GiveBack(id, 0);
            EXPECT_EQ(pictures.Find(id)->storage, 0u);
            pictures.Draw(id, 0, true);
        }
        Frames(10);
        const ResidentTexture& r = *pictures.Find(id);
        EXPECT_NE(r.storage, 0u);
        EXPECT_EQ(r.base, c.base);
        EXPECT_EQ(r.growFailed, c.failed);
        EXPECT_FALSE(r.slicing) << "no decode left under way";
        pictures.Remove(id++);
    }
}

TEST_F(ResidencyTest, ABrokenSourceGivesABlankTextureAndBandsGoStraightToTheDevice) {
    // The clear count tells the two failures apart: a failed whole read has sent nothing to the
    // device, while failed bands have left rows there that get wiped.
    struct Case {
        const char* name;
        bool bands, broken;
        int clears;
        bool opaque;
    } cases[] = {
        {"whole, good", false, false, 0, true},
        {"whole, broken", false, true, 0, false},
        {"bands, good", true, false, 0, true},
        {"bands, broken part way", true, true, 1, false},
    };
    TextureId id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source.broken = c.broken;
        storage.clears = 0;
        storage.bandRows = 0;
        // 1024 x 1024: too large to get levels when not asked for, so bands are used if given.
        pictures.AddDeferred(id, 1024, 1024, source.Make(c.bands));
        pictures.Draw(id, 0, true);
        const ResidentTexture& t = *pictures.Find(id);
        EXPECT_NE(t.storage, 0u);
        EXPECT_EQ(t.opaque, c.opaque);
        EXPECT_EQ(storage.clears, c.clears);
        // This holds for the broken bands too, since their first band arrives before the failure.
        EXPECT_EQ(storage.bandRows > 0, c.bands);
        if (c.broken && !c.bands) {
            EXPECT_FALSE(t.mips) << "no levels from nothing";
        }
        pictures.Remove(id++);
    }
}

// The null backend keeps the same accounting without reading a file.
TEST(NullBackendMemory, CountsWhatGlWouldHoldWithoutDecoding) {
    pdtest::TempResources res;
    res.WriteSolid("Art/red", 32, 32, 255, 0, 0);
    World world;
    Renderer renderer(90, 160, res.path());
    // Measured first, so that only the difference is put down to this picture, whatever the
    // renderer already holds.
    const std::size_t none = renderer.Backend().Memory().textureBytes;
    auto tex = renderer.LoadTexture("Art/red");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(renderer.Backend().Memory().textureBytes, none) << "nothing until it is needed";
    renderer.Prefetch(*tex);
    // (1024 + 256 + 64 + 16 + 4 + 1) pixels * 4 bytes = 5460.
    EXPECT_EQ(renderer.Backend().Memory().textureBytes - none, 5460u) << "32 x 32 and its levels, as on GL";
    renderer.RenderFrame();
    renderer.GiveBack(*tex, 0);
    EXPECT_EQ(renderer.Backend().Memory().textureBytes, none);
}

TEST(ImageOps, LargestOpaqueRectAndFlips) {
    // 4 x 3, alpha rows from the top: 0 255 255 0 / 255 255 255 255 / 0 255 255 255.
    const std::uint8_t alpha[12] = {0, 255, 255, 0, 255, 255, 255, 255, 0, 255, 255, 255};
    std::vector<std::uint8_t> rgba(48, 9);
    for (int i = 0; i < 12; ++i) rgba[static_cast<std::size_t>(i * 4 + 3)] = alpha[i];
    int r[4] = {};
    // The result is left, top, right and bottom, the last two exclusive. Two rectangles of six
    // pixels fit here, columns 1 to 2 over all three rows and columns 1 to 3 over the lower two,
    // so the check also fixes which one wins a tie.
    ASSERT_TRUE(image::LargestOpaqueRect(rgba.data(), 4, 3, r));
    EXPECT_EQ((std::vector<int>{r[0], r[1], r[2], r[3]}), (std::vector<int>{1, 0, 3, 3})) << "2 wide, 3 tall";
    EXPECT_FALSE(image::AllOpaque(rgba.data(), 4, 3));
    // Sixteen bytes in is the second row, the only one with all four pixels opaque.
    EXPECT_TRUE(image::AllOpaque(rgba.data() + 16, 4, 1));

    std::vector<std::uint8_t> flipped(48);
    image::FlipRows(rgba.data(), flipped.data(), 4, 3);
    image::FlipRowsInPlace(flipped.data(), 4, 3);
    EXPECT_EQ(flipped, rgba) << "two flips are none";

    std::vector<std::uint8_t> none(16, 0);
    EXPECT_FALSE(image::LargestOpaqueRect(none.data(), 2, 2, r));
    // This works in place and rounds down, 3 rows giving 1. It comes last because rgba is no
    // longer 4 x 3 afterwards.
    image::HalveLevel(rgba, 4, 3);
    EXPECT_EQ(rgba.size(), 2u * 1 * 4) << "4 x 3 halves to 2 x 1";
}

TEST(DriverQuirksTest, SoftwareRasterisersGetTheirWorkaroundsOthersNone) {
    struct Case {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mali-G78", false},
        {"Adreno (TM) 650", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // The choice rests on the renderer name alone. The first entry has more text after its
        // name, so a comparison with the bare name would miss it.
        const DriverQuirks q = DriverQuirks::For(c.renderer);
        EXPECT_EQ(q.finishBetweenTargets, c.software) << c.renderer;
    }
}

}  // namespace
