/*
 * Registers the ease and loop enums and the keyframe and curve fields with the type registry,
 * under the names given here.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/core/Reflect.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace pd {

void RegisterTweenTypes() {
    TypeRegistry& reg = TypeRegistry::Get();
    // The curve is registered last, so finding it means the rest is done and a repeated call
    // changes nothing.
    if (reg.Find("AnimationCurve")) return;
    std::vector<std::pair<std::string, int>> eases;
    for (int i = 0; i < kEaseCount; ++i) eases.emplace_back(EaseName(static_cast<Ease>(i)), i);
    reg.AddEnum<Ease>("Ease", std::move(eases));
    reg.AddEnum<LoopType>("LoopType", {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}});
    TypeBuilder<Keyframe>("Keyframe")
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
    TypeBuilder<AnimationCurve>("AnimationCurve").Field("keys", &AnimationCurve::keys);
}

}  // namespace pd
