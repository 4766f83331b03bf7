#pragma once
// GPU pictures. A Texture lives on the backend that made it; dropping the last reference
// frees it there (or does nothing if the backend is already gone at shutdown).
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/render/RenderQueue.h"

namespace pd {

class RenderBackend;

using RenderTargetId = std::uint32_t;  // 0: none

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
public:
    Texture(std::weak_ptr<RenderBackend> backend, TextureId id, int width, int height, std::string name);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    TextureId Id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Resource path for loaded pictures, a file path, or a made-up label.
    const std::string& Name() const { return name_; }

    // Replaces the picture: RGBA8 rows from the top, width * height * 4 bytes. False if the
    // byte count does not match or the backend is gone.
    bool SetPixels(int width, int height, std::span<const std::uint8_t> rgbaTopDown);
    // Replaces a rectangle of the picture (x, y from its top left; glyph atlases).
    bool SetPixelsRegion(int x, int y, int width, int height, std::span<const std::uint8_t> rgbaTopDown);
    // The same for a coverage picture (Renderer::CreateCoverageTexture): one byte a pixel.
    bool SetCoverageRegion(int x, int y, int width, int height, std::span<const std::uint8_t> coverageTopDown);
    void SetFilter(FilterMode mode, WrapMode wrap = WrapMode::Clamp);
    FilterMode Filter() const { return filter_; }

    virtual bool IsRenderTexture() const { return false; }

protected:
    friend class Renderer;
    std::weak_ptr<RenderBackend> backend_;
    TextureId id_ = kNoTexture;
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    FilterMode filter_ = FilterMode::Bilinear;
};

// A texture cameras draw into: colour (RGBA8) plus a 16- or 24-bit depth buffer. Its
// picture can be put into materials like any texture and read back to RGBA.
class RenderTexture : public Texture {
public:
    RenderTexture(std::weak_ptr<RenderBackend> backend, RenderTargetId target, TextureId color, int width, int height,
                  int depthBits, std::string name);
    ~RenderTexture() override;

    RenderTargetId Target() const { return target_; }
    int DepthBits() const { return depthBits_; }
    // Gives the picture's memory back while nothing shows it. The object stays valid where
    // it is used; the next camera or bake drawing into it makes the memory again.
    void Release();
    // False from Release until something draws into it again, and for a new target: its
    // owner draws it before it is shown.
    bool HoldsPixels() const;
    bool IsRenderTexture() const override { return true; }

private:
    RenderTargetId target_ = 0;
    int depthBits_ = 0;
};

}  // namespace pd

namespace pd {
template <class T> struct ResourceTraits;
template <> struct ResourceTraits<Texture> { static constexpr const char* kKind = "Texture"; };
template <> struct ResourceTraits<RenderTexture> { static constexpr const char* kKind = "RenderTexture"; };
}  // namespace pd
