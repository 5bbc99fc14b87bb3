// effect-demo: the battle effects' test screen (./play effect-demo).

#include "battle/demo/effect_demo.h"

int main() { return EffectDemoScreen() == 0 ? 0 : 1; }
