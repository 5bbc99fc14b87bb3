// The unit list along the bottom left of the battle view: a card for each
// of the player's numbered units (slots 1 to 10) and a chip for every other
// unit the player commands; a click on a card opens the unit's order
// targets, a right click its command menu. And the number keys 1 to 0,
// which reach the numbered units from whatever screen of the battle is
// open. The record is UnitListPanel (battle/core/battle_panels.h).
#pragma once

void UnitListReset();
// Slides the panel, lays the cards and chips out and draws them.
void UnitListDraw();
// Hover and clicks; only in free command.
void UnitListUpdate();
// The digit keys' short and long presses.
void UnitHotKey();
// The unit's player slot when it is one of 1..10, else 0 (a damaged unit
// file may hold any number).
int UnitListSlot(int playerSlot);
