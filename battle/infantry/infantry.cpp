// The squad slots of a unit: clearing, adding a squad of an infantry type
// with its own model instance, deleting, and counting the live ones.

#include "battle/infantry/infantry.h"

#include "battle/units/unit.h"
#include "model/model.h"
#include "shell/battle_tables.h"
#include "shell/error_log.h"

void InfantryClear(InfantryData* squad) {
  if (!squad) return;
  const int32_t owner = squad->owner, slot = squad->slot;
  *squad = InfantryData{};
  squad->owner = owner;
  squad->slot = slot;
  squad->model = -1;
  AnimStateInit(&squad->anim);
  AnimStateInit(&squad->animPrev);
  squad->statusRow = -1;
  squad->scale = Vec3{1, 1, 1};
  HitBoxInit(&squad->body);
  squad->hp = squad->hpMax = 100.0f;
}

void InfantryInitAll(UnitDataRecord* unit) {
  if (!unit) return;
  for (int i = 0; i < UNIT_SQUADS; i++) {
    unit->infantry[i].owner = unit->index;
    unit->infantry[i].slot = i;
    InfantryClear(&unit->infantry[i]);
  }
}

int InfantrySlotMax(const UnitDataRecord* unit) {
  if (!unit || unit->statusRow < 0 || unit->statusRow >= UNIT_STATUS_COUNT) return -1;
  const int n = UnitStatus[unit->statusRow].infantryMax;
  if (n < 0) return -1;  // the type carries no squads
  return n < UNIT_SQUADS - 1 ? n : UNIT_SQUADS - 1;
}

int InfantrySet(UnitDataRecord* unit, int row) {
  if (!unit) return -1;
  if (row < 0 || row >= INFANTRY_STATUS_COUNT) {
    ErrorReportFormat("InfantrySet 不正な歩兵ステータスナンバー %d", row);
    return -1;
  }
  const int last = InfantrySlotMax(unit);
  int slot = -1;
  for (int i = 0; i <= last; i++) {
    if (unit->infantry[i].state == SQUAD_FREE) {
      slot = i;
      break;
    }
  }
  if (slot < 0) {
    ErrorReportFormat("InfantrySet 歩兵をこれ以上追加できない unit;%d id;%.*s", unit->index,
                      UNIT_ID_SIZE, unit->id);
    return -1;
  }
  InfantryData* squad = &unit->infantry[slot];
  // A slot freed by hand may still hold an instance; it must not leak.
  if (squad->model != -1) ModelDelete(squad->model);
  InfantryClear(squad);
  squad->statusRow = row;
  squad->state = SQUAD_STAND;

  const InfantryStatusRecord& type = InfantryStatus[row];
  // The load refuses (and reports) a model number outside its table; the
  // squad then goes without a model, as one whose file is missing.
  const int m = type.model;
  UnitBaseInfantryModelLoad(m);
  squad->model = (m >= 0 && m < UNIT_INFANTRY_MODELS) ? ModelDuplicate(UnitBaseInfantry[m]) : -1;
  // The drawing steers the glow with the instance's emissive scale.
  const int materials = ModelMaterialCount(squad->model);
  for (int i = 0; i < materials; i++) {
    ModelMaterialSetAmbient(squad->model, i, ColorF{1, 1, 1, 1});
    ModelMaterialSetEmissive(squad->model, i, ColorF{1, 1, 1, 1});
  }
  squad->scale = type.scale;
  squad->drawOffset = type.offset;
  squad->body.half = type.size;
  squad->body.pos = unit->body.pos;
  // Until the first draw reads the joint, the flashes start from the body.
  squad->muzzle = squad->body.pos;
  squad->hp = squad->hpMax = type.hp;
  return slot;
}

void InfantryDelete(InfantryData* squad) {
  if (!squad) return;
  if (squad->model != -1) ModelDelete(squad->model);
  InfantryClear(squad);
}

void InfantryDeleteAll(UnitDataRecord* unit) {
  if (!unit) return;
  for (InfantryData& squad : unit->infantry) InfantryDelete(&squad);
}

int InfantryCount(const UnitDataRecord* unit) {
  if (!unit) return 0;
  int n = 0;
  for (const InfantryData& squad : unit->infantry) n += squad.state > 0 ? 1 : 0;
  return n;
}
