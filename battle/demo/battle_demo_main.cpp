// battle-demo: a battle of sample tanks on a sample map (./play battle-demo).

#include "battle/demo/battle_demo.h"

int main() { return BattleDemoScreen() == 0 ? 0 : 1; }
