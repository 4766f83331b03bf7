#include "engine/render/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>

namespace pd {
namespace {

// Mesa's GL driver keeps state from a one-time set-up in its own globals; unloading it on
// eglTerminate would orphan that memory (leak checkers flag it). Keeping the loaded
// driver mapped until exit, as any GL program effectively does, leaves it reachable.
void PinLoadedDrivers() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            std::string_view n = info->dlpi_name ? info->dlpi_name : "";
            if (n.size() > 7 && n.substr(n.size() - 7) == "_dri.so")
                static_cast<std::vector<std::string>*>(data)->emplace_back(n);
            return 0;
        },
        &names);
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
        if (lastFrame_) glDeleteSync(lastFrame_);
        // Left to the process's end: the driver keeps it reachable until then (no leak).
        if (leftToExit_) return;
        if (display_ != EGL_NO_DISPLAY) {
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
            eglTerminate(display_);
        }
        eglReleaseThread();
    }

    bool Init(int w, int h, std::string* error) {
        w_ = w;
        h_ = h;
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
            display_ = EGL_NO_DISPLAY;
            return false;
        }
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
        GLsync frame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        if (lastFrame_) {
            glClientWaitSync(lastFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64{1000000000});
            glDeleteSync(lastFrame_);
        }
        lastFrame_ = frame;
    }
    void LeaveToProcessExit() override {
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

}  // namespace

std::unique_ptr<GraphicsContext> CreateHeadlessContext(int width, int height, std::string* error) {
    auto c = std::make_unique<HeadlessContext>();
    if (!c->Init(width, height, error)) return nullptr;
    return c;
}

}  // namespace pd
