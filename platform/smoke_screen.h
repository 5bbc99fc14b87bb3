// The platform's own test screen: colour bars and a moving box, until the
// window is closed or Escape is pressed.
#pragma once

// Runs between KitStart and KitEnd of its own. 0, or -1 when KitStart fails.
int PlatformSmokeScreen();
