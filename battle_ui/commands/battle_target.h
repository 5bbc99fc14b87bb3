// The order-target screen: the player points at the world to give one unit
// its route and targets (a move, an attack, a repair, a meeting, work on an
// object, or its own infantry to organize), up to four orders a visit.
#pragma once

// 1 when the unit's orders were changed, else 0. A bad or dead unit is
// reported and nothing is shown; the screen also ends when its unit dies,
// when another target screen is asked for, when an event action waits and
// when the window closes.
int BattleTarget(int unit);
