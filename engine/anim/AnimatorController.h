#pragma once
// An animator's state machine as data: parameters (triggers and bools), named states each
// playing a clip at a speed, and transitions between them fired by parameter conditions
// and/or the clip reaching an exit time. Many animators share one controller.
//
// JSON form (a resource of kind "AnimatorController"):
//   {"parameters":[{"name":"Close","type":"trigger"},{"name":"IsWriting","type":"bool"}],
//    "defaultState":"Open",                       // else the first state
//    "clips":{"Open":{"length":1,"loop":false,
//                     "events":[{"time":1,"name":"OnDoneSetup"}],
//                     "tracks":[{"path":"Lid","property":"position.y","interpolation":"smooth",
//                                "keys":[{"time":0,"value":-5},{"time":1,"value":0}]}]}},
//    "states":[{"name":"Open","clip":"Open"},{"name":"Close","clip":{...inline...},"speed":1}],
//    "transitions":[{"from":"Open","to":"Close","conditions":["Close"]},
//                   {"from":"Any","to":"Idle","conditions":[{"param":"IsWriting","value":false}]},
//                   {"from":"Pick","to":"Idle","exitTime":1}]}
// Track properties: position, rotation (Euler degrees), scale (a number is uniform), each
// also as .x/.y/.z; alpha (optional "component":"CanvasGroup"); sprite (values are picture
// paths). Interpolation: linear (default), step, smooth. A clip's length defaults to its
// last key or event. Conditions: "Name" (trigger set / bool true), "!Name" (bool false), or
// {"param":..., "value":bool}. "exitTime" is a fraction of the clip (1 = its end); a
// transition needs conditions, an exit time or both.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"

namespace pd {

class World;

enum class AnimParamType { Trigger, Bool };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Trigger;
    bool defaultValue = false;
};

struct AnimCondition {
    int parameter = -1;
    bool value = true;
};

struct AnimTransition {
    int from = -1;  // -1: from any state
    int to = -1;
    std::vector<AnimCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;   // fraction of the source clip
    bool toSelf = false;  // "Any" transitions skip the state they would re-enter unless set
};

struct AnimState {
    std::string name;
    int clip = -1;
    float speed = 1;
};

// One thing a clip writes: shared by every clip that animates it, so all states agree.
struct AnimBinding {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    std::string component;
};

class AnimatorController {
public:
    // Null with a one-line reason ("<file>: states[1].clip: no clip named \"Shut\"") on any
    // error; `file` names the source in it.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, std::string& error,
                                                        const std::string& file = {});
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::ordered_json& json, std::string& error,
                                                        const std::string& file = {});

    const std::vector<AnimParameter>& parameters() const { return parameters_; }
    const std::vector<AnimationClip>& clips() const { return clips_; }
    const std::vector<AnimState>& states() const { return states_; }
    const std::vector<AnimTransition>& transitions() const { return transitions_; }
    const std::vector<AnimBinding>& bindings() const { return bindings_; }
    int defaultState() const { return defaultState_; }
    const std::string& name() const { return name_; }

    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;

    // Loads the pictures of sprite keys through the current renderer (once; a missing
    // picture is logged by the loader and leaves its key empty).
    void ResolveSprites(const World& world);

private:
    friend struct ControllerParser;
    std::string name_;
    std::vector<AnimParameter> parameters_;
    std::vector<AnimationClip> clips_;
    std::vector<AnimState> states_;
    std::vector<AnimTransition> transitions_;
    std::vector<AnimBinding> bindings_;
    int defaultState_ = 0;
    bool spritesResolved_ = false;
};

}  // namespace pd

namespace pd {
template <class T> struct ResourceTraits;
template <> struct ResourceTraits<AnimatorController> { static constexpr const char* kKind = "AnimatorController"; };
}  // namespace pd
