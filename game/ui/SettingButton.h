#pragma once
// One toggle of the settings view: music, sound, vibration or language.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Configs.h"

namespace pd::game {

class SettingButton : public Component {
    PD_COMPONENT(SettingButton)
public:
    SettingButton() = default;
    void CheckState();
    void UpdateState(bool isOn);
    void OnClickBtn();
    Configs::SETTING_BUTTON state = Configs::SETTING_BUTTON::MUSIC;
    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::vector<Ref<GameObject>> _listIcon;  // 0: off icon, 1: on icon
    bool _bound = false;
};

}  // namespace pd::game
