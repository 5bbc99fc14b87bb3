// battle-demo: a battle on a sample map, played by the battle world itself.
// Two sides of sample walking tanks with their infantry squads advance on
// each other over hills and fight (the player's side is under automatic
// command), while the player steers the camera with the arrow keys, the
// wheel, the screen edges and drags (decide on the ground pans, cancel
// turns and zooms). O takes direct control of the own tank under the mouse
// (or the first live one) through the battle's direct-control hook, which
// the caller fills. When one side is wiped out both come back.
//
// It runs in the game folder (./play battle-demo runs in the sample one).
// The map and units are battle\map\m00.blo and m00.uni when they load;
// otherwise a hilly map and two squads of four tanks are built in code.
#pragma once

// Opens the window, runs the screen until Escape or a closed window,
// closes the window. 0, or -1 when the kit does not start. The battle's
// hook table is used as the caller left it.
int BattleDemoScreen();

// The demo's world on a running kit, without the window or the loop: the
// battle set up, the map and both sides placed. For tests and benchmarks.
void BattleDemoWorldMake();
// One turn of the demo after the world update (both sides brought back when
// one is gone). The number of live units of each side, own first.
void BattleDemoTurn(int* own, int* enemy);
// The unit O takes control of: the own live unit under the mouse, else the
// first own live unit; -1 when the side has none.
int BattleDemoControlUnit();
