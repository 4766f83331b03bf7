#pragma once
// The drawing service the scene talks to. Scene objects (cameras, sprite renderers,
// canvases, particles) keep their own state; once a frame the renderer walks the
// cameras in depth order and draws what each one sees through the backend (GL ES 3, or
// the null backend when nothing is drawn).
//
// One renderer per world: it joins the world as a service (Attach), finds itself from
// components through Renderer::Of(world()), and draws in the frame's render phase.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/BackdropHold.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace pd {

class Camera;
class GameObject;
class SpriteRenderer;

// A picture being baked (Renderer::StartBake). `result` is usable once Done().
struct SpriteBake {
    std::shared_ptr<const Sprite> source;
    std::shared_ptr<const Material> material;
    std::shared_ptr<RenderTexture> target;
    std::shared_ptr<Sprite> result;
    Color clear;
    int nextRow = 0;  // rows below it are drawn
    bool Done() const { return target && nextRow >= target->Height(); }
};

inline constexpr const char* kDefaultShaderName = "Sprite";
// A picture loaded from a file and not drawn for this many frames gives back its memory
// until it is drawn again (a closed screen's pictures; items seen only in page captures).
inline constexpr int kIdleFramesBeforeRelease = 120;

class Renderer : public WorldService {
public:
    // Draws through the context: GL for a window or headless context, the null backend
    // for RenderMode::None. The context must outlive the renderer.
    Renderer(GraphicsContext& context, std::filesystem::path resourcesDir);
    // No context: the null backend with a screen of the given size (logic tests).
    Renderer(int screenWidth, int screenHeight, std::filesystem::path resourcesDir);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer of a world; null if it has none.
    static Renderer* Of(const World& world);

    // Joins the world's frame (drawing in its render phase) and picks up the cameras and
    // sprite renderers already running there.
    void Attach(World& world);
    void Detach();
    // When true (the default) the render phase also shows the frame in the window.
    void SetPresentEachFrame(bool on) { presentEachFrame_ = on; }

    RenderBackend& Backend() { return *backend_; }
    bool IsNull() const { return backend_->IsNull(); }

    // ---- screen
    int ScreenWidth() const { return screenW_; }
    int ScreenHeight() const { return screenH_; }
    // Headless and no-render: takes the size now. A window follows the user instead.
    void SetScreenSize(int width, int height);
    // Called with the new size whenever the screen changes size. Returns an id for
    // RemoveScreenSizeListener.
    int AddScreenSizeListener(std::function<void(int width, int height)> listener);
    void RemoveScreenSizeListener(int id);

    // ---- resources (paths have no extension: "Art/Dolls/Doll01/body")
    const std::filesystem::path& ResourcesDir() const { return resourcesDir_; }
    void SetResourcesDir(std::filesystem::path dir) { resourcesDir_ = std::move(dir); }
    // <resources>/<path>.png, shared while anyone holds it. Null (error logged, naming
    // the file) if missing or broken.
    std::shared_ptr<Texture> LoadTexture(std::string_view resourcePath);
    // Any PNG file on disk (saved photographs); not cached.
    std::shared_ptr<Texture> LoadTextureFile(const std::filesystem::path& file, std::string* error = nullptr);
    // A picture about to be shown, back in memory now if it was given back while unseen
    // (see kIdleFramesBeforeRelease), so the frame that first draws it does not stall.
    void Prefetch(const Texture& texture) { backend_->Prefetch(texture.Id()); }
    // What kept a picture ready has closed: unless a camera drew it in the last `frames`
    // frames, it gives its memory back now rather than after kIdleFramesBeforeRelease.
    void GiveBack(const Texture& texture, int frames) { backend_->GiveBack(texture.Id(), frames); }
    // Whether a camera drew the picture in the last `frames` frames.
    bool ShownWithin(const Texture& texture, int frames) const { return backend_->ShownWithin(texture.Id(), frames); }
    // The picture's pixels are also in this PNG file (a photograph just saved): while no
    // screen shows it, it gives its memory back and comes back from the file when drawn.
    void BackWithFile(const Texture& texture, const std::filesystem::path& file);
    // rgbaTopDown: width * height * 4 bytes, or empty for a transparent picture.
    std::shared_ptr<Texture> CreateTexture(int width, int height, std::span<const std::uint8_t> rgbaTopDown = {},
                                           std::string name = {});
    // A blank picture of one byte a pixel, drawn white with that byte as alpha (glyph pages).
    std::shared_ptr<Texture> CreateCoverageTexture(int width, int height, std::string name = {});
    // The whole picture with its sidecar <path>.sprite.json ({"ppu":32,"pivot":[0.5,0.5]};
    // defaults ppu 32, pivot centre; "covers":true for a large, mostly opaque picture that
    // hides much of what lies behind it, which is then not drawn; "pieces":[[x,y,w,h],...] for a
    // frame whose clear middle is then not drawn). Shared while anyone
    // holds it.
    std::shared_ptr<Sprite> LoadSprite(std::string_view resourcePath);
    // depthBits 0, 16 or 24. Null if the size is out of range or the GPU refuses.
    std::shared_ptr<RenderTexture> CreateRenderTexture(int width, int height, int depthBits, std::string name = {});
    // <resources>/<path>.json: {"width":1280,"height":720,"depth":24}; one shared
    // object per path, like any asset.
    std::shared_ptr<RenderTexture> LoadRenderTexture(std::string_view resourcePath);

    // Shaders/<name>.vert and .frag; a missing or broken shader logs the file and its
    // problem and draws with the default sprite shader instead.
    std::shared_ptr<Shader> FindShader(std::string_view name);
    // A new material of that shader.
    std::shared_ptr<Material> CreateMaterial(std::string_view shaderName);
    // <resources>/<path>.json:
    //   {"shader":"S_Opacity","floats":{"_Opacity":1},"ints":{},"colors":{"_Color":"#FFFFFFFF"},
    //    "vectors":{},"textures":{"_MainTex":"Art/Hand/skin0"}}
    // One shared material per path (setting a value shows on every user). Null on error.
    std::shared_ptr<Material> LoadMaterial(std::string_view resourcePath);
    // What sprite renderers draw with when they have no material of their own.
    const std::shared_ptr<Material>& DefaultMaterial() const { return defaultMaterial_; }

    // Resources by kind, for the loader of templates: "Sprite", "Texture", "Material",
    // "RenderTexture", "Shader". Null with `error` set when it cannot load.
    std::shared_ptr<void> LoadResource(std::string_view kind, std::string_view path, std::string* error = nullptr);

    SortingLayers& GetSortingLayers() { return sortingLayers_; }
    const SortingLayers& GetSortingLayers() const { return sortingLayers_; }

    // ---- drawing
    // Every active camera in depth order into its target, then the overlay pass.
    void RenderFrame();
    // One camera now, into its target texture or the screen (Camera::Render).
    void RenderCamera(Camera& camera);
    // Shows the screen in the window (headless: finishes the frame).
    void Present();
    // The sprite drawn once through `material` into a picture of the sprite's own size,
    // cleared to `clear` first (a colour with alpha 0 keeps blended edges that colour), as
    // a sprite of the same size, pivot and pixels per unit. A look that never changes (an
    // outline) is baked once this way and then drawn with the plain sprite shader. Null if
    // the target cannot be made.
    std::shared_ptr<Sprite> BakeSprite(const Sprite& sprite, const Material& material, Color clear,
                                       std::string name = {});
    // The same in steps, a band of rows at a time, so no frame pays for a large picture:
    // StartBake makes the target (null if it cannot), ContinueBake draws up to `maxPixels`
    // more and says whether the picture is complete. A step draws nothing while the picture
    // baked from is held smaller than its full size: it grows beside the frames meanwhile,
    // rather than being decoded in the frame. With no limit (the largest long long) it draws
    // at once.
    std::shared_ptr<SpriteBake> StartBake(std::shared_ptr<const Sprite> sprite,
                                          std::shared_ptr<const Material> material, Color clear, std::string name = {});
    bool ContinueBake(SpriteBake& bake, long long maxPixels);

    // ---- still backdrops
    // What the screen shows up to and including `end`'s own pictures (a sprite renderer's
    // object, or an interface object's graphics, its children not included) is copied into
    // one screen-sized target and shown from there while the hold lives, for a screen whose
    // back does not move (the room behind a pop-up and its dim). Each frame still lays the
    // backdrop out: when anything in it differs (a quad, a picture's pixels, a camera), it
    // is drawn and copied again, so the screen shows what it would without the hold. One
    // backdrop at a time: a newer hold takes over; the target goes when no hold is left.
    [[nodiscard]] BackdropHold HoldBackdrop(const GameObject* end);
    const GameObject* BackdropEnd() const { return backdropRequest_->end; }
    // Whether the last frame showed the backdrop from its copy (for tests and benches).
    bool BackdropShownStill() const { return stillShown_; }

    // Quad sources (interface, particles): called in every camera pass or in the overlay
    // pass. Remove before the source is destroyed.
    void AddSource(IRenderSource* source, RenderStage stage);
    void RemoveSource(IRenderSource* source);

    // ---- read-back (RGBA8 rows from the top)
    bool ReadPixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba);
    bool ReadScreen(std::vector<std::uint8_t>& rgba);
    // A texture of its own with the render texture's current picture (the "read the
    // target into a new texture" step of taking a photo).
    std::shared_ptr<Texture> CopyToTexture(const RenderTexture& texture, std::string name = {});
    // The screen as it was last drawn, to a PNG file (replaced atomically; folders made).
    bool SaveScreenshot(const std::filesystem::path& file, std::string* error = nullptr);
    bool SavePng(const RenderTexture& texture, const std::filesystem::path& file, std::string* error = nullptr);

    // Work done by the last RenderFrame (and any camera rendered on request since).
    const RenderStats& Stats() const { return backend_->Stats(); }
    // How many times freed heap pages were handed back, each on a thread of its own.
    int HeapTrims() const { return heapTrims_; }
    // Pixel box (x0, y0, x1, y1; top-left origin) of a sprite as the screen shows it,
    // through the last screen camera that sees its layer; false if no camera shows it.
    bool ScreenRect(const SpriteRenderer& sprite, float rect[4]) const;
    // The cameras running now, in the order they draw.
    std::vector<Camera*> Cameras() const;
    // The first running camera (in draw order) tagged "MainCamera"; null if none.
    Camera* MainCamera() const;

    // ---- used by the scene components
    void Register(Camera* camera);
    void Unregister(Camera* camera);
    void Register(SpriteRenderer* sprite);
    void Unregister(SpriteRenderer* sprite);
    // Sorting rank of a layer name, "Default" for unknown names (logged once per name).
    int SortingRank(std::string_view layerName);

    // WorldService
    void OnPhase(FramePhase phase) override;
    void OnComponentDeactivated(Component* c) override;
    void OnWorldClear() override;

private:
    void Init();
    // For a picture whose sidecar says it "covers": the backend learns its opaque core.
    void FindOpaqueCore(std::string_view resourcePath, const Texture& texture);
    static bool CameraDrawsBefore(const Camera* a, const Camera* b);
    void PollScreenSize();
    void ResizeScreenTarget();
    void DrawCamera(Camera& camera);
    void DrawOverlay();
    // The pass's quads, built; the view they are seen through.
    RenderView BuildCameraList(Camera& camera, const RenderTexture& target, DrawList& list);
    RenderView OverlayView() const;
    void BuildOverlayList(const RenderView& view, DrawList& list);
    // Draws the frame's cameras and overlay with the backdrop held (see HoldBackdrop).
    void DrawFrameWithBackdrop(const Camera* firstOnScreen);
    void DropStill();
    void GiveFreedPagesBack();
    bool ResolvePath(std::string_view resourcePath, const char* extension, std::filesystem::path* out,
                     std::string* error) const;
    std::shared_ptr<Shader> CompileShader(const std::string& name, const std::string& vs, const std::string& fs,
                                          std::string* error);

    GraphicsContext* context_ = nullptr;
    std::shared_ptr<RenderBackend> backend_;
    std::filesystem::path resourcesDir_;
    World* world_ = nullptr;
    bool presentEachFrame_ = true;

    int screenW_ = 0, screenH_ = 0;
    std::shared_ptr<RenderTexture> screen_;
    std::vector<std::pair<int, std::function<void(int, int)>>> sizeListeners_;
    int nextListener_ = 1;

    std::unordered_map<std::string, std::weak_ptr<Texture>> textures_;
    std::unordered_map<std::string, std::weak_ptr<Sprite>> sprites_;
    std::unordered_map<std::string, std::shared_ptr<Shader>> shaders_;
    std::unordered_map<std::string, std::shared_ptr<Material>> materials_;
    std::unordered_map<std::string, std::shared_ptr<RenderTexture>> renderTextures_;
    std::shared_ptr<Shader> defaultShader_;
    std::shared_ptr<Material> defaultMaterial_;
    SortingLayers sortingLayers_;
    std::vector<std::string> warnedLayers_;

    std::vector<Camera*> cameras_;
    std::uint64_t nextCameraRegistration_ = 1;
    std::vector<Camera*> drawOrder_;  // scratch, kept to avoid per-frame allocation
    std::vector<SpriteRenderer*> sprites_live_;
    std::vector<IRenderSource*> cameraSources_;
    std::vector<IRenderSource*> overlaySources_;
    pd::DrawList list_;

    // The still backdrop: what ends it, and the copy of the screen there.
    std::shared_ptr<BackdropRequest> backdropRequest_ = std::make_shared<BackdropRequest>();
    std::uint64_t nextBackdrop_ = 1;
    struct StillBatch {
        TextureId texture;
        std::uint64_t textureVersion;
        const Material* material;
        std::uint64_t materialVersion;
        std::uint64_t materialTextures;  // the versions of its own textures, mixed
        std::uint32_t firstQuad, quadCount;
        bool clipped;
        ClipRect clip;
        bool operator==(const StillBatch&) const = default;
    };
    struct StillPass {
        const Camera* camera = nullptr;  // null: the overlay
        Mat4 viewProjection;
        ClearFlags clear = ClearFlags::Nothing;
        Color clearColor;
        std::vector<QuadVertex> vertices;
        std::vector<StillBatch> batches;
    };
    struct Still {
        std::shared_ptr<RenderTexture> target;
        std::uint64_t id = 0;
        bool valid = false;
        bool blackFirst = false;  // the frame starts by clearing the screen black
        std::vector<StillPass> passes;
    } still_;
    std::vector<StillPass> stillNow_;
    std::vector<std::unique_ptr<pd::DrawList>> heldLists_;
    bool stillShown_ = false;
    // Pages the C heap kept after pictures went are handed back now and then (see
    // GiveFreedPagesBack): the pictures' bytes held, at most, since the last time.
    static constexpr int kHeapLookFrames = 30;
    static constexpr std::size_t kTrimAfterBytes = std::size_t{4} << 20;
    int framesSinceHeapLook_ = 0;
    std::size_t heldSinceTrim_ = 0;
    int heapTrims_ = 0;
    std::future<void> trimming_;  // waited for when the renderer goes
};

}  // namespace pd
