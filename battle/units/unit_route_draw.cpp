// The order routes of the player's units: a pulsing line from the unit
// through each order's point, coloured by the order's kind, and a ring
// where the last move ends; a special-weapon order shows only its aim.

#include "battle/core/battle_state.h"
#include "battle/driver/battle_markers.h"
#include "battle/units/unit.h"
#include "battle/units/unit_draw.h"
#include "battle/units/unit_order.h"

namespace {

// The pulse colour of the line that leads to an order of this kind, -1 none.
int RouteColour(int kind) {
  switch (kind) {
    case ORDER_MOVE: return 1;
    case ORDER_ATTACK: return 0;
    case ORDER_FORT:
    case ORDER_BUILD:
    case ORDER_OBJECT: return 2;
    default: return -1;
  }
}

}  // namespace

int UnitRouteMarks(const UnitDataRecord* u, UnitRouteMark out[UNIT_ROUTE_MARKS_MAX]) {
  if (u->state == UNIT_FREE) return 0;
  if (u->orders[0].kind == ORDER_SPECIAL) {
    const Vec3 aim = UnitOrderGetPos(u, 0);
    out[0] = UnitRouteMark{0, u->body.pos, aim, 5};
    out[1] = UnitRouteMark{1, aim, aim, 5};
    return 2;
  }
  int n = 0;
  const int last = UnitOrderGetLast(u);
  Vec3 from = UnitOrderGetPos(u, -1);
  for (int i = -1; i < last; i++) {
    const Vec3 to = UnitOrderGetPos(u, i + 1);
    const int colour = RouteColour(u->orders[i + 1].kind);
    if (colour >= 0) out[n++] = UnitRouteMark{0, from, to, colour};
    from = to;
  }
  if (last >= 0 && u->orders[last].kind == ORDER_MOVE) {
    const Vec3 end = UnitOrderGetPos(u, last);
    out[n++] = UnitRouteMark{1, end, end, 1};
  }
  return n;
}

void UnitRouteDraw(UnitDataRecord* u) {
  UnitRouteMark marks[UNIT_ROUTE_MARKS_MAX];
  const int n = UnitRouteMarks(u, marks);
  for (int i = 0; i < n; i++) {
    const UnitRouteMark& m = marks[i];
    if (m.ring) {
      RingMarkerDraw(m.to.x, m.to.y, m.to.z, m.colour);
    } else {
      PulseLine3D(m.from.x, m.from.y, m.from.z, m.to.x, m.to.y, m.to.z, m.colour);
    }
  }
}

void UnitRouteDrawAll() {
  const int mode = BattleState.mode;
  if (mode == MODE_OPERATION || mode == MODE_CUT_IN || mode == MODE_MODAL) return;
  for (UnitDataRecord& u : UnitData) {
    if (mode == MODE_EDITOR || (u.state != UNIT_FREE && u.side == 1 && u.autoMode == 0))
      UnitRouteDraw(&u);
  }
}
