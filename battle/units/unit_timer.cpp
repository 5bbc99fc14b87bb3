// What every unit does besides moving and fighting, once per world step:
// morale creeping up, the fort repair and object work of its current order,
// the repair and healing its squads give, and its effect timers running down
// with their aura, their shooting down of attacks and their burning.

#include "battle/units/unit_timer.h"
#include "battle/attacks/attack.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_markers.h"
#include "battle/effects/effect_presets.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/battle_sound.h"
#include "battle/units/unit.h"
#include "battle/units/unit_order.h"
#include "battle/units/unit_values.h"
#include "shell/battle_tables.h"
#include "shell/math_util.h"

UnitWorkCalls UnitWork = {FortRepair, ObjectRepair};

void UnitWorkCallsReset() { UnitWork = UnitWorkCalls{FortRepair, ObjectRepair}; }

namespace {

constexpr int kMoralePeriod = 600;
constexpr int kWorkPeriod = 180;            // fort repair, object work, squad repair and healing
constexpr float kFortReach2 = 1440000.0f;   // 1200 squared
constexpr float kObjectReach2 = 360000.0f;  // 600 squared
constexpr float kShieldReach = 600.0f;
constexpr int kAuraPeriod = 60;
constexpr int kAuraLarge = 600;  // frames left for the larger sparkle
constexpr int kBurnPeriod = 60;
constexpr float kBurnLoss = 10.0f;

float Horizontal2(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

// The squad type of a squad in use, or null (a free slot, or a row outside
// the infantry table, which gives nothing).
const InfantryStatusRecord* SquadType(const InfantryData& squad) {
  if (squad.state <= 0) return nullptr;
  if (squad.statusRow < 0 || squad.statusRow >= INFANTRY_STATUS_COUNT) return nullptr;
  return &InfantryStatus[squad.statusRow];
}

// hp raised toward max by step, never above it (and never lowered).
float RaiseToward(float hp, float max, float step) {
  return hp < max ? Approach(hp, max, step) : hp;
}

// Counts a periodic timer up; 1 on the step it fires (it is reset then).
int Tick(int32_t* timer, int period) {
  *timer += 1;
  if (*timer < period) return 0;
  *timer = 0;
  return 1;
}

void FortWork(UnitDataRecord* u) {
  const UnitOrder& order = u->orders[0];
  if (order.kind != ORDER_FORT || order.target.type != TARGET_FORT || !TargetIsOn(&order.target))
    return;
  if (TargetIsOn(&u->attackTarget)) return;  // it fights first
  if (Horizontal2(u->body.pos, UnitOrderGetPos(u, 0)) > kFortReach2) return;
  if (Tick(&u->fortRepairTimer, kWorkPeriod))
    UnitWork.fortRepair(&FortTable[order.target.fort], UnitGetBuild(u) * 2.0f);
}

void ObjectWork(UnitDataRecord* u) {
  const UnitOrder& order = u->orders[0];
  if (order.kind != ORDER_OBJECT || order.target.type != TARGET_OBJECT ||
      !TargetIsOn(&order.target))
    return;
  if (Horizontal2(u->body.pos, UnitOrderGetPos(u, 0)) > kObjectReach2) return;
  if (Tick(&u->objectWorkTimer, kWorkPeriod))
    UnitWork.objectRepair(&ObjectTable[order.target.object], UnitGetBuild(u) * 2.0f);
}

void SquadWork(UnitDataRecord* u) {
  float repair = 0, heal = 0;
  for (const InfantryData& squad : u->infantry) {
    if (const InfantryStatusRecord* s = SquadType(squad)) {
      if (s->repair > 0) repair += static_cast<float>(s->repair);
      if (s->heal > 0) heal += static_cast<float>(s->heal);
    }
  }
  const bool own = u->side == 1;
  if (repair > 0 && Tick(&u->infantryRepairTimer, kWorkPeriod))
    u->hp = RaiseToward(u->hp, u->hpMax, u->hpMax * repair * (own ? 0.003f : 0.001f));
  if (heal > 0 && Tick(&u->healTimer, kWorkPeriod)) {
    for (InfantryData& squad : u->infantry)
      if (squad.state > 0)
        squad.hp = RaiseToward(squad.hp, squad.hpMax, squad.hpMax * heal * (own ? 0.01f : 0.005f));
  }
}

// The sparkle of the first running timer, once a second of the battle.
void Aura(UnitDataRecord* u) {
  if (BattleState.frame % kAuraPeriod != 0) return;
  for (int i = 0; i < UNIT_EFFECT_TIMERS; i++) {
    const int left = u->effectTimers[i];
    if (left <= 0) continue;
    if (i == 15) return;
    ColorF colour;
    PulseColorF(&colour, (i >= 5 && i <= 10) ? 13 : 12);
    if (left >= kAuraLarge) EffectOrbit(u->index, colour);
    else EffectOrbitSmall(u->index, colour);
    return;
  }
}

void ShootDown(const UnitDataRecord* u) {
  const Vec3 p = u->body.pos;
  for (AtkDataRecord& a : AtkData) {
    if (a.life <= 0 || a.side == u->side) continue;
    const Vec3 q = a.body.pos;
    if (AbsValue(q.x - p.x) > kShieldReach || AbsValue(q.y - p.y) > kShieldReach ||
        AbsValue(q.z - p.z) > kShieldReach)
      continue;
    a.life = 0;
    EffectExplosion(q.x, q.y, q.z);
    SEPlayPos(21, q.x, q.y, q.z);
  }
}

void Burn(UnitDataRecord* u) {
  if (u->effectTimers[EFFECT_HP_LOSS] % kBurnPeriod != 0) return;
  u->hp = u->hp - kBurnLoss > 0 ? u->hp - kBurnLoss : 0.0f;
  const Vec3 p = u->body.pos;
  EffectExplosion(p.x, p.y, p.z);
  SEPlayPos(51, p.x, p.y, p.z);
}

}  // namespace

void UnitTimerUpdateAll() {
  const int repeat = BattlePassRepeat(PASS_UNIT_TIMER);
  for (int n = 0; n < repeat; n++)
    for (UnitDataRecord& u : UnitData) UnitTimerUpdate(&u);
}

void UnitTimerUpdate(UnitDataRecord* u) {
  if (u->state == UNIT_FREE) return;
  if (Tick(&u->moraleTimer, kMoralePeriod) && u->morale < 100) u->morale += 1;
  FortWork(u);
  ObjectWork(u);
  SquadWork(u);
  for (int32_t& t : u->effectTimers) t = t > 0 ? t - 1 : t < 0 ? t + 1 : 0;
  Aura(u);
  if (u->effectTimers[EFFECT_SHIELD] > 0) ShootDown(u);
  if (u->effectTimers[EFFECT_HP_LOSS] > 0) Burn(u);
}
