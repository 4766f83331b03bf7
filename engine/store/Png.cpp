/*
 * Turns RGBA8 pixels into PNG bytes and back through libpng, working on buffers in memory; the
 * path forms add file reading or an atomic write around that. Decoding starts in PngReader::Open,
 * which checks the signature, then the raw header against the caller's limit, and only then
 * creates the libpng structs and requests RGBA8 output. After that the rows come out whole, in
 * bands passed to a sink, or in steps whose state PngSlices keeps between calls. Errors travel
 * from the callbacks through PngContext::message and a jump to the small setjmp helpers, whose
 * false result the callers turn into text.
 */
#include "engine/store/Png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/store/Files.h"

// libpng reports errors by longjmp. Every function below that calls setjmp
// keeps only trivially destructible locals, and the C++ objects (buffers,
// vectors) live in the callers, so a jump never skips a destructor.

namespace pd {
namespace {

// libpng hands this back to the callbacks both as error pointer and as I/O pointer. It must stay
// at one address while the png struct lives, since libpng keeps just the pointer.
struct PngContext {
    // Reading.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // Never exceeds `size`, so `size - pos` in ReadFromMemory cannot wrap around.
    std::size_t pos = 0;
    // Writing.
    std::vector<std::uint8_t>* out = nullptr;
    // libpng's error, after its last warning, which often says more
    // ("Image width exceeds user limit" before "Invalid IHDR data").
    char message[512] = {};
    char warning[200] = {};
};

// libpng requires that this does not return. The jump lands in the setjmp of the helper now
// running, so a libpng call that can raise an error belongs inside such a helper: once the helper
// has returned, its jump target is dead.
void OnError(png_structp png, png_const_charp msg) {
    auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
    // Formatted into a fixed array because the jump below would skip the destructor of a
    // std::string. With a warning kept, the text reads like "Invalid IHDR data; Image width
    // exceeds user limit".
    std::snprintf(ctx->message, sizeof ctx->message, "%s%s%s", msg ? msg : "unknown error", ctx->warning[0] ? "; " : "",
                  ctx->warning);
    png_longjmp(png, 1);
}

// Returns normally, so libpng goes on; the text is kept in case an error follows.
void OnWarning(png_structp png, png_const_charp msg) {
    auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
    std::snprintf(ctx->warning, sizeof ctx->warning, "%s", msg ? msg : "");
}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
    // Compares with what is left rather than computing `pos + n`, which could overflow. With size
    // 100 and pos 90, a request for 10 bytes is served and one for 11 fails.
    if (n > ctx->size - ctx->pos) png_error(png, "file is truncated");
    std::memcpy(out, ctx->data + ctx->pos, n);
    ctx->pos += n;
}

// Turns an allocation exception into false, because an exception must not pass through libpng's C
// frames.
bool Append(std::vector<std::uint8_t>* out, const std::uint8_t* data, std::size_t n) noexcept {
    try {
        out->insert(out->end(), data, data + n);
        return true;
    } catch (...) {
        return false;
    }
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t n) {
    auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
    // The jump starts here, after Append has returned, so no C++ object is alive to be skipped.
    if (!Append(ctx->out, data, n)) png_error(png, "out of memory");
}

// The output is a vector, so nothing needs flushing. With a null function libpng would use its own
// stdio flush, which takes the I/O pointer for a FILE*.
void FlushNothing(png_structp) {}

// Reads the header and sets up the conversion to RGBA8.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
    // A libpng error in the calls below comes back here; `*width` and `*height` are then left
    // untouched.
    if (setjmp(png_jmpbuf(png))) return false;
    // Must come before png_read_info, which applies these limits while it handles IHDR.
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, color = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &color, nullptr, nullptr, nullptr);
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // The steps below bring each colour type to four 8-bit channels. A 4-bit grey without tRNS
    // becomes 8-bit grey, then RGB, then RGBA with alpha 255; a palette with tRNS becomes RGB and
    // takes its alpha from tRNS.
    if (depth == 16) png_set_strip_16(png);
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    // Opaque alpha is added only where neither the file nor tRNS supplies one.
    if ((color & PNG_COLOR_MASK_ALPHA) == 0 && !hasTrns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // This and the conversions above must be requested before png_read_update_info, which fixes
    // them and recomputes the row size.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Callers lay out rows at width * 4 bytes, so a 100-pixel row must be 400 bytes. With any
    // other size libpng would write past a row or leave part of it unset.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) {
        png_error(png, "unsupported pixel format");
    }
    *width = w;
    *height = h;
    return true;
}

// Decodes the entire image, with all passes of an interlaced file, then reads on to IEND, so a
// file cut off after its pixels is refused too.
bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    (void)info;
    return true;
}

// The next `count` rows of a picture that is not interlaced.
bool ReadSomeRows(png_structp png, png_bytepp rows, png_uint_32 count) {
    // Each helper sets its own jump target, because the one set by an earlier helper ended when
    // that helper returned.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_rows(png, rows, nullptr, count);
    return true;
}

// Consumes what follows the last row up to IEND. Callers that read in parts use it once, after the
// final part.
bool ReadEnd(png_structp png) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_end(png, nullptr);
    return true;
}

// Writes 8-bit RGBA without interlacing. Bytes reach the output vector as they are produced, so
// after a failure it holds a partial file, which the caller drops.
bool WriteImage(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Takes long long so that EncodePng's int sizes and libpng's unsigned ones both arrive unchanged:
// a negative width stays negative and is refused.
bool SizeOk(long long w, long long h) {
    return w > 0 && h > 0 && w <= kMaxPngSide && h <= kMaxPngSide;
}

// Each byte is widened before its shift, since a byte promoted to int and shifted by 24 could
// reach the sign bit. Bytes 00 00 05 00 give 5 * 256 = 1280.
std::uint32_t BigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The size the first chunk claims, read straight from the bytes, against the limit.
bool HeaderWithinLimit(std::span<const std::uint8_t> bytes, const PngSizeLimit& limit, std::string* error) {
    // Signature, then the IHDR chunk: length 13, "IHDR", width, height.
    if (bytes.size() < 24 || BigEndian(bytes.data() + 8) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        SetError(error, "bad PNG: the file does not start with its header chunk");
        return false;
    }
    // Width sits at offset 16 and height at 20, after 8 signature, 4 length and 4 type bytes;
    // hence the minimum of 24 bytes above.
    const long long w = BigEndian(bytes.data() + 16), h = BigEndian(bytes.data() + 20);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    if (w == 0 || h == 0) {
        SetError(error, "bad PNG: size " + size);
        return false;
    }
    // An exact limit refuses a smaller picture as well as a larger one.
    if (limit.exact && (w != limit.maxWidth || h != limit.maxHeight)) {
        SetError(error, "PNG size " + size + " refused: it must be " + std::to_string(limit.maxWidth) + "x" +
                            std::to_string(limit.maxHeight));
        return false;
    }
    // Sides and area both count: under kArtPngLimit 2560x1600 has 4,096,000 pixels and passes,
    // while 2560x2000 has 5,120,000 and exceeds 4,194,304. The product is computed only after both
    // sides have passed, so it fits.
    if (w > limit.maxWidth || h > limit.maxHeight || w * h > limit.maxPixels) {
        SetError(error, "PNG size " + size + " refused: larger than the " + std::to_string(limit.maxWidth) + "x" +
                            std::to_string(limit.maxHeight) + " (" + std::to_string(limit.maxPixels) +
                            " pixels) allowed");
        return false;
    }
    return true;
}

}  // namespace

// Points one row pointer at each line of `rgba`, without copying pixels, and lets WriteImage
// append the compressed file to `out`.
std::optional<std::vector<std::uint8_t>> EncodePng(std::span<const std::uint8_t> rgba, int width, int height,
                                                   std::string* error) {
    // Also keeps a negative size from turning into a huge one in the conversions below.
    if (!SizeOk(width, height)) {
        SetError(error, "PNG size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range");
        return std::nullopt;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // Keeps the last row pointer inside the span: a 2x3 picture has a stride of 8 and needs
    // exactly 24 bytes.
    if (rgba.size() != stride * static_cast<std::size_t>(height)) {
        SetError(error, "PNG pixels: expected " + std::to_string(stride * static_cast<std::size_t>(height)) +
                            " bytes, got " + std::to_string(rgba.size()));
        return std::nullopt;
    }

    PngContext ctx;
    std::vector<std::uint8_t> out;
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // libpng takes non-const rows but only reads them when no transform is set.
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(rgba.data() + stride * static_cast<std::size_t>(y));
    }
    ctx.out = &out;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // libpng accepts null structs here, so one call covers a failure of either creation step.
        png_destroy_write_struct(&png, &info);
        SetError(error, "PNG encoder: out of memory");
        return std::nullopt;
    }
    png_set_write_fn(png, &ctx, WriteToMemory, FlushNothing);
    const bool ok =
        WriteImage(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), rows.data());
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        SetError(error, std::string("PNG encoder: ") + ctx.message);
        return std::nullopt;
    }
    return out;
}

namespace {

// A read struct over bytes in memory, destroyed with its scope.
struct PngReader {
    PngContext ctx;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_uint_32 w = 0, h = 0;
    PngReader() = default;
    // libpng holds the address of `ctx` and the destructor frees `png`, so a copy would use the
    // wrong context and free the struct twice. Declaring these rules out moves as well.
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }

    // Signature, header and size limits; false with the reason.
    bool Open(std::span<const std::uint8_t> bytes, std::string* error, const PngSizeLimit& limit) {
        // The length is tested first because png_sig_cmp reads eight bytes.
        if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
            SetError(error, "not a PNG file");
            return false;
        }
        if (!HeaderWithinLimit(bytes, limit, error)) return false;
        // Just the pointer is kept, so the caller's bytes must outlive the reader.
        ctx.data = bytes.data();
        ctx.size = bytes.size();
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, OnError, OnWarning);
        info = png ? png_create_info_struct(png) : nullptr;
        if (!png || !info) {
            SetError(error, "PNG decoder: out of memory");
            return false;
        }
        png_set_read_fn(png, &ctx, ReadFromMemory);
        // On success the stream stands at the image data, and rows can be read straight away.
        if (!ReadHeader(png, info, &w, &h)) {
            SetError(error, std::string("bad PNG: ") + ctx.message);
            return false;
        }
        // A caller's limit may be wider than kMaxPngSide; this bound holds regardless, so both
        // sides fit an int.
        if (!SizeOk(w, h)) {
            SetError(error, "PNG size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range");
            return false;
        }
        return true;
    }
};

}  // namespace

// Opens a reader and drops it again: png_read_info stops at the first image data, so no row is
// decoded. The outputs are written only on success.
bool ReadPngSize(std::span<const std::uint8_t> bytes, int* width, int* height, std::string* error,
                 const PngSizeLimit& limit) {
    PngReader reader;
    if (!reader.Open(bytes, error, limit)) return false;
    *width = static_cast<int>(reader.w);
    *height = static_cast<int>(reader.h);
    return true;
}

bool ReadPngSize(const std::filesystem::path& path, int* width, int* height, std::string* error,
                 const PngSizeLimit& limit) {
    // The header chunks come first: the start of the file is enough, and the pixels are read
    // when the picture is decoded. A file whose header runs past it is read whole.
    constexpr std::size_t kStart = 64 * 1024;
    std::optional<std::vector<std::uint8_t>> start = ReadStart(path, kStart, error);  // names the file
    if (!start) return false;
    std::string why;
    if (ReadPngSize(*start, width, height, &why, limit)) return true;
    // A size refused from the header is refused whatever follows it.
    if (start->size() == kStart && HeaderWithinLimit(*start, limit, nullptr)) {
        std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(path, error);
        if (!bytes) return false;
        if (ReadPngSize(*bytes, width, height, &why, limit)) return true;
    }
    SetError(error, path.string() + ": " + why);
    return false;
}

// Decodes straight into the image's own buffer and returns it only after the end of the file has
// been read, so a partly decoded picture never comes out.
std::optional<PngImage> DecodePng(std::span<const std::uint8_t> bytes, std::string* error, const PngSizeLimit& limit) {
    PngReader reader;
    if (!reader.Open(bytes, error, limit)) return std::nullopt;
    png_structp png = reader.png;
    png_infop info = reader.info;
    PngContext& ctx = reader.ctx;
    const png_uint_32 w = reader.w, h = reader.h;

    PngImage image;
    std::vector<png_bytep> rows;
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    // The header alone decides this size, which is why Open checks the limit first. A 2048x2048
    // picture takes 16,777,216 bytes.
    try {
        image.rgba.resize(stride * h);
        rows.resize(h);
    } catch (const std::bad_alloc&) {
        SetError(error, "PNG " + std::to_string(w) + "x" + std::to_string(h) + ": out of memory");
        return std::nullopt;
    }
    // Taken after the resize, since the pointers go into `rgba` and would dangle if it
    // reallocated.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = image.rgba.data() + stride * y;
    if (!ReadRows(png, info, rows.data())) {
        SetError(error, std::string("bad PNG: ") + ctx.message);
        return std::nullopt;
    }
    image.width = static_cast<int>(w);
    image.height = static_cast<int>(h);
    return image;
}

// Without interlacing one band buffer is reused, so the pointer given to `sink` is good only
// during that call. Bands already delivered are not taken back when a later one fails; the picture
// is complete only when this returns true.
bool DecodePngBands(std::span<const std::uint8_t> bytes, std::size_t bandBytes, const PngBandSink& sink,
                    std::string* error, const PngSizeLimit& limit) {
    PngReader reader;
    if (!reader.Open(bytes, error, limit)) return false;
    const int w = static_cast<int>(reader.w), h = static_cast<int>(reader.h);
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    // At least one row, at most the whole picture. For width 1000 the stride is 4000: 65536 bytes
    // give 16 rows, while 100 bytes give 0, raised to 1 so that the loops advance.
    const int band = static_cast<int>(std::clamp<std::size_t>(bandBytes / stride, 1, static_cast<std::size_t>(h)));
    auto stopped = [&] {
        SetError(error, "decoding stopped by its reader");
        return false;
    };
    auto bad = [&] {
        SetError(error, std::string("bad PNG: ") + reader.ctx.message);
        return false;
    };
    // Rows of an interlaced file are complete only after the last pass, so DecodePng starts over
    // from `bytes` with its own reader.
    if (png_get_interlace_type(reader.png, reader.info) != PNG_INTERLACE_NONE) {
        std::optional<PngImage> image = DecodePng(bytes, error, limit);
        if (!image) return false;
        for (int y = 0; y < h; y += band)
            if (!sink(w, h, y, std::min(band, h - y), image->rgba.data() + stride * static_cast<std::size_t>(y)))
                return stopped();
        return true;
    }
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    try {
        pixels.resize(stride * static_cast<std::size_t>(band));
        rows.resize(static_cast<std::size_t>(band));
    } catch (const std::bad_alloc&) {
        SetError(error, "PNG " + std::to_string(w) + "x" + std::to_string(h) + ": out of memory");
        return false;
    }
    for (int k = 0; k < band; ++k)
        rows[static_cast<std::size_t>(k)] = pixels.data() + stride * static_cast<std::size_t>(k);
    for (int y = 0; y < h; y += band) {
        // The last band may be shorter: 100 rows in bands of 16 end with 4 rows at y = 96.
        const int count = std::min(band, h - y);
        if (!ReadSomeRows(reader.png, rows.data(), static_cast<png_uint_32>(count))) return bad();
        if (!sink(w, h, y, count, pixels.data())) return stopped();
    }
    // All rows have been delivered by now, but a damaged tail still makes the result false.
    return ReadEnd(reader.png) || bad();
}

// Encodes fully in memory first, so a picture that cannot be encoded leaves the file on disk
// untouched.
bool SavePng(const std::filesystem::path& path, const PngImage& image, std::string* error) {
    std::string why;
    std::optional<std::vector<std::uint8_t>> bytes = EncodePng(image.rgba, image.width, image.height, &why);
    if (!bytes) {
        SetError(error, path.string() + ": " + why);
        return false;
    }
    return WriteFileAtomic(path, *bytes, error);
}

// Keeps libpng's position in the stream between steps. `failed` is never cleared, so a bad file is
// not tried again.
struct PngSlices::State {
    std::vector<std::uint8_t> file;  // the reader reads from here
    // Declared after `file` and so destroyed before it, while the bytes it points to still exist.
    PngReader reader;
    bool open = false, interlaced = false, failed = false;
    int next = 0;  // the first row not read yet
};

PngSlices::PngSlices(std::vector<std::uint8_t> file) : s_(std::make_unique<State>()) {
    s_->file = std::move(file);
}

// Defined here, where State is complete, because unique_ptr needs the full type to delete it.
PngSlices::~PngSlices() = default;

// Works once: a repeated call returns the first outcome and ignores its arguments.
bool PngSlices::Open(std::string* error, const PngSizeLimit& limit) {
    if (s_->open || s_->failed) return s_->open;
    s_->open = s_->reader.Open(s_->file, error, limit);
    s_->failed = !s_->open;
    if (s_->open) s_->interlaced = png_get_interlace_type(s_->reader.png, s_->reader.info) != PNG_INTERLACE_NONE;
    return s_->open;
}

// Zero until Open has read the header.
int PngSlices::Width() const {
    return static_cast<int>(s_->reader.w);
}

int PngSlices::Height() const {
    return static_cast<int>(s_->reader.h);
}

// Decodes rows into their final place in `rgba`, which the caller passes again at each step with
// its size unchanged. Done comes together with the last rows and is repeated on later calls, as
// Failed is.
PngSlices::Step PngSlices::Next(int rows, std::vector<std::uint8_t>& rgba, std::string* error) {
    State& s = *s_;
    if (!s.open) {
        if (!s.failed) SetError(error, "decoding before the header was read");
        s.failed = true;
    }
    if (s.failed) return Step::Failed;
    const int h = Height();
    if (s.next >= h) return Step::Done;
    const std::size_t stride = static_cast<std::size_t>(Width()) * 4;
    auto fail = [&](std::string why) {
        s.failed = true;
        SetError(error, std::move(why));
        return Step::Failed;
    };
    // Decoded in one go from the stored bytes with a second reader; `next` jumps to the end, so
    // later calls give Done.
    if (s.interlaced) {
        std::optional<PngImage> image = DecodePng(s.file, error);
        if (!image) {
            s.failed = true;
            return Step::Failed;
        }
        rgba = std::move(image->rgba);
        s.next = h;
        return Step::Done;
    }
    try {
        // On later steps the size matches and the rows already decoded are kept. Rows not yet read
        // are zero, which is transparent black.
        if (rgba.size() != stride * static_cast<std::size_t>(h)) rgba.assign(stride * static_cast<std::size_t>(h), 0);
    } catch (const std::bad_alloc&) {
        return fail("PNG " + std::to_string(Width()) + "x" + std::to_string(h) + ": out of memory");
    }
    // A request for 0 rows still advances by one, and with 10 rows left 64 becomes 10. The clamp
    // needs at least one row left, which the Done test above ensures.
    const int count = std::clamp(rows, 1, h - s.next);
    std::vector<png_bytep> pointers(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        pointers[static_cast<std::size_t>(k)] = rgba.data() + stride * static_cast<std::size_t>(s.next + k);
    if (!ReadSomeRows(s.reader.png, pointers.data(), static_cast<png_uint_32>(count)))
        return fail(std::string("bad PNG: ") + s.reader.ctx.message);
    s.next += count;
    if (s.next < h) return Step::More;
    if (!ReadEnd(s.reader.png)) return fail(std::string("bad PNG: ") + s.reader.ctx.message);
    return Step::Done;
}

// The path is put before decoding errors here; read errors are passed on as ReadBytes gives them.
std::optional<PngImage> LoadPng(const std::filesystem::path& path, std::string* error, const PngSizeLimit& limit) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(path, error);
    if (!bytes) return std::nullopt;
    std::string why;
    std::optional<PngImage> image = DecodePng(*bytes, &why, limit);
    if (!image) SetError(error, path.string() + ": " + why);
    return image;
}

// The compressed file is held whole; only the decoded pixels come in bands.
bool LoadPngBands(const std::filesystem::path& path, std::size_t bandBytes, const PngBandSink& sink, std::string* error,
                  const PngSizeLimit& limit) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(path, error);
    if (!bytes) return false;
    std::string why;
    if (DecodePngBands(*bytes, bandBytes, sink, &why, limit)) return true;
    SetError(error, path.string() + ": " + why);
    return false;
}

}  // namespace pd
