/*
 * A property editor for one placed object. ObjectEdit opens a property screen with six buttons and
 * runs it with three steps that share the object. Each fired button goes to ObjectEditButton,
 * which edits the object in place and reports when the leave button fired. Mouse input either
 * moves the object to the ground or copies its id, side, type and direction from another object.
 * The labels are rewritten from the object on each pass.
 */
#include "tools/map_editor/object_edit.h"

#include <cstring>

#include "battle/forts/battle_object.h"
#include "battle/mission/pointed_thing.h"
#include "shell/battle_tables.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "tools/map_editor/edit_names.h"
#include "tools/map_editor/prop_edit_frame.h"

namespace {

// In list order, which is not their order on the screen: the balloon of
// the first hovered one in this order shows.
enum : int {
  kId = 0,
  kType = 1,
  kSide = 2,
  kDir = 3,
  kActive = 4,
  kLeave = 5,
  kButtons = OBJECT_EDIT_BUTTONS
};

// Rows are indexed by the enum above, so a row's position must match its constant.
const PropEditBtnDesc kTable[kButtons] = {
    {"normalbar", 500, 60, "IDを変更"},
    {"normalbar", 500, 20, "ユニットの種類を変更"},
    {"normalbar", 500, 40, "軍籍を変更"},
    {"normalbar", 500, 100, "向きを変更"},
    {"normalbar", 500, 120, "動作中/修理中を切替"},
    {"normalbar", 500, 500, "ユニット編集終了"},
};

constexpr const char* kHelp =
    "地面@s005移動　オブジェクト@s005他のオブジェクトからコピー　@s006終了";

}  // namespace

bool ObjectEditButton(ObjectRecord* o, EditBtn* b, int i) {
  switch (i) {
    case kId: EditIdInput(b[i], o->id, sizeof o->id); break;
    case kType: {
      // Only a changed type goes through ObjectEditTypeSet, which also renews the model. An
      // unchanged value leaves the model alone.
      const int type = PropEditNumber(b[i], 0, OBJECT_STATUS_COUNT - 1, o->type);
      if (type != o->type) ObjectEditTypeSet(o, type);
      break;
    }
    case kSide: o->side = WrapNextIn(1, o->side, 3); break;
    case kDir: {
      // The direction is edited in whole degrees. The radians change only when the degrees do, and
      // the new value is normalized.
      const int current = PropEditDegrees(o->dir);
      const int degrees = PropEditNumber(b[i], 0, 360, current);
      if (degrees != current) o->dir = AngleNormalize(PropEditRadians(degrees));
      break;
    }
    case kActive: o->active = o->active ? 0 : 1; break;
    case kLeave: return true;
    default: break;
  }
  return false;
}

void ObjectEditLabels(const ObjectRecord* o, EditBtn* b) {
  const bool typeOk = o->type >= 0 && o->type < OBJECT_STATUS_COUNT;
  EditBtnLabelFormat(b[kId], "%.*s", OBJECT_NAME_SIZE, o->id);
  EditBtnLabelFormat(b[kType], "%d:%s", o->type, typeOk ? ObjectStatus[o->type].name : "");
  EditBtnLabelSet(b[kSide], PropEditSideLabel(o->side));
  EditBtnLabelFormat(b[kDir], "%.0f°", o->dir * 0.3183099524 * 180.0);
  EditBtnLabelSet(b[kActive], o->active ? "動作中" : "修理中");
  EditBtnLabelSet(b[kLeave], "戻る");
}

bool ObjectEditTypeSet(ObjectRecord* object, int type) {
  // A null object or a type outside 0..OBJECT_STATUS_COUNT-1 changes nothing and returns false.
  if (!object || type < 0 || type >= OBJECT_STATUS_COUNT) return false;
  object->type = type;
  ObjectModelRenew(object);
  return true;
}

void ObjectEditCopy(ObjectRecord* to, const ObjectRecord* from) {
  // Copying from or to null, or onto itself, does nothing. Position and active state always stay
  // the destination's.
  if (!to || !from || to == from) return;
  std::memcpy(to->id, from->id, sizeof to->id);
  to->side = from->side;
  if (from->type != to->type) ObjectEditTypeSet(to, from->type);
  to->dir = from->dir;
}

bool ObjectEditMouse(ObjectRecord* object) {
  if (InputState(9) == 1) {
    InputConsume(9);
    if (PointedThing.kind == POINTED_GROUND) {
      // The object moves to the ground point under the mouse, raised by its half height.
      object->pos = PropEditGroundPoint(object->half.y);
    } else if (PointedThing.kind == POINTED_OBJECT && PointedThing.object >= 0 &&
               PointedThing.object < OBJECT_COUNT) {
      ObjectEditCopy(object, &ObjectTable[PointedThing.object]);
    }
  }
  if (InputState(10) == 1) {
    InputConsume(10);
    // The right click (action 10) leaves the editor without changing the object.
    return true;
  }
  return false;
}

void ObjectEdit(int row) {
  // A row out of range or a free object is reported and no screen opens.
  if (row < 0 || row >= OBJECT_COUNT || ObjectTable[row].state == OBJECT_FREE) {
    ErrorReportFormat("ObjectEdit 不正なオブジェクト番号 %d", row);
    return;
  }
  ObjectRecord* o = &ObjectTable[row];
  EditBtn buttons[kButtons];
  PropEditScreen screen;
  PropEditOpen(screen, buttons, kTable, kButtons, kHelp);
  PropEditSteps steps;
  // Once leave is set it stays set, so a later button in the same frame cannot clear it.
  steps.act = [&](int i) { screen.leave = ObjectEditButton(o, buttons, i) || screen.leave; };
  steps.mouse = [&] {
    // The editor also leaves if the object becomes free while it is open.
    if (o->state == OBJECT_FREE || ObjectEditMouse(o)) screen.leave = true;
  };
  steps.labels = [&] { ObjectEditLabels(o, buttons); };
  PropEditRun(screen, steps);
}
