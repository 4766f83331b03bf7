/*
 * Gathers the registration of the localization types in one call that can be repeated:
 * "LanguageEvent" is registered first here, so finding it in the registry is taken as proof of an
 * earlier run.
 */
#include "game/localization/LocalizationTypes.h"

#include "engine/core/Reflect.h"
#include "game/localization/LanguageEvent.h"
#include "game/localization/Localization.h"
#include "game/localization/StaticText.h"
#include "game/localization/TagController.h"
#include "game/localization/UIImageLanguage.h"
#include "game/localization/UITextLanguage.h"

namespace pd::game {

void RegisterLocalizationTypes() {
    if (TypeRegistry::Get().Find("LanguageEvent")) return;
    LanguageEvent::RegisterType();
    Localization::RegisterType();
    StaticText::RegisterType();
    UITextLanguage::RegisterType();
    UIImageLanguage::RegisterType();
    TagController::RegisterType();
}

}  // namespace pd::game
