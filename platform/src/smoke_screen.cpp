#include "platform/smoke_screen.h"

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/src/kit_internal.h"

int PlatformSmokeScreen() {
  WindowSetTitle("platform test");
  DisplaySetMode(800, 600, 32, 60);
  WindowSetMode(1);
  if (KitStart() != 0) return -1;
  static const unsigned kBars[] = {0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                   0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF000000};
  int frame = 0;
  while (MessageStep() == 0) {
    if (KeyIsDown(KEY_ESCAPE)) break;
    ScreenClear();
    for (int i = 0; i < 8; i++) BoxDraw(i * 100, 0, i * 100 + 100, 400, kBars[i], 1);
    for (int i = 0; i < 16; i++) {
      int g = i * 17;
      BoxDraw(i * 50, 400, i * 50 + 50, 450, ColorToScreen(g, g, g), 1);
    }
    int x = (frame * 4) % 800;
    BoxDraw(x, 480, x + 40, 560, ColorToScreen(255, 128, 0), 1);
    int mx = 0, my = 0;
    MouseGetPosition(&mx, &my);
    BoxDraw(mx - 4, my - 4, mx + 4, my + 4, MouseGetButtons() ? 0xFFFF0000 : 0xFF00FF00, 1);
    SmokeScreenSound(frame);
    ScreenPresent();
    frame++;
  }
  SmokeScreenSound(-1);
  KitEnd();
  return 0;
}
