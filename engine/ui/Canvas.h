#pragma once
// Root of an interface tree. Screen-space canvases cover the screen: overlay canvases are
// drawn over everything in screen pixels, camera canvases sit `planeDistance` in front of
// their camera and are drawn by it (without a camera they act as overlay). World-space
// canvases are placed like any object and drawn by the cameras that see their layer.
//
// Screen-space canvases scale the reference resolution (1080 x 1920) to the screen. The
// default, Expand, keeps the whole reference area visible on any screen shape: the canvas
// grows along the longer axis instead (a 1080 x 2340 phone gives a 1080 x 2340 canvas at
// scale 1; 540 x 960 gives 1080 x 1920 at scale 0.5). MatchWidthOrHeight with 0.5 blends
// width and height fitting instead, as some layouts prefer.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectMath.h"

namespace pd {

class Camera;
class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
    PD_COMPONENT(Canvas)
public:
    Canvas() = default;

    CanvasRenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode m) { renderMode_ = m; }
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* cam);
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string n) { sortingLayerName_ = std::move(n); }

    CanvasScaleMode scaleMode() const { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode m) { scaleMode_ = m; }
    Vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 r) { referenceResolution_ = r; }
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { screenMatchMode_ = m; }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; }
    // Constant-pixel-size scale; with ScaleWithScreenSize it reads the computed scale.
    float scaleFactor() const { return currentScale_; }
    void SetScaleFactor(float s) { scaleFactor_ = s; }
    // World-space canvases: pixels per canvas unit their text is drawn at, when no camera
    // tells better.
    float dynamicPixelsPerUnit() const { return dynamicPixelsPerUnit_; }

    // Effective behaviour: a camera canvas with no camera is an overlay canvas.
    bool IsOverlay() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;

    // Places a root screen-space canvas for a screen (or camera target) of this size.
    void UpdatePlacement(int screenWidth, int screenHeight);
    // Canvas pixels of the screen (or camera target) the canvas was last placed for.
    Vec2 placedScreenSize() const { return placedScreen_; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100;
    int sortingOrder_ = 0;
    std::string sortingLayerName_ = "Default";
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution_{1080, 1920};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::Expand;
    float matchWidthOrHeight_ = 0.5f;
    float scaleFactor_ = 1;
    float dynamicPixelsPerUnit_ = 1;
    float currentScale_ = 1;
    Vec2 placedScreen_{0, 0};
    bool registered_ = false;
};

}  // namespace pd
