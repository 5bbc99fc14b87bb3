// Units on screen: models with shadows, glows and the turned upper body,
// the weapon points read from the muzzle joints, the 2D overlay of every
// unit (icons, bars, marks) and the order routes.
#pragma once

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
