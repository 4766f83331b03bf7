#pragma once
// Registers the battle's components and data assets so the battle scene can name them.
namespace pd::game {
void RegisterBattleTypes();
}
