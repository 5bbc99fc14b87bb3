// The status window: the full panel of one unit in a window at the right,
// over the running battle.
#pragma once

// 1 after the window has closed; 0 for a bad or dead unit, which is
// reported ("BattleStatus 不正なユニット番号 %d") and not shown. A decide,
// cancel or menu press closes it, and so does another unit's status asked
// for (a number key), a waiting event action and the unit's death.
int BattleStatus(int unit);
