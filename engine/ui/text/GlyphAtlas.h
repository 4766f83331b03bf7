#pragma once
// Drawn glyphs packed into pages of coverage, one byte a pixel, that the interface uploads
// as pictures drawn white with the coverage as alpha. A glyph is drawn once per font and
// pixel size; when every page is full the atlas starts over and bumps its epoch, so labels
// rebuild their quads.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pd {

class Font;

struct AtlasGlyph {
    int page = -1;     // -1: nothing to draw (a space)
    int x = 0, y = 0;  // top-left pixel in the page
    int width = 0, height = 0;
    int left = 0, top = 0;  // offset from the pen, pixels (left, up from the baseline)
    int pixelSize = 0;
};

class GlyphAtlas {
public:
    static constexpr int kMaxPixelSize = 256;

    explicit GlyphAtlas(int pageSize = 1024, int maxPages = 4);

    // The glyph at `pixelSize` (capped at kMaxPixelSize: bigger text scales that up).
    AtlasGlyph Get(const Font& font, uint32_t glyph, int pixelSize);

    int pageSize() const { return pageSize_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Coverage rows from the top, pageSize * pageSize bytes.
    const std::vector<uint8_t>& pagePixels(int page) const { return pages_[static_cast<size_t>(page)].pixels; }
    // Changes whenever the page's pixels change.
    uint64_t pageVersion(int page) const { return pages_[static_cast<size_t>(page)].version; }
    // The box of the page drawn into since the last call (a new page: all of it), so only
    // that much is uploaded again; false when nothing changed.
    bool TakeDirty(int page, int* x, int* y, int* width, int* height);
    // Changes when the atlas starts over; positions taken before are void.
    uint32_t epoch() const { return epoch_; }
    size_t glyphCount() const { return map_.size(); }
    // Rasterisations so far (tests check that cached text draws nothing new).
    uint64_t rasterCount() const { return rasterCount_; }

    void Clear();

private:
    struct Page {
        std::vector<uint8_t> pixels;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
        uint64_t version = 1;
        int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;  // empty when x1 <= x0
    };
    struct Key {
        uint32_t font, glyph;
        int size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint64_t h = (static_cast<uint64_t>(k.font) << 40) ^ (static_cast<uint64_t>(k.size) << 24) ^ k.glyph;
            return static_cast<size_t>(h * 0x9E3779B97F4A7C15ull);
        }
    };
    bool Place(int w, int h, int& page, int& x, int& y);

    int pageSize_;
    int maxPages_;
    std::vector<Page> pages_;
    std::unordered_map<Key, AtlasGlyph, KeyHash> map_;
    uint32_t epoch_ = 1;
    uint64_t rasterCount_ = 0;
};

}  // namespace pd
