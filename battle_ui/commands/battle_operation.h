// Direct control: the player steers one unit with the direct-control
// buttons while the world runs, fires its special weapons with the three
// special buttons and ends the control with the end button.
#pragma once

// Always 0. A bad unit row is reported and nothing is shown. Ends on the
// end button, when the unit is destroyed or gone, when another direct
// control is asked for, when an event action waits, or when the window
// closes.
int BattleOperation(int unit);
