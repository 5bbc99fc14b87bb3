// The battle view's panels over the sample game folder with the tables full:
// 101 tanks of `types` unit types (ten numbered own cards, fifty own chips,
// the rest enemies, all with squads, some low on HP and flashing, every one
// blinking on the minimap) and 11 forts of four docks, all producing; on a
// drawing context or headless. For the panels' benchmark and their frame test.
#pragma once

#include <filesystem>

#include "battle/core/battle_panels.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_main.h"
#include "battle/forts/fort.h"
#include "battle/infantry/infantry.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle_ui/lists/fort_list.h"
#include "battle_ui/lists/notice_list.h"
#include "battle_ui/lists/unit_list.h"
#include "battle_ui/minimap/minimap.h"
#include "bench/bench_kit.h"
#include "model/model_handle.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/battle_tables.h"
#include "shell/config_file.h"
#include "shell/input_action.h"
#include "shell/ui/game_startup.h"
#include "shell/ui/system_graph.h"
#include "tests/battle/support/map_builder.h"

struct PanelWorld {
  PanelWorld(bool headless, int types) {
    before = std::filesystem::current_path();
    std::filesystem::current_path(GAMEDATA_DIR);
    ok = BenchKitStart(headless);
    if (!ok) return;
    ModelSystemInit();
    GameFontChange();
    DrawDefaults();
    SystemGraphLoad();
    StatusGraphLoad();
    DataTablesLoad();
    InputDefaults();
    BattleInitOnce();
    BattleSetUp();
    MapBuilder::FullSloped();
    UnitListReset();
    FortListReset();
    NoticeListReset();
    MiniMapReset();
    MiniMapMake();
    const float mid = 64.5f * 200.0f;
    for (int i = 0; i < UNIT_COUNT; i++) {
      UnitDataRecord* u = UnitSet(i % types);
      if (!u) break;
      UnitSetPos(u, mid - 5000 + (i % 10) * 1000.0f, 2000, mid - 5000 + (i / 10) * 1000.0f);
      u->side = i < 60 ? 1 : 2;
      u->playerSlot = i < 10 ? i + 1 : 0;
      for (int s = 0; s < 3; s++) InfantrySet(u, s);
      UnitHpInit(u);
      if (i % 7 == 0) u->hp = u->hpMax * 0.2f;
      if (i % 5 == 0) u->hitFlash = 60;
      if (i % 9 == 0) u->repairGlow = 100;
      u->mapMarker = 1 << 30;  // blinking throughout
    }
    for (int f = 0; f < FORT_COUNT; f++) {
      FortRecord& r = FortTable[f];
      r.inUse = 1;
      r.side = 1 + f % 3;
      r.pos = Vec3{1000.0f + f * 2000.0f, 500, 1000.0f + f * 2000.0f};
      r.lastDock = 3;
      r.hp = 500;
      r.hpMax = 1000;
      for (int d = 0; d < FORT_DOCKS; d++) {
        r.dockUnitType[d] = (f + d) % types;
        r.dockProgress[d] = 100;
      }
    }
    BattleState.mode = MODE_FREE;
    CameraControl.lookAt = Vec3{mid, 0, mid};
    for (int i = 0; i < 30; i++) BattleUpdate();  // the camera and the panels settle
    for (int i = 0; i < 100; i++) Frame();
  }
  ~PanelWorld() {
    if (!ok) return;
    MiniMapFree();
    BattleTearDown();
    ModelSystemTerm();
    KitEnd();
    std::filesystem::current_path(before);
  }
  static void Frame() {
    BattleState.frame++;
    MiniMapUpdate();
    UnitListUpdate();
    FortListUpdate();
    UnitHotKey();
    NoticeListUpdate();
    NoticeListDraw();
    MiniMapDraw();
    UnitListDraw();
    FortListDraw();
  }
  std::filesystem::path before;
  bool ok = false;
};
