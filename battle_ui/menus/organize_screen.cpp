// The organize screen. Its buttons are hit boxes only: the "sort" rows lie
// over the squad lines the unit panel draws, the "buy" cells over the icons
// this screen draws in the catalogue.
#include "battle_ui/menus/organize_screen.h"

#include <cstring>
#include <memory>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/battle_clock.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle_ui/commands/command_screen.h"
#include "battle_ui/panels/status_panels.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/system_graph.h"
#include "shell/ui/widgets.h"

namespace {

// Side of one square catalogue cell in pixels; cells go four to a row, so offer n sits at column n
// % 4, row n / 4.
constexpr int kCell = 90;          // a catalogue cell
// Height added to the catalogue's content per row of offers when AddCatalogue decides whether the
// frame needs to scroll.
constexpr int kCatalogueRow = 80;  // the content length the catalogue counts per row
constexpr int kSoldierPiece = 17;  // the soldier mark among the number pieces
// Y of the first squad row inside the unit frame; each later slot's hit box lies 20 pixels lower.
constexpr int kRowsTop = 270;      // the squad rows of the unit panel
constexpr const char* kSortDetail = "@s005歩兵を並べ替える　@s006歩兵を除隊する";
constexpr const char* kBuyDetail = "選択した歩兵をユニットに随伴させる";

unsigned int White() { return ColorToScreen(255, 255, 255); }

// Only the target side reads s.target; any other side value reads s.unit, so in the one-unit form
// both sides give the same record.
UnitDataRecord* Side(OrganizeScreen& s, int side) {
  return &UnitData[side == ORGANIZE_SIDE_TARGET ? s.target : s.unit];
}

// A button's kind is told only by its name; a null button is neither kind.
bool IsSort(const GameBtn* b) { return b && std::strcmp(b->name, "sort") == 0; }
bool IsBuy(const GameBtn* b) { return b && std::strcmp(b->name, "buy") == 0; }

// The side and slot a "sort" button stands for.
void SortSlot(const OrganizeScreen& s, const GameBtn* b, int* side, int* slot) {
  *side = s.pair ? b->value[0] : ORGANIZE_SIDE_UNIT;
  *slot = s.pair ? b->value[1] : b->value[0];
}

// Out-of-range slots, including the -1 that means nothing is picked, never count as live, so
// callers may pass pickSlot without checking it.
bool SquadLive(const UnitDataRecord* u, int slot) {
  return slot >= 0 && slot < UNIT_SQUADS && u->infantry[slot].state > 0;
}

// Makes one hidden hit box per slot, from 0 to InfantrySlotMax inclusive: a maximum of 3 gives
// four rows at y 270, 290, 310 and 330. value[0] holds the side in the two-unit form and the slot
// in the one-unit form, and SortSlot reads it back the same way. The loop stops quietly if a
// button cannot be added.
void AddSortRows(OrganizeScreen& s, int side, DispFrame* frame) {
  const int last = InfantrySlotMax(Side(s, side));
  for (int slot = 0; slot <= last; slot++) {
    GameBtn* b = GameBtnAdd(s.list);
    if (!b) return;
    GameBtnSetName(b, "sort");
    GameBtnSetDet(b, kSortDetail);
    b->frame = frame;
    b->x = 0;
    b->y = kRowsTop + 20 * slot;
    b->w = 360;
    b->h = 20;
    b->hidden = 1;
    b->value[0] = s.pair ? side : slot;
    b->value[1] = slot;
  }
}

// Adds one buy button per infantry type whose training flag is exactly 1, bounded by both tables'
// sizes. n counts only the types offered, so the cells pack with no gaps for locked types.
void AddCatalogue(OrganizeScreen& s) {
  int n = 0;
  for (int type = 0; type < GAME_TRAINING_FLAGS && type < INFANTRY_STATUS_COUNT; type++) {
    if (GameState.trainingFlag[type] != 1) continue;
    GameBtn* b = GameBtnAdd(s.list);
    if (!b) break;
    GameBtnSetName(b, "buy");
    GameBtnSetDet(b, kBuyDetail);
    b->frame = &s.catalogueFrame;
    b->x = (n % 4) * kCell;
    b->y = (n / 4) * kCell;
    b->w = b->h = kCell;
    b->hidden = 1;
    b->value[0] = type;
    n++;
  }
  DispFrame& f = s.catalogueFrame;
  // Content height rounds up to whole rows: 5 offers give (5 - 1) / 4 + 1 = 2 rows, or 160. No
  // offers give 0. Scrolling is switched on only when this height is greater than the frame's
  // target height; otherwise the scroll is reset.
  const float length = n > 0 ? static_cast<float>(kCatalogueRow * ((n - 1) / 4 + 1)) : 0.0f;
  if (length > f.targetH) {
    DispFrameSetScroll(f, SCROLL_VERTICAL);
    DispFrameSetContent(f, length);
  } else {
    DispFrameScrollReset(f);
  }
}

// Setting done ends Visit's battle loop once the current step returns.
void Leave(OrganizeScreen& s) {
  SSEPlay(3);
  s.done = 1;
}

// Buy always stocks s.unit, because buy buttons exist only in the one-unit form. It checks three
// things in order: a soldier is left, the unit has room, and InfantrySet succeeds. Only after all
// three does it take a soldier from the shared stock.
void Buy(OrganizeScreen& s, const MenuDialogs& dialogs, int type) {
  UnitDataRecord* u = &UnitData[s.unit];
  if (GameState.soldiers <= 0) {
    dialogs.message("兵士数が不足しています");
    return;
  }
  // Counted here: a full unit is refused before a squad is asked for.
  if (InfantryCount(u) > InfantrySlotMax(u)) {
    dialogs.message("歩兵の数が最大に達しています");
    return;
  }
  if (InfantrySet(u, type) < 0) return;  // reported there; no soldier is spent
  GameState.soldiers--;
  SSEPlay(2);
}

// The soldiers or the funds at the top right, as the battle's counter shows them.
void ResourceDisp(int kind, int icon, int shown) {
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  float x = 770, y = 30;
  NumberDisp(NUMBER_KIND_DIGITS, shown, x, y, 1.0f, 0, 0.8f, 1, -1, 1);
  NumberDisp(kind, icon, x, y, 1.0f, 0, 0.8f, 1, -1, 1);
}

// Centres the line by its measured width: a 100-pixel line in a 360-wide frame at x 20 starts at
// 20 + 130 = 150.
void CentredLine(const DispFrame& f, float y, const char* text) {
  const int font = GameConfig.fontMain;
  const int w = TextWidthFont(text, static_cast<int>(std::strlen(text)), font);
  TextDrawFont(static_cast<int>(f.x + (f.w - w) / 2), static_cast<int>(y), text, White(), font);
}

// Out of supply there are no buy buttons, so a three-line notice is drawn around the frame's
// middle instead. In supply, drawing is clipped to the frame and each buy button found by name is
// visited; buttons scrolled outside the frame are skipped. Each offer's 64-pixel icon and border
// are centred in its cell, and the full 800x600 clip is restored at the end.
void CatalogueDisp(OrganizeScreen& s) {
  const DispFrame& f = s.catalogueFrame;
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  if (!s.inSupply) {
    const float mid = f.y + f.h / 2;
    CentredLine(f, mid - 20, "歩兵を補充するには");
    CentredLine(f, mid, "味方補給範囲内へ");
    CentredLine(f, mid + 20, "移動してください");
    return;
  }
  DispFrameClip(f);
  for (GameBtn* b = GameBtnFind(s.list, "buy"); b; b = GameBtnFind(b, "buy")) {
    if (!GameBtnIsFrameIn(b)) continue;
    int x, y, w, h;
    GameBtnGetXYWH(b, &x, &y, &w, &h);
    // A 90-pixel cell at x 0 puts the icon's left edge at 45 - 32 = 13.
    const int cx = x + w / 2 - 32, cy = y + h / 2 - 32;
    const InfantryStatusRecord& t = InfantryStatus[b->value[0]];
    // The icon is drawn only when its index is in range and the image is loaded; the border is
    // drawn either way.
    if (t.icon >= 0 && t.icon < INFANTRY_ICON_COUNT && StatusGraph.infantry[t.icon] != -1)
      ImageDraw(cx, cy, StatusGraph.infantry[t.icon], 1);
    BoxDraw(cx, cy, cx + 64, cy + 64, White(), 0);
  }
  DrawSetClip(0, 0, 800, 600);
}

// The type the third frame shows: the hovered offer, or the hovered squad's.
int ShownType(OrganizeScreen& s) {
  // Returns a status-table row. A buy button's value[0] is the type itself; a sort row gives its
  // squad's statusRow, or -1 when the slot is empty; any other button gives -1.
  const GameBtn* b = s.current;
  if (IsBuy(b)) return b->value[0];
  if (!IsSort(b)) return -1;
  int side, slot;
  SortSlot(s, b, &side, &slot);
  const UnitDataRecord* u = Side(s, side);
  return SquadLive(u, slot) ? u->infantry[slot].statusRow : -1;
}

// In the one-unit form the same unit is checked twice.
bool ScreenUnitsLive(const OrganizeScreen& s) {
  return CommandUnitLive(&UnitData[s.unit]) && CommandUnitLive(&UnitData[s.target]);
}

// Called again on every step, so the pointed marker follows the unit while the world keeps
// running.
void PointAtUnit(const OrganizeScreen& s) {
  const UnitDataRecord& u = UnitData[s.unit];
  PointedThing.kind = POINTED_UNIT;
  PointedThing.unit = s.unit;
  PointedThing.side = u.side;
  PointedThing.marker = u.body.pos;
}

// Counts only the first frame of a press and consumes it, so no later check sees the same press
// again.
bool Fresh(int action) {
  if (InputState(action) != 1) return false;
  InputConsume(action);
  return true;
}

// Draws and moves every frame on each pass. arrived starts true on each pass, and any frame whose
// move does not return 1 clears it, so the loop ends only on a pass where all the frames have
// arrived.
int FramesMove(DispFrame* const* frames, int n) {
  bool arrived = false;
  return BattleViewLoop(
      MODE_ORGANIZE, [&] { return arrived; },
      [&] {
        arrived = true;
        for (int i = 0; i < n; i++) {
          DispFrameDraw(*frames[i]);
          if (DispFrameMove(*frames[i]) != 1) arrived = false;
        }
      });
}

// Returns -1 in every case. The screen lives on the heap for the visit. The step loop runs only
// when the opening ended with 0. The buttons are freed before the frames close, and the closing
// animation plays only when the loop also ended with 0.
int Visit(int unit, int target) {
  auto screen = std::make_unique<OrganizeScreen>();
  OrganizeScreen& s = *screen;
  if (!OrganizeScreenOpen(s, unit, target)) return -1;
  PointAtUnit(s);
  int closed = s.pair ? OrganizeFramesMove2(s.unitFrame, s.targetFrame)
                      : OrganizeFramesMove3(s.unitFrame, s.catalogueFrame, s.typeFrame);
  if (closed == 0) {
    // The buttons have their places on screen only now that the frames are open.
    SelectCursorSetBtn(s.cursor, s.current);
    SelectCursorJump(s.cursor);
    // The screen runs with the real dialogs; the same steps take scripted dialogs elsewhere.
    const MenuDialogs dialogs = MenuDialogsReal();
    closed = BattleViewLoop(
        MODE_ORGANIZE,
        [&] {
          PointAtUnit(s);
          OrganizeScreenStep(s, dialogs);
          return s.done != 0;
        },
        [&] { OrganizeScreenDraw(s); });
  }
  // Freeing the buttons here is safe because the closing loop draws only the frames and never
  // touches the list.
  OrganizeScreenFree(s);
  if (closed != 0) return -1;
  if (s.pair) {
    DispFrameClose(s.unitFrame);
    DispFrameClose(s.targetFrame);
    OrganizeFramesMove2(s.unitFrame, s.targetFrame);
  } else {
    DispFrameClose(s.unitFrame);
    DispFrameClose(s.catalogueFrame);
    DispFrameClose(s.typeFrame);
    OrganizeFramesMove3(s.unitFrame, s.catalogueFrame, s.typeFrame);
  }
  return -1;
}

}  // namespace

// World x and z are scaled by 0.005 (one cell per 200 units) and clamped to the map's maximum
// cells: x 1234 gives 6.17, which truncates to cell 6. A column counts only when its area value is
// exactly 1. A null unit counts as outside.
int OrganizeInSupply(const UnitDataRecord* u) {
  if (!u) return 0;
  const int x =
      static_cast<int>(ClampValue(0, u->body.pos.x * 0.005f, static_cast<float>(BlockMap.maxX)));
  const int z =
      static_cast<int>(ClampValue(0, u->body.pos.z * 0.005f, static_cast<float>(BlockMap.maxZ)));
  if (x < 0 || x >= MAP_SIZE_X || z < 0 || z >= MAP_SIZE_Z) return 0;
  return BlockMap.area[x][z] == 1 ? 1 : 0;
}

// The two records are exchanged whole through a copy, then their owner and slot are rewritten.
// Swapping a slot with itself leaves it unchanged. Invalid arguments do nothing.
void OrganizeSquadSwap(UnitDataRecord* a, int slotA, UnitDataRecord* b, int slotB) {
  if (!a || !b || slotA < 0 || slotA >= UNIT_SQUADS || slotB < 0 || slotB >= UNIT_SQUADS) return;
  InfantryData& first = a->infantry[slotA];
  InfantryData& second = b->infantry[slotB];
  const InfantryData held = first;
  first = second;
  second = held;
  // The rows moved; where they now sit is whose they are.
  first.owner = a->index;
  first.slot = slotA;
  second.owner = b->index;
  second.slot = slotB;
}

// The two-unit form is never in supply and has no catalogue; it puts the unit's panel on the right
// (x 420) and the target's on the left (x 20). The one-unit form adds the catalogue only when in
// supply. Catalogue buttons are added before the sort rows, so the first button, and the first
// selection, is an offer when any exist.
int OrganizeScreenOpen(OrganizeScreen& s, int unit, int target) {
  s.unit = unit;
  s.target = target;
  s.pair = unit != target ? 1 : 0;
  s.pickSide = s.pickSlot = -1;
  s.done = 0;
  s.inSupply = s.pair ? 0 : OrganizeInSupply(&UnitData[unit]);
  DispFrameInit(s.unitFrame);
  DispFrameInit(s.catalogueFrame);
  DispFrameInit(s.typeFrame);
  DispFrameInit(s.targetFrame);
  SelectCursorInit(s.cursor);
  s.list = GameBtnInit();
  // current is set before the null check, so on failure both pointers are null.
  s.current = s.list;
  if (!s.list) return 0;
  if (s.pair) {
    DispFrameSet(s.unitFrame, 420, 80, 360, 470);
    DispFrameSet(s.targetFrame, 20, 80, 360, 470);
    AddSortRows(s, ORGANIZE_SIDE_UNIT, &s.unitFrame);
    AddSortRows(s, ORGANIZE_SIDE_TARGET, &s.targetFrame);
  } else {
    DispFrameSet(s.unitFrame, 420, 80, 360, 440);
    DispFrameSet(s.catalogueFrame, 20, 30, 360, 180);
    DispFrameSetTitleColor(s.catalogueFrame, "配備可能兵種", ColorToScreen(0, 200, 255));
    DispFrameSet(s.typeFrame, 20, 240, 360, 280);
    if (s.inSupply) AddCatalogue(s);
    AddSortRows(s, ORGANIZE_SIDE_UNIT, &s.unitFrame);
  }
  // The list head is not a real button; the cursor starts on the first one added, or stays on the
  // head when none could be made.
  if (s.list->next) s.current = s.list->next;
  SelectCursorSetBtn(s.cursor, s.current);
  SelectCursorJump(s.cursor);
  return 1;
}

void OrganizeScreenFree(OrganizeScreen& s) {
  GameBtnDeleteAll(s.list);
  s.list = s.current = nullptr;
}

// A first decide on a sort row picks up a squad, but only a live one. A second decide swaps the
// picked slot with the pointed one, whatever the pointed slot holds (empty, live, or the same
// slot), then drops the pick. In the two-unit form the pick and the drop may be on different
// sides.
void OrganizeDecide(OrganizeScreen& s, const MenuDialogs& dialogs) {
  GameBtn* b = s.current;
  if (IsBuy(b)) {
    Buy(s, dialogs, b->value[0]);
    return;
  }
  if (!IsSort(b)) return;
  int side, slot;
  SortSlot(s, b, &side, &slot);
  if (s.pickSide < 0) {
    if (SquadLive(Side(s, side), slot)) {
      s.pickSide = side;
      s.pickSlot = slot;
      SSEPlay(2);
    } else {
      SSEPlay(3);
    }
    return;
  }
  // Dropping on an empty slot moves the squad there; dropping on a live one makes the two change
  // places.
  OrganizeSquadSwap(Side(s, s.pickSide), s.pickSlot, Side(s, side), slot);
  s.pickSide = s.pickSlot = -1;
}

// A cancel works in this order: it first drops a held squad. If nothing is held, on any button
// other than a sort row it leaves the screen. On an empty sort row it only plays a sound. On a
// live row it asks whether to dismiss the squad, with no as the default answer.
void OrganizeCancel(OrganizeScreen& s, const MenuDialogs& dialogs) {
  if (s.pickSide >= 0) {
    s.pickSide = s.pickSlot = -1;
    SSEPlay(3);
    return;
  }
  GameBtn* b = s.current;
  if (!IsSort(b)) {
    Leave(s);
    return;
  }
  int side, slot;
  SortSlot(s, b, &side, &slot);
  UnitDataRecord* u = Side(s, side);
  if (!SquadLive(u, slot)) {
    SSEPlay(3);
    return;
  }
  // The model goes with the squad; the soldier is not given back.
  if (dialogs.confirm("この歩兵を除隊します@nよろしいですか？", 0) == 1)
    InfantryDelete(&u->infantry[slot]);
}

// The visit ends when either unit is no longer live or a deferred event is on. After the cursor
// moves, a null selection falls back to the list head. Only one action is handled per step: decide
// first, then cancel, then menu.
void OrganizeScreenStep(OrganizeScreen& s, const MenuDialogs& dialogs) {
  if (!ScreenUnitsLive(s) || EventDeferred.on) {
    s.done = 1;
    return;
  }
  // Only the one-unit form has a catalogue to scroll.
  if (!s.pair) DispFrameScrollUpdate(s.catalogueFrame);
  GameBtn* next = GameBtnSelect(s.list, s.current);
  s.current = next ? next : s.list;
  // A squad lost while it was held is held no more.
  if (s.pickSide >= 0 && !SquadLive(Side(s, s.pickSide), s.pickSlot)) s.pickSide = s.pickSlot = -1;
  if (Fresh(ACTION_DECIDE)) {
    OrganizeDecide(s, dialogs);
  } else if (Fresh(ACTION_CANCEL)) {
    OrganizeCancel(s, dialogs);
  } else if (Fresh(ACTION_MENU)) {
    Leave(s);
  }
}

// Frames are drawn first and panels over them; in the one-unit form the catalogue, the type panel
// and the soldier counter follow. Buttons and the cursor come next, and the held squad is drawn
// last at the mouse, offset by (-180, -10), so it stays on top.
void OrganizeScreenDraw(OrganizeScreen& s) {
  if (!ScreenUnitsLive(s)) return;
  DispFrameDraw(s.unitFrame);
  if (s.pair) {
    DispFrameDraw(s.targetFrame);
  } else {
    DispFrameDraw(s.catalogueFrame);
    DispFrameDraw(s.typeFrame);
  }
  UnitPanelDisp(static_cast<int>(s.unitFrame.x), static_cast<int>(s.unitFrame.y), s.unit);
  if (s.pair) {
    UnitPanelDisp(static_cast<int>(s.targetFrame.x), static_cast<int>(s.targetFrame.y), s.target);
  } else {
    CatalogueDisp(s);
    InfantryPanelDisp(s.typeFrame.x, s.typeFrame.y, ShownType(s));
    ResourceDisp(NUMBER_KIND_SPECIAL, kSoldierPiece, BattleClock.soldiers.shown);
  }
  GameBtnDraw(s.list, s.current);
  SelectCursorSetBtn(s.cursor, s.current);
  SelectCursorDisp(s.cursor);
  if (s.pickSide >= 0) {
    const int owner = s.pickSide == ORGANIZE_SIDE_TARGET ? s.target : s.unit;
    InfantryRowDisp(static_cast<float>(MouseState.x - 180), static_cast<float>(MouseState.y - 10),
                    owner, s.pickSlot);
  }
  GameBtnDetSet(s.current);
}

int OrganizeFramesMove3(DispFrame& a, DispFrame& b, DispFrame& c) {
  DispFrame* const frames[3] = {&a, &b, &c};
  return FramesMove(frames, 3);
}

int OrganizeFramesMove2(DispFrame& a, DispFrame& b) {
  DispFrame* const frames[2] = {&a, &b};
  return FramesMove(frames, 2);
}

// Returns 0 when CommandUnitGet refuses the unit; otherwise returns Visit's -1.
int BattleOrganize(int unit) {
  if (!CommandUnitGet(unit, "BattleOrganize")) return 0;
  return Visit(unit, unit);
}

int BattleOrganize(int unit, int target) {
  if (!CommandUnitGet(unit, "BattleOrganize")) return 0;
  // The target is checked for range and life before UnitData is indexed with it; a failure reports
  // the number and returns 0.
  if (target < 0 || target >= UNIT_COUNT || !CommandUnitLive(&UnitData[target])) {
    ErrorReportFormat("BattleOrganize 不正なターゲット番号 %d", target);
    return 0;
  }
  if (target == unit) return Visit(unit, unit);
  return Visit(unit, target);
}
