#pragma once
// The quad submission interface other modules draw through (interface images and text,
// particles, meshes built from quads). A module registers an IRenderSource with the
// Renderer; once per pass the renderer hands it the pass's RenderView and DrawList, and
// the source submits quads. Quads from every source and every sprite renderer of the pass
// are sorted together and drawn in batches of shared texture and material.
//
// This header is a stable contract: add to it, never change what is here.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace pd {

class Material;
class Camera;

// A texture known to the renderer (Texture::Id()). 0 draws plain white, so a quad with
// no texture shows its colour.
using TextureId = std::uint32_t;
inline constexpr TextureId kNoTexture = 0;

// Where a quad falls in its pass. Quads draw in ascending sorting layer rank
// (SortingLayers::Rank), then ascending order in layer, then by distance from the camera,
// farther first, and finally in submission order. A source whose quads must keep their
// own order (the interface's hierarchy order) gives them all the same key.
struct SortKey {
    int layer = 0;
    int order = 0;
    float distance = 0;
};

// Pixel rectangle in the pass's target, origin at the bottom left: quads outside it are cut
// away (scroll views). w or h of 0 or less clips everything.
struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const ClipRect&) const = default;
};

// One corner as the GPU gets it: position in the pass's space, texture coordinate (origin
// bottom left of the texture), straight-alpha colour packed as RGBA8 (r in the low byte).
struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    std::uint32_t color = 0xFFFFFFFFu;
};

std::uint32_t PackColor(Color c);
Color UnpackColor(std::uint32_t rgba);

// Corners go bottom-left, top-left, top-right, bottom-right (as seen when the quad faces
// the camera unflipped); uvs default to the whole texture.
struct Quad {
    Vec3 corners[4];
    Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    Color color = Color::White();
};

// What one pass draws into and how it sees the scene.
//  - Camera passes (camera != nullptr): positions are world units; `cullingMask` has bit N
//    set for every GameObject layer N the camera draws; a source draws only what sits on
//    a layer the camera sees (SeesLayer).
//  - The overlay pass (camera == nullptr) comes once per frame after every camera, into
//    the screen: positions are screen pixels with the origin at the bottom left and +y up
//    (z is ignored); cullingMask is all ones.
struct RenderView {
    const Camera* camera = nullptr;
    Mat4 view;
    Mat4 projection;
    Mat4 viewProjection;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    int targetWidth = 0;  // pixels of the target the pass draws into
    int targetHeight = 0;
    bool toScreen = true;  // false: the camera draws into its render texture
    bool orthographic = true;
    Vec3 position;          // camera position (world)
    Vec3 forward{0, 0, 1};  // camera view direction (world)

    bool IsOverlay() const { return camera == nullptr; }
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0; }
    // Distance used for sorting: along the view direction for orthographic cameras,
    // straight-line for perspective ones.
    float Distance(Vec3 worldPoint) const {
        Vec3 d = worldPoint - position;
        return orthographic ? Vec3::Dot(d, forward) : d.Length();
    }
};

// The quads of one pass. Storage is kept between frames, so a steady scene allocates
// nothing per frame.
class DrawList {
public:
    // `material` may be null (the default sprite material); it must stay alive until the
    // pass is drawn (the end of the renderer's pass). If the material sets its own
    // "_MainTex", that texture is drawn instead of `texture`.
    void SubmitQuad(TextureId texture, const Material* material, const Vec3 corners[4], const Vec2 uvs[4], Color color,
                    SortKey key);
    void SubmitQuad(TextureId texture, const Material* material, const Quad& quad, SortKey key);
    // Per-corner colours (gradients, vertex-tinted text).
    void SubmitQuad(TextureId texture, const Material* material, const QuadVertex vertices[4], SortKey key);

    // Clipping for quads submitted after the call, until ClearClip.
    void SetClip(const ClipRect& rect);
    void ClearClip();

    // A still backdrop (Renderer::HoldBackdrop) ends with the quads submitted so far.
    void MarkBackdropEnd() { backdropMark_ = static_cast<std::int64_t>(entries_.size()); }
    bool HasBackdropEnd() const { return backdropMark_ >= 0; }

    std::size_t QuadCount() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear();

    // --- used by the renderer ---
    struct Entry {
        SortKey key;
        std::uint32_t sequence;
        TextureId texture;
        const Material* material;
        std::int32_t clipIndex;  // -1: none
    };
    struct Batch {
        std::uint32_t firstQuad;
        std::uint32_t quadCount;
        TextureId texture;
        const Material* material;
        bool clipped;
        ClipRect clip;
    };
    // Sorts the quads and groups runs that share texture, material and clip; afterwards
    // SortedVertices() holds 4 vertices per quad in draw order.
    void Build(const Material* defaultMaterial);
    const std::vector<QuadVertex>& SortedVertices() const { return sortedVertices_; }
    const std::vector<Batch>& Batches() const { return batches_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    // Entry indexes in draw order (valid after Build).
    const std::vector<std::uint32_t>& DrawOrder() const { return order_; }
    // After Build: the batches, in draw order, up to and including the last quad submitted
    // before the backdrop's end, which no batch crosses; -1 without an end.
    int BackdropBatches() const { return backdropBatches_; }

private:
    std::vector<Entry> entries_;
    std::vector<QuadVertex> vertices_;  // 4 per entry, submission order
    std::vector<ClipRect> clips_;
    std::int32_t currentClip_ = -1;
    std::vector<std::uint32_t> order_;
    std::vector<QuadVertex> sortedVertices_;
    std::vector<Batch> batches_;
    std::int64_t backdropMark_ = -1;
    int backdropBatches_ = -1;
};

// Something that draws through the renderer: registered with Renderer::AddSource for
// camera passes, overlay pass or both, and removed before it is destroyed.
class IRenderSource {
public:
    virtual ~IRenderSource() = default;
    virtual void Submit(const RenderView& view, DrawList& list) = 0;
};

enum class RenderStage {
    Cameras,  // called in every camera pass (world-space content)
    Overlay,  // called once per frame in the screen overlay pass
};

}  // namespace pd
