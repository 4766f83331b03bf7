/*
 * Turns a requested mode into a current GL ES 3 context, on screen through SDL or off screen
 * through EGL, or into an object that only remembers a size. Create fills in missing sizes, builds
 * the matching class and runs its Init; on failure the half-built object is dropped, so the
 * destructors must cope with any stage Init reached. After that, callers draw a frame and call
 * Present once to end it. The contexts are bound to the calling thread, so creation, drawing and
 * destruction belong on the same one. Two independent text parsers sit alongside and write their
 * outputs only on success.
 */
#include "engine/render/GraphicsContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace pd {

// Splits at the first x or X, so "1280x720" gives 1280 and 720. Each half must be consumed to its
// last character: "1x2x3" fails because the second half, "2x3", stops at its x. Spaces and a
// leading plus fail too, since from_chars skips neither.
bool ParseSize(std::string_view text, int* width, int* height) {
    auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    auto a = text.substr(0, x), b = text.substr(x + 1);
    auto ra = std::from_chars(a.data(), a.data() + a.size(), w);
    auto rb = std::from_chars(b.data(), b.data() + b.size(), h);
    if (ra.ec != std::errc{} || ra.ptr != a.data() + a.size() || rb.ec != std::errc{} ||
        rb.ptr != b.data() + b.size() || a.empty() || b.empty())
        return false;
    // Each side must lie in 1 to 16384; from_chars accepts a minus sign, so negatives are turned
    // away here.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    *width = w;
    *height = h;
    return true;
}

// Splits at the first colon, so "2.5:shot.png" gives 2.5 and "shot.png", and later colons stay in
// the file name. Both sides must be non-empty.
bool ParseTimedFile(std::string_view text, float* seconds, std::string* file) {
    auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) return false;
    // strtof needs a terminated string, which a string_view does not promise, hence the copy.
    std::string num(text.substr(0, colon));
    char* end = nullptr;
    float t = std::strtof(num.c_str(), &end);
    // strtof accepts "inf" and "nan" and returns infinity on overflow; the finite check rejects
    // all three.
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
        // The size changes as a pair: if either value is zero or negative, both old values stay.
        if (w > 0 && h > 0) w_ = w, h_ = h;
    }
    std::string Description() const override { return "no rendering"; }

private:
    int w_, h_;
};

// Mesa's GL driver keeps state from a one-time set-up in its own globals; unloading it on
// eglTerminate would orphan that memory (leak checkers flag it). Keeping the loaded
// driver mapped until exit, as any GL program effectively does, leaves it reachable.
void PinLoadedDrivers() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            std::string_view n = info->dlpi_name ? info->dlpi_name : "";
            // The length test keeps the subtraction from wrapping around on short or empty names.
            if (n.size() > 7 && n.substr(n.size() - 7) == "_dri.so")
                static_cast<std::vector<std::string>*>(data)->emplace_back(n);
            return 0;
        },
        &names);
    // RTLD_NOLOAD loads nothing new; it only adds a reference to a library already mapped. The
    // handles are dropped on purpose, since closing them would undo the pin. Opening waits until
    // the walk is over so that the loader is not re-entered from the callback.
    for (const auto& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD);
}

const char* EglErrorName(EGLint e) {
    switch (e) {
        case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
        case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
        case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
        case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
        default: return "EGL error";
    }
}

class HeadlessContext final : public GraphicsContext {
public:
    ~HeadlessContext() override {
        // Deleting the fence needs the context still current, so it comes before the teardown
        // below.
        if (lastFrame_) glDeleteSync(lastFrame_);
        // Left to the process's end: the driver keeps it reachable until then (no leak).
        if (leftToExit_) return;
        if (display_ != EGL_NO_DISPLAY) {
            // A context that is still current is not really destroyed until it is released, so it
            // is unbound first.
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
            eglTerminate(display_);
        }
        eglReleaseThread();
    }

    bool Init(int w, int h, std::string* error) {
        w_ = w;
        h_ = h;
        // With no display given, this asks for the client extensions, and yields null where EGL
        // cannot report them.
        const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!ext || !(std::string_view(ext).find("EGL_MESA_platform_surfaceless") != std::string_view::npos) ||
            !getPlatformDisplay) {
            if (error) *error = "headless: EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
            return false;
        }
        display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
            if (error) *error = std::string("headless: eglInitialize failed: ") + EglErrorName(eglGetError());
            // Resetting the handle tells the destructor that there is no display to terminate.
            display_ = EGL_NO_DISPLAY;
            return false;
        }
        // Must follow eglInitialize, which is what brings the driver into the process.
        PinLoadedDrivers();
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            if (error) *error = "headless: EGL cannot bind the GL ES API";
            return false;
        }
        // Surfaceless drawing needs no config; fall back to the first config if the
        // configless extension is missing.
        EGLConfig config = EGL_NO_CONFIG_KHR;
        const char* dext = eglQueryString(display_, EGL_EXTENSIONS);
        if (!dext || !(std::string_view(dext).find("EGL_KHR_no_config_context") != std::string_view::npos)) {
            const EGLint attrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
            EGLint n = 0;
            // eglChooseConfig can succeed with zero matches, so the count is checked as well.
            if (!eglChooseConfig(display_, attrs, &config, 1, &n) || n < 1) {
                if (error) *error = "headless: no EGL config for GL ES 3";
                return false;
            }
        }
        const EGLint ctxAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, ctxAttrs);
        if (context_ == EGL_NO_CONTEXT) {
            if (error)
                *error = std::string("headless: cannot create a GL ES 3 context: ") + EglErrorName(eglGetError());
            return false;
        }
        // With no surface bound there is no usable default framebuffer; drawing has to target a
        // framebuffer object.
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            if (error) *error = std::string("headless: eglMakeCurrent failed: ") + EglErrorName(eglGetError());
            return false;
        }
        return true;
    }

    RenderMode Mode() const override { return RenderMode::Headless; }
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    // Nothing shows the frame, so nothing paces the loop: without a limit the software
    // driver queues frame after frame, each holding its own copies of vertices and state
    // (about a hundred megabytes on the dressing screen). One frame may draw while the
    // next is built.
    void Present() override {
        // Frame 1 stores its fence and returns without waiting. Frame 2 creates its own fence,
        // waits for that of frame 1, deletes it and takes its place, so the wait is always one
        // frame behind.
        GLsync frame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        if (lastFrame_) {
            // The timeout is in nanoseconds, so a stalled driver holds the loop for one second at
            // most per frame.
            glClientWaitSync(lastFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64{1000000000});
            glDeleteSync(lastFrame_);
        }
        lastFrame_ = frame;
    }
    void LeaveToProcessExit() override {
        // Waits for all queued GL work, because the destructor will then skip the EGL teardown.
        if (context_ != EGL_NO_CONTEXT) glFinish();
        leftToExit_ = true;
    }
    void SetVSync(bool) override {}
    void Resize(int w, int h) override {
        if (w > 0 && h > 0) w_ = w, h_ = h;
    }
    std::string Description() const override { return "EGL surfaceless"; }

private:
    GLsync lastFrame_ = nullptr;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    bool leftToExit_ = false;
    int w_ = 0, h_ = 0;
};

// Keeps no size of its own: SDL owns the window, which the user can resize at any time, so Width
// and Height ask for it on each call.
class WindowContext final : public GraphicsContext {
public:
    ~WindowContext() override {
        // Released in reverse order of creation, each step only if Init got that far.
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
        // These attributes shape both the window's pixel format and the context, so they must be
        // set before SDL_CreateWindow.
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
        // The swap interval applies to the current context, so this has to come after
        // SDL_GL_MakeCurrent.
        SetVSync(o.vsync);
        return true;
    }

    RenderMode Mode() const override { return RenderMode::Window; }
    int Width() const override {
        int w = 0, h = 0;
        // Reports pixels rather than window units: on a display scaled by two, a window 1280 wide
        // can report 2560.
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
        // Takes window units, so on a scaled display Width may afterwards differ from the w passed
        // here.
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
    // Width and height fall back separately: a width of 800 with height 0 keeps 800 and takes the
    // default height. RenderMode::None shares the headless defaults.
    int w = o.width > 0 ? o.width : (headless ? kDefaultHeadlessWidth : kDefaultWindowWidth);
    int h = o.height > 0 ? o.height : (headless ? kDefaultHeadlessHeight : kDefaultWindowHeight);
    switch (o.mode) {
        case RenderMode::None: return std::make_unique<NoContext>(w, h);
        case RenderMode::Headless: {
            auto c = std::make_unique<HeadlessContext>();
            // Init has already written the reason to error, if one was given; returning destroys
            // c, which releases whatever was acquired.
            if (!c->Init(w, h, error)) return nullptr;
            return c;
        }
        case RenderMode::Window: {
            auto c = std::make_unique<WindowContext>();
            if (!c->Init(o, w, h, error)) return nullptr;
            return c;
        }
    }
    // Reached only if mode holds a value outside the cases above.
    return nullptr;
}

}  // namespace pd
