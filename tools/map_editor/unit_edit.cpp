/*
 * Edits one unit row in place through the shared property frame. UnitEdit checks the row, opens
 * the table's buttons, and gives the frame callbacks that send fired buttons to UnitEditButton,
 * world clicks to UnitEditMouse and labels to UnitEditLabels. Type changes and copies go through
 * UnitEditTypeSet and UnitEditCopy. Both of them empty the squad slots above the type's limit, so
 * no slot the battle would ignore keeps a row.
 */
#include "tools/map_editor/unit_edit.h"

#include <cstdio>

#include "battle/infantry/infantry.h"
#include "battle/mission/pointed_thing.h"
#include "battle/units/unit.h"
#include "battle/units/unit_order.h"
#include "shell/battle_tables.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "tools/kit/edit_io.h"
#include "tools/map_editor/edit_names.h"
#include "tools/map_editor/prop_edit_frame.h"

namespace {

// Indices into kTable and the buttons array; each value must match the row order of the table,
// with buttons 6 to 13 standing for squad slots 0 to 7.
enum : int {
  kType = 0,
  kSide = 1,
  kId = 2,
  kDir = 3,
  kCredit = 4,
  kMedal = 5,
  kSlotFirst = 6,
  kSlotLast = 13,
  kClearSquads = 14,
  kAi = 15,
  kFace = 16,
  kAuto = 17,
  kLeave = 18,
  kButtons = UNIT_EDIT_BUTTONS,
};

constexpr const char* kSlotHelp = "歩兵ナンバーを変更@n-1を指定すると歩兵を消去";

const PropEditBtnDesc kTable[kButtons] = {
    {"longlongbar", 500, 20, "ユニットの種類を変更"},
    {"normalbar", 500, 40, "軍籍を変更"},
    {"normalbar", 500, 60, "IDを変更"},
    {"normalbar", 500, 80, "向きを変更"},
    {"normalbar", 500, 120, "ユニットを倒したときに得られる資金を変更"},
    {"normalbar", 500, 140, "ユニットを倒したときに得られる勲章数を変更"},
    {"normalbar", 500, 180, kSlotHelp},
    {"normalbar", 500, 200, kSlotHelp},
    {"normalbar", 500, 220, kSlotHelp},
    {"normalbar", 500, 240, kSlotHelp},
    {"normalbar", 500, 260, kSlotHelp},
    {"normalbar", 500, 280, kSlotHelp},
    {"normalbar", 500, 300, kSlotHelp},
    {"normalbar", 500, 320, kSlotHelp},
    {"del", 500, 340, "歩兵を全消去"},
    {"normalbar", 500, 380, "AIナンバーを変更"},
    {"normalbar", 500, 400, "ユニットのステータスバーの上に顔を表示させるかどうかを指定"},
    {"normalbar", 500, 420, "味方機の自動行動ON/OFF"},
    {"normalbar", 500, 500, "ユニット編集終了"},
};

constexpr const char* kHelp =
    "地面@s005移動　shift＋@s005移動先指定　ユニット@s005他のユニットからコピー　"
    "shift+ユニット@s005小隊編成　@s006終了";

const char* const kAiNames[4] = {"%d;遊撃型", "%d;待伏型", "%d;侵略型", "%d;逃走型"};

// The highest squad slot the unit's type allows: the battle's own rule, so
// that every squad laid out here is one the battle gives the unit.
int SlotMax(const UnitDataRecord* unit) { return InfantrySlotMax(unit); }

void SquadRowsAboveClear(UnitDataRecord* unit) {
  // With a highest slot of 3 and UNIT_SQUADS of 8, slots 4 to 7 are emptied; a highest slot at or
  // past the last one empties nothing.
  for (int s = SlotMax(unit) + 1; s < UNIT_SQUADS; s++) unit->infantry[s].statusRow = -1;
}

}  // namespace

bool UnitEditButton(UnitDataRecord* u, EditBtn* b, int i) {
  if (i >= kSlotFirst && i <= kSlotLast) {
    // Button 9 is slot 3; if the type's highest slot is 2, the author is told and the row stays as
    // it was.
    const int s = i - kSlotFirst;
    if (s > SlotMax(u)) {
      EditIo.messageWindow("歩兵最大数以上の場所に@n歩兵を随伴させようとしています");
      return false;
    }
    const int current = u->infantry[s].statusRow;
    // -1 is inside the range and empties the slot.
    u->infantry[s].statusRow = PropEditNumber(b[i], -1, INFANTRY_STATUS_COUNT - 1, current);
    return false;
  }
  switch (i) {
    case kType: {
      const int row = PropEditNumber(b[i], 0, UNIT_STATUS_COUNT - 1, u->statusRow);
      // Only a different row goes through UnitEditTypeSet, since it renews the model and empties
      // squad slots; re-entering the same row leaves all of that alone.
      if (row != u->statusRow) UnitEditTypeSet(u, row);
      break;
    }
    case kSide: u->side = WrapNextIn(1, u->side, 3); break;
    case kId: EditIdInput(b[i], u->id, sizeof u->id); break;
    case kDir: {
      const int current = PropEditDegrees(u->facing);
      const int degrees = PropEditNumber(b[i], 0, 360, current);
      // Comparing with the rounded degrees keeps the stored radians exact when the box returns the
      // value it was given.
      if (degrees != current) UnitEditDirSet(u, AngleNormalize(PropEditRadians(degrees)));
      break;
    }
    case kCredit: u->credit = PropEditNumber(b[i], 0, 999999, u->credit); break;
    case kMedal: u->medal = PropEditNumber(b[i], 0, 3, u->medal); break;
    case kClearSquads:
      // Empties every slot, including those within the type's limit.
      for (InfantryData& squad : u->infantry) squad.statusRow = -1;
      break;
    case kAi: u->aiType = WrapNext(u->aiType, 3); break;
    case kFace: u->face = u->face ? 0 : 1; break;
    case kAuto: u->autoMode = u->autoMode ? 0 : 1; break;
    case kLeave: return true;
    default: break;
  }
  return false;
}

void UnitEditLabels(const UnitDataRecord* u, EditBtn* b) {
  const bool typeOk = u->statusRow >= 0 && u->statusRow < UNIT_STATUS_COUNT;
  const UnitStatusRecord* type = typeOk ? &UnitStatus[u->statusRow] : nullptr;
  // A row outside the table shows its number with empty names rather than reading past UnitStatus.
  EditBtnLabelFormat(b[kType], "%d:%s;%s", u->statusRow, type ? type->pilotName : "",
                     type ? type->unitName : "");
  EditBtnLabelSet(b[kSide], PropEditSideLabel(u->side));
  // The precision caps the read at UNIT_ID_SIZE, so an id that fills its array without a
  // terminator still prints.
  EditBtnLabelFormat(b[kId], "%.*s", UNIT_ID_SIZE, u->id);
  EditBtnLabelFormat(b[kDir], "%.0f°", u->facing * 0.3183099524 * 180.0);
  EditBtnLabelFormat(b[kCredit], "資金:%d", u->credit);
  EditBtnLabelFormat(b[kMedal], "勲章:%d", u->medal);
  for (int s = 0; s < UNIT_SQUADS; s++) {
    const int row = u->infantry[s].statusRow;
    if (row >= 0 && row < INFANTRY_STATUS_COUNT) {
      EditBtnLabelFormat(b[kSlotFirst + s], "%d:%s", row, InfantryStatus[row].name);
    } else {
      // Any value outside the table, not only -1, shows as the empty slot.
      EditBtnLabelSet(b[kSlotFirst + s], "-1:歩兵なし");
    }
  }
  // An out-of-range AI type uses the first name for the text but still prints its own number, e.g.
  // 7 shows as "7;" with that name.
  const int ai = u->aiType >= 0 && u->aiType < 4 ? u->aiType : 0;
  EditBtnLabelFormat(b[kAi], kAiNames[ai], u->aiType);
  EditBtnLabelSet(b[kFace], u->face ? "顔表示ON" : "顔表示OFF");
  EditBtnLabelSet(b[kAuto], u->autoMode ? "AUTO:ON" : "AUTO:OFF");
  EditBtnLabelSet(b[kLeave], "戻る");
}

bool UnitEditTypeSet(UnitDataRecord* unit, int row) {
  if (!unit || row < 0 || row >= UNIT_STATUS_COUNT) return false;
  unit->statusRow = row;
  UnitModelRenew(unit);
  const UnitStatusRecord& type = UnitStatus[row];
  unit->scale = type.scale;
  unit->drawOffset = type.offset;
  unit->body.half = type.size;
  // Runs after the new row is stored, so the squad limit applied is the one read from the unit as
  // it now stands.
  SquadRowsAboveClear(unit);
  return true;
}

void UnitEditDirSet(UnitDataRecord* unit, float radians) {
  unit->facing = unit->moveYaw = unit->upperYaw = unit->lowerYaw = radians;
}

void UnitEditCopy(UnitDataRecord* to, const UnitDataRecord* from) {
  // Null or a copy onto itself does nothing.
  if (!to || !from || to == from) return;
  UnitEditDirSet(to, from->facing);
  to->credit = from->credit;
  to->medal = from->medal;
  for (int s = 0; s < UNIT_SQUADS; s++) to->infantry[s].statusRow = from->infantry[s].statusRow;
  // A unit of another type may carry more squads than this one can.
  SquadRowsAboveClear(to);
  to->aiType = from->aiType;
  to->face = from->face;
  to->autoMode = from->autoMode;
}

bool UnitEditMouse(UnitDataRecord* unit) {
  // shift is read once and applies to both kinds of click in the frame.
  const bool shift = InputState(14) >= 1;
  if (InputState(9) == 1) {
    // Consumed so that one press is handled once even while it is held.
    InputConsume(9);
    // The ground point is computed before the kind is known and is used only when the ground is
    // pointed at.
    const Vec3 p = PropEditGroundPoint(unit->body.half.y);
    if (PointedThing.kind == POINTED_GROUND) {
      if (shift) {
        UnitOrderAddMove(unit, p.x, p.y, p.z);
      } else {
        unit->body.pos = p;
      }
    } else if (PointedThing.kind == POINTED_UNIT && PointedThing.unit >= 0 &&
               PointedThing.unit < UNIT_COUNT) {
      // Pointing at the unit itself copies nothing, since UnitEditCopy ignores to == from.
      UnitEditCopy(unit, &UnitData[PointedThing.unit]);
    }
  }
  if (InputState(10) == 1) {
    InputConsume(10);
    const int last = UnitOrderGetLast(unit);
    // With shift, each press removes the last order until none remain, and the press after that
    // leaves; without shift it always leaves.
    if (shift && last >= 0) {
      UnitOrderDelete(unit, last);
    } else {
      return true;
    }
  }
  return false;
}

void UnitEdit(int row) {
  if (row < 0 || row >= UNIT_COUNT || UnitData[row].state == UNIT_FREE) {
    ErrorReportFormat("UnitEdit 不正なユニット番号 %d", row);
    return;
  }
  UnitDataRecord* u = &UnitData[row];
  // The buttons live on this stack frame; PropEditRun frees them before it returns, and the
  // lambdas capture them by reference only for that call.
  EditBtn buttons[kButtons];
  PropEditScreen screen;
  PropEditOpen(screen, buttons, kTable, kButtons, kHelp);
  PropEditSteps steps;
  // The OR keeps leave set once any button of the frame asked for it; later buttons of the same
  // frame still run.
  steps.act = [&](int i) { screen.leave = UnitEditButton(u, buttons, i) || screen.leave; };
  steps.mouse = [&] {
    // Nothing in the editor view frees a unit, but a screen never works on
    // a row that stopped being one.
    if (u->state == UNIT_FREE || UnitEditMouse(u)) screen.leave = true;
  };
  steps.labels = [&] { UnitEditLabels(u, buttons); };
  PropEditRun(screen, steps);
}
