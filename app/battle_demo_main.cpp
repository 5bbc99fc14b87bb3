// battle-demo: a battle of sample tanks on a sample map (./play battle-demo).

#include "app/replay_screens.h"

int main() { return BattleDemoWired() == 0 ? 0 : 1; }
