// The range view of a unit the player cannot command (an enemy, a neutral
// unit, an own unit under automatic control): its range ring until a click.
#pragma once

// Always 0. A bad or dead unit is reported and nothing is shown; the view
// ends on a decide, cancel or menu press (taken before the world sees it),
// when the unit dies, when an event action waits and when the window
// closes.
int BattleRange(int unit);
