// A fort's step: enemy reinforcements, dock production and the units that
// leave the docks with their camera scene, and the supply of the units in
// its area.

#include <cmath>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/effects/effect_presets.h"
#include "battle/forts/fort.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/battle_sound.h"
#include "battle/units/unit.h"
#include "battle/units/unit_order.h"
#include "battle/units/unit_timer.h"
#include "platform/kit.h"
#include "platform/random.h"
#include "shell/battle_tables.h"
#include "shell/error_log.h"
#include "shell/math_util.h"

namespace {

constexpr int kSceneHoldFrames = 20;
constexpr float kSceneDistance = 2000.0f;
constexpr float kScenePitch = -1.2566368f;  // -0.4 pi: looking well down
constexpr ColorF kWhite{1, 1, 1, 1};

// Where each dock's units appear, from the fort's dock exit point.
constexpr Vec3 kDockOffset[FORT_DOCKS] = {{200, 0, 0}, {-200, 0, 0}, {0, 0, 200}, {0, 0, -200}};

// The infantry a hostile fort's units take, by reinforcement level.
constexpr int kLevelSquads[3][8] = {
    {0, 3, 6, 9, 12, 15, 18, 21},
    {1, 4, 7, 10, 13, 16, 19, 22},
    {2, 5, 8, 11, 14, 17, 20, 23},
};

bool UnitTypeValid(int type) { return type >= 0 && type < UNIT_STATUS_COUNT; }

// The docks the fort has; a damaged count never reaches past the four.
int LastDock(const FortRecord* fort) {
  const int last = fort->lastDock;
  return last < 0 ? 0 : (last >= FORT_DOCKS ? FORT_DOCKS - 1 : last);
}

int LastNode(int last) { return last >= FORT_ROUTE_NODES ? FORT_ROUTE_NODES - 1 : last; }

// A route its units can march: not empty, toward a fort of the map that is
// not of this fort's side.
bool RouteLeadsToFoe(const FortRecord* fort, int r) {
  if (fort->routeLast[r] < 0) return false;
  const int target = fort->routeFort[r];
  if (target < 0 || target >= FORT_COUNT) return false;
  const FortRecord& other = FortTable[target];
  return other.inUse > 0 && other.side != fort->side;
}

bool HasFoeRoute(const FortRecord* fort) {
  for (int r = 0; r < FORT_ROUTES; r++) {
    if (RouteLeadsToFoe(fort, r)) return true;
  }
  return false;
}

bool HasRoute(const FortRecord* fort) {
  for (int r = 0; r < FORT_ROUTES; r++) {
    if (fort->routeLast[r] >= 0) return true;
  }
  return false;
}

// An enemy fort with a route and reinforcements left fills all its docks
// once they stand idle.
void Reinforce(FortRecord* fort) {
  if (fort->side != 2 || fort->reinforcements < 1 || !HasRoute(fort)) return;
  const int last = LastDock(fort);
  for (int d = 0; d <= last; d++) {
    if (fort->dockUnitType[d] != -1) return;
  }
  if (!UnitTypeValid(fort->reinforceType)) {
    // Reported once: the reinforcements of a fort that names no unit type are dropped.
    ErrorReportFormat("FortUpdateOne 不正な増援ユニット番号 %d", fort->reinforceType);
    fort->reinforcements = 0;
    return;
  }
  for (int d = 0; d <= last; d++) fort->dockUnitType[d] = fort->reinforceType;
  fort->reinforcements--;
}

void DockIdle(FortRecord* fort, int d) {
  fort->dockUnitType[d] = -1;
  fort->dockProgress[d] = 0.0f;
}

void Produce(FortRecord* fort) {
  const int last = LastDock(fort);
  for (int d = 0; d <= last; d++) {
    const int type = fort->dockUnitType[d];
    if (type == -1) continue;
    if (!UnitTypeValid(type)) {
      ErrorReportFormat("FortUpdateOne 不正な生産ユニット番号 %d", type);
      DockIdle(fort, d);
      continue;
    }
    const float time = static_cast<float>(UnitStatus[type].buildTime);
    const float step = fort->side == 1 ? 1.0f : fort->reinforceSpeed;
    fort->dockProgress[d] = Approach(fort->dockProgress[d], time, step);
    if (time > fort->dockProgress[d]) continue;
    // A finished unit of another side waits in its dock for a foe to march on.
    if (fort->side != 1 && !HasFoeRoute(fort)) continue;
    if (FortDockExit(fort, d)) DockIdle(fort, d);
    // The scene ran the frame again: whatever was done to the fort meanwhile stands.
    if (fort->inUse <= 0) return;
  }
}

// Infantry and a march for a unit of a hostile or neutral fort.
void EquipFoeUnit(const FortRecord* fort, UnitDataRecord* unit, int type) {
  const int level = fort->reinforceLevel == 2 ? 1 : fort->reinforceLevel == 3 ? 2 : 0;
  const int squads = FortSquadCount(type);
  for (int i = 0; i < squads; i++) InfantrySet(unit, kLevelSquads[level][RandomUpTo(7)]);

  int candidates[FORT_ROUTES];
  int count = 0;
  for (int r = 0; r < FORT_ROUTES; r++) {
    if (RouteLeadsToFoe(fort, r)) candidates[count++] = r;
  }
  if (count > 0) {
    const int r = candidates[RandomUpTo(count - 1)];
    const int last = LastNode(fort->routeLast[r]);
    for (int k = 0; k <= last; k++) {
      const Vec3& p = fort->routeNodes[r][k];
      UnitOrderAddMove(unit, p.x, p.y, p.z);
    }
  }
  unit->aiType = 0;
}

bool Finite(float x, float y, float z) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

// One turn of a scene loop; true when a frame was presented.
bool SceneTurn(bool cameraStep, const Vec3& p, bool* arrived) {
  BattleState.mode = MODE_SCENE;
  FrameBegin();
  if (cameraStep && FortCameraStep(p.x, p.y, p.z)) *arrived = true;
  BattleUpdate();
  if (FrameSkipCheck()) return false;
  ScreenClear();
  BattleDraw();
  BattleCursorDisp();
  FrameMeasure();
  ScreenPresent();
  ScreenLogClear();
  return true;
}

}  // namespace

void FortCameraScene(float x, float y, float z) {
  // A point that is not a number is never reached: no scene.
  if (!Finite(x, y, z)) return;
  const Vec3 p{x, y, z};
  bool arrived = false;
  while (MessageStep() == 0) {
    if (SceneTurn(true, p, &arrived) && arrived) break;
  }
}

void FortSceneHold(int frames) {
  const Vec3 none{0, 0, 0};
  bool arrived = false;
  int shown = 0;
  while (shown < frames && MessageStep() == 0) {
    if (SceneTurn(false, none, &arrived)) shown++;
  }
}

int FortCameraStep(float x, float y, float z) {
  CameraSlot* slot = CameraActive();
  slot->wantDist = kSceneDistance;
  slot->wantYaw = 0.0f;
  slot->wantPitch = kScenePitch;
  return CameraSlotGlideTo(slot, x, y, z);
}

int FortDockExit(FortRecord* fort, int dock) {
  if (dock < 0 || dock >= FORT_DOCKS) {
    ErrorReportFormat("FortDockExit 不正なドック番号 %d", dock);
    return 0;
  }
  const int type = fort->dockUnitType[dock];
  if (!UnitTypeValid(type)) {
    ErrorReportFormat("FortDockExit 不正なユニット番号 %d", type);
    return 0;
  }
  // With every unit row taken the unit waits in its dock, and no scene plays
  // for a unit that cannot come out.
  if (!UnitFreeCheck()) return 0;
  const Vec3 o = kDockOffset[dock];
  const Vec3 exit{fort->dockExit.x + o.x, fort->dockExit.y + o.y, fort->dockExit.z + o.z};
  FortCameraScene(exit.x, exit.y, exit.z);

  UnitDataRecord* unit = UnitSet(type);
  if (unit == nullptr) return 0;
  UnitHpInit(unit);
  UnitSetPos(unit, exit.x, exit.y, exit.z);
  unit->side = fort->side;
  if (fort->side != 1) EquipFoeUnit(fort, unit, type);

  EffectWarpRing(exit.x, exit.y, exit.z, kWhite);
  for (int i = 0; i < 3; i++) EffectWarpSpark(exit.x, exit.y, exit.z, kWhite);
  SEPlay(111);
  FortSceneHold(kSceneHoldFrames);
  return 1;
}

int FortSquadCount(int type) {
  if (!UnitTypeValid(type)) return 0;
  // The column holds the highest slot a unit of the type fills, not a count.
  const int squads = UnitStatus[type].infantryMax + 1;
  return squads < 0 ? 0 : (squads > UNIT_SQUADS ? UNIT_SQUADS : squads);
}

int FortSupply(FortRecord* fort) {
  int supplied = 0;
  for (UnitDataRecord& u : UnitData) {
    if (u.state <= 0 || u.side != fort->side) continue;
    if (!FortAreaContains(fort, u.body.pos.x, u.body.pos.z)) continue;
    UnitRepair(&u, u.side == 1 ? 0.01f : 0.005f);
    supplied++;
  }
  return supplied;
}

void FortUpdateOne(FortRecord* fort) {
  if (fort->inUse <= 0) return;
  FortHpMaxCheck(fort, "FortUpdateOne");
  Reinforce(fort);
  Produce(fort);
  if (fort->inUse <= 0) return;
  fort->supplyTicks++;
  if (FortSupplyInterval(fort) > fort->supplyTicks) return;
  FortSupply(fort);
  fort->supplyTicks = 0;
}

void FortUpdate() {
  // Counted once: a scene started inside runs the frame in a mode where the
  // forts stand still, and the steps of this frame still go on after it.
  const int repeat = BattlePassRepeat(PASS_FORT);
  for (int s = 0; s < repeat; s++) {
    for (FortRecord& f : FortTable) FortUpdateOne(&f);
  }
}
