// Fort command: one window per dock of a fort, each idle or showing its
// production; on a fort of the player's a click on an idle dock opens the
// list of producible unit types, and a click on a busy one offers to
// discard its production. Production itself runs in the world; this screen
// only starts and cancels it. The world keeps running under it (unless the
// input-wait setting stops it).
#pragma once

#include "battle/forts/fort.h"
#include "battle_ui/menus/menu_dialogs.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/select_cursor.h"

struct GameBtn;

struct FortCommandScreen {
  int fort;
  DispFrame dock[FORT_DOCKS];
  DispFrame list;   // the producible unit types
  DispFrame panel;  // the type under the cursor
  GameBtn* docks;   // hidden "dock" buttons over the dock windows
  GameBtn* current;
  SelectCursor cursor;
  GameBtn* units;  // the production list's "unit" buttons while it is open
  GameBtn* unitCurrent;
  SelectCursor listCursor;
};

// Shows the fort's screen until cancel or action 15. A fort row outside
// the table or not in use is reported ("FortCommand 不正な拠点番号 %d") and
// nothing is shown. Always 0.
int FortCommand(int fort);

// The last dock shown: the fort's last dock index, held within the four docks.
int FortCommandLastDock(const FortRecord& fort);
// The dock frames, the list frame and the panel frame; the last two start
// shrunk and open only with the production list.
void FortCommandFramesInit(FortCommandScreen& screen);
// Battle frame loops in the fort-command mode until the dock frames (or the
// list and panel frames, the docks drawn beside them) have arrived. 0, or
// the closing value when the window closed.
int FortCommandDocksMove(FortCommandScreen& screen);
int FortCommandListMove(FortCommandScreen& screen);
// The production list: the unit type bought (its price paid), or -1.
int FortProductionList(FortCommandScreen& screen);
// 1 when the unit type may be produced: developed, with a price and a
// production time of 0 or more.
int FortUnitProducible(int type);
// The list's buttons for every producible type, in type order, sized into
// the list frame (which scrolls when they need more room than it has).
// The number of buttons made.
int FortProductionListMake(FortCommandScreen& screen);
void FortDockLinesDisp(const FortCommandScreen& screen);

// What a decide on a dock does: the refusals and the discard question
// through dialogs, and for an idle dock of the player's the production
// list through list (FortProductionList in the screen).
void FortDockDecide(FortCommandScreen& screen, int dock, const MenuDialogs& dialogs,
                    int (*list)(FortCommandScreen& screen));
// What a decide on a type of the list does: 1 when it was bought (the
// funds paid), 0 after "資金が不足しています".
int FortProductionBuy(int type, const MenuDialogs& dialogs);
