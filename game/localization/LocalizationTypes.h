#pragma once
// Registers the localization components and data assets with the field registry.
namespace pd::game {
void RegisterLocalizationTypes();
}
