// Unit control: the AI of every unit not steered by hand, with every order
// kind, jumps and detours; and the hand control of the direct-control unit.
// Controllers only set states, timers, directions, targets and actions; the
// state machine (unit_state.h) moves the unit in the same step.
#pragma once

struct UnitDataRecord;
struct UnitParam;

// The pass of every live row, repeated as BattlePassRepeat(PASS_UNIT_CONTROL)
// says: the order generator for units not on the player's side and for
// automatic ones, then the AI; in direct control the unit PendingCommand
// names is steered by hand instead.
void UnitControlAll();
// Direction keys relative to the camera, turning, aim at the thing nearest
// the mouse on screen (within 50 px and 54 degrees of the facing, else the
// ground under the mouse; also written to PointedThing), fire, melee, jump.
void UnitManualUpdate(UnitDataRecord* unit);
// Target choice and the work of order entry 0.
void UnitAiUpdate(UnitDataRecord* unit);
// Starts a jump (state 401) when the ground 150 ahead is a step of 100 or
// more (down only far from the destination); 1 when it did.
int UnitJumpCheck(UnitDataRecord* unit, const UnitParam* param);
// Starts (101, 201) or keeps up (3101, 3201) a detour while the straight
// walk to the point is blocked.
void UnitDetourCheck(UnitDataRecord* unit, const UnitParam* param, float x, float y, float z);
// The same for the line of sight to attackTarget (not a fort).
void UnitSightDetourCheck(UnitDataRecord* unit, const UnitParam* param);
