// world-demo: the battle world's drawing on a test screen. A hilly map with
// a keep-out river blinking while a target is picked, at night: the light
// dims and the columns the player's units cannot see are darker. Walking
// tanks written with the MV1 writer into a temporary folder stand on the
// slopes with their turrets turning, their pilot icons, numbers, rewards,
// legs icons, HP and morale bars, the repair glow and the low-HP blink,
// and the player's orders as routes; an enemy in the fog is not shown.
// The camera circles slowly until Escape or a closed window.
//
// Images come from the working folder's game data when it has them
// (./play world-demo runs in the sample game folder); pictures painted in
// memory stand in for any that are missing.
#pragma once

// Opens the window, runs the screen, closes the window. 0, or -1 when the
// kit does not start or a model does not load.
int WorldDemoScreen();
