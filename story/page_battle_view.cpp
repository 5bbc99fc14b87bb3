// The battle side of scenario pages: the battle's speed, camera shake and
// mode, the units' scene action fields, and the battle drawn behind a page.

#include "story/page_battle_view.h"

#include "battle/battle_camera.h"
#include "battle/battle_frame.h"
#include "battle/battle_state.h"
#include "battle/unit.h"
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

void PageBattleSetGameSpeed(int speed) {
  Tell("PageBattleSetGameSpeed", speed);
  BattleState.speed = speed;
}

void PageBattleUnitsClear() {
  Tell("PageBattleUnitsClear", 0);
  for (UnitDataRecord& u : UnitData) {
    u.action = 0;
    u.actionTimer = 0;
    for (int32_t& v : u.actionWork) v = 0;
  }
}

void PageBattleShakeSide(int amount) {
  Tell("PageBattleShakeSide", amount);
  CameraShakeSide(amount);
}

void PageBattleSetModal() {
  Tell("PageBattleSetModal", 15);
  BattleState.mode = MODE_MODAL;
}

void PageBattleDraw() {
  Tell("PageBattleDraw", 0);
  BattleDraw();
}
