// The GL ES 3 device: GL objects (textures, targets, programs, buffers) and the draws. Which
// textures hold their pixels is TextureResidency's to say, what a later picture hides is
// CoverCulling's, CPU image work is in ImageOps. Needs a current context (window or EGL) for
// its whole life.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "engine/render/CoverCulling.h"
#include "engine/render/DriverQuirks.h"
#include "engine/render/ImageOps.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureResidency.h"

namespace pd {
namespace {

UniformType TypeOf(GLenum t) {
    switch (t) {
        case GL_FLOAT: return UniformType::Float;
        case GL_INT:
        case GL_BOOL: return UniformType::Int;
        case GL_FLOAT_VEC2: return UniformType::Vec2;
        case GL_FLOAT_VEC3: return UniformType::Vec3;
        case GL_FLOAT_VEC4: return UniformType::Vec4;
        case GL_FLOAT_MAT4: return UniformType::Mat4;
        case GL_SAMPLER_2D: return UniformType::Sampler2D;
        default: return UniformType::Other;
    }
}

GLuint Compile(GLenum kind, const std::string& src, std::string* error) {
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.c_str();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// GL textures for the residency: made, filled and freed when it says.
class GlTextureStorage final : public TextureStorage {
public:
    std::uint32_t Make(const ResidentTexture& t) override {
        GLuint gl = 0;
        glGenTextures(1, &gl);
        Sample(gl, t);
        return gl;
    }
    void Free(std::uint32_t gl) override {
        if (gl) glDeleteTextures(1, &gl);
    }
    void Bind(const ResidentTexture& t) override { glBindTexture(GL_TEXTURE_2D, t.storage); }
    void ApplySampling(const ResidentTexture& t) override { Sample(t.storage, t); }
    void ExpectLevels() override { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST); }
    void Upload(int level, int w, int h, const std::uint8_t* rgba) override {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (rgba) SendRows(level, 0, 0, w, h, rgba);
    }
    void UploadRows(int firstRow, int w, int h, int rows, const std::uint8_t* rgba) override {
        SendRows(0, 0, h - firstRow - rows, w, rows, rgba);
    }
    void Clear(int w, int h) override {
        // The driver keeps the rows already sent if asked for the same size again.
        const int band = BandRows(w, h);
        scratch_.assign(static_cast<std::size_t>(band) * static_cast<std::size_t>(w) * 4, 0);
        for (int y = 0; y < h; y += band)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, std::min(band, h - y), GL_RGBA, GL_UNSIGNED_BYTE,
                            scratch_.data());
        TrimScratch();
    }
    std::size_t BandBytes() const override { return kBandBytes; }

    static void Sample(GLuint gl, const ResidentTexture& t) {
        glBindTexture(GL_TEXTURE_2D, gl);
        GLint f = t.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        GLint w = t.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        const bool point = t.filter == FilterMode::Point;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.mipsBuilt && !point ? GL_LINEAR_MIPMAP_NEAREST : f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    }

    // RGBA rows from the top into the bound texture at GL's (x, glY), whose rows run from the
    // bottom: turned over a band at a time, so the copy on the way is a few rows, not a
    // second picture beside the decoded one and the driver's.
    void SendRows(int level, int x, int glY, int width, int height, const std::uint8_t* rgba) {
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        const int band = BandRows(width, height);
        scratch_.resize(static_cast<std::size_t>(band) * row);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int done = 0; done < height; done += band) {
            const int rows = std::min(band, height - done);
            for (int k = 0; k < rows; ++k)
                std::memcpy(scratch_.data() + static_cast<std::size_t>(k) * row,
                            rgba + static_cast<std::size_t>(height - 1 - done - k) * row, row);
            glTexSubImage2D(GL_TEXTURE_2D, level, x, glY + done, width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                            scratch_.data());
        }
        TrimScratch();
    }
    // One byte a pixel, rows from the top, into the bound coverage texture.
    // asRgba: the page is white RGBA with the byte as alpha (no texture swizzle).
    void SendCoverage(int x, int glY, int w, int h, const std::uint8_t* coverage, bool asRgba) {
        const std::size_t width = static_cast<std::size_t>(w);
        scratch_.resize(width * static_cast<std::size_t>(h) * (asRgba ? 4 : 1));
        if (asRgba) {
            for (int row = 0; row < h; ++row) {  // bottom row first, as FlipRows turns them
                const std::uint8_t* src = coverage + static_cast<std::size_t>(h - 1 - row) * width;
                std::uint8_t* dst = scratch_.data() + static_cast<std::size_t>(row) * width * 4;
                for (std::size_t c = 0; c < width; ++c) {
                    dst[4 * c] = dst[4 * c + 1] = dst[4 * c + 2] = 255;
                    dst[4 * c + 3] = src[c];
                }
            }
        } else {
            image::FlipRows(coverage, scratch_.data(), w, h, 1);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, glY, w, h, asRgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, scratch_.data());
        TrimScratch();
    }

private:
    static constexpr std::size_t kBandBytes = std::size_t{256} << 10;
    // Rows of an RGBA texture `width` wide in a band, never less than one nor more than it has.
    static int BandRows(int width, int height) {
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        return static_cast<int>(std::clamp<std::size_t>(kBandBytes / row, 1, static_cast<std::size_t>(height)));
    }
    // The flip buffer is as big as the biggest texture ever moved; a screen-sized one would
    // otherwise stay for the whole run.
    void TrimScratch() {
        if (scratch_.capacity() > kKeptScratchBytes) std::vector<std::uint8_t>().swap(scratch_);
    }
    static constexpr std::size_t kKeptScratchBytes = std::size_t{1} << 20;
    std::vector<std::uint8_t> scratch_;
};

class GlBackend final : public RenderBackend, private CoverTextures {
public:
    GlBackend() {
        const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* ren = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        desc_ = std::string(ver ? ver : "?") + " / " + (ren ? ren : "?");
        quirks_ = DriverQuirks::For(ren ? ren : "", ver ? ver : "");
        const std::uint8_t white[4] = {255, 255, 255, 255};
        white_ = CreateTexture(1, 1, white);
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const GLsizei stride = sizeof(QuadVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(QuadVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(QuadVertex, color)));
        glBindVertexArray(0);
        EnsureIndices(1024);
        plain_ = CreateProgram(kPlainVertex, kPlainFragment, nullptr);
    }

    ~GlBackend() override {
        for (auto& [id, t] : targets_) {
            glDeleteFramebuffers(1, &t.fbo);
            if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        }
        for (auto& [id, p] : programs_) glDeleteProgram(p.gl);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
        glDeleteVertexArrays(1, &vao_);
        // The residency frees the textures as it goes.
    }

    bool IsNull() const override { return false; }
    std::string Description() const override { return desc_; }

    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override {
        if (width <= 0 || height <= 0) return kNoTexture;
        const TextureId id = next_++;
        ResidentTexture& t = pictures_.Add(id, width, height);
        // Blank textures are targets or atlases filled later: they never get mip levels.
        t.mips = rgba && (width > 1 || height > 1);
        t.opaque = rgba && image::AllOpaque(rgba, width, height);
        storage_.Upload(0, width, height, rgba);
        return id;
    }

    TextureId CreateCoverageTexture(int width, int height) override {
        if (width <= 0 || height <= 0) return kNoTexture;
        const TextureId id = next_++;
        ResidentTexture& t = pictures_.Add(id, width, height);
        t.coverage = true;
        if (quirks_.noTextureSwizzle) {
            storage_.Upload(0, width, height, nullptr);
            return id;
        }
        // Sampled as white with the byte as alpha, exactly as the RGBA page it replaces.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        return id;
    }

    bool UpdateCoverageRegion(TextureId id, int x, int y, int w, int h, const std::uint8_t* coverage) override {
        ResidentTexture* t = pictures_.Find(id);
        if (!t || !t->coverage || !coverage || !Inside(*t, x, y, w, h)) return false;
        ++t->version;
        glBindTexture(GL_TEXTURE_2D, t->storage);
        storage_.SendCoverage(x, t->h - y - h, w, h, coverage, quirks_.noTextureSwizzle);
        return true;
    }

    TextureId CreateDeferredTexture(int width, int height, PixelSource source) override {
        if (width <= 0 || height <= 0 || !source) return kNoTexture;
        const TextureId id = next_++;
        pictures_.AddDeferred(id, width, height, std::move(source));
        return id;
    }

    bool UpdateTexture(TextureId id, int width, int height, const std::uint8_t* rgba) override {
        ResidentTexture* t = pictures_.Find(id);
        if (!t || t->coverage || width <= 0 || height <= 0) return false;
        ++t->version;
        pictures_.ResidentWhole(*t);
        t->source = {};           // new pixels: the file no longer has them
        culling_.ForgetCore(id);  // nor is their opaque core known
        glBindTexture(GL_TEXTURE_2D, t->storage);
        storage_.Upload(0, width, height, rgba);
        t->w = width;
        t->h = height;
        t->opaque = rgba && image::AllOpaque(rgba, width, height);
        if (t->mipsBuilt) glGenerateMipmap(GL_TEXTURE_2D);
        return true;
    }

    bool UpdateTextureRegion(TextureId id, int x, int y, int w, int h, const std::uint8_t* rgba) override {
        ResidentTexture* t = pictures_.Find(id);
        if (!t || t->coverage || !rgba || !Inside(*t, x, y, w, h)) return false;
        t->opaque = t->opaque && image::AllOpaque(rgba, w, h);
        ++t->version;
        pictures_.ResidentWhole(*t);
        t->source = {};
        culling_.ForgetCore(id);
        glBindTexture(GL_TEXTURE_2D, t->storage);
        storage_.SendRows(0, x, t->h - y - h, w, h, rgba);
        if (t->mips) {
            // Patched a piece at a time (atlases): rebuilding the mip levels each time costs
            // more than they save, so it reads the full-size level only from now on.
            t->mips = t->mipsBuilt = false;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            t->filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
        }
        return true;
    }

    void SetTextureFilter(TextureId id, FilterMode filter, WrapMode wrap) override {
        ResidentTexture* t = pictures_.Find(id);
        if (!t) return;
        t->filter = filter;
        t->wrap = wrap;
        ++t->version;
        if (t->storage) storage_.ApplySampling(*t);
    }

    void SetPixelSource(TextureId id, PixelSource source) override { pictures_.SetPixelSource(id, std::move(source)); }
    void SetLevelsWhenDecoded(bool on) override { pictures_.SetLevelsWhenDecoded(on); }
    void SetPictureBudget(std::size_t bytes) override { pictures_.SetBudget(bytes); }
    void ReleaseIdle(int idleFrames) override { pictures_.ReleaseIdle(idleFrames); }
    void StartFrame() override { pictures_.StartFrame(); }
    void Prefetch(TextureId id) override { pictures_.Prefetch(id); }
    bool ReadyWhole(TextureId id) override { return pictures_.ReadyWhole(id); }
    void GiveBack(TextureId id, int frames) override { pictures_.GiveBack(id, frames); }
    bool ShownWithin(TextureId id, int frames) const override { return pictures_.ShownWithin(id, frames); }
    void SetScreenTarget(RenderTargetId id) override { screenTarget_ = id; }

    void SetOpaqueCore(TextureId id, int x0, int y0, int x1, int y1) override {
        if (const ResidentTexture* t = pictures_.Find(id)) culling_.SetCore(id, t->w, t->h, x0, y0, x1, y1);
    }

    void DestroyTexture(TextureId id) override {
        if (id == white_ || !pictures_.Find(id)) return;
        culling_.ForgetCore(id);
        pictures_.Remove(id);
    }

    bool TextureSize(TextureId id, int* w, int* h) const override {
        const ResidentTexture* t = pictures_.Find(id);
        if (!t) return false;
        *w = t->w;
        *h = t->h;
        return true;
    }

    RenderTargetId CreateRenderTarget(int width, int height, int depthBits, TextureId* colorOut) override {
        TextureId color = CreateTexture(width, height, nullptr);
        if (color == kNoTexture) return 0;
        Target t;
        t.color = color;
        t.w = width;
        t.h = height;
        t.depthBits = depthBits;
        if (!MakeTargetStorage(t)) {
            DestroyTexture(color);
            return 0;
        }
        RenderTargetId id = next_++;
        targets_[id] = t;
        if (colorOut) *colorOut = color;
        return id;
    }

    void DestroyRenderTarget(RenderTargetId id) override {
        auto it = targets_.find(id);
        if (it == targets_.end()) return;
        if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
        if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
        DestroyTexture(it->second.color);
        targets_.erase(it);
    }

    void ReleaseTarget(RenderTargetId id) override {
        auto it = targets_.find(id);
        if (it == targets_.end()) return;
        Target& t = it->second;
        t.drawn = false;
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        t.fbo = t.depth = 0;
        // The framebuffer held the colour too: only with both gone is the memory free.
        if (ResidentTexture* c = pictures_.Find(t.color); c && c->storage) pictures_.Drop(*c);
    }

    bool TargetHoldsPixels(RenderTargetId id) const override {
        auto it = targets_.find(id);
        return it != targets_.end() && it->second.drawn;
    }

    ProgramId CreateProgram(const std::string& vs, const std::string& fs, std::string* error) override {
        GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
        if (!v) return 0;
        GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
        if (!f) {
            glDeleteShader(v);
            return 0;
        }
        GLuint p = glCreateProgram();
        glAttachShader(p, v);
        glAttachShader(p, f);
        glBindAttribLocation(p, 0, "a_position");
        glBindAttribLocation(p, 1, "a_uv");
        glBindAttribLocation(p, 2, "a_color");
        glLinkProgram(p);
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            GLint len = 0;
            glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
            std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
            glGetProgramInfoLog(p, len, nullptr, log.data());
            if (error) *error = std::string("link: ") + log.c_str();
            glDeleteProgram(p);
            return 0;
        }
        Program prog;
        prog.gl = p;
        GLint count = 0;
        glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            char name[256];
            GLsizei len = 0;
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(p, static_cast<GLuint>(i), sizeof(name), &len, &size, &type, name);
            std::string n(name, static_cast<std::size_t>(len));
            if (auto b = n.find('['); b != std::string::npos) n.resize(b);
            UniformInfo u{n, TypeOf(type), glGetUniformLocation(p, name)};
            if (u.location >= 0) prog.uniforms.push_back(u);
        }
        ProgramId id = next_++;
        programs_[id] = std::move(prog);
        return id;
    }

    void DestroyProgram(ProgramId id) override {
        auto it = programs_.find(id);
        if (it == programs_.end()) return;
        glDeleteProgram(it->second.gl);
        programs_.erase(it);
    }

    std::vector<UniformInfo> ProgramUniforms(ProgramId id) const override {
        auto it = programs_.find(id);
        return it == programs_.end() ? std::vector<UniformInfo>{} : it->second.uniforms;
    }

    void BeginPass(RenderTargetId target, int width, int height, ClearFlags clear, Color c) override {
        auto it = targets_.find(target);
        if (it == targets_.end() || (!it->second.fbo && !MakeTargetStorage(it->second))) {
            passActive_ = false;
            return;
        }
        // One hand-over per target: passes into the same target (the screen's cameras) add
        // to one batch of draws, handed to the driver when another target is bound or the
        // frame is shown. A frame drawing into the screen alone waits for nothing.
        if (lastTarget_ != 0 && lastTarget_ != target) {
            if (quirks_.finishBetweenTargets) glFinish();
            else glFlush();
        }
        lastTarget_ = target;
        it->second.drawn = true;
        if (target != screenTarget_)
            if (ResidentTexture* color = pictures_.Find(it->second.color)) ++color->version;
        passActive_ = true;
        passOnScreen_ = target == screenTarget_;
        ++stats_.passes;
        glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
        passFbo_ = it->second.fbo;
        passW_ = std::min(width, it->second.w);
        passH_ = std::min(height, it->second.h);
        glViewport(0, 0, passW_, passH_);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Depth is cleared only on targets that have it (the 2D ones do not).
        const GLbitfield depth = it->second.depth ? GL_DEPTH_BUFFER_BIT : 0;
        if (clear == ClearFlags::SolidColor) {
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | depth);
        } else if (clear == ClearFlags::DepthOnly && depth) {
            glClear(depth);
        }
    }

    void DrawList(const pd::DrawList& list, const Mat4& viewProj) override { DrawRange(list, viewProj, {}); }

    void DrawListWithBackdrop(const pd::DrawList& list, const Mat4& viewProj, const BackdropSplit& split) override {
        if (!passActive_) return;
        auto it = targets_.find(split.target);
        if (it == targets_.end() || (!it->second.fbo && !MakeTargetStorage(it->second)) || it->second.w < passW_ ||
            it->second.h < passH_) {
            DrawList(list, viewProj);
            return;
        }
        if (split.capture) {
            DrawRange(list, viewProj, {.wholeBefore = split.batches, .copyAt = split.batches, .copyTo = split.target});
        } else {
            CopyTarget(it->second.fbo, passFbo_);
            DrawRange(list, viewProj, {.skipBefore = split.batches});
        }
    }

    void KeepPictures(const pd::DrawList& list, const Mat4& viewProj, int width, int height) override {
        if (list.Batches().empty()) return;
        passW_ = width;
        passH_ = height;
        culling_.Find(list, viewProj, passW_, passH_, *this);
        for (std::size_t bi = 0; bi < list.Batches().size(); ++bi) KeepIfDrawn(list, bi, viewProj, bi + 1);
    }

    // What drawing the batch would have kept: its picture, unless it lies off the target or
    // pictures drawn after it (before `coversBefore`) hide it whole.
    void KeepIfDrawn(const pd::DrawList& list, std::size_t bi, const Mat4& viewProj, std::size_t coversBefore) {
        const auto& b = list.Batches()[bi];
        if (!b.material || !b.material->GetShader() || !AnyQuadInView(b, list.SortedVertices(), viewProj)) return;
        if (culling_.Split(bi, b, coversBefore) && culling_.BlendParts().empty() && culling_.OpaqueParts().empty())
            return;
        pictures_.Touch(b.texture);
    }

    std::uint64_t PictureVersion(TextureId id) const override { return pictures_.Version(id); }

    // Colour of the current pass's size from one framebuffer to another, pixel for pixel;
    // the current pass's framebuffer is bound again after.
    void CopyTarget(GLuint from, GLuint to) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, passW_, passH_, 0, 0, passW_, passH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, passFbo_);
    }

    struct Range {
        std::size_t skipBefore = 0;                         // batches before it are a still copy's: kept, not drawn
        std::size_t wholeBefore = 0;                        // batches before it are drawn whole, nothing left out
        std::size_t copyAt = static_cast<std::size_t>(-1);  // before this batch the target is copied
        RenderTargetId copyTo = 0;
    };

    void CopyInto(RenderTargetId id) {
        auto it = targets_.find(id);
        if (it == targets_.end() || !it->second.fbo) return;
        // The copy writes another target: the driver's batch of this one is handed over first,
        // as between passes (see finishBetweenTargets).
        if (quirks_.finishBetweenTargets) glFinish();
        else glFlush();
        CopyTarget(passFbo_, it->second.fbo);
        it->second.drawn = true;
        if (ResidentTexture* c = pictures_.Find(it->second.color)) ++c->version;
    }

    void DrawRange(const pd::DrawList& list, const Mat4& viewProj, const Range& range) {
        if (!passActive_) return;
        if (list.Batches().empty()) {
            if (range.copyTo) CopyInto(range.copyTo);
            return;
        }
        const auto& verts = list.SortedVertices();
        const std::size_t quads = verts.size() / 4;
        EnsureIndices(quads);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        const auto bytes = static_cast<GLsizeiptr>(verts.size() * sizeof(QuadVertex));
        if (bytes > vboCapacity_) {
            vboCapacity_ = std::max<GLsizeiptr>(bytes, vboCapacity_ * 2);
            glBufferData(GL_ARRAY_BUFFER, vboCapacity_, nullptr, GL_STREAM_DRAW);
        } else {
            // Orphan the old storage so the driver need not wait for the last draw.
            glBufferData(GL_ARRAY_BUFFER, vboCapacity_, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, verts.data());

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        bool blending = true;

        // Uniform uploads are skipped when the same material draws again in this list.
        ProgramId lastProgram = 0;
        const Material* lastMaterial = nullptr;
        std::uint64_t lastVersion = 0;
        TextureId lastMain = static_cast<TextureId>(-1);
        bool scissorOn = false;
        culling_.Find(list, viewProj, passW_, passH_, *this);
        for (std::size_t bi = 0; bi < list.Batches().size(); ++bi) {
            const auto& b = list.Batches()[bi];
            if (bi < range.skipBefore) {
                KeepIfDrawn(list, bi, viewProj, range.skipBefore);
                ++stats_.still;
                continue;
            }
            if (range.copyTo && bi == range.copyAt) {
                CopyInto(range.copyTo);
                if (scissorOn) glDisable(GL_SCISSOR_TEST);
                scissorOn = false;
            }
            if (!b.material || !b.material->GetShader()) continue;
            // Nothing of it would land in the target: it is not drawn, and its textures are
            // neither fetched nor kept for it.
            if (!AnyQuadInView(b, verts, viewProj)) continue;
            // What later pictures hide whole is not drawn; the rest of it in pieces. A backdrop
            // being copied is cut only by its own pictures: what lies above it may move while
            // the copy is shown.
            const bool split =
                culling_.Split(bi, b, bi < range.wholeBefore ? range.wholeBefore : static_cast<std::size_t>(-1));
            const auto& blendParts = culling_.BlendParts();
            const auto& opaqueParts = culling_.OpaqueParts();
            if (split && blendParts.empty() && opaqueParts.empty()) {
                ++stats_.batches;
                ++stats_.hidden;
                continue;
            }
            const Shader& shader = *b.material->GetShader();
            // Untinted sprites skip the two multiplies by white: a third of a pixel's work
            // on a software rasteriser, the same pixels.
            const bool plain = plain_ && IsPlainSprite(b, shader, verts);
            const ProgramId programId = plain ? plain_ : shader.Program();
            auto pit = programs_.find(programId);
            if (pit == programs_.end()) continue;
            const Program& prog = pit->second;
            if (programId != lastProgram) {
                glUseProgram(prog.gl);
                lastProgram = programId;
                lastMaterial = nullptr;
                lastMain = static_cast<TextureId>(-1);
                for (const auto& u : prog.uniforms)
                    if (u.name == "u_viewProj") glUniformMatrix4fv(u.location, 1, GL_FALSE, viewProj.m);
            }
            if (!plain && (b.material != lastMaterial || b.material->Version() != lastVersion)) {
                ApplyMaterial(prog, *b.material);
                lastMaterial = b.material;
                lastVersion = b.material->Version();
                lastMain = static_cast<TextureId>(-1);
            }
            const int level = LevelDrawn(b, verts, viewProj);
            if (b.texture != lastMain || pictures_.HoldsCoarserThan(b.texture, level)) {
                BindMain(prog, b.texture, level);
                lastMain = b.texture;
            }
            BuildLevelsIfShownSmaller(b, verts, viewProj);
            // An opaque texture drawn plainly covers what is behind it whole: blending it
            // gives the same pixels for the cost of reading the target.
            const ResidentTexture* main = pictures_.Find(b.texture);
            const bool blend = !IsOpaqueDraw(b, shader, verts, main && main->opaque);
            if (!blend) ++stats_.unblended;
            auto setBlend = [&blending](bool on) {
                if (on == blending) return;
                if (on) glEnable(GL_BLEND);
                else glDisable(GL_BLEND);
                blending = on;
            };
            auto setScissor = [&scissorOn](const PixRect* r) {
                if (r) {
                    if (!scissorOn) glEnable(GL_SCISSOR_TEST);
                    scissorOn = true;
                    glScissor(r->x0, r->y0, r->x1 - r->x0, r->y1 - r->y0);
                } else if (scissorOn) {
                    glDisable(GL_SCISSOR_TEST);
                    scissorOn = false;
                }
            };
            auto draw = [&b] {
                glDrawElements(
                    GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                    reinterpret_cast<void*>(static_cast<std::uintptr_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
            };
            if (split) {
                // The same triangles cut by scissors, so every pixel drawn is the one it was.
                setBlend(false);
                for (const PixRect& r : opaqueParts) {
                    setScissor(&r);
                    draw();
                }
                setBlend(blend);
                for (const PixRect& r : blendParts) {
                    setScissor(&r);
                    draw();
                }
            } else {
                setBlend(blend);
                if (b.clipped) {
                    const PixRect r{b.clip.x, b.clip.y, b.clip.x + std::max(0, b.clip.w),
                                    b.clip.y + std::max(0, b.clip.h)};
                    setScissor(&r);
                } else {
                    setScissor(nullptr);
                }
                draw();
            }
            ++stats_.batches;
        }
        if (range.copyTo && range.copyAt >= list.Batches().size()) CopyInto(range.copyTo);
        stats_.quads += static_cast<int>(quads);
        if (scissorOn) glDisable(GL_SCISSOR_TEST);
        if (!blending) glEnable(GL_BLEND);
        glBindVertexArray(0);
    }

    bool ReadPixels(RenderTargetId target, int width, int height, std::vector<std::uint8_t>& rgba) override {
        auto it = targets_.find(target);
        if (it == targets_.end() || !it->second.fbo || width <= 0 || height <= 0) return false;
        width = std::min(width, it->second.w);
        height = std::min(height, it->second.h);
        const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        rgba.resize(bytes);
        glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        image::FlipRowsInPlace(rgba.data(), width, height);
        return glGetError() == GL_NO_ERROR;
    }

    void BlitToDefault(RenderTargetId target, int width, int height, int ww, int wh) override {
        auto it = targets_.find(target);
        if (it == targets_.end() || !it->second.fbo) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, it->second.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, ww, wh);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, width, height, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT,
                          (width == ww && height == wh) ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    GpuMemory Memory() const override {
        GpuMemory m;
        auto bytes = [](int w, int h, std::size_t perPixel) {
            return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * perPixel;
        };
        for (const auto& [id, t] : targets_) {
            ++m.targets;
            // A released target's colour is counted only if a stray draw brought it back.
            if (const ResidentTexture* c = pictures_.Find(t.color); c && c->storage)
                m.targetBytes += bytes(t.w, t.h, 4);
            if (t.depth) m.depthBytes += bytes(t.w, t.h, t.depthBits > 16 ? 4 : 2);
        }
        m.textures = static_cast<int>(pictures_.All().size()) - m.targets;
        m.textureBytes = pictures_.HeldBytes() - m.targetBytes;
        return m;
    }

private:
    static bool Inside(const ResidentTexture& t, int x, int y, int w, int h) {
        return x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= t.w && y + h <= t.h;
    }

    bool Describe(TextureId id, CoverTexture* out) const override {
        const ResidentTexture* t = pictures_.Find(id);
        if (!t) return false;
        *out = {t->w, t->h, t->opaque, t->mips};
        return true;
    }

    struct Target {
        GLuint fbo = 0, depth = 0;  // fbo 0: released, made again by the next pass
        TextureId color = kNoTexture;
        int w = 0, h = 0;
        int depthBits = 0;
        bool drawn = false;  // a pass drew into it since it was made or released
    };

    // The colour texture (blank), depth buffer and framebuffer of a target; false, with
    // nothing left behind but the colour texture, if the driver refuses them.
    bool MakeTargetStorage(Target& t) {
        ResidentTexture* c = pictures_.Find(t.color);
        if (!c) return false;
        pictures_.Resident(*c);  // no source: a blank texture of the target's size
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c->storage, 0);
        if (t.depthBits > 0) {
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, t.depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, t.w,
                                  t.h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status == GL_FRAMEBUFFER_COMPLETE) return true;
        glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        t.fbo = t.depth = 0;
        return false;
    }

    struct Program {
        GLuint gl = 0;
        std::vector<UniformInfo> uniforms;
    };

    void EnsureIndices(std::size_t quads) {
        if (quads <= indexQuads_) return;
        std::size_t n = std::max<std::size_t>(quads, indexQuads_ * 2);
        std::vector<std::uint32_t> idx(n * 6);
        for (std::size_t q = 0; q < n; ++q) {
            auto b = static_cast<std::uint32_t>(q * 4);
            std::uint32_t* o = &idx[q * 6];
            o[0] = b;
            o[1] = b + 1;
            o[2] = b + 2;
            o[3] = b;
            o[4] = b + 2;
            o[5] = b + 3;
        }
        glBindVertexArray(vao_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
        indexQuads_ = n;
    }

    static constexpr const char* kPlainVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
uniform mat4 u_viewProj;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";
    static constexpr const char* kPlainFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv); }
)";

    // A point as pixels of the current pass, from its centre (sizes and distances only).
    Vec2 ToPixels(const Vec3& p, const Mat4& viewProj) const {
        Vec4 c = viewProj * Vec4{p.x, p.y, p.z, 1.0f};
        const float w = std::fabs(c.w) > 1e-6f ? c.w : 1.0f;
        return Vec2{c.x / w * 0.5f * static_cast<float>(passW_), c.y / w * 0.5f * static_cast<float>(passH_)};
    }

    // The finest mip level the driver reads for a batch of a texture with a source: it picks
    // the level nearest log2 of texels per pixel. That ratio is taken as the largest single
    // derivative, which is never more than the driver's, and 0.1 of a level is left spare,
    // so the level said is never coarser than the one read. Only asked where it matters: a
    // texture about to be decoded, or held from a coarser level.
    int LevelDrawn(const pd::DrawList::Batch& b, const std::vector<QuadVertex>& verts, const Mat4& viewProj) const {
        const ResidentTexture* found = pictures_.Find(b.texture);
        if (!found) return 0;
        const ResidentTexture& t = *found;
        if (!t.source || !t.mips || t.filter == FilterMode::Point || (t.storage && t.base == 0)) return 0;
        const auto tw = static_cast<float>(t.w), th = static_cast<float>(t.h);
        float fewest = 0.0f;  // the fewest texels a pixel covers over the batch; 0: none seen
        const std::size_t first = static_cast<std::size_t>(b.firstQuad) * 4;
        const std::size_t end = std::min(verts.size(), first + static_cast<std::size_t>(b.quadCount) * 4);
        for (std::size_t q = first; q + 3 < end; q += 4) {
            // Corners run bottom-left, top-left, top-right, bottom-right.
            const QuadVertex &v0 = verts[q], &v1 = verts[q + 1], &v3 = verts[q + 3];
            const Vec2 s0 = ToPixels(v0.position, viewProj), s1 = ToPixels(v1.position, viewProj),
                       s3 = ToPixels(v3.position, viewProj);
            const float ax = s1.x - s0.x, ay = s1.y - s0.y, bx = s3.x - s0.x, by = s3.y - s0.y;
            const float det = ax * by - ay * bx;
            if (std::fabs(det) < 1e-6f) continue;
            // Texels per pixel along x and y: the texel edges times the inverse of the pixel edges.
            const float ua = (v1.uv.x - v0.uv.x) * tw, va = (v1.uv.y - v0.uv.y) * th;
            const float ub = (v3.uv.x - v0.uv.x) * tw, vb = (v3.uv.y - v0.uv.y) * th;
            const float dudx = (ua * by - ub * ay) / det, dudy = (ub * ax - ua * bx) / det;
            const float dvdx = (va * by - vb * ay) / det, dvdy = (vb * ax - va * bx) / det;
            const float rho = std::max({std::fabs(dudx), std::fabs(dvdx), std::fabs(dudy), std::fabs(dvdy)});
            fewest = fewest == 0.0f ? rho : std::min(fewest, rho);
        }
        if (!(fewest > 0.0f)) return 0;
        return std::max(0, static_cast<int>(std::floor(std::log2(fewest) + 0.5f - kLevelSpare)));
    }
    static constexpr float kLevelSpare = 0.1f;

    // A texture drawn at under four fifths of its size in either direction gets its levels.
    void BuildLevelsIfShownSmaller(const pd::DrawList::Batch& b, const std::vector<QuadVertex>& verts,
                                   const Mat4& viewProj) {
        ResidentTexture* found = pictures_.Find(b.texture);
        if (!found || !found->mips || found->mipsBuilt || !found->storage) return;
        ResidentTexture& t = *found;
        // The first quad stands for the batch: looking at every quad of every batch each frame
        // would cost more than the levels save.
        const std::size_t end = std::min(verts.size(), static_cast<std::size_t>(b.firstQuad) * 4 + 4);
        for (std::size_t q = static_cast<std::size_t>(b.firstQuad) * 4; q + 3 < end; q += 4) {
            // Corners run bottom-left, top-left, top-right, bottom-right.
            const QuadVertex& v0 = verts[q];
            const Vec2 s0 = ToPixels(v0.position, viewProj);
            for (std::size_t k : {q + 1, q + 3}) {
                const Vec2 s = ToPixels(verts[k].position, viewProj);
                const float shown = std::hypot(s.x - s0.x, s.y - s0.y);
                const float texels = std::hypot((verts[k].uv.x - v0.uv.x) * static_cast<float>(t.w),
                                                (verts[k].uv.y - v0.uv.y) * static_cast<float>(t.h));
                if (texels > 1.0f && shown < texels * 0.8f) {
                    glBindTexture(GL_TEXTURE_2D, t.storage);
                    glGenerateMipmap(GL_TEXTURE_2D);
                    t.mipsBuilt = true;
                    ++t.version;
                    storage_.ApplySampling(t);
                    return;
                }
            }
        }
    }

    // The GL name to draw a texture with, bringing it back first if it was released.
    // `level`: the finest mip level the draw reads (0 when not known).
    GLuint GlTexture(TextureId id, int level = 0) {
        if (id == kNoTexture || !pictures_.Find(id)) id = white_;
        return pictures_.Draw(id, level, passOnScreen_);
    }

    void BindMain(const Program& prog, TextureId tex, int level) {
        for (const auto& u : prog.uniforms) {
            if (u.name == "_MainTex") {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, GlTexture(tex, level));
                glUniform1i(u.location, 0);
            } else if (u.name == "_MainTex_TexelSize") {
                int w = 1, h = 1;
                if (!TextureSize(tex == kNoTexture ? white_ : tex, &w, &h)) w = h = 1;
                glUniform4f(u.location, 1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h),
                            static_cast<float>(w), static_cast<float>(h));
            }
        }
    }

    void ApplyMaterial(const Program& prog, const Material& m) {
        GLint unit = 1;  // 0 is _MainTex
        for (const auto& u : prog.uniforms) {
            if (u.name == "u_viewProj" || u.name == "_MainTex" || u.name == "_MainTex_TexelSize") continue;
            const MaterialProperty* p = m.FindProperty(u.name);
            switch (u.type) {
                case UniformType::Sampler2D: {
                    TextureId t = (p && p->type == PropertyType::Texture && p->texture) ? p->texture->Id() : kNoTexture;
                    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                    glBindTexture(GL_TEXTURE_2D, GlTexture(t));
                    glUniform1i(u.location, unit);
                    ++unit;
                    break;
                }
                case UniformType::Float: glUniform1f(u.location, m.GetFloat(u.name)); break;
                case UniformType::Int: glUniform1i(u.location, m.GetInt(u.name)); break;
                case UniformType::Vec2: {
                    Vec4 v = m.GetVector(u.name);
                    glUniform2f(u.location, v.x, v.y);
                    break;
                }
                case UniformType::Vec3: {
                    Vec4 v = m.GetVector(u.name);
                    glUniform3f(u.location, v.x, v.y, v.z);
                    break;
                }
                case UniformType::Vec4: {
                    Vec4 v = m.GetVector(u.name);
                    glUniform4f(u.location, v.x, v.y, v.z, v.w);
                    break;
                }
                default: break;
            }
        }
        glActiveTexture(GL_TEXTURE0);
    }

    std::string desc_;
    DriverQuirks quirks_;
    std::uint32_t next_ = 1;
    GlTextureStorage storage_;
    TextureResidency pictures_{storage_};
    CoverCulling culling_;
    RenderTargetId screenTarget_ = 0;
    bool passOnScreen_ = false;
    RenderTargetId lastTarget_ = 0;  // of the last pass
    TextureId white_ = kNoTexture;
    ProgramId plain_ = 0;  // the default sprite look without its tints
    std::unordered_map<RenderTargetId, Target> targets_;
    std::unordered_map<ProgramId, Program> programs_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizeiptr vboCapacity_ = 0;
    std::size_t indexQuads_ = 0;
    bool passActive_ = false;
    int passW_ = 0, passH_ = 0;
    GLuint passFbo_ = 0;
};

}  // namespace

std::shared_ptr<RenderBackend> CreateGlBackend() {
    return std::make_shared<GlBackend>();
}

}  // namespace pd
