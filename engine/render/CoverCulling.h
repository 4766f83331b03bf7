#pragma once
// Cover culling: what a later, opaque picture hides whole is not drawn. A batch of one
// untinted quad whose texture is opaque, or has a known opaque core (the largest rectangle of
// whole-alpha texels, see image::LargestOpaqueRect), drawn square to the target, covers the
// pixels its core lands on; batches drawn before it are cut by scissors around what it
// covers, or left out whole, and its own core is drawn without blending. Every pixel drawn is
// the one it was.
//
// Also here: the sprite looks the device draws more cheaply for the same pixels (plain and
// opaque sprites) and the test that a batch lands in the view at all.
#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

namespace pd {

class Shader;

// Pass pixels, origin bottom left, x1/y1 past the end.
struct PixRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// What culling needs to know of a texture.
struct CoverTexture {
    int w = 0, h = 0;
    bool opaque = false;  // every pixel's alpha is 255
    bool mips = false;    // may be read from a coarser mip level
};

class CoverTextures {
public:
    virtual ~CoverTextures() = default;
    // False for an unknown texture.
    virtual bool Describe(TextureId id, CoverTexture* out) const = 0;
};

class CoverCulling {
public:
    // The opaque core of a texture (x0, y0 from its top left; x1, y1 past the end), within
    // its `w` x `h`; forgotten when its pixels change.
    void SetCore(TextureId id, int w, int h, int x0, int y0, int x1, int y1);
    void ForgetCore(TextureId id) { cores_.erase(id); }

    // Before a list is drawn into a pass of `passW` x `passH`: each batch's pixel box, and
    // what each cover hides.
    void Find(const DrawList& list, const Mat4& viewProj, int passW, int passH, const CoverTextures& textures);
    // Pieces of batch `i` left to draw once the covers drawn after it are taken away (and its
    // own cover drawn without blending): BlendParts() and OpaqueParts(), both empty when it is
    // hidden whole. False when it is drawn whole as usual.
    // Covers from batch `coversBefore` on are left out (a still backdrop's copy keeps only what
    // its own pictures hide).
    bool Split(std::size_t i, const DrawList::Batch& b, std::size_t coversBefore = static_cast<std::size_t>(-1));
    const std::vector<PixRect>& BlendParts() const { return blendParts_; }
    const std::vector<PixRect>& OpaqueParts() const { return opaqueParts_; }

private:
    bool CoreOnScreen(const DrawList::Batch& b, const CoverTexture& t, const QuadVertex* v, const Vec2 px[4],
                      PixRect* out) const;

    std::unordered_map<TextureId, std::array<int, 4>> cores_;
    int passW_ = 0, passH_ = 0;
    std::vector<PixRect> boxes_;  // per batch of the list drawn now
    struct Cover {
        std::size_t batch;
        PixRect core;  // its whole-alpha pixels
        bool whole;    // the texture is opaque throughout
    };
    std::vector<Cover> covers_;
    std::vector<PixRect> blendParts_, opaqueParts_, tmpParts_;
    static constexpr std::size_t kMaxPieces = 6;
};

// The default sprite look with nothing to tint it: the material's own colour white, no
// texture of its own, every corner white.
bool IsPlainSprite(const DrawList::Batch& b, const Shader& shader, const std::vector<QuadVertex>& verts);
// The plain sprite look of an opaque texture with every corner's alpha whole: blending it
// gives the same pixels as not.
bool IsOpaqueDraw(const DrawList::Batch& b, const Shader& shader, const std::vector<QuadVertex>& verts,
                  bool textureOpaque);
// Whether any quad of the batch lands in the clip volume.
bool AnyQuadInView(const DrawList::Batch& b, const std::vector<QuadVertex>& verts, const Mat4& viewProj);

}  // namespace pd
