// ui-demo: the menu toolkit's test screen, run in the game folder it starts
// in (./play ui-demo starts it in the sample folder).

#include "shell/ui/demo/ui_demo.h"

int main() { return UiDemoScreen() == 0 ? 0 : 1; }
