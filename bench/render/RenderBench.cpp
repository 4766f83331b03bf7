// 2,000 sprites in three sorting layers drawn through the engine (scene objects, sort,
// batch, GL backend), against the same quads drawn by a hand-written batched GL loop in
// the same run, and the floor (one full-screen blended textured quad). Prints the ratios of
// the medians of the repetitions and the engine's heap allocations per frame once warm.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "bench/common/Floor.h"
#include "bench/common/Medians.h"
#include "bench/common/SpriteScene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Png.h"
#include "tests/util/AllocCounter.h"

namespace {

// The sprite count and layer names come from the shared scene. The hand-written loop sizes its
// index buffer from the count and takes sprite i to be in layer i % 3, so both must keep matching
// what the scene builds.
constexpr int kSprites = pd::bench::kSceneSprites;
// The scene, the hand-written loop's colour buffer and the floor all take this size, so their
// times compare the same number of pixels.
constexpr int kW = 540, kH = 960;
const char* const* const kLayers = pd::bench::kSceneLayers;

// Only scene owns anything. renderer and sprites point into it, so they dangle once main resets
// it, and no benchmark may run after that.
struct Env {
    std::unique_ptr<pd::bench::SpriteScene> scene;
    pd::Renderer* renderer = nullptr;
    std::vector<pd::SpriteRenderer*> sprites;
    bool ok = false;
};

// Builds the scene on the first call and hands the same one to every benchmark. made is set before
// the attempt, so a failure is not retried: ok stays false, and each benchmark tests it and skips
// with an error.
Env& Shared() {
    static Env e;
    static bool made = false;
    if (made) return e;
    made = true;
    e.scene = pd::bench::SpriteScene::Make(std::filesystem::path(PD_SOURCE_ASSETS) / "Shaders", kW, kH);
    if (!e.scene) return e;
    e.renderer = e.scene->renderer.get();
    e.sprites = e.scene->sprites;
    e.ok = true;
    return e;
}

void EngineFrame(benchmark::State& state) {
    Env& e = Shared();
    if (!e.ok) {
        state.SkipWithError("no headless GL");
        return;
    }
    for (int i = 0; i < 5; ++i) e.renderer->RenderFrame();  // warm: buffers grown
    // Waits for the warm frames to finish on the GPU, so their leftover work is not timed in the
    // first iteration.
    glFinish();
    long long frames = 0;
    // Armed after the warm frames, so the buffers they grew are not counted, and disarmed right
    // after the loop, before the counters below are filled in.
    pd::test::ArmAllocCounter(true);
    for (auto _ : state) {
        e.renderer->RenderFrame();
        // GL calls may only queue work. Waiting here makes each iteration cover the drawing
        // itself.
        glFinish();
        ++frames;
    }
    pd::test::ArmAllocCounter(false);
    // Averaged over the timed frames only: 50 allocations in 1,000 frames give 0.05. With no
    // frames it reports 0 and does not divide.
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(pd::test::AllocCount()) / static_cast<double>(frames) : 0;
    state.counters["batches"] = e.renderer->Stats().batches;
    state.counters["quads"] = e.renderer->Stats().quads;
}

// The same frame with every sprite moving (matrices recomputed each frame).
void EngineFrameMoving(benchmark::State& state) {
    Env& e = Shared();
    if (!e.ok) {
        state.SkipWithError("no headless GL");
        return;
    }
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        for (auto* s : e.sprites) {
            pd::Vec3 p = s->transform()->localPosition();
            // Drifts right by 0.01 and wraps by 32 once past 16: 15.995 goes to 16.005, then to
            // about -15.995. Sprites therefore stay near the same range however many iterations
            // run. The moves are not undone, so whatever runs later in this process sees the
            // shifted scene.
            p.x += (p.x > 16 ? -32.0f : 0.01f);
            s->transform()->SetLocalPosition(p);
        }
        e.renderer->RenderFrame();
        glFinish();
    }
    benchmark::DoNotOptimize(t);
}

// The attribute locations 0, 1 and 2 must match the glVertexAttribPointer calls in HandWrittenGl.
// Positions arrive in world space, so the view-projection matrix is the only transform.
const char* const kVs = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() { v_uv = a_uv; v_color = a_color; gl_Position = u_viewProj * vec4(a_position, 1.0); }
)";
const char* const kFs = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv) * v_color; }
)";

// Needs a current GL context. The caller owns the returned program and deletes it.
GLuint CompileProgram() {
    auto sh = [](GLenum k, const char* src) {
        GLuint s = glCreateShader(k);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint p = glCreateProgram();
    glAttachShader(p, sh(GL_VERTEX_SHADER, kVs));
    glAttachShader(p, sh(GL_FRAGMENT_SHADER, kFs));
    glLinkProgram(p);
    return p;
}

// What a programmer would write by hand: quads already in world space and sorted, one
// buffer upload and one draw per texture each frame.
void HandWrittenGl(benchmark::State& state) {
    Env& e = Shared();
    if (!e.ok) {
        state.SkipWithError("no headless GL");
        return;
    }
    // Same quads, same order the engine draws them in.
    pd::Camera* cam = e.renderer->Cameras().front();
    // The view, the sort and the batches are worked out once, before timing, so the loop below
    // pays only for upload and drawing.
    pd::RenderView view = cam->MakeView();
    pd::DrawList list;
    int rank[3];
    // Sprite i is submitted with the rank of layer i % 3, so sprite 7 gets the rank of kLayers[1].
    for (int l = 0; l < 3; ++l) rank[l] = e.renderer->GetSortingLayers().Rank(kLayers[l]);
    for (std::size_t i = 0; i < e.sprites.size(); ++i) e.sprites[i]->Submit(view, list, rank[i % 3]);
    list.Build(e.renderer->DefaultMaterial().get());
    std::vector<pd::QuadVertex> verts = list.SortedVertices();
    // first and count are in indices, six to a quad: a batch of 5 quads starting at quad 10
    // becomes first 60, count 30.
    struct Run {
        GLuint tex;
        GLsizei first, count;
    };
    std::vector<Run> runs;
    std::vector<GLuint> texGl(3);
    glGenTextures(3, texGl.data());
    std::map<pd::TextureId, GLuint> texOf;
    for (int l = 0; l < 3; ++l) {
        std::vector<std::uint8_t> px(32 * 32 * 4, 0);
        for (int i = 0; i < 32 * 32; ++i) {
            // Texture l has only channel l lit, so the three are red, green and blue. The two
            // leftmost columns are transparent and the rest have alpha 230. For l = 1 and i = 33,
            // byte 133 is 255 and alpha byte 135 is 0, since 33 % 32 is 1.
            px[static_cast<std::size_t>(i * 4 + l)] = 255;
            px[static_cast<std::size_t>(i * 4 + 3)] = (i % 32 < 2) ? 0 : 230;
        }
        glBindTexture(GL_TEXTURE_2D, texGl[static_cast<std::size_t>(l)]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // Drawn smaller than authored, like the engine's pictures: the nearest level only.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Ties the engine's texture id to the copy made here, so the batches can be replayed with
        // these textures. Sprites 0, 1 and 2 stand for the three textures; an id outside them
        // would come out of the map as texture 0.
        texOf[e.sprites[static_cast<std::size_t>(l)]->sprite()->GetTexture()->Id()] =
            texGl[static_cast<std::size_t>(l)];
    }
    for (const auto& b : list.Batches())
        runs.push_back(
            {texOf[b.texture], static_cast<GLsizei>(b.firstQuad * 6), static_cast<GLsizei>(b.quadCount * 6)});

    GLuint prog = CompileProgram();
    GLint vpLoc = glGetUniformLocation(prog, "u_viewProj");
    GLint texLoc = glGetUniformLocation(prog, "_MainTex");
    GLuint fbo, color, vao, vbo, ibo;
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    std::vector<std::uint32_t> idx(static_cast<std::size_t>(kSprites) * 6);
    for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(kSprites); ++q) {
        // Quad q uses vertices 4q to 4q + 3 as two triangles sharing a diagonal: quad 2 gives 8,
        // 9, 10 and 8, 10, 11.
        std::uint32_t b = q * 4, *o = &idx[q * 6];
        o[0] = b;
        o[1] = b + 1;
        o[2] = b + 2;
        o[3] = b;
        o[4] = b + 2;
        o[5] = b + 3;
    }
    glGenVertexArrays(1, &vao);
    // Bound before the index buffer, because the vertex array records that binding. The array
    // buffer binding is not recorded as such; each attribute pointer captures it when set, so vbo
    // must be bound before those calls.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(pd::QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(pd::QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(pd::QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    // Four bytes, normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(pd::QuadVertex, color)));
    const auto bytes = static_cast<GLsizeiptr>(verts.size() * sizeof(pd::QuadVertex));

    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, kW, kH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);  // 2D: colour only, as the engine's screen
        glEnable(GL_BLEND);
        // Alpha has its own factors so the target stays opaque: source alpha a over the cleared 1
        // gives a + (1 - a) = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(prog);
        glUniformMatrix4fv(vpLoc, 1, GL_FALSE, view.viewProjection.m);
        glUniform1i(texLoc, 0);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // The vertices never change, yet they are uploaded every frame so that the upload is part
        // of the measured cost.
        glBufferData(GL_ARRAY_BUFFER, bytes, verts.data(), GL_STREAM_DRAW);
        for (const auto& r : runs) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, r.tex);
            // The last argument is a byte offset into the index buffer, four bytes an index: first
            // 60 becomes 240.
            glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(r.first) * 4));
        }
        glBindVertexArray(0);
        glFinish();
    }
    state.counters["batches"] = static_cast<double>(runs.size());
    // The function runs again for each repetition in the same context, so it deletes the objects
    // it made for itself.
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(3, texGl.data());
    glDeleteProgram(prog);
}

// The floor: one full-screen blended textured quad, flushed and waited for.
void FloorQuad(benchmark::State& state) {
    Env& e = Shared();
    if (!e.ok) {
        state.SkipWithError("no headless GL");
        return;
    }
    pd::bench::FloorFrame floor(kW, kH);
    if (!floor.ok()) {
        state.SkipWithError("floor did not set up");
        return;
    }
    for (auto _ : state) floor.Draw();
}

}  // namespace

// main looks the medians up by these function names, so a rename has to be made there too. The
// moving benchmark comes last, so in registration order the others measure the scene before its
// sprites are shifted.
BENCHMARK(FloorQuad)->Unit(benchmark::kMicrosecond)->MinTime(0.3)->Repetitions(5);
BENCHMARK(HandWrittenGl)->Unit(benchmark::kMicrosecond)->MinTime(0.3)->Repetitions(5);
BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.3)->Repetitions(5);
BENCHMARK(EngineFrameMoving)->Unit(benchmark::kMicrosecond)->MinTime(0.3)->Repetitions(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    pd::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double floor = reporter.MedianNs("FloorQuad"), hand = reporter.MedianNs("HandWrittenGl"),
                 engine = reporter.MedianNs("EngineFrame"), moving = reporter.MedianNs("EngineFrameMoving");
    std::printf("\nratios of the medians of %d repetitions, real time:\n", reporter.Repetitions("EngineFrame"));
    // Both medians must be positive, which avoids dividing by zero when a benchmark was filtered
    // out or skipped. 1,300 us against 1,000 us prints 1.300, just within the goal. The goal is
    // only printed; the exit status does not depend on it.
    if (hand > 0 && engine > 0) std::printf("  engine / hand-written: %.3f (goal <= 1.3)\n", engine / hand);
    if (hand > 0 && moving > 0) std::printf("  engine, all sprites moving / hand-written: %.3f\n", moving / hand);
    if (floor > 0)
        for (auto [what, t] : {std::pair{"hand-written", hand}, {"engine", engine}, {"engine, moving", moving}})
            if (t > 0) std::printf("  2,000 sprites, %-15s / floor: %.2fx\n", what, t / floor);
    // Tears the scene down inside main instead of leaving it to static destruction at exit. The
    // world is cleared first, while the scene and its renderer still exist.
    Env& e = Shared();
    if (e.scene && e.scene->world) e.scene->world->Clear();
    e.scene.reset();
    benchmark::Shutdown();
    return 0;
}
