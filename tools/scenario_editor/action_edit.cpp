/*
 * Edits the camera block and action of the current scenario page. ActionEdit sets up its buttons
 * from kButtons and, each frame, passes the first fired button to ActionEditPress, refreshes the
 * labels from the block and the active camera, and draws the page. A press opens a number or text
 * box over its button, or hands over to a battle view loop (cell pick, id pick, map view) that
 * runs its own frames until decide or cancel. With the modifier held, those loops also drag the
 * camera's look-at point or turn and zoom it. All of them read and write
 * ScenarioCurrentPage.camera.
 */
#include "tools/scenario_editor/action_edit.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/pointed_thing.h"
#include "battle/units/unit.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "story/page_draw.h"
#include "story/page_reader.h"
#include "tools/kit/edit_btn.h"
#include "tools/kit/edit_io.h"
#include "tools/kit/edit_key.h"
#include "tools/kit/input_entry.h"

namespace {

// 180/π, from radians to degrees.
constexpr double kRadToDeg = 180 * 0.3183099524062959;

struct ActionButtonRow {
  const char* image;
  int x, y;
  const char* help;
};

constexpr const char* kFieldHelp = "アクションの内容を決定";

// Row i is button i, indexed by the ACTION_BTN_ constants; the ten field buttons share one help
// text and take their labels from the action kind.
constexpr ActionButtonRow kButtons[ACTION_BTN_COUNT] = {
    {"normalbar", 0, 0, "カメラタイプを変更"},
    {"shortbar", 0, 20, "カメラのX座標を指定@n※0:固定カメラの場合のみ有効"},
    {"shortbar", 80, 20, "カメラのY座標を指定@n※0:固定カメラの場合のみ有効"},
    {"shortbar", 160, 20, "カメラのZ座標を指定@n※0:固定カメラの場合のみ有効"},
    {"normalbar", 0, 40, "カメラの追跡IDを指定@n※1:ID追跡カメラの場合のみ有効"},
    {"normalbar", 0, 60, "カメラの方向を変更"},
    {"normalbar", 0, 80, "カメラの角度を変更"},
    {"normalbar", 0, 100, "カメラの傾斜を変更"},
    {"normalbar", 0, 120, "カメラの距離を変更"},
    {"longbar", 560, 0, "アクションの種類を変更"},
    {"longbar", 560, 20, kFieldHelp},
    {"longbar", 560, 40, kFieldHelp},
    {"longbar", 560, 60, kFieldHelp},
    {"longbar", 560, 80, kFieldHelp},
    {"longbar", 560, 100, kFieldHelp},
    {"longbar", 560, 120, kFieldHelp},
    {"longbar", 560, 140, kFieldHelp},
    {"longbar", 560, 160, kFieldHelp},
    {"longbar", 560, 180, kFieldHelp},
    {"longbar", 560, 200, kFieldHelp},
    {"normalbar", 0, 160, "マップを見る"},
    {"quit", 0, 180, "アクションエディタを終了"},
};

constexpr const char* kCameraNames[3] = {"%d:設定なし", "%d:固定カメラ", "%d:ID追跡カメラ"};

// Indexed by action kind; each name prints the kind number through %d.
constexpr const char* kKindNames[ACTION_KIND_MAX + 1] = {
    "%d:何もしない", "%d:歩行-位置", "%d:歩行-方向",   "%d:攻撃-ID",
    "%d:攻撃-方向",  "%d:攻撃-掃射", "%d:効果-小爆発", "%d:効果-大爆発＆消滅",
    "%d:効果-炎上",  "%d:効果-黒煙", "%d:効果-消滅",
};

const char* IdZeroLabel(int kind) {
  // Kinds 1 and 2, 3 to 5, and 6 on; kind 0 never gets here, since the labels call this only from
  // kind 1 up.
  if (kind <= 2) return "歩行ID:%s";
  if (kind <= 5) return "攻撃ID:%s";
  return "効果ID:%s";
}

PageCameraAction& Block() { return ScenarioCurrentPage.camera; }

// snprintf cuts the id to PAGE_ID_SIZE - 1 characters and always ends it; a null id writes an
// empty one.
void CopyId(char* out, const char* id) { std::snprintf(out, PAGE_ID_SIZE, "%s", id ? id : ""); }

// Whole degrees of a stored angle, for a number box that keeps it.
int Degrees(float radians) { return static_cast<int>(std::lround(radians * kRadToDeg)); }

float Angle(const SubEditorRect& r, float current) {
  // A stored 0.7854 rad shows as 45; any other entry, such as 30, becomes 30 × ACTION_PI / 180.
  const int deg = InputNum(r.x, r.y, r.w, r.h, -180, 180, "", "", Degrees(current));
  if (deg == Degrees(current)) return current;  // kept: no rounding creeps in
  return static_cast<float>(deg) * ACTION_PI / 180;
}

int Value(const SubEditorRect& r, int minimum, int maximum, int current) {
  return InputNum(r.x, r.y, r.w, r.h, minimum, maximum, "", "", current);
}

bool IdIsSafe(const char* id) {
  for (const char* p = id; *p; p++) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // Any space or control character rejects the whole id; an empty id passes.
    if (c == ' ' || c < 0x20) {
      char text[96];
      // A long id is cut to fit the 96-byte message.
      std::snprintf(text, sizeof text, "%sは使えない名前です", id);
      EditIo.messageWindow(text);
      return false;
    }
  }
  return true;
}

void IdEnter(const SubEditorRect& r, char* id) {
  char typed[PAGE_ID_SIZE] = {};
  // The id changes only when the box returns 1 and the typed text passes the check; otherwise it
  // keeps its old value.
  if (InputStr(r.x, r.y, r.w, r.h, PAGE_ID_SIZE, typed, "", "") == 1 && IdIsSafe(typed))
    CopyId(id, typed);
}

void FieldPress(int k, const SubEditorRect& r) {
  PageCameraAction& a = Block();
  const int kind = a.actionKind;
  // Kind 0 and unknown kinds have no fields, so their buttons do nothing.
  if (kind < 1 || kind > ACTION_KIND_MAX) return;
  if (k == 0) {
    IdEnter(r, a.id[0]);
    return;
  }
  if (k == 1) {
    ActionIdPick(a.id[0]);
    return;
  }
  // Fields past those a kind uses fall through and do nothing, matching the blank labels they get.
  switch (kind) {
    case 1:
      // Any of the three coordinate fields picks all three values at once from one ground cell.
      if (k == 2) ActionCellPick(&a.value[0], &a.value[1], &a.value[2]);
      if (k == 3) ActionCellPick(&a.value[0], &a.value[1], &a.value[2]);
      if (k == 4) ActionCellPick(&a.value[0], &a.value[1], &a.value[2]);
      break;
    case 2:
      if (k == 2) a.value[0] = Value(r, 0, 360, a.value[0]);
      if (k == 3) a.value[1] = Value(r, 0, 3000, a.value[1]);
      break;
    case 3:
      if (k == 2) ActionIdPick(a.id[1]);
      if (k == 3) a.value[0] = Value(r, 1, 10, a.value[0]);
      break;
    case 4:
    case 5:
      if (k == 2) a.value[0] = Value(r, 1, 10, a.value[0]);
      if (k == 3) a.value[1] = Value(r, 0, 360, a.value[1]);
      break;
    default: break;
  }
}

// --- the battle view loops ------------------------------------------------------

void ViewDraw() {
  // One frame of the plain battle view, shared by the pick loops and drags.
  ScreenClear();
  BattleDraw();
  BattleCursorDisp();
  ScreenPresent();
  ScreenLogClear();
}

// The start of a view frame: the camera drags with Space held, the world.
void ViewStep() {
  BattleState.mode = MODE_EDITOR;
  InputUpdate();
  // These calls run their own drag loops and return once the button is released, so the step goes
  // on with the camera already moved.
  if (InputState(ACTION_MODIFIER) >= 1) {
    if (InputState(ACTION_DECIDE) == 1) ActionViewDragMove();
    if (InputState(ACTION_CANCEL) == 1) ActionViewDragTurn();
  }
  BattleUpdate();
}

// True only while both the action and the modifier are held; letting go of either ends a drag.
bool Held(int action) { return InputState(action) >= 1 && InputState(ACTION_MODIFIER) >= 1; }

void DragFrameBegin() {
  BattleState.mode = MODE_EDITOR;
  InputUpdate();
  // Unlike ViewStep, this starts no drag, so a drag frame never opens a nested drag.
  TapHoldUpdate();
  BattleUpdate();
}

}  // namespace

int ActionPointedCell(int* x, int* y, int* z) {
  // The outputs are left untouched when the ground is not pointed at.
  if (PointedThing.kind != POINTED_GROUND) return 0;
  *x = PointedThing.cellX;
  *y = PointedThing.cellY;
  *z = PointedThing.cellZ;
  return 1;
}

int ActionPointedId(char* id) {
  const PointedThingRecord& p = PointedThing;
  // Each index is checked against its table's count before the id is read; on a 0 return the id is
  // untouched.
  if (p.kind == POINTED_UNIT && p.unit >= 0 && p.unit < UNIT_COUNT) {
    CopyId(id, UnitData[p.unit].id);
  } else if (p.kind == POINTED_FORT && p.fort >= 0 && p.fort < FORT_COUNT) {
    CopyId(id, FortTable[p.fort].id);
  } else if (p.kind == POINTED_OBJECT && p.object >= 0 && p.object < OBJECT_COUNT) {
    CopyId(id, ObjectTable[p.object].id);
  } else {
    return 0;
  }
  return 1;
}

int ActionCellPick(int* x, int* y, int* z) {
  InputConsume(ACTION_DECIDE);
  for (;;) {
    // Closing the window returns 0 and leaves the cell as it was.
    if (MessageStep() != 0) return 0;
    ViewStep();
    // A decide that does not land on ground is consumed, and the loop waits for another.
    if (InputState(ACTION_DECIDE) == 1) {
      InputConsume(ACTION_DECIDE);
      int cx, cy, cz;
      if (ActionPointedCell(&cx, &cy, &cz)) {
        *x = cx;
        *y = cy;
        *z = cz;
        SSEPlay(SSE_DECIDE);
        // Each exit draws one more frame so the view shows the result.
        ViewDraw();
        return 1;
      }
    }
    if (InputState(ACTION_CANCEL) == 1) {
      InputConsume(ACTION_CANCEL);
      SSEPlay(SSE_CANCEL);
      ViewDraw();
      return 0;
    }
    ViewDraw();
  }
}

int ActionIdPick(char* id) {
  // The click that opened the pick is still down: it decides nothing.
  InputConsume(ACTION_DECIDE);
  for (;;) {
    if (MessageStep() != 0) return 0;
    ViewStep();
    if (InputState(ACTION_DECIDE) == 1) {
      InputConsume(ACTION_DECIDE);
      if (ActionPointedId(id)) {
        SSEPlay(SSE_DECIDE);
        ViewDraw();
        return 1;
      }
    }
    if (InputState(ACTION_CANCEL) == 1) {
      InputConsume(ACTION_CANCEL);
      SSEPlay(SSE_CANCEL);
      ViewDraw();
      return 0;
    }
    ViewDraw();
  }
}

void ActionMapView() {
  InputConsume(ACTION_DECIDE);
  for (;;) {
    if (MessageStep() != 0) return;
    ViewStep();
    // Either button ends the view; both are consumed so neither reaches the editor.
    if (InputState(ACTION_DECIDE) == 1 || InputState(ACTION_CANCEL) == 1) {
      InputConsume(ACTION_DECIDE);
      InputConsume(ACTION_CANCEL);
      SSEPlay(SSE_CANCEL);
      ViewDraw();
      return;
    }
    ViewDraw();
  }
}

void ActionViewDragMove() {
  const int x0 = MouseState.x, y0 = MouseState.y;
  const Vec3 start = CameraControl.lookAt;
  for (;;) {
    if (MessageStep() != 0) break;
    DragFrameBegin();
    const CameraSlot* slot = CameraActive();
    // The offsets are rebuilt from the start point each frame, not added up. With wantDist 1000
    // the scale is 4, so a 50-pixel move to the right shifts the look-at 200 units along the yaw
    // less π/2.
    const float k = slot->wantDist * 0.004f;
    Vec3 side, ahead;
    AngleToVector(&side, slot->wantYaw - 1.570796f, 0, static_cast<float>(MouseState.x - x0) * k);
    AngleToVector(&ahead, slot->wantYaw, 0, static_cast<float>(MouseState.y - y0) * k);
    CameraControl.lookAt =
        Vec3{start.x + side.x + ahead.x, start.y + side.y + ahead.y, start.z + side.z + ahead.z};
    ViewDraw();
    // On release, the loop falls through to consume both buttons so the release is not read as a
    // click by the caller.
    if (!Held(ACTION_DECIDE)) break;
  }
  InputConsume(ACTION_DECIDE);
  InputConsume(ACTION_CANCEL);
}

void ActionViewDragTurn() {
  const int x0 = MouseState.x, y0 = MouseState.y;
  const float turn0 = CameraControl.turn;
  const int zoom0 = CameraControl.zoom;
  for (;;) {
    if (MessageStep() != 0) break;
    DragFrameBegin();
    CameraControl.turn =
        AngleNormalize(turn0 + static_cast<float>(MouseState.x - x0) * 0.002f * ACTION_PI);
    // Integer division: from zoom 5, a y change of 95 gives 2 and a change of -29 gives 5; the
    // result is then clamped to 0 to 10.
    const int zoom = zoom0 - (MouseState.y - y0) / 30;
    CameraControl.zoom = zoom < 0 ? 0 : (zoom > 10 ? 10 : zoom);
    ViewDraw();
    if (!Held(ACTION_CANCEL)) break;
  }
  InputConsume(ACTION_DECIDE);
  InputConsume(ACTION_CANCEL);
}

// --- the editor -----------------------------------------------------------------

bool ActionEditPress(int b, const SubEditorRect& r) {
  PageCameraAction& a = Block();
  switch (b) {
    case ACTION_BTN_CAMERA_TYPE: a.cameraType = WrapNextIn(CAMERA_FIXED, a.cameraType, 2); break;
    case ACTION_BTN_CELL_X:
    case ACTION_BTN_CELL_Y:
    // All three coordinate buttons run the same pick, which sets X, Y and Z together.
    case ACTION_BTN_CELL_Z: ActionCellPick(&a.cellX, &a.cellY, &a.cellZ); break;
    case ACTION_BTN_FOLLOW_ID: ActionIdPick(a.followId); break;
    case ACTION_BTN_YAW: a.yaw = Angle(r, a.yaw); break;
    case ACTION_BTN_PITCH: a.pitch = Angle(r, a.pitch); break;
    case ACTION_BTN_ROLL: a.roll = Angle(r, a.roll); break;
    case ACTION_BTN_DISTANCE: {
      const int d = Value(r, 100, 3000, static_cast<int>(std::lround(a.distance)));
      // The comparison is made after rounding so that an unchanged entry keeps a fractional
      // distance.
      if (d != static_cast<int>(std::lround(a.distance))) a.distance = static_cast<float>(d);
      break;
    }
    case ACTION_BTN_KIND: {
      // -1 back: the box was cancelled and nothing changes.
      const int kind = InputNum(r.x, r.y, r.w, r.h, 0, ACTION_KIND_MAX, "", "", -1);
      if (kind < 0) break;
      a.actionKind = kind;
      // Any accepted kind, even the same one, clears both ids and all values, since each kind
      // reads its fields differently.
      for (char* id : a.id) id[0] = '\0';
      for (int& v : a.value) v = 0;
      break;
    }
    case ACTION_BTN_MAP_VIEW: ActionMapView(); break;
    case ACTION_BTN_QUIT: return true;
    default:
      // The ten buttons from ACTION_BTN_FIELD map to fields 0 to 9.
      if (b >= ACTION_BTN_FIELD && b < ACTION_BTN_FIELD + 10) FieldPress(b - ACTION_BTN_FIELD, r);
      break;
  }
  return false;
}

void ActionEditLabels(EditBtn* button) {
  const PageCameraAction& a = Block();
  const CameraSlot* slot = CameraActive();
  // An out-of-range camera type shows the first name with its own number; the kind below is
  // handled the same way.
  const int type = a.cameraType >= 0 && a.cameraType <= 2 ? a.cameraType : 0;
  EditBtnLabelFormat(button[ACTION_BTN_CAMERA_TYPE], kCameraNames[type], a.cameraType);
  EditBtnLabelFormat(button[ACTION_BTN_CELL_X], "X:%.0f", slot->lookAt.x * 0.005);
  EditBtnLabelFormat(button[ACTION_BTN_CELL_Y], "Y:%.0f", slot->lookAt.y * 0.01);
  EditBtnLabelFormat(button[ACTION_BTN_CELL_Z], "Z:%.0f", slot->lookAt.z * 0.005);
  EditBtnLabelFormat(button[ACTION_BTN_FOLLOW_ID], "ID:%s", a.followId);
  EditBtnLabelFormat(button[ACTION_BTN_YAW], "方向:%.0f°", slot->yaw * kRadToDeg);
  EditBtnLabelFormat(button[ACTION_BTN_PITCH], "角度:%.0f°", slot->pitch * kRadToDeg);
  EditBtnLabelFormat(button[ACTION_BTN_ROLL], "傾斜:%.0f°", slot->roll * kRadToDeg);
  EditBtnLabelFormat(button[ACTION_BTN_DISTANCE], "距離:%.0f", static_cast<double>(slot->dist));
  const int kind = a.actionKind >= 0 && a.actionKind <= ACTION_KIND_MAX ? a.actionKind : 0;
  EditBtnLabelFormat(button[ACTION_BTN_KIND], kKindNames[kind], a.actionKind);
  EditBtn* f = button + ACTION_BTN_FIELD;
  // All ten field labels are blanked each frame so that fields of a previous kind do not linger.
  for (int k = 0; k < 10; k++) EditBtnLabelSet(f[k], "");
  if (kind >= 1) {
    EditBtnLabelFormat(f[0], IdZeroLabel(kind), a.id[0]);
    EditBtnLabelSet(f[1], "IDマウス指定");
  }
  switch (kind) {
    case 1:
      EditBtnLabelFormat(f[2], "X座標:%d", a.value[0]);
      EditBtnLabelFormat(f[3], "Y座標:%d", a.value[1]);
      EditBtnLabelFormat(f[4], "Z座標:%d", a.value[2]);
      break;
    case 2:
      EditBtnLabelFormat(f[2], "方向:%d", a.value[0]);
      EditBtnLabelFormat(f[3], "距離:%d", a.value[1]);
      break;
    case 3:
      EditBtnLabelFormat(f[2], "対象ID:%s", a.id[1]);
      EditBtnLabelFormat(f[3], "回数:%d", a.value[0]);
      break;
    case 4:
    case 5:
      EditBtnLabelFormat(f[2], "回数:%d", a.value[0]);
      EditBtnLabelFormat(f[3], "方向:%d", a.value[1]);
      break;
    default: break;
  }
  EditBtnLabelSet(button[ACTION_BTN_MAP_VIEW], "マップを見る");
}

int ActionEdit() {
  // Static, so the array outlives each call; the buttons are set up on entry and freed on leaving.
  static EditBtn button[ACTION_BTN_COUNT];
  for (int i = 0; i < ACTION_BTN_COUNT; i++) {
    char path[64];
    std::snprintf(path, sizeof path, "edit\\editbtn_%s.bmp", kButtons[i].image);
    EditBtnSet(button[i], path, kButtons[i].x, kButtons[i].y);
    EditBtnHelpSet(button[i], kButtons[i].help);
  }
  bool leave = false;
  while (!leave) {
    if (MessageStep() != 0) break;
    EditKeyUpdate();
    int b = -1;
    for (int i = 0; i < ACTION_BTN_COUNT; i++) {
      EditBtnUpdate(button[i], -1);
      // Only the first fired button in index order acts in a frame.
      if (b < 0 && button[i].fired) b = i;
    }
    if (b >= 0) leave = ActionEditPress(b, SubEditorRectOf(button[b]));
    // Input action 10 also leaves, after any button press of the same frame.
    if (InputState(10) == 1) {
      InputConsume(10);
      leave = true;
    }
    // The labels are refreshed before drawing, so the frame shows this frame's changes.
    ActionEditLabels(button);
    ScreenClear();
    PageDraw(ScenarioCurrentPage);
    for (const EditBtn& btn : button) EditBtnDisp(btn, -1);
    SubEditorHelpBalloon(button, ACTION_BTN_COUNT);
    SubEditorFrameEnd();
  }
  for (EditBtn& btn : button) EditBtnFree(btn);
  // Always 0.
  return 0;
}
