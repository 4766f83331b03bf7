/*
 * Collects the quads of one pass and turns them into batches ready to draw. A submission appends
 * one entry and four vertices in step, so entry i owns vertices 4i to 4i+3, and the entry records
 * the clip in force at that moment. Build then sorts entry indexes, copies the vertices out in
 * that order and merges neighbours that share texture, material and clip. It has to run after the
 * last submission and before the batches are read.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace pd {

std::uint32_t PackColor(Color c) {
    // Clamps first, so a channel cannot spill into its neighbour's bits, then rounds to nearest:
    // 0.5 gives 127.5 + 0.5 = 128.
    auto b = [](float v) -> std::uint32_t {
        if (!(v > 0)) return 0;  // also NaN
        if (v >= 1) return 255;
        return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
    };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

Color UnpackColor(std::uint32_t v) {
    return Color::FromRGBA8(static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
                            static_cast<std::uint8_t>((v >> 16) & 0xFF), static_cast<std::uint8_t>((v >> 24) & 0xFF));
}

void DrawList::SubmitQuad(TextureId texture, const Material* material, const Vec3 corners[4], const Vec2 uvs[4],
                          Color color, SortKey key) {
    std::uint32_t packed = PackColor(color);
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], packed});
    entries_.push_back({key, static_cast<std::uint32_t>(entries_.size()), texture, material, currentClip_});
}

void DrawList::SubmitQuad(TextureId texture, const Material* material, const Quad& quad, SortKey key) {
    SubmitQuad(texture, material, quad.corners, quad.uvs, quad.color, key);
}

void DrawList::SubmitQuad(TextureId texture, const Material* material, const QuadVertex vertices[4], SortKey key) {
    for (int i = 0; i < 4; ++i) vertices_.push_back(vertices[i]);
    entries_.push_back({key, static_cast<std::uint32_t>(entries_.size()), texture, material, currentClip_});
}

void DrawList::SetClip(const ClipRect& rect) {
    // Repeating the current rectangle adds nothing to clips_. Build compares clips by value, so a
    // rectangle set again after ClearClip gets a new index but can still share a batch.
    if (currentClip_ >= 0 && clips_[static_cast<std::size_t>(currentClip_)] == rect) return;
    clips_.push_back(rect);
    currentClip_ = static_cast<std::int32_t>(clips_.size()) - 1;
}

void DrawList::ClearClip() {
    currentClip_ = -1;
}

void DrawList::Clear() {
    entries_.clear();
    vertices_.clear();
    clips_.clear();
    currentClip_ = -1;
    order_.clear();
    sortedVertices_.clear();
    batches_.clear();
    backdropMark_ = -1;
    backdropBatches_ = -1;
}

void DrawList::Build(const Material* defaultMaterial) {
    const std::size_t n = entries_.size();
    order_.resize(n);
    for (std::size_t i = 0; i < n; ++i) order_[i] = static_cast<std::uint32_t>(i);
    // The sequence number differs for every entry, so ties always resolve and std::sort, which is
    // not stable, still gives one fixed order.
    std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const Entry& x = entries_[a];
        const Entry& y = entries_[b];
        if (x.key.layer != y.key.layer) return x.key.layer < y.key.layer;
        if (x.key.order != y.key.order) return x.key.order < y.key.order;
        if (x.key.distance != y.key.distance) return x.key.distance > y.key.distance;
        return x.sequence < y.sequence;
    });

    sortedVertices_.resize(n * 4);
    batches_.clear();
    // The last quad of the backdrop ends its batch; with nothing before the mark, no batch
    // of this list is in it.
    const std::int64_t lastStill = backdropMark_ - 1;
    backdropBatches_ = backdropMark_ == 0 ? 0 : -1;
    bool cut = false;
    for (std::size_t k = 0; k < n; ++k) {
        const Entry& e = entries_[order_[k]];
        std::copy_n(vertices_.begin() + static_cast<std::ptrdiff_t>(order_[k]) * 4, 4,
                    sortedVertices_.begin() + static_cast<std::ptrdiff_t>(k) * 4);
        const Material* m = e.material ? e.material : defaultMaterial;
        TextureId tex = e.texture;
        // Resolved before the batch test, so quads submitted with different textures merge when
        // their material's own picture replaces them all.
        if (m && m->MainTexture()) tex = m->MainTexture()->Id();
        bool clipped = e.clipIndex >= 0;
        ClipRect clip = clipped ? clips_[static_cast<std::size_t>(e.clipIndex)] : ClipRect{};
        // order_[k] is a submission index. With a mark of 5 the last still entry is 4; if it lands
        // in the third batch, backdropBatches_ becomes 3 and `cut` makes the next quad open a
        // fourth batch even when it would match. Without a mark lastStill is -2 and matches
        // nothing.
        const bool endsStill = static_cast<std::int64_t>(order_[k]) == lastStill;
        if (!batches_.empty() && !cut) {
            Batch& last = batches_.back();
            if (last.texture == tex && last.material == m && last.clipped == clipped &&
                (!clipped || last.clip == clip)) {
                ++last.quadCount;
                if (endsStill) {
                    backdropBatches_ = static_cast<int>(batches_.size());
                    cut = true;
                }
                continue;
            }
        }
        cut = false;
        batches_.push_back({static_cast<std::uint32_t>(k), 1, tex, m, clipped, clip});
        if (endsStill) {
            backdropBatches_ = static_cast<int>(batches_.size());
            cut = true;
        }
    }
}

}  // namespace pd
