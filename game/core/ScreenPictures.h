#pragma once
// This screen's pictures: the one object through which a screen keeps what it shows in
// memory while it is up and gives that memory back when it closes. A new screen gets the
// memory policy by declaring one; no screen asks the renderer to keep or give back pictures
// itself.
//
//   class Wardrobe : public Component {
//       ...
//       ScreenPictures _pictures;  // a field of the component that holds it
//   };
//   void Wardrobe::Open() {
//       // What a tap shows must not stall the frame it shows in: kept while the wardrobe is up.
//       _pictures.Hold(this, {gameObject(), _sparkles.Get()}, [this] { return IsUp(); });
//   }
//
// While held, every kLookFrames frames `up()` is asked whether the screen is still up; while
// it is, the pictures under the given objects (sprites, images, particles, looked up afresh
// each time, so pieces added meanwhile count) count as seen, and the renderer's idle release
// (kIdleFramesBeforeRelease) never takes them. A picture already given back is brought in
// again then, a few frames before it is needed. Once `up()` says no, or Close() is called,
// the pictures no camera drew in the last kLookFrames frames give their memory back at once:
// the next screen needs the room more than they need to stay ready.
//
// The holding runs as a routine of `owner`, the component the scope is a field of: if the
// owner goes inactive the holding ends with it (the pictures then go after the renderer's
// usual idle wait), and the scope never outlives what it runs on.
//
// A view hidden whole that will not be drawn for a while (a cover faded out, a book closed
// behind another) gives everything it shows back at once with ScreenPictures::Closed(root).
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace pd {
class Component;
class GameObject;
class Texture;
}  // namespace pd

namespace pd::game {

// How a screen's pictures are held (ScreenPictures::Hold).
struct HoldOptions {
    // Brings the pictures in one a frame when the hold starts, before that frame draws
    // anything (a few milliseconds each to decode), instead of all in the first frame.
    bool oneAFrame = false;
    // Runs once the screen is no longer up and its pictures have gone (not on Close, nor
    // when a new Hold replaces this one).
    std::function<void()> onClosed;
};

class ScreenPictures {
public:
    // Frames between two looks at whether the screen is still up; also how recently a
    // picture must have been drawn to stay when the screen closes.
    static constexpr int kLookFrames = 60;
    static_assert(kLookFrames < kIdleFramesBeforeRelease, "kept pictures are looked at before the idle release");

    using Options = HoldOptions;

    ScreenPictures() = default;
    ScreenPictures(const ScreenPictures&) = delete;
    ScreenPictures& operator=(const ScreenPictures&) = delete;

    // Starts keeping the pictures under `roots` (null entries are skipped) while `up()` says
    // yes. A hold already running is replaced, its pictures left as they are.
    void Hold(Component* owner, std::initializer_list<const GameObject*> roots, std::function<bool()> up,
              Options options = {});
    void Hold(Component* owner, const std::vector<const GameObject*>& roots, std::function<bool()> up,
              Options options = {});
    // The screen has closed: the hold stops, and the pictures under its roots that no camera
    // drew in the last kLookFrames frames give their memory back now.
    void Close();
    bool Holding() const;

    // Everything `root` shows gives its memory back now, drawn lately or not: the view is
    // hidden whole and will not be drawn for a while.
    static void Closed(const GameObject* root);
    // Every picture drawn under `root` (sprites, images, particles), each once.
    static void PicturesUnder(const GameObject* root, std::vector<std::shared_ptr<Texture>>& out);

private:
    Routine Keep(Component* owner);
    std::vector<std::shared_ptr<Texture>> Pictures() const;
    void GiveBack(const World& world, int frames) const;

    Ref<Component> owner_;
    std::vector<Ref<GameObject>> roots_;
    std::function<bool()> up_;
    Options options_;
    RoutineHandle routine_;
};

}  // namespace pd::game
