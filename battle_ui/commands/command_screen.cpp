/*
 * Finds and checks the unit a command screen works on and places the camera when a screen opens;
 * CommandUnitGet reuses CommandUnitLive, so the entry check is the same test the screens repeat
 * every turn.
 */
#include "battle_ui/commands/command_screen.h"

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/units/unit.h"
#include "shell/error_log.h"

int CommandUnitLive(const UnitDataRecord* unit) {
  return unit != nullptr && unit->state != UNIT_FREE && unit->state != UNIT_DESTROYED &&
         unit->hp > 0.0f;
}

UnitDataRecord* CommandUnitGet(int unit, const char* screen) {
  if (unit < 0 || unit >= UNIT_COUNT || !CommandUnitLive(&UnitData[unit])) {
    ErrorReportFormat("%s 不正なユニット番号 %d", screen, unit);
    return nullptr;
  }
  return &UnitData[unit];
}

void CommandCameraEnter(const UnitDataRecord* unit) {
  if (BattleState.keepCamera) {
    BattleState.keepCamera = 0;
    return;
  }
  CameraControl.lookAt = unit->body.pos;
}
