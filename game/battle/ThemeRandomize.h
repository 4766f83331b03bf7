#pragma once
// The theme draw: two themes are drawn (the first three battles of an install always draw
// the same pairs) and shown as two rolling boxes that spin on the player's tap; when they
// stop, a slash opens them and the battle shows both sides.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace pd {
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
}  // namespace pd

namespace pd::game {

class ItemRoller;

class ThemeRandomize : public Component {
    PD_COMPONENT(ThemeRandomize)
public:
    void GenerateBg();
    void OnClickReveal();
    bool IsReady() const { return _isReady; }
    // The two theme numbers of this draw, left first.
    std::array<int, 2> Drawn() const { return _drawn; }
    GameObject* RevealButton() const { return _textReveal.Get(); }

    static void RegisterType();

    // ---- authored
    std::vector<std::shared_ptr<Sprite>> _listTheme;
    std::array<Ref<ItemRoller>, 2> _itemRoller;
    Ref<GameObject> _textReveal;
    Ref<GameObject> _textVs;
    Ref<Image> _slash;
    Ref<Image> _slashGlow;
    std::vector<Ref<CanvasGroup>> _boxGroup;

protected:
    void OnDisable() override;

private:
    Routine Finish();
    bool _isReady = false;
    std::array<int, 2> _drawn{0, 1};
    RoutineHandle _finish;
};

}  // namespace pd::game
