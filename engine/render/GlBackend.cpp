// GL ES 3 backend. Needs a current context (window or EGL) for its whole life.
#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <future>
#include <unordered_map>
#include <utility>

#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Shader.h"

namespace pd {
namespace {

void FlipRows(const std::uint8_t* src, std::uint8_t* dst, int width, int height, int bytesPerPixel = 4) {
    const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
    for (int y = 0; y < height; ++y)
        std::memcpy(dst + static_cast<std::size_t>(height - 1 - y) * row, src + static_cast<std::size_t>(y) * row, row);
}

// Turns a picture upside down where it lies: a big one is not copied just to be uploaded.
void FlipRowsInPlace(std::uint8_t* rgba, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = rgba + static_cast<std::size_t>(top) * row;
        std::swap_ranges(a, a + row, rgba + static_cast<std::size_t>(bottom) * row);
    }
}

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

class GlBackend final : public RenderBackend {
public:
    GlBackend() {
        const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* ren = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        desc_ = std::string(ver ? ver : "?") + " / " + (ren ? ren : "?");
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
        for (auto& [id, t] : textures_)
            if (t.gl) glDeleteTextures(1, &t.gl);
        for (auto& [id, p] : programs_) glDeleteProgram(p.gl);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
        glDeleteVertexArrays(1, &vao_);
    }

    bool IsNull() const override { return false; }
    std::string Description() const override { return desc_; }

    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override {
        if (width <= 0 || height <= 0) return kNoTexture;
        auto [id, t] = NewTexture(width, height);
        // Blank pictures are targets or atlases filled later: they never get levels.
        t.mips = rgba && (width > 1 || height > 1);
        t.opaque = rgba && AllOpaque(rgba, width, height);
        Upload(t.gl, width, height, rgba);
        return id;
    }

    TextureId CreateCoverageTexture(int width, int height) override {
        if (width <= 0 || height <= 0) return kNoTexture;
        auto [id, t] = NewTexture(width, height);
        t.coverage = true;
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
        auto it = textures_.find(id);
        if (it == textures_.end() || !it->second.coverage || !coverage || !Inside(it->second, x, y, w, h)) return false;
        scratch_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        FlipRows(coverage, scratch_.data(), w, h, 1);
        glBindTexture(GL_TEXTURE_2D, it->second.gl);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, it->second.h - y - h, w, h, GL_RED, GL_UNSIGNED_BYTE, scratch_.data());
        TrimScratch();
        return true;
    }

    TextureId CreateDeferredTexture(int width, int height, PixelSource source) override {
        if (width <= 0 || height <= 0 || !source) return kNoTexture;
        TextureId id = next_++;
        Tex& t = textures_[id];
        t.w = width;
        t.h = height;
        t.mips = width > 1 || height > 1;
        t.source = std::move(source);
        t.lastDrawn = frame_;
        return id;
    }

    bool UpdateTexture(TextureId id, int width, int height, const std::uint8_t* rgba) override {
        auto it = textures_.find(id);
        if (it == textures_.end() || it->second.coverage || width <= 0 || height <= 0) return false;
        ResidentWhole(it->second);
        it->second.source = {};  // new pixels: the file no longer has them
        cores_.erase(id);        // nor is their opaque core known
        glBindTexture(GL_TEXTURE_2D, it->second.gl);
        Upload(it->second.gl, width, height, rgba);
        it->second.w = width;
        it->second.h = height;
        it->second.opaque = rgba && AllOpaque(rgba, width, height);
        if (it->second.mipsBuilt) glGenerateMipmap(GL_TEXTURE_2D);
        return true;
    }

    bool UpdateTextureRegion(TextureId id, int x, int y, int w, int h, const std::uint8_t* rgba) override {
        auto it = textures_.find(id);
        if (it == textures_.end() || it->second.coverage || !rgba || !Inside(it->second, x, y, w, h)) return false;
        it->second.opaque = it->second.opaque && AllOpaque(rgba, w, h);
        ResidentWhole(it->second);
        it->second.source = {};
        cores_.erase(id);
        glBindTexture(GL_TEXTURE_2D, it->second.gl);
        SendRows(0, x, it->second.h - y - h, w, h, rgba);
        if (it->second.mips) {
            // Patched a piece at a time (atlases): rebuilding the levels each time costs more
            // than they save, so it reads the full-size level only from now on.
            it->second.mips = it->second.mipsBuilt = false;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            it->second.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
        }
        return true;
    }

    void SetTextureFilter(TextureId id, FilterMode filter, WrapMode wrap) override {
        auto it = textures_.find(id);
        if (it == textures_.end()) return;
        it->second.filter = filter;
        it->second.wrap = wrap;
        if (it->second.gl) ApplySampling(it->second);
    }

    void SetPixelSource(TextureId id, PixelSource source) override {
        auto it = textures_.find(id);
        if (it != textures_.end() && source) it->second.source = std::move(source);
    }

    void SetLevelsWhenDecoded(bool on) override { levelsWhenDecoded_ = on; }

    void SetPictureBudget(std::size_t bytes) override { budget_ = bytes; }

    void ReleaseIdle(int idleFrames) override {
        ++frame_;
        idleFrames_ = static_cast<std::uint64_t>(std::max(idleFrames, 0));
        // A few looks a second are plenty: what was shown a moment ago stays.
        if (frame_ % kReleaseCheckFrames != 0) return;
        for (auto& [id, t] : textures_) {
            if (!t.gl || !t.source) continue;
            const bool large = static_cast<long long>(t.w) * t.h >= kLargePicturePixels;
            if (frame_ - t.lastDrawn > (large ? idleFrames_ / kLargeReleaseSooner : idleFrames_)) DropPixels(t);
        }
    }

    void SetOpaqueCore(TextureId id, int x0, int y0, int x1, int y1) override {
        auto it = textures_.find(id);
        if (it == textures_.end() || x1 <= x0 || y1 <= y0) return;
        cores_[id] = {std::max(0, x0), std::max(0, y0), std::min(it->second.w, x1), std::min(it->second.h, y1)};
    }

    bool ShownWithin(TextureId id, int frames) const override {
        auto it = textures_.find(id);
        return it != textures_.end() && frame_ - it->second.lastShown <= static_cast<std::uint64_t>(frames);
    }

    bool ReadyWhole(TextureId id) override {
        auto it = textures_.find(id);
        if (it == textures_.end()) return true;
        Tex& t = it->second;
        if (!t.gl || t.base == 0 || !t.source || t.growFailed) return true;
        Grow(id, t, false);
        return t.base == 0;  // a small one grows at once
    }

    void GiveBack(TextureId id, int frames) override {
        auto it = textures_.find(id);
        if (it == textures_.end()) return;
        Tex& t = it->second;
        if (t.gl && t.source && frame_ - t.lastShown > static_cast<std::uint64_t>(frames)) DropPixels(t);
    }

    void Prefetch(TextureId id) override {
        auto it = textures_.find(id);
        if (it == textures_.end()) return;
        it->second.lastDrawn = frame_;
        it->second.heldUntil = frame_ + idleFrames_ + 1;
        // A picture held from a coarser level is kept as it is: it is in use at that size
        // (a piece in the book's page, the doll seen whole), and drawn larger it grows beside
        // the frames. One not held at all is made whole: its use is still to come.
        Resident(it->second, 0);
    }

    void DestroyTexture(TextureId id) override {
        auto it = textures_.find(id);
        if (it == textures_.end() || id == white_) return;
        cores_.erase(id);
        if (it->second.gl) glDeleteTextures(1, &it->second.gl);
        textures_.erase(it);
    }

    bool TextureSize(TextureId id, int* w, int* h) const override {
        auto it = textures_.find(id);
        if (it == textures_.end()) return false;
        *w = it->second.w;
        *h = it->second.h;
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
        if (auto c = textures_.find(t.color); c != textures_.end() && c->second.gl) DropPixels(c->second);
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
        // The software driver reuses a finished batch of draws only when it is first in its
        // list; one that finished behind a busy one keeps its memory and every picture it
        // drew from, deleted or not, until a burst of passes reaches it again (runs differed
        // by 15 MB that way). Starting each pass once the last is drawn keeps to one batch;
        // the work between passes still overlaps the drawing.
        glFinish();
        it->second.drawn = true;
        passActive_ = true;
        passOnScreen_ = target == screenTarget_;
        ++stats_.passes;
        glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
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

    void DrawList(const pd::DrawList& list, const Mat4& viewProj) override {
        if (!passActive_ || list.Batches().empty()) return;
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
        FindCovers(list, viewProj);
        for (std::size_t bi = 0; bi < list.Batches().size(); ++bi) {
            const auto& b = list.Batches()[bi];
            if (!b.material || !b.material->GetShader()) continue;
            // Nothing of it would land in the target: it is not drawn, and its pictures are
            // neither fetched nor kept for it.
            if (!AnyQuadInView(b, verts, viewProj)) continue;
            // What later pictures hide whole is not drawn; the rest of it in pieces.
            const bool split = SplitByCovers(bi, b);
            if (split && blendParts_.empty() && opaqueParts_.empty()) {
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
                ApplyMaterial(prog, shader, *b.material);
                lastMaterial = b.material;
                lastVersion = b.material->Version();
                lastMain = static_cast<TextureId>(-1);
            }
            const int level = LevelDrawn(b, verts, viewProj);
            if (b.texture != lastMain || HoldsCoarserThan(b.texture, level)) {
                BindMain(prog, b.texture, level);
                lastMain = b.texture;
            }
            BuildLevelsIfShownSmaller(b, verts, viewProj);
            // An opaque picture drawn plainly covers what is behind it whole: blending it
            // gives the same pixels for the cost of reading the target.
            const bool blend = !IsOpaqueDraw(b, shader, verts);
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
                for (const PixRect& r : opaqueParts_) {
                    setScissor(&r);
                    draw();
                }
                setBlend(blend);
                for (const PixRect& r : blendParts_) {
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
        stats_.quads += static_cast<int>(quads);
        if (scissorOn) glDisable(GL_SCISSOR_TEST);
        if (!blending) glEnable(GL_BLEND);
        glBindVertexArray(0);
        // A software driver keeps every draw it was given, with a copy of its state, until
        // the target is drawn: for a whole frame of cameras that is 10-20 MB at 1080 x 1920.
        // Handing each camera's draws over now keeps that to one camera's, for the same pixels.
        glFlush();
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
        FlipRowsInPlace(rgba.data(), width, height);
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
            if (auto c = textures_.find(t.color); c != textures_.end() && c->second.gl)
                m.targetBytes += bytes(t.w, t.h, 4);
            if (t.depth) m.depthBytes += bytes(t.w, t.h, t.depthBits > 16 ? 4 : 2);
        }
        for (const auto& [id, t] : textures_) {
            ++m.textures;
            if (t.gl) m.textureBytes += BytesOf(t);
        }
        m.textures -= m.targets;
        m.textureBytes -= m.targetBytes;
        return m;
    }

private:
    // A picture's pixels from its source.
    struct Decoded {
        bool ok = false;
        std::vector<std::uint8_t> rgba;
    };

    static Decoded Decode(const PixelSource& source, int w, int h) {
        Decoded d;
        d.ok = source && source.whole(w, h, d.rgba) &&
               d.rgba.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        return d;
    }

    struct Tex {
        GLuint gl = 0;  // 0: released while idle, fetched from `source` when next drawn
        int w = 0, h = 0;
        // Pictures drawn smaller than they are authored read the one level nearest the size
        // they are shown at (fewer cache misses, no shimmer; blending two levels costs twice
        // the reads on a software rasteriser). The levels are made the first time one is
        // drawn smaller, so pictures shown at their own size do not pay a third more memory.
        bool mips = false;       // may have levels
        bool mipsBuilt = false;  // has them, and samples them
        // Levels finer than this are not held: the picture is only drawn so small that the
        // driver reads this level or coarser (a thumbnail, a doll seen whole). 0: all of them.
        int base = 0;
        // The whole picture being decoded on a thread of its own, for a draw finer than
        // `base`; until it is ready the picture draws from the levels it holds.
        std::future<Decoded> growing;
        std::uint64_t growStarted = 0;  // the frame it was asked for in
        bool growFailed = false;        // its source failed while it grew
        bool opaque = false;            // every pixel's alpha is 255
        bool coverage = false;          // one byte a pixel, drawn white with it as alpha
        FilterMode filter = FilterMode::Bilinear;
        WrapMode wrap = WrapMode::Clamp;
        PixelSource source;
        std::uint64_t lastDrawn = 0;  // drawn or asked for (Prefetch)
        std::uint64_t lastShown = 0;  // drawn by a camera
        std::uint64_t heldUntil = 0;  // asked to be ready (Prefetch): stays before this frame
    };

    // A new GL picture, bound, filtered and clamped, and its record.
    std::pair<TextureId, Tex&> NewTexture(int width, int height) {
        GLuint gl = 0;
        glGenTextures(1, &gl);
        glBindTexture(GL_TEXTURE_2D, gl);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        TextureId id = next_++;
        Tex& t = textures_[id];
        t.gl = gl;
        t.w = width;
        t.h = height;
        t.lastDrawn = frame_;
        return {id, t};
    }

    // The picture's memory goes; its record stays, to be brought back by Resident.
    static void DropPixels(Tex& t) {
        glDeleteTextures(1, &t.gl);
        t.gl = 0;
        t.mipsBuilt = false;
        t.base = 0;
        t.growFailed = false;
    }

    // What a picture holds while resident, its levels too.
    static std::size_t BytesOf(const Tex& t) {
        auto area = [](int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); };
        std::size_t bytes = t.base == 0 ? area(t.w, t.h) * (t.coverage ? 1 : 4) : 0;
        for (int w = t.w, h = t.h, level = 1; (t.mipsBuilt || t.base > 0) && (w > 1 || h > 1); ++level) {
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            if (level >= t.base) bytes += area(w, h) * 4;
        }
        return bytes;
    }

    static bool Inside(const Tex& t, int x, int y, int w, int h) {
        return x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= t.w && y + h <= t.h;
    }

    static void ApplySampling(const Tex& t) {
        glBindTexture(GL_TEXTURE_2D, t.gl);
        GLint f = t.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        GLint w = t.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        const bool point = t.filter == FilterMode::Point;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.mipsBuilt && !point ? GL_LINEAR_MIPMAP_NEAREST : f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    }

    // The number of a picture's last level, its 1 x 1 one.
    static int CoarsestLevel(const Tex& t) {
        int level = 0;
        for (int w = t.w, h = t.h; w > 1 || h > 1; ++level) {
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
        }
        return level;
    }

    // Brings a released picture back from its source (blank if the source fails now),
    // holding its levels from `base` down: what it is about to be drawn at.
    void Resident(Tex& t, int base = 0, Decoded* grownPixels = nullptr) {
        if (t.gl) return;
        t.base = t.source && t.mips && t.filter != FilterMode::Point ? std::clamp(base, 0, CoarsestLevel(t)) : 0;
        if (t.source) MakeRoom(t);
        glGenTextures(1, &t.gl);
        ApplySampling(t);
        // A decode already under way is waited for, not made twice. A picture that grew was
        // drawn smaller before, and will be again: it keeps its levels.
        const bool grown = grownPixels || t.growing.valid();
        // Small pictures (sparkles, icons, interface bits) are drawn smaller often and their
        // levels cost little, so they always get them here.
        const bool small = static_cast<long long>(t.w) * t.h <= kSmallPicturePixels;
        const bool wantsLevels = t.mips && (levelsWhenDecoded_ || small || t.base > 0 || grown);
        if (!grown && !wantsLevels && t.source.bands) {
            SendDecodedBands(t);
            return;
        }
        Decoded d = grownPixels ? std::move(*grownPixels) : grown ? t.growing.get() : Decode(t.source, t.w, t.h);
        std::vector<std::uint8_t>& rgba = d.rgba;
        const bool ok = d.ok;
        if (!ok) t.base = 0;
        const bool levels = ok && wantsLevels;
        // Asking for levels before the first one is given makes the driver set aside room
        // for all of them at once, instead of moving the picture when it is first drawn.
        if (levels) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        t.opaque = ok && AllOpaque(rgba.data(), t.w, t.h);
        if (t.base == 0) Upload(t.gl, t.w, t.h, ok ? rgba.data() : nullptr);
        if (levels) {
            // Made here from the pixels at hand: building them on the GPU later, in the
            // middle of a frame, would wait for everything drawn so far. A picture held
            // from a coarser level has that level as GL's first.
            for (int w = t.w, h = t.h, level = 1; w > 1 || h > 1; ++level) {
                Halve(rgba, w, h);
                w = std::max(1, w / 2);
                h = std::max(1, h / 2);
                if (level >= t.base) Upload(t.gl, w, h, rgba.data(), level - t.base);
            }
            t.mipsBuilt = true;
            ApplySampling(t);
        }
        if (!ok) t.mips = false;
    }

    // A picture that gets no levels goes to the driver as its file is decoded, so its
    // pixels are never held twice (a 1080 x 1920 cover is 8 MB a copy). Blank if the file
    // fails, even part way through.
    void SendDecodedBands(Tex& t) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.w, t.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        bool opaque = true;
        const bool ok = t.source.bands(t.w, t.h, kBandBytes, [&](int firstRow, int rows, const std::uint8_t* rgba) {
            if (firstRow < 0 || rows <= 0 || firstRow + rows > t.h) return false;
            opaque = opaque && AllOpaque(rgba, t.w, rows);
            SendRows(0, 0, t.h - firstRow - rows, t.w, rows, rgba);
            return true;
        });
        t.opaque = ok && opaque;
        if (ok) return;
        // The driver keeps the rows already sent if asked for the same size again.
        const int band = BandRows(t.w, t.h);
        scratch_.assign(static_cast<std::size_t>(band) * static_cast<std::size_t>(t.w) * 4, 0);
        for (int y = 0; y < t.h; y += band)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, t.w, std::min(band, t.h - y), GL_RGBA, GL_UNSIGNED_BYTE,
                            scratch_.data());
        TrimScratch();
        t.mips = false;
    }

    // A picture held from a coarser level is drawn finer: it becomes whole. On the screen a
    // large one's decode (a doll's body is 15 ms of it) runs on a thread beside two frames,
    // which show it from its coarser levels; the one after shows it whole. `now` (a draw into
    // a kept target, where a coarse frame would stay) and small pictures (a sparkle growing,
    // under a millisecond) grow at once, taking a decode already under way if there is one.
    void Grow(TextureId id, Tex& t, bool now) {
        if (!t.source || t.growFailed) return;
        if (now || static_cast<long long>(t.w) * t.h <= kSmallPicturePixels) {
            PutInGrown(t, t.growing.valid() ? t.growing.get() : Decode(t.source, t.w, t.h));
            return;
        }
        if (t.growing.valid()) return;
        // One at a time: a doll's five parts growing together would hold 10 MB of decoded
        // pixels side by side. The others keep drawing from their levels until it is in.
        if (growingId_ != kNoTexture) return;
        t.growStarted = frame_;
        t.growing =
            std::async(std::launch::async, [source = t.source, w = t.w, h = t.h] { return Decode(source, w, h); });
        growingId_ = id;
    }

    void SetScreenTarget(RenderTargetId id) override { screenTarget_ = id; }

    void StartFrame() override {
        auto it = textures_.find(growingId_);
        if (it == textures_.end() || !it->second.growing.valid()) {  // none, gone, or taken
            growingId_ = kNoTexture;
            return;
        }
        Tex& t = it->second;
        if (frame_ - t.growStarted < kGrowFrames) return;
        growingId_ = kNoTexture;
        // Waited for, so the frame it shows whole in is the same on every run.
        Decoded d = t.growing.get();
        if (t.gl) PutInGrown(t, std::move(d));  // else given back meanwhile
    }

    // The whole picture in place of what a picture held. If its file broke since (its source
    // said so once), what it holds stays, and it does not grow again until next decoded.
    void PutInGrown(Tex& t, Decoded d) {
        if (!d.ok) {
            t.growFailed = true;
            return;
        }
        DropPixels(t);
        Resident(t, 0, &d);
    }

    // The whole picture, its full size too: for new pixels, or a use whose size is unknown.
    void ResidentWhole(Tex& t) {
        if (t.gl && t.base > 0) DropPixels(t);
        Resident(t, 0);
    }

    // Before another picture is decoded: if the pictures that can be read again from their
    // files would then hold more than the budget, the ones longest unseen go first. What
    // is on screen, or was asked for to be ready, stays; so while a screen fits in the
    // budget nothing is dropped early, and a screen opening over a closing one does not
    // hold both.
    void MakeRoom(const Tex& incoming) {
        std::size_t held = BytesOf(incoming);
        std::vector<Tex*> stale;
        for (auto& [id, t] : textures_) {
            if (!t.gl || !t.source) continue;
            held += BytesOf(t);
            if (frame_ - t.lastShown > kOnScreenFrames && frame_ >= t.heldUntil) stale.push_back(&t);
        }
        if (held <= budget_) return;
        std::sort(stale.begin(), stale.end(), [](const Tex* a, const Tex* b) { return a->lastDrawn < b->lastDrawn; });
        for (Tex* t : stale) {
            if (held <= budget_) break;
            held -= BytesOf(*t);
            DropPixels(*t);
        }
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
        auto c = textures_.find(t.color);
        if (c == textures_.end()) return false;
        Resident(c->second);  // no source: a blank picture of the target's size
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c->second.gl, 0);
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

    // The next level down, made as Mesa's glGenerateMipmap makes it (byte for byte where
    // a side is even, within one step where odd), so a level made here samples as the
    // driver's would: each texel is the bilinear sample at its centre, taken bottom-up as GL
    // stores rows, with weights in 256ths and each blend rounded. Rows stay top-down.
    static void Halve(std::vector<std::uint8_t>& rgba, int w, int h) {
        const int ow = std::max(1, w / 2), oh = std::max(1, h / 2);
        struct Tap {
            int i0, i1, weight;
        };
        auto taps = [](int out, int in) {
            std::vector<Tap> t(static_cast<std::size_t>(out));
            for (int o = 0; o < out; ++o) {
                const float u =
                    (static_cast<float>(o) + 0.5f) / static_cast<float>(out) * static_cast<float>(in) - 0.5f;
                const float below = std::floor(u);
                const int i = static_cast<int>(below);
                t[static_cast<std::size_t>(o)] = {std::clamp(i, 0, in - 1), std::clamp(i + 1, 0, in - 1),
                                                  static_cast<int>(std::lround((u - below) * 256.0f))};
            }
            return t;
        };
        const std::vector<Tap> xs = taps(ow, w), ys = taps(oh, h);
        auto lerp = [](int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); };
        auto at = [&](int px, int py) {
            return &rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)) *
                         4];
        };
        std::vector<std::uint8_t> out(static_cast<std::size_t>(ow) * static_cast<std::size_t>(oh) * 4);
        for (int gy = 0; gy < oh; ++gy) {
            const Tap& ty = ys[static_cast<std::size_t>(gy)];
            // GL's row gy from the bottom is row oh-1-gy from the top.
            const int r0 = h - 1 - ty.i0, r1 = h - 1 - ty.i1, y = oh - 1 - gy;
            for (int x = 0; x < ow; ++x) {
                const Tap& tx = xs[static_cast<std::size_t>(x)];
                const std::uint8_t *a = at(tx.i0, r0), *b = at(tx.i1, r0), *c = at(tx.i0, r1), *d = at(tx.i1, r1);
                std::uint8_t* o =
                    &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(ow) + static_cast<std::size_t>(x)) *
                         4];
                for (int k = 0; k < 4; ++k)
                    o[k] = static_cast<std::uint8_t>(
                        lerp(lerp(a[k], b[k], tx.weight), lerp(c[k], d[k], tx.weight), ty.weight));
            }
        }
        rgba.swap(out);
    }

    void Upload(GLuint, int width, int height, const std::uint8_t* rgba, int level = 0) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (rgba) SendRows(level, 0, 0, width, height, rgba);
    }

    // RGBA rows from the top into the bound picture at GL's (x, glY), whose rows run from the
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
    static constexpr std::size_t kBandBytes = std::size_t{256} << 10;
    // Rows of an RGBA picture `width` wide in a band, never less than one nor more than it has.
    static int BandRows(int width, int height) {
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        return static_cast<int>(std::clamp<std::size_t>(kBandBytes / row, 1, static_cast<std::size_t>(height)));
    }

    // The flip buffer is as big as the biggest picture ever moved; a screen-sized one
    // would otherwise stay for the whole run.
    void TrimScratch() {
        if (scratch_.capacity() > kKeptScratchBytes) std::vector<std::uint8_t>().swap(scratch_);
    }
    static constexpr std::size_t kKeptScratchBytes = std::size_t{1} << 20;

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

    static bool AllOpaque(const std::uint8_t* rgba, int w, int h) {
        const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        for (std::size_t i = 3; i < n; i += 4)
            if (rgba[i] != 255) return false;
        return true;
    }

    struct PixRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pass pixels, origin bottom left, x1/y1 past the end
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };

    // Whole pixels of a coordinate kept within reach of any target (a corner almost at
    // the camera's plane projects far out).
    static float Reach(float v) { return v > -1e6f ? (v < 1e6f ? v : 1e6f) : -1e6f; }  // NaN: far off
    static int PixelFloor(float v) { return static_cast<int>(std::floor(Reach(v))); }
    static int PixelCeil(float v) { return static_cast<int>(std::ceil(Reach(v))); }

    // Each batch's pixel box, and the whole-alpha box of each untinted single picture with a
    // known opaque core that faces the camera square.
    void FindCovers(const pd::DrawList& list, const Mat4& viewProj) {
        const auto& verts = list.SortedVertices();
        const auto& batches = list.Batches();
        covers_.clear();
        const float W = static_cast<float>(passW_), H = static_cast<float>(passH_);
        // Pixel box of a batch's quads; false when a corner is behind the camera.
        auto box = [&](const pd::DrawList::Batch& b, Vec2* corners, PixRect* out) {
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (std::size_t q = b.firstQuad; q < static_cast<std::size_t>(b.firstQuad) + b.quadCount; ++q)
                for (std::size_t k = 0; k < 4; ++k) {
                    const Vec3& p = verts[q * 4 + k].position;
                    const Vec4 c = viewProj * Vec4{p.x, p.y, p.z, 1.0f};
                    if (!(c.w > 1e-6f)) return false;
                    const Vec2 s{(c.x / c.w + 1.0f) * 0.5f * W, (c.y / c.w + 1.0f) * 0.5f * H};
                    if (corners) corners[k] = s;
                    x0 = std::min(x0, s.x);
                    y0 = std::min(y0, s.y);
                    x1 = std::max(x1, s.x);
                    y1 = std::max(y1, s.y);
                }
            *out = {std::max(0, PixelFloor(x0) - 1), std::max(0, PixelFloor(y0) - 1),
                    std::min(passW_, PixelCeil(x1) + 1), std::min(passH_, PixelCeil(y1) + 1)};
            return true;
        };
        std::size_t last = 0;
        for (std::size_t i = 0; i < batches.size(); ++i) {
            const auto& b = batches[i];
            if (b.quadCount != 1 || b.clipped || !b.material || !b.material->GetShader()) continue;
            auto t = textures_.find(b.texture);
            if (t == textures_.end() || (!t->second.opaque && !cores_.count(b.texture)) ||
                !IsPlainSprite(b, *b.material->GetShader(), verts))
                continue;
            Vec2 px[4];
            PixRect whole, core;
            if (box(b, px, &whole) && CoreOnScreen(b, &verts[static_cast<std::size_t>(b.firstQuad) * 4], px, &core)) {
                covers_.push_back({i, core, t->second.opaque});
                last = i;
            }
        }
        // Only what is drawn before the last cover can be hidden.
        boxes_.assign(covers_.empty() ? 0 : last + 1, PixRect{0, 0, passW_, passH_});
        for (std::size_t i = 0; i < boxes_.size(); ++i)
            if (PixRect r; box(batches[i], nullptr, &r)) boxes_[i] = r;
    }

    // The pixels of a square-on quad whose every sample reads only whole-alpha texels.
    bool CoreOnScreen(const pd::DrawList::Batch& b, const QuadVertex* v, const Vec2 px[4], PixRect* out) const {
        auto it = textures_.find(b.texture);
        if (it == textures_.end()) return false;
        const Tex& t = it->second;
        int c[4] = {0, 0, t.w, t.h};
        if (auto core = cores_.find(b.texture); core != cores_.end())
            std::copy(core->second.begin(), core->second.end(), c);
        else if (!t.opaque) return false;
        // Corners: bottom-left, top-left, top-right, bottom-right; square to the target.
        constexpr float e = 0.01f;
        if (std::fabs(px[0].x - px[1].x) > e || std::fabs(px[2].x - px[3].x) > e || std::fabs(px[0].y - px[3].y) > e ||
            std::fabs(px[1].y - px[2].y) > e || v[0].uv.x != v[1].uv.x || v[2].uv.x != v[3].uv.x ||
            v[0].uv.y != v[3].uv.y || v[1].uv.y != v[2].uv.y)
            return false;
        const float du = v[3].uv.x - v[0].uv.x, dv = v[1].uv.y - v[0].uv.y;
        const float dx = px[3].x - px[0].x, dy = px[1].y - px[0].y;
        if (std::fabs(du) < 1e-6f || std::fabs(dv) < 1e-6f || std::fabs(dx) < 1 || std::fabs(dy) < 1) return false;
        // Texels per pixel sets the level read; a level's texel and the bilinear pair
        // reach 2^level texels further each way.
        const float rho = std::max(std::fabs(du) * static_cast<float>(t.w) / std::fabs(dx),
                                   std::fabs(dv) * static_cast<float>(t.h) / std::fabs(dy));
        int level = 0;
        if (t.mips && rho > 1.0f) level = std::min(15, static_cast<int>(std::ceil(std::log2(std::min(rho, 65536.0f)))));
        const int m = (2 << level) + 1;
        const float u0 = static_cast<float>(c[0] + m) / static_cast<float>(t.w);
        const float u1 = static_cast<float>(c[2] - m) / static_cast<float>(t.w);
        const float v0 = 1.0f - static_cast<float>(c[3] - m) / static_cast<float>(t.h);  // rows run from the top
        const float v1 = 1.0f - static_cast<float>(c[1] + m) / static_cast<float>(t.h);
        if (!(u1 > u0 && v1 > v0)) return false;
        auto X = [&](float u) { return px[0].x + (u - v[0].uv.x) / du * dx; };
        auto Y = [&](float vv) { return px[0].y + (vv - v[0].uv.y) / dv * dy; };
        const float xa = std::min(X(u0), X(u1)), xb = std::max(X(u0), X(u1));
        const float ya = std::min(Y(v0), Y(v1)), yb = std::max(Y(v0), Y(v1));
        *out = {std::max(0, PixelCeil(xa) + 1), std::max(0, PixelCeil(ya) + 1), std::min(passW_, PixelFloor(xb) - 1),
                std::min(passH_, PixelFloor(yb) - 1)};
        return !out->Empty();
    }

    // Pieces of batch `i` left to draw once the covers drawn after it are taken away (and
    // its own cover drawn without blending); false when it is drawn whole as usual.
    bool SplitByCovers(std::size_t i, const pd::DrawList::Batch& b) {
        if (covers_.empty() || i >= boxes_.size()) return false;
        blendParts_.assign(1, boxes_[i]);
        opaqueParts_.clear();
        bool changed = false;
        auto cut = [](std::vector<PixRect>& parts, const PixRect& o, std::vector<PixRect>& tmp) {
            tmp.clear();
            bool any = false;
            for (const PixRect& r : parts) {
                if (r.x1 <= o.x0 || o.x1 <= r.x0 || r.y1 <= o.y0 || o.y1 <= r.y0) {
                    tmp.push_back(r);
                    continue;
                }
                any = true;
                if (r.y0 < o.y0) tmp.push_back({r.x0, r.y0, r.x1, o.y0});
                if (o.y1 < r.y1) tmp.push_back({r.x0, o.y1, r.x1, r.y1});
                const int ya = std::max(r.y0, o.y0), yb = std::min(r.y1, o.y1);
                if (r.x0 < o.x0) tmp.push_back({r.x0, ya, o.x0, yb});
                if (o.x1 < r.x1) tmp.push_back({o.x1, ya, r.x1, yb});
            }
            parts.swap(tmp);
            return any;
        };
        for (const auto& [j, o, whole] : covers_) {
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
        return true;
    }
    static constexpr std::size_t kMaxPieces = 6;

    // The default sprite look with nothing to tint it: the material's own colour white, no
    // picture of its own, every corner white.
    bool IsPlainSprite(const pd::DrawList::Batch& b, const Shader& shader, const std::vector<QuadVertex>& verts) const {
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

    // The plain sprite look of an opaque picture with every corner's alpha whole.
    bool IsOpaqueDraw(const pd::DrawList::Batch& b, const Shader& shader, const std::vector<QuadVertex>& verts) const {
        auto it = textures_.find(b.texture);
        if (it == textures_.end() || !it->second.opaque || shader.Name() != "Sprite") return false;
        // A material's own picture replaces the batch's; its colour may fade the sprite.
        const MaterialProperty* own = b.material->FindProperty("_MainTex");
        if ((own && own->type == PropertyType::Texture && own->texture) || b.material->GetColor("_Color").a < 1.0f)
            return false;
        const std::size_t end = (static_cast<std::size_t>(b.firstQuad) + b.quadCount) * 4;
        for (std::size_t v = static_cast<std::size_t>(b.firstQuad) * 4; v < end && v < verts.size(); ++v)
            if ((verts[v].color >> 24) != 0xFFu) return false;
        return true;
    }

    static bool AnyQuadInView(const pd::DrawList::Batch& b, const std::vector<QuadVertex>& verts,
                              const Mat4& viewProj) {
        const std::size_t end = std::min(verts.size(), (static_cast<std::size_t>(b.firstQuad) + b.quadCount) * 4);
        for (std::size_t q = static_cast<std::size_t>(b.firstQuad) * 4; q + 3 < end; q += 4) {
            // Outside when all four corners lie beyond the same side of the clip volume.
            unsigned outside = 0x3Fu;
            for (std::size_t k = q; k < q + 4; ++k) {
                const Vec3& p = verts[k].position;
                const Vec4 c = viewProj * Vec4{p.x, p.y, p.z, 1.0f};
                unsigned bits = 0;
                if (c.x < -c.w) bits |= 1u;
                if (c.x > c.w) bits |= 2u;
                if (c.y < -c.w) bits |= 4u;
                if (c.y > c.w) bits |= 8u;
                if (c.z < -c.w) bits |= 16u;
                if (c.z > c.w) bits |= 32u;
                outside &= bits;
            }
            if (!outside) return true;
        }
        return false;
    }

    // A point as pixels of the current pass, from its centre (sizes and distances only).
    Vec2 ToPixels(const Vec3& p, const Mat4& viewProj) const {
        Vec4 c = viewProj * Vec4{p.x, p.y, p.z, 1.0f};
        const float w = std::fabs(c.w) > 1e-6f ? c.w : 1.0f;
        return Vec2{c.x / w * 0.5f * static_cast<float>(passW_), c.y / w * 0.5f * static_cast<float>(passH_)};
    }

    // The finest level the driver reads for a batch of a picture with a source: it picks
    // the level nearest log2 of texels per pixel. That ratio is taken as the largest single
    // derivative, which is never more than the driver's, and 0.1 of a level is left spare,
    // so the level said is never coarser than the one read. Only asked where it matters:
    // a picture about to be decoded, or held from a coarser level.
    int LevelDrawn(const pd::DrawList::Batch& b, const std::vector<QuadVertex>& verts, const Mat4& viewProj) const {
        auto it = textures_.find(b.texture);
        if (it == textures_.end()) return 0;
        const Tex& t = it->second;
        if (!t.source || !t.mips || t.filter == FilterMode::Point || (t.gl && t.base == 0)) return 0;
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

    bool HoldsCoarserThan(TextureId id, int level) const {
        auto it = textures_.find(id);
        return it != textures_.end() && it->second.gl && level < it->second.base;
    }

    // A picture drawn at under four fifths of its size in either direction gets its levels.
    void BuildLevelsIfShownSmaller(const pd::DrawList::Batch& b, const std::vector<QuadVertex>& verts,
                                   const Mat4& viewProj) {
        auto it = textures_.find(b.texture);
        if (it == textures_.end() || !it->second.mips || it->second.mipsBuilt || !it->second.gl) return;
        Tex& t = it->second;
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
                    glBindTexture(GL_TEXTURE_2D, t.gl);
                    glGenerateMipmap(GL_TEXTURE_2D);
                    t.mipsBuilt = true;
                    ApplySampling(t);
                    return;
                }
            }
        }
    }

    // The GL name to draw a picture with, bringing it back first if it was released.
    // `level`: the finest level the draw reads (0 when not known).
    GLuint GlTexture(TextureId id, int level = 0) {
        auto it = textures_.find(id == kNoTexture ? white_ : id);
        if (it == textures_.end()) it = textures_.find(white_);
        Tex& t = it->second;
        t.lastDrawn = t.lastShown = frame_;
        // Drawn finer than what it holds: the whole picture, once, rather than a level at a
        // time while it grows on the screen.
        if (t.gl && level < t.base) {
            Grow(it->first, t, !passOnScreen_);
        } else {
            Resident(t, level);
        }
        return t.gl;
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

    void ApplyMaterial(const Program& prog, const Shader& shader, const Material& m) {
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
        (void)shader;
        glActiveTexture(GL_TEXTURE0);
    }

    std::string desc_;
    std::uint32_t next_ = 1;
    std::uint64_t frame_ = 0;
    bool levelsWhenDecoded_ = false;
    // A picture asked to be ready stays as long as the idle release would keep it.
    std::uint64_t idleFrames_ = 120;
    // File-backed pictures held at once before unseen ones make way for new ones: a whole
    // dressing room (background, doll, book, the sets' items) fits.
    std::size_t budget_ = std::size_t{64} << 20;
    static constexpr long long kSmallPicturePixels = 256 * 256;
    static constexpr float kLevelSpare = 0.1f;
    static constexpr std::uint64_t kGrowFrames = 2;
    RenderTargetId screenTarget_ = 0;
    TextureId growingId_ = kNoTexture;  // the picture decoding whole on a thread (Grow)
    bool passOnScreen_ = false;
    // A background or a book spread (3 MB and more) unseen for a quarter of the usual
    // time goes: its screen has closed, and it alone would hold as much as a dozen items.
    static constexpr long long kLargePicturePixels = 768 * 1024;
    static constexpr std::uint64_t kLargeReleaseSooner = 4;
    static constexpr std::uint64_t kReleaseCheckFrames = 15;
    static constexpr std::uint64_t kOnScreenFrames = 2;

    TextureId white_ = kNoTexture;
    ProgramId plain_ = 0;                                      // the default sprite look without its tints
    std::unordered_map<TextureId, std::array<int, 4>> cores_;  // SetOpaqueCore
    std::vector<PixRect> boxes_;                               // per batch of the list drawn now
    struct Cover {
        std::size_t batch;
        PixRect core;  // its whole-alpha pixels
        bool whole;    // the picture is opaque throughout
    };
    std::vector<Cover> covers_;
    std::vector<PixRect> blendParts_, opaqueParts_, tmpParts_;
    std::unordered_map<TextureId, Tex> textures_;
    std::unordered_map<RenderTargetId, Target> targets_;
    std::unordered_map<ProgramId, Program> programs_;
    std::vector<std::uint8_t> scratch_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizeiptr vboCapacity_ = 0;
    std::size_t indexQuads_ = 0;
    bool passActive_ = false;
    int passW_ = 0, passH_ = 0;
};

}  // namespace

std::shared_ptr<RenderBackend> CreateGlBackend() {
    return std::make_shared<GlBackend>();
}

}  // namespace pd
