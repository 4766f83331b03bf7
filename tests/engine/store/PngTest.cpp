/*
 * Tests the PNG code from both sides: pictures encoded and decoded again, and files the encoder
 * does not make, written by libpng directly or built by patching the bytes of a good file. Pattern
 * supplies the pixels, and small helpers gather what the band and slice decoders hand out into one
 * buffer, so each way of decoding can be compared with the same source. Damaged, cut and oversized
 * files must give an error and not a picture. The last test runs over the real pictures in the
 * resources folder.
 */
#include "engine/store/Png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/store/Files.h"

namespace {

// The same size gives the same pixels on each run, because the generator starts from a fixed
// value. Alpha is noise as well, so a decoder that dropped or premultiplied it would be caught.
pd::PngImage Pattern(int w, int h) {
    pd::PngImage img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4))};
    std::uint32_t x = 12345;
    for (auto& b : img.rgba) {  // noise, so the file is not tiny
        x = x * 1103515245u + 12345u;
        // Takes the top byte, since the low bits of such a generator repeat after a short period.
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return img;
}

// The checksum PNG keeps after each chunk, worked out bit by bit without a table. It lets a test
// change a header and still present a chunk that passes its own check.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0 - (c & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // mixed in just for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// PNG stores its numbers with the highest byte first: 20000 is 0x4E20 and becomes 00 00 4E 20.
// Four bytes are overwritten in place, so the vector must already reach at + 4.
void PutBE(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

TEST(Png, RoundTripsExactPixelsThroughMemoryAndFiles) {
    const pd::PngImage img = Pattern(37, 21);
    std::string error;
    const auto bytes = pd::EncodePng(img.rgba, img.width, img.height, &error);
    ASSERT_TRUE(bytes) << error;
    const auto back = pd::DecodePng(*bytes, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 37);
    EXPECT_EQ(back->height, 21);
    EXPECT_EQ(back->rgba, img.rgba);

    TempDir dir;
    const auto file = dir.path() / "CameraScreenShot0.png";
    ASSERT_TRUE(pd::SavePng(file, img, &error)) << error;
    const auto loaded = pd::LoadPng(file, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->rgba, img.rgba);
}

TEST(Png, GreyAndOpaqueFilesComeOutAsRgba) {
    // Written by libpng's own simple writer, in formats the game never writes.
    struct Case {
        std::uint32_t format;
        std::vector<std::uint8_t> pixels;
        std::vector<std::uint8_t> expected;
    };
    // Two pixels each. Grey is copied into all three colours, a missing alpha becomes 255, and the
    // pixel with alpha 0 keeps its grey of 9.
    const Case cases[] = {
        {PNG_FORMAT_GRAY, {0, 200}, {0, 0, 0, 255, 200, 200, 200, 255}},
        {PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 255, 4, 5, 6, 255}},
        {PNG_FORMAT_GA, {9, 0, 10, 128}, {9, 9, 9, 0, 10, 10, 10, 128}},
    };
    for (const Case& c : cases) {
        png_image w{};
        w.version = PNG_IMAGE_VERSION;
        w.width = 2;
        w.height = 1;
        w.format = c.format;
        png_alloc_size_t size = 0;
        // With no buffer, this call just reports the size needed; the second call writes into a
        // buffer of that size and sets size to the bytes used. The row stride of 0 means tightly
        // packed rows.
        ASSERT_TRUE(png_image_write_to_memory(&w, nullptr, &size, 0, c.pixels.data(), 0, nullptr));
        std::vector<std::uint8_t> file(size);
        ASSERT_TRUE(png_image_write_to_memory(&w, file.data(), &size, 0, c.pixels.data(), 0, nullptr));
        file.resize(size);
        std::string error;
        const auto img = pd::DecodePng(file, &error);
        ASSERT_TRUE(img) << error;
        EXPECT_EQ(img->rgba, c.expected) << "format " << c.format;
    }
}

TEST(Png, DamagedFilesAreRefusedWithoutCrashing) {
    const pd::PngImage img = Pattern(64, 64);
    const std::vector<std::uint8_t> good = *pd::EncodePng(img.rgba, 64, 64);
    std::string error;
    // The cuts fall around the parts of the file: the signature ends at 8 and the IHDR chunk at 33
    // (8 + 4 length + 4 type + 13 data + 4 CRC). The closing IEND chunk takes 12 bytes, so size -
    // 13 loses it together with the last byte before it, and size - 1 loses one byte of its CRC.
    for (std::size_t cut : {std::size_t{0}, std::size_t{7}, std::size_t{8}, std::size_t{20}, std::size_t{33},
                            std::size_t{60}, good.size() / 2, good.size() - 13, good.size() - 1}) {
        const std::vector<std::uint8_t> part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        error.clear();
        EXPECT_FALSE(pd::DecodePng(part, &error)) << "cut at " << cut;
        EXPECT_FALSE(error.empty());
    }

    std::vector<std::uint8_t> garbled = good;
    // Starts at 100 to leave the header whole, so the damage has to be noticed further in.
    for (std::size_t i = 100; i < garbled.size(); i += 7) garbled[i] ^= 0x5A;
    EXPECT_FALSE(pd::DecodePng(garbled, &error));

    // A well-formed header claiming a picture too big to be ours.
    std::vector<std::uint8_t> huge = good;
    // The header's data starts at 16, after the signature, the length and the type, with the width
    // first. The height stays 64, hence "20000x64" below.
    PutBE(huge, 16, 20000);                        // IHDR width
    // Without a matching CRC the file would be refused as damaged, and the size check would not be
    // what is tested.
    PutBE(huge, 29, Crc32(huge.data() + 12, 17));  // IHDR CRC over type + data
    EXPECT_FALSE(pd::DecodePng(huge, &error));
    EXPECT_NE(error.find("20000x64 refused"), std::string::npos) << error;

    TempDir dir;
    const auto file = dir.path() / "CameraScreenShot3.png";
    // Half of a good file on disk: the error from loading must name the path, which decoding from
    // memory cannot know.
    ASSERT_TRUE(pd::WriteFileAtomic(file, std::span(good.data(), good.size() / 2)));
    EXPECT_FALSE(pd::LoadPng(file, &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

// libpng's own writer, for the interlaced files the game never writes.
bool WriteInterlaced(const pd::PngImage& img, std::vector<std::uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // One pointer for each row of the caller's pixels. Adam7 goes over the picture in seven
    // passes, so png_write_image needs all the rows at hand at once.
    std::vector<png_bytep> rows(static_cast<std::size_t>(img.height));
    for (int y = 0; y < img.height; ++y)
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(img.rgba.data() + static_cast<std::size_t>(y * img.width * 4));
    // The error handlers above are left null, so libpng reports a failure by jumping back to this
    // point, where the structs are freed and the caller gets false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(
        png, out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.width), static_cast<png_uint_32>(img.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The bands a decode handed on, joined, and whether they came in order and whole.
struct Joined {
    bool ok = false;
    bool inOrder = true;
    int bands = 0;
    std::vector<std::uint8_t> rgba;
};

// Appends each band to one buffer and notes whether it began where the one before it ended.
// stopAfter is the number of the band at which the callback says stop; bands count from 1, so the
// default of -1 matches none and the decode runs to its end.
Joined DecodeJoined(std::span<const std::uint8_t> file, std::size_t bandBytes, int stopAfter = -1) {
    Joined j;
    int next = 0;
    j.ok = pd::DecodePngBands(file, bandBytes, [&](int w, int h, int firstRow, int rows, const std::uint8_t* rgba) {
        // Once false, it stays false. A gap, an overlap, an empty band or a band reaching past the
        // last row each break the order.
        j.inOrder = j.inOrder && firstRow == next && rows > 0 && firstRow + rows <= h;
        next = firstRow + rows;
        j.rgba.insert(j.rgba.end(), rgba, rgba + static_cast<std::size_t>(rows * w * 4));
        return ++j.bands != stopAfter;
    });
    return j;
}

TEST(Png, BandsJoinedAreTheWholePicture) {
    const pd::PngImage img = Pattern(37, 21);
    const std::vector<std::uint8_t> plain = *pd::EncodePng(img.rgba, 37, 21);
    std::vector<std::uint8_t> interlaced;
    ASSERT_TRUE(WriteInterlaced(img, &interlaced));
    const std::size_t row = 37 * 4;
    struct Case {
        const std::vector<std::uint8_t>* file;
        std::size_t bandBytes;
        int bands;
    };
    // The picture has 21 rows. Bands of 5 rows come out as 5, 5, 5, 5 and 1, which makes 5 bands;
    // a size of 0 or 1 byte is raised to one row and makes 21.
    const Case cases[] = {
        {&plain, 1, 21},         // never less than a row
        {&plain, row * 5, 5},    // the last band is the rest
        {&plain, row * 100, 1},  // a band larger than the picture
        {&interlaced, row * 5, 5}, {&interlaced, 0, 21},
    };
    for (const Case& c : cases) {
        const Joined j = DecodeJoined(*c.file, c.bandBytes);
        const char* kind = c.file == &plain ? "plain" : "interlaced";
        EXPECT_TRUE(j.ok) << kind << " " << c.bandBytes;
        EXPECT_TRUE(j.inOrder) << kind << " " << c.bandBytes;
        EXPECT_EQ(j.bands, c.bands) << kind << " " << c.bandBytes;
        EXPECT_EQ(j.rgba, img.rgba) << kind << " " << c.bandBytes;
    }
}

TEST(Png, BandsStopAtDamageOrWhenTheirReaderSaysSo) {
    const pd::PngImage img = Pattern(64, 64);
    const std::vector<std::uint8_t> good = *pd::EncodePng(img.rgba, 64, 64);
    // Eight rows of 64 pixels, so the whole picture would take 8 bands.
    const std::size_t band = 64 * 4 * 8;

    // The callback returns false at the second band: no third one follows, and the decode as a
    // whole reports failure though the file is good.
    const Joined stopped = DecodeJoined(good, band, 2);
    EXPECT_FALSE(stopped.ok);
    EXPECT_EQ(stopped.bands, 2);

    // Cut in the pixels or in the last chunk: the rows before the cut may have been handed
    // on, but the decode says it failed.
    for (std::size_t cut : {std::size_t{60}, good.size() / 2, good.size() - 1}) {
        const std::vector<std::uint8_t> part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(DecodeJoined(part, band).ok) << "cut at " << cut;
    }

    TempDir dir;
    const auto file = dir.path() / "missing.png";
    std::string error;
    EXPECT_FALSE(pd::LoadPngBands(
        file, band, [](int, int, int, int, const std::uint8_t*) { return true; }, &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

// A decode in slices of `rows` rows: how many steps it took, and the picture, or the reason.
struct Sliced {
    pd::PngSlices::Step last = pd::PngSlices::Step::More;
    int steps = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
};

// Runs a slice decode from start to end. Open has to succeed before the first Next; if it fails,
// the result is Failed with 0 steps. Next gets the same vector on each call and adds its rows to
// those already there.
Sliced DecodeSliced(std::span<const std::uint8_t> file, int rows) {
    Sliced s;
    pd::PngSlices slices(std::vector<std::uint8_t>(file.begin(), file.end()));
    if (!slices.Open(&s.error)) {
        s.last = pd::PngSlices::Step::Failed;
        return s;
    }
    // The cap of 1000 keeps a decoder that goes on answering More from hanging the test; the
    // result then stays More and the caller's check fails.
    while (s.last == pd::PngSlices::Step::More && s.steps < 1000) {
        s.last = slices.Next(rows, s.rgba, &s.error);
        ++s.steps;
    }
    return s;
}

TEST(Png, SlicesJoinedAreTheWholePictureAndStopAtDamage) {
    const pd::PngImage img = Pattern(37, 21);
    const std::vector<std::uint8_t> plain = *pd::EncodePng(img.rgba, 37, 21);
    std::vector<std::uint8_t> interlaced;
    ASSERT_TRUE(WriteInterlaced(img, &interlaced));
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>* file;
        int rows, steps;
    };
    // Done comes with the last rows and not from an extra empty step: 21 rows by 5 are four full
    // steps and one row, so 5 steps. An interlaced picture has complete rows only near the end of
    // its passes, and so comes in one step whatever the slice.
    const Case cases[] = {
        {"a row a step", &plain, 1, 21},
        {"never less than a row", &plain, 0, 21},
        {"the last step is the rest", &plain, 5, 5},
        {"more than the picture", &plain, 100, 1},
        {"interlaced: whole at once", &interlaced, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sliced s = DecodeSliced(*c.file, c.rows);
        EXPECT_EQ(s.last, pd::PngSlices::Step::Done) << s.error;
        EXPECT_EQ(s.steps, c.steps);
        EXPECT_EQ(s.rgba, img.rgba);
    }

    // Cut in the pixels or in the last chunk: the step that meets the cut fails, with libpng's
    // reason; a bad header fails before any step.
    for (std::size_t cut : {std::size_t{20}, plain.size() / 2, plain.size() - 1}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const std::vector<std::uint8_t> part(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(cut));
        const Sliced s = DecodeSliced(part, 4);
        EXPECT_EQ(s.last, pd::PngSlices::Step::Failed);
        EXPECT_FALSE(s.error.empty());
    }
    // Open is left out on purpose: Next must answer Failed even though the file itself is good.
    pd::PngSlices unopened{std::vector<std::uint8_t>(plain)};
    std::vector<std::uint8_t> rgba;
    EXPECT_EQ(unopened.Next(4, rgba), pd::PngSlices::Step::Failed) << "no step before the header";
}

TEST(Png, EncodingRefusesBadSizes) {
    std::string error;
    EXPECT_FALSE(pd::EncodePng({}, 0, 10, &error));
    EXPECT_FALSE(pd::EncodePng({}, pd::kMaxPngSide + 1, 1, &error));
    // One byte short of the 2 * 2 * 4 = 16 that the size calls for; encoding it would read past
    // the end of the buffer.
    const std::vector<std::uint8_t> short_pixels(2 * 2 * 4 - 1);
    EXPECT_FALSE(pd::EncodePng(short_pixels, 2, 2, &error));
    EXPECT_NE(error.find("expected 16 bytes"), std::string::npos) << error;
}

// A small real file whose header is made to claim another size: the pixels that follow
// are far too few, as in a picture bomb.
std::vector<std::uint8_t> Claiming(std::uint32_t w, std::uint32_t h) {
    const pd::PngImage img = Pattern(8, 8);
    std::vector<std::uint8_t> file = *pd::EncodePng(img.rgba, 8, 8);
    PutBE(file, 16, w);
    PutBE(file, 20, h);
    // Comes last, because the checksum covers the width and the height just written.
    PutBE(file, 29, Crc32(file.data() + 12, 17));
    return file;
}

TEST(Png, SizesOutsideTheLimitAreRefusedFromTheHeaderByEveryReader) {
    const pd::PngSizeLimit photo = pd::ExactPngSize(720, 1080);
    struct Case {
        int w, h;
        pd::PngSizeLimit limit;
        bool ok;
    };
    // The photo limit takes one exact size, so a single pixel more or less is refused. For art,
    // 2560 passes and 2561 does not, on either side. 2048x2049 is 4196352 pixels, so the art limit
    // must also cap the total below that.
    const Case cases[] = {
        {720, 1080, photo, true},
        {721, 1080, photo, false},
        {720, 1079, photo, false},
        {2560, 16, pd::kArtPngLimit, true},
        {16, 2560, pd::kArtPngLimit, true},
        {2561, 16, pd::kArtPngLimit, false},
        {16, 2561, pd::kArtPngLimit, false},
        {2048, 2049, pd::kArtPngLimit, false},  // each side fits, the pixels do not
        {16384, 16384, pd::kArtPngLimit, false},
        {16384, 16384, photo, false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Accepted sizes are real pictures; refused ones only claim their size.
        const std::vector<std::uint8_t> file =
            c.ok ? *pd::EncodePng(Pattern(c.w, c.h).rgba, c.w, c.h)
                 : Claiming(static_cast<std::uint32_t>(c.w), static_cast<std::uint32_t>(c.h));
        const auto path = dir.path() / "CameraScreenShot0.png";
        ASSERT_TRUE(pd::WriteFileAtomic(path, file));
        int w = 0, h = 0;
        // One error text for each reader, so a failed check can tell which of the six went wrong.
        std::string e[6];
        // Takes every band, so a false result comes from the decoder and not from the callback.
        const auto none = [](int, int, int, int, const std::uint8_t*) { return true; };
        // The order matters: 0 to 2 read from memory and 3 to 5 from the path, and the check on
        // the file name below goes by k >= 3.
        const bool got[6] = {
            pd::DecodePng(file, &e[0], c.limit).has_value(),
            pd::DecodePngBands(file, 4096, none, &e[1], c.limit),
            pd::ReadPngSize(std::span<const std::uint8_t>(file), &w, &h, &e[2], c.limit),
            pd::ReadPngSize(path, &w, &h, &e[3], c.limit),
            pd::LoadPng(path, &e[4], c.limit).has_value(),
            pd::LoadPngBands(path, 4096, none, &e[5], c.limit),
        };
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(got[k], c.ok) << "reader " << k << ": " << e[k];
            if (c.ok) continue;
            // Refused on the claim itself, not after trying to decode gigabytes.
            EXPECT_NE(e[k].find("refused"), std::string::npos) << "reader " << k << ": " << e[k];
            // One line, and the file readers name the file.
            EXPECT_EQ(e[k].find('\n'), std::string::npos);
            if (k >= 3) {
                EXPECT_NE(e[k].find(path.string()), std::string::npos) << e[k];
            }
        }
    }
}

TEST(Png, EveryShippedPictureFitsTheArtLimit) {
    std::size_t seen = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(PD_RESOURCES_DIR)) {
        // Compares the extension exactly, so a file ending in ".PNG" is passed over.
        if (e.path().extension() != ".png") continue;
        ++seen;
        int w = 0, h = 0;
        std::string error;
        // Passes no limit and so relies on the default one of ReadPngSize. Just the size is asked
        // for, which spares decoding the pixels of the whole resources folder.
        EXPECT_TRUE(pd::ReadPngSize(e.path(), &w, &h, &error)) << error;
    }
    // A folder without pictures would let the loop pass without having checked anything.
    EXPECT_GT(seen, 0u);
}

}  // namespace
