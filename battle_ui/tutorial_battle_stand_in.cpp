// Until the tutorial battles are built: the first one counts as finished
// as soon as it starts.

#include "battle_ui/tutorial_battle.h"

int TutorialBasic() { return 1; }
