/*
 * Loads a font from bytes, opens it in both FreeType and HarfBuzz, and then answers glyph lookups,
 * shapes text and draws glyph coverage. LoadFile feeds LoadMemory, which hands out a Font only
 * once Init has succeeded. Shaping works in design units on the HarfBuzz side, while drawing sets
 * a pixel size on the FreeType face, so neither disturbs the other. The const methods still change
 * the shared buffer, face and current size, so calls on one Font must not overlap.
 */
#include "engine/ui/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/ui/text/Normalize.h"
#include "engine/ui/text/Utf8.h"

namespace pd {

namespace {
// Starts at 1, so a Font whose Init has not finished keeps id 0 and shares it with no loaded font.
// The atomic add gives distinct ids even when fonts load on several threads.
std::atomic<uint32_t> gNextFontId{1};
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open font file";
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadMemory(std::move(bytes), path, error);
}

std::shared_ptr<Font> Font::LoadMemory(std::vector<uint8_t> bytes, std::string name, std::string* error) {
    std::shared_ptr<Font> f(new Font());
    f->name_ = std::move(name);
    f->bytes_ = std::move(bytes);
    if (!f->Init(error)) return nullptr;
    return f;
}

// On failure the half-built Font is dropped by LoadMemory, and the destructor releases whatever
// had been created by then.
bool Font::Init(std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = name_ + ": " + what;
        return false;
    };
    if (bytes_.empty()) return fail("empty font file");
    if (FT_Init_FreeType(&library_) != 0) return fail("cannot start FreeType");
    // FreeType reads from bytes_ without copying it, so the vector must stay unchanged until the
    // face is gone.
    if (FT_New_Memory_Face(library_, bytes_.data(), static_cast<FT_Long>(bytes_.size()), 0, &face_) != 0)
        return fail("not a font FreeType can read");
    if (!FT_IS_SCALABLE(face_)) return fail("not a scalable font");
    FT_Select_Charmap(face_, FT_ENCODING_UNICODE);

    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes_.data()), static_cast<unsigned>(bytes_.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hbFace_ = hb_face_create(blob, 0);
    // Drops only this function's reference; the HarfBuzz face keeps its own.
    hb_blob_destroy(blob);
    hbFont_ = hb_font_create(hbFace_);
    upem_ = static_cast<int>(hb_face_get_upem(hbFace_));
    if (upem_ <= 0) upem_ = face_->units_per_EM > 0 ? face_->units_per_EM : 1000;
    // With the scale equal to the em size, advances and offsets come back in design units, and
    // callers scale them by size / upem.
    hb_font_set_scale(hbFont_, upem_, upem_);
    buffer_ = hb_buffer_create();
    // Keeps a separate cluster for each character where possible, so a glyph can be traced to its
    // own code point.
    hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);

    ascender_ = face_->ascender;
    descender_ = face_->descender;
    // What the line height leaves after ascender and descender: height 1200, ascender 900 and
    // descender -250 give 50. A height of 1100 would give -50, which becomes 0.
    lineGap_ = face_->height - (face_->ascender - face_->descender);
    if (lineGap_ < 0) lineGap_ = 0;
    // The font gives no usable vertical metrics, so typical ones are made up: an em of 1000 gets
    // 800 and -200.
    if (ascender_ <= 0 && descender_ >= 0) {
        ascender_ = upem_ * 8 / 10;
        descender_ = -upem_ / 5;
    }
    id_ = gNextFontId.fetch_add(1);
    return true;
}

Font::~Font() {
    // Users go before what they use: font before face, face before library. bytes_ is a member, so
    // it is freed only after this body has run. The null checks cover an Init that stopped early.
    if (buffer_) hb_buffer_destroy(buffer_);
    if (hbFont_) hb_font_destroy(hbFont_);
    if (hbFace_) hb_face_destroy(hbFace_);
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

bool Font::HasGlyph(char32_t cp) const {
    // Index 0 is the missing-glyph box, which FreeType returns for unmapped code points.
    return FT_Get_Char_Index(face_, cp) != 0;
}

std::vector<char32_t> Font::MissingGlyphs(std::string_view utf8) const {
    std::vector<char32_t> cps;
    DecodeUtf8(utf8, cps);
    // Composes first, as labels do, so the check covers the code points that will really be looked
    // up. A missing one that occurs twice is listed twice.
    NormalizeNfc(cps);
    std::vector<char32_t> missing;
    for (char32_t c : cps) {
        if (c < 0x20 || c == 0x7F) continue;
        if (!HasGlyph(c)) missing.push_back(c);
    }
    return missing;
}

void Font::Shape(const char32_t* text, size_t length, size_t start, size_t count, std::vector<ShapedGlyph>& out) const {
    if (count == 0) return;
    static const hb_feature_t kFeatures[] = {
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    // Clearing the contents keeps the cluster level set in Init but resets direction and script,
    // so these are set again for each run.
    hb_buffer_clear_contents(buffer_);
    // Takes the whole text with a range, so neighbours outside the run still serve as context and
    // clusters index the whole text, not the run.
    hb_buffer_add_codepoints(buffer_, reinterpret_cast<const hb_codepoint_t*>(text), static_cast<int>(length),
                             static_cast<unsigned>(start), static_cast<int>(count));
    hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer_);
    hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    hb_shape(hbFont_, buffer_, kFeatures, 2);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &n);
    for (unsigned i = 0; i < n; ++i) {
        ShapedGlyph g;
        g.glyph = info[i].codepoint;
        g.cluster = info[i].cluster;
        g.advance = pos[i].x_advance;
        g.offsetX = pos[i].x_offset;
        g.offsetY = pos[i].y_offset;
        out.push_back(g);
    }
}

bool Font::Rasterize(uint32_t glyph, int pixelSize, RasterGlyph& out) const {
    out = RasterGlyph{};
    if (pixelSize <= 0) return false;
    // Setting the size is skipped when the face already has it; the new size is remembered only
    // after FreeType accepts it.
    if (currentPixelSize_ != pixelSize) {
        if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        currentPixelSize_ = pixelSize;
    }
    // Light hinting snaps heights only; the pen positions come from unhinted shaping.
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return false;
    if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_LIGHT) != 0) return false;
    const FT_Bitmap& bm = face_->glyph->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = face_->glyph->bitmap_left;
    out.top = face_->glyph->bitmap_top;
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        // Steps by pitch, since rows in the bitmap may be padded or run upwards; the copy in
        // coverage is packed tight at width bytes a row.
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(out.coverage.data() + static_cast<size_t>(y) * bm.width, row, bm.width);
        } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            // One bit per pixel, highest bit first: x = 10 reads byte 1 with mask 0x20.
            for (int x = 0; x < out.width; ++x)
                out.coverage[static_cast<size_t>(y) * bm.width + static_cast<size_t>(x)] =
                    (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
    }
    return true;
}

}  // namespace pd
