// The placement modes of the map editor: units (6), forts (7), objects (8)
// and player starts (9). A left click on the ground makes a new thing with
// the values of the mode's buttons, one on an existing thing opens its
// property editor, a right click removes it, the wheel steps the number.

#include "tools/map_editor/map_edit_place.h"

#include <cstdio>
#include <cstring>

#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "platform/draw3d.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "tools/kit/edit_io.h"
#include "tools/map_editor/edit_names.h"
#include "tools/map_editor/fort_edit.h"
#include "tools/map_editor/map_edit_players.h"
#include "tools/map_editor/object_edit.h"
#include "tools/map_editor/prop_edit_frame.h"
#include "tools/map_editor/unit_edit.h"

namespace {

// True only when the action's input state is 1. Other states count as not pressed.
bool Pressed(int action) { return InputState(action) == 1; }

// A wheel notch steps the number through 0..top; true when one did.
bool Wheel(int* number, int top) {
  if (Pressed(11)) {
    *number = WrapNext(*number, top);
  } else if (Pressed(12)) {
    *number = WrapPrev(*number, top);
  } else {
    return false;
  }
  // Plays sound 1, then consumes both wheel directions so nothing later in this frame acts on the
  // same notch.
  SSEPlay(1);
  InputConsume(11);
  InputConsume(12);
  return true;
}

// The id is checked only up to size - 1 bytes, so the source need not be terminated. snprintf then
// cuts it to fit the destination.
void IdCopy(char* to, size_t size, const char* from) {
  // The thing keeps its own default id rather than an empty or broken one.
  if (!EditIdIsToken(std::string_view(from, strnlen(from, size - 1)))) return;
  std::snprintf(to, size, "%s", from);
}

// The left click (action 9) on the ground places a unit, and on a unit it opens that unit's
// editor. The right click (action 10) on a unit deletes it. The index is range-checked before it
// touches UnitData.
void UnitInput(MapEditState& s) {
  const PointedThingRecord& pt = PointedThing;
  const bool onUnit = pt.kind == POINTED_UNIT && pt.unit >= 0 && pt.unit < UNIT_COUNT;
  if (Pressed(9)) {
    InputConsume(9);
    if (pt.kind == POINTED_GROUND) {
      MapEditUnitPlace(s);
    } else if (onUnit) {
      UnitEdit(pt.unit);
      InputConsume(9);
    }
  }
  if (Pressed(10)) {
    InputConsume(10);
    if (onUnit) UnitDelete(&UnitData[pt.unit]);
  }
  // Steps the unit number through 0..UNIT_STATUS_COUNT-1 on every frame of this mode, whatever the
  // mouse points at.
  Wheel(&s.unitNumber, UNIT_STATUS_COUNT - 1);
}

// Works like UnitInput but takes the pointed cell, not the marker, and has no wheel step because
// forts are always made with model 0.
void FortInput() {
  const PointedThingRecord& pt = PointedThing;
  const bool onFort = pt.kind == POINTED_FORT && pt.fort >= 0 && pt.fort < FORT_COUNT;
  if (Pressed(9)) {
    InputConsume(9);
    if (pt.kind == POINTED_GROUND) {
      // The ground under the mouse gives the cell coordinates, and MapEditFortPlace turns them
      // into a world position.
      MapEditFortPlace(pt.cellX, pt.cellY, pt.cellZ);
    } else if (onFort) {
      FortEdit(pt.fort);
      InputConsume(9);
    }
  }
  if (Pressed(10)) {
    InputConsume(10);
    if (onFort) FortDelete(&FortTable[pt.fort]);
  }
}

// Works like UnitInput for objects, with the wheel stepping the object number through
// 0..OBJECT_STATUS_COUNT-1.
void ObjectInput(MapEditState& s) {
  const PointedThingRecord& pt = PointedThing;
  const bool onObject = pt.kind == POINTED_OBJECT && pt.object >= 0 && pt.object < OBJECT_COUNT;
  if (Pressed(9)) {
    InputConsume(9);
    if (pt.kind == POINTED_GROUND) {
      MapEditObjectPlace(s);
    } else if (onObject) {
      ObjectEdit(pt.object);
      InputConsume(9);
    }
  }
  if (Pressed(10)) {
    InputConsume(10);
    if (onObject) ObjectDelete(&ObjectTable[pt.object]);
  }
  Wheel(&s.objectNumber, OBJECT_STATUS_COUNT - 1);
}

// A right click frees the start nearest the marker (within 500 per axis), wherever the mouse
// points.
void PlayerInput(MapEditState& s) {
  if (Pressed(9)) {
    InputConsume(9);
    // A failed placement ends this mode's input for the frame, so a right click and a wheel notch
    // in the same frame are left for the next one.
    if (PointedThing.kind == POINTED_GROUND && !MapEditPlayerPlace(s)) return;
  }
  if (Pressed(10)) {
    InputConsume(10);
    MapEditPlayerFree(s.playerSlots, PointedThing.marker);
  }
  Wheel(&s.playerMember, ROSTER_MEMBER_COUNT - 1);
}

}  // namespace

// The new unit goes to PointedThing's marker position as it is, with no ground height added.
UnitDataRecord* MapEditUnitPlace(MapEditState& s) {
  // A full table or a bad type gives no unit: nothing is written anywhere.
  UnitDataRecord* u = UnitSet(s.unitNumber);
  if (!u) return nullptr;
  // A side outside 1..3 is stored as 3. For example, a side of 0 or 4 becomes 3.
  u->side = s.unitSide >= 1 && s.unitSide <= 3 ? s.unitSide : 3;
  IdCopy(u->id, sizeof u->id, s.unitId);
  const Vec3 m = PointedThing.marker;
  UnitSetPos(u, m.x, m.y, m.z);
  return u;
}

FortRecord* MapEditFortPlace(int cellX, int cellY, int cellZ) {
  for (FortRecord& f : FortTable) {
    if (f.inUse) continue;
    FortSet(&f, 0);
    // Cells are 200 wide in x and z and 100 high in y, so this is the centre of the cell's top.
    // For example, cell (2, 0, 3) gives (500, 100, 700).
    f.pos = Vec3{(cellX + 0.5f) * 200.0f, (cellY + 1.0f) * 100.0f, (cellZ + 0.5f) * 200.0f};
    return &f;
  }
  EditIo.messageWindow("拠点をコレ以上設置できません");
  return nullptr;
}

// ObjectFreeCheck is asked first so a full table shows this message. A failure inside ObjectSet
// itself (such as a bad type) returns null with no message here.
ObjectRecord* MapEditObjectPlace(MapEditState& s) {
  if (!ObjectFreeCheck()) {
    EditIo.messageWindow("オブジェクトをコレ以上設置できません");
    return nullptr;
  }
  ObjectRecord* o = ObjectSet(s.objectNumber);
  if (!o) return nullptr;
  o->side = s.objectSide >= 1 && s.objectSide <= 3 ? s.objectSide : 3;
  IdCopy(o->id, sizeof o->id, s.objectId);
  const Vec3 m = PointedThing.marker;
  // The object's centre is raised by its half height above the ground at the marker, so its bottom
  // rests on the ground.
  o->pos = Vec3{m.x, BlockGroundHeight(m.x, m.y, m.z) + o->half.y, m.z};
  return o;
}

// Slot 0 is never used. The first pass rejects a member that already has a start, so each roster
// member stands at most once. The second pass takes the lowest free slot.
bool MapEditPlayerPlace(MapEditState& s) {
  PlayerSlotRecord* slots = s.playerSlots;
  for (int i = 1; i < PLAYER_SLOTS; i++) {
    if (slots[i].member == s.playerMember) {
      EditIo.messageWindow("同じプレイヤーユニットがすでに設置されています");
      return false;
    }
  }
  for (int i = 1; i < PLAYER_SLOTS; i++) {
    if (slots[i].member >= 0) continue;
    const Vec3 m = PointedThing.marker;
    slots[i].member = s.playerMember;
    // The start is placed 100 above the ground height at the marker, and its direction is the
    // mode's current one.
    slots[i].pos = Vec3{m.x, BlockGroundHeight(m.x, m.y, m.z) + 100.0f, m.z};
    slots[i].dir = s.playerDir;
    return true;
  }
  EditIo.messageWindow("これ以上設置できません");
  return false;
}

// The first used slot from 1 upward wins. For example, a start at (1000, 100, 1000) and a point at
// (1300, 100, 1400) differ by 300, 0 and 400, so it is freed and its slot number returned.
int MapEditPlayerFree(PlayerSlotRecord* slots, Vec3 at) {
  for (int i = 1; i < PLAYER_SLOTS; i++) {
    const PlayerSlotRecord& p = slots[i];
    if (p.member < 0) continue;
    if (AbsValue(p.pos.x - at.x) < 500 && AbsValue(p.pos.y - at.y) < 500 &&
        AbsValue(p.pos.z - at.z) < 500) {
      // A freed slot gets direction 0, the same values MapEditPlayerSlotsClear writes.
      slots[i] = PlayerSlotRecord{-1, Vec3{0, 0, 0}, 0.0f};
      return i;
    }
  }
  return 0;
}

// Sets opaque blending and a white tint before drawing. Each used start becomes a red and white
// cone pointing 200 along its direction, labelled with its slot number and member.
int MapEditPlayerMarkersDraw(const PlayerSlotRecord* slots) {
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  const unsigned red = ColorToScreen(255, 0, 0), white = ColorToScreen(255, 255, 255);
  int drawn = 0;
  for (int i = 1; i < PLAYER_SLOTS; i++) {
    const PlayerSlotRecord& p = slots[i];
    if (p.member < 0) continue;
    const Vec3 s = WorldToScreen(p.pos.x, p.pos.y, p.pos.z);
    // Only starts whose projection lies in front (depth strictly between 0 and 1) and strictly
    // inside the 800 by 600 screen are drawn or counted.
    if (!(s.z > 0 && s.z < 1 && s.x > 0 && s.x < 800 && s.y > 0 && s.y < 600)) continue;
    Vec3 ahead;
    AngleToVector(&ahead, p.dir, 0, 200);
    const Vec3 tip{p.pos.x + ahead.x, p.pos.y + ahead.y, p.pos.z + ahead.z};
    ConeDraw3D(tip, p.pos, 50, 6, red, white, 1);
    TextDrawFontFormat(static_cast<int>(s.x), static_cast<int>(s.y), white, GameConfig.fontMain,
                       "sc:%d save:%d", i, p.member);
    drawn++;
  }
  return drawn;
}

// Modes 0 to 4 have no placement input, so nothing happens for them.
void MapEditPlaceInput(MapEditState& s) {
  switch (s.mode) {
    case MAP_EDIT_UNIT: UnitInput(s); break;
    case MAP_EDIT_FORT: FortInput(); break;
    case MAP_EDIT_OBJECT: ObjectInput(s); break;
    case MAP_EDIT_PLAYER: PlayerInput(s); break;
    default: break;
  }
}

// This handles only the placement modes' buttons. Any other index falls through and does nothing.
void MapEditPlaceButton(MapEditState& s, int button) {
  const EditBtn& b = s.buttons[button];
  switch (button) {
    case MAP_BTN_UNIT_NUMBER:
      s.unitNumber = PropEditNumber(b, 0, UNIT_STATUS_COUNT - 1, s.unitNumber);
      break;
    // The side steps only within 1..3, unlike the number buttons, which take their value from
    // PropEditNumber.
    case MAP_BTN_UNIT_SIDE: s.unitSide = WrapNextIn(1, s.unitSide, 3); break;
    case MAP_BTN_UNIT_ID: EditIdInput(b, s.unitId, sizeof s.unitId); break;
    case MAP_BTN_OBJECT_NUMBER:
      s.objectNumber = PropEditNumber(b, 0, OBJECT_STATUS_COUNT - 1, s.objectNumber);
      break;
    case MAP_BTN_OBJECT_SIDE: s.objectSide = WrapNextIn(1, s.objectSide, 3); break;
    case MAP_BTN_OBJECT_ID: EditIdInput(b, s.objectId, sizeof s.objectId); break;
    case MAP_BTN_PLAYER_MEMBER:
      s.playerMember = PropEditNumber(b, 0, ROSTER_MEMBER_COUNT - 1, s.playerMember);
      break;
    // The direction is edited in whole degrees 0..360. The radians are rewritten only when the
    // degrees change, so an untouched direction keeps its exact value instead of being rounded.
    case MAP_BTN_PLAYER_DIR: {
      const int current = PropEditDegrees(s.playerDir);
      const int degrees = PropEditNumber(b, 0, 360, current);
      if (degrees != current) s.playerDir = PropEditRadians(degrees);
      break;
    }
    default: break;
  }
}

void MapEditPlaceLabels(MapEditState& s) {
  EditBtn* b = s.buttons;
  const int u = s.unitNumber;
  // An out-of-range number still shows its digits, with empty names, so the label never reads
  // outside UnitStatus.
  const bool unitOk = u >= 0 && u < UNIT_STATUS_COUNT;
  EditBtnLabelFormat(b[MAP_BTN_UNIT_NUMBER], "%d:%s:%s", u, unitOk ? UnitStatus[u].pilotName : "",
                     unitOk ? UnitStatus[u].unitName : "");
  EditBtnLabelSet(b[MAP_BTN_UNIT_SIDE], PropEditSideLabel(s.unitSide));
  // The precision caps the read at MAP_EDIT_ID_SIZE bytes even if the id has no terminator.
  EditBtnLabelFormat(b[MAP_BTN_UNIT_ID], "%.*s", MAP_EDIT_ID_SIZE, s.unitId);
  const int o = s.objectNumber;
  EditBtnLabelFormat(b[MAP_BTN_OBJECT_NUMBER], "%d:%s", o,
                     o >= 0 && o < OBJECT_STATUS_COUNT ? ObjectStatus[o].name : "");
  EditBtnLabelSet(b[MAP_BTN_OBJECT_SIDE], PropEditSideLabel(s.objectSide));
  EditBtnLabelFormat(b[MAP_BTN_OBJECT_ID], "%.*s", MAP_EDIT_ID_SIZE, s.objectId);
  EditBtnLabelFormat(b[MAP_BTN_PLAYER_MEMBER], "save:%d", s.playerMember);
  // Radians times 1/π times 180 give degrees. For example, π/2 shows as 90°.
  EditBtnLabelFormat(b[MAP_BTN_PLAYER_DIR], "%.0f°", s.playerDir * 0.3183099524 * 180.0);
}

// The player start markers are drawn in every mode, not just mode 9.
void MapEditPlaceDraw(MapEditState& s) { MapEditPlayerMarkersDraw(s.playerSlots); }
