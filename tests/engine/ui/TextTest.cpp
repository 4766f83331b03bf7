// Text: Vietnamese coverage and shaping, colour tags, wrapping, best fit and the caches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/ui/text/Font.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/Normalize.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/text/TextGenerator.h"
#include "engine/ui/text/TextLayout.h"
#include "engine/ui/text/Utf8.h"

using namespace pd;

namespace {

// Drives the text pipeline stage by stage against real system fonts: decoding and normalising
// UTF-8, taking colour tags out, shaping, layout, and finally the generator and the glyph atlas.
// Most layout tests run ParseRichText, ShapeText and LayoutText in that order, since each stage
// reads what the one before produced. Shaped text holds font units and knows no size or box, so
// one ShapedText serves several layouts. TextGenerator wraps the same chain behind caches, which
// its tests observe through counters. Expected positions are derived from font metrics rather than
// written as pixel constants.
constexpr const char* kNoto = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Kept in composed form, because the tests compare normalised output with it byte for byte.
constexpr const char* kVietnamese = "Tiếng Việt, ẩm thực, người mẫu";

// A failed load records a test failure with the loader's message and still returns null, so
// callers assert on the result before they use it.
std::shared_ptr<Font> LoadOrSkip(const char* path) {
    std::string err;
    auto f = Font::LoadFile(path, &err);
    EXPECT_TRUE(f) << err;
    return f;
}

std::u32string Cps(std::string_view s) {
    std::vector<char32_t> v;
    DecodeUtf8(s, v);
    return {v.begin(), v.end()};
}

TextLayoutSettings Box(const Font* f, float w, float h, int size = 40) {
    TextLayoutSettings s;
    s.font = f;
    s.fontSize = size;
    s.width = w;
    s.height = h;
    return s;
}

}  // namespace

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
    // One, two and three byte sequences: C3 A9 gives 3 << 6 | 0x29 = U+00E9, and E1 BA BF gives
    // U+1EBF.
    EXPECT_EQ(Cps("a\xC3\xA9\xE1\xBA\xBF"), (std::u32string{U'a', U'é', U'ế'}));
    // Truncated sequence, stray continuation byte, overlong encoding.
    EXPECT_EQ(Cps("\xE1\xBA"), (std::u32string{kReplacementChar, kReplacementChar}));
    // Only the stray byte is replaced; the valid characters on both sides survive.
    EXPECT_EQ(Cps("x\x80y"), (std::u32string{U'x', kReplacementChar, U'y'}));
    // Read without an overlong check, C0 AF would give 0 << 6 | 0x2F, a slash. The pair yields a
    // single replacement, while the truncated sequence above yields one per byte.
    EXPECT_EQ(Cps("\xC0\xAF"), (std::u32string{kReplacementChar}));
    EXPECT_EQ(EncodeUtf8(U"ẩm 😀"), "ẩm 😀");
}

TEST(Normalize, ComposesDecomposedVietnamese) {
    // e + circumflex + acute -> U+1EBF; marks given in the "wrong" order are reordered.
    EXPECT_EQ(NormalizeNfcUtf8("e\u0302\u0301"), "ế");
    EXPECT_EQ(NormalizeNfcUtf8("a\u0323\u0302"), "ậ");  // dot below (220) then circumflex (230)
    // The circumflex (230) comes first here, so the marks must be sorted before composing: a + dot
    // below gives U+1EA1, then the circumflex gives U+1EAD.
    EXPECT_EQ(NormalizeNfcUtf8("a\u0302\u0323"), "ậ");
    EXPECT_EQ(NormalizeNfcUtf8("u\u031B\u0300"), "ừ");  // horn then grave
    // Already composed text and composition exclusions stay as they are.
    EXPECT_EQ(NormalizeNfcUtf8(kVietnamese), kVietnamese);
    // U+0958 decomposes to this pair but is excluded from composition, so a plain reverse lookup
    // of decompositions would wrongly join them.
    EXPECT_EQ(NormalizeNfcUtf8("\u0915\u093C"), "\u0915\u093C");
    // Hangul syllables compose algorithmically.
    EXPECT_EQ(NormalizeNfcUtf8("\u1100\u1161\u11A8"), "\uAC01");
}

// The attributes run parallel to the code points. A composed character can carry only one of them,
// so a base and a mark with different attributes have to stay apart.
TEST(Normalize, DoesNotComposeAcrossAColourChange) {
    std::vector<char32_t> cps{U'e', 0x0301};
    std::vector<uint16_t> attrs{0, 1};
    NormalizeNfc(cps, &attrs);
    EXPECT_EQ(cps.size(), 2u);
    // The first call left both code points in place, so the same vector serves again, now with
    // equal attributes. Both vectors must shrink together or later indices would drift apart.
    attrs = {1, 1};
    NormalizeNfc(cps, &attrs);
    ASSERT_EQ(cps.size(), 1u);
    EXPECT_EQ(cps[0], U'é');
    EXPECT_EQ(attrs, (std::vector<uint16_t>{1}));
}

class VietnameseFont : public ::testing::TestWithParam<const char*> {};

// The decomposed input mixes forms, such as U+00EA + U+0301 for U+1EBF, so composing has to work
// from a letter that already carries one mark.
TEST_P(VietnameseFont, EveryGlyphIsProvidedAndShaped) {
    auto font = LoadOrSkip(GetParam());
    ASSERT_TRUE(font);
    // Composed as authored and decomposed as some keyboards send it: both come out whole.
    for (std::string text :
         {std::string(kVietnamese), std::string("Ti\u00EA\u0301ng Vi\u00EA\u0323t, a\u0302\u0309m th\u01B0\u0323c, "
                                                "ng\u01B0\u01A1\u0300i m\u00E2\u0303u")}) {
        // Takes the raw string, before ParseRichText has composed it, so loose combining marks
        // must not be reported as missing either.
        EXPECT_TRUE(font->MissingGlyphs(text).empty()) << GetParam();
        RichTextRuns runs;
        ParseRichText(text, true, runs);
        // Parsing also normalises: the decomposed input comes out equal to the composed constant.
        EXPECT_EQ(EncodeUtf8({runs.text.data(), runs.text.size()}), kVietnamese);
        ShapedText shaped;
        ShapeText(*font, runs.text.data(), runs.text.size(), shaped);
        ASSERT_FALSE(shaped.glyphs.empty());
        // Glyph 0 is the font's "not defined" glyph, usually drawn as an empty box.
        for (const ShapedGlyph& g : shaped.glyphs) EXPECT_NE(g.glyph, 0u) << "tofu in " << GetParam();
        // One glyph per character: the precomposed letters are in the font.
        EXPECT_EQ(shaped.glyphs.size(), runs.text.size());
    }
}

// Each path runs the whole test by itself; adding a font here holds it to the same coverage.
INSTANTIATE_TEST_SUITE_P(Fonts, VietnameseFont, ::testing::Values(kNoto, kDejaVu));

TEST(Font, ReportsMissingGlyphsAndBadFiles) {
    auto font = LoadOrSkip(kNoto);
    ASSERT_TRUE(font);
    // Only the absent character is listed; the "a" the font does have is left out.
    EXPECT_EQ(font->MissingGlyphs("a\u4E2D"), (std::vector<char32_t>{0x4E2D}));  // no CJK in Noto Sans
    std::string err;
    EXPECT_EQ(Font::LoadFile("/nonexistent/Font.ttf", &err), nullptr);
    EXPECT_NE(err.find("/nonexistent/Font.ttf"), std::string::npos);
    // Four bytes cannot hold a font header. The name passed along serves the error message, and
    // err is reused, so this failure must write its own text over the previous one.
    EXPECT_EQ(Font::LoadMemory({1, 2, 3, 4}, "junk.ttf", &err), nullptr);
    EXPECT_NE(err.find("junk.ttf"), std::string::npos);
}

TEST(RichText, TakesTagsOutAndColoursRuns) {
    RichTextRuns r;
    // The tag-free text is abcdefg: a and b have no tag, c and d are red, e is green, f is red
    // again and g has none. That is why indices 2, 4, 5 and 6 are checked below.
    ParseRichText("ab<color=#FF000080>cd<color=#00FF00>e</color>f</color>g", true, r);
    EXPECT_EQ(EncodeUtf8({r.text.data(), r.text.size()}), "abcdefg");
    ASSERT_EQ(r.colorOf.size(), 7u);
    // Index 0 means no tag colour applies.
    EXPECT_EQ(r.colorOf[0], 0);
    Color red = r.colors[r.colorOf[2]];
    EXPECT_FLOAT_EQ(red.r, 1);
    // The last hex pair is alpha: 0x80 = 128, about 0.502. The six-digit green below has no such
    // pair and comes out opaque.
    EXPECT_NEAR(red.a, 128 / 255.0f, 1e-6);
    Color green = r.colors[r.colorOf[4]];
    EXPECT_FLOAT_EQ(green.g, 1);
    EXPECT_FLOAT_EQ(green.a, 1);
    EXPECT_EQ(r.colorOf[5], r.colorOf[2]);  // back to red after the inner tag closes
    EXPECT_EQ(r.colorOf[6], 0);
}

TEST(RichText, LeavesMalformedTagsAsText) {
    struct Case {
        const char* in;
        const char* plain;
    } cases[] = {
        {"a<color=#GG0000>b</color>", "a<color=#GG0000>b</color>"},  // bad value: all literal
        {"a</color>b", "a</color>b"},                                // close without open
        {"a<b>c", "a<b>c"},                                          // unknown tag
        {"1 < 2 <color=#FFF", "1 < 2 <color=#FFF"},                  // no closing bracket
        {"<COLOR=red>x</COLOR>", "x"},                               // case and names
        {"<color=#00000000>hidden", "hidden"},                       // open to the end
    };
    // In the first case the rejected opening tag leaves its closing tag without a partner, so both
    // stay in the text.
    for (const Case& c : cases) {
        RichTextRuns r;
        ParseRichText(c.in, true, r);
        std::string plain = EncodeUtf8({r.text.data(), r.text.size()});
        EXPECT_EQ(plain, c.plain) << c.in;
    }
    RichTextRuns off;
    ParseRichText("<color=red>x</color>", false, off);
    // With tags switched off all characters count: 11 for the opening tag, 1 for x and 8 for the
    // closing tag.
    EXPECT_EQ(off.text.size(), 20u);
}

TEST(TextLayout, WrapsAtSpacesInsideTheBox) {
    auto font = LoadOrSkip(kNoto);
    ASSERT_TRUE(font);
    std::string text = "The quick brown fox jumps over the lazy dog again and again";
    RichTextRuns r;
    ParseRichText(text, true, r);
    ShapedText sh;
    ShapeText(*font, r.text.data(), r.text.size(), sh);
    TextLayoutSettings s = Box(font.get(), 400, 1000);
    TextLayoutResult out;
    LayoutText(sh, s, out);
    ASSERT_GT(out.lines.size(), 2u);
    EXPECT_FALSE(out.wordSplit);
    EXPECT_TRUE(out.fits);
    for (size_t i = 0; i < out.lines.size(); ++i) {
        const TextLine& l = out.lines[i];
        // The extra 0.01 allows for rounding in the summed advances.
        EXPECT_LE(l.width, 400.01f);
        ASSERT_LT(l.firstGlyph, l.glyphEnd);
        // Lines start on a word: the character before the first one is a space.
        uint32_t first = out.glyphs[l.firstGlyph].charIndex;
        EXPECT_NE(r.text[first], U' ');
        if (i > 0) {
            EXPECT_EQ(r.text[first - 1], U' ');
            // The y axis points up, so each later line has a lower baseline.
            EXPECT_LT(l.baseline, out.lines[i - 1].baseline);
        }
    }
    // The next line's first word would not have fitted after a space: lines are full.
    std::vector<char32_t> sp{U' '};
    std::vector<ShapedGlyph> spg;
    font->Shape(sp.data(), 1, 0, 1, spg);
    // Advances are in font units. With 1000 units per em, an advance of 260 at size 40 becomes 260
    // * 40 / 1000 = 10.4 pixels.
    float space = static_cast<float>(spg[0].advance) * 40.0f / static_cast<float>(font->unitsPerEm());
    for (size_t i = 0; i + 1 < out.lines.size(); ++i) {
        const TextLine& next = out.lines[i + 1];
        // Starts at the line's end, which is right for a line of one word; the loop moves it back
        // to the first space if there is one.
        float wordEnd = next.x + next.width;
        for (uint32_t g = next.firstGlyph; g < next.glyphEnd; ++g)
            if (r.text[out.glyphs[g].charIndex] == U' ') {
                wordEnd = out.glyphs[g].x;
                break;
            }
        // With a line of 350, a space of 10 and a next word of 45 the sum is 405, so the break was
        // needed. A word of 35 would give 395 and show that the line broke too early.
        EXPECT_GT(out.lines[i].width + space + (wordEnd - next.x), 400.0f) << i;
    }

    // A single word wider than the box breaks inside the word.
    RichTextRuns w;
    ParseRichText("Supercalifragilisticexpialidocious", true, w);
    ShapedText shw;
    ShapeText(*font, w.text.data(), w.text.size(), shw);
    // The result object is reused; lines left over from the 400 wide layout would break the width
    // check below.
    LayoutText(shw, Box(font.get(), 200, 1000), out);
    EXPECT_TRUE(out.wordSplit);
    EXPECT_GT(out.lines.size(), 1u);
    for (const TextLine& l : out.lines) EXPECT_LE(l.width, 200.01f);

    // Without wrapping, one line per paragraph however wide.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    LayoutText(sh, s, out);
    EXPECT_EQ(out.lines.size(), 1u);
    // The width counts towards fits as well: the single line is wider than 400 although the height
    // is ample.
    EXPECT_FALSE(out.fits);
}

TEST(TextLayout, AlignsLinesAndBlocks) {
    auto font = LoadOrSkip(kNoto);
    ASSERT_TRUE(font);
    RichTextRuns r;
    ParseRichText("Hi\nthere friend", true, r);
    ShapedText sh;
    ShapeText(*font, r.text.data(), r.text.size(), sh);
    struct Case {
        TextAnchor a;
        int col, row;
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2},
    };
    const float W = 800, H = 500;
    for (const Case& c : cases) {
        TextLayoutSettings s = Box(font.get(), W, H);
        s.alignment = c.a;
        TextLayoutResult out;
        LayoutText(sh, s, out);
        ASSERT_EQ(out.lines.size(), 2u);
        for (const TextLine& l : out.lines) {
            float expect = c.col == 0 ? 0 : c.col == 1 ? (W - l.width) / 2 : W - l.width;
            EXPECT_NEAR(l.x, expect, 1e-3);
        }
        float k = 40.0f / static_cast<float>(font->unitsPerEm());
        // The block's top lies one ascender above the first baseline, scaled from font units to
        // pixels by k.
        float top = out.lines[0].baseline + static_cast<float>(font->ascender()) * k;
        float bottom = top - out.textHeight;
        // Measured from the bottom of the box. A block 100 high in the 500 box has its top at 500,
        // 300 or 100 for the upper, middle and lower rows.
        float expectTop = c.row == 0 ? H : c.row == 1 ? (H + out.textHeight) / 2 : out.textHeight;
        EXPECT_NEAR(top, expectTop, 1e-3);
        EXPECT_NEAR(bottom, expectTop - out.textHeight, 1e-3);
        EXPECT_NEAR(out.lines[0].baseline - out.lines[1].baseline, static_cast<float>(font->lineHeight()) * k, 1e-3);
    }
}

TEST(TextLayout, TruncatesWholeLinesToTheBoxHeight) {
    auto font = LoadOrSkip(kNoto);
    ASSERT_TRUE(font);
    RichTextRuns r;
    ParseRichText("one\ntwo\nthree\nfour", true, r);
    ShapedText sh;
    ShapeText(*font, r.text.data(), r.text.size(), sh);
    // Computed from the font so the test follows its metrics. The extra pixel below keeps rounding
    // from dropping the second line and is far too little for a third.
    float twoLines = BlockHeight(*font, 40, 1, 2);
    TextLayoutResult out;
    LayoutText(sh, Box(font.get(), 500, twoLines + 1), out);
    // totalLines counts the lines before the cut, while lines holds just those kept.
    EXPECT_EQ(out.totalLines, 4);
    EXPECT_EQ(out.lines.size(), 2u);
    EXPECT_FALSE(out.fits);
    // A box lower than one line still shows the first line rather than nothing.
    LayoutText(sh, Box(font.get(), 500, 5), out);
    EXPECT_EQ(out.lines.size(), 1u);
    TextLayoutSettings over = Box(font.get(), 500, 5);
    over.verticalOverflow = VerticalWrapMode::Overflow;
    LayoutText(sh, over, out);
    EXPECT_EQ(out.lines.size(), 4u);
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    auto font = LoadOrSkip(kNoto);
    ASSERT_TRUE(font);
    RichTextRuns r;
    ParseRichText("Dress the doll for the garden party and win the judges over", true, r);
    ShapedText sh;
    ShapeText(*font, r.text.data(), r.text.size(), sh);
    TextLayoutSettings s = Box(font.get(), 500, 200);
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 120;
    TextLayoutResult out;
    LayoutText(sh, s, out);
    // Strict bounds show that the search settled between the limits instead of stopping at one of
    // them.
    EXPECT_LT(out.fontSize, 120);
    EXPECT_GT(out.fontSize, 10);
    EXPECT_TRUE(out.fits);
    EXPECT_LE(out.textHeight, 200.01f);
    // One size up does not fit.
    TextLayoutSettings bigger = s;
    bigger.bestFit = false;
    bigger.fontSize = out.fontSize + 1;
    TextLayoutResult up;
    LayoutText(sh, bigger, up);
    // Best fit also rejects a size at which a word has to be split, even if the resulting block
    // stays inside the box, so either reason is accepted.
    EXPECT_TRUE(!up.fits || up.wordSplit);

    // Short text keeps the largest size; text that cannot fit falls back to the smallest.
    RichTextRuns small;
    ParseRichText("Hi", true, small);
    ShapedText shs;
    ShapeText(*font, small.text.data(), small.text.size(), shs);
    LayoutText(shs, s, out);
    EXPECT_EQ(out.fontSize, 120);
    TextLayoutSettings tiny = s;
    // Even one line at size 10 is higher than 3, so the minimum is returned although it does not
    // fit.
    tiny.height = 3;
    LayoutText(sh, tiny, out);
    EXPECT_EQ(out.fontSize, 10);
}

TEST(TextGenerator, ColourTagsKeepTheLayoutAndCostNoRelayout) {
    auto font = LoadOrSkip(kNoto);
    ASSERT_TRUE(font);
    std::string line = "Xin chào, tôi là búp bê của bạn! Hello there.";
    std::vector<char32_t> cps;
    DecodeUtf8(line, cps);
    TextLayoutSettings s = Box(font.get(), 420, 600);
    s.alignment = TextAnchor::MiddleCenter;

    TextGenerator full;
    full.Populate(line, true, s);
    const TextLayoutResult& ref = full.layout();
    // With a single line, the position checks below would prove nothing about wrapping.
    ASSERT_GT(ref.lines.size(), 1u);

    TextGenerator reveal;
    uint64_t shapes = 0, layouts = 0;
    // Reveals one code point at a time, from all hidden (n = 0) to all shown. At n = 3 the input
    // is "Xin", then the transparent tag around the rest.
    for (size_t n = 0; n <= cps.size(); ++n) {
        std::string shown = EncodeUtf8({cps.data(), n}) + "<color=#00000000>" +
                            EncodeUtf8({cps.data() + n, cps.size() - n}) + "</color>";
        reveal.Populate(shown, true, s);
        const TextLayoutResult& got = reveal.layout();
        ASSERT_EQ(got.glyphs.size(), ref.glyphs.size()) << n;
        for (size_t i = 0; i < got.glyphs.size(); ++i) {
            EXPECT_EQ(got.glyphs[i].glyph, ref.glyphs[i].glyph);
            EXPECT_FLOAT_EQ(got.glyphs[i].x, ref.glyphs[i].x);
            EXPECT_FLOAT_EQ(got.glyphs[i].y, ref.glyphs[i].y);
            Color c = reveal.GlyphColor(got.glyphs[i], Color::White());
            // charIndex counts characters of the tag-free text, so it compares directly with n.
            EXPECT_EQ(c.a, got.glyphs[i].charIndex < n ? 1.0f : 0.0f);
        }
        // The first Populate has to shape and lay out; its counts are the baseline that the later
        // steps must not exceed.
        if (n == 0) {
            shapes = reveal.shapeCount();
            layouts = reveal.layoutCount();
        }
    }
    // Moving the tag re-colours only.
    EXPECT_EQ(reveal.shapeCount(), shapes);
    EXPECT_EQ(reveal.layoutCount(), layouts);
    // The string differs at each step, so each one is parsed: n runs from 0 to the length
    // inclusive.
    EXPECT_EQ(reveal.parseCount(), cps.size() + 1);
}

TEST(TextGenerator, LaysOutAgainOnlyWhenSomethingChanged) {
    auto font = LoadOrSkip(kNoto);
    ASSERT_TRUE(font);
    TextGenerator gen;
    TextLayoutSettings s = Box(font.get(), 300, 300);
    EXPECT_TRUE(gen.Populate("Coins", true, s));
    uint64_t v = gen.version();
    // Populate returns whether the layout was rebuilt. A repeat with equal input returns false and
    // leaves the version alone, so a caller can tell its geometry is still current.
    EXPECT_FALSE(gen.Populate("Coins", true, s));
    EXPECT_EQ(gen.version(), v);
    EXPECT_EQ(gen.layoutCount(), 1u);
    EXPECT_EQ(gen.shapeCount(), 1u);

    s.width = 200;  // new box: layout again, no new shaping
    EXPECT_TRUE(gen.Populate("Coins", true, s));
    EXPECT_EQ(gen.layoutCount(), 2u);
    EXPECT_EQ(gen.shapeCount(), 1u);
    EXPECT_TRUE(gen.Populate("Coins!", true, s));  // new text: shape and layout
    EXPECT_EQ(gen.shapeCount(), 2u);
    EXPECT_EQ(gen.layoutCount(), 3u);
    s.fontSize = 20;
    EXPECT_TRUE(gen.Populate("Coins!", true, s));
    // A new size rebuilds the layout but not the shaping, because advances are kept in font units.
    EXPECT_EQ(gen.shapeCount(), 2u);
}

TEST(TextGenerator, PreferredWidthGrowsWithTheTextAndSize) {
    auto font = LoadOrSkip(kNoto);
    ASSERT_TRUE(font);
    TextGenerator gen;
    TextLayoutSettings s = Box(font.get(), 10, 10);
    gen.Populate("1,234", true, s);
    float w = gen.PreferredWidth(*font, 40);
    EXPECT_GT(w, 40.0f);
    // Width scales linearly with the size, and the 10 x 10 box given to Populate does not limit
    // it.
    EXPECT_NEAR(gen.PreferredWidth(*font, 80), 2 * w, 1e-3);
    gen.Populate("1,234,567", true, s);
    EXPECT_GT(gen.PreferredWidth(*font, 40), w);
    // Hidden characters still take their room.
    gen.Populate("1,234<color=#00000000>,567</color>", true, s);
    float withHidden = gen.PreferredWidth(*font, 40);
    gen.Populate("1,234,567", true, s);
    EXPECT_FLOAT_EQ(withHidden, gen.PreferredWidth(*font, 40));
    // Preferred height: the wrapped block at a given width.
    gen.Populate("one two three four five six seven", true, s);
    float oneLine = BlockHeight(*font, 40, 1, 1);
    TextLayoutSettings ps = s;
    ps.fontSize = 40;
    // The width argument replaces the one in the settings: in their 10 wide box this text could
    // not stay on one line.
    EXPECT_NEAR(gen.PreferredHeight(ps, 10000), oneLine, 1e-3);
    EXPECT_GT(gen.PreferredHeight(ps, 200), 2 * oneLine);
}

TEST(GlyphAtlas, DrawsEachGlyphOncePerSize) {
    auto font = LoadOrSkip(kNoto);
    ASSERT_TRUE(font);
    // Pages of 256 x 256 pixels, at most two of them.
    GlyphAtlas atlas(256, 2);
    RichTextRuns r;
    ParseRichText("ẩm thực", true, r);
    ShapedText sh;
    ShapeText(*font, r.text.data(), r.text.size(), sh);
    for (const ShapedGlyph& g : sh.glyphs) atlas.Get(*font, g.glyph, 32);
    // Measured rather than assumed, so the test does not depend on whether the space counts as a
    // drawing.
    uint64_t drawn = atlas.rasterCount();
    for (const ShapedGlyph& g : sh.glyphs) {
        AtlasGlyph a = atlas.Get(*font, g.glyph, 32);
        // A space has no pixels, so it gets no place in the atlas and page -1 tells callers to
        // draw nothing.
        if (sh.text[g.cluster] == U' ') {
            EXPECT_EQ(a.page, -1);
            continue;
        }
        ASSERT_EQ(a.page, 0);
        EXPECT_GT(a.width, 0);
        // The picture is really there: some coverage inside its box.
        const auto& px = atlas.pagePixels(0);
        int sum = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) sum += px[static_cast<size_t>((a.y + y) * atlas.pageSize() + a.x + x)];
        EXPECT_GT(sum, 0);
    }
    EXPECT_EQ(atlas.rasterCount(), drawn);
    // The size is part of the cache key: the same glyph at 33 is a new picture.
    atlas.Get(*font, sh.glyphs[0].glyph, 33);
    EXPECT_EQ(atlas.rasterCount(), drawn + 1);

    // Filling every page starts the atlas over with a new epoch.
    uint32_t epoch = atlas.epoch();
    // Each of the sizes 60, 67, 74 and so on needs new pictures, which soon exceeds two pages. The
    // loop stops at the first restart, after which places handed out earlier no longer hold.
    for (int size = 60; size < 200 && atlas.epoch() == epoch; size += 7)
        for (const ShapedGlyph& g : sh.glyphs) atlas.Get(*font, g.glyph, size);
    EXPECT_NE(atlas.epoch(), epoch);
    EXPECT_LE(atlas.pageCount(), 2);
}

TEST(GlyphAtlas, ReportsOnlyTheBoxDrawnSinceItWasLastTaken) {
    auto font = LoadOrSkip(kNoto);
    ASSERT_TRUE(font);
    RichTextRuns r;
    ParseRichText("AgW", true, r);
    ShapedText sh;
    ShapeText(*font, r.text.data(), r.text.size(), sh);
    ASSERT_EQ(sh.glyphs.size(), 3u);
    GlyphAtlas atlas(256, 2);
    int x = 0, y = 0, w = 0, h = 0;
    EXPECT_FALSE(atlas.TakeDirty(0, &x, &y, &w, &h));  // no page yet
    AtlasGlyph a = atlas.Get(*font, sh.glyphs[0].glyph, 32);
    // A new page is new everywhere (its white colour too).
    ASSERT_TRUE(atlas.TakeDirty(0, &x, &y, &w, &h));
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, 0, 256, 256}));
    // Taking the box clears it, so a second call has nothing to report.
    EXPECT_FALSE(atlas.TakeDirty(0, &x, &y, &w, &h));
    atlas.Get(*font, sh.glyphs[0].glyph, 32);  // cached: nothing drawn
    EXPECT_FALSE(atlas.TakeDirty(0, &x, &y, &w, &h));

    AtlasGlyph b = atlas.Get(*font, sh.glyphs[1].glyph, 32);
    AtlasGlyph c = atlas.Get(*font, sh.glyphs[2].glyph, 40);
    ASSERT_TRUE(atlas.TakeDirty(0, &x, &y, &w, &h));
    // Two glyphs drawn between calls merge into one enclosing box. For boxes from (10, 1) to (30,
    // 25) and from (31, 1) to (71, 31) it spans (10, 1) to (71, 31).
    const int x1 = std::max(b.x + b.width, c.x + c.width), y1 = std::max(b.y + b.height, c.y + c.height);
    EXPECT_EQ(std::vector<int>({x, y, x + w, y + h}),
              std::vector<int>({std::min(b.x, c.x), std::min(b.y, c.y), x1, y1}));
    // The first glyph's box is not part of it.
    EXPECT_TRUE(a.x + a.width <= x || a.y + a.height <= y);
    // Page 1 is within the limit but was never opened, so it reports nothing.
    EXPECT_FALSE(atlas.TakeDirty(1, &x, &y, &w, &h));
}
