#include "app/game_main.h"

#include "app/game_hooks.h"
#include "app/progress_loop.h"
#include "app/title_screen.h"
#include "archive/archive_key.h"
#include "archive/archive_layer.h"
#include "model/model_handle.h"
#include "platform/draw3d.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/campaign_tables.h"
#include "shell/config.h"
#include "shell/config_file.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/progress_table.h"
#include "shell/ui/game_startup.h"
#include "shell/ui/system_graph.h"

bool TitleDispatch(unsigned code) {
  switch (code) {
    case TITLE_NEW_GAME: GameProgressLoop(); break;
    case TITLE_LOAD:
      if (GameHooks.loadScreen() == 1) GameProgressLoop();
      break;
    case TITLE_TRAINING: GameHooks.tutorialMenu(); break;
    case TITLE_END: GameHooks.endScreen(); return false;
    case TITLE_MAP_EDIT: GameHooks.mapEdit(); break;
    case TITLE_TEXT_CONVERT: GameHooks.textConvert(); break;
    case TITLE_SCENARIO_EDIT: GameHooks.scenarioEdit(); break;
    case TITLE_SCENARIO_TEST: GameHooks.scenarioTest(); break;
    case TITLE_BOOK_CONVERT: GameHooks.bookConvert(); break;
    case TITLE_VOICE_ADD: GameHooks.voiceAdd(); break;
    default: break;
  }
  return true;
}

bool GameStartUp() {
  InputDefaults();
  // Written back at once, so that a first start leaves a settings file.
  ConfigDefault();
  ConfigLoad();
  ConfigSave();
  WindowSetTitle("蒼鉄演舞　体験版");
  LogSetFileOutput(0);
  DisplaySetMode(800, 600, 32, 60);
  WindowSetMode(GameConfig.windowMode);
  ArchiveFileLayerRegister();
  if (KitStart() == -1) return false;
  ModelSystemInit();
  // From here on every data file may come from an archive.
  ArchiveSetExtension("vrx");
  ArchiveSetKey(kArchiveDefaultKey);

  GameFontChange();
  DrawDefaults();
  SystemGraphLoad();
  SSELoad();
  GameFontChange();
  DataTablesLoad();
  GameHooks.battleInitOnce();
  GameHooks.scenarioReset();
  GameHooks.backlogClear();
  LogoScreen();
  return true;
}

void GameShutDown() {
  ModelSystemTerm();
  KitEnd();
}

int WinMain() {
  if (!GameStartUp()) return -1;
  // Every title starts from a new game; leaving the progress loop drops
  // the game in progress unless it was saved.
  while (MessageStep() == 0) {
    GameStateReset();
    if (!TitleDispatch(TitleScreen())) break;
  }
  GameShutDown();
  return 0;
}

int GameMain() { return WinMain(); }
