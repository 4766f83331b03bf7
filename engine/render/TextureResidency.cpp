#include "engine/render/TextureResidency.h"

#include <algorithm>
#include <utility>

#include "engine/core/Background.h"
#include "engine/render/ImageOps.h"

namespace pd {
namespace {

DecodedPixels DecodeSource(const RenderBackend::PixelSource& source, int w, int h) {
    DecodedPixels d;
    d.ok = source && source.whole(w, h, d.rgba) &&
           d.rgba.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    return d;
}

}  // namespace

TextureResidency::TextureResidency(TextureStorage& storage, bool decodes)
    : storage_(storage), decodes_(decodes), decodeInSlices_(kDecodeInSlices) {}

TextureResidency::~TextureResidency() {
    for (auto& [id, t] : textures_)
        if (t.storage) storage_.Free(t.storage);
}

ResidentTexture& TextureResidency::Add(TextureId id, int width, int height) {
    ResidentTexture& t = textures_[id];
    t.w = width;
    t.h = height;
    t.lastDrawn = frame_;
    t.storage = storage_.Make(t);
    return t;
}

ResidentTexture& TextureResidency::AddDeferred(TextureId id, int width, int height, RenderBackend::PixelSource source) {
    ResidentTexture& t = textures_[id];
    t.w = width;
    t.h = height;
    t.mips = width > 1 || height > 1;
    t.source = std::move(source);
    t.lastDrawn = frame_;
    return t;
}

void TextureResidency::Remove(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    if (it->second.storage) storage_.Free(it->second.storage);
    textures_.erase(it);
}

ResidentTexture* TextureResidency::Find(TextureId id) {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
}

const ResidentTexture* TextureResidency::Find(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
}

void TextureResidency::SetPixelSource(TextureId id, RenderBackend::PixelSource source) {
    if (ResidentTexture* t = Find(id); t && source) t->source = std::move(source);
}

void TextureResidency::ReleaseIdle(int idleFrames) {
    ++frame_;
    idleFrames_ = static_cast<std::uint64_t>(std::max(idleFrames, 0));
    // A few looks a second are plenty: what was shown a moment ago stays.
    if (frame_ % kReleaseCheckFrames != 0) return;
    for (auto& [id, t] : textures_) {
        if (!t.storage || !t.source) continue;
        const bool large = static_cast<long long>(t.w) * t.h >= kLargePicturePixels;
        if (frame_ - t.lastDrawn > (large ? idleFrames_ / kLargeReleaseSooner : idleFrames_)) Drop(t);
    }
}

bool TextureResidency::ShownWithin(TextureId id, int frames) const {
    const ResidentTexture* t = Find(id);
    return t && frame_ - t->lastShown <= static_cast<std::uint64_t>(frames);
}

bool TextureResidency::ReadyWhole(TextureId id) {
    ResidentTexture* t = Find(id);
    if (!t || !t->storage || t->base == 0 || !t->source || t->growFailed) return true;
    Grow(id, *t, false);
    return t->base == 0;  // a small one grows at once
}

void TextureResidency::GiveBack(TextureId id, int frames) {
    ResidentTexture* t = Find(id);
    if (t && t->storage && t->source && frame_ - t->lastShown > static_cast<std::uint64_t>(frames)) Drop(*t);
}

void TextureResidency::Prefetch(TextureId id) {
    ResidentTexture* t = Find(id);
    if (!t) return;
    t->lastDrawn = frame_;
    t->heldUntil = frame_ + idleFrames_ + 1;
    // A texture held from a coarser level is kept as it is: it is in use at that size (a
    // piece in the book's page, the doll seen whole), and drawn larger it grows beside the
    // frames. One that gave its memory back comes back at the level it held then (a photo in
    // a small frame, a room seen from afar); one never held is made whole: its use is still
    // to come.
    Resident(*t, t->lastBase);
}

std::uint32_t TextureResidency::Draw(TextureId id, int level, bool onScreen) {
    ResidentTexture* t = Find(id);
    if (!t) return 0;
    t->lastDrawn = t->lastShown = frame_;
    // Drawn finer than what it holds: the whole texture, once, rather than a level at a time
    // while it grows on the screen.
    if (t->storage && level < t->base) {
        Grow(id, *t, !onScreen);
    } else {
        Resident(*t, level);
    }
    return t->storage;
}

void TextureResidency::Touch(TextureId id) {
    // Only what holds its pixels: one not drawn before (off the screen) is not fetched for it.
    if (ResidentTexture* t = Find(id); t && t->storage) t->lastDrawn = t->lastShown = frame_;
}

std::uint64_t TextureResidency::Version(TextureId id) const {
    const ResidentTexture* t = Find(id);
    return t ? t->version : 0;
}

bool TextureResidency::HoldsCoarserThan(TextureId id, int level) const {
    const ResidentTexture* t = Find(id);
    return t && t->storage && level < t->base;
}

void TextureResidency::Drop(ResidentTexture& t) {
    ++t.version;
    storage_.Free(t.storage);
    t.storage = 0;
    t.mipsBuilt = false;
    t.lastBase = t.base;
    t.base = 0;
    t.growFailed = false;
}

std::size_t TextureResidency::BytesOf(const ResidentTexture& t) {
    auto area = [](int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); };
    std::size_t bytes = t.base == 0 ? area(t.w, t.h) * (t.coverage ? 1 : 4) : 0;
    for (int w = t.w, h = t.h, level = 1; (t.mipsBuilt || t.base > 0) && (w > 1 || h > 1); ++level) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        if (level >= t.base) bytes += area(w, h) * 4;
    }
    return bytes;
}

std::size_t TextureResidency::HeldBytes() const {
    std::size_t bytes = 0;
    for (const auto& [id, t] : textures_)
        if (t.storage) bytes += BytesOf(t);
    return bytes;
}

int TextureResidency::CoarsestLevel(const ResidentTexture& t) {
    int level = 0;
    for (int w = t.w, h = t.h; w > 1 || h > 1; ++level) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return level;
}

DecodedPixels TextureResidency::Decode(const ResidentTexture& t) const {
    if (!decodes_) return {t.source ? true : false, {}};
    return DecodeSource(t.source, t.w, t.h);
}

DecodedPixels TextureResidency::TakeGrowth(ResidentTexture& t) {
    if (t.growing.valid()) return t.growing.get();
    if (!t.slicing) return Decode(t);
    DecodedPixels d;
    d.ok = t.slicing(t.h, t.slicedPixels) == RenderBackend::PixelSource::Slice::Done;
    d.rgba = std::move(t.slicedPixels);
    t.slicing = nullptr;
    t.slicedPixels = {};
    return d;
}

void TextureResidency::Resident(ResidentTexture& t, int base, DecodedPixels* grownPixels) {
    if (t.storage) return;
    t.base = t.source && t.mips && t.filter != FilterMode::Point ? std::clamp(base, 0, CoarsestLevel(t)) : 0;
    if (t.source) MakeRoom(t);
    ++t.version;
    t.storage = storage_.Make(t);
    // A decode already under way is waited for, not made twice. A texture that grew was
    // drawn smaller before, and will be again: it keeps its levels.
    const bool grown = grownPixels || t.growing.valid() || t.slicing;
    // Small textures are drawn smaller often and their levels cost little, so they always
    // get them here.
    const bool small = static_cast<long long>(t.w) * t.h <= kSmallPicturePixels;
    const bool wantsLevels = t.mips && (levelsWhenDecoded_ || small || t.base > 0 || grown);
    if (!grown && !wantsLevels && t.source.bands) {
        SendDecodedBands(t);
        return;
    }
    DecodedPixels d = grownPixels ? std::move(*grownPixels) : TakeGrowth(t);
    std::vector<std::uint8_t>& rgba = d.rgba;
    const bool ok = d.ok;
    // Without decoding there are no pixels: the accounting is that of a good source.
    const bool pixels = ok && !rgba.empty();
    if (!ok) t.base = 0;
    const bool levels = ok && wantsLevels;
    if (levels) storage_.ExpectLevels();
    t.opaque = pixels && image::AllOpaque(rgba.data(), t.w, t.h);
    if (t.base == 0) storage_.Upload(0, t.w, t.h, pixels ? rgba.data() : nullptr);
    if (levels) {
        // Made here from the pixels at hand: building them on the GPU later, in the middle of
        // a frame, would wait for everything drawn so far. A texture held from a coarser
        // level has that level as the device's first.
        for (int w = t.w, h = t.h, level = 1; w > 1 || h > 1; ++level) {
            if (pixels) image::HalveLevel(rgba, w, h);
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            if (level >= t.base) storage_.Upload(level - t.base, w, h, pixels ? rgba.data() : nullptr);
        }
        t.mipsBuilt = true;
        storage_.ApplySampling(t);
    }
    if (!ok) t.mips = false;
}

void TextureResidency::SendDecodedBands(ResidentTexture& t) {
    // A texture that gets no levels goes to the device as its file is decoded, so its pixels
    // are never held twice (a 1080 x 1920 cover is 8 MB a copy). Blank if the file fails,
    // even part way through.
    storage_.Upload(0, t.w, t.h, nullptr);
    if (!decodes_) return;
    bool opaque = true;
    const bool ok =
        t.source.bands(t.w, t.h, storage_.BandBytes(), [&](int firstRow, int rows, const std::uint8_t* rgba) {
            if (firstRow < 0 || rows <= 0 || firstRow + rows > t.h) return false;
            opaque = opaque && image::AllOpaque(rgba, t.w, rows);
            storage_.UploadRows(firstRow, t.w, t.h, rows, rgba);
            return true;
        });
    t.opaque = ok && opaque;
    if (ok) return;
    storage_.Clear(t.w, t.h);
    t.mips = false;
}

void TextureResidency::Grow(TextureId id, ResidentTexture& t, bool now) {
    // On the screen a large texture's decode (a doll's body is 15 ms of it) runs on a thread
    // beside two frames, which show it from its coarser levels; the one after shows it whole.
    // `now` (a draw into a kept target, where a coarse frame would stay) and small textures
    // (a sparkle growing, under a millisecond) grow at once, taking a decode already under
    // way if there is one.
    if (!t.source || t.growFailed) return;
    if (now || static_cast<long long>(t.w) * t.h <= kSmallPicturePixels) {
        PutInGrown(t, TakeGrowth(t));
        return;
    }
    if (t.growing.valid() || t.slicing) return;
    // One at a time: a doll's five parts growing together would hold 10 MB of decoded pixels
    // side by side. The others keep drawing from their levels until it is in.
    if (growingId_ != kNoTexture) return;
    t.growStarted = frame_;
    if (decodes_ && decodeInSlices_ && t.source.sliced) {
        t.slicing = t.source.sliced(t.w, t.h);
        if (!t.slicing) {
            t.growFailed = true;
            return;
        }
    } else if (decodes_) {
        t.growing =
            std::async(kBackgroundLaunch, [source = t.source, w = t.w, h = t.h] { return DecodeSource(source, w, h); });
    } else {
        std::promise<DecodedPixels> done;
        done.set_value({true, {}});
        t.growing = done.get_future();
    }
    growingId_ = id;
}

void TextureResidency::StartFrame() {
    ResidentTexture* t = Find(growingId_);
    if (!t || (!t->growing.valid() && !t->slicing)) {  // none, gone, or taken
        growingId_ = kNoTexture;
        return;
    }
    if (t->slicing) {
        const std::size_t stride = static_cast<std::size_t>(t->w) * 4;
        const int rows = static_cast<int>(std::max<std::size_t>(1, kSliceBytes / stride));
        const auto slice = t->slicing(rows, t->slicedPixels);
        if (slice == RenderBackend::PixelSource::Slice::More) return;
        growingId_ = kNoTexture;
        DecodedPixels d;
        d.ok = slice == RenderBackend::PixelSource::Slice::Done;
        d.rgba = std::move(t->slicedPixels);
        t->slicing = nullptr;
        t->slicedPixels = {};
        if (t->storage) PutInGrown(*t, std::move(d));  // else given back meanwhile
        return;
    }
    if (frame_ - t->growStarted < kGrowFrames) return;
    growingId_ = kNoTexture;
    // Waited for, so the frame it shows whole in is the same on every run.
    DecodedPixels d = t->growing.get();
    if (t->storage) PutInGrown(*t, std::move(d));  // else given back meanwhile
}

void TextureResidency::PutInGrown(ResidentTexture& t, DecodedPixels d) {
    // If its file broke since (its source said so once), what it holds stays, and it does not
    // grow again until next decoded.
    if (!d.ok) {
        t.growFailed = true;
        return;
    }
    Drop(t);
    Resident(t, 0, &d);
}

void TextureResidency::ResidentWhole(ResidentTexture& t) {
    if (t.storage && t.base > 0) Drop(t);
    Resident(t, 0);
}

void TextureResidency::MakeRoom(const ResidentTexture& incoming) {
    // Before another texture is decoded: if the textures that can be read again from their
    // files would then hold more than the budget, the ones longest unseen go first. What is
    // on screen, or was asked for to be ready, stays; so while a screen fits in the budget
    // nothing is dropped early, and a screen opening over a closing one does not hold both.
    std::size_t held = BytesOf(incoming);
    std::vector<ResidentTexture*> stale;
    for (auto& [id, t] : textures_) {
        if (!t.storage || !t.source) continue;
        held += BytesOf(t);
        if (frame_ - t.lastShown > kOnScreenFrames && frame_ >= t.heldUntil) stale.push_back(&t);
    }
    if (held <= budget_) return;
    std::sort(stale.begin(), stale.end(),
              [](const ResidentTexture* a, const ResidentTexture* b) { return a->lastDrawn < b->lastDrawn; });
    for (ResidentTexture* t : stale) {
        if (held <= budget_) break;
        held -= BytesOf(*t);
        Drop(*t);
    }
}

}  // namespace pd
