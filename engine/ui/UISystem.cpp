/*
 * Places, lays out, draws and ray casts the canvases of one world. In the input phase each active
 * root canvas is placed, laid out and synced before the pointer state goes to events_; Submit and
 * RaycastAll go through EnsureUpdated, which repeats that work only if the frame number has
 * changed or updatedFrame_ was reset to -1. DrawNode and RaycastNode walk the transforms in the
 * same order, parent before children, so reversing a canvas's hits gives front to back. The walks
 * keep their state in shared members such as order_, clipStack_ and maskStack_, so code called
 * from inside one must not start another.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/Font.h"

namespace pd {

namespace {

// Stable, in place and allocation-free: there are only a handful of canvases.
template <class T, class Less> void InsertionSort(std::vector<T>& v, Less less) {
    // Elements swap only when strictly less, so equal ones keep their order; a comparison that
    // returned true for equals would break the tie rules both callers rely on.
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

// A disabled or dead match is passed over and the search goes on, so a later enabled component of
// the same type is still found.
template <class T> T* EnabledComponent(const GameObject* go) {
    for (const auto& c : go->components())
        if (c->IsAlive() && c->enabled())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

}  // namespace

UISystem::UISystem(World& world) : world_(world), events_(*this) {
    RegisterUiTypes();
    world_.AddService(this);
}

// rendererAttached_ tells whether the renderer was the world's own service when it was set. One
// that was not is called here without a check, so it must still be alive or have been cleared with
// SetRenderer(nullptr).
UISystem::~UISystem() {
    // A renderer that joined the world and has left it again is gone: nothing to undo.
    if (renderer_ && (!rendererAttached_ || world_.GetService<Renderer>() == renderer_)) renderer_->RemoveSource(this);
    world_.RemoveService(this);
}

UISystem* UISystem::Of(const World& world) {
    return world.GetService<UISystem>();
}

void UISystem::SetRenderer(Renderer* r) {
    if (renderer_ == r) return;
    if (renderer_) renderer_->RemoveSource(this);
    renderer_ = r;
    rendererAttached_ = r && world_.GetService<Renderer>() == r;
    // The textures came from the previous renderer. Both vectors are indexed by atlas page and
    // must be cleared together; AtlasTexture fills them again on demand.
    atlasTextures_.clear();
    atlasUploaded_.clear();
    if (renderer_) {
        // The same source joins two stages, and Submit chooses its canvases by view.IsOverlay().
        renderer_->AddSource(this, RenderStage::Cameras);
        renderer_->AddSource(this, RenderStage::Overlay);
    }
}

// This size counts only while there is no renderer, see screenSize(). Resetting updatedFrame_
// makes the next EnsureUpdated lay out again even within the same frame.
void UISystem::SetScreenSize(int w, int h) {
    screenW_ = std::max(1, w);
    screenH_ = std::max(1, h);
    updatedFrame_ = -1;
}

Vec2 UISystem::screenSize() const {
    if (renderer_) return {static_cast<float>(renderer_->ScreenWidth()), static_cast<float>(renderer_->ScreenHeight())};
    return {static_cast<float>(screenW_), static_cast<float>(screenH_)};
}

// ------------------------------------------------------------------ fonts

bool UISystem::ResolveFontPath(std::string_view path, std::filesystem::path& out, std::string* error) const {
    std::error_code ec;
    std::filesystem::path direct(path);
    // An absolute path must name an existing file, extension included. The error_code overload
    // reports a file system failure as false instead of throwing.
    if (direct.is_absolute() && std::filesystem::is_regular_file(direct, ec)) {
        out = direct;
        return true;
    }
    std::filesystem::path root = renderer_ ? renderer_->ResourcesDir() : resourcesDir_;
    // Resource paths stay inside the resources folder.
    if (direct.is_absolute() || !IsResourcePath(path)) {
        if (error) *error = std::string(path) + ": not a font resource path";
        return false;
    }
    // The first match wins, so a .ttf hides an .otf of the same name. The extension is appended,
    // not replaced: "a.b" looks for "a.b.ttf".
    for (const char* ext : {".ttf", ".otf", ".ttc"}) {
        std::filesystem::path p = root / (std::string(path) + ext);
        if (std::filesystem::is_regular_file(p, ec)) {
            out = p;
            return true;
        }
    }
    if (error) *error = (root / (std::string(path) + ".ttf")).string() + ": font file not found";
    return false;
}

// Fonts are cached under the path exactly as given, so two spellings of one file load twice.
// Failures are not cached: each new call tries the disk and logs again.
std::shared_ptr<Font> UISystem::LoadFont(std::string_view path, std::string* error) {
    auto it = fonts_.find(std::string(path));
    if (it != fonts_.end()) return it->second;
    std::filesystem::path file;
    std::string err;
    std::shared_ptr<Font> font;
    if (ResolveFontPath(path, file, &err)) font = Font::LoadFile(file.string(), &err);
    if (!font) {
        Log::Error(err);
        if (error) *error = err;
        return nullptr;
    }
    fonts_[std::string(path)] = font;
    return font;
}

// The result has lost its type, so the caller must cast it back to the type that the kind stands
// for.
std::shared_ptr<void> UISystem::LoadResource(std::string_view kind, std::string_view path, std::string* error) {
    if (kind == "Font") return std::static_pointer_cast<void>(LoadFont(path, error));
    if (error) *error = std::string(path) + ": unknown resource kind " + std::string(kind);
    return nullptr;
}

TextureId UISystem::AtlasTexture(int page) {
    if (!renderer_ || page < 0) return kNoTexture;
    // Missing pages are created in order up to the one asked for: page 2 on an empty list creates
    // 0, 1 and 2. A failed creation is stored as null, which keeps index and page number equal and
    // yields kNoTexture below.
    while (static_cast<int>(atlasTextures_.size()) <= page) {
        int n = static_cast<int>(atlasTextures_.size());
        auto tex =
            renderer_->CreateCoverageTexture(atlas_.pageSize(), atlas_.pageSize(), "UI glyphs " + std::to_string(n));
        atlasTextures_.push_back(tex);
        atlasUploaded_.push_back(0);
    }
    const auto& tex = atlasTextures_[static_cast<size_t>(page)];
    return tex ? tex->Id() : kNoTexture;
}

void UISystem::UploadAtlas() {
    for (int p = 0; p < atlas_.pageCount() && p < static_cast<int>(atlasTextures_.size()); ++p) {
        const size_t i = static_cast<size_t>(p);
        // Pages without a texture are skipped, as are those whose uploaded version equals the
        // atlas version.
        if (!atlasTextures_[i] || atlasUploaded_[i] == atlas_.pageVersion(p)) continue;
        const auto& px = atlas_.pagePixels(p);
        const int size = atlas_.pageSize();
        int x = 0, y = 0, w = 0, h = 0;
        // With no dirty box to take, or one that covers the page, the whole page is sent.
        if (!atlas_.TakeDirty(p, &x, &y, &w, &h) || (w == size && h == size)) {
            atlasTextures_[i]->SetCoverageRegion(0, 0, size, size, px);
        } else {
            // A few new glyphs: the whole page is a megabyte, their box a few kilobytes.
            const auto row = static_cast<size_t>(w);
            // Rows lie a full page width apart in the atlas but must be adjacent in the upload.
            // With size 8 and a box at x 2, y 1, 3 wide and 2 high, the rows start at 10 and 18
            // and land at 0 and 3.
            atlasScratch_.resize(row * static_cast<size_t>(h));
            for (int r = 0; r < h; ++r)
                std::copy_n(
                    px.data() + (static_cast<size_t>(y + r) * static_cast<size_t>(size) + static_cast<size_t>(x)), row,
                    atlasScratch_.data() + static_cast<size_t>(r) * row);
            atlasTextures_[i]->SetCoverageRegion(x, y, w, h, atlasScratch_);
        }
        atlasUploaded_[i] = atlas_.pageVersion(p);
    }
}

// ------------------------------------------------------------------ canvases

void UISystem::Register(Canvas* c) {
    // Registering twice has no effect on the list, whose order decides which of two tied canvases
    // is on top. The reset below gets a canvas that joins after this frame's update laid out
    // before it is drawn.
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
    updatedFrame_ = -1;
}

void UISystem::Unregister(Canvas* c) {
    // Removal keeps the order of the remaining canvases, and with it their tie-breaking.
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

void UISystem::OnWorldClear() {
    canvases_.clear();
    events_.Reset();
}

// World space canvases keep the placement of their own transform. The camera is used without a
// null test, so a canvas that is neither world space nor overlay must have one.
void UISystem::PlaceCanvas(Canvas* c) {
    if (c->renderMode() == CanvasRenderMode::WorldSpace) return;
    if (!c->IsOverlay()) {
        Camera* cam = c->worldCamera();
        c->UpdatePlacement(cam->pixelWidth(), cam->pixelHeight());
        return;
    }
    Vec2 s = screenSize();
    c->UpdatePlacement(static_cast<int>(s.x), static_cast<int>(s.y));
}

// Parents sync before their children, and an inactive object ends the walk for its whole subtree.
void UISystem::SyncTree(Transform* t) {
    GameObject* g = t->gameObject();
    if (!g->IsAlive() || !g->activeInHierarchy()) return;
    if (RectTransform* rt = g->GetComponent<RectTransform>()) rt->Sync();
    for (Transform* ch : t->children()) SyncTree(ch);
}

// Lays out the subtree in two passes per axis over a list of the objects that have an enabled
// group or fitter. The list is a shared member, so nothing called from the passes may start
// another LayoutTree.
void UISystem::LayoutTree(RectTransform* root) {
    if (!root) return;
    layoutNodes_.clear();
    // Pre-order: parents before children.
    auto collect = [&](auto&& self, Transform* t) -> void {
        GameObject* g = t->gameObject();
        if (!g->IsAlive() || !g->activeInHierarchy()) return;
        if (EnabledComponent<LayoutGroup>(g) || EnabledComponent<ContentSizeFitter>(g))
            if (RectTransform* rt = g->GetComponent<RectTransform>()) layoutNodes_.push_back(rt);
        for (Transform* ch : t->children()) self(self, ch);
    };
    collect(collect, root->transform());
    if (layoutNodes_.empty()) return;
    // Widths first, then heights: wrapped text needs its width to know its height.
    for (int axis = 0; axis < 2; ++axis) {
        // Backwards through the pre-order list means children before parents, so a group can
        // measure nested groups that already know their own input.
        for (auto it = layoutNodes_.rbegin(); it != layoutNodes_.rend(); ++it)
            if (LayoutGroup* g = EnabledComponent<LayoutGroup>((*it)->gameObject())) g->CalculateLayoutInput(axis);
        // Forwards, a parent sets its children's size before they divide it among their own. On
        // one object the fitter goes first, so the group arranges its children in the fitted size.
        for (RectTransform* rt : layoutNodes_) {
            if (ContentSizeFitter* f = EnabledComponent<ContentSizeFitter>(rt->gameObject())) f->SetLayout(axis);
            if (LayoutGroup* g = EnabledComponent<LayoutGroup>(rt->gameObject())) g->SetLayout(axis);
        }
    }
}

void UISystem::UpdateCanvases() {
    // Set before the loop so that a Register or SetScreenSize during the update can still reset it
    // to -1, and so that a nested EnsureUpdated does not start over.
    updatedFrame_ = world_.time().frameCount;
    // An index survives a canvas registering during the loop, where push_back may move the array;
    // the newcomer is then reached in the same pass.
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        // The order matters: placement fixes the size of the root, layout divides it, and the sync
        // comes after the rects are settled.
        PlaceCanvas(c);
        LayoutTree(c->rectTransform());
        SyncTree(c->transform());
    }
}

void UISystem::EnsureUpdated() {
    if (updatedFrame_ != world_.time().frameCount) UpdateCanvases();
}

// Works on this subtree alone, with the canvas placed as it is. updatedFrame_ stays untouched, so
// a pending full update still happens.
void UISystem::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    LayoutTree(root);
    SyncTree(root->transform());
}

void UISystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) {
        // Runs without the frame check, so the pointer is tested against this frame's layout. An
        // Input set in input_ takes precedence over the world's InputService.
        UpdateCanvases();
        Input* in = input_;
        if (!in)
            if (InputService* s = world_.GetService<InputService>()) in = &s->input();
        if (in) {
            ScreenPoint p = in->MousePosition();
            events_.Process(in->GetMouseButtonDown(0), in->GetMouseButton(0), in->GetMouseButtonUp(0), {p.x, p.y});
        }
    }
}

// ------------------------------------------------------------------ drawing

bool UISystem::ToPixels(const RenderView& view, Vec3 world, Vec2& px) const {
    // Overlay canvases use target pixels as world units, so no projection is needed.
    if (view.IsOverlay()) {
        px = {world.x, world.y};
        return true;
    }
    Vec4 c = view.viewProjection * Vec4(world, 1);
    // At or behind the camera plane the division by w would blow up or mirror the point.
    if (c.w <= 1e-6f) return false;
    // Maps -1..1 to 0..size: a quotient of 0.5 on a target 800 wide gives (0.25 + 0.5) * 800 =
    // 600.
    px = {(c.x / c.w * 0.5f + 0.5f) * static_cast<float>(view.targetWidth),
          (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(view.targetHeight)};
    return true;
}

// Draws a node's own graphics, then its children, so later siblings and deeper nodes cover earlier
// ones. Alpha is passed by value and does not leak to siblings; each pushed clip is popped before
// returning.
void UISystem::DrawNode(Transform* t, float alpha, const RenderView& view, DrawList& list) {
    GameObject* go = t->gameObject();
    if (!go->IsAlive() || !go->activeInHierarchy()) return;
    // Groups multiply: 0.5 under 0.5 gives 0.25, while ignoreParentGroups starts again from 1 and
    // gives 0.5.
    for (const auto& c : go->components()) {
        auto* g = dynamic_cast<CanvasGroup*>(c.get());
        if (g && g->IsAlive() && g->enabled()) alpha = (g->ignoreParentGroups() ? 1.0f : alpha) * g->alpha();
    }
    bool pushed = false;
    if (EnabledComponent<RectMask2D>(go)) {
        if (RectTransform* rt = go->GetComponent<RectTransform>()) {
            Vec3 corners[4];
            rt->GetWorldCorners(corners);
            // The clip is the upright box around the projected corners, so a rotated mask cuts
            // more loosely here than in RaycastNode. Corners that cannot be projected are left
            // out.
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (const Vec3& w : corners) {
                Vec2 p;
                if (!ToPixels(view, w, p)) continue;
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            ClipRect r;
            if (x1 > x0 && y1 > y0) {
                // Both edges are rounded and then subtracted, so masks that share an edge also
                // meet in pixels: 10.4 to 20.6 becomes x 10, width 21 - 10 = 11.
                r.x = static_cast<int>(std::floor(x0 + 0.5f));
                r.y = static_cast<int>(std::floor(y0 + 0.5f));
                r.w = static_cast<int>(std::floor(x1 + 0.5f)) - r.x;
                r.h = static_cast<int>(std::floor(y1 + 0.5f)) - r.y;
            }
            // Each entry is already cut to the one below it, so only the top needs testing. Spans
            // 0..10 and 20..30 give -10, which becomes width 0, so nested masks that do not
            // overlap leave no area.
            if (!clipStack_.empty()) {
                const ClipRect& o = clipStack_.back();
                int ax = std::max(r.x, o.x), ay = std::max(r.y, o.y);
                int bx = std::min(r.x + r.w, o.x + o.w), by = std::min(r.y + r.h, o.y + o.h);
                r = {ax, ay, std::max(0, bx - ax), std::max(0, by - ay)};
            }
            clipStack_.push_back(r);
            pushed = true;
        }
    }
    bool visibleLayer = view.IsOverlay() || view.SeesLayer(go->layer());
    // Zero alpha or a hidden layer skips only this node's graphics. The children are still walked,
    // since one may ignore parent groups or be on another layer.
    if (alpha > 0 && visibleLayer) {
        // The count and the pointer are read afresh each time, so a component list that grows
        // during BuildQuads leaves no stale iterator.
        for (size_t ci = 0; ci < go->components().size(); ++ci) {
            auto* g = dynamic_cast<Graphic*>(go->components()[ci].get());
            if (!g || !g->IsAlive() || !g->enabled()) continue;
            quads_.clear();
            g->BuildQuads(drawCtx_, quads_);
            if (quads_.empty()) continue;
            if (clipStack_.empty()) list.ClearClip();
            else list.SetClip(clipStack_.back());
            // Quads arrive in the element's local plane at z 0 and are submitted with world
            // corners.
            const Mat4& m = t->localToWorldMatrix();
            Color tint = g->tint();
            tint.a *= alpha;
            for (const UIQuadOut& q : quads_) {
                Color col = q.color * tint;
                if (col.a <= 0) continue;
                Vec3 corners[4];
                for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint({q.pos[i].x, q.pos[i].y, 0});
                list.SubmitQuad(q.texture, g->material().get(), corners, q.uv, col, drawKey_);
                ++submittedQuads_;
            }
        }
    }
    // The mark falls after this node's own quads and before its children's, at most once per list.
    // With stillEnd_ null no node matches.
    if (go == stillEnd_ && !list.HasBackdropEnd()) list.MarkBackdropEnd();
    for (Transform* ch : t->children()) DrawNode(ch, alpha, view, list);
    if (pushed) clipStack_.pop_back();
}

void UISystem::DrawCanvas(Canvas* c, const RenderView& view, DrawList& list) {
    clipStack_.clear();
    DrawNode(c->transform(), 1.0f, view, list);
    // Keeps the last mask of this canvas from clipping whatever is added to the list next.
    list.ClearClip();
}

void UISystem::Submit(const RenderView& view, DrawList& list) {
    EnsureUpdated();
    drawCtx_.ui = this;
    stillEnd_ = renderer_ && view.toScreen ? renderer_->BackdropEnd() : nullptr;
    // Filled in registration order; the stable sort below keeps it for equal sorting orders, so
    // the later canvas is drawn on top. Orders 5, 0, 5 become 0, 5, 5 with the earlier 5 first.
    order_.clear();
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) order_.push_back(c);
    if (view.IsOverlay()) {
        order_.erase(std::remove_if(order_.begin(), order_.end(), [](Canvas* c) { return !c->IsOverlay(); }),
                     order_.end());
        InsertionSort(order_, [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
        for (Canvas* c : order_) {
            drawKey_ = {0, c->sortingOrder(), 0};
            drawCtx_.pixelsPerUnit = c->scaleFactor();
            DrawCanvas(c, view, list);
        }
    } else {
        for (Canvas* c : order_) {
            if (c->IsOverlay()) continue;
            // A camera canvas is drawn only in its own camera's view, while a world canvas goes to
            // each camera view, subject to layer visibility in DrawNode.
            if (c->renderMode() == CanvasRenderMode::ScreenSpaceCamera && c->worldCamera() != view.camera) continue;
            int rank = renderer_ ? renderer_->SortingRank(c->sortingLayerName()) : 0;
            // Camera views do not sort order_; layer rank, sorting order and distance travel with
            // the quads in the key.
            drawKey_ = {rank, c->sortingOrder(), view.Distance(c->transform()->position())};
            if (c->renderMode() == CanvasRenderMode::ScreenSpaceCamera) {
                drawCtx_.pixelsPerUnit = c->scaleFactor();
            } else {
                // How many target pixels one canvas unit covers where the canvas stands.
                Vec2 a, b;
                // The canvas origin and the point one unit up are projected and their distance
                // taken: (400, 300) and (400, 302.5) give 2.5. The floor of 0.05 keeps a far
                // canvas above zero, and the fixed setting serves when either point cannot be
                // projected.
                const Transform* t = c->transform();
                if (ToPixels(view, t->TransformPoint({0, 0, 0}), a) && ToPixels(view, t->TransformPoint({0, 1, 0}), b))
                    drawCtx_.pixelsPerUnit = std::max(0.05f, (b - a).Length());
                else drawCtx_.pixelsPerUnit = c->dynamicPixelsPerUnit();
            }
            DrawCanvas(c, view, list);
        }
    }
    // Must come after the canvases are drawn, because building their quads can change atlas pages;
    // one pass then covers them all.
    UploadAtlas();
}

// ------------------------------------------------------------------ ray cast

const Camera* UISystem::EventCamera(const Canvas* c) const {
    // Null can mean an overlay canvas or no camera at all, so callers test IsOverlay() first to
    // tell the two apart.
    if (!c || c->IsOverlay()) return nullptr;
    if (Camera* cam = c->worldCamera()) return cam;
    if (Camera* cam = Camera::main(world_)) return cam;
    // No main camera: the first camera that draws the canvas's layer.
    if (renderer_)
        for (Camera* cam : renderer_->Cameras())
            if ((cam->cullingMask() >> c->gameObject()->layer()) & 1u) return cam;
    return nullptr;
}

bool UISystem::PointerRay(const Canvas* c, Vec2 screen, Vec3& origin, Vec3& dir) const {
    if (c->IsOverlay()) {
        // Pointer y counts down from the top, canvas y up from the bottom: 100 on a screen 600
        // high becomes 500. The ray runs along z, so x and y stay the same wherever it hits.
        float h = screenSize().y;
        origin = {screen.x, h - screen.y, -1e6f};
        dir = {0, 0, 1};
        return true;
    }
    const Camera* cam = EventCamera(c);
    if (!cam) return false;
    Ray r = cam->ScreenPointToRay(screen);
    origin = r.origin;
    dir = r.direction;
    return true;
}

namespace {

// Where the pointer ray meets an element's plane, in its local space.
bool HitLocal(const RectTransform* rt, Vec3 origin, Vec3 dir, bool overlay, Vec2& local, Vec3& world, float& dist) {
    const Transform* t = rt->transform();
    const Mat4& m = t->localToWorldMatrix();
    Vec3 p0 = m.MultiplyPoint({0, 0, 0});
    // The normal comes from the transformed x and y axes, so it follows rotation and scale. A zero
    // scale on either axis makes it vanish, and the element cannot be hit.
    Vec3 normal = Vec3::Cross(m.MultiplyVector({1, 0, 0}), m.MultiplyVector({0, 1, 0}));
    if (normal.SqrLength() < 1e-20f) return false;
    float tHit;
    if (!RayPlane(origin, dir, p0, normal.Normalized(), tHit)) return false;
    if (!overlay && tHit < 0) return false;  // behind the camera
    world = origin + dir * tHit;
    Vec3 l = t->worldToLocalMatrix().MultiplyPoint(world);
    local = {l.x, l.y};
    // Overlay rays start at an arbitrary far point, so their length means nothing and 0 is
    // reported.
    dist = overlay ? 0.0f : tHit;
    return true;
}

}  // namespace

// Walks in DrawNode's order and appends hits back to front. Alpha plays no part: a fully faded
// group still takes hits while its blocksRaycasts is on. depth is shared by the whole walk,
// whereas allowed is a copy for each branch.
void UISystem::RaycastNode(Transform* t, bool allowed, Vec3 origin, Vec3 dir, bool overlay, Canvas* c, int& depth) {
    GameObject* go = t->gameObject();
    if (!go->IsAlive() || !go->activeInHierarchy()) return;
    // A group that does not block turns off its whole subtree, except below a group that ignores
    // its parents and blocks itself.
    for (const auto& comp : go->components()) {
        auto* g = dynamic_cast<CanvasGroup*>(comp.get());
        if (g && g->IsAlive() && g->enabled())
            allowed = (g->ignoreParentGroups() ? true : allowed) && g->blocksRaycasts();
    }
    bool pushed = false;
    if (EnabledComponent<RectMask2D>(go))
        if (RectTransform* rt = go->GetComponent<RectTransform>()) {
            // Pushed before the node's own graphics are tested, so a mask also limits those on its
            // own object, as in drawing.
            maskStack_.push_back(rt);
            pushed = true;
        }
    for (const auto& comp : go->components()) {
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (!g || !g->IsAlive() || !g->enabled()) continue;
        // Counted before the tests, so graphics that take no hits also use up a number and depth
        // reflects the place in the walk.
        ++depth;
        if (!allowed || !g->raycastTarget()) continue;
        RectTransform* rt = g->rectTransform();
        Vec2 local;
        Vec3 world;
        float dist;
        if (!rt || !HitLocal(rt, origin, dir, overlay, local, world, dist) || !rt->rect().Contains(local)) continue;
        bool clipped = false;
        // The hit point is tested in each mask's own space, which stays exact for rotated masks;
        // it must lie inside all of them.
        for (const RectTransform* mask : maskStack_) {
            Vec3 ml = mask->transform()->worldToLocalMatrix().MultiplyPoint(world);
            if (!mask->rect().Contains({ml.x, ml.y})) {
                clipped = true;
                break;
            }
        }
        if (clipped) continue;
        UIRaycastHit h;
        h.gameObject = go;
        h.graphic = g;
        h.canvas = c;
        h.layer = go->layer();
        h.distance = dist;
        h.worldPosition = world;
        h.depth = depth;
        canvasHits_.push_back(h);
    }
    for (Transform* ch : t->children()) RaycastNode(ch, allowed, origin, dir, overlay, c, depth);
    if (pushed) maskStack_.pop_back();
}

// Appends to raycastOut_, which RaycastAll must have set. Without a ray, as when no camera is
// found, the canvas adds nothing.
void UISystem::RaycastCanvas(Canvas* c, Vec2 screen) {
    canvasHits_.clear();
    maskStack_.clear();
    Vec3 origin, dir;
    if (!PointerRay(c, screen, origin, dir)) return;
    int depth = 0;
    RaycastNode(c->transform(), true, origin, dir, c->IsOverlay(), c, depth);
    // Drawn last is in front.
    for (auto it = canvasHits_.rbegin(); it != canvasHits_.rend(); ++it) raycastOut_->push_back(*it);
}

void UISystem::RaycastAll(Vec2 screen, std::vector<UIRaycastHit>& out) {
    out.clear();
    EnsureUpdated();
    order_.clear();
    // Newest first: of two canvases that tie, the one registered later draws on top.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
        if ((*it)->isActiveAndEnabled() && (*it)->isRootCanvas()) order_.push_back(*it);
    // Front to back: overlay canvases over everything (higher sorting order first), then
    // camera and world canvases by camera depth, sorting layer and order, nearest first.
    auto rank = [this](const Canvas* c) { return renderer_ ? renderer_->SortingRank(c->sortingLayerName()) : 0; };
    // Returns true when a lies in front of b. Full ties return false, which keeps the newest-first
    // order from above.
    InsertionSort(order_, [&](Canvas* a, Canvas* b) {
        bool ao = a->IsOverlay(), bo = b->IsOverlay();
        if (ao != bo) return ao;
        if (ao) return a->sortingOrder() > b->sortingOrder();
        const Camera* ca = EventCamera(a);
        const Camera* cb = EventCamera(b);
        float da = ca ? ca->depth() : 0, db = cb ? cb->depth() : 0;
        if (da != db) return da > db;
        int ra = rank(a), rb = rank(b);
        if (ra != rb) return ra > rb;
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() > b->sortingOrder();
        // Squared distances give the same order as real ones without a square root.
        if (ca) {
            Vec3 fa = ca->transform()->position();
            return (a->transform()->position() - fa).SqrLength() < (b->transform()->position() - fa).SqrLength();
        }
        return false;
    });
    // Points at the caller's vector only while the canvases are cast.
    raycastOut_ = &out;
    for (Canvas* c : order_) RaycastCanvas(c, screen);
    raycastOut_ = nullptr;
}

bool UISystem::IsPointerOverLayers(Vec2 screen, uint32_t mask) {
    // Keeps its capacity between calls on a thread, so repeated queries seldom allocate.
    thread_local std::vector<UIRaycastHit> hits;
    RaycastAll(screen, hits);
    // Every hit counts, not just the front one. Layer 5 matches mask 0x20; the range test comes
    // first because shifting by a negative count or by 32 is undefined.
    for (const UIRaycastHit& h : hits)
        if (h.layer >= 0 && h.layer < 32 && ((mask >> h.layer) & 1u)) return true;
    return false;
}

// ------------------------------------------------------------------ conversions

bool UISystem::ScreenPointToWorldPointInRectangle(const RectTransform* rt, Vec2 screen, Vec3& world) const {
    // Meets the plane of the rect, not its area, so a point outside the edges also succeeds.
    // Nothing is updated first: the result follows the transforms as they stand.
    if (!rt) return false;
    Canvas* c = rt->gameObject()->GetComponentInParent<Canvas>();
    if (!c) return false;
    // Render mode and camera are taken from the root, since nested canvases are drawn as part of
    // it.
    c = c->rootCanvas();
    Vec3 origin, dir;
    if (!PointerRay(c, screen, origin, dir)) return false;
    Vec2 local;
    float dist;
    return HitLocal(rt, origin, dir, c->IsOverlay(), local, world, dist);
}

bool UISystem::ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vec2 screen, Vec2& local) const {
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rt, screen, world)) return false;
    Vec3 l = rt->transform()->worldToLocalMatrix().MultiplyPoint(world);
    local = {l.x, l.y};
    return true;
}

bool UISystem::WorldToScreenPoint(const RectTransform* context, Vec3 world, Vec2& screen) const {
    if (!context) return false;
    Canvas* c = context->gameObject()->GetComponentInParent<Canvas>();
    if (!c) return false;
    c = c->rootCanvas();
    if (c->IsOverlay()) {
        // Reverses the y flip in PointerRay.
        screen = {world.x, screenSize().y - world.y};
        return true;
    }
    const Camera* cam = EventCamera(c);
    if (!cam) return false;
    Vec3 s = cam->WorldToScreenPoint(world);
    // A point behind the camera has no usable screen position.
    if (s.z < 0) return false;
    screen = {s.x, s.y};
    return true;
}

bool UISystem::GetScreenRect(const RectTransform* rt, Rect& out) const {
    if (!rt) return false;
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec3& w : corners) {
        Vec2 s;
        // One corner that cannot be projected fails the whole call and leaves out unchanged,
        // unlike the mask box in DrawNode, which goes on with the rest.
        if (!WorldToScreenPoint(rt, w, s)) return false;
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    // Stored as corner and size: corners spanning (10, 20) to (110, 70) give {10, 20, 100, 50}. On
    // an overlay canvas y is the upper edge, because screen y runs downwards.
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace pd
