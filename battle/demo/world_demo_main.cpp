// world-demo: the battle world's drawing on a test screen (./play world-demo).

#include "battle/demo/world_demo.h"

int main() { return WorldDemoScreen() == 0 ? 0 : 1; }
