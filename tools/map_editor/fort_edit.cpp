/*
 * Edits one FortTable row through the shared property screen. FortEdit builds the buttons from
 * kTable, and PropEditRun then calls back act for a fired button, mouse for world clicks, labels
 * for captions and overlay for drawing. Any callback that reports leaving sets screen.leave.
 * FortEditState carries the row together with the route index that the route buttons, the Shift
 * clicks and the drawing all use. World clicks take their cell from PointedThing and turn it into
 * the centre of that cell's top face. Because FortEditDraw calls FortEditExitsCheck, exit points
 * far from their fort are put back on every drawn frame.
 */
#include "tools/map_editor/fort_edit.h"

#include <cstdlib>

#include "battle/driver/battle_markers.h"
#include "battle/forts/fort.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "shell/battle_tables.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "tools/kit/edit_io.h"
#include "tools/map_editor/edit_names.h"
#include "tools/map_editor/prop_edit_frame.h"

namespace {

// Button indices in kTable's order. kButtons must equal FORT_EDIT_BUTTONS so that kTable and the
// caller's array have the same length.
enum : int {
  kName = 0,
  kId = 1,
  kModel = 2,
  kSide = 3,
  kDir = 4,
  kHp = 5,
  kDocks = 6,
  kSupply = 7,
  kFunds = 8,
  kSoldiers = 9,
  kMedals = 10,
  kRoute = 11,
  kRouteReset = 12,
  kReinforcements = 13,
  kReinforceType = 14,
  kReinforceLevel = 15,
  kSpeed = 16,
  kLeave = 17,
  kButtons = FORT_EDIT_BUTTONS,
};

const PropEditBtnDesc kTable[kButtons] = {
    {"normalbar", 500, 20, "名前を変更"},
    {"normalbar", 500, 40, "IDを変更"},
    {"normalbar", 500, 60, "モデルを変更"},
    {"normalbar", 500, 80, "属性を変更"},
    {"normalbar", 500, 100, "表示向きを変更"},
    {"normalbar", 500, 120, "HPを変更"},
    {"normalbar", 500, 140, "ドック数を変更"},
    {"normalbar", 500, 160, "補給レベルを変更"},
    {"normalbar", 500, 180, "占領時に得られる資金を変更"},
    {"normalbar", 500, 200, "占領時に得られる兵士数を変更"},
    {"normalbar", 500, 220, "占領時に得られる勲章数を変更"},
    {"normalbar", 500, 260, "表示・編集するノード番号を変更"},
    {"reset", 500, 280, "選択中のノードをリセット"},
    {"normalbar", 500, 300, "敵の増援回数"},
    {"normalbar", 500, 320, "敵の増援ユニットナンバー"},
    {"normalbar", 500, 340, "敵の増援の歩兵レベル"},
    {"normalbar", 500, 360, "敵の増援の生産速度"},
    {"normalbar", 500, 500, "ユニット編集終了"},
};

constexpr const char* kHelp =
    "地面@s005移動　@s003U+@s005ユニット出現地点変更 @s003shift+@s005ノードセット "
    "@s003shift+@s005ノード消去 @s006終了";

constexpr int kKeyU = 22;
// World units by which a put-back exit point sits behind the fort along -z.
constexpr float kExitBack = 600.0f;

// The number entered in the box, or false when it was cancelled. The box
// opens on a value it cannot give, so that a value decided equal to the
// shown one still counts: a stored value outside the range shows clamped.
bool Decided(const EditBtn& over, int minimum, int maximum, int* value) {
  const int entered = PropEditNumber(over, minimum, maximum, minimum - 1);
  if (entered < minimum) return false;
  *value = entered;
  return true;
}

// Converts a world coordinate to a cell at 200 units per cell, clamped to 0..highest; for example,
// 650 gives 3.25 and then 3. A negative highest clamps to 0.
int Column(float v, int highest) {
  return static_cast<int>(
      ClampValue(0.0f, v / 200.0f, static_cast<float>(highest < 0 ? 0 : highest)));
}

}  // namespace

bool FortEditButton(FortEditState& st, EditBtn* b, int i) {
  FortRecord* f = st.fort;
  switch (i) {
    case kName: EditNameInput(b[i], f->name, sizeof f->name); break;
    case kId: EditIdInput(b[i], f->id, sizeof f->id); break;
    case kModel: {
      // The model is renewed only when the number actually changes.
      const int n = PropEditNumber(b[i], 0, FORT_MODEL_COUNT - 1, f->modelNumber);
      if (n != f->modelNumber) {
        f->modelNumber = n;
        FortModelRenew(f);
      }
      break;
    }
    case kSide: f->side = WrapNextIn(1, f->side, 3); break;
    case kDir: {
      // Direction is edited in whole degrees. dir is rewritten only when the entry differs from
      // the shown degrees, so an unchanged entry does not round the stored radians.
      const int current = PropEditDegrees(f->dir);
      const int degrees = PropEditNumber(b[i], 0, 360, current);
      if (degrees != current) f->dir = PropEditRadians(degrees);
      break;
    }
    case kHp: {
      int hp = 0;
      // An entered HP sets both the current and the maximum value.
      if (Decided(b[i], 100, 100000, &hp)) f->hp = f->hpMax = static_cast<float>(hp);
      break;
    }
    // lastDock holds the dock count minus one; the label adds the one back.
    case kDocks: f->lastDock = WrapNext(f->lastDock, FORT_DOCKS - 1); break;
    case kSupply: f->supplyLevel = WrapNext(f->supplyLevel, 3); break;
    case kFunds: f->captureFunds = PropEditNumber(b[i], 0, 999999, f->captureFunds); break;
    case kSoldiers: f->captureSoldiers = PropEditNumber(b[i], 0, 30, f->captureSoldiers); break;
    case kMedals: f->captureMedals = PropEditNumber(b[i], 0, 3, f->captureMedals); break;
    case kRoute: st.route = PropEditNumber(b[i], 0, FORT_ROUTES - 1, st.route); break;
    case kRouteReset: FortEditRouteReset(f, st.route); break;
    case kReinforcements: f->reinforcements = PropEditNumber(b[i], 0, 10, f->reinforcements); break;
    case kReinforceType:
      f->reinforceType = PropEditNumber(b[i], 0, UNIT_STATUS_COUNT - 1, f->reinforceType);
      break;
    case kReinforceLevel: f->reinforceLevel = PropEditNumber(b[i], 1, 3, f->reinforceLevel); break;
    case kSpeed: {
      int percent = 0;
      // Speed is entered as a percent, so 150 gives 1.5.
      if (Decided(b[i], 1, 300, &percent)) f->reinforceSpeed = static_cast<float>(percent) * 0.01f;
      break;
    }
    case kLeave: return true;
    default: break;
  }
  return false;
}

void FortEditLabels(const FortEditState& st, EditBtn* b) {
  const FortRecord* f = st.fort;
  EditBtnLabelFormat(b[kName], "%.*s", FORT_NAME_SIZE, f->name);
  EditBtnLabelFormat(b[kId], "%.*s", FORT_NAME_SIZE, f->id);
  EditBtnLabelFormat(b[kModel], "MODEL:%d", f->modelNumber);
  EditBtnLabelSet(b[kSide], PropEditSideLabel(f->side));
  // 0.3183099524 is 1/pi, so the product shows dir in degrees.
  EditBtnLabelFormat(b[kDir], "DIR:%.0f", f->dir * 0.3183099524 * 180.0);
  EditBtnLabelFormat(b[kHp], "HP:%.0f", static_cast<double>(f->hpMax));
  EditBtnLabelFormat(b[kDocks], "ドック数:%d", f->lastDock + 1);
  EditBtnLabelFormat(b[kSupply], "補給レベル:%d", f->supplyLevel);
  EditBtnLabelFormat(b[kFunds], "資金:%d", f->captureFunds);
  EditBtnLabelFormat(b[kSoldiers], "兵士:%d", f->captureSoldiers);
  EditBtnLabelFormat(b[kMedals], "勲章:%d", f->captureMedals);
  EditBtnLabelFormat(b[kRoute], "ノード:%d", st.route);
  EditBtnLabelFormat(b[kReinforcements], "増援回数:%d", f->reinforcements);
  const int t = f->reinforceType;
  // An out-of-range type shows an empty name instead of indexing UnitStatus.
  EditBtnLabelFormat(b[kReinforceType], "%d:%s", t,
                     t >= 0 && t < UNIT_STATUS_COUNT ? UnitStatus[t].unitName : "");
  EditBtnLabelFormat(b[kReinforceLevel], "歩兵レベル:%d", f->reinforceLevel);
  EditBtnLabelFormat(b[kSpeed], "生産速度:%.0f", f->reinforceSpeed * 100.0);
  EditBtnLabelSet(b[kLeave], "戻る");
}

void FortEditRouteReset(FortRecord* fort, int route) {
  if (!fort || route < 0 || route >= FORT_ROUTES) return;
  // routeLast holds the index of the last node, and -1 means the route has none.
  fort->routeLast[route] = -1;
  fort->routeFort[route] = 0;
  for (Vec3& p : fort->routeNodes[route]) p = Vec3{0, 0, 0};
}

bool FortEditMouse(FortEditState& st) {
  FortRecord* f = st.fort;
  const bool shift = InputState(14) >= 1;
  // An out-of-range route index falls back to route 0 for clicks.
  const int route = st.route >= 0 && st.route < FORT_ROUTES ? st.route : 0;
  if (InputState(9) == 1) {
    InputConsume(9);
    const PointedThingRecord& pt = PointedThing;
    // The centre of the cell on x and z and its top face on y: cell (2, 0, 3) gives (500, 100,
    // 700).
    const Vec3 top{(pt.cellX + 0.5f) * 200.0f, (pt.cellY + 1.0f) * 100.0f,
                   (pt.cellZ + 0.5f) * 200.0f};
    if (pt.kind == POINTED_GROUND) {
      if (KeyIsDown(kKeyU)) {
        f->dockExit = top;
      } else if (shift) {
        // A full route is refused with a message. Otherwise the node is appended half a cell above
        // the top face, at y = (cellY + 1.5) * 100.
        if (f->routeLast[route] >= FORT_ROUTE_NODES - 1) {
          EditIo.messageWindow("これ以上ノードを設置できません");
        } else {
          // An empty route (-1) starts at node 0; otherwise the next index is used.
          const int k = f->routeLast[route] < 0 ? 0 : f->routeLast[route] + 1;
          f->routeLast[route] = k;
          f->routeNodes[route][k] = Vec3{top.x, (pt.cellY + 1.5f) * 100.0f, top.z};
        }
      } else {
        f->pos = top;
      }
    } else if (pt.kind == POINTED_FORT && shift && pt.fort >= 0 && pt.fort < FORT_COUNT &&
               pt.fort != f->index) {
      f->routeFort[route] = pt.fort;
    }
  }
  if (InputState(10) == 1) {
    InputConsume(10);
    // A right click without Shift leaves the editor. With Shift it drops the route's last node,
    // down to -1, which means empty.
    if (!shift) return true;
    if (f->routeLast[route] >= 0) f->routeLast[route]--;
  }
  return false;
}

int FortEditExitsCheck() {
  int moved = 0;
  for (FortRecord& f : FortTable) {
    if (!f.inUse) continue;
    const int range = FortAreaRange(&f);
    const int fx = Column(f.pos.x, BlockMap.maxX), fz = Column(f.pos.z, BlockMap.maxZ);
    const int ex = Column(f.dockExit.x, BlockMap.maxX), ez = Column(f.dockExit.z, BlockMap.maxZ);
    // An exit is put back only when both its column and its row are more than FortAreaRange from
    // the fort's. With range 2, fort (5, 5) and exit (9, 6), x is off by 4 but z only by 1, so the
    // exit stays.
    if (std::abs(ex - fx) > range && std::abs(ez - fz) > range) {
      f.dockExit = Vec3{f.pos.x, f.pos.y, f.pos.z - kExitBack};
      moved++;
    }
  }
  return moved;
}

void FortEditDraw(const FortEditState& st) {
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  FortEditExitsCheck();
  const unsigned red = ColorToScreen(255, 0, 0), white = ColorToScreen(255, 255, 255);
  for (const FortRecord& f : FortTable) {
    if (!f.inUse) continue;
    const Vec3 e = f.dockExit;
    ConeDraw3D(Vec3{e.x, e.y + 200.0f, e.z}, e, 50.0f, 6, red, white, 1);
  }
  const FortRecord* f = st.fort;
  for (int r = 0; r < FORT_ROUTES; r++) {
    // A stored count past the node array is capped at its end, and a negative one draws nothing
    // for that route.
    const int last = f->routeLast[r] < FORT_ROUTE_NODES ? f->routeLast[r] : FORT_ROUTE_NODES - 1;
    if (last < 0) continue;
    const int colour = r == st.route ? 0 : 2;
    // Each chain starts at the exit point, passes every node, then ends at the target fort's
    // position. A target outside FortTable draws to fort 0.
    Vec3 from = f->dockExit;
    for (int k = 0; k <= last; k++) {
      const Vec3 to = f->routeNodes[r][k];
      PulseLine3D(from.x, from.y, from.z, to.x, to.y, to.z, colour);
      from = to;
    }
    const int t = f->routeFort[r] >= 0 && f->routeFort[r] < FORT_COUNT ? f->routeFort[r] : 0;
    const Vec3 end = FortTable[t].pos;
    PulseLine3D(from.x, from.y, from.z, end.x, end.y, end.z, colour);
  }
}

void FortEdit(int row) {
  // The row is checked before its address is taken, so st.fort always points at a fort in use when
  // the screen opens.
  if (row < 0 || row >= FORT_COUNT || !FortTable[row].inUse) {
    ErrorReportFormat("FortEdit 不正な拠点番号 %d", row);
    return;
  }
  FortEditState st{&FortTable[row], 0};
  EditBtn buttons[kButtons];
  PropEditScreen screen;
  PropEditOpen(screen, buttons, kTable, kButtons, kHelp);
  PropEditSteps steps;
  // Once leave is set, later callbacks in the same run cannot clear it.
  steps.act = [&](int i) { screen.leave = FortEditButton(st, buttons, i) || screen.leave; };
  steps.mouse = [&] {
    // The screen also closes if the fort stops being in use while it is open.
    if (!st.fort->inUse || FortEditMouse(st)) screen.leave = true;
  };
  steps.labels = [&] { FortEditLabels(st, buttons); };
  steps.overlay = [&] { FortEditDraw(st); };
  PropEditRun(screen, steps);
}
