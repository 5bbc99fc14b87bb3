// The organize screen: the infantry squads riding with a unit, sorted and
// swapped slot by slot, dismissed, and - while the unit stands in the
// player's supply area - added from the unlocked infantry types at one
// soldier each. The two-unit form shows two units side by side and lets
// squads change hands between them. The world keeps running under both
// (unless the input-wait setting stops it).
#pragma once

#include "battle_ui/menus/menu_dialogs.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/select_cursor.h"

struct GameBtn;
struct UnitDataRecord;

// Which unit of the two-unit form a slot belongs to.
enum : int { ORGANIZE_SIDE_UNIT = 0, ORGANIZE_SIDE_TARGET = 1 };

struct OrganizeScreen {
  int unit;
  int target;  // the other unit of the two-unit form; the unit itself in the one-unit form
  int pair;    // 1: the two-unit form
  int inSupply;
  DispFrame unitFrame;       // the unit's panel
  DispFrame catalogueFrame;  // one-unit form: the infantry types on offer
  DispFrame typeFrame;       // one-unit form: the panel of the hovered type or squad
  DispFrame targetFrame;     // two-unit form: the target's panel
  GameBtn* list;             // "sort" buttons over the squad rows, "buy" buttons in the catalogue
  GameBtn* current;
  SelectCursor cursor;
  int pickSide;  // the squad picked up: ORGANIZE_SIDE_*, -1 none
  int pickSlot;
  int done;
};

// The one-unit form. -1 after a visit; 0 for a bad or dead unit ("BattleOrganize
// 不正なユニット番号 %d"), nothing shown.
int BattleOrganize(int unit);
// The two-unit form. -1 after a visit; 0 for a bad unit, or a bad target
// ("BattleOrganize 不正なターゲット番号 %d").
int BattleOrganize(int unit, int target);

// Builds the screen for a visit without showing anything: frames placed
// (closed, to open), buttons made, nothing picked. target == unit makes the
// one-unit form. 0 when the list could not be made.
int OrganizeScreenOpen(OrganizeScreen& screen, int unit, int target);
// Frees the buttons.
void OrganizeScreenFree(OrganizeScreen& screen);
// One turn's input: the cursor's button, the presses of decide, cancel and
// action 15 (asking through dialogs), and the checks that end the visit.
void OrganizeScreenStep(OrganizeScreen& screen, const MenuDialogs& dialogs);
// What a press of decide or cancel does on the current button.
void OrganizeDecide(OrganizeScreen& screen, const MenuDialogs& dialogs);
void OrganizeCancel(OrganizeScreen& screen, const MenuDialogs& dialogs);
void OrganizeScreenDraw(OrganizeScreen& screen);

// 1 when the unit's column lies in the player's supply area.
int OrganizeInSupply(const UnitDataRecord* unit);
// Exchanges two squad slots whole (an empty slot simply takes the squad);
// each row then belongs to the unit and slot it now sits in.
void OrganizeSquadSwap(UnitDataRecord* a, int slotA, UnitDataRecord* b, int slotB);

// Battle frame loops in the organize mode that step the frames until all
// have arrived (opening, or closing after DispFrameClose). 0, or the
// closing value when the window closed.
int OrganizeFramesMove3(DispFrame& a, DispFrame& b, DispFrame& c);
int OrganizeFramesMove2(DispFrame& a, DispFrame& b);
