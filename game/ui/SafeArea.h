#pragma once
// The part of the screen the ads leave to the game. A banner covers a strip of the screen
// while it shows; what the player must touch or read is laid out above it. Cameras follow
// through CameraController; interface panels that carry SafeAreaPanel keep their edges
// inside it.
#include <vector>

#include "engine/core/Component.h"
#include "game/core/hooks/AdsHooks.h"

namespace pd {
class Camera;
class World;
}  // namespace pd

namespace pd::game {

// A box on the screen, in pixels from the top left.
struct ScreenBox {
    float x0, y0, x1, y1;
    bool Hits(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

class SafeArea {
public:
    SafeArea() = delete;
    // What the ads keep covered on a screen this size (nothing without an ad side).
    static AdInsets Insets(const World& world, int screenWidth, int screenHeight);
    // Lays a screen camera's view out in the part of its screen the ads leave; a camera
    // that draws into a picture keeps all of it.
    static void FitCamera(Camera* camera);
    // Puts a shown medium rectangle where it hides none of the interface's controls: at its
    // own place when that is clear, else lower, below what it would cover, inside what the
    // banner leaves. It is held back while a pop-up or a toast is up, or when nowhere is clear.
    // On the home screen it sits just above the bottom controls, so the diary keeps the top.
    static void PlaceMrec(World& world);
    // The interface's shown controls with their labels (not the ads' own).
    static std::vector<ScreenBox> ControlBoxes(World& world);
    // Where the medium rectangle is while it is asked to show (also while a pop-up holds it
    // back, so the screen under it does not jump); false when it is not asked for.
    static bool MrecBox(World& world, ScreenBox* out);
};

// A stretched interface panel whose top and bottom edges stay off what the ads cover.
class SafeAreaPanel : public Component {
    PD_COMPONENT(SafeAreaPanel)
public:
    static void RegisterType();

protected:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

}  // namespace pd::game
