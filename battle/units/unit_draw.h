// Units on screen: models with shadows, glows and the turned upper body,
// the weapon points read from the muzzle joints, the 2D overlay of every
// unit (icons, bars, marks) and the order routes.
#pragma once

#include "platform/draw3d.h"

struct UnitDataRecord;

void UnitDrawAll();
void UnitDraw(UnitDataRecord* unit);
void UnitDispAll();
void UnitDisp(UnitDataRecord* unit);
void UnitRouteDrawAll();
void UnitRouteDraw(UnitDataRecord* unit);
// Refreshes the unit's muzzle and weapon-base points from its model's
// joints, or sets them to its body position when it is not seen.
void UnitWeaponPointsUpdate(UnitDataRecord* unit);
// 1 when the unit is drawn: on the player's side or on a visible column.
int UnitIsVisible(const UnitDataRecord* unit);

// One mark of a unit's route: a pulsing line from `from` to `to`, or (ring
// 1) a ring marker at `to`, in pulse colour `colour`.
struct UnitRouteMark {
  int ring;
  Vec3 from, to;
  int colour;
};
constexpr int UNIT_ROUTE_MARKS_MAX = 17;  // a line to each of the 16 orders and the ring
// The marks UnitRouteDraw draws for the unit, in its order; their number.
int UnitRouteMarks(const UnitDataRecord* unit, UnitRouteMark out[UNIT_ROUTE_MARKS_MAX]);
