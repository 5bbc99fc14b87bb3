/*
 * Starts the game as its start-up does (defaults, saved config, an 800 x 600 window, the kit,
 * fonts, graphics, sounds and data tables), puts a fixed campaign position into GameState, then
 * runs Intermission. It returns Intermission's result after KitEnd, or -1 if KitStart fails.
 */
#include "story/demo/intermission_demo.h"

#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/config.h"
#include "shell/config_file.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/ui/game_startup.h"
#include "shell/ui/system_graph.h"
#include "story/intermission_menu.h"
#include "story/scenario_player.h"

int IntermissionDemoScreen() {
  InputDefaults();
  ConfigDefault();
  ConfigLoad();
  WindowSetTitle("蒼鉄演舞　インターミッションの試験画面");
  LogSetFileOutput(0);
  DisplaySetMode(800, 600, 32, 60);
  WindowSetMode(GameConfig.windowMode);
  if (KitStart() == -1) return -1;
  GameFontChange();
  DrawDefaults();
  SystemGraphLoad();
  SSELoad();
  DataTablesLoad();
  ScenarioReset();
  BacklogClear();
  // Where the sample campaign stands after its first mission: the reward
  // paid and the first member promoted once.
  GameState.step = 8;
  GameState.mission = 0;
  GameState.funds = 7000;
  GameState.soldiers = 120;
  GameState.medals = 3;
  GameState.promotionLevel[0] = 1;
  // Matches the promotion level set just above.
  GameState.unitType[0] = PromotionStatus[0].unitType[1];
  const int result = Intermission();
  KitEnd();
  return result;
}
