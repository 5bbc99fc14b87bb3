// The order queue: 16 slots kept packed (orders in 0, 1, 2 ... without a gap,
// everything behind the first empty slot empty). Every operation here keeps
// that, so the unit driver and the route drawing can stop at the first empty
// slot.

#include "battle/units/unit_order.h"

#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "shell/error_log.h"
#include "shell/math_util.h"

namespace {

constexpr Vec3 kOrigin{0.0f, 0.0f, 0.0f};
constexpr float kFortFallBack = 600.0f;  // how far short of a fallen fort the move ends

// 1 when a unit, fort or object target names a row outside its table.
// Points and empty targets have no row to be wrong.
int TargetRowBad(const TargetRef* t) {
  switch (t->type) {
    case TARGET_UNIT: return t->unit < 0 || t->unit >= UNIT_COUNT;
    case TARGET_FORT: return t->fort < 0 || t->fort >= FORT_COUNT;
    case TARGET_OBJECT: return t->object < 0 || t->object >= OBJECT_COUNT;
    default: return 0;
  }
}

// The position of a target that is on; (0, 0, 0) otherwise. A bad row gives
// the origin without a report: the route drawing and the unit driver ask this
// every frame, and UnitOrderCheck reports the order once when it drops it.
Vec3 LivePos(const TargetRef* t) {
  if (TargetRowBad(t)) return kOrigin;
  return TargetIsOn(t) ? TargetGetPos(t) : kOrigin;
}

// Reports a bad row under the check's name; 1 when there was one.
int ReportBadRow(const TargetRef* t) {
  if (!TargetRowBad(t)) return 0;
  switch (t->type) {
    case TARGET_UNIT: TargetCheckUnit(t, "UnitOrderCheck"); break;
    case TARGET_FORT: TargetCheckFort(t, "UnitOrderCheck"); break;
    default: TargetCheckObject(t, "UnitOrderCheck"); break;
  }
  return 1;
}

// Slots 0..14 one back; whatever was in slot 15 is lost. Slot 0 then holds a
// copy of slot 1 until the caller overwrites it.
void ShiftBack(UnitDataRecord* unit) {
  for (int i = UNIT_ORDERS - 1; i > 0; i--) unit->orders[i] = unit->orders[i - 1];
}

UnitOrder* AppendSlot(UnitDataRecord* unit, int kind) {
  UnitOrder* order = &unit->orders[UnitOrderGetFree(unit)];
  UnitOrderClear(order);
  order->kind = kind;
  return order;
}

UnitOrder* FrontSlot(UnitDataRecord* unit, int kind) {
  ShiftBack(unit);
  UnitOrder* order = &unit->orders[0];
  UnitOrderClear(order);
  order->kind = kind;
  return order;
}

// An attack on a fort that has fallen turns into a move to the point 600
// short of it on the line from the fort toward the unit, on the ground there.
void FallenFortToMove(UnitDataRecord* unit, UnitOrder* order) {
  const Vec3 f = FortTable[order->target.fort].pos;
  const Vec3 u = unit->body.pos;
  float yaw, pitch, dist;
  VectorToAngle(f.x, f.y, f.z, u.x, u.y, u.z, &yaw, &pitch, &dist);
  Vec3 v;
  AngleToVector(&v, yaw, pitch, kFortFallBack);
  Vec3 p{f.x + v.x, f.y + v.y, f.z + v.z};
  p.y = BlockGroundHeight(p.x, p.y, p.z) + unit->body.half.y;
  order->kind = ORDER_MOVE;
  TargetSetPos(&order->target, p.x, p.y, p.z);
}

// 1 when the attack order can no longer be carried out; may turn it into a move.
int AttackDone(UnitDataRecord* unit, UnitOrder* order) {
  const TargetRef* t = &order->target;
  if (TargetIsOn(t) != 1) return 1;
  switch (t->type) {
    case TARGET_UNIT: {
      const UnitDataRecord& other = UnitData[t->unit];
      return other.hp <= 0.0f || other.side == unit->side || other.effectTimers[EFFECT_STEALTH] > 0;
    }
    case TARGET_FORT: {
      const FortRecord& fort = FortTable[t->fort];
      if (fort.side == unit->side) return 1;
      if (fort.hp <= 0.0f) FallenFortToMove(unit, order);
      return 0;
    }
    case TARGET_OBJECT: {
      const ObjectRecord& object = ObjectTable[t->object];
      return object.hp <= 0.0f || object.active == 0 || object.side == unit->side;
    }
    default: return 0;  // a point stays a place to shoot at
  }
}

// 1 when the object order has nothing left to do or no own object to do it on.
int ObjectWorkDone(const UnitDataRecord* unit, const UnitOrder* order) {
  const TargetRef* t = &order->target;
  if (TargetIsOn(t) != 1 || t->type != TARGET_OBJECT) return 1;
  const ObjectRecord& object = ObjectTable[t->object];
  if (object.side != unit->side) return 1;
  if (object.active) return object.hp >= object.hpMax;
  return object.buildProgress >= object.buildTime;
}

// 1 when the order of this slot is to be dropped.
int OrderDone(UnitDataRecord* unit, UnitOrder* order) {
  switch (order->kind) {
    case ORDER_NONE:
    case ORDER_WAIT: return 0;
    case ORDER_MOVE:
    case ORDER_BUILD: return ReportBadRow(&order->target);
    case ORDER_ATTACK: return ReportBadRow(&order->target) || AttackDone(unit, order);
    case ORDER_FORT: {
      const TargetRef* t = &order->target;
      if (ReportBadRow(t) || TargetIsOn(t) != 1) return 1;
      return t->type == TARGET_FORT && FortTable[t->fort].side != unit->side;
    }
    case ORDER_ORGANIZE: {
      const TargetRef* t = &order->target;
      if (ReportBadRow(t) || TargetIsOn(t) != 1) return 1;
      return t->type == TARGET_UNIT && UnitData[t->unit].hp <= 0.0f;
    }
    case ORDER_SPECIAL:
      if (ReportBadRow(&unit->specialTarget) || !TargetIsOn(&unit->specialTarget)) {
        unit->special = -1;
        TargetClear(&unit->specialTarget);
        return 1;
      }
      return 0;
    case ORDER_OBJECT: return ReportBadRow(&order->target) || ObjectWorkDone(unit, order);
    default:
      // No code makes such a kind; one written from outside would hold the
      // unit still for ever.
      ErrorReportFormat("UnitOrderCheck 不正なユニット命令 %d", order->kind);
      return 1;
  }
}

}  // namespace

void UnitOrderClear(UnitOrder* order) { *order = UnitOrder{}; }

void UnitOrderClearAt(UnitDataRecord* unit, int slot) {
  if (slot < 0 || slot >= UNIT_ORDERS) return;  // callers pass their own loop index
  UnitOrderClear(&unit->orders[slot]);
}

void UnitOrderClearAll(UnitDataRecord* unit) {
  for (UnitOrder& o : unit->orders) UnitOrderClear(&o);
}

int UnitOrderIndexCheck(int slot, const char* name) {
  if (slot >= 0 && slot < UNIT_ORDERS) return 1;
  ErrorReportFormat("%s 不正なユニット命令位置 %d", name, slot);
  return 0;
}

int UnitOrderGetLast(const UnitDataRecord* unit) {
  for (int i = 0; i < UNIT_ORDERS; i++)
    if (unit->orders[i].kind == ORDER_NONE) return i - 1;
  return UNIT_ORDERS - 1;
}

int UnitOrderGetFree(const UnitDataRecord* unit) {
  for (int i = 0; i < UNIT_ORDERS; i++)
    if (unit->orders[i].kind == ORDER_NONE) return i;
  return UNIT_ORDERS - 1;
}

Vec3 UnitOrderGetPos(const UnitDataRecord* unit, int slot) {
  if (slot == -1) return unit->body.pos;
  if (!UnitOrderIndexCheck(slot, "UnitOrderGetPos")) return kOrigin;
  const UnitOrder& order = unit->orders[slot];
  switch (order.kind) {
    case ORDER_NONE:
    case ORDER_WAIT: return unit->body.pos;
    case ORDER_SPECIAL: return LivePos(&unit->specialTarget);
    case ORDER_MOVE:
    case ORDER_ATTACK:
    case ORDER_FORT:
    case ORDER_ORGANIZE:
    case ORDER_BUILD:
    case ORDER_OBJECT: return LivePos(&order.target);
    default: return kOrigin;
  }
}

void UnitOrderCheck(UnitDataRecord* unit) {
  // One pass: an order that moves up into a dropped slot waits for the next call.
  for (int i = 0; i < UNIT_ORDERS; i++)
    if (OrderDone(unit, &unit->orders[i])) UnitOrderDelete(unit, i);
}

void UnitOrderAddMove(UnitDataRecord* unit, float x, float y, float z) {
  TargetSetPos(&AppendSlot(unit, ORDER_MOVE)->target, x, y, z);
}

void UnitOrderAddAttack(UnitDataRecord* unit, TargetRef target) {
  AppendSlot(unit, ORDER_ATTACK)->target = target;
}

void UnitOrderAddFort(UnitDataRecord* unit, int fort) {
  TargetSetFort(&AppendSlot(unit, ORDER_FORT)->target, fort);
}

void UnitOrderAddOrganize(UnitDataRecord* unit, int other) {
  TargetSetUnit(&AppendSlot(unit, ORDER_ORGANIZE)->target, other);
}

void UnitOrderAddBuild(UnitDataRecord* unit) {
  const Vec3 p = unit->buildPoint;
  TargetSetPos(&AppendSlot(unit, ORDER_BUILD)->target, p.x, p.y, p.z);
}

void UnitOrderAddObject(UnitDataRecord* unit, int object) {
  TargetSetObject(&AppendSlot(unit, ORDER_OBJECT)->target, object);
}

void UnitOrderSetAttack(UnitDataRecord* unit, TargetRef target) {
  // An attack already in front is retargeted in place, so a unit that keeps
  // finding enemies never fills its queue with attacks.
  if (unit->orders[0].kind != ORDER_ATTACK) FrontSlot(unit, ORDER_ATTACK);
  unit->orders[0].target = target;
}

int UnitOrderSetSpecial(UnitDataRecord* unit) {
  if (!TargetIsOn(&unit->specialTarget)) {
    ErrorReport("UnitOrderSetSpecial 特殊ターゲットが設定されていない");
    return 0;
  }
  if (unit->orders[0].kind != ORDER_SPECIAL) ShiftBack(unit);
  UnitOrderClear(&unit->orders[0]);
  unit->orders[0].kind = ORDER_SPECIAL;
  return 1;
}

void UnitOrderSetObject(UnitDataRecord* unit, int object) {
  TargetSetObject(&FrontSlot(unit, ORDER_OBJECT)->target, object);
}

void UnitOrderSetWait(UnitDataRecord* unit) { FrontSlot(unit, ORDER_WAIT); }

int UnitOrderDelete(UnitDataRecord* unit, int slot) {
  if (!UnitOrderIndexCheck(slot, "UnitOrderDelete")) return 0;
  for (int i = slot; i < UNIT_ORDERS - 1; i++) unit->orders[i] = unit->orders[i + 1];
  UnitOrderClear(&unit->orders[UNIT_ORDERS - 1]);
  return 1;
}
