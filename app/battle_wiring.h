// The battle world calls the battle interface and the story through its own
// table (battle/core/battle_hooks.h); the program's top fills it with the real
// screens before the battle's one-time reset.
#pragma once

// Fills the battle's hook table with the screens built so far.
void BattleHooksWire();
// Fills the battle's hook table, then runs the battle's one-time reset.
void BattleInitWired();
