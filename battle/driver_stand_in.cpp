// Until the battle driver is built: every battle is won at once, and the
// roster leaves it with no morale, as after a real battle. The world's
// tables are still reset, so everything below the driver can be used.

#include "battle/attack.h"
#include "battle/battle_camera.h"
#include "battle/battle_clock.h"
#include "battle/battle_frame.h"
#include "battle/battle_main.h"
#include "battle/battle_object.h"
#include "battle/battle_sound.h"
#include "battle/battle_state.h"
#include "battle/block_map.h"
#include "battle/effect.h"
#include "battle/fort.h"
#include "battle/mission_event.h"
#include "battle/operation_btn.h"
#include "battle/pointed_thing.h"
#include "battle/unit.h"
#include "shell/game_state.h"

BattleStateRecord BattleState;
PendingCommandRecord PendingCommand;
OrganizeQueueRecord OrganizeQueue;
EventDeferredRecord EventDeferred;
BattleDebugRecord BattleDebug;
int32_t BattleDispImages[BATTLE_DISP_IMAGES];

static void ResetTables() {
  BattleState = BattleStateRecord{};
  BattleState.speed = 1;
  PendingCommand = PendingCommandRecord{};
  for (int i = 0; i <= ORGANIZE_QUEUE; i++) OrganizeQueue.unit[i] = OrganizeQueue.target[i] = -1;
  EventDeferred = EventDeferredRecord{};
  for (int32_t& h : BattleDispImages) h = -1;
  FramePacingInit();
  BlockMapInit();
  CameraInit();
  CameraControlInit();
  EffectInit();
  UnitInit();
  AtkInit();
  FortInit();
  ObjectInit();
  EventInit();
  SEInit();
  VoiceInit();
  TimeDispInit();
  PointedClear();
  OperationBtnInit();
}

void BattleInitOnce() {
  BattleDebug = BattleDebugRecord{};
  ResetTables();
}
void BattleSetUp() { ResetTables(); }
void BattleTearDown() { ResetTables(); }

int BattleMain() {
  for (int& m : GameState.morale) m = 0;
  return BATTLE_VICTORY;
}

void BattleOrganizeSet(int, int) {}


void BattleCameraPan(int) {}
void BattleCameraTurn(int) {}
