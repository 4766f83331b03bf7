/*
 * Packs drawn glyphs into square pages and remembers where each one went. Get looks in the map
 * first; on a miss it has the font draw the glyph, asks Place for room, copies the coverage in and
 * widens the page's dirty box. TakeDirty then hands that box to the uploader. When Place finds no
 * room, Clear empties pages and map together, so positions handed out under an earlier epoch no
 * longer hold.
 */
#include "engine/ui/text/GlyphAtlas.h"

#include <algorithm>

#include "engine/ui/text/Font.h"

namespace pd {

namespace {
constexpr int kPad = 1;  // empty pixels between glyphs so bilinear sampling never bleeds
}

GlyphAtlas::GlyphAtlas(int pageSize, int maxPages)
    : pageSize_(std::max(64, pageSize)), maxPages_(std::max(1, maxPages)) {}

void GlyphAtlas::Clear() {
    pages_.clear();
    map_.clear();
    ++epoch_;
}

// Fills each page in shelves, left to right and then down. On a 64-pixel page, 10x12 glyphs land
// at x = 1, 12, 23, 34 and 45 with y = 1; the sixth would pass the edge, so it starts a shelf at x
// = 1, y = 14.
bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    if (w + 2 * kPad > pageSize_ || h + 2 * kPad > pageSize_) return false;
    for (size_t i = 0; i < pages_.size(); ++i) {
        Page& p = pages_[i];
        if (p.cursorX + w + kPad > pageSize_) {  // next shelf
            p.shelfY += p.shelfHeight;
            p.shelfHeight = 0;
            p.cursorX = kPad;
        }
        // A taller glyph may still raise the current shelf, as long as the page has room below it.
        if (p.shelfY + std::max(p.shelfHeight, h + kPad) + kPad > pageSize_) continue;
        x = p.cursorX;
        y = p.shelfY + kPad;
        p.cursorX += w + kPad;
        p.shelfHeight = std::max(p.shelfHeight, h + kPad);
        page = static_cast<int>(i);
        return true;
    }
    if (static_cast<int>(pages_.size()) >= maxPages_) return false;
    Page np;
    np.pixels.assign(static_cast<size_t>(pageSize_) * static_cast<size_t>(pageSize_), 0);
    np.cursorX = kPad;
    np.dirtyX1 = np.dirtyY1 = pageSize_;
    pages_.push_back(std::move(np));
    // Recurses once at most: the size check above guarantees that the glyph fits on the empty page
    // just added.
    return Place(w, h, page, x, y);
}

bool GlyphAtlas::TakeDirty(int page, int* x, int* y, int* width, int* height) {
    if (page < 0 || page >= pageCount()) return false;
    Page& p = pages_[static_cast<size_t>(page)];
    if (p.dirtyX1 <= p.dirtyX0 || p.dirtyY1 <= p.dirtyY0) return false;
    *x = p.dirtyX0;
    *y = p.dirtyY0;
    *width = p.dirtyX1 - p.dirtyX0;
    *height = p.dirtyY1 - p.dirtyY0;
    // Emptying the box hands the duty to the caller: this area is not reported again unless
    // something new is drawn there.
    p.dirtyX0 = p.dirtyY0 = p.dirtyX1 = p.dirtyY1 = 0;
    return true;
}

AtlasGlyph GlyphAtlas::Get(const Font& font, uint32_t glyph, int pixelSize) {
    // Clamped before the key is built, so sizes 256 and 300 share one entry.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    Key key{font.id(), glyph, pixelSize};
    auto it = map_.find(key);
    if (it != map_.end()) return it->second;

    AtlasGlyph g;
    g.pixelSize = pixelSize;
    RasterGlyph r;
    ++rasterCount_;
    if (font.Rasterize(glyph, pixelSize, r) && r.width > 0 && r.height > 0) {
        int page = -1, x = 0, y = 0;
        if (!Place(r.width, r.height, page, x, y)) {
            // Every page is full: start over. Labels see the new epoch and rebuild.
            Clear();
            Place(r.width, r.height, page, x, y);
        }
        if (page >= 0) {
            Page& p = pages_[static_cast<size_t>(page)];
            for (int row = 0; row < r.height; ++row) {
                uint8_t* dst = p.pixels.data() +
                               (static_cast<size_t>(y + row) * static_cast<size_t>(pageSize_) + static_cast<size_t>(x));
                const uint8_t* src = r.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(r.width);
                std::copy_n(src, r.width, dst);
            }
            ++p.version;
            // A new page starts with its whole area dirty, so the union below keeps it whole until
            // the first TakeDirty.
            if (p.dirtyX1 <= p.dirtyX0) {
                p.dirtyX0 = x;
                p.dirtyY0 = y;
                p.dirtyX1 = x + r.width;
                p.dirtyY1 = y + r.height;
            } else {
                p.dirtyX0 = std::min(p.dirtyX0, x);
                p.dirtyY0 = std::min(p.dirtyY0, y);
                p.dirtyX1 = std::max(p.dirtyX1, x + r.width);
                p.dirtyY1 = std::max(p.dirtyY1, y + r.height);
            }
            g.page = page;
            g.x = x;
            g.y = y;
            g.width = r.width;
            g.height = r.height;
            g.left = r.left;
            g.top = r.top;
        }
    }
    // Blank or undrawable glyphs are stored too, with page -1, so they are not drawn again on each
    // request. The insert must follow any Clear above, which would wipe it.
    return map_.emplace(key, g).first->second;
}

}  // namespace pd
