#pragma once
// Where drawing happens: a portrait SDL2 window with a GL ES 3 context, an offscreen EGL
// context on Mesa's surfaceless platform (no display needed), or nothing at all.
#include <memory>
#include <string>
#include <string_view>

struct SDL_Window;

namespace pd {

enum class RenderMode {
    Window,    // default
    Headless,  // --headless
    None,      // --no-render: the null backend
};

struct ContextOptions {
    RenderMode mode = RenderMode::Window;
    int width = 0;   // 0: 540 in a window, 1080 headless
    int height = 0;  // 0: 960 in a window, 1920 headless
    std::string title = "Paper Doll Tales";
    bool vsync = true;
};

inline constexpr int kDefaultWindowWidth = 540;
inline constexpr int kDefaultWindowHeight = 960;
inline constexpr int kDefaultHeadlessWidth = 1080;
inline constexpr int kDefaultHeadlessHeight = 1920;

// "540x960" -> 540, 960. False (outputs untouched) for anything else or sizes outside
// 1..16384.
bool ParseSize(std::string_view text, int* width, int* height);
// "2.5:shots/a.png" -> 2.5, "shots/a.png" (--screenshot and --dump). False for a missing
// or negative time, or an empty file name.
bool ParseTimedFile(std::string_view text, float* seconds, std::string* file);

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;
    virtual RenderMode Mode() const = 0;
    // Drawable size in pixels (window: follows the user's resizing).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Shows the frame (window) or finishes it (headless).
    virtual void Present() = 0;
    virtual void SetVSync(bool on) = 0;
    // Asks for a new size: headless and no-render take it at once, a window asks the
    // window manager (Width/Height tell what it got).
    virtual void Resize(int width, int height) = 0;
    virtual std::string Description() const = 0;
    // The program is ending: waits for the GPU's last work and leaves the context for the
    // process's end to reclaim, as tearing it down makes the driver wait for nothing
    // (seconds on a software rasteriser). The context must not be used afterwards.
    virtual void LeaveToProcessExit() {}
    // The SDL window in window mode (for input and events); null otherwise.
    virtual SDL_Window* NativeWindow() const { return nullptr; }

    // Creates the context; on failure returns null and says why in one line.
    static std::unique_ptr<GraphicsContext> Create(const ContextOptions& options, std::string* error);
};

}  // namespace pd
