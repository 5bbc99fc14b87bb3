// Fort command and its production list. The buttons draw nothing of their
// own: the dock windows and the list's vehicle icons are drawn here.
#include "battle_ui/menus/fort_command.h"

#include <cstring>
#include <memory>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "battle/mission/battle_clock.h"
#include "battle/mission/pointed_thing.h"
#include "battle/units/unit.h"
#include "battle_ui/panels/status_panels.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/rich_string.h"
#include "shell/ui/system_graph.h"
#include "shell/ui/widgets.h"

namespace {

// Each production button is a 90-pixel square cell, four to a row.
constexpr int kCell = 90;
// A list of 9 types fills three rows, so its content length is 3*80 = 240.
constexpr int kListRow = 80;  // the content length the list counts per row
constexpr int kFundsLetter = 9;
constexpr const char* kDockTitles[FORT_DOCKS] = {"第一ドック", "第二ドック", "第三ドック",
                                                 "第四ドック"};

unsigned int White() { return ColorToScreen(255, 255, 255); }
unsigned int TitleColour() { return ColorToScreen(0, 200, 255); }

bool FortLive(const FortRecord& f) { return f.inUse > 0; }

// True only on the turn the action is freshly pressed, and the press is consumed. In Fresh(CANCEL)
// || Fresh(MENU), a fresh cancel leaves a menu press unconsumed.
bool Fresh(int action) {
  if (InputState(action) != 1) return false;
  InputConsume(action);
  return true;
}

// Resets blend and tint before images and numbers are drawn, so earlier drawing settings don't
// carry over.
void Opaque() {
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
}

void FundsDisp() {
  Opaque();
  float x = 770, y = 30;
  NumberDisp(NUMBER_KIND_DIGITS, BattleClock.funds.shown, x, y, 1.0f, 0, 0.8f, 1, -1, 1);
  NumberDisp(NUMBER_KIND_LETTER, kFundsLetter, x, y, 1.0f, 0, 0.8f, 1, -1, 1);
}

void DocksDraw(FortCommandScreen& s) {
  const int last = FortCommandLastDock(FortTable[s.fort]);
  for (int i = 0; i <= last; i++) DispFrameDraw(s.dock[i]);
}

// The frames stepped until they have arrived; with moveDocks false the
// dock frames are drawn beside them but stay.
int FramesMove(FortCommandScreen& s, DispFrame* const* frames, int n, bool moveDocks) {
  // arrived is reset to true at each draw and cleared by any frame whose DispFrameMove does not
  // return 1. The update side reads the previous draw's result, so the loop ends one turn after
  // all frames arrive.
  bool arrived = false;
  return BattleViewLoop(
      MODE_FORT_COMMAND, [&] { return arrived; },
      [&] {
        arrived = true;
        if (!moveDocks) DocksDraw(s);
        for (int i = 0; i < n; i++) {
          DispFrameDraw(*frames[i]);
          if (DispFrameMove(*frames[i]) != 1) arrived = false;
        }
      });
}

void PointAtFort(const FortCommandScreen& s) {
  const FortRecord& f = FortTable[s.fort];
  PointedThing.kind = POINTED_FORT;
  PointedThing.fort = s.fort;
  PointedThing.side = f.side;
  // The marker sits 100 units above the fort's position.
  PointedThing.marker = Vec3{f.pos.x, f.pos.y + 100, f.pos.z};
}

void ListDraw(FortCommandScreen& s) {
  DocksDraw(s);
  DispFrameDraw(s.list);
  DispFrameDraw(s.panel);
  FortDockLinesDisp(s);
  Opaque();
  DispFrameClip(s.list);
  // Only "unit" buttons inside the list frame get an icon. Drawing is clipped to the list, then
  // the clip is reset to 800 by 600.
  for (GameBtn* b = GameBtnFind(s.units, "unit"); b; b = GameBtnFind(b, "unit")) {
    if (!GameBtnIsFrameIn(b)) continue;
    int x, y, w, h;
    GameBtnGetXYWH(b, &x, &y, &w, &h);
    const UnitStatusRecord& t = UnitStatus[b->value[0]];
    // The 64-pixel icon is centred in its cell: a 90 cell puts it 13 pixels in. The price goes at
    // the cell's lower right.
    const int ix = x + w / 2 - 32, iy = y + h / 2 - 32;
    // The icon is drawn only when its index is in range and its image is loaded, but its box is
    // always drawn.
    if (t.unitIcon >= 0 && t.unitIcon < VEHICLE_ICON_COUNT && StatusGraph.vehicle[t.unitIcon] != -1)
      ImageDraw(ix, iy, StatusGraph.vehicle[t.unitIcon], 1);
    BoxDraw(ix, iy, ix + 64, iy + 64, White(), 0);
    float px = static_cast<float>(x + w - 10), py = static_cast<float>(y + h - 10);
    NumberDisp(NUMBER_KIND_DIGITS, t.price, px, py, 0.5f, 0, 0.8f, 1, -1, -1);
    NumberDisp(NUMBER_KIND_LETTER, kFundsLetter, px, py, 0.5f, 0, 0.8f, 1, -1, -1);
  }
  DrawSetClip(0, 0, 800, 600);
  const GameBtn* c = s.unitCurrent;
  // The panel describes the current button only when it is a "unit" button.
  if (c && std::strcmp(c->name, "unit") == 0)
    ProductionPanelDisp(static_cast<int>(s.panel.x), static_cast<int>(s.panel.y), c->value[0]);
  FundsDisp();
  GameBtnDraw(s.units, s.unitCurrent);
  SelectCursorSetBtn(s.listCursor, s.unitCurrent);
  SelectCursorDisp(s.listCursor);
  GameBtnDetSet(s.unitCurrent);
}

void CommandDraw(FortCommandScreen& s) {
  DocksDraw(s);
  SelectCursorSetBtn(s.cursor, s.current);
  SelectCursorDisp(s.cursor);
  FortDockLinesDisp(s);
  // Funds are shown only on a fort of the player's side.
  if (FortTable[s.fort].side == 1) FundsDisp();
  GameBtnDraw(s.docks, s.current);
  GameBtnDetSet(s.current);
}

}  // namespace

int FortCommandLastDock(const FortRecord& f) {
  // A lastDock of -1 gives 0 and one of 7 gives 3, so at least one dock is always shown.
  return f.lastDock < 0 ? 0 : (f.lastDock > FORT_DOCKS - 1 ? FORT_DOCKS - 1 : f.lastDock);
}

int FortUnitProducible(int type) {
  // The type must fit both the status table and the develop flags, and the flag must be exactly 1.
  if (type < 0 || type >= UNIT_STATUS_COUNT || type >= GAME_DEVELOP_FLAGS) return 0;
  const UnitStatusRecord& t = UnitStatus[type];
  return GameState.developFlag[type] == 1 && t.price >= 0 && t.buildTime >= 0 ? 1 : 0;
}

void FortCommandFramesInit(FortCommandScreen& s) {
  for (int i = 0; i < FORT_DOCKS; i++) {
    DispFrameInit(s.dock[i]);
    // The dock frames are spaced 130 apart from y 80, so the fourth starts at y 470.
    DispFrameSet(s.dock[i], 420, 80 + 130.0f * i, 360, 90);
    DispFrameSetTitleColor(s.dock[i], kDockTitles[i], TitleColour());
  }
  DispFrameInit(s.list);
  DispFrameSet(s.list, 20, 30, 360, 90);
  DispFrameSetTitleColor(s.list, "生産可能ユニット", TitleColour());
  DispFrameClose(s.list);
  DispFrameJump(s.list);
  DispFrameInit(s.panel);
  DispFrameSet(s.panel, 20, 150, 360, 410);
  DispFrameClose(s.panel);
  DispFrameJump(s.panel);
}

int FortCommandDocksMove(FortCommandScreen& s) {
  DispFrame* frames[FORT_DOCKS];
  const int n = FortCommandLastDock(FortTable[s.fort]) + 1;
  for (int i = 0; i < n; i++) frames[i] = &s.dock[i];
  return FramesMove(s, frames, n, true);
}

int FortCommandListMove(FortCommandScreen& s) {
  DispFrame* const frames[2] = {&s.list, &s.panel};
  return FramesMove(s, frames, 2, false);
}

int FortProductionListMake(FortCommandScreen& s) {
  int n = 0;
  for (int type = 0; type < UNIT_STATUS_COUNT; type++) {
    if (!FortUnitProducible(type)) continue;
    GameBtn* b = GameBtnAdd(s.units);
    if (!b) break;
    GameBtnSetName(b, "unit");
    GameBtnSetDet(b, "選択したユニットの生産を開始する");
    b->frame = &s.list;
    // The fifth type (n 4) lands in column 0, row 1, at (0, 90).
    b->x = (n % 4) * kCell;
    b->y = (n / 4) * kCell;
    b->w = b->h = kCell;
    b->value[0] = type;
    n++;
  }
  // Rows are counted by rounding up: 5 types make 2 rows and 160. This exceeds the list's target
  // height of 90, so the list scrolls.
  const float length = n > 0 ? static_cast<float>(kListRow * ((n - 1) / 4 + 1)) : 0.0f;
  if (length > s.list.targetH) {
    DispFrameSetScroll(s.list, SCROLL_VERTICAL);
    DispFrameSetContent(s.list, length);
  } else {
    DispFrameScrollReset(s.list);
  }
  return n;
}

int FortProductionBuy(int type, const MenuDialogs& dialogs) {
  if (type < 0 || type >= UNIT_STATUS_COUNT) return 0;
  const int price = UnitStatus[type].price;
  // Funds equal to the price are enough. An out-of-range type returns 0 without a message.
  if (GameState.funds < price) {
    dialogs.message("資金が不足しています");
    return 0;
  }
  GameState.funds -= price;
  return 1;
}

int FortProductionList(FortCommandScreen& s) {
  // Resets the list and panel targets, since the previous close left them shrunk.
  DispFrameSet(s.list, 20, 30, 360, 90);
  DispFrameSet(s.panel, 20, 150, 360, 410);
  // A nonzero value means the window closed during the opening move, and nothing is bought.
  if (FortCommandListMove(s) != 0) return -1;
  s.units = GameBtnInit();
  if (!s.units) return -1;
  FortProductionListMake(s);
  // The first real button becomes current, or the head when the list is empty.
  s.unitCurrent = s.units->next ? s.units->next : s.units;
  SelectCursorInit(s.listCursor);
  SelectCursorSetBtn(s.listCursor, s.unitCurrent);
  SelectCursorJump(s.listCursor);
  const MenuDialogs dialogs = MenuDialogsReal();
  int bought = -1;
  bool done = false;
  const int closed = BattleViewLoop(
      MODE_FORT_COMMAND,
      [&] {
        PointAtFort(s);
        const FortRecord& f = FortTable[s.fort];
        // A fort lost while the list is open is no longer the player's to buy for.
        if (EventDeferred.on || !FortLive(f) || f.side != 1) return done = true;
        DispFrameScrollUpdate(s.list);
        GameBtn* next = GameBtnSelect(s.units, s.unitCurrent);
        // When GameBtnSelect yields nothing, the head becomes current, and a decide on it buys
        // nothing because it is not a "unit" button.
        s.unitCurrent = next ? next : s.units;
        const GameBtn* c = s.unitCurrent;
        if (Fresh(ACTION_DECIDE)) {
          // A decide that buys nothing, because of a wrong button or short funds, keeps the list
          // open.
          if (c && std::strcmp(c->name, "unit") == 0 && FortProductionBuy(c->value[0], dialogs)) {
            bought = c->value[0];
            done = true;
          }
        } else if (Fresh(ACTION_CANCEL) || Fresh(ACTION_MENU)) {
          SSEPlay(3);
          done = true;
        }
        return done;
      },
      [&] { ListDraw(s); });
  // The buttons are freed on every exit, and the nulled pointers mark the list as closed.
  GameBtnDeleteAll(s.units);
  s.units = s.unitCurrent = nullptr;
  if (closed == 0) {
    DispFrameClose(s.list);
    DispFrameClose(s.panel);
    // The closing move runs only when the window itself was not closed.
    FortCommandListMove(s);
  }
  return bought;
}

void FortDockLinesDisp(const FortCommandScreen& s) {
  const FortRecord& f = FortTable[s.fort];
  const int last = FortCommandLastDock(f);
  for (int i = 0; i <= last; i++) {
    Opaque();
    const DispFrame& frame = s.dock[i];
    const int type = f.dockUnitType[i];
    // A busy dock shows its production time just inside its frame. An idle dock shows the centred
    // new-production text on the player's side and nothing on the enemy's.
    if (type >= 0) {
      ProductionTimeDisp(static_cast<int>(frame.x), static_cast<int>(frame.y) + 5, type, f.side,
                         static_cast<int>(f.dockProgress[i]));
    } else if (f.side == 1) {
      static RichString text;  // a laid-out text is large; one is enough
      StringInit(text);
      StringSet(text, "新規生産");
      text.x = static_cast<int>(frame.x + (frame.w - text.width) / 2);
      text.y = static_cast<int>(frame.y + (frame.h - text.height) / 2);
      StringDisp(text);
    }
  }
}

void FortDockDecide(FortCommandScreen& s, int dock, const MenuDialogs& dialogs,
                    int (*list)(FortCommandScreen& screen)) {
  FortRecord& f = FortTable[s.fort];
  // The checks run in order: dock range, then enemy fort, then busy dock (offering a discard whose
  // question defaults to 0), then the unit limit, and only then the list.
  if (dock < 0 || dock > FortCommandLastDock(f)) return;
  if (f.side != 1) {
    dialogs.message("敵軍の拠点です");
    return;
  }
  if (f.dockUnitType[dock] >= 0) {
    // The price is not given back.
    if (dialogs.confirm("生産中のユニットを破棄します@nよろしいですか？", 0) == 1) {
      f.dockProgress[dock] = 0;
      f.dockUnitType[dock] = -1;
    }
    return;
  }
  if (!UnitFreeCheck()) {
    dialogs.message("これ以上ユニットを生産できません");
    return;
  }
  // list has already paid the price when it returns a type; -1 means nothing was bought.
  const int type = list(s);
  if (type < 0) return;
  // The world ran while the list closed: a fort lost meanwhile, or a dock
  // taken, gets no unit, and the price comes back.
  if (!FortLive(f) || f.side != 1 || f.dockUnitType[dock] >= 0) {
    GameState.funds += UnitStatus[type].price;
    return;
  }
  f.dockProgress[dock] = 0;
  f.dockUnitType[dock] = type;
}

int FortCommand(int fort) {
  // The fort must be in the table and in use before anything is set up.
  if (fort < 0 || fort >= FORT_COUNT || !FortLive(FortTable[fort])) {
    ErrorReportFormat("FortCommand 不正な拠点番号 %d", fort);
    return 0;
  }
  // The screen is held on the heap and freed on every return.
  auto screen = std::make_unique<FortCommandScreen>();
  FortCommandScreen& s = *screen;
  s.fort = fort;
  s.units = s.unitCurrent = nullptr;
  PointAtFort(s);
  FortCommandFramesInit(s);
  if (FortCommandDocksMove(s) != 0) return 0;
  s.docks = GameBtnInit();
  if (!s.docks) return 0;
  for (int i = 0; i <= FortCommandLastDock(FortTable[fort]); i++) {
    GameBtn* b = GameBtnAdd(s.docks);
    if (!b) break;
    GameBtnSetName(b, "dock");
    b->frame = &s.dock[i];
    b->x = b->y = 0;
    b->w = 360;
    b->h = 90;
    // Each dock has a hidden button covering its whole 360 by 90 frame, which the cursor and
    // clicks use.
    b->hidden = 1;
    b->value[0] = i;
  }
  // With no dock buttons the head is current, and the check further down ignores a decide on it.
  s.current = s.docks->next ? s.docks->next : s.docks;
  SelectCursorInit(s.cursor);
  SelectCursorSetBtn(s.cursor, s.current);
  SelectCursorJump(s.cursor);
  const MenuDialogs dialogs = MenuDialogsReal();
  bool done = false;
  const int closed = BattleViewLoop(
      MODE_FORT_COMMAND,
      [&] {
        PointAtFort(s);
        // The screen ends when a deferred event appears or the fort stops being in use.
        if (EventDeferred.on || !FortLive(FortTable[fort])) return done = true;
        GameBtn* next = GameBtnSelect(s.docks, s.current);
        s.current = next ? next : s.docks;
        if (Fresh(ACTION_DECIDE)) {
          if (s.current != s.docks)
            FortDockDecide(s, s.current->value[0], dialogs, FortProductionList);
        } else if (Fresh(ACTION_CANCEL) || Fresh(ACTION_MENU)) {
          SSEPlay(3);
          done = true;
        }
        return done;
      },
      [&] { CommandDraw(s); });
  GameBtnDeleteAll(s.docks);
  // When the window closed, the screen returns at once, without the docks' closing move.
  if (closed != 0) return 0;
  for (DispFrame& d : s.dock) DispFrameClose(d);
  FortCommandDocksMove(s);
  return 0;
}
