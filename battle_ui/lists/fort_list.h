// The fort list at the top left of the battle view: a bar for each fort in
// use with its name, durability and, per dock, the unit in production and
// its progress; a click on a bar opens the fort's command screen. The record
// is FortListPanel (battle/core/battle_panels.h).
#pragma once

void FortListReset();
void FortListDraw();
// Hover and clicks; only in free command.
void FortListUpdate();
