// Until the battle's records are built: still cameras, animations that
// never play, and a unit table that makes no units.

#include <cstdio>

#include "battle/anim_slot.h"
#include "battle/battle_camera.h"
#include "battle/unit.h"

CameraSlot CameraSlots[CAMERA_SLOTS];
CameraControlRecord CameraControl;
UnitDataRecord UnitData[UNIT_COUNT];
int32_t UnitCursor;
int32_t UnitBaseVehicle[UNIT_VEHICLE_MODELS];
int32_t UnitBaseInfantry[UNIT_INFANTRY_MODELS];

// Resets the slot, then aims it at (0, 0, 100) from 600 units away. The current and wanted look-at
// and distance are set equal.
void CameraSlotInit(CameraSlot* slot) {
  *slot = CameraSlot{};
  slot->lookAt = slot->wantLookAt = Vec3{0, 0, 100};
  slot->dist = slot->wantDist = 600.0f;
}
void CameraInit() {
  for (CameraSlot& s : CameraSlots) CameraSlotInit(&s);
}
// No shake: the offset is always zero.
Vec3 CameraShakeOffset(CameraSlot*) { return Vec3{0, 0, 0}; }
// Every world point counts as on screen, whatever its position and margins.
int WorldPosOnScreen(float, float, float, float, float) { return 1; }
// Slot 0 is always the active camera, so RingDraw reads that slot's yaw.
CameraSlot* CameraActive() { return &CameraSlots[0]; }

// Only blendSpeed survives the reset. Anim and attach become -1 (none), and speed and blend become
// 1.0.
void AnimStateInit(AnimState* state) {
  float blendSpeed = state->blendSpeed;
  *state = AnimState{};
  state->anim = state->attach = -1;
  state->speed = 1.0f;
  state->blend = 1.0f;
  state->blendSpeed = blendSpeed;
}
// Setting an animation by number or name fails with -1, and reset answers 1. Frame lookups give -1
// or the origin.
int MASetNum(int, AnimState*, AnimState*, int, int, float, float, float) { return -1; }
int MASetName(int, AnimState*, AnimState*, const char*, int, float, float, float) { return -1; }
void MAUpdate(int, AnimState*, AnimState*) {}
int MAReset(int, AnimState*, AnimState*) { return 1; }
int MFGetNum(int, const char*) { return -1; }
Vec3 MFGetPos(int, const char*) { return Vec3{0, 0, 0}; }

// Keeps the index across the reset and names the unit from it; for example, index 7 gives id
// "un0007". The unit gets side 3, no model, pilot or special (-1), hp and hpMax of 1000, and a
// reinitialised hit box.
void UnitClear(UnitDataRecord* unit) {
  int index = unit->index;
  *unit = UnitDataRecord{};
  unit->index = index;
  std::snprintf(unit->id, sizeof unit->id, "un%04d", index);
  unit->model = -1;
  unit->side = 3;
  unit->pilot = -1;
  unit->special = -1;
  unit->hp = unit->hpMax = 1000.0f;
  HitBoxInit(&unit->body);
}
// Base model tables start at -1 and the cursor at 0. Rows are numbered before clearing because
// UnitClear keeps the index.
void UnitInit() {
  for (int32_t& m : UnitBaseVehicle) m = -1;
  for (int32_t& m : UnitBaseInfantry) m = -1;
  for (int i = 0; i < UNIT_COUNT; i++) {
    UnitData[i].index = i;
    UnitClear(&UnitData[i]);
  }
  UnitCursor = 0;
}
int UnitBaseVehicleModelLoad(int) { return -1; }
int UnitBaseInfantryModelLoad(int) { return -1; }
void UnitDeleteAll() { UnitInit(); }
// Never places a unit: callers get null and must handle it.
UnitDataRecord* UnitSet(int) { return nullptr; }
// Moves only the body position; nothing else about the unit changes.
void UnitSetPos(UnitDataRecord* unit, float x, float y, float z) { unit->body.pos = Vec3{x, y, z}; }
void UnitHpInit(UnitDataRecord*) {}
void UnitDelete(UnitDataRecord* unit) { UnitClear(unit); }
// Always reports 1.
int UnitFreeCheck() { return 1; }
// Returns muzzle 0 as stored, without computing anything.
Vec3 UnitMuzzlePos(const UnitDataRecord* unit) { return unit->muzzle[0]; }
