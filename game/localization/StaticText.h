#pragma once
// A label whose text comes from its own data asset, one text per language.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

namespace pd {
class Text;
}

namespace pd::game {

struct StaticTextSO {
    std::vector<std::string> TextData;
};

class StaticText : public Component {
    PD_COMPONENT(StaticText)
public:
    StaticText() = default;
    void ChangeLanguage();
    static void RegisterType();

protected:
    void Awake() override;

private:
    Ref<Text> _text;
    std::shared_ptr<StaticTextSO> _textData;
    bool _bold = false;
};

}  // namespace pd::game

namespace pd {
template <> struct ResourceTraits<game::StaticTextSO> { static constexpr const char* kKind = "StaticTextSO"; };
}  // namespace pd
