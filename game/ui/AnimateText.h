#pragma once
// The coin number: shows a value at once or counts to it over one second of game time.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace pd {
class Text;
}

namespace pd::game {

class AnimateText : public Component {
    PD_COMPONENT(AnimateText)
public:
    static constexpr float DURATION = 1.0f;
    AnimateText() = default;

    void SetText(int value, bool isAnimate);
    int currentValue() const { return _currentValue; }
    // 0 as "0", anything else grouped by threes with `separator` ("#,#").
    static std::string Format(int value, const std::string& separator = ",");
    static void RegisterType();

protected:
    void Awake() override;
    // The number shown is not a template field; a copy shows the same one.
    void CopyUnregistered(const Component& original) override {
        _currentValue = static_cast<const AnimateText&>(original)._currentValue;
    }
    void OnDisable() override;

private:
    void Show(int value);
    Routine Count(int value);
    Ref<Text> _text;
    int _currentValue = 0;
    RoutineHandle _count;
};

}  // namespace pd::game
