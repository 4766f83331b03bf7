#pragma once
// Registers the interface's components (and the localization ones they use) with the
// field registry. Calling again does nothing.
namespace pd {
class UISystem;
}

namespace pd::game {
void RegisterUiTypes();
// Lets templates name fonts ("font":"Fonts/MainBold"): the resources folder loads them
// through the interface. Call once the world's Resources and UISystem exist.
void InstallUiResources(UISystem& ui);
}  // namespace pd::game
