/*
 * Finds which pixels of a pass are painted over by later whole-alpha sprites, and cuts earlier
 * batches down to what still shows. Find must run first for a list and pass size: it fills boxes_
 * and covers_, which Split then reads batch by batch, subtracting later cores from a batch's box.
 * Boxes are rounded outward and cores inward, so rounding costs some extra drawing rather than
 * leaving a hole. The free functions at the end keep no state and judge a batch from its material
 * and corners alone.
 */
#include "engine/render/CoverCulling.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace pd {
namespace {

// Whole pixels of a coordinate kept within reach of any target (a corner almost at the
// camera's plane projects far out).
float Reach(float v) {
    // Keeps the value inside int's range, since casting a larger float is undefined. NaN fails the
    // first test and becomes -1e6.
    return v > -1e6f ? (v < 1e6f ? v : 1e6f) : -1e6f;  // NaN: far off
}
int PixelFloor(float v) {
    return static_cast<int>(std::floor(Reach(v)));
}
int PixelCeil(float v) {
    return static_cast<int>(std::ceil(Reach(v)));
}

}  // namespace

void CoverCulling::SetCore(TextureId id, int w, int h, int x0, int y0, int x1, int y1) {
    // An empty rectangle changes nothing, so a core set earlier stays. One lying wholly outside
    // the texture is stored inverted after clamping, and CoreOnScreen rejects it.
    if (x1 <= x0 || y1 <= y0) return;
    cores_[id] = {std::max(0, x0), std::max(0, y0), std::min(w, x1), std::min(h, y1)};
}

void CoverCulling::Find(const DrawList& list, const Mat4& viewProj, int passW, int passH,
                        const CoverTextures& textures) {
    passW_ = passW;
    passH_ = passH;
    const auto& verts = list.SortedVertices();
    const auto& batches = list.Batches();
    covers_.clear();
    const float W = static_cast<float>(passW_), H = static_cast<float>(passH_);
    // Pixel box of a batch's quads; false when a corner is behind the camera.
    auto box = [&](const DrawList::Batch& b, Vec2* corners, PixRect* out) {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (std::size_t q = b.firstQuad; q < static_cast<std::size_t>(b.firstQuad) + b.quadCount; ++q)
            for (std::size_t k = 0; k < 4; ++k) {
                const Vec3& p = verts[q * 4 + k].position;
                const Vec4 c = viewProj * Vec4{p.x, p.y, p.z, 1.0f};
                // Dividing by a w that is zero or negative would put the corner in a wrong place.
                // Written as a negation so that a NaN w is refused too.
                if (!(c.w > 1e-6f)) return false;
                const Vec2 s{(c.x / c.w + 1.0f) * 0.5f * W, (c.y / c.w + 1.0f) * 0.5f * H};
                // Each quad overwrites the last one's corners, so they are asked for only with a
                // batch of one quad.
                if (corners) corners[k] = s;
                x0 = std::min(x0, s.x);
                y0 = std::min(y0, s.y);
                x1 = std::max(x1, s.x);
                y1 = std::max(y1, s.y);
            }
        *out = {std::max(0, PixelFloor(x0) - 1), std::max(0, PixelFloor(y0) - 1), std::min(passW_, PixelCeil(x1) + 1),
                std::min(passH_, PixelCeil(y1) + 1)};
        return true;
    };
    std::size_t last = 0;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const auto& b = batches[i];
        // A clipped batch may paint less than its quad, so it cannot serve as a cover, though it
        // can still be hidden by one.
        if (b.quadCount != 1 || b.clipped || !b.material || !b.material->GetShader()) continue;
        CoverTexture t;
        if (!textures.Describe(b.texture, &t) || (!t.opaque && !cores_.count(b.texture)) ||
            !IsPlainSprite(b, *b.material->GetShader(), verts))
            continue;
        Vec2 px[4];
        PixRect whole, core;
        // The order matters: px is complete only once box has returned true, and CoreOnScreen
        // reads it.
        if (box(b, px, &whole) && CoreOnScreen(b, t, &verts[static_cast<std::size_t>(b.firstQuad) * 4], px, &core)) {
            covers_.push_back({i, core, t.opaque});
            last = i;
        }
    }
    // Only what is drawn before the last cover can be hidden.
    boxes_.assign(covers_.empty() ? 0 : last + 1, PixRect{0, 0, passW_, passH_});
    // A batch with a corner behind the camera keeps the whole pass as its box, so it counts as
    // hidden only if covers fill the pass.
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (PixRect r; box(batches[i], nullptr, &r)) boxes_[i] = r;
}

// The pixels of a square-on quad whose every sample reads only whole-alpha texels.
bool CoverCulling::CoreOnScreen(const DrawList::Batch& b, const CoverTexture& t, const QuadVertex* v, const Vec2 px[4],
                                PixRect* out) const {
    int c[4] = {0, 0, t.w, t.h};
    if (auto core = cores_.find(b.texture); core != cores_.end())
        std::copy(core->second.begin(), core->second.end(), c);
    else if (!t.opaque) return false;
    // Corners: bottom-left, top-left, top-right, bottom-right; square to the target.
    constexpr float e = 0.01f;
    // With edges upright and each texture axis following one screen axis, X and Y below can each
    // be worked out from a single coordinate, and the core lands as an upright rectangle.
    if (std::fabs(px[0].x - px[1].x) > e || std::fabs(px[2].x - px[3].x) > e || std::fabs(px[0].y - px[3].y) > e ||
        std::fabs(px[1].y - px[2].y) > e || v[0].uv.x != v[1].uv.x || v[2].uv.x != v[3].uv.x ||
        v[0].uv.y != v[3].uv.y || v[1].uv.y != v[2].uv.y)
        return false;
    const float du = v[3].uv.x - v[0].uv.x, dv = v[1].uv.y - v[0].uv.y;
    const float dx = px[3].x - px[0].x, dy = px[1].y - px[0].y;
    // These four are divisors below; a quad under a pixel wide or high could cover nothing anyway.
    if (std::fabs(du) < 1e-6f || std::fabs(dv) < 1e-6f || std::fabs(dx) < 1 || std::fabs(dy) < 1) return false;
    // Texels per pixel sets the mip level read; a level's texel and the bilinear pair reach
    // 2^level texels further each way.
    const float rho = std::max(std::fabs(du) * static_cast<float>(t.w) / std::fabs(dx),
                               std::fabs(dv) * static_cast<float>(t.h) / std::fabs(dy));
    int level = 0;
    // Rounded up to the coarser level. A 512-texel texture across 100 pixels gives rho 5.12 and
    // log2 about 2.36, so level 3 and a margin m of 17 texels; without mips the margin is 3.
    if (t.mips && rho > 1.0f) level = std::min(15, static_cast<int>(std::ceil(std::log2(std::min(rho, 65536.0f)))));
    const int m = (2 << level) + 1;
    const float u0 = static_cast<float>(c[0] + m) / static_cast<float>(t.w);
    const float u1 = static_cast<float>(c[2] - m) / static_cast<float>(t.w);
    const float v0 = 1.0f - static_cast<float>(c[3] - m) / static_cast<float>(t.h);  // rows run from the top
    const float v1 = 1.0f - static_cast<float>(c[1] + m) / static_cast<float>(t.h);
    // A core no wider or higher than twice the margin leaves nothing: with m at 3 it needs more
    // than 6 texels each way.
    if (!(u1 > u0 && v1 > v0)) return false;
    auto X = [&](float u) { return px[0].x + (u - v[0].uv.x) / du * dx; };
    auto Y = [&](float vv) { return px[0].y + (vv - v[0].uv.y) / dv * dy; };
    // A mirrored texture or flipped quad reverses the ends, hence min and max. In the example
    // above, a quad from pixel 0 to 100 gives 3.32 and 96.68, stored as 5 and 95.
    const float xa = std::min(X(u0), X(u1)), xb = std::max(X(u0), X(u1));
    const float ya = std::min(Y(v0), Y(v1)), yb = std::max(Y(v0), Y(v1));
    *out = {std::max(0, PixelCeil(xa) + 1), std::max(0, PixelCeil(ya) + 1), std::min(passW_, PixelFloor(xb) - 1),
            std::min(passH_, PixelFloor(yb) - 1)};
    return !out->Empty();
}

// Takes a batch of the list last given to Find. After false, the part lists may hold leftovers and
// must not be used.
bool CoverCulling::Split(std::size_t i, const DrawList::Batch& b, std::size_t coversBefore) {
    if (covers_.empty() || i >= boxes_.size()) return false;
    blendParts_.assign(1, boxes_[i]);
    opaqueParts_.clear();
    bool changed = false;
    auto cut = [](std::vector<PixRect>& parts, const PixRect& o, std::vector<PixRect>& tmp) {
        tmp.clear();
        bool any = false;
        for (const PixRect& r : parts) {
            // Ends are exclusive, so rectangles that merely touch do not overlap.
            if (r.x1 <= o.x0 || o.x1 <= r.x0 || r.y1 <= o.y0 || o.y1 <= r.y0) {
                tmp.push_back(r);
                continue;
            }
            // Set even when no piece survives, which is how a wholly hidden batch is told from an
            // untouched one.
            any = true;
            if (r.y0 < o.y0) tmp.push_back({r.x0, r.y0, r.x1, o.y0});
            if (o.y1 < r.y1) tmp.push_back({r.x0, o.y1, r.x1, r.y1});
            // The side pieces span only the rows shared with o, so no pixel falls in two pieces
            // and is blended twice. Cutting 40..60 both ways from a 100 x 100 box leaves rows
            // 0..40 and 60..100 at full width, and two 40 x 20 sides.
            const int ya = std::max(r.y0, o.y0), yb = std::min(r.y1, o.y1);
            if (r.x0 < o.x0) tmp.push_back({r.x0, ya, o.x0, yb});
            if (o.x1 < r.x1) tmp.push_back({o.x1, ya, r.x1, yb});
        }
        parts.swap(tmp);
        return any;
    };
    // Covers are stored in drawing order, so the batch's own core is in opaqueParts_ before later
    // covers cut it.
    for (const auto& [j, o, whole] : covers_) {
        if (j >= coversBefore) continue;
        if (j == i && whole) continue;  // drawn unblended whole as it is
        if (j == i) {
            changed |= cut(blendParts_, o, tmpParts_);
            opaqueParts_.push_back(o);
        } else if (j > i) {
            changed |= cut(blendParts_, o, tmpParts_);
            cut(opaqueParts_, o, tmpParts_);
        }
    }
    if (!changed) return false;
    // Scissored pieces of a clipped batch or too many pieces: drawn whole, unless hidden.
    if ((b.clipped || blendParts_.size() + opaqueParts_.size() > kMaxPieces) &&
        !(blendParts_.empty() && opaqueParts_.empty()))
        return false;
    // A clipped batch gets here only when hidden whole: its box ignores the clip, so scissoring to
    // pieces could show pixels outside it.
    return true;
}

// The material must not be null; callers check that first.
bool IsPlainSprite(const DrawList::Batch& b, const Shader& shader, const std::vector<QuadVertex>& verts) {
    if (shader.Name() != "Sprite") return false;
    const MaterialProperty* own = b.material->FindProperty("_MainTex");
    if (own && own->type == PropertyType::Texture && own->texture) return false;
    const Color c = b.material->GetColor("_Color");
    if (c.r != 1.0f || c.g != 1.0f || c.b != 1.0f || c.a != 1.0f) return false;
    const std::size_t end = (static_cast<std::size_t>(b.firstQuad) + b.quadCount) * 4;
    for (std::size_t v = static_cast<std::size_t>(b.firstQuad) * 4; v < end && v < verts.size(); ++v)
        if (verts[v].color != 0xFFFFFFFFu) return false;
    return true;
}

bool IsOpaqueDraw(const DrawList::Batch& b, const Shader& shader, const std::vector<QuadVertex>& verts,
                  bool textureOpaque) {
    if (!textureOpaque || shader.Name() != "Sprite") return false;
    // A material's own texture replaces the batch's; its colour may fade the sprite.
    const MaterialProperty* own = b.material->FindProperty("_MainTex");
    // Only alpha matters here, so a coloured tint still passes, unlike in IsPlainSprite.
    if ((own && own->type == PropertyType::Texture && own->texture) || b.material->GetColor("_Color").a < 1.0f)
        return false;
    const std::size_t end = (static_cast<std::size_t>(b.firstQuad) + b.quadCount) * 4;
    // The top byte of a packed colour is its alpha.
    for (std::size_t v = static_cast<std::size_t>(b.firstQuad) * 4; v < end && v < verts.size(); ++v)
        if ((verts[v].color >> 24) != 0xFFu) return false;
    return true;
}

bool AnyQuadInView(const DrawList::Batch& b, const std::vector<QuadVertex>& verts, const Mat4& viewProj) {
    const std::size_t end = std::min(verts.size(), (static_cast<std::size_t>(b.firstQuad) + b.quadCount) * 4);
    for (std::size_t q = static_cast<std::size_t>(b.firstQuad) * 4; q + 3 < end; q += 4) {
        // Outside when all four corners lie beyond the same side of the clip volume.
        unsigned outside = 0x3Fu;
        for (std::size_t k = q; k < q + 4; ++k) {
            const Vec3& p = verts[k].position;
            const Vec4 c = viewProj * Vec4{p.x, p.y, p.z, 1.0f};
            unsigned bits = 0;
            // Compared with w before any division, so corners behind the camera need no special
            // case.
            if (c.x < -c.w) bits |= 1u;
            if (c.x > c.w) bits |= 2u;
            if (c.y < -c.w) bits |= 4u;
            if (c.y > c.w) bits |= 8u;
            if (c.z < -c.w) bits |= 16u;
            if (c.z > c.w) bits |= 32u;
            // Keeps the sides that all corners so far lie beyond. Bits 1 and 9 leave 1, still
            // outside; 1 and 2 leave 0, as the quad may span the view.
            outside &= bits;
        }
        // Errs towards drawing: a quad passing diagonally by a corner of the view can count as in
        // view.
        if (!outside) return true;
    }
    return false;
}

}  // namespace pd
