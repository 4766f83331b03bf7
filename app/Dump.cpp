/*
 * Describes the live scene in screen pixels, as JSON for scripts and as single boxes for the
 * autoplayer. DumpScene walks the active objects and ScreenBox looks at one; both go through
 * BoxOf, which merges the rectangles of an object's sprites, colliders and rect transform, so they
 * agree on where things are. Dump requests wait in a separate list until they are taken.
 */
#include "app/Dump.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace pd::app {
namespace {

float Round2(float v) {
    return std::round(v * 100.0f) / 100.0f;
}

// First enabled camera that draws into the screen and sees this layer.
Camera* CameraFor(const std::vector<Camera*>& cams, int layer) {
    // The list comes sorted by depth, so this picks the lowest depth that fits. Cameras drawing
    // into a texture are passed over, as their picture is not the screen.
    for (Camera* c : cams)
        if (!c->targetTexture() && ((c->cullingMask() >> layer) & 1u)) return c;
    return nullptr;
}

// Projects the eight corners of the world bounds and takes the box around them. One corner behind
// the camera rejects the whole collider, since its projection would be meaningless.
bool ColliderRect(const Collider& col, Camera* cam, float r[4]) {
    if (!cam) return false;
    Vec3 mn, mx;
    col.GetWorldBounds(mn, mx);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose min or max per axis: i = 5 takes max x, min y, max z.
        Vec3 p{i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z};
        Vec3 s = cam->WorldToScreenPoint(p);
        if (s.z <= 0) return false;  // behind the camera
        x0 = std::min(x0, s.x);
        x1 = std::max(x1, s.x);
        y0 = std::min(y0, s.y);
        y1 = std::max(y1, s.y);
    }
    r[0] = x0, r[1] = y0, r[2] = x1, r[3] = y1;
    return true;
}

// A rect's box on screen: overlay canvases are laid out in screen pixels (origin bottom
// left); other canvases are seen through a camera.
bool RectRect(const RectTransform& rt, const std::vector<Camera*>& cams, int screenH, float r[4]) {
    Canvas* canvas = rt.gameObject()->GetComponentInParent<Canvas>();
    // Nested canvases follow their root's render mode and camera, so the root is the one to ask.
    if (canvas && canvas->rootCanvas()) canvas = canvas->rootCanvas();
    if (!canvas) return false;
    Vec3 c[4];
    rt.GetWorldCorners(c);
    Camera* cam = nullptr;
    // A camera-space canvas with no camera set is treated as an overlay.
    bool overlay = canvas->renderMode() == CanvasRenderMode::ScreenSpaceOverlay ||
                   (canvas->renderMode() == CanvasRenderMode::ScreenSpaceCamera && !canvas->worldCamera());
    if (!overlay) {
        cam = canvas->worldCamera() ? canvas->worldCamera() : CameraFor(cams, rt.gameObject()->layer());
        if (!cam) return false;
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec3 p : c) {
        // Overlay corners count y from the bottom, so they are flipped: y 1900 on a 1920 screen
        // becomes 20. The z of 1 lets them pass the behind-camera test.
        Vec3 s = overlay ? Vec3{p.x, static_cast<float>(screenH) - p.y, 1} : cam->WorldToScreenPoint(p);
        if (s.z <= 0) return false;
        x0 = std::min(x0, s.x);
        x1 = std::max(x1, s.x);
        y0 = std::min(y0, s.y);
        y1 = std::max(y1, s.y);
    }
    r[0] = x0, r[1] = y0, r[2] = x1, r[3] = y1;
    return true;
}

std::vector<Camera*> ScreenCameras(World& world) {
    std::vector<Camera*> cams = world.FindObjectsOfType<Camera>();
    cams.erase(std::remove_if(cams.begin(), cams.end(), [](Camera* c) { return !c->isActiveAndEnabled(); }),
               cams.end());
    std::sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    return cams;
}

// Merges the boxes of one object's components, not those of its children. Names, when wanted,
// include disabled components too. On false the box holds just its starting values and must not be
// used.
bool BoxOf(GameObject* g, const std::vector<Camera*>& cams, const Renderer* renderer, int screenH, float box[4],
           std::vector<std::string>* names) {
    bool have = false;
    // Starts inside out, so the first merged rectangle replaces all four sides.
    box[0] = box[1] = 1e30f;
    box[2] = box[3] = -1e30f;
    auto merge = [&](const float r[4]) {
        box[0] = std::min(box[0], r[0]);
        box[1] = std::min(box[1], r[1]);
        box[2] = std::max(box[2], r[2]);
        box[3] = std::max(box[3], r[3]);
        have = true;
    };
    for (auto& c : g->components()) {
        if (!c->IsAlive()) continue;
        if (names) names->push_back(c->TypeName());
        float r[4];
        if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get())) {
            if (renderer && sr->enabled() && renderer->ScreenRect(*sr, r)) merge(r);
        } else if (auto* col = dynamic_cast<Collider*>(c.get())) {
            if (col->enabled() && ColliderRect(*col, CameraFor(cams, g->layer()), r)) merge(r);
        } else if (auto* rt = dynamic_cast<RectTransform*>(c.get())) {
            if (RectRect(*rt, cams, screenH, r)) merge(r);
        }
    }
    return have;
}

}  // namespace

// Collects the cameras anew for each call, so it reflects the scene at that moment; DumpScene
// gathers them once for its whole walk.
bool ScreenBox(World& world, const Renderer* renderer, GameObject* object, int screenH, float box[4]) {
    if (!object || !object->IsAlive() || !object->activeInHierarchy()) return false;
    return BoxOf(object, ScreenCameras(world), renderer, screenH, box, nullptr);
}

std::string DumpScene(World& world, const Renderer* renderer, int screenW, int screenH) {
    using nlohmann::ordered_json;
    std::vector<Camera*> cams = ScreenCameras(world);

    ordered_json objects = ordered_json::array();
    std::function<void(GameObject*, const std::string&)> walk = [&](GameObject* g, const std::string& prefix) {
        // Returning here leaves out the children as well, so an inactive parent hides its whole
        // branch.
        if (!g->IsAlive() || !g->activeInHierarchy()) return;
        // Siblings with the same name get the same path, so a path need not be unique.
        std::string path = prefix + "/" + g->name();
        ordered_json o;
        o["path"] = path;
        o["layer"] = g->layer();
        Vec3 p = g->transform()->position();
        o["world"] = {Round2(p.x), Round2(p.y), Round2(p.z)};
        float box[4];
        std::vector<std::string> names;
        bool have = BoxOf(g, cams, renderer, screenH, box, &names);
        ordered_json comps = ordered_json::array();
        for (const std::string& n : names) comps.push_back(n);
        // An object without a box is still listed, with null for its screen.
        if (have) o["screen"] = {Round2(box[0]), Round2(box[1]), Round2(box[2]), Round2(box[3])};
        else o["screen"] = nullptr;
        o["components"] = comps;
        objects.push_back(std::move(o));
        for (Transform* ch : g->transform()->children()) walk(ch->gameObject(), path);
    };
    for (Scene* s : world.loadedScenes())
        for (GameObject* r : s->roots) walk(r, s->name.empty() ? "Scene" : s->name);
    for (GameObject* r : world.persistentScene()->roots) walk(r, world.persistentScene()->name);

    ordered_json doc;
    // Game time, unlike the unscaled run time by which captures are scheduled, so the two can
    // differ.
    doc["time"] = std::round(world.time().time * 100.0) / 100.0;
    doc["screen"] = {screenW, screenH};
    doc["objects"] = std::move(objects);
    return doc.dump();
}

namespace {
std::vector<std::string>& DumpRequests() {
    // Made on first use, so a request does not depend on the order in which globals are set up.
    // The list has no lock: add and take requests on the same thread.
    static std::vector<std::string> requests;
    return requests;
}
}  // namespace

void RequestDump(std::string file) {
    DumpRequests().push_back(std::move(file));
}

std::vector<std::string> TakeDumpRequests() {
    // Hands over the list and leaves an empty one, so a request is served once.
    return std::exchange(DumpRequests(), {});
}

}  // namespace pd::app
