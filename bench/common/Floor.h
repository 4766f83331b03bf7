/*
 * Provides three millisecond clocks and a small GL scene to time with them. FloorFrame creates its
 * program, textures, framebuffer and vertex data once in the constructor, so that Draw holds only
 * the cost of a frame. The caller needs a current GL context for the object's whole life, and
 * should check ok() before trusting a measurement. The clocks have no useful zero: take a reading
 * before and after the work and subtract.
 */
#pragma once
// The floor every screen is measured against: the least a frame can be, one full-screen
// blended textured quad drawn into an offscreen colour target, then flushed and waited for.
// Raw GL in whatever context is current, so it can run between a screen's frames in the
// same context (the engine sets all the state it needs at the start of each pass).
#include <GLES3/gl3.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace pd::bench {

// CPU time of the whole process (the GL driver's raster threads included), in ms.
inline double ProcessCpuMs() {
    // Seconds and nanoseconds are joined into one figure: 2 s and 500,000,000 ns give 2500 ms.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// CPU time of the calling thread alone, in ms.
inline double ThreadCpuMs() {
    // Call it on the same thread before and after the work, since each thread has its own count.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Uses the steady clock, so a change of the system time cannot bend a measured interval.
inline double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class FloorFrame {
public:
    FloorFrame(int width, int height) : w_(width), h_(height) {
        const char* vs = R"(#version 300 es
layout(location = 0) in vec2 a_position;
out vec2 v_uv;
void main() { v_uv = a_position * 0.5 + 0.5; gl_Position = vec4(a_position, 0.0, 1.0); }
)";
        const char* fs = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_tex;
out vec4 fragColor;
void main() { fragColor = texture(u_tex, v_uv); }
)";
        // Compile errors are not looked at here: a shader that failed to compile makes the link
        // fail, and ok_ picks that up.
        auto sh = [](GLenum k, const char* src) {
            GLuint s = glCreateShader(k);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            return s;
        };
        GLuint v = sh(GL_VERTEX_SHADER, vs), f = sh(GL_FRAGMENT_SHADER, fs);
        prog_ = glCreateProgram();
        glAttachShader(prog_, v);
        glAttachShader(prog_, f);
        // Takes effect only at the next link, so it has to come before glLinkProgram.
        glBindAttribLocation(prog_, 0, "a_position");
        glLinkProgram(prog_);
        // The shaders stay attached, so GL frees them only when the program goes.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(prog_, GL_LINK_STATUS, &ok);
        ok_ = ok != 0;

        // A screen-sized picture with soft alpha, so blending does real work.
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_) * 4);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                std::uint8_t* p =
                    &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)) * 4];
                p[0] = static_cast<std::uint8_t>(x);
                p[1] = static_cast<std::uint8_t>(y);
                p[2] = static_cast<std::uint8_t>(x ^ y);
                // Alpha runs from 200 to 255: at x 100, y 50 the sum 150 leaves 38, giving 238.
                // The colour bytes simply wrap at 256.
                p[3] = static_cast<std::uint8_t>(200 + (x + y) % 56);
            }
        glGenTextures(1, &tex_);
        glBindTexture(GL_TEXTURE_2D, tex_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // The default minifying filter wants mipmaps; with a single level the texture would be
        // incomplete and not sample the picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        // Null data only reserves storage; Draw clears it before blending.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        ok_ = ok_ && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);

        // Two triangles covering clip space from -1 to 1, which the vertex shader maps to texture
        // coordinates 0 to 1.
        const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(1, &vbo_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // Records the bound buffer in the vertex array, so Draw needs to bind only vao_.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindVertexArray(0);
        texLoc_ = glGetUniformLocation(prog_, "u_tex");
    }
    // Needs the context that made these objects to be current.
    ~FloorFrame() {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &color_);
        glDeleteTextures(1, &tex_);
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteProgram(prog_);
    }
    // A copy would delete the same GL names twice.
    FloorFrame(const FloorFrame&) = delete;
    FloorFrame& operator=(const FloorFrame&) = delete;

    bool ok() const { return ok_; }

    // Sets the state it depends on, as other drawing may have run in between, and does not put the
    // old state back: its framebuffer stays bound and blending stays on.
    void Draw() {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, w_, h_);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glClearColor(1.0f, 0.95f, 0.89f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        // Alpha has its own factors so the target stays opaque: over a cleared alpha of 1, a
        // source alpha a gives a + (1 - a) = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(prog_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex_);
        glUniform1i(texLoc_, 0);
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
        glUseProgram(0);
        glFlush();
        // Blocks until the drawing is done; without it a timer would catch little more than the
        // queuing of commands.
        glFinish();
    }

private:
    int w_, h_;
    bool ok_ = false;
    GLuint prog_ = 0, tex_ = 0, color_ = 0, fbo_ = 0, vao_ = 0, vbo_ = 0;
    GLint texLoc_ = -1;
};

}  // namespace pd::bench
