/*
 * Draws each frame through a RenderBackend, and loads, caches and makes the pictures, shaders and
 * materials that takes. In the render phase the active cameras are sorted, each one's sprites and
 * sources are laid out in a DrawList and drawn into its render texture or the shared screen
 * target, then the overlay sources draw on top. A requested still backdrop takes a longer path
 * that keeps a copy of screen passes that stopped changing. Components and sources are held as raw
 * pointers, so they have to be unregistered before they are destroyed.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/assets/RenderFiles.h"
#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageOps.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Files.h"
#include "engine/store/Png.h"

namespace pd {
namespace {

// Used when Shaders/Sprite.* is missing, so a broken install still shows its pictures.
const char* const kFallbackVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";
const char* const kFallbackFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv) * v_color; }
)";

template <class T> void EraseValue(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// Maps pixels to clip space from the bottom left: with w = 800, x = 0 gives -1, 400 gives 0 and
// 800 gives 1. Sizes below 1 count as 1, so nothing divides by zero.
Mat4 PixelProjection(int w, int h) {
    Mat4 m;
    m.at(0, 0) = 2.0f / static_cast<float>(std::max(w, 1));
    m.at(1, 1) = 2.0f / static_cast<float>(std::max(h, 1));
    m.at(2, 2) = 0;  // overlay ignores z
    m.at(0, 3) = -1;
    m.at(1, 3) = -1;
    return m;
}

}  // namespace

Renderer::Renderer(GraphicsContext& context, std::filesystem::path resourcesDir)
    : context_(&context), resourcesDir_(std::move(resourcesDir)) {
    backend_ = context.Mode() == RenderMode::None ? CreateNullBackend() : CreateGlBackend();
    screenW_ = context.Width();
    screenH_ = context.Height();
    // Last, because Init compiles a shader and makes the screen target, which need the backend and
    // the size set above.
    Init();
}

// Without a context there is no window to follow: PollScreenSize and Present return at once, and
// the size changes only through SetScreenSize.
Renderer::Renderer(int w, int h, std::filesystem::path resourcesDir) : resourcesDir_(std::move(resourcesDir)) {
    backend_ = CreateNullBackend();
    screenW_ = std::max(1, w);
    screenH_ = std::max(1, h);
    Init();
}

Renderer::~Renderer() {
    // First, so the world stops offering this renderer as a service and the sprites forget their
    // slots before anything else is taken down.
    Detach();
    still_ = {};
    heldLists_.clear();
    // Scene objects may hold textures and materials past this point; they free nothing
    // once the backend is gone.
    list_.Clear();
    defaultMaterial_.reset();
    defaultShader_.reset();
    shaders_.clear();
    materials_.clear();
    renderTextures_.clear();
    screen_.reset();
}

void Renderer::Init() {
    RegisterRenderTypes();
    // defaultShader_ is still null during this call, so if the files fail FindShader compiles the
    // built-in source. Later calls that fail get this shader instead.
    defaultShader_ = FindShader(kDefaultShaderName);
    defaultMaterial_ = std::make_shared<Material>(defaultShader_, "Default");
    ResizeScreenTarget();
}

Renderer* Renderer::Of(const World& world) {
    return world.GetService<Renderer>();
}

void Renderer::Attach(World& world) {
    if (world_ == &world) return;
    Detach();
    world_ = &world;
    world.AddService(this);
    // Components that became active before the renderer was attached are picked up here. Register
    // ignores those it already holds, so an overlap does no harm.
    world.ForEachSceneObject([this](GameObject* g) {
        if (!g->activeInHierarchy()) return;
        for (auto* c : g->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) Register(c);
        for (auto* s : g->GetComponents<SpriteRenderer>())
            if (s->isActiveAndEnabled()) Register(s);
    });
}

void Renderer::Detach() {
    if (!world_) return;
    world_->RemoveService(this);
    world_ = nullptr;
    // The slots index a list that is about to be emptied; -1 marks the sprite as unregistered, so
    // a later Register adds it afresh.
    for (auto* s : sprites_live_) s->liveSlot_ = -1;
    sprites_live_.clear();
    cameras_.clear();
}

// ---------------------------------------------------------------- screen

void Renderer::ResizeScreenTarget() {
    TextureId color = kNoTexture;
    // Colour only: every pass draws in sorted order and none tests depth.
    RenderTargetId t = backend_->CreateRenderTarget(screenW_, screenH_, 0, &color);
    if (t == 0) {
        Log::Error("renderer: cannot make a " + std::to_string(screenW_) + "x" + std::to_string(screenH_) +
                   " screen buffer");
        return;
    }
    screen_ = std::make_shared<RenderTexture>(backend_, t, color, screenW_, screenH_, 0, "Screen");
    // A resize makes a new target with its own id, so the backend has to be told again which one
    // the window shows.
    backend_->SetScreenTarget(t);
}

void Renderer::SetScreenSize(int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxPngSide || h > kMaxPngSide) return;
    if (context_) {
        context_->Resize(w, h);
        // For a window the size it really took decides, not the one asked for. PollScreenSize
        // reads it back, remakes the target and tells the listeners.
        if (context_->Mode() == RenderMode::Window) {
            PollScreenSize();
            return;
        }
    }
    if (w == screenW_ && h == screenH_) return;
    screenW_ = w;
    screenH_ = h;
    ResizeScreenTarget();
    // Listeners may add or remove listeners.
    auto listeners = sizeListeners_;
    for (auto& [id, fn] : listeners) fn(w, h);
}

void Renderer::PollScreenSize() {
    if (!context_ || context_->Mode() != RenderMode::Window) return;
    int w = context_->Width(), h = context_->Height();
    // A window that reports no area keeps the last good size, so the screen target is never remade
    // with an empty side.
    if (w <= 0 || h <= 0 || (w == screenW_ && h == screenH_)) return;
    screenW_ = w;
    screenH_ = h;
    ResizeScreenTarget();
    // Copied for the same reason as in SetScreenSize: a listener may change the list while it is
    // being walked.
    auto listeners = sizeListeners_;
    for (auto& [id, fn] : listeners) fn(w, h);
}

int Renderer::AddScreenSizeListener(std::function<void(int, int)> listener) {
    // Ids count up and are not handed out again, so removing a listener twice cannot take away
    // someone else's.
    int id = nextListener_++;
    sizeListeners_.emplace_back(id, std::move(listener));
    return id;
}

void Renderer::RemoveScreenSizeListener(int id) {
    sizeListeners_.erase(
        std::remove_if(sizeListeners_.begin(), sizeListeners_.end(), [id](auto& p) { return p.first == id; }),
        sizeListeners_.end());
}

// ---------------------------------------------------------------- resources

bool Renderer::ResolvePath(std::string_view rp, const char* ext, std::filesystem::path* out, std::string* error) const {
    // Resource paths come from authored data: keep them inside the resources folder.
    auto bad = [&](const char* why) {
        if (error) *error = "resource path \"" + std::string(rp) + "\": " + why;
        return false;
    };
    if (rp.empty()) return bad("empty");
    if (!IsResourcePath(rp))
        return bad(
            "must be relative and must not contain empty, '.' or '..' parts, backslashes, colons or "
            "control characters");
    *out = resourcesDir_ / (std::string(rp) + ext);
    return true;
}

std::shared_ptr<Texture> Renderer::LoadTexture(std::string_view rp) {
    std::string key(rp);
    // The cache holds weak pointers: a texture lives as long as its users do. An expired entry
    // falls through to a fresh load, which overwrites it below.
    if (auto it = textures_.find(key); it != textures_.end())
        if (auto t = it->second.lock()) return t;
    std::filesystem::path file;
    std::string err;
    if (!ResolvePath(rp, ".png", &file, &err)) {
        Log::Error(err);
        return nullptr;
    }
    auto t = LoadTextureFile(file, &err);
    if (!t) {
        Log::Error(err);
        return nullptr;
    }
    t->name_ = key;
    textures_[key] = t;
    return t;
}

std::shared_ptr<Texture> Renderer::CreateCoverageTexture(int w, int h, std::string name) {
    if (w <= 0 || h <= 0 || w > kMaxPngSide || h > kMaxPngSide) return nullptr;
    TextureId id = backend_->CreateCoverageTexture(w, h);
    if (id == kNoTexture) return nullptr;
    return std::make_shared<Texture>(backend_, id, w, h, std::move(name));
}

namespace {

RenderBackend::PixelSource FileSource(const std::filesystem::path& file) {
    // The three functions below share this one PictureFile through their captures, so it lives as
    // long as any copy of one of them.
    auto picture = std::make_shared<assets::PictureFile>(file);
    RenderBackend::PixelSource source;
    source.whole = [picture](int w, int h, std::vector<std::uint8_t>& rgba) { return picture->Whole(w, h, rgba); };
    source.bands = [picture](int w, int h, std::size_t bandBytes, const RenderBackend::PixelSource::BandSink& sink) {
        return picture->Bands(w, h, bandBytes, sink);
    };
    source.sliced = [picture](int w, int h) -> RenderBackend::PixelSource::SliceStep {
        using Slice = RenderBackend::PixelSource::Slice;
        auto step = picture->Sliced(w, h);
        // Passed on as an empty function, which the caller can test before it starts slicing.
        if (!step) return nullptr;
        return [step = std::move(step)](int rows, std::vector<std::uint8_t>& rgba) {
            switch (step(rows, rgba)) {
                case assets::PictureFile::Slice::More: return Slice::More;
                case assets::PictureFile::Slice::Done: return Slice::Done;
                case assets::PictureFile::Slice::Failed: break;
            }
            // Failed, and any value not named above, ends here, so a decode that broke is not
            // taken for one still under way.
            return Slice::Failed;
        };
    };
    return source;
}

}  // namespace

// The file has to hold the same picture at the same size: once the backend has given the memory
// back, the texture's pixels are read from there.
void Renderer::BackWithFile(const Texture& texture, const std::filesystem::path& file) {
    backend_->SetPixelSource(texture.Id(), FileSource(file));
}

std::shared_ptr<Texture> Renderer::LoadTextureFile(const std::filesystem::path& file, std::string* error) {
    // Only the header now: the pixels are decoded when the picture is first drawn, and again
    // if it was given back while no screen showed it.
    int w = 0, h = 0;
    if (!assets::PictureFile::ReadSize(file, &w, &h, error)) return nullptr;
    TextureId id = backend_->CreateDeferredTexture(w, h, FileSource(file));
    if (id == kNoTexture) {
        if (error) *error = file.string() + ": cannot make a picture of it";
        return nullptr;
    }
    return std::make_shared<Texture>(backend_, id, w, h, file.string());
}

std::shared_ptr<Texture> Renderer::CreateTexture(int w, int h, std::span<const std::uint8_t> rgba, std::string name) {
    if (w <= 0 || h <= 0 || w > kMaxPngSide || h > kMaxPngSide) return nullptr;
    // Widened before multiplying, so the product is not worked out in int. A 2x3 picture needs
    // exactly 24 bytes; an empty span is allowed and asks for a blank picture.
    const std::size_t need = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    if (!rgba.empty() && rgba.size() != need) return nullptr;
    TextureId id = backend_->CreateTexture(w, h, rgba.empty() ? nullptr : rgba.data());
    if (id == kNoTexture) return nullptr;
    return std::make_shared<Texture>(backend_, id, w, h, std::move(name));
}

void Renderer::FindOpaqueCore(std::string_view rp, const Texture& texture) {
    std::filesystem::path file;
    if (!ResolvePath(rp, ".png", &file, nullptr)) return;
    // Reads the pixels at once, the very cost LoadTextureFile puts off, so LoadSprite comes here
    // only when the sidecar sets `covers`.
    auto img = assets::PictureFile::ReadNow(file);
    // The rectangle is in texels of this decode, so it fits the texture only if both have the same
    // size. Without a core the picture still draws; it just hides nothing beneath it.
    if (!img || img->width != texture.Width() || img->height != texture.Height()) return;
    int r[4] = {0, 0, 0, 0};
    if (image::LargestOpaqueRect(img->rgba.data(), img->width, img->height, r))
        backend_->SetOpaqueCore(texture.Id(), r[0], r[1], r[2], r[3]);
}

std::shared_ptr<Sprite> Renderer::LoadSprite(std::string_view rp) {
    std::string key(rp);
    // Weak like the texture cache: a sprite nobody holds is built again, and its sidecar read
    // again, on the next request.
    if (auto it = sprites_.find(key); it != sprites_.end())
        if (auto s = it->second.lock()) return s;
    auto tex = LoadTexture(rp);
    if (!tex) return nullptr;

    float ppu = kDefaultPixelsPerUnit;
    Vec2 pivot{0.5f, 0.5f};
    std::vector<std::array<int, 4>> pieces;
    std::filesystem::path side;
    // The sidecar is optional, and so is each value in it: what it leaves out keeps the defaults
    // set above.
    if (ResolvePath(rp, ".sprite.json", &side, nullptr) && std::filesystem::exists(side)) {
        const assets::SpriteSidecar sidecar = assets::ReadSpriteSidecar(side);
        if (sidecar.ppu) ppu = *sidecar.ppu;
        if (sidecar.pivot) pivot = *sidecar.pivot;
        if (sidecar.covers) FindOpaqueCore(rp, *tex);
        pieces = sidecar.pieces;
    }
    auto s = std::make_shared<Sprite>(
        tex, PixelRect{0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())}, pivot, ppu, key);
    if (!pieces.empty()) {
        // Pieces are measured from the picture's top and PixelRect from its bottom, so y is
        // flipped: in a picture 100 high, a piece at y 10 and 20 high starts at 100 - 30 = 70.
        const float h = static_cast<float>(tex->Height());
        std::vector<PixelRect> rects;
        for (const auto& [x, y, w, ph] : pieces)
            rects.push_back(
                {static_cast<float>(x), h - static_cast<float>(y + ph), static_cast<float>(w), static_cast<float>(ph)});
        s->SetPieces(std::move(rects));
    }
    sprites_[key] = s;
    return s;
}

std::shared_ptr<RenderTexture> Renderer::CreateRenderTexture(int w, int h, int depthBits, std::string name) {
    if (w <= 0 || h <= 0 || w > kMaxPngSide || h > kMaxPngSide) {
        Log::Error("render texture " + std::to_string(w) + "x" + std::to_string(h) + ": size out of range");
        return nullptr;
    }
    // Rounds the request to a depth on offer: 0 or less means no depth buffer, 1 to 16 give 16,
    // and anything above, such as 32, gives 24.
    depthBits = depthBits <= 0 ? 0 : (depthBits <= 16 ? 16 : 24);
    TextureId color = kNoTexture;
    RenderTargetId t = backend_->CreateRenderTarget(w, h, depthBits, &color);
    if (t == 0) {
        Log::Error("render texture " + std::to_string(w) + "x" + std::to_string(h) + ": GPU refused it");
        return nullptr;
    }
    return std::make_shared<RenderTexture>(backend_, t, color, w, h, depthBits, std::move(name));
}

std::shared_ptr<RenderTexture> Renderer::LoadRenderTexture(std::string_view rp) {
    std::string key(rp);
    // Held strongly, unlike textures and sprites: everyone naming this path has to get the same
    // target, or a camera would draw into one and a material read another. It stays until the
    // renderer is destroyed.
    if (auto it = renderTextures_.find(key); it != renderTextures_.end()) return it->second;
    std::filesystem::path file;
    std::string err;
    if (!ResolvePath(rp, ".json", &file, &err)) {
        Log::Error(err);
        return nullptr;
    }
    const auto def = assets::ReadRenderTextureFile(file);
    if (!def) return nullptr;
    auto rt = CreateRenderTexture(def->width, def->height, def->depth, key);
    if (rt) renderTextures_[key] = rt;
    return rt;
}

std::shared_ptr<Shader> Renderer::CompileShader(const std::string& name, const std::string& vs, const std::string& fs,
                                                std::string* error) {
    ProgramId p = backend_->CreateProgram(vs, fs, error);
    if (p == 0) return nullptr;
    // Defaults are parsed from the source text of both stages into one list, the vertex stage's
    // first.
    auto defaults = Shader::ParseDefaults(vs);
    for (auto& d : Shader::ParseDefaults(fs)) defaults.push_back(std::move(d));
    return std::make_shared<Shader>(backend_, p, name, backend_->ProgramUniforms(p), std::move(defaults));
}

std::shared_ptr<Shader> Renderer::FindShader(std::string_view name) {
    std::string key(name);
    if (auto it = shaders_.find(key); it != shaders_.end()) return it->second;

    std::filesystem::path vsPath, fsPath;
    std::string err;
    std::shared_ptr<Shader> shader;
    const std::string rp = "Shaders/" + key;
    // Shader names are flat: a slash is refused here, although resource paths themselves may
    // contain one.
    if (key.find('/') != std::string::npos || !ResolvePath(rp, ".vert", &vsPath, &err) ||
        !ResolvePath(rp, ".frag", &fsPath, &err)) {
        Log::Error("shader \"" + key + "\": bad name");
    } else {
        std::string vs, fs;
        // A shader may bring only its fragment stage; it then shares the sprite one.
        std::filesystem::path shared;
        // An empty path tells the reader that there is no shared vertex stage to try;
        // kFallbackVertex is handed over as well.
        if (!ResolvePath(std::string("Shaders/") + kDefaultShaderName, ".vert", &shared, nullptr)) shared.clear();
        if (assets::ReadShaderStages(vsPath, fsPath, shared, kFallbackVertex, &vs, &fs)) {
            shader = CompileShader(key, vs, fs, &err);
            if (!shader) Log::Error(resourcesDir_.string() + "/" + rp + ": " + err);
        }
    }
    if (!shader) {
        // A shader that cannot be used is replaced, not reported as missing, so its materials
        // still draw. The built-in source is needed only while no default exists yet, that is
        // during Init.
        if (defaultShader_) {
            shader = defaultShader_;
        } else {
            shader = CompileShader(kDefaultShaderName, kFallbackVertex, kFallbackFragment, &err);
            if (!shader) Log::Error("built-in sprite shader: " + err);
        }
    }
    // Whatever came out is cached, the fallback included, so a broken shader is logged once and
    // later lookups neither read nor compile it again. A corrected file is therefore not picked up
    // by this renderer.
    shaders_[key] = shader;
    return shader;
}

std::shared_ptr<Material> Renderer::CreateMaterial(std::string_view shaderName) {
    return std::make_shared<Material>(FindShader(shaderName), std::string(shaderName));
}

std::shared_ptr<Material> Renderer::LoadMaterial(std::string_view rp) {
    std::string key(rp);
    // Everyone who loads this path shares one material, so setting a property on it changes it for
    // all of them. CreateMaterial gives a separate one.
    if (auto it = materials_.find(key); it != materials_.end()) return it->second;
    std::filesystem::path file;
    std::string err;
    if (!ResolvePath(rp, ".json", &file, &err)) {
        Log::Error(err);
        return nullptr;
    }
    const auto def = assets::ReadMaterialFile(file);
    if (!def) return nullptr;
    auto m = std::make_shared<Material>(FindShader(def->shader), key);
    for (const auto& [k, v] : def->floats) m->SetFloat(k, v);
    for (const auto& [k, v] : def->ints) m->SetInt(k, v);
    for (const auto& [k, v] : def->colors) m->SetColor(k, v);
    for (const auto& [k, v] : def->vectors) m->SetVector(k, v);
    // A picture that fails to load is skipped, with LoadTexture logging why; the rest of the
    // material is still used.
    for (const auto& [k, picture] : def->textures)
        if (auto t = LoadTexture(picture)) m->SetTexture(k, t);
    materials_[key] = m;
    return m;
}

// The type is erased on return, so the caller has to cast back to exactly the type `kind` names. A
// bad shader name rarely fails here, because FindShader falls back to the default shader.
std::shared_ptr<void> Renderer::LoadResource(std::string_view kind, std::string_view path, std::string* error) {
    std::shared_ptr<void> r;
    if (kind == "Sprite") r = LoadSprite(path);
    else if (kind == "Texture") r = LoadTexture(path);
    else if (kind == "Material") r = LoadMaterial(path);
    else if (kind == "RenderTexture") r = LoadRenderTexture(path);
    else if (kind == "Shader") r = FindShader(path);
    else {
        if (error) *error = "unknown resource kind \"" + std::string(kind) + "\"";
        return nullptr;
    }
    if (!r && error) *error = "cannot load " + std::string(kind) + " \"" + std::string(path) + "\"";
    return r;
}

int Renderer::SortingRank(std::string_view name) {
    int r = sortingLayers_.Rank(name);
    if (r >= 0) return r;
    // Warned about once per name, since BuildCameraList may ask for the same unknown layer for
    // many sprites and again whenever the layers change.
    if (std::find(warnedLayers_.begin(), warnedLayers_.end(), name) == warnedLayers_.end()) {
        warnedLayers_.emplace_back(name);
        Log::Warning("sorting layer \"" + std::string(name) + "\" is not registered; drawing it as \"Default\"");
    }
    return sortingLayers_.Rank("Default");
}

// ---------------------------------------------------------------- registration

bool Renderer::CameraDrawsBefore(const Camera* a, const Camera* b) {
    // Lower depth draws first and so ends up underneath. Registration numbers are unique among
    // held cameras, which makes this a total order.
    if (a->depth() != b->depth()) return a->depth() < b->depth();
    return a->registration_ < b->registration_;
}

void Renderer::Register(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) != cameras_.end()) return;
    // A camera that is switched off and on again gets a new number, so it then draws after the
    // others of equal depth.
    c->registration_ = nextCameraRegistration_++;
    cameras_.push_back(c);
}

void Renderer::Unregister(Camera* c) {
    EraseValue(cameras_, c);
}

void Renderer::Register(SpriteRenderer* s) {
    // The slot is believed only if the list really holds this sprite there. That makes the
    // duplicate test constant time, where a search would slow down scenes with many sprites.
    if (s->liveSlot_ >= 0 && static_cast<std::size_t>(s->liveSlot_) < sprites_live_.size() &&
        sprites_live_[static_cast<std::size_t>(s->liveSlot_)] == s)
        return;
    s->liveSlot_ = static_cast<int>(sprites_live_.size());
    sprites_live_.push_back(s);
}

void Renderer::Unregister(SpriteRenderer* s) {
    int slot = s->liveSlot_;
    if (slot < 0 || static_cast<std::size_t>(slot) >= sprites_live_.size() ||
        sprites_live_[static_cast<std::size_t>(slot)] != s)
        return;
    // Swap-remove: registration order only breaks ties nothing else decides.
    SpriteRenderer* last = sprites_live_.back();
    sprites_live_[static_cast<std::size_t>(slot)] = last;
    // Removing slot 1 of A B C D moves D into slot 1 and leaves A D C. When the sprite is itself
    // the last one, this writes to its own slot, so the reset to -1 has to come afterwards.
    last->liveSlot_ = slot;
    sprites_live_.pop_back();
    s->liveSlot_ = -1;
}

void Renderer::AddSource(IRenderSource* source, RenderStage stage) {
    auto& v = stage == RenderStage::Cameras ? cameraSources_ : overlaySources_;
    // Sources submit in the order they were added, which decides who is on top when sort keys are
    // equal. One that wants both stages has to be added once for each.
    if (std::find(v.begin(), v.end(), source) == v.end()) v.push_back(source);
}

void Renderer::RemoveSource(IRenderSource* source) {
    EraseValue(cameraSources_, source);
    EraseValue(overlaySources_, source);
}

std::vector<Camera*> Renderer::Cameras() const {
    std::vector<Camera*> v;
    for (auto* c : cameras_)
        if (c->isActiveAndEnabled()) v.push_back(c);
    std::sort(v.begin(), v.end(), CameraDrawsBefore);
    return v;
}

// Picks the tagged active camera that draws first. It keeps a running best instead of sorting, so
// it builds no list as Cameras does.
Camera* Renderer::MainCamera() const {
    Camera* best = nullptr;
    for (auto* c : cameras_)
        if (c->isActiveAndEnabled() && c->gameObject()->tag() == "MainCamera" && (!best || CameraDrawsBefore(c, best)))
            best = c;
    return best;
}

void Renderer::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) {
        PollScreenSize();
    } else if (phase == FramePhase::Render) {
        RenderFrame();
        if (presentEachFrame_) Present();
    }
}

void Renderer::OnComponentDeactivated(Component* c) {
    if (auto* s = dynamic_cast<SpriteRenderer*>(c)) Unregister(s);
    else if (auto* cam = dynamic_cast<Camera*>(c)) Unregister(cam);
}

// Forgets the components but, unlike Detach, stays a service of the world, ready for what is
// registered next.
void Renderer::OnWorldClear() {
    for (auto* s : sprites_live_) s->liveSlot_ = -1;
    sprites_live_.clear();
    cameras_.clear();
}

// ---------------------------------------------------------------- drawing

void Renderer::RenderFrame() {
    // Polled again because the window may have changed size since the input phase; otherwise the
    // frame would be drawn at the old one.
    PollScreenSize();
    backend_->Stats() = {};
    if (!screen_) return;
    backend_->StartFrame();
    drawOrder_.clear();
    for (auto* c : cameras_)
        if (c->isActiveAndEnabled()) drawOrder_.push_back(c);
    // Registration breaks depth ties, so a plain sort is stable enough (and allocates nothing).
    std::sort(drawOrder_.begin(), drawOrder_.end(), CameraDrawsBefore);
    // The screen starts black unless the first camera drawing to it clears it anyway.
    const Camera* firstOnScreen = nullptr;
    for (auto* c : drawOrder_)
        if (!c->targetTexture()) {
            firstOnScreen = c;
            break;
        }
    stillShown_ = false;
    // The copy is worth its memory only while someone holds a backdrop on a backend with pixels.
    // Otherwise the plain path below runs and DropStill lets the copy go.
    if (backdropRequest_->end && !backend_->IsNull()) {
        DrawFrameWithBackdrop(firstOnScreen);
    } else {
        DropStill();
        if (!firstOnScreen || firstOnScreen->clearFlags() != ClearFlags::SolidColor)
            backend_->BeginPass(screen_->Target(), screenW_, screenH_, ClearFlags::SolidColor, Color::Black());
        for (auto* c : drawOrder_) DrawCamera(*c);
        DrawOverlay();
    }
    // Comes after all drawing, so pictures this frame used already count as seen.
    backend_->ReleaseIdle(kIdleFramesBeforeRelease);
    if (++framesSinceHeapLook_ >= kHeapLookFrames) {
        framesSinceHeapLook_ = 0;
        GiveFreedPagesBack();
    }
}

void Renderer::GiveFreedPagesBack() {
    // The driver keeps pictures in the C heap, where memory freed below its top stays with
    // the process: once a few megabytes of pictures have gone, their pages go back too. It
    // walks the whole heap (a few milliseconds), so not on the frame's own thread.
    const std::size_t held = backend_->Memory().Total();
    // The high mark since the last trim. If it is 90 MB and 60 MB are held now, 30 MB have been
    // freed, and that difference is what is weighed against kTrimAfterBytes.
    heldSinceTrim_ = std::max(heldSinceTrim_, held);
    if (heldSinceTrim_ - held < kTrimAfterBytes) return;
    // Assigning over a std::async future waits for its task, which would stall the frame. While a
    // trim still runs this returns with the high mark kept, so a later look tries again.
    if (trimming_.valid() && trimming_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    heldSinceTrim_ = held;
#ifdef __GLIBC__
    trimming_ = std::async(std::launch::async, [] { malloc_trim(0); });
    ++heapTrims_;
#endif
}

// Draws one camera outside the frame's own order. It fills and clears the same list_ as the frame,
// so it must not be called while a source is submitting.
void Renderer::RenderCamera(Camera& camera) {
    DrawCamera(camera);
}

void Renderer::DrawCamera(Camera& cam) {
    const RenderTexture* target = cam.targetTexture() ? cam.targetTexture().get() : screen_.get();
    if (!target || target->Target() == 0) return;
    backend_->BeginPass(target->Target(), target->Width(), target->Height(), cam.clearFlags(), cam.backgroundColor());
    const RenderView view = BuildCameraList(cam, *target, list_);
    backend_->DrawList(list_, view.viewProjection);
    // Entries point at materials that are only promised to live until the end of the pass, so none
    // may stay behind. The vectors keep their storage for the next camera.
    list_.Clear();
}

RenderView Renderer::BuildCameraList(Camera& cam, const RenderTexture& target, DrawList& list) {
    RenderView view = cam.MakeView(target.Width(), target.Height());
    view.toScreen = &target == screen_.get();
    // Only a screen pass can end the backdrop: a camera drawing the same object into a render
    // texture must not mark its own list.
    const GameObject* stillEnd = view.toScreen ? backdropRequest_->end : nullptr;
    list.Clear();
    for (auto* s : sprites_live_) {
        GameObject* g = s->gameObject();
        if (!g || !view.SeesLayer(g->layer()) || !s->sprite_) continue;
        // The rank is cached on the sprite, sparing a lookup by name per sprite and pass. It is
        // found again when the set of layers or the sprite's own layer name has changed.
        if (s->rankVersion_ != sortingLayers_.Version() || s->rankName_ != s->sortingLayer_) {
            s->rank_ = SortingRank(s->sortingLayer_);
            s->rankName_ = s->sortingLayer_;
            s->rankVersion_ = sortingLayers_.Version();
        }
        s->Submit(view, list, s->rank_);
        // Placed after Submit so the object's own quads belong to the backdrop. If it has several
        // sprite renderers, the first one reached here ends it, as the list takes just one mark
        // from this loop.
        if (g == stillEnd && !list.HasBackdropEnd()) list.MarkBackdropEnd();
    }
    // Sources may remove themselves while submitting.
    for (std::size_t i = 0; i < cameraSources_.size(); ++i) cameraSources_[i]->Submit(view, list);
    list.Build(defaultMaterial_.get());
    return view;
}

RenderView Renderer::OverlayView() const {
    RenderView view;
    view.camera = nullptr;
    view.projection = PixelProjection(screenW_, screenH_);
    // Overlay positions are screen pixels already, so no view transform is needed and the
    // projection is the whole mapping.
    view.viewProjection = view.projection;
    view.targetWidth = screenW_;
    view.targetHeight = screenH_;
    view.toScreen = true;
    view.orthographic = true;
    view.position = {0, 0, -1};
    view.forward = {0, 0, 1};
    return view;
}

void Renderer::BuildOverlayList(const RenderView& view, DrawList& list) {
    list.Clear();
    for (std::size_t i = 0; i < overlaySources_.size(); ++i) overlaySources_[i]->Submit(view, list);
    list.Build(defaultMaterial_.get());
}

void Renderer::DrawOverlay() {
    if (overlaySources_.empty() || !screen_) return;
    const RenderView view = OverlayView();
    // Clears nothing, because the cameras' picture has to stay beneath the overlay.
    backend_->BeginPass(screen_->Target(), screenW_, screenH_, ClearFlags::Nothing, Color::Clear());
    BuildOverlayList(view, list_);
    backend_->DrawList(list_, view.viewProjection);
    list_.Clear();
}

// ---------------------------------------------------------------- still backdrop

BackdropHold Renderer::HoldBackdrop(const GameObject* end) {
    if (!end) return {};
    *backdropRequest_ = {end, nextBackdrop_++};
    // Each call puts a new id in the shared request. DrawFrameWithBackdrop compares ids, so a new
    // hold starts with a fresh copy even when the end object is the same.
    return BackdropHold(backdropRequest_, backdropRequest_->id);
}

void Renderer::DropStill() {
    // Runs on every frame without a backdrop, so it leaves at once when there is nothing to free.
    if (!still_.target && still_.passes.empty()) return;
    still_ = {};
    stillNow_.clear();
    heldLists_.clear();
}

// Holds back the screen passes up to the backdrop's end and compares them with last frame's. A
// scene that stops moving goes through three frames: the first is drawn plainly and its signatures
// stored, the second matches them and is drawn and copied, and from the third on the copy is
// shown. Any difference goes back to the first step.
void Renderer::DrawFrameWithBackdrop(const Camera* firstOnScreen) {
    if (still_.id != backdropRequest_->id || !still_.target || still_.target->Width() != screenW_ ||
        still_.target->Height() != screenH_) {
        // A new hold or a new screen size makes both the copy and the stored signatures useless.
        // If the target cannot be made, `finish` sees no target and draws plainly.
        still_ = {};
        still_.id = backdropRequest_->id;
        still_.target = CreateRenderTexture(screenW_, screenH_, 0, "still backdrop");
    }
    // Screen passes before the one the backdrop ends in wait here, laid out, until it is
    // known whether the copy stands in for them.
    struct Held {
        const Camera* camera;
        RenderView view;
        ClearFlags clear;
        Color clearColor;
        DrawList* list;
    };
    std::vector<Held> held;
    held.reserve(heldLists_.size() + 1);
    const bool blackFirst = !firstOnScreen || firstOnScreen->clearFlags() != ClearFlags::SolidColor;
    // The black start is put off, since it would be wasted work in a frame where the copy fills
    // the whole screen.
    bool blackPending = blackFirst;
    bool inOrder = false;  // something was drawn in between: the copy cannot stand in this frame
    bool ended = false;
    const RenderTargetId screen = screen_->Target();
    // The lists sit behind unique_ptr, so the pointers kept in `held` stay good when heldLists_
    // grows.
    auto heldList = [this](std::size_t i) -> DrawList& {
        while (heldLists_.size() <= i) heldLists_.push_back(std::make_unique<DrawList>());
        return *heldLists_[i];
    };
    auto drawHeld = [&] {
        if (blackPending) backend_->BeginPass(screen, screenW_, screenH_, ClearFlags::SolidColor, Color::Black());
        // This may run twice in a frame, once before a render texture camera and once in `finish`.
        // A second black clear would wipe the passes already drawn.
        blackPending = false;
        for (const Held& h : held) {
            backend_->BeginPass(screen, screenW_, screenH_, h.clear, h.clearColor);
            backend_->DrawList(*h.list, h.view.viewProjection);
        }
    };
    // Records what a draw of the first `batches` batches depends on: camera, matrix, clear, batch
    // layout, vertices, and the versions of materials and pictures. Two equal signatures are taken
    // to mean equal pixels, so anything new that affects a draw has to be added here.
    auto signature = [this](const Held& h, std::size_t batches, StillPass& p) {
        p.camera = h.camera;
        p.viewProjection = h.view.viewProjection;
        p.clear = h.clear;
        p.clearColor = h.clearColor;
        const auto& all = h.list->Batches();
        batches = std::min(batches, all.size());
        p.batches.clear();
        std::size_t quads = 0;
        for (std::size_t i = 0; i < batches; ++i) {
            const DrawList::Batch& b = all[i];
            // Folds the id and version of each picture set on the material into one number, so
            // that redrawing a picture the material reads, such as a render texture, shows up as a
            // change.
            std::uint64_t own = 0;
            if (b.material)
                for (const MaterialProperty& m : b.material->Properties())
                    if (m.type == PropertyType::Texture && m.texture)
                        own = own * 1000003u + (std::uint64_t{m.texture->Id()} << 32) +
                              backend_->PictureVersion(m.texture->Id());
            p.batches.push_back({b.texture, backend_->PictureVersion(b.texture), b.material,
                                 b.material ? b.material->Version() : 0, own, b.firstQuad, b.quadCount, b.clipped,
                                 b.clipped ? b.clip : ClipRect{}});
            // Finds how many sorted quads the compared batches reach: batches starting at 0 with 3
            // quads and at 3 with 2 end at quad 5, so 20 vertices are kept. Later quads may move
            // without spoiling the copy.
            quads = std::max<std::size_t>(quads, std::size_t{b.firstQuad} + b.quadCount);
        }
        const auto& v = h.list->SortedVertices();
        p.vertices.assign(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(v.size(), quads * 4)));
    };
    auto same = [](const StillPass& a, const StillPass& b) {
        // A size of 24 is 12 + 8 + 4 bytes with no padding, whose stray content could make equal
        // vertices compare as different.
        static_assert(sizeof(QuadVertex) == 24, "vertices are compared as bytes");
        return a.camera == b.camera &&
               std::memcmp(a.viewProjection.m, b.viewProjection.m, sizeof a.viewProjection.m) == 0 &&
               a.clear == b.clear && a.clearColor == b.clearColor && a.batches == b.batches &&
               a.vertices.size() == b.vertices.size() &&
               (a.vertices.empty() ||
                std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(QuadVertex)) == 0);
    };
    // The pass the backdrop ends in: shown from the copy while nothing in the backdrop
    // changes; copied once it has stayed the same for a frame (not on every frame of a fade).
    auto finish = [&](const Held& last) {
        ended = true;
        // 0 means that none of this list's batches are in the backdrop; it then consists of the
        // held passes and this pass's clear.
        const auto splitAt = static_cast<std::size_t>(std::max(0, last.list->BackdropBatches()));
        const RenderTargetId stillTarget = still_.target ? still_.target->Target() : 0;
        if (inOrder || !stillTarget) {
            drawHeld();
            backend_->BeginPass(screen, screenW_, screenH_, last.clear, last.clearColor);
            backend_->DrawList(*last.list, last.view.viewProjection);
            // The copy was not refreshed, so it may not be shown until a later frame has matched
            // and captured again.
            still_.valid = false;
            return;
        }
        // Laid out into the spare set, kept between frames so a held screen allocates little.
        std::vector<StillPass>& now = stillNow_;
        // One signature for each held pass, compared whole, and one for the pass the backdrop ends
        // in, compared only up to the split.
        now.resize(held.size() + 1);
        for (std::size_t i = 0; i < held.size(); ++i) signature(held[i], held[i].list->Batches().size(), now[i]);
        signature(last, splitAt, now.back());
        bool unchanged = still_.blackFirst == blackFirst && now.size() == still_.passes.size();
        for (std::size_t i = 0; unchanged && i < now.size(); ++i) unchanged = same(now[i], still_.passes[i]);
        // Matching signatures are not enough: the copy must have been captured after the last
        // change, and its target must still hold pixels, which the backend can give back.
        if (unchanged && still_.valid && still_.target->HoldsPixels()) {
            // Nothing of these passes is drawn, so without this their pictures would look idle, be
            // released, and have to be decoded again when the backdrop next changes.
            for (const Held& h : held) backend_->KeepPictures(*h.list, h.view.viewProjection, screenW_, screenH_);
            // No clear and no black start: the copy covers the whole target before the batches
            // after the split are drawn.
            backend_->BeginPass(screen, screenW_, screenH_, ClearFlags::Nothing, Color::Clear());
            backend_->DrawListWithBackdrop(*last.list, last.view.viewProjection, {splitAt, stillTarget, false});
            stillShown_ = true;
            return;
        }
        drawHeld();
        backend_->BeginPass(screen, screenW_, screenH_, last.clear, last.clearColor);
        // Capturing costs a full-screen copy, so it is done only once two frames in a row agree.
        if (unchanged)
            backend_->DrawListWithBackdrop(*last.list, last.view.viewProjection, {splitAt, stillTarget, true});
        else backend_->DrawList(*last.list, last.view.viewProjection);
        // Read after drawing: a draw may have grown a picture or made its levels.
        for (std::size_t i = 0; i < held.size(); ++i) signature(held[i], held[i].list->Batches().size(), now[i]);
        signature(last, splitAt, now.back());
        // Swapped rather than copied: last frame's signatures become the spare set, and their
        // storage is reused next time.
        still_.passes.swap(now);
        still_.blackFirst = blackFirst;
        still_.valid = unchanged;
    };
    for (Camera* cam : drawOrder_) {
        // What comes after the pass with the end is not part of the backdrop and is drawn afresh
        // on top in every frame.
        if (ended) {
            DrawCamera(*cam);
            continue;
        }
        if (cam->targetTexture()) {
            // The screen's black start may wait; a held pass may not, if it is to keep its place.
            if (!held.empty()) {
                drawHeld();
                held.clear();
                inOrder = true;
            }
            DrawCamera(*cam);
            continue;
        }
        // Indexed by the number of held passes, so lists are reused after a flush empties `held`;
        // by then their contents have been drawn.
        DrawList& list = heldList(held.size());
        const RenderView view = BuildCameraList(*cam, *screen_, list);
        const Held h{cam, view, cam->clearFlags(), cam->backgroundColor(), &list};
        if (list.HasBackdropEnd()) finish(h);
        else held.push_back(h);
    }
    // The overlay is the last screen pass, and a source may have marked the end in it. If none
    // did, it joins the held passes and is drawn with them below.
    if (!ended && !overlaySources_.empty()) {
        DrawList& list = heldList(held.size());
        const RenderView view = OverlayView();
        BuildOverlayList(view, list);
        const Held h{nullptr, view, ClearFlags::Nothing, Color::Clear(), &list};
        if (list.HasBackdropEnd()) finish(h);
        else held.push_back(h);
    } else if (ended) {
        DrawOverlay();
    }
    if (!ended) {
        // Its end was not drawn this frame: everything as usual.
        drawHeld();
        // The camera or source with the end may be back next frame, but what was drawn meanwhile
        // was not compared, so the old copy no longer counts.
        still_.valid = false;
    }
    // Emptied only now, as `held` points into these lists until the last draw. Clearing also drops
    // the raw material pointers while keeping the storage.
    for (auto& l : heldLists_) l->Clear();
}

void Renderer::Present() {
    if (!context_ || !screen_) return;
    // Only a window has a framebuffer to copy into; in other modes the context's own Present is
    // still called.
    if (context_->Mode() == RenderMode::Window)
        backend_->BlitToDefault(screen_->Target(), screenW_, screenH_, context_->Width(), context_->Height());
    context_->Present();
}

std::shared_ptr<Sprite> Renderer::BakeSprite(const Sprite& sprite, const Material& material, Color clear,
                                             std::string name) {
    // Borrowed, not owned: the bake ends before this returns.
    auto bake = StartBake(std::shared_ptr<const Sprite>(&sprite, [](const Sprite*) {}),
                          std::shared_ptr<const Material>(&material, [](const Material*) {}), clear, std::move(name));
    if (!bake) return nullptr;
    // With no limit on pixels, one step covers every row and skips the wait for the picture's full
    // size, so the sprite is complete on return.
    ContinueBake(*bake, std::numeric_limits<long long>::max());
    return bake->result;
}

std::shared_ptr<SpriteBake> Renderer::StartBake(std::shared_ptr<const Sprite> sprite,
                                                std::shared_ptr<const Material> material, Color clear,
                                                std::string name) {
    if (!sprite || !material || !sprite->GetTexture()) return nullptr;
    const PixelRect& r = sprite->Rect();
    // Rounded up so a fractional rectangle loses no edge: a width of 10.2 makes a target 11 wide.
    const int w = static_cast<int>(std::ceil(r.width)), h = static_cast<int>(std::ceil(r.height));
    if (w <= 0 || h <= 0) return nullptr;
    auto target = CreateRenderTexture(w, h, 0, name.empty() ? sprite->Name() + " baked" : std::move(name));
    if (!target) return nullptr;
    auto bake = std::make_shared<SpriteBake>();
    // Pivot and pixels per unit are carried over so the baked sprite can take the original's
    // place. It already exists here, but shows a complete picture only once the bake is done.
    bake->result = std::make_shared<Sprite>(target, PixelRect{0, 0, static_cast<float>(w), static_cast<float>(h)},
                                            sprite->Pivot(), sprite->PixelsPerUnit(), target->Name());
    // Moved only now, after the last reads through `sprite` above. The bake owns sprite and
    // material, so both outlive the steps that draw with them.
    bake->source = std::move(sprite);
    bake->material = std::move(material);
    bake->target = std::move(target);
    bake->clear = clear;
    return bake;
}

// Draws the next band of rows and says whether the bake is complete. A false may also mean that
// nothing was drawn yet because the picture is still growing to full size, so callers should
// simply call again in a later frame.
bool Renderer::ContinueBake(SpriteBake& bake, long long maxPixels) {
    if (!bake.target || bake.Done()) return bake.Done();
    // Drawn texel for texel: it reads the picture's full size.
    if (maxPixels != std::numeric_limits<long long>::max() && !backend_->ReadyWhole(bake.source->GetTexture()->Id()))
        return false;
    const int w = bake.target->Width(), h = bake.target->Height();
    // With a width of 256, a limit of 10000 pixels gives 39 rows. A limit below one row still
    // gives 1, so every step that draws makes progress, and the last band is cut to the rows left.
    const long long rows = std::clamp<long long>(maxPixels / w, 1, h - bake.nextRow);
    // One quad covering the target texel for texel, in the target's own pixels, cut to
    // the band of rows this step draws.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const Vec3 corners[4] = {{0, 0, 0}, {0, fh, 0}, {fw, fh, 0}, {fw, 0, 0}};
    Vec2 uvs[4];
    bake.source->Uvs(uvs);
    pd::DrawList list;
    // The quad always spans the whole target and only the clip moves, so texture coordinates are
    // the same in every band and no seams show. Clips count from the bottom, so the bake fills
    // upwards.
    list.SetClip({0, bake.nextRow, w, static_cast<int>(rows)});
    list.SubmitQuad(bake.source->GetTexture()->Id(), bake.material.get(), corners, uvs, Color::White(), SortKey{});
    list.Build(defaultMaterial_.get());
    // Only the first band clears: the clear covers the whole target and would wipe the bands
    // already baked.
    backend_->BeginPass(bake.target->Target(), w, h, bake.nextRow == 0 ? ClearFlags::SolidColor : ClearFlags::Nothing,
                        bake.clear);
    backend_->DrawList(list, PixelProjection(w, h));
    bake.nextRow += static_cast<int>(rows);
    return bake.Done();
}

// Gives left, top, right and bottom in screen pixels with y going down from the top. On false
// `rect` is left as it was.
bool Renderer::ScreenRect(const SpriteRenderer& s, float rect[4]) const {
    const GameObject* g = s.gameObject();
    if (!g || !g->activeInHierarchy() || !s.enabled() || !s.sprite()) return false;
    Vec3 corners[4];
    if (!s.GetWorldCorners(corners)) return false;
    const Camera* shown = nullptr;  // the last camera drawing it to the screen is on top
    // Cameras() is in draw order, so the last match is the one on top.
    for (const Camera* c : Cameras())
        if (!c->targetTexture() && ((c->cullingMask() >> g->layer()) & 1u)) shown = c;
    if (!shown) return false;
    RenderView view = shown->MakeView(screenW_, screenH_);
    // Starts inside out, so the first corner sets all four sides.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec3& p : corners) {
        Vec4 clip = view.viewProjection * Vec4(p, 1);
        if (clip.w <= 1e-6f) return false;  // behind the camera
        // From clip space to pixels: at a screen width of 800, -0.5 becomes 0.5 * 0.5 * 800 = 200.
        // The next line also turns y over, so the top edge, 1, becomes 0.
        float x = (clip.x / clip.w + 1) * 0.5f * static_cast<float>(screenW_);
        float y = (1 - (clip.y / clip.w + 1) * 0.5f) * static_cast<float>(screenH_);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    rect[0] = x0;
    rect[1] = y0;
    rect[2] = x1;
    rect[3] = y1;
    return true;
}

// ---------------------------------------------------------------- read-back

bool Renderer::ReadPixels(const RenderTexture& t, std::vector<std::uint8_t>& rgba) {
    return backend_->ReadPixels(t.Target(), t.Width(), t.Height(), rgba);
}

bool Renderer::ReadScreen(std::vector<std::uint8_t>& rgba) {
    return screen_ && ReadPixels(*screen_, rgba);
}

// Goes through main memory, so the result is a picture of its own that later passes into `t` do
// not change. It has no file behind it until BackWithFile names one.
std::shared_ptr<Texture> Renderer::CopyToTexture(const RenderTexture& t, std::string name) {
    std::vector<std::uint8_t> px;
    if (!ReadPixels(t, px)) return nullptr;
    return CreateTexture(t.Width(), t.Height(), px, std::move(name));
}

bool Renderer::SavePng(const RenderTexture& t, const std::filesystem::path& file, std::string* error) {
    PngImage img;
    img.width = t.Width();
    img.height = t.Height();
    if (!ReadPixels(t, img.rgba)) {
        if (error) *error = file.string() + ": cannot read the picture back";
        return false;
    }
    // A bare file name has no parent folder to make.
    if (file.has_parent_path() && !CreateDirectories(file.parent_path(), error)) return false;
    // Qualified because inside the class the plain name finds this member, not the free function
    // that writes the file.
    return pd::SavePng(file, img, error);
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
    if (!screen_) {
        if (error) *error = file.string() + ": no screen to capture";
        return false;
    }
    return SavePng(*screen_, file, error);
}

}  // namespace pd
