#pragma once
// The interface's service in the world: keeps the canvases, places screen canvases for the
// screen, runs layout, draws every canvas through the renderer (overlay canvases in the
// overlay pass, camera and world canvases in the passes of the cameras that show them),
// answers the interface ray cast and feeds the pointer to the controls. It also owns the
// fonts and the glyph atlas text is drawn from.
//
// One per world: UISystem ui(world); ui.SetRenderer(&renderer); Controls follow the world's
// InputService (or the Input given to SetInput) in the frame's input phase, so the input
// must begin its frame first: create the InputService before the UISystem.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace pd {

class Camera;
class Canvas;
class GameObject;
class Font;
class Input;
class RectTransform;
class Renderer;
class Texture;

class UISystem : public WorldService, public IRenderSource {
public:
    explicit UISystem(World& world);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    static UISystem* Of(const World& world);
    World& world() const { return world_; }

    // Draws through this renderer (null: nothing is drawn; ray casts still work). A
    // renderer that is not attached to the world must outlive this or be unset first.
    void SetRenderer(Renderer* renderer);
    Renderer* renderer() const { return renderer_; }
    // The pointer the controls follow (null: the world's InputService, if any).
    void SetInput(Input* input) { input_ = input; }
    // Screen size when there is no renderer (tests); the renderer's screen otherwise.
    void SetScreenSize(int width, int height);
    Vec2 screenSize() const;

    // ---- fonts and glyphs
    void SetDefaultFont(std::shared_ptr<Font> font) { defaultFont_ = std::move(font); }
    const std::shared_ptr<Font>& defaultFont() const { return defaultFont_; }
    // Where "Fonts/NotoSans-Regular" is looked up when there is no renderer.
    void SetResourcesDir(std::filesystem::path dir) { resourcesDir_ = std::move(dir); }
    // <resources>/<path>.ttf (or .otf), or a font file path; shared and kept. Null with
    // `error` naming the file when it cannot load.
    std::shared_ptr<Font> LoadFont(std::string_view path, std::string* error = nullptr);
    // Resources by kind for the template loader: "Font".
    std::shared_ptr<void> LoadResource(std::string_view kind, std::string_view path, std::string* error = nullptr);
    GlyphAtlas& atlas() { return atlas_; }
    // Texture of an atlas page (0 without a renderer).
    TextureId AtlasTexture(int page);

    // ---- canvases
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // Places screen canvases, runs layout and writes every rect into its Transform.
    // Drawing and ray casts do this themselves once a frame.
    void UpdateCanvases();
    // Runs layout on one subtree now ("fit the background to the text at once").
    void ForceRebuildLayoutImmediate(RectTransform* root);

    // ---- ray cast (screen pixels, origin top left)
    // Every graphic under the point that takes ray casts, front to back.
    void RaycastAll(Vec2 screenPoint, std::vector<UIRaycastHit>& out);
    // Whether any hit lies on one of the layers in `layerMask` (bit N = layer N).
    bool IsPointerOverLayers(Vec2 screenPoint, uint32_t layerMask);
    // The camera whose pointer rays reach a canvas (null for overlay canvases).
    const Camera* EventCamera(const Canvas* canvas) const;

    // ---- conversions
    bool ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vec2 screen, Vec2& local) const;
    bool ScreenPointToWorldPointInRectangle(const RectTransform* rt, Vec2 screen, Vec3& world) const;
    // Screen pixels (origin top left) of a world point of the element's canvas.
    bool WorldToScreenPoint(const RectTransform* context, Vec3 world, Vec2& screen) const;
    // Pixel bounds (origin top left) of an element; false when no camera shows it.
    bool GetScreenRect(const RectTransform* rt, Rect& out) const;

    EventSystem& eventSystem() { return events_; }

    // IRenderSource: overlay pass when view.camera is null, else that camera's pass.
    void Submit(const RenderView& view, DrawList& list) override;

    // WorldService
    void OnPhase(FramePhase phase) override;
    void OnWorldClear() override;

    // Drawn quads and built text since start (tests).
    uint64_t submittedQuads() const { return submittedQuads_; }

private:
    struct CanvasOrder;
    void EnsureUpdated();
    void PlaceCanvas(Canvas* c);
    void LayoutTree(RectTransform* root);
    void SyncTree(Transform* t);
    void DrawCanvas(Canvas* c, const RenderView& view, DrawList& list);
    void DrawNode(Transform* t, float alpha, const RenderView& view, DrawList& list);
    void RaycastCanvas(Canvas* c, Vec2 screen);
    void RaycastNode(Transform* t, bool allowed, Vec3 origin, Vec3 dir, bool overlay, Canvas* c, int& depth);
    bool PointerRay(const Canvas* c, Vec2 screen, Vec3& origin, Vec3& dir) const;
    bool ToPixels(const RenderView& view, Vec3 world, Vec2& px) const;
    void UploadAtlas();
    bool ResolveFontPath(std::string_view path, std::filesystem::path& out, std::string* error) const;

    World& world_;
    Renderer* renderer_ = nullptr;
    bool rendererAttached_ = false;
    Input* input_ = nullptr;
    int screenW_ = 1080, screenH_ = 1920;
    std::filesystem::path resourcesDir_;

    std::vector<Canvas*> canvases_;  // registration order
    long long updatedFrame_ = -1;
    uint64_t updatedVersion_ = 0, changeVersion_ = 1;

    std::shared_ptr<Font> defaultFont_;
    std::unordered_map<std::string, std::shared_ptr<Font>> fonts_;
    GlyphAtlas atlas_;
    std::vector<std::shared_ptr<Texture>> atlasTextures_;
    std::vector<uint64_t> atlasUploaded_;
    std::vector<uint8_t> atlasScratch_;  // the changed box of a page, rows packed

    EventSystem events_;

    // Scratch kept between frames so a steady interface allocates nothing.
    std::vector<Canvas*> order_;
    std::vector<RectTransform*> layoutNodes_;
    std::vector<UIQuadOut> quads_;
    std::vector<ClipRect> clipStack_;
    std::vector<const RectTransform*> maskStack_;
    std::vector<UIRaycastHit> canvasHits_;
    std::vector<UIRaycastHit>* raycastOut_ = nullptr;
    GraphicDrawContext drawCtx_;
    SortKey drawKey_;
    const GameObject* stillEnd_ = nullptr;  // the object a held backdrop ends with
    bool drawOverlay_ = true;
    uint64_t submittedQuads_ = 0;
};

// Registers every interface component, enum and resource kind with the type registry
// (safe to call more than once).
void RegisterUiTypes();

}  // namespace pd
