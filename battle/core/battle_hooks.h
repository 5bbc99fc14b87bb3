// What the battle world calls above itself: the battle interface's screens,
// panels and cards, and the story's scenario player. The battle stands below
// both, so it never includes them; it owns this table and they fill it (the
// program's top does so at start-up). Until then, and in the battle's own
// tests, every entry does the least its caller needs: a screen that returns
// at once, a panel that draws nothing, a scenario that plays nothing.
#pragma once

struct BattleHooksTable {
  // Command screens, run by the battle loop after the world update; each
  // runs its own copy of the battle frame loop and returns when it closes.
  int (*target)(int unit);   // order targets
  int (*command)(int unit);  // the right-click command menu
  int (*organize)(int unit, int target);
  int (*special)(int unit);    // special-weapon target
  int (*operation)(int unit);  // direct control
  int (*range)(int unit);      // range view
  int (*status)(int unit);
  int (*fortCommand)(int fort);
  int (*targetBuild)(int unit);  // build site
  int (*map)();                  // the full-screen map
  int (*overallCommand)();       // retry, settings, conditions, title
  // Panels of the battle view.
  void (*miniMapReset)();
  void (*miniMapMake)();
  void (*miniMapFree)();
  void (*miniMapUpdate)();
  void (*miniMapDraw)();
  void (*unitListReset)();
  void (*unitListUpdate)();
  void (*unitListDraw)();
  void (*unitHotKey)();  // number-key unit selection
  void (*fortListReset)();
  void (*fortListUpdate)();
  void (*fortListDraw)();
  void (*noticeListReset)();
  // 1 while the mouse is over a panel (the world's picking then points at nothing).
  int (*panelHover)();
  // Cards, fades and the condition window; each returns 0, or the window's
  // closing value.
  int (*cardStart)();  // operation start card
  int (*cardCompleted)();
  int (*cardFailed)();
  int (*cardControl)();  // a fort taken by the player for the first time
  int (*cardTitle)();    // the mission title card
  // The victory and defeat conditions; capture 1 takes a still picture of
  // the battle first, 0 opens over the background buffer already filled.
  int (*requestDisp)(int capture);
  int (*blackIn)();
  int (*blackOut)();
  // The story's scenario player over the battle view.
  int (*scenario)(const char* path);
};

extern BattleHooksTable BattleHooks;

// Every entry back to its stand-in.
void BattleHooksReset();
