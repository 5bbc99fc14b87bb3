#include "battle/demo/battle_demo.h"

#include <cmath>
#include <cstdio>

#include "archive/archive_key.h"
#include "archive/archive_layer.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_main.h"
#include "battle/forts/fort.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/battle_clock.h"
#include "battle/mission/battle_sound.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/map_file.h"
#include "battle/units/unit.h"
#include "battle/units/unit_file.h"
#include "battle/units/unit_order.h"
#include "model/model_handle.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/config.h"
#include "shell/config_file.h"
#include "shell/input_action.h"
#include "shell/ui/game_startup.h"
#include "shell/ui/system_graph.h"
#include "tests/battle/support/map_builder.h"

namespace {

constexpr int kMapSize = 39;  // highest column index of the map built in code
// Block rows by height: grass in the valleys, rough ground, rock on the tops.
constexpr uint16_t kLayer[3] = {0, 6, 5};

struct Spawn {
  int type;  // UnitStatus row
  int side;
  int column, depth;
  int squads[2];  // InfantryStatus rows, -1 none
  int pilot;
};

// The player's side in the south-west, the enemy's in the north-east.
const Spawn kSpawns[] = {
    {0, 1, 15, 17, {0, 2}, 1},  {1, 1, 17, 15, {0, -1}, 2}, {2, 1, 14, 14, {2, 3}, 3},
    {5, 1, 17, 17, {0, 1}, 4},  {3, 2, 22, 23, {4, 4}, 5},  {4, 2, 24, 24, {4, -1}, 6},
    {7, 2, 23, 21, {5, -1}, 7}, {9, 2, 25, 22, {4, 8}, 8},
};

int gCalm;                 // frames since one side was last wiped out
int gControlKey;           // O held when last looked at
bool gControlAsked;        // O pressed since the demo's last turn
void (*gMiniMapUpdate)();  // the hook the demo's watch stands in front of

Vec3 Ground(int column, int depth) {
  const float x = column * 200.0f + 100, z = depth * 200.0f + 100;
  return Vec3{x, BlockGroundHeight(x, 2000, z), z};
}

void MapMakeInCode() {
  MapBuilder(kMapSize, 5, kMapSize).Heights([](int i, int k) {
    const double h = 1.7 + 1.0 * std::sin(i * 0.23) + 0.9 * std::cos(k * 0.31 + 0.7);
    const int rows = static_cast<int>(std::lround(h));
    return rows < 1 ? 1 : (rows > 3 ? 3 : rows);
  });
  for (int i = 0; i <= kMapSize; i++)
    for (int j = 0; j < MAP_SIZE_Y; j++)
      for (int k = 0; k <= kMapSize; k++)
        if (BlockMap.shape[i][j][k] != SHAPE_EMPTY) BlockMap.stnum[i][j][k] = kLayer[j < 3 ? j : 2];
  for (int row : kLayer) {
    BlockBaseGhLoad(BlockStatus[row].topImage);
    BlockBaseGhLoad(BlockStatus[row].sideImage);
  }
  // A road across the valley and a keep-out pond beside it.
  for (int i = 0; i <= kMapSize; i++) BlockMap.stnum[i][0][19] = BlockMap.stnum[i][0][20] = 1;
  BlockBaseGhLoad(BlockStatus[1].topImage);
  BlockBaseGhLoad(BlockStatus[1].sideImage);
  for (int i = 8; i <= 11; i++)
    for (int k = 26; k <= 29; k++) BlockMap.keepout[i][k] = 1;
  CameraControl.lookAt = Ground(19, 19);
  CameraControl.zoom = 5;
}

void SidesSpawn() {
  for (const Spawn& s : kSpawns) {
    UnitDataRecord* u = UnitSet(s.type);
    if (!u) continue;
    const Vec3 g = Ground(s.column, s.depth);
    UnitSetPos(u, g.x, g.y, g.z);
    u->side = s.side;
    u->pilot = s.pilot;
    VoiceLoad(s.pilot);
    if (s.side == 1) {
      u->autoMode = 1;
      u->playerSlot = s.pilot;
      u->face = 1;
    }
    u->aiType = 0;
    u->facing = u->moveYaw = u->lowerYaw = u->upperYaw = s.side == 1 ? 0.785f : 3.927f;
    for (int r : s.squads)
      if (r >= 0) InfantrySet(u, r);
    UnitHpInit(u);
    // Each side marches on the other's ground.
    const Vec3 goal =
        s.side == 1 ? Ground(s.column + 14, s.depth + 14) : Ground(s.column - 14, s.depth - 14);
    UnitOrderAddMove(u, goal.x, goal.y, goal.z);
  }
}

// The player's units of the mission file stay under the player's command,
// so the unit list shows them (cards for the numbered ones, chips for two
// escorts at the first one's side) and the number keys reach them; they
// march on the first enemy fort. The AI leads the other side.
void PartyUnderCommand() {
  Vec3 goal = Ground(kMapSize / 2, kMapSize / 2);
  for (const FortRecord& f : FortTable)
    if (f.inUse > 0 && f.side == 2) {
      goal = f.pos;
      break;
    }
  const UnitDataRecord* lead = nullptr;
  for (const UnitDataRecord& u : UnitData)
    if (u.state > 0 && u.side == 1 && u.playerSlot > 0) {
      lead = &u;
      break;
    }
  if (lead) {
    const Vec3 at = lead->body.pos;
    const int type = lead->statusRow;
    for (int n = 0; n < 2; n++) {
      UnitDataRecord* u = UnitSet(type);
      if (!u) break;
      UnitSetPos(u, at.x - 300.0f - 250.0f * n, at.y, at.z - 300.0f);
      u->side = 1;
      u->facing = u->moveYaw = u->lowerYaw = u->upperYaw = lead->facing;
      UnitHpInit(u);
    }
  }
  for (UnitDataRecord& u : UnitData) {
    if (u.state <= 0 || u.side != 1) continue;
    u.autoMode = 0;
    UnitOrderAddMove(&u, goal.x, goal.y, goal.z);
  }
}

// Full morale from the start, so the specials show without a long wait.
void FullMorale() {
  for (UnitDataRecord& u : UnitData)
    if (u.state > 0) u.morale = 100;
}

void Count(int* own, int* enemy) {
  *own = *enemy = 0;
  for (const UnitDataRecord& u : UnitData) {
    if (u.state <= 0 || u.state == UNIT_DESTROYED) continue;
    if (u.side == 1) ++*own;
    if (u.side == 2) ++*enemy;
  }
}

// An O press is kept until the demo's own turn serves it: one made while a
// cut-in or a scene runs its own loop is not lost.
void ControlKeyLook() {
  const int key = KeyIsDown(KEY_O) != 0;
  if (key && !gControlKey) gControlAsked = true;
  gControlKey = key;
}

// Once a battle frame in every loop, the nested scenes' included (the
// specials of a side at full morale play their cut-ins back to back):
// Escape ends the demo at once, as a closed window does.
void Watch() {
  if (gMiniMapUpdate) gMiniMapUpdate();
  if (KeyIsDown(KEY_ESCAPE)) KitRequestClose();
  ControlKeyLook();
}

void Hud() {
  DrawSetBlend(0, 255);
  const unsigned int white = ColorToScreen(255, 255, 255), black = ColorToScreen(0, 0, 0);
  // Right of the fort list, left of the clock.
  TextDraw(200, 10, "battle-demo (Esc ends)", white, black);
  TextDraw(200, 30, "arrows move, wheel zooms, drag: left pans, right turns", white, black);
  TextDraw(200, 50, "O: drive the own tank under the mouse (or the first one)", white, black);
  TextDraw(200, 70, "1 to 0: pick a numbered tank", white, black);
}

}  // namespace

void BattleDemoWorldMake() {
  BattleSetUp();
  gCalm = 0;
  gControlKey = 0;
  gControlAsked = false;
  bool fromFiles = BlockLoad("battle\\map\\m00.blo") == 1;
  if (fromFiles) fromFiles = UnitLoad("battle\\map\\m00.uni") == 1;
  if (fromFiles) {
    PartyUnderCommand();
  } else {
    MapMakeInCode();
    UnitDeleteAll();
    SidesSpawn();
  }
  FullMorale();
  TimeDispSet(15, 0);
  BattleState.speed = 1;
  BattleHooks.miniMapMake();
}

int BattleDemoControlUnit() {
  if (PointedThing.kind == POINTED_UNIT && PointedThing.unit >= 0 &&
      PointedThing.unit < UNIT_COUNT) {
    const UnitDataRecord& u = UnitData[PointedThing.unit];
    if (u.state > 0 && u.state != UNIT_DESTROYED && u.side == 1 && u.hp > 0) return u.index;
  }
  for (const UnitDataRecord& u : UnitData)
    if (u.state > 0 && u.state != UNIT_DESTROYED && u.side == 1 && u.hp > 0) return u.index;
  return -1;
}

void BattleDemoTurn(int* own, int* enemy) {
  // O asks for direct control, served below like the command menu's choice.
  ControlKeyLook();
  if (gControlAsked && !PendingCommand.operation.on) {
    const int unit = BattleDemoControlUnit();
    if (unit >= 0) {
      PendingCommand.operation.on = 1;
      PendingCommand.operation.index = unit;
    }
  }
  gControlAsked = false;
  BattleClickDispatch();
  BattleServeRequests();
  Count(own, enemy);
  if (*own > 0 && *enemy > 0) {
    gCalm = 0;
    return;
  }
  // A side is gone: after a while both come back where they began.
  if (++gCalm < 240) return;
  gCalm = 0;
  for (UnitDataRecord& u : UnitData)
    if (u.state > 0) UnitDelete(&u);
  SidesSpawn();
  FullMorale();
}

int BattleDemoScreen() {
  InputDefaults();
  ConfigDefault();
  WindowSetTitle("battle-demo");
  DisplaySetMode(800, 600, 32, 60);
  WindowSetMode(1);
  ArchiveFileLayerRegister();
  if (KitStart() != 0) return -1;
  ArchiveSetExtension("vrx");
  ArchiveSetKey(kArchiveDefaultKey);
  ModelSystemInit();
  GameFontChange();
  DrawDefaults();
  SystemGraphLoad();
  SSELoad();
  DataTablesLoad();
  BattleInitOnce();
  gMiniMapUpdate = BattleHooks.miniMapUpdate;
  BattleHooks.miniMapUpdate = Watch;
  BattleDemoWorldMake();
  BattleViewLoop(
      MODE_FREE,
      [] {
        int own, enemy;
        BattleDemoTurn(&own, &enemy);
        return KeyIsDown(KEY_ESCAPE) != 0;
      },
      Hud);
  BattleTearDown();
  BattleHooks.miniMapUpdate = gMiniMapUpdate;
  ModelSystemTerm();
  KitEnd();
  return 0;
}
