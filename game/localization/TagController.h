#pragma once
// The goal tag of the HUD: an icon and the current chapter's goal text.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pd {
class Image;
class Sprite;
class Text;
}  // namespace pd

namespace pd::game {

class TagController : public Component {
    PD_COMPONENT(TagController)
public:
    TagController() = default;

    void ChangeLanguage();
    void SetData(std::shared_ptr<Sprite> sprite, const std::string& text);

    // The story controller's goal text of its current chapter; none when no chapter is
    // loaded (then the tag keeps what it shows).
    inline static std::function<std::optional<std::string>()> goalTextProvider;

    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Ref<Image> _icon;
    Ref<Text> _nameTag;
    bool _isFirstLoad = true;
};

}  // namespace pd::game
