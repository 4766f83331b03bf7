#pragma once
// A short message that swells, rises and fades on real time, then goes. It says the message
// in the player's language, through the language table when the table holds it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace pd {
class CanvasGroup;
class Text;
}  // namespace pd

namespace pd::game {

class Toast : public Component {
    PD_COMPONENT(Toast)
public:
    void ShowToast(const std::string& mess, float height, float time);
    Text* text() const { return _text.Get(); }
    Text* textVN() const { return _textVN.Get(); }
    static void RegisterType();

private:
    float _duration = 3;
    Ref<Text> _text;
    Ref<Text> _textVN;
    Ref<CanvasGroup> _canvasGroup;
};

}  // namespace pd::game
