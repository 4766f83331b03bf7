/*
 * Wraps backend textures and render targets as objects that hold only a weak reference to the
 * backend. Uploads check the byte count first, then lock the backend for the length of the call,
 * so a texture can outlive it and its calls then fail or do nothing. RenderTexture passes its
 * colour texture's id to the base class and keeps the target's id apart, for releasing, querying
 * and destroying the target.
 */
#include "engine/render/Texture.h"

#include "engine/render/RenderBackend.h"

namespace pd {

Texture::Texture(std::weak_ptr<RenderBackend> backend, TextureId id, int width, int height, std::string name)
    : backend_(std::move(backend)), id_(id), width_(width), height_(height), name_(std::move(name)) {}

Texture::~Texture() {
    // A render texture's colour belongs to its target and goes with it.
    if (IsRenderTexture()) return;
    if (auto b = backend_.lock(); b && id_ != kNoTexture) b->DestroyTexture(id_);
}

bool Texture::SetPixels(int width, int height, std::span<const std::uint8_t> rgbaTopDown) {
    if (width <= 0 || height <= 0 ||
        rgbaTopDown.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    auto b = backend_.lock();
    if (!b || !b->UpdateTexture(id_, width, height, rgbaTopDown.data())) return false;
    // The size changes only after the upload succeeds, so a failed call leaves the old one for
    // those who compute texture coordinates from it.
    width_ = width;
    height_ = height;
    return true;
}

bool Texture::SetPixelsRegion(int x, int y, int width, int height, std::span<const std::uint8_t> rgbaTopDown) {
    if (width <= 0 || height <= 0 ||
        rgbaTopDown.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    auto b = backend_.lock();
    return b && b->UpdateTextureRegion(id_, x, y, width, height, rgbaTopDown.data());
}

bool Texture::SetCoverageRegion(int x, int y, int width, int height, std::span<const std::uint8_t> coverageTopDown) {
    // One byte a pixel: a 64 x 32 region takes 2048 bytes here and 8192 in SetPixelsRegion.
    if (width <= 0 || height <= 0 ||
        coverageTopDown.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    auto b = backend_.lock();
    return b && b->UpdateCoverageRegion(id_, x, y, width, height, coverageTopDown.data());
}

void Texture::SetFilter(FilterMode mode, WrapMode wrap) {
    filter_ = mode;
    if (auto b = backend_.lock()) b->SetTextureFilter(id_, mode, wrap);
}

RenderTexture::RenderTexture(std::weak_ptr<RenderBackend> backend, RenderTargetId target, TextureId color, int width,
                             int height, int depthBits, std::string name)
    : Texture(std::move(backend), color, width, height, std::move(name)), target_(target), depthBits_(depthBits) {}

RenderTexture::~RenderTexture() {
    if (auto b = backend_.lock(); b && target_ != 0) b->DestroyRenderTarget(target_);
}

void RenderTexture::Release() {
    if (auto b = backend_.lock(); b && target_ != 0) b->ReleaseTarget(target_);
}

bool RenderTexture::HoldsPixels() const {
    auto b = backend_.lock();
    return b && target_ != 0 && b->TargetHoldsPixels(target_);
}

}  // namespace pd
