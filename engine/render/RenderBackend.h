#pragma once
// The drawing backend: the only code that talks to the GPU. The GL ES 3 backend draws;
// the null backend keeps ids and sizes and counts work, so logic runs without a GPU.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

namespace pd {

using ProgramId = std::uint32_t;  // 0: none

enum class UniformType { Float, Int, Vec2, Vec3, Vec4, Mat4, Sampler2D, Other };

struct UniformInfo {
    std::string name;
    UniformType type = UniformType::Other;
    int location = -1;
};

enum class ClearFlags {
    SolidColor,  // colour and depth
    DepthOnly,   // keep what is there, clear depth
    Nothing,
};

// Work counted per frame (reset by the renderer at the start of each frame).
struct RenderStats {
    int passes = 0;
    int batches = 0;
    int quads = 0;
    int unblended = 0;  // batches of opaque pictures drawn without blending
    int hidden = 0;     // batches left out whole: a later picture's opaque core covers them
    int still = 0;      // batches left out: a still copy of what they drew stands in
};

// Where a draw list meets a still backdrop (Renderer::HoldBackdrop): its first `batches`
// batches end the backdrop, kept in `target`, a target the size of the pass.
struct BackdropSplit {
    std::size_t batches = 0;
    RenderTargetId target = 0;
    // true: they are drawn, then the pass's target is copied into `target`; false: they are
    // left out and `target` is copied into the pass's target in their place.
    bool capture = false;
};

// What the live pictures and targets hold on the GPU (bytes; for a software driver
// that is process memory).
struct GpuMemory {
    int textures = 0;  // pictures, without the colour of render targets
    std::size_t textureBytes = 0;
    int targets = 0;
    std::size_t targetBytes = 0;  // colour
    std::size_t depthBytes = 0;
    std::size_t Total() const { return textureBytes + targetBytes + depthBytes; }
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool IsNull() const = 0;
    virtual std::string Description() const = 0;

    // rgbaTopDown may be null for a blank (transparent) picture.
    virtual TextureId CreateTexture(int width, int height, const std::uint8_t* rgbaTopDown) = 0;
    virtual bool UpdateTexture(TextureId id, int width, int height, const std::uint8_t* rgbaTopDown) = 0;
    // Replaces a rectangle (x, y from the picture's top left) with RGBA8 rows from the top.
    virtual bool UpdateTextureRegion(TextureId id, int x, int y, int width, int height,
                                     const std::uint8_t* rgbaTopDown) = 0;
    virtual void SetTextureFilter(TextureId id, FilterMode filter, WrapMode wrap) = 0;
    // A blank picture of one byte a pixel that draws as white with that byte as its alpha
    // (glyph pages: a quarter of the memory of RGBA). Backends without such pictures make an
    // RGBA one and are handed white pixels.
    virtual TextureId CreateCoverageTexture(int width, int height) { return CreateTexture(width, height, nullptr); }
    // Replaces a rectangle of a coverage picture with rows of one byte a pixel from the top.
    virtual bool UpdateCoverageRegion(TextureId id, int x, int y, int width, int height,
                                      const std::uint8_t* coverageTopDown) {
        if (width <= 0 || height <= 0 || !coverageTopDown) return false;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
        for (std::size_t i = 0; i < rgba.size() / 4; ++i) rgba[i * 4 + 3] = coverageTopDown[i];
        return UpdateTextureRegion(id, x, y, width, height, rgba.data());
    }
    // Where a picture's pixels come from (its file); called again if the picture gave its
    // memory back while no screen showed it.
    struct PixelSource {
        // The whole picture, RGBA8 rows from the top.
        std::function<bool(int width, int height, std::vector<std::uint8_t>& rgbaTopDown)> whole;
        // The same rows handed on about `bandBytes` at a time as they are decoded (`rows`
        // rows from row `firstRow` from the top), so a large picture sent straight to the
        // driver has no whole decoded copy beside it. Optional; a sink saying false stops it.
        using BandSink = std::function<bool(int firstRow, int rows, const std::uint8_t* rgbaTopDown)>;
        std::function<bool(int width, int height, std::size_t bandBytes, const BandSink& sink)> bands;
        // The same decode a few rows a call, where no thread can run it beside the frames:
        // sliced(width, height) gives a step that reads up to `rows` more rows into the
        // whole picture's `rgba`. Optional.
        enum class Slice { More, Done, Failed };
        using SliceStep = std::function<Slice(int rows, std::vector<std::uint8_t>& rgbaTopDown)>;
        std::function<SliceStep(int width, int height)> sliced;
        explicit operator bool() const { return static_cast<bool>(whole); }
    };
    // A picture whose pixels come from `source` only when it is first drawn: what no screen
    // shows costs no memory. Backends that hold no pixels never call the source.
    virtual TextureId CreateDeferredTexture(int width, int height, PixelSource source) {
        (void)source;
        return CreateTexture(width, height, nullptr);
    }
    // The pixels of a picture made in code are also kept elsewhere (a saved file): from now
    // on it gives its memory back while unseen, like a picture from a file.
    virtual void SetPixelSource(TextureId, PixelSource) {}
    // Pictures made from a source get their smaller levels as they are decoded (screens
    // smaller than the art draws everything smaller); otherwise only once drawn smaller.
    virtual void SetLevelsWhenDecoded(bool /*on*/) {}
    // How many bytes of pictures with a source may be held before the ones longest unseen
    // make way for a picture being decoded (see the GL backend for what always stays).
    virtual void SetPictureBudget(std::size_t /*bytes*/) {}
    // The target the window shows. What is drawn into any other target is kept (a photo, a
    // page, a baked outline), so a picture drawn there is always drawn from what it needs.
    virtual void SetScreenTarget(RenderTargetId) {}
    // Called before a frame draws anything: work begun for the last frame is put in.
    virtual void StartFrame() {}
    // Called once a frame: pictures with a source, not drawn in the last `idleFrames`
    // frames, are released until drawn again; large ones (a screen's background) sooner,
    // since the screen that showed them has usually closed.
    virtual void ReleaseIdle(int /*idleFrames*/) {}
    // Brings a released picture back now and counts it as drawn: called a few frames
    // before it shows, its first frame on screen does not pay for it.
    virtual void Prefetch(TextureId) {}
    // Whether a picture is held at its full size. If not, it starts growing to it beside the
    // frames, as when drawn larger on the screen, and says yes once it is in. One that cannot
    // grow (it has no source, or its file broke) is as ready as it will be.
    virtual bool ReadyWhole(TextureId) { return true; }
    // Gives a picture with a source its memory back now unless a camera drew it in the last
    // `frames` frames: what kept it ready has closed.
    virtual void GiveBack(TextureId, int /*frames*/) {}
    // Whether a camera drew the picture in the last `frames` frames (Prefetch does not
    // count). Backends that keep no pictures say yes.
    virtual bool ShownWithin(TextureId, int /*frames*/) const { return true; }
    // The largest rectangle of whole-alpha texels of a picture (x0, y0 from its top left;
    // x1, y1 past the end). Where such a picture is drawn untinted it hides what is drawn
    // before it there, which is then left out, and needs no blending there.
    virtual void SetOpaqueCore(TextureId, int /*x0*/, int /*y0*/, int /*x1*/, int /*y1*/) {}
    virtual void DestroyTexture(TextureId id) = 0;
    // Width and height of a live texture; false for an unknown id.
    virtual bool TextureSize(TextureId id, int* width, int* height) const = 0;

    // A colour texture plus depth buffer; `colorOut` receives the colour texture's id.
    virtual RenderTargetId CreateRenderTarget(int width, int height, int depthBits, TextureId* colorOut) = 0;
    virtual void DestroyRenderTarget(RenderTargetId id) = 0;
    // Gives a target's colour and depth back while its ids stay valid, so materials and
    // cameras may keep pointing at it; the next pass into it makes them again.
    virtual void ReleaseTarget(RenderTargetId id) = 0;
    // Whether a pass has drawn into the target since it was made or last released.
    virtual bool TargetHoldsPixels(RenderTargetId id) const = 0;

    // Compiles and links; on failure returns 0 and fills `error` with the compiler's log.
    virtual ProgramId CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                    std::string* error) = 0;
    virtual void DestroyProgram(ProgramId id) = 0;
    virtual std::vector<UniformInfo> ProgramUniforms(ProgramId id) const = 0;

    // Starts drawing into a target (0 = none: the call is ignored) over its whole area.
    virtual void BeginPass(RenderTargetId target, int width, int height, ClearFlags clear, Color clearColor) = 0;
    // Draws a built draw list into the target of the current pass.
    virtual void DrawList(const pd::DrawList& list, const Mat4& viewProjection) = 0;
    // The same with a still backdrop (see BackdropSplit). Backends without pixels draw it all.
    virtual void DrawListWithBackdrop(const pd::DrawList& list, const Mat4& viewProjection,
                                      const BackdropSplit& /*split*/) {
        DrawList(list, viewProjection);
    }
    // A list a backdrop stands in for whole (seen through `viewProjection` in a target of that
    // size): the pictures drawing it would have kept count as drawn; nothing is drawn.
    virtual void KeepPictures(const pd::DrawList& /*list*/, const Mat4& /*viewProjection*/, int /*width*/,
                              int /*height*/) {}
    // Changes whenever what a draw of the picture reads may have changed (its pixels, levels,
    // sampling; a target's, each pass into it). Backends that keep no pixels say 0.
    virtual std::uint64_t PictureVersion(TextureId) const { return 0; }
    // Copies a target's colour out as RGBA8 rows from the top.
    virtual bool ReadPixels(RenderTargetId target, int width, int height, std::vector<std::uint8_t>& rgbaTopDown) = 0;
    // Shows a target in the window's own framebuffer (scaled to fit).
    virtual void BlitToDefault(RenderTargetId target, int width, int height, int windowWidth, int windowHeight) = 0;

    RenderStats& Stats() { return stats_; }
    virtual GpuMemory Memory() const { return {}; }

protected:
    RenderStats stats_;
};

std::shared_ptr<RenderBackend> CreateNullBackend();
// Needs a current GL ES 3 context (see GraphicsContext).
std::shared_ptr<RenderBackend> CreateGlBackend();

}  // namespace pd
