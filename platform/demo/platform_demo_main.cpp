// platform-demo: the platform's test screen (images of each format, blend
// modes, text, a tone and a looping track), run in the folder it starts in.

#include "platform/smoke_screen.h"

int main() { return PlatformSmokeScreen() == 0 ? 0 : 1; }
