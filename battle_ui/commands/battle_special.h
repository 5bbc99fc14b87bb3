// The special-weapon target screen: the player points at what a unit's
// chosen special weapon is to strike (or help), and the special order is
// queued.
#pragma once

// 1 when a target was set and the special order queued, else 0. A bad or
// dead unit, or a special number outside the table, is reported and
// nothing is shown; the screen also ends when its unit dies, when an event
// action waits and when the window closes.
int BattleSpecial(int unit);

// 1 when the special of this target kind may be aimed at what the mouse
// points at now, for a unit of this side and row.
int SpecialTargetAllowed(int targetKind, int unitRow, int unitSide);
