/*
 * Puts the interface's component types into the type registry and lets the resources folder load
 * fonts through the UI system. Localization types go in first on each call; the interface list
 * follows once, with UIManager last as the mark that it has run. The font loader is tied to one
 * world and needs that world's UISystem.
 */
#include "game/ui/UiTypes.h"

#include "engine/assets/Resources.h"
#include "engine/core/Reflect.h"
#include "engine/ui/UISystem.h"
#include "game/localization/LocalizationTypes.h"
#include "game/ui/AnimateButton.h"
#include "game/ui/AnimateText.h"
#include "game/ui/CameraController.h"
#include "game/ui/ClickEffect.h"
#include "game/ui/ConnectionView.h"
#include "game/ui/Popup.h"
#include "game/ui/RateView.h"
#include "game/ui/SafeArea.h"
#include "game/ui/Scene.h"
#include "game/ui/SettingButton.h"
#include "game/ui/TabItem.h"
#include "game/ui/Toast.h"
#include "game/ui/UIManager.h"
#include "game/ui/UnlockView.h"

namespace pd::game {

void RegisterUiTypes() {
    RegisterLocalizationTypes();
    // Registering UIManager alone beforehand would make this return early and leave the others
    // out.
    if (TypeRegistry::Get().Find("UIManager")) return;
    Popup::RegisterType();
    Scene::RegisterType();
    Toast::RegisterType();
    AnimateButton::RegisterType();
    AnimateText::RegisterType();
    SettingButton::RegisterType();
    RateView::RegisterType();
    UnlockView::RegisterType();
    ConnectionView::RegisterType();
    TabItem::RegisterType();
    ClickEffect::RegisterType();
    CameraController::RegisterType();
    SafeAreaPanel::RegisterType();
    UIManager::RegisterType();
}

void InstallUiResources(UISystem& ui) {
    UISystem* u = &ui;
    // The loader keeps a bare pointer, so the UISystem must outlive any font load.
    Resources::RegisterLoader(ui.world(), "Font", [u](const std::string& path, std::string& error) {
        return u->LoadResource("Font", path, &error);
    });
}

}  // namespace pd::game
