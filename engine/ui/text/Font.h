#pragma once
// A font file: HarfBuzz shapes text in the font's design units (so one shaping serves
// every size), FreeType draws glyphs at a pixel size.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_face_t;
struct hb_font_t;
struct hb_buffer_t;

namespace pd {

// One glyph of shaped text, in font units.
struct ShapedGlyph {
    uint32_t glyph = 0;
    uint32_t cluster = 0;  // index of its first code point in the shaped text
    int32_t advance = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

// A glyph drawn at a pixel size: 8-bit coverage rows from the top, and where the picture
// sits relative to the pen (left and up from the baseline, in pixels).
struct RasterGlyph {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<uint8_t> coverage;
};

class Font {
public:
    // Reads a TrueType/OpenType file; null with `error` set when it cannot.
    static std::shared_ptr<Font> LoadFile(const std::string& path, std::string* error = nullptr);
    // From bytes in memory (tests, embedded fonts).
    static std::shared_ptr<Font> LoadMemory(std::vector<uint8_t> bytes, std::string name, std::string* error = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    // Unique for the run; atlases key glyphs by it.
    uint32_t id() const { return id_; }

    int unitsPerEm() const { return upem_; }
    // Design-unit metrics: ascender above the baseline (positive), descender below it
    // (negative), gap between lines.
    int ascender() const { return ascender_; }
    int descender() const { return descender_; }
    int lineGap() const { return lineGap_; }
    // Baseline-to-baseline distance in design units.
    int lineHeight() const { return ascender_ - descender_ + lineGap_; }

    // Whether the font maps the code point (no tofu box).
    bool HasGlyph(char32_t cp) const;
    // Code points of `utf8` (after NFC) the font does not map; spaces and controls are skipped.
    std::vector<char32_t> MissingGlyphs(std::string_view utf8) const;

    // Shapes text[start, start+count) left to right, in the context of the whole text, and
    // appends the glyphs. Ligatures are off, so every glyph stands for its own characters
    // and colour runs can split anywhere.
    void Shape(const char32_t* text, size_t length, size_t start, size_t count, std::vector<ShapedGlyph>& out) const;

    // Draws one glyph at `pixelSize` pixels per em. False when FreeType cannot.
    bool Rasterize(uint32_t glyph, int pixelSize, RasterGlyph& out) const;

private:
    Font() = default;
    bool Init(std::string* error);

    std::string name_;
    uint32_t id_ = 0;
    std::vector<uint8_t> bytes_;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    hb_face_t* hbFace_ = nullptr;
    hb_font_t* hbFont_ = nullptr;
    hb_buffer_t* buffer_ = nullptr;
    int upem_ = 1000;
    int ascender_ = 0, descender_ = 0, lineGap_ = 0;
    mutable int currentPixelSize_ = 0;
};

template <> struct ResourceTraits<Font> { static constexpr const char* kKind = "Font"; };

}  // namespace pd
