// The null backend: no GPU. It hands out ids, remembers sizes and the uniforms a shader
// declares, counts work, and reads back transparent pixels, so game logic (captures,
// materials, cameras) runs the same in tests and with --no-render.
#include <cctype>
#include <unordered_map>

#include "engine/render/RenderBackend.h"

namespace pd {
namespace {

// Exact match on the GLSL type word. A bool counts as Int, and types not listed become Other, so
// the uniform is still reported.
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
        // The character before must not belong to an identifier, so "my_uniform" is passed over.
        bool wordStart = pos == 0 || !(std::isalnum(static_cast<unsigned char>(src[pos - 1])) || src[pos - 1] == '_');
        // Stepping past the seven letters before any continue keeps the loop from finding the same
        // spot again.
        pos += 7;
        if (!wordStart) continue;
        std::size_t semi = src.find(';', pos);
        // With no semicolon left, no later declaration can be complete either.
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
                // An array's size is not part of its name: "uniform vec4 pts[8];" gives the words
                // vec4 and pts.
                if (c == '[') break;
            }
        }
        if (!w.empty()) words.push_back(w);
        if (words.size() < 2) continue;
        // Counting from the end skips a precision word: "uniform highp vec4 tint;" gives the name
        // tint and the type vec4.
        const std::string& name = words.back();
        const std::string& type = words[words.size() - 2];
        bool seen = false;
        for (const auto& u : out) seen = seen || u.name == name;
        // The location is the entry's place in the list, so the first uniform gets 0 and the next
        // 1.
        if (!seen) out.push_back({name, TypeOf(type), static_cast<int>(out.size())});
    }
}

// Overrides what RenderBackend leaves pure and keeps its defaults for the rest. Deferred and
// coverage pictures therefore end up in CreateTexture here, and a deferred picture's source is
// dropped without being called.
class NullBackend final : public RenderBackend {
public:
    bool IsNull() const override { return true; }
    std::string Description() const override { return "null renderer"; }

    // Only the size is kept; the pixels are not looked at, so null and real data give the same
    // result.
    TextureId CreateTexture(int width, int height, const std::uint8_t*) override {
        TextureId id = next_++;
        textures_[id] = {width, height};
        return id;
    }
    bool UpdateTexture(TextureId id, int width, int height, const std::uint8_t*) override {
        auto it = textures_.find(id);
        if (it == textures_.end()) return false;
        it->second = {width, height};
        return true;
    }
    // Nothing is stored, but the rectangle must lie inside the picture. In one 64 wide, x = 60
    // with w = 4 passes and w = 5 fails.
    bool UpdateTextureRegion(TextureId id, int x, int y, int w, int h, const std::uint8_t*) override {
        auto it = textures_.find(id);
        return it != textures_.end() && x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= it->second.w &&
               y + h <= it->second.h;
    }
    void SetTextureFilter(TextureId, FilterMode, WrapMode) override {}
    void DestroyTexture(TextureId id) override { textures_.erase(id); }
    bool TextureSize(TextureId id, int* w, int* h) const override {
        auto it = textures_.find(id);
        if (it == textures_.end()) return false;
        *w = it->second.w;
        *h = it->second.h;
        return true;
    }

    RenderTargetId CreateRenderTarget(int width, int height, int, TextureId* colorOut) override {
        // The colour picture takes its id first: on a new backend it is 1 and the target is 2. It
        // is an ordinary entry in textures_, so TextureSize answers for it.
        TextureId color = CreateTexture(width, height, nullptr);
        RenderTargetId id = next_++;
        targets_[id] = {color, false, false};
        if (colorOut) *colorOut = color;
        return id;
    }
    void DestroyRenderTarget(RenderTargetId id) override {
        auto it = targets_.find(id);
        if (it == targets_.end()) return;
        // The target owns its colour picture, so both ids go together. The picture must be erased
        // first, while the iterator is still valid.
        textures_.erase(it->second.color);
        targets_.erase(it);
    }
    // Kept as the GL backend keeps it, so owners that draw a released target again before
    // it shows are tested without a GPU.
    void ReleaseTarget(RenderTargetId id) override {
        auto it = targets_.find(id);
        if (it == targets_.end()) return;
        // The target and its colour picture stay in their maps, so ids and sizes remain valid.
        // Only BeginPass clears the released mark.
        it->second.drawn = false;
        it->second.released = true;
    }
    bool TargetHoldsPixels(RenderTargetId id) const override {
        auto it = targets_.find(id);
        return it != targets_.end() && it->second.drawn;
    }

    ProgramId CreateProgram(const std::string& vs, const std::string& fs, std::string*) override {
        ProgramId id = next_++;
        // Indexing makes the entry even for sources without uniforms. There is no compiling, so
        // creation succeeds and the error string is left alone.
        auto& u = programs_[id];
        // Both stages fill one list. A uniform declared in both is listed once, with the type and
        // location from the vertex source.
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
        // Target 0 means none and is not counted. An id not in the map is counted but changes no
        // target.
        if (target != 0) ++stats_.passes;
        auto it = targets_.find(target);
        if (it == targets_.end()) return;
        it->second.drawn = true;
        it->second.released = false;
    }
    // The parameter needs the pd:: prefix because inside the class the plain name means this
    // method. Only batches and quads are added; the unblended and hidden counts stay as they were.
    void DrawList(const pd::DrawList& list, const Mat4&) override {
        stats_.batches += static_cast<int>(list.Batches().size());
        stats_.quads += static_cast<int>(list.QuadCount());
    }
    bool ReadPixels(RenderTargetId target, int width, int height, std::vector<std::uint8_t>& rgba) override {
        auto it = targets_.find(target);
        // A new target that was never drawn can be read, though TargetHoldsPixels says no; one
        // that was released cannot until its next pass. The requested size is not compared with
        // the target's.
        if (it == targets_.end() || it->second.released || width <= 0 || height <= 0) return false;
        // Widening before the multiplication keeps large sizes from overflowing int. A 1080 by
        // 1920 read gives 8294400 zero bytes.
        rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
        return true;
    }
    void BlitToDefault(RenderTargetId, int, int, int, int) override {}

private:
    struct Size {
        int w = 0, h = 0;
    };
    // One counter serves pictures, targets and programs, so an id is not shared between kinds or
    // handed out again after a destroy. It starts at 1 because 0 means none.
    std::uint32_t next_ = 1;
    std::unordered_map<TextureId, Size> textures_;
    struct Target {
        TextureId color = kNoTexture;
        // Set by a pass and cleared by a release. A new target has both flags false, which is why
        // one flag could not stand for both.
        bool drawn = false;
        bool released = false;  // nothing to read back until drawn again
    };
    std::unordered_map<RenderTargetId, Target> targets_;
    std::unordered_map<ProgramId, std::vector<UniformInfo>> programs_;
};

}  // namespace

// Each call makes a separate backend with its own ids and counts.
std::shared_ptr<RenderBackend> CreateNullBackend() {
    return std::make_shared<NullBackend>();
}

}  // namespace pd
