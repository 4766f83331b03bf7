#pragma once
// Plays an AnimatorController on its object: one current state whose clip writes the pose
// of the object and its children, transitions fired by triggers, bools and exit times, and
// events when a clip passes a named time or its end.
//
// Timing: each frame the state advances by the frame's game time (or real time when
// unscaledTime is set) times speed and the state's speed. A transition whose conditions
// hold is taken before time moves, so a trigger set during frame N starts its state in
// frame N's animator update (or N+1 if that update already ran). Exit-time transitions
// happen exactly at their point; the rest of the frame's time goes to the next state.
// A clip's end event fires once for a clip that does not loop, once per pass for one that
// does. Playback never runs backwards: a negative speed holds the pose.
//
// Enabling the animator again (or its object) starts over in the default state with the
// parameters at their defaults, as when it first woke.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace pd {

class GameObject;
struct AlphaHook;
struct SpriteHook;

class Animator : public Component {
    PD_COMPONENT(Animator)
public:
    Animator() = default;

    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
    // Binds the new controller's targets and enters its default state.
    void SetController(std::shared_ptr<AnimatorController> controller);
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    bool unscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool u) { unscaledTime_ = u; }

    // Jumps to a state (restarting it when it is the current one) at a fraction of its clip
    // and writes that pose now. An unknown name is logged and ignored.
    void Play(const std::string& stateName, float normalizedTime = 0);

    // Parameters; unknown names are logged once and ignored (GetBool reads false).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // "" when there is no controller.
    const std::string& CurrentStateName() const;
    bool IsInState(const std::string& stateName) const { return CurrentStateName() == stateName; }
    // Seconds into the current state's clip (past its length once a clip that does not loop
    // has ended) and the same as a fraction of the clip (1 = the end, 2.5 = mid third pass).
    float stateTime() const { return rt_.time; }
    float normalizedTime() const;

    // Puts every animated value back as it was when first bound, resets the parameters and
    // enters the default state at its start (the pose is written by the next Advance).
    void Rebind();
    // Moves the animation on by dt seconds (before speed) now; Advance(0) writes the pose.
    void Advance(float dt);

    // Called with the state's name whenever its clip reaches its end.
    int AddClipEndListener(std::function<void(const std::string& stateName)> fn);
    // Called when any playing clip passes an event of this name.
    int AddEventListener(const std::string& eventName, std::function<void()> fn);
    void RemoveListener(int id);

    static void RegisterType();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Target {
        Ref<GameObject> object;
        Ref<Component> component;  // alpha and sprite targets
        const AlphaHook* alphaHook = nullptr;
        const SpriteHook* spriteHook = nullptr;
        bool valid = false;
        Vec3 defaultVec;  // position, Euler rotation or scale as bound
        float defaultAlpha = 1;
        std::shared_ptr<Sprite> defaultSprite;
        Vec3 euler;  // rotation tracks write whole Euler angles; axes kept here
    };
    struct Listener {
        int id = 0;
        bool clipEnd = false;
        std::string event;
        std::function<void(const std::string&)> fn;
    };
    // Play state, not copied by Instantiate (a copy binds to its own children).
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }

        const AnimatorController* boundTo = nullptr;
        std::vector<Target> targets;
        std::vector<char> params;
        int state = -1;
        float time = 0;
        bool justEntered = false;
        bool poseDirty = true;
        int sampledState = -1;
        float sampledTime = -1;
        unsigned generation = 0;                           // bumped by anything that makes running callbacks stale
        std::vector<std::shared_ptr<Listener>> listeners;  // shared: a running callback keeps its own
        int nextListener = 1;
        int dispatching = 0;
        bool warnedBinding = false;
        std::vector<std::string> warnedNames;
    };

    bool EnsureBound();
    void Bind();
    void RestoreDefaults();
    void ResetParameters();
    void Enter(int state, float time);
    int FindParam(const std::string& name, const char* op) const;
    bool ConditionsHold(const AnimTransition& t) const;
    void Consume(const AnimTransition& t);
    const AnimTransition* ReadyTransition() const;
    const AnimTransition* ExitTransition(float from, float to, float* point) const;
    bool FireEvents(float from, float to, bool includeStart, unsigned generation);
    bool Dispatch(bool clipEnd, const std::string& name, unsigned generation);
    void WritePose();
    void Warn(const std::string& key, const std::string& message) const;
    const AnimationClip* CurrentClip() const;

    std::shared_ptr<AnimatorController> controller_;
    float speed_ = 1;
    bool unscaledTime_ = false;
    mutable Runtime rt_;
};

// Registers the animation components, their records and the resource kind with the type
// registry (safe to call more than once).
void RegisterAnimTypes();

}  // namespace pd
