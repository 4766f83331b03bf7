#pragma once
// Which textures hold their pixels, and how much: the memory policy of pictures, apart from
// the device that stores them. A texture made from a source (its file) holds no memory until
// first drawn, gives it back when unseen for a while or when asked to, makes way for newer
// ones past a budget, and grows from a coarser mip level to its full size beside the frames.
// See README.md in this folder for the rules and why they are what they are.
//
// Plain C++: the device behind it (GL in the game, nothing in the null backend, a fake in
// tests) only makes, fills and frees storage when told to.
#include <array>
#include <cstddef>
#include <cstdint>
#include <future>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

namespace pd {

// A texture's pixels from its source.
struct DecodedPixels {
    bool ok = false;
    std::vector<std::uint8_t> rgba;
};

// One texture's record.
struct ResidentTexture {
    std::uint32_t storage = 0;  // the device's name for its pixels; 0: released, fetched when next drawn
    int w = 0, h = 0;
    // Textures drawn smaller than they are authored read the one mip level nearest the size
    // they are shown at (fewer cache misses, no shimmer; blending two levels costs twice the
    // reads on a software rasteriser). The levels are made the first time one is drawn
    // smaller, so textures shown at their own size do not pay a third more memory.
    bool mips = false;       // may have mip levels
    bool mipsBuilt = false;  // has them, and samples them
    // Mip levels finer than this are not held: the texture is only drawn so small that the
    // driver reads this level or coarser (a thumbnail, a doll seen whole). 0: all of them.
    int base = 0;
    // The level it held when it last gave its memory back: asked to be ready again (Prefetch)
    // it comes back the same, not whole, as it is drawn at that size.
    int lastBase = 0;
    // The whole texture being decoded on a thread of its own, for a draw finer than `base`;
    // until it is ready it draws from the levels it holds.
    std::future<DecodedPixels> growing;
    // Or the same decode a slice a frame on this thread, into `slicedPixels`.
    RenderBackend::PixelSource::SliceStep slicing;
    std::vector<std::uint8_t> slicedPixels;
    std::uint64_t growStarted = 0;  // the frame it was asked for in
    bool growFailed = false;        // its source failed while it grew
    bool opaque = false;            // every pixel's alpha is 255
    bool coverage = false;          // one byte a pixel, drawn white with it as alpha
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    RenderBackend::PixelSource source;
    std::uint64_t lastDrawn = 0;  // drawn or asked for (Prefetch)
    std::uint64_t lastShown = 0;  // drawn by a camera
    std::uint64_t heldUntil = 0;  // asked to be ready (Prefetch): stays before this frame
    // Changes whenever what a draw of it reads may have changed (pixels, levels, sampling).
    std::uint64_t version = 1;
};

// What the residency asks of the device. Calls about one texture's pixels come right after
// Make or Bind for that texture.
class TextureStorage {
public:
    virtual ~TextureStorage() = default;
    // New storage for the texture, bound, sampled as the record says; returns its name.
    virtual std::uint32_t Make(const ResidentTexture& t) = 0;
    virtual void Free(std::uint32_t storage) = 0;
    virtual void Bind(const ResidentTexture& t) = 0;
    // Sampling (filter, wrap, whether mip levels are read) as the record says; binds it.
    virtual void ApplySampling(const ResidentTexture& t) = 0;
    // The bound texture is about to get its mip levels: asked before the first one is given,
    // the driver sets aside room for all of them at once.
    virtual void ExpectLevels() = 0;
    // Level `level` of the bound texture, `w` x `h`, RGBA rows from the top; blank if null.
    virtual void Upload(int level, int w, int h, const std::uint8_t* rgbaTopDown) = 0;
    // Rows of level 0 of the bound texture (rows from the top; `rows` from row `firstRow`).
    virtual void UploadRows(int firstRow, int w, int h, int rows, const std::uint8_t* rgbaTopDown) = 0;
    // Level 0 of the bound texture made transparent black, rows sent so far included.
    virtual void Clear(int w, int h) = 0;
    // How many bytes of a texture's rows to send at a time as its file is decoded.
    virtual std::size_t BandBytes() const { return std::size_t{256} << 10; }
};

class TextureResidency {
public:
    // `decodes`: whether sources are read at all (false for a device that holds no pixels:
    // the accounting is the same, as if every source gave its pixels).
    explicit TextureResidency(TextureStorage& storage, bool decodes = true);
    ~TextureResidency();
    TextureResidency(const TextureResidency&) = delete;
    TextureResidency& operator=(const TextureResidency&) = delete;

    // A new record with storage made now (a blank or given texture the device fills).
    ResidentTexture& Add(TextureId id, int width, int height);
    // A record whose pixels come from `source` when first drawn.
    ResidentTexture& AddDeferred(TextureId id, int width, int height, RenderBackend::PixelSource source);
    void Remove(TextureId id);
    ResidentTexture* Find(TextureId id);
    const ResidentTexture* Find(TextureId id) const;
    const std::unordered_map<TextureId, ResidentTexture>& All() const { return textures_; }

    void SetLevelsWhenDecoded(bool on) { levelsWhenDecoded_ = on; }
    // Growing decodes a slice a frame on this thread instead of on one of its own (the
    // browser's way; sources without slices still decode whole).
    void SetDecodeInSlices(bool on) { decodeInSlices_ = on; }
    void SetBudget(std::size_t bytes) { budget_ = bytes; }
    void SetPixelSource(TextureId id, RenderBackend::PixelSource source);

    // Called once a frame (see RenderBackend::ReleaseIdle).
    void ReleaseIdle(int idleFrames);
    // Called before a frame draws anything: a texture grown beside the last frames is put in.
    void StartFrame();
    void Prefetch(TextureId id);
    void GiveBack(TextureId id, int frames);
    bool ShownWithin(TextureId id, int frames) const;
    bool ReadyWhole(TextureId id);
    // A camera draws the texture, reading mip level `level` or coarser (0 when not known):
    // its storage, brought back first if it was released. `onScreen`: drawn into the target
    // the window shows, where a coarse frame or two while it grows are not kept.
    std::uint32_t Draw(TextureId id, int level, bool onScreen);
    // Counted as drawn by a camera without being drawn (a still copy of it is shown instead):
    // kept as it is if it holds its pixels, nothing brought back.
    void Touch(TextureId id);
    // See ResidentTexture::version; 0 for an unknown texture.
    std::uint64_t Version(TextureId id) const;
    // Whether the texture holds only mip levels coarser than `level`.
    bool HoldsCoarserThan(TextureId id, int level) const;

    // Brings a released texture back from its source (blank if the source fails now),
    // holding its mip levels from `base` down.
    void Resident(ResidentTexture& t, int base = 0, DecodedPixels* grownPixels = nullptr);
    // The whole texture at full size: for new pixels, or a use whose size is unknown.
    void ResidentWhole(ResidentTexture& t);
    // The texture's memory goes; its record stays, to be brought back by Resident.
    void Drop(ResidentTexture& t);

    // What a texture holds while resident, its mip levels too.
    static std::size_t BytesOf(const ResidentTexture& t);
    // The number of a texture's last mip level, its 1 x 1 one.
    static int CoarsestLevel(const ResidentTexture& t);
    std::size_t HeldBytes() const;  // every texture holding storage
    std::uint64_t Frame() const { return frame_; }

    // Textures up to this many pixels (sparkles, icons, interface bits) always get their mip
    // levels when decoded, and grow at once.
    static constexpr long long kSmallPicturePixels = 256 * 256;
    // What one frame decodes of a picture growing in slices: about 2 ms in the browser.
    static constexpr std::size_t kSliceBytes = std::size_t{512} << 10;

private:
    void SendDecodedBands(ResidentTexture& t);
    void Grow(TextureId id, ResidentTexture& t, bool now);
    void PutInGrown(ResidentTexture& t, DecodedPixels d);
    void MakeRoom(const ResidentTexture& incoming);
    DecodedPixels Decode(const ResidentTexture& t) const;
    // The pixels of the decode under way (the rest of its slices now), or a new decode.
    DecodedPixels TakeGrowth(ResidentTexture& t);

    TextureStorage& storage_;
    bool decodes_ = true;
    std::unordered_map<TextureId, ResidentTexture> textures_;
    std::uint64_t frame_ = 0;
    bool levelsWhenDecoded_ = false;
    bool decodeInSlices_;
    // A texture asked to be ready stays as long as the idle release would keep it.
    std::uint64_t idleFrames_ = 120;
    // File-backed textures held at once before unseen ones make way for new ones: a whole
    // dressing room (background, doll, book, the sets' items) fits.
    std::size_t budget_ = std::size_t{64} << 20;
    TextureId growingId_ = kNoTexture;  // the texture decoding whole on a thread (Grow)
    static constexpr std::uint64_t kGrowFrames = 2;
    // A background or a book spread (3 MB and more) unseen for a quarter of the usual time
    // goes: its screen has closed, and it alone would hold as much as a dozen items.
    static constexpr long long kLargePicturePixels = 768 * 1024;
    static constexpr std::uint64_t kLargeReleaseSooner = 4;
    static constexpr std::uint64_t kReleaseCheckFrames = 15;
    static constexpr std::uint64_t kOnScreenFrames = 2;
};

}  // namespace pd
