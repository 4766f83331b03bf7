#pragma once

namespace pd::game {

// The doll house's components and data records, for templates and scenes.
void RegisterDollHouseTypes();

}  // namespace pd::game
