// The map screen's picking, order choice and clicks; kept apart from its
// drawing so the selection rules can be checked without a window.

#include <cstdint>

#include "battle/core/battle_state.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_order.h"
#include "battle_ui/map_screen/map_screen.h"
#include "shell/bgm_sound.h"

namespace {

// At 0.02 pixels per world unit, a map column of 200 world units is 4 pixels wide.
constexpr float kScale = 0.02f;  // pixels per world unit: 4 a map column

// A thing is hit when the mouse lies strictly inside a square reaching MAP_PICK_HALF pixels each
// way from its screen place. On a hit, that screen place is written out for the label.
bool Hit(const MapScreenRecord& map, float wx, float wz, int mx, int my, int* sx, int* sy) {
  float x, y;
  MapScreenFromWorld(map, wx, wz, &x, &y);
  if (!(x - MAP_PICK_HALF < mx && mx < x + MAP_PICK_HALF && y - MAP_PICK_HALF < my &&
        my < y + MAP_PICK_HALF))
    return false;
  *sx = static_cast<int>(x);
  *sy = static_cast<int>(y);
  return true;
}

// The three unit passes of the pick order.
bool UnitPass(int pass, const UnitDataRecord& u) {
  // Pass 0 takes own steerable units with no orders, pass 1 those with orders, and pass 2 every
  // other live unit, own units in autoMode included.
  if (u.state <= 0) return false;
  const bool steerable = u.side == 1 && !u.autoMode;
  if (pass == 0) return steerable && UnitOrderGetLast(&u) < 0;
  if (pass == 1) return steerable && UnitOrderGetLast(&u) >= 0;
  return !steerable;
}

// Two refs name the same thing when their types and indexes match. For any other type, such as a
// ground point, matching types alone are enough.
bool SameThing(const TargetRef& a, const TargetRef& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case TARGET_UNIT: return a.unit == b.unit;
    case TARGET_FORT: return a.fort == b.fort;
    case TARGET_OBJECT: return a.object == b.object;
    default: return true;
  }
}

UnitDataRecord* Selected(MapScreenRecord& map) {
  if (map.selected < 0 || map.selected >= UNIT_COUNT) return nullptr;
  UnitDataRecord* u = &UnitData[map.selected];
  // Nothing moves meanwhile, but a selection never outlives its unit.
  if (u->state <= 0) {
    map.selected = -1;
    return nullptr;
  }
  return u;
}

}  // namespace

void MapScreenFromWorld(const MapScreenRecord& map, float x, float z, float* sx, float* sy) {
  *sx = map.left + x * kScale;
  *sy = map.bottom - z * kScale;
}

void MapScreenInit(MapScreenRecord& map) {
  map = MapScreenRecord{};
  map.xmax = BlockMap.maxX;
  map.zmax = BlockMap.maxZ;
  // Centres the map: its 4*xmax width spans 600-2*xmax to 600+2*xmax, and its 4*zmax height spans
  // 350-2*zmax to 350+2*zmax. With xmax 50 the width runs from 500 to 700.
  map.left = 600.0f - 2.0f * map.xmax;
  map.bottom = 350.0f + 2.0f * map.zmax;
  TargetClear(&map.pointed);
  map.selected = -1;
}

int MapScreenPoint(MapScreenRecord& map, int mx, int my) {
  TargetRef hit;
  TargetClear(&hit);
  int x = 0, y = 0, side = 0;
  // A later pass runs only when the earlier ones found nothing, and each pass stops at its first
  // hit in table order. So overlapping units resolve by pass first, then by index.
  for (int pass = 0; pass < 3 && hit.type == TARGET_NONE; pass++) {
    for (const UnitDataRecord& u : UnitData) {
      if (!UnitPass(pass, u) || !Hit(map, u.body.pos.x, u.body.pos.z, mx, my, &x, &y)) continue;
      TargetSetUnit(&hit, u.index);
      side = u.side;
      break;
    }
  }
  // Forts, then objects, are tried only while nothing has been hit, and each loop stops at its
  // first match.
  for (int f = 0; f < FORT_COUNT && hit.type == TARGET_NONE; f++) {
    const FortRecord& fort = FortTable[f];
    if (fort.inUse != 1 || !Hit(map, fort.pos.x, fort.pos.z, mx, my, &x, &y)) continue;
    TargetSetFort(&hit, f);
    side = fort.side;
  }
  for (int o = 0; o < OBJECT_COUNT && hit.type == TARGET_NONE; o++) {
    const ObjectRecord& obj = ObjectTable[o];
    if (obj.state <= 0 || obj.hpMax < 1 || !Hit(map, obj.pos.x, obj.pos.z, mx, my, &x, &y))
      continue;
    TargetSetObject(&hit, o);
    side = obj.side;
  }
  // Returns 1 only when a different thing is now pointed; ground and empty space always return 0.
  if (hit.type != TARGET_NONE) {
    const int changed = !SameThing(hit, map.pointed);
    map.pointed = hit;
    map.pointedX = x;
    map.pointedY = y;
    map.pointedSide = side;
    return changed;
  }
  const float right = map.left + 4.0f * map.xmax, top = map.bottom - 4.0f * map.zmax;
  if (map.left <= mx && mx <= right && top <= my && my <= map.bottom) {
    // Converts pixels back to world units at 50 per pixel: a mouse 10 pixels right of left gives
    // wx 500. The point is raised 50 above the ground height.
    const float wx = (mx - map.left) / kScale, wz = (map.bottom - my) / kScale;
    TargetSetPos(&map.pointed, wx, BlockGroundHeight(wx, 0, wz) + 50.0f, wz);
  } else {
    // Outside the map, nothing is pointed.
    TargetClear(&map.pointed);
  }
  return 0;
}

void MapScreenOrderKind(MapScreenRecord& map, int shift) {
  UnitDataRecord* u = Selected(map);
  if (!u) {
    // With no selection the replaced flag resets, so the next selected unit's first order clears
    // its queue again.
    map.replaced = 0;
    return;
  }
  map.orderKind = MAP_ORDER_NONE;
  // By default an order ends the selection; only a move, or shift held, keeps it for more orders.
  map.finish = 1;
  // Once the queue has been replaced here, the next order starts where the last queued one ends.
  // The walk test and the drawn line both run from that point.
  map.routeStart = map.replaced ? UnitOrderGetPos(u, UnitOrderGetLast(u)) : u->body.pos;
  const Vec3 s = map.routeStart, e = TargetGetPos(&map.pointed);
  const TargetRef& p = map.pointed;
  const bool hostile = map.pointedSide == 2 || map.pointedSide == 3;
  // If there is no walkable line from the start to the target, every kind of order is refused,
  // whether the target is own or hostile.
  if (BlockLineWalkable(s.x, s.y, s.z, e.x, e.y, e.z) != 1) {
    map.orderKind = MAP_ORDER_REFUSED;
  } else if (p.type == TARGET_POINT) {
    map.orderKind = MAP_ORDER_MOVE;
    map.finish = 0;
  } else if (p.type == TARGET_UNIT) {
    // A unit cannot organize with itself. Sides other than 1, 2 and 3 leave MAP_ORDER_NONE.
    if (map.pointedSide == 1)
      map.orderKind = p.unit == map.selected ? MAP_ORDER_REFUSED : MAP_ORDER_ORGANIZE;
    else if (hostile) map.orderKind = MAP_ORDER_ATTACK;
  } else if (p.type == TARGET_FORT) {
    if (map.pointedSide == 1) map.orderKind = MAP_ORDER_REPAIR;
    else if (hostile) map.orderKind = MAP_ORDER_ATTACK;
  } else if (p.type == TARGET_OBJECT) {
    if (map.pointedSide == 1) map.orderKind = MAP_ORDER_OBJECT;
    else if (hostile) map.orderKind = MAP_ORDER_ATTACK;
  }
  if (shift) map.finish = 0;
}

// Without a selection, a decide click selects a unit or hands a fort to fort command. With a
// selection, it queues the chosen order.
void MapScreenDecide(MapScreenRecord& map) {
  const TargetRef& p = map.pointed;
  UnitDataRecord* u = Selected(map);
  if (!u) {
    if (p.type == TARGET_UNIT && p.unit >= 0 && p.unit < UNIT_COUNT) {
      const UnitDataRecord& pick = UnitData[p.unit];
      // Only living own units outside autoMode can be selected; any other unit plays the cancel
      // sound.
      if (pick.side == 1 && pick.hp > 0 && !pick.autoMode) {
        map.selected = p.unit;
        SSEPlay(SSE_DECIDE);
      } else {
        SSEPlay(SSE_CANCEL);
      }
    } else if (p.type == TARGET_FORT) {
      // Clicking a fort hands it to fort command and closes the screen.
      PendingCommand.fortCommand = PendingRequest{1, p.fort};
      map.leave = 1;
      SSEPlay(SSE_DECIDE);
    }
    return;
  }
  // Both NONE and REFUSED end here and queue nothing.
  if (map.orderKind < MAP_ORDER_MOVE) {
    SSEPlay(SSE_CANCEL);
    return;
  }
  // The first order of each selection clears the unit's existing queue; later orders append to it.
  if (!map.replaced) {
    map.replaced = 1;
    UnitOrderClearAll(u);
  }
  switch (map.orderKind) {
    case MAP_ORDER_MOVE: {
      const Vec3 at = p.point;
      // The move target is raised to ground height plus the unit's half height.
      UnitOrderAddMove(u, at.x, BlockGroundHeight(at.x, 0, at.z) + u->body.half.y, at.z);
      break;
    }
    case MAP_ORDER_ATTACK: UnitOrderAddAttack(u, p); break;
    case MAP_ORDER_REPAIR: UnitOrderAddFort(u, p.fort); break;
    case MAP_ORDER_ORGANIZE: UnitOrderAddOrganize(u, p.unit); break;
    default: UnitOrderAddObject(u, p.object); break;
  }
  SSEPlay(SSE_DECIDE);
  // The selection ends on a finishing order, or once the queue's last index reaches 3, which is
  // four orders in all.
  if (map.finish == 1 || UnitOrderGetLast(u) >= MAP_ORDER_CAP - 1) map.selected = -1;
}

// Cancel drops a selection first. Otherwise, an own unit sends a unit command request, a fort goes
// to fort command, and ground or nothing leaves the screen; pointing at a unit that is not own
// does nothing.
void MapScreenCancel(MapScreenRecord& map) {
  const TargetRef& p = map.pointed;
  if (Selected(map)) {
    map.selected = -1;
    SSEPlay(SSE_CANCEL);
  } else if (p.type == TARGET_UNIT && map.pointedSide == 1) {
    BattleState.commandRequest = 1;
    BattleState.commandUnit = p.unit;
    map.leave = 1;
    SSEPlay(SSE_DECIDE);
  } else if (p.type == TARGET_FORT) {
    PendingCommand.fortCommand = PendingRequest{1, p.fort};
    map.leave = 1;
    SSEPlay(SSE_DECIDE);
  } else if (p.type != TARGET_UNIT) {
    map.leave = 1;
    SSEPlay(SSE_CANCEL);
  }
}
