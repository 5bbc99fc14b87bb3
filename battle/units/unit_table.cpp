// The unit table: 101 rows of walking tanks with their squads and orders,
// the base models every unit and squad duplicates its instance from, and
// the creation, placement and deletion of units.

#include <cstdio>

#include "battle/core/anim_slot.h"
#include "battle/infantry/infantry.h"
#include "battle/specials/operation_btn.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_order.h"
#include "battle/units/unit_values.h"
#include "model/model.h"
#include "shell/battle_tables.h"
#include "shell/error_log.h"
#include "shell/math_util.h"

UnitDataRecord UnitData[UNIT_COUNT];
int32_t UnitCursor;
int32_t UnitBaseVehicle[UNIT_VEHICLE_MODELS];
int32_t UnitBaseInfantry[UNIT_INFANTRY_MODELS];

namespace {

constexpr float kPi = 3.14159265358979f;

// Loads base model n of a table unless it is there: 1 loaded now, 0 there
// already, -1 bad number or a failed load (reported; the next call tries again).
int BaseModelLoad(int32_t* table, int count, int n, const char* name, const char* badNumber,
                  const char* folder) {
  if (n < 0 || n >= count) {
    ErrorReportFormat("%s %s %d", name, badNumber, n);
    return -1;
  }
  if (table[n] != -1) return 0;
  char path[64];
  std::snprintf(path, sizeof path, "battle\\%s\\%04d\\%04d.mv1", folder, n, n);
  table[n] = ModelFileLoad(path);
  if (table[n] == -1) {
    ErrorReportFormat("%s ロード失敗 %s", name, path);
    return -1;
  }
  return 1;
}

void BaseModelsDelete(int32_t* table, int count) {
  for (int i = 0; i < count; i++) {
    if (table[i] != -1) ModelDelete(table[i]);
    table[i] = -1;
  }
}

// Until the first draw reads the joints (and for a model without them) a
// shot starts from the body.
void WeaponPointsAtBody(UnitDataRecord* unit) {
  for (int m = 0; m < 2; m++) unit->muzzle[m] = unit->muzzleBase[m] = unit->body.pos;
}

}  // namespace

void UnitClear(UnitDataRecord* unit) {
  std::snprintf(unit->id, sizeof unit->id, "un%04d", unit->index);
  unit->model = -1;
  AnimStateInit(&unit->lowerAnim);
  AnimStateInit(&unit->lowerAnimPrev);
  AnimStateInit(&unit->upperAnim);
  AnimStateInit(&unit->upperAnimPrev);
  unit->statusRow = 0;
  unit->side = 3;
  unit->playerSlot = 0;
  unit->pilot = -1;
  unit->scale = Vec3{1, 1, 1};
  unit->upperYaw = kPi;
  unit->lowerYaw = kPi;
  UnitOrderClearAll(unit);
  unit->aiType = 0;
  unit->autoMode = 0;
  unit->state = UNIT_FREE;
  HitBoxInit(&unit->body);
  unit->facing = kPi;
  unit->moveYaw = kPi;
  unit->stateTimer = 0;
  unit->stepFlag = 0;
  unit->detourSide = 1;
  unit->action = ACTION_IDLE;
  unit->actionTimer = 0;
  TargetClear(&unit->attackTarget);
  for (int m = 0; m < 2; m++) unit->muzzle[m] = unit->muzzleBase[m] = Vec3{0, 0, 0};
  unit->fireToggle = 0;
  unit->meleeCooldown = 0;
  unit->special = -1;
  unit->morale = 0;
  unit->moraleTimer = 0;
  TargetClear(&unit->specialTarget);
  InfantryInitAll(unit);
  unit->fortRepairTimer = unit->objectWorkTimer = unit->infantryRepairTimer = unit->healTimer = 0;
  unit->buildType = 0;
  unit->buildPoint = Vec3{0, 0, 0};
  unit->hp = unit->hpMax = 1000.0f;
  unit->hitFlash = 0;
  unit->repairGlow = 0;
  unit->mapMarker = 0;
  unit->face = 0;
  unit->spotted = 0;
  unit->credit = unit->medal = 0;
  for (int32_t& t : unit->effectTimers) t = 0;
  for (int32_t& w : unit->actionWork) w = 0;
  // drawOffset (set from the unit type by UnitSet) and guardTarget are kept.
}

void UnitInit() {
  for (int32_t& m : UnitBaseVehicle) m = -1;
  for (int32_t& m : UnitBaseInfantry) m = -1;
  AnimNameCacheClear();
  for (int i = 0; i < UNIT_COUNT; i++) {
    UnitData[i].index = i;
    UnitClear(&UnitData[i]);
  }
  UnitCursor = 0;
  OperationBtnInit();
}

int UnitBaseVehicleModelLoad(int n) {
  return BaseModelLoad(UnitBaseVehicle, UNIT_VEHICLE_MODELS, n, "UnitBaseVehicleModelLoad",
                       "不正な機体モデルナンバー", "vehicle");
}

int UnitBaseInfantryModelLoad(int n) {
  return BaseModelLoad(UnitBaseInfantry, UNIT_INFANTRY_MODELS, n, "UnitBaseInfantryModelLoad",
                       "不正な歩兵モデルナンバー", "infantry");
}

void UnitDeleteAll() {
  for (UnitDataRecord& u : UnitData) UnitDelete(&u);
  BaseModelsDelete(UnitBaseVehicle, UNIT_VEHICLE_MODELS);
  BaseModelsDelete(UnitBaseInfantry, UNIT_INFANTRY_MODELS);
  AnimNameCacheClear();
}

UnitDataRecord* UnitSet(int row) {
  if (row < 0 || row >= UNIT_STATUS_COUNT) {
    ErrorReportFormat("UnitSet 不正なユニットステータスナンバー　%d", row);
    return nullptr;
  }
  int next = WrapNext(UnitCursor, UNIT_COUNT - 1);
  if (UnitData[next].state != UNIT_FREE) {
    next = -1;
    for (int i = 0; i < UNIT_COUNT; i++) {
      if (UnitData[i].state == UNIT_FREE) {
        next = i;
        break;
      }
    }
    if (next < 0) {
      ErrorReport("UnitSet ユニット数オーバー");
      return nullptr;  // the cursor stays where it was
    }
  }
  UnitCursor = next;
  UnitDataRecord* unit = &UnitData[next];
  UnitClear(unit);
  unit->statusRow = row;
  unit->state = UNIT_STAND;

  const UnitStatusRecord& type = UnitStatus[row];
  UnitModelRenew(unit);
  unit->scale = type.scale;
  unit->drawOffset = type.offset;
  unit->body.half = type.size;
  WeaponPointsAtBody(unit);
  return unit;
}

void UnitModelRenew(UnitDataRecord* unit) {
  if (unit->model != -1) ModelDelete(unit->model);
  unit->model = -1;
  if (unit->statusRow < 0 || unit->statusRow >= UNIT_STATUS_COUNT) return;
  // The model number comes from a data file: look it up only when it names
  // an entry of the table (the load reports a bad one).
  const int m = UnitStatus[unit->statusRow].model;
  UnitBaseVehicleModelLoad(m);
  unit->model = (m >= 0 && m < UNIT_VEHICLE_MODELS) ? ModelDuplicate(UnitBaseVehicle[m]) : -1;
  // The drawing steers the glow with the instance's emissive scale.
  const int materials = ModelMaterialCount(unit->model);
  for (int i = 0; i < materials; i++) {
    ModelMaterialSetAmbient(unit->model, i, ColorF{1, 1, 1, 1});
    ModelMaterialSetEmissive(unit->model, i, ColorF{1, 1, 1, 1});
  }
}

void UnitSetPos(UnitDataRecord* unit, float x, float y, float z) {
  unit->body.pos = Vec3{x, BlockGroundHeight(x, y, z) + unit->body.half.y, z};
  WeaponPointsAtBody(unit);
}

void UnitHpInit(UnitDataRecord* unit) { unit->hp = unit->hpMax = UnitGetHpMax(unit); }

void UnitDelete(UnitDataRecord* unit) {
  if (unit->model != -1) ModelDelete(unit->model);
  unit->model = -1;
  for (InfantryData& squad : unit->infantry) {
    if (squad.model != -1) ModelDelete(squad.model);
    squad.model = -1;
  }
  UnitClear(unit);
}

int UnitFreeCheck() {
  for (const UnitDataRecord& u : UnitData) {
    if (u.state == UNIT_FREE) return 1;
  }
  return 0;
}

Vec3 UnitMuzzlePos(const UnitDataRecord* unit) {
  // A row the unit file or an editor damaged fires like a single gun.
  const int row = unit->statusRow;
  const int mode = (row >= 0 && row < UNIT_STATUS_COUNT) ? UnitStatus[row].fireMode : FIRE_SINGLE;
  switch (mode) {
    case FIRE_SINGLE:
    case FIRE_BOTH: return unit->muzzle[0];
    case FIRE_ALTERNATE: return unit->fireToggle == 1 ? unit->muzzle[1] : unit->muzzle[0];
    default: return Vec3{0, 0, 0};
  }
}
