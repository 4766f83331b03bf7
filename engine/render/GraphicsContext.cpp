/*
 * Reads size and timed-file options from text, and builds the drawing context that ContextOptions
 * asks for. Create settles the size first, then picks by mode: an object that only remembers its
 * size, the EGL context from CreateHeadlessContext, or an SDL window. The window object starts
 * empty and is filled by Init; when Init stops partway, the destructor takes down just the parts
 * that were made. Both parsers write their outputs only after the whole text has passed.
 */
#include "engine/render/GraphicsContext.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/HeadlessContext.h"

namespace pd {

bool ParseSize(std::string_view text, int* width, int* height) {
    auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    auto a = text.substr(0, x), b = text.substr(x + 1);
    auto ra = std::from_chars(a.data(), a.data() + a.size(), w);
    auto rb = std::from_chars(b.data(), b.data() + b.size(), h);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointers are compared too: "540x960p" yields 960 but stops at the p and is refused. A number
    // too big for int fails through ec.
    if (ra.ec != std::errc{} || ra.ptr != a.data() + a.size() || rb.ec != std::errc{} ||
        rb.ptr != b.data() + b.size() || a.empty() || b.empty())
        return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    *width = w;
    *height = h;
    return true;
}

bool ParseTimedFile(std::string_view text, float* seconds, std::string* file) {
    auto colon = text.find(':');
    // Only the first colon splits the text, so the file name may hold more of them.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) return false;
    // strtof needs a terminated string, which a string_view does not promise.
    std::string num(text.substr(0, colon));
    char* end = nullptr;
    float t = std::strtof(num.c_str(), &end);
    // strtof accepts "inf" and "nan", and nan would pass the t < 0 test, so isfinite is needed as
    // well.
    if (end != num.c_str() + num.size() || !std::isfinite(t) || t < 0) return false;
    *seconds = t;
    *file = std::string(text.substr(colon + 1));
    return true;
}

namespace {

class NoContext final : public GraphicsContext {
public:
    NoContext(int w, int h) : w_(w), h_(h) {}
    RenderMode Mode() const override { return RenderMode::None; }
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    void Present() override {}
    void SetVSync(bool) override {}
    void Resize(int w, int h) override {
        if (w > 0 && h > 0) w_ = w, h_ = h;
    }
    std::string Description() const override { return "no rendering"; }

private:
    int w_, h_;
};

class WindowContext final : public GraphicsContext {
public:
    // Undoes Init in reverse: the GL context goes before its window, and the window before the
    // video subsystem.
    ~WindowContext() override {
        if (gl_) SDL_GL_DeleteContext(gl_);
        if (window_) SDL_DestroyWindow(window_);
        if (inited_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Init(const ContextOptions& o, int w, int h, std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (error) *error = std::string("window: SDL video failed: ") + SDL_GetError();
            return false;
        }
        inited_ = true;
        // SDL reads these attributes when the window and context are made, so they must be set
        // before SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            if (error) *error = std::string("window: cannot open: ") + SDL_GetError();
            return false;
        }
        gl_ = SDL_GL_CreateContext(window_);
        if (!gl_) {
            if (error) *error = std::string("window: no GL ES 3 context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window_, gl_);
        SetVSync(o.vsync);
        return true;
    }

    RenderMode Mode() const override { return RenderMode::Window; }
    int Width() const override {
        int w = 0, h = 0;
        // Asked afresh on each call, in pixels: on a display scaled by 2, a window 540 units wide
        // reports 1080.
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return w;
    }
    int Height() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return h;
    }
    void Present() override { SDL_GL_SwapWindow(window_); }
    void SetVSync(bool on) override { SDL_GL_SetSwapInterval(on ? 1 : 0); }
    void Resize(int w, int h) override {
        if (w > 0 && h > 0) SDL_SetWindowSize(window_, w, h);
    }
    std::string Description() const override { return "SDL2 window"; }
    SDL_Window* NativeWindow() const override { return window_; }

private:
    bool inited_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
};

}  // namespace

std::unique_ptr<GraphicsContext> GraphicsContext::Create(const ContextOptions& o, std::string* error) {
    const bool headless = o.mode != RenderMode::Window;
    // Each side falls back alone: width 800 with no height gives 800x960 in a window.
    // RenderMode::None shares the headless defaults.
    int w = o.width > 0 ? o.width : (headless ? kDefaultHeadlessWidth : kDefaultWindowWidth);
    int h = o.height > 0 ? o.height : (headless ? kDefaultHeadlessHeight : kDefaultWindowHeight);
    switch (o.mode) {
        case RenderMode::None: return std::make_unique<NoContext>(w, h);
        case RenderMode::Headless: return CreateHeadlessContext(w, h, error);
        case RenderMode::Window: {
            auto c = std::make_unique<WindowContext>();
            if (!c->Init(o, w, h, error)) return nullptr;
            return c;
        }
    }
    return nullptr;
}

}  // namespace pd
