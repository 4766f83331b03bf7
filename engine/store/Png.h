#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pd {

// 8-bit RGBA, rows top to bottom, no padding.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Pictures wider or taller than this are never encoded: no screen or target the
// game draws is that big.
inline constexpr int kMaxPngSide = 16384;

// The sizes a file may claim before anything is decoded: a forged header must not
// make us allocate gigabytes. The header is checked before libpng is even set up,
// so a file outside its limit costs nothing but the refusal.
struct PngSizeLimit {
    int maxWidth = 0;
    int maxHeight = 0;
    long long maxPixels = 0;
    bool exact = false;  // the picture must be exactly maxWidth x maxHeight
};

// Authored art: a little room over the largest picture we ship (1280x2048 in pixels,
// 2360 rows in height), so a decoded picture costs at most 16 MiB.
inline constexpr PngSizeLimit kArtPngLimit{2560, 2560, 2048LL * 2048LL, false};

// A picture of exactly this size, for files the game writes itself (photographs).
constexpr PngSizeLimit ExactPngSize(int width, int height) {
    return PngSizeLimit{width, height, static_cast<long long>(width) * height, true};
}

// nullopt when the size is out of range or `rgba` is not width * height * 4 bytes.
std::optional<std::vector<std::uint8_t>> EncodePng(std::span<const std::uint8_t> rgba, int width, int height,
                                                   std::string* error = nullptr);

// Any PNG libpng reads (palette, grey, 16-bit, interlaced, ...) comes out as RGBA8.
// A truncated, garbled or oversized file gives nullopt and the reason.
std::optional<PngImage> DecodePng(std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                                  const PngSizeLimit& limit = kArtPngLimit);

// Rows as they are decoded: `rows` rows of RGBA8 from row `firstRow` (from the top) of a
// `width` x `height` picture. False stops the decode.
using PngBandSink = std::function<bool(int width, int height, int firstRow, int rows, const std::uint8_t* rgba)>;

// Decodes as DecodePng does, a band of about `bandBytes` at a time, so a large picture can
// be passed on without a whole decoded copy beside it. Interlaced files come in passes over
// the whole picture: they are decoded whole first, then handed on in bands. False if the
// file is bad (after the bands read so far) or the sink stopped.
bool DecodePngBands(std::span<const std::uint8_t> bytes, std::size_t bandBytes, const PngBandSink& sink,
                    std::string* error = nullptr, const PngSizeLimit& limit = kArtPngLimit);

// The same decode spread over calls, a few rows at a time, for a thread that must not stall
// on a large picture (the browser's only one). Interlaced files come whole on the first step.
class PngSlices {
public:
    enum class Step { More, Done, Failed };
    explicit PngSlices(std::vector<std::uint8_t> file);
    ~PngSlices();
    PngSlices(const PngSlices&) = delete;
    PngSlices& operator=(const PngSlices&) = delete;
    // Signature, header and limits; false with the reason.
    bool Open(std::string* error = nullptr, const PngSizeLimit& limit = kArtPngLimit);
    int Width() const;
    int Height() const;
    // Up to `rows` more rows into `rgba` (made Width() * Height() * 4 bytes on the first step).
    // Failed, with the reason, on a bad file; the rows already read stay.
    Step Next(int rows, std::vector<std::uint8_t>& rgba, std::string* error = nullptr);

private:
    struct State;
    std::unique_ptr<State> s_;
};

// Checks the signature and header and gives the size without decoding the pixels (for
// pictures decoded only when first needed).
bool ReadPngSize(std::span<const std::uint8_t> bytes, int* width, int* height, std::string* error = nullptr,
                 const PngSizeLimit& limit = kArtPngLimit);
bool ReadPngSize(const std::filesystem::path& path, int* width, int* height, std::string* error = nullptr,
                 const PngSizeLimit& limit = kArtPngLimit);

// Encodes and replaces the file atomically; `error` names the file.
bool SavePng(const std::filesystem::path& path, const PngImage& image, std::string* error = nullptr);
// A file outside `limit` is refused from its header, with one line naming it.
std::optional<PngImage> LoadPng(const std::filesystem::path& path, std::string* error = nullptr,
                                const PngSizeLimit& limit = kArtPngLimit);
bool LoadPngBands(const std::filesystem::path& path, std::size_t bandBytes, const PngBandSink& sink,
                  std::string* error = nullptr, const PngSizeLimit& limit = kArtPngLimit);

}  // namespace pd
