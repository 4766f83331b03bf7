#pragma once
// A label showing position _textId of the interface text table in the current language.
// It refills itself on every switch, also while hidden, and whenever it is shown.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pd {
class Text;
}

namespace pd::game {

class UITextLanguage : public Component {
    PD_COMPONENT(UITextLanguage)
public:
    UITextLanguage() = default;
    void ChangeLanguage();
    int textId() const { return _textId; }
    void SetTextId(int id) { _textId = id; }
    bool isFirstLoad() const { return _isFirstLoad; }
    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    int _textId = 0;
    bool _isFirstLoad = true;
    Ref<Text> _text;
    bool _bold = false;  // heading weight of the language's font
};

}  // namespace pd::game
