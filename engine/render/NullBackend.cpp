// The null backend: no GPU. It hands out ids, remembers sizes and the uniforms a shader
// declares, counts work, and reads back transparent pixels, so game logic (captures,
// materials, cameras) runs the same in tests and with --no-render. Which textures would hold
// memory, and how much, it keeps as the GL device does, through the same residency, without
// reading a single source.
#include <cctype>
#include <unordered_map>

#include "engine/render/CoverCulling.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureResidency.h"

namespace pd {
namespace {

// A type not listed here, such as mat3, still gets an entry in the uniform list, marked Other.
UniformType TypeOf(std::string_view t) {
    if (t == "float") return UniformType::Float;
    if (t == "int" || t == "bool") return UniformType::Int;
    if (t == "vec2") return UniformType::Vec2;
    if (t == "vec3") return UniformType::Vec3;
    if (t == "vec4") return UniformType::Vec4;
    if (t == "mat4") return UniformType::Mat4;
    if (t == "sampler2D") return UniformType::Sampler2D;
    return UniformType::Other;
}

// "uniform [precision] type name;" declarations, in order, without repeats.
void ScanUniforms(const std::string& src, std::vector<UniformInfo>& out) {
    std::size_t pos = 0;
    while ((pos = src.find("uniform", pos)) != std::string::npos) {
        // Skips longer identifiers that merely end in the word, such as "my_uniform".
        bool wordStart = pos == 0 || !(std::isalnum(static_cast<unsigned char>(src[pos - 1])) || src[pos - 1] == '_');
        // Moves past the word before any `continue`, or the next find would return the same place
        // forever.
        pos += 7;
        if (!wordStart) continue;
        std::size_t semi = src.find(';', pos);
        if (semi == std::string::npos) break;
        std::vector<std::string> words;
        std::string w;
        for (std::size_t i = pos; i < semi; ++i) {
            char c = src[i];
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
                w += c;
            } else {
                if (!w.empty()) words.push_back(w);
                w.clear();
                // Stops at an array's bracket so that its size is not taken for the name: "uniform
                // vec4 tint[8];" leaves vec4 and tint.
                if (c == '[') break;
            }
        }
        if (!w.empty()) words.push_back(w);
        if (words.size() < 2) continue;
        // Taking the last two words passes over a precision: "uniform highp vec2 size;" gives the
        // name size and the type vec2.
        const std::string& name = words.back();
        const std::string& type = words[words.size() - 2];
        bool seen = false;
        for (const auto& u : out) seen = seen || u.name == name;
        // The last field is the position in the list. CreateProgram scans both shaders into one
        // list, so a uniform declared in both keeps the place it got first.
        if (!seen) out.push_back({name, TypeOf(type), static_cast<int>(out.size())});
    }
}

// Names for storage that is never made.
class NoStorage final : public TextureStorage {
public:
    std::uint32_t Make(const ResidentTexture&) override { return next_++; }
    void Free(std::uint32_t) override {}
    void Bind(const ResidentTexture&) override {}
    void ApplySampling(const ResidentTexture&) override {}
    void ExpectLevels() override {}
    void Upload(int, int, int, const std::uint8_t*) override {}
    void UploadRows(int, int, int, int, const std::uint8_t*) override {}
    void Clear(int, int) override {}

private:
    // Starts at 1 because the backend's checks on `storage` take zero to mean that nothing is
    // held.
    std::uint32_t next_ = 1;
};

// Textures live as records in pictures_, which decides which of them hold storage; targets_ and
// programs_ hold the rest. BeginPass and DrawList tell pictures_ what is used, and Memory adds up
// what it holds.
class NullBackend final : public RenderBackend {
public:
    bool IsNull() const override { return true; }
    std::string Description() const override { return "null renderer"; }

    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override {
        TextureId id = next_++;
        // Mip levels are wanted only when there are pixels to shrink and more than one of them. A
        // render target's colour texture comes through here with null pixels, so it gets none.
        pictures_.Add(id, width, height).mips = rgba && (width > 1 || height > 1);
        return id;
    }
    TextureId CreateCoverageTexture(int width, int height) override {
        TextureId id = next_++;
        pictures_.Add(id, width, height).coverage = true;
        return id;
    }
    TextureId CreateDeferredTexture(int width, int height, PixelSource source) override {
        // A deferred texture has nothing but its source to draw from, so an empty source is
        // refused along with an empty size.
        if (width <= 0 || height <= 0 || !source) return kNoTexture;
        TextureId id = next_++;
        pictures_.AddDeferred(id, width, height, std::move(source));
        return id;
    }
    bool UpdateTexture(TextureId id, int width, int height, const std::uint8_t*) override {
        ResidentTexture* t = pictures_.Find(id);
        if (!t) return false;
        pictures_.ResidentWhole(*t);
        // The source describes the old picture, and reading it again later would undo the update.
        t->source = {};
        t->w = width;
        t->h = height;
        return true;
    }
    bool UpdateTextureRegion(TextureId id, int x, int y, int w, int h, const std::uint8_t*) override {
        ResidentTexture* t = pictures_.Find(id);
        if (!t || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > t->w || y + h > t->h) return false;
        pictures_.ResidentWhole(*t);
        // The source lacks the changed region, so it can no longer stand for this texture. The
        // level flags are cleared as well, since levels built earlier would not show the change.
        t->source = {};
        t->mips = t->mipsBuilt = false;
        return true;
    }
    void SetTextureFilter(TextureId id, FilterMode filter, WrapMode wrap) override {
        if (ResidentTexture* t = pictures_.Find(id)) {
            t->filter = filter;
            t->wrap = wrap;
        }
    }
    void SetPixelSource(TextureId id, PixelSource source) override { pictures_.SetPixelSource(id, std::move(source)); }
    void SetLevelsWhenDecoded(bool on) override { pictures_.SetLevelsWhenDecoded(on); }
    void SetPictureBudget(std::size_t bytes) override { pictures_.SetBudget(bytes); }
    void SetScreenTarget(RenderTargetId id) override { screenTarget_ = id; }
    void StartFrame() override { pictures_.StartFrame(); }
    void ReleaseIdle(int idleFrames) override { pictures_.ReleaseIdle(idleFrames); }
    void Prefetch(TextureId id) override { pictures_.Prefetch(id); }
    bool ReadyWhole(TextureId id) override { return pictures_.ReadyWhole(id); }
    void GiveBack(TextureId id, int frames) override { pictures_.GiveBack(id, frames); }
    // Nothing is seen, so game logic that asks is told what a screen showing everything
    // would say.
    bool ShownWithin(TextureId, int) const override { return true; }
    void DestroyTexture(TextureId id) override { pictures_.Remove(id); }
    bool TextureSize(TextureId id, int* w, int* h) const override {
        const ResidentTexture* t = pictures_.Find(id);
        if (!t) return false;
        *w = t->w;
        *h = t->h;
        return true;
    }

    RenderTargetId CreateRenderTarget(int width, int height, int depthBits, TextureId* colorOut) override {
        // The colour buffer is an ordinary texture with an id of its own: with next_ at 5, the
        // colour texture gets 5 and the target gets 6.
        TextureId color = CreateTexture(width, height, nullptr);
        RenderTargetId id = next_++;
        targets_[id] = {color, width, height, depthBits, false, false};
        if (colorOut) *colorOut = color;
        return id;
    }
    void DestroyRenderTarget(RenderTargetId id) override {
        auto it = targets_.find(id);
        if (it == targets_.end()) return;
        // The target owns its colour texture, so the id given out through colorOut ends here too.
        pictures_.Remove(it->second.color);
        targets_.erase(it);
    }
    // Kept as the GL backend keeps it, so owners that draw a released target again before
    // it shows are tested without a GPU.
    void ReleaseTarget(RenderTargetId id) override {
        auto it = targets_.find(id);
        if (it == targets_.end()) return;
        it->second.drawn = false;
        it->second.released = true;
        // Only the storage goes. The target and its colour id stay valid, and BeginPass makes the
        // texture resident again.
        if (ResidentTexture* c = pictures_.Find(it->second.color); c && c->storage) pictures_.Drop(*c);
    }
    bool TargetHoldsPixels(RenderTargetId id) const override {
        auto it = targets_.find(id);
        return it != targets_.end() && it->second.drawn;
    }

    ProgramId CreateProgram(const std::string& vs, const std::string& fs, std::string*) override {
        ProgramId id = next_++;
        // Indexing creates the entry even when neither shader declares a uniform. No source is
        // compiled, so bad shader text still gets an id and the error string is left alone.
        auto& u = programs_[id];
        ScanUniforms(vs, u);
        ScanUniforms(fs, u);
        return id;
    }
    void DestroyProgram(ProgramId id) override { programs_.erase(id); }
    std::vector<UniformInfo> ProgramUniforms(ProgramId id) const override {
        auto it = programs_.find(id);
        return it == programs_.end() ? std::vector<UniformInfo>{} : it->second;
    }

    void BeginPass(RenderTargetId target, int, int, ClearFlags, Color) override {
        // Target 0 is the default framebuffer and is not counted as a pass.
        if (target != 0) ++stats_.passes;
        auto it = targets_.find(target);
        // Set before the early return below: target 0 has no entry in targets_, yet draws into it
        // must still know whether they land on the screen.
        passOnScreen_ = target == screenTarget_;
        if (it == targets_.end()) return;
        // A released target has lost its colour storage, so it is brought back before the target
        // is marked as drawn.
        if (ResidentTexture* c = pictures_.Find(it->second.color)) pictures_.Resident(*c);
        it->second.drawn = true;
        it->second.released = false;
    }
    void DrawList(const pd::DrawList& list, const Mat4& viewProj) override {
        // The counters take in the whole list, including batches that the loop below skips.
        stats_.batches += static_cast<int>(list.Batches().size());
        stats_.quads += static_cast<int>(list.QuadCount());
        // The textures a GL pass would read, as it would read them.
        for (const auto& b : list.Batches()) {
            // A batch with no shader or with no quad in view reads no texture, so it must not mark
            // one as used.
            if (!b.material || !b.material->GetShader() || !AnyQuadInView(b, list.SortedVertices(), viewProj)) continue;
            Draw(b.texture);
            auto uniforms = programs_.find(b.material->GetShader()->Program());
            if (uniforms == programs_.end()) continue;
            // The batch's own texture was noted above, so only the other samplers are looked up.
            // One the material has not set, or set to null, adds nothing.
            for (const auto& u : uniforms->second)
                if (u.type == UniformType::Sampler2D && u.name != "_MainTex")
                    if (const MaterialProperty* p = b.material->FindProperty(u.name);
                        p && p->type == PropertyType::Texture && p->texture)
                        Draw(p->texture->Id());
        }
    }
    bool ReadPixels(RenderTargetId target, int width, int height, std::vector<std::uint8_t>& rgba) override {
        auto it = targets_.find(target);
        // A target that was created but never drawn can still be read; only a released one is
        // refused until its next pass. The result is sized by the request, so 2x3 gives 24 zero
        // bytes.
        if (it == targets_.end() || it->second.released || width <= 0 || height <= 0) return false;
        rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
        return true;
    }
    void BlitToDefault(RenderTargetId, int, int, int, int) override {}

    GpuMemory Memory() const override {
        GpuMemory m;
        for (const auto& [id, t] : targets_) {
            ++m.targets;
            const auto area = static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h);
            // Colour counts at 4 bytes a pixel, and only while it has storage. Depth takes 2 bytes
            // up to 16 bits and 4 above, so a live 100x50 target with 24-bit depth adds 20000
            // bytes to each total.
            if (const ResidentTexture* c = pictures_.Find(t.color); c && c->storage) m.targetBytes += area * 4;
            if (t.depthBits > 0 && !t.released) m.depthBytes += area * (t.depthBits > 16 ? 4 : 2);
        }
        // pictures_ also holds the targets' colour textures, so their number and bytes are taken
        // off here to avoid counting them twice.
        m.textures = static_cast<int>(pictures_.All().size()) - m.targets;
        m.textureBytes = pictures_.HeldBytes() - m.targetBytes;
        return m;
    }

private:
    void Draw(TextureId id) {
        // Passes on whether the current pass goes to the screen, as BeginPass last set it.
        if (id != kNoTexture) pictures_.Draw(id, 0, passOnScreen_);
    }

    // Textures, targets and programs share this counter, so no two of them have the same id, and 0
    // stays free for the default framebuffer.
    std::uint32_t next_ = 1;
    NoStorage storage_;
    // Must stay declared after storage_: members are built in order, and this one is handed
    // storage_ when it is built.
    TextureResidency pictures_{storage_, false};
    RenderTargetId screenTarget_ = 0;
    bool passOnScreen_ = false;
    struct Target {
        TextureId color = kNoTexture;
        int w = 0, h = 0;
        int depthBits = 0;
        bool drawn = false;
        bool released = false;  // nothing to read back until drawn again
    };
    std::unordered_map<RenderTargetId, Target> targets_;
    std::unordered_map<ProgramId, std::vector<UniformInfo>> programs_;
};

}  // namespace

std::shared_ptr<RenderBackend> CreateNullBackend() {
    return std::make_shared<NullBackend>();
}

}  // namespace pd
