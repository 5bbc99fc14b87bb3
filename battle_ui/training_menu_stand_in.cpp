// Until the training menu is built: it closes at once, as if the player
// had left it.

#include "battle_ui/training_menu.h"

#include "shell/bgm_sound.h"

int TutorialMenu() {
  StopBgm();
  return 1;
}
