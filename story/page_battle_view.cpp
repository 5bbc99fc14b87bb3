// The battle side of scenario pages, before the battle world is joined in:
// the page logic of the scene camera stays, every world call does nothing.

#include "story/page_battle_view.h"

#include "story/page_reader.h"

void (*PageBattleViewObserver)(const char* call, int value) = nullptr;

namespace {

void Tell(const char* call, int value) {
  if (PageBattleViewObserver) PageBattleViewObserver(call, value);
}

}  // namespace

int CameraActionRun(PageCameraAction& block, int mode) {
  Tell("CameraActionRun", mode);
  if (ScenarioCurrentPage.backType != BACK_BATTLE) return 0;
  if (block.actionKind == 0) return 1;
  if (ScenarioPlayState.editorMode && mode != CAMERA_ACTION_FINISH) return 1;
  return 2;
}

void PageBattleSetGameSpeed(int speed) { Tell("PageBattleSetGameSpeed", speed); }
void PageBattleUnitsClear() { Tell("PageBattleUnitsClear", 0); }
void PageBattleShakeSide(int amount) { Tell("PageBattleShakeSide", amount); }
void PageBattleSetModal() { Tell("PageBattleSetModal", 15); }
void PageBattleDraw() { Tell("PageBattleDraw", 0); }
