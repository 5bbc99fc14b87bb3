/*
 * Puts the shared start-up state in place in two independent calls: DrawDefaults fixes the
 * renderer's target, filter, default font, camera range, single light and material, and
 * DataTablesLoad fills every status table and loads the status icons, and only then builds the
 * new-game state and the progress table from them.
 */
#include "shell/ui/game_startup.h"

#include "platform/draw3d.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/campaign_tables.h"
#include "shell/game_state.h"
#include "shell/progress_table.h"
#include "shell/ui/system_graph.h"

void DrawDefaults() {
  DrawSetTarget(DRAW_TARGET_BACK);
  DrawSetFilter(1);
  FontSetDefaultType(FONT_TYPE_EDGE);
  FontSetDefaultSize(16);
  CameraSetNearFar(20, 6000);

  LightSetDirectional(0.2f, -0.3f, -0.1f);
  LightSetDirection(0.2f, -0.3f, -0.1f);
  LightSetPosition(0, 0, 0);
  LightSetDiffuse(ColorMakeFloat(1, 1, 1, 1));
  LightSetSpecular(ColorMakeFloat(0.5f, 0.5f, 0.5f, 1));
  LightSetAmbient(ColorMakeFloat(0.3f, 0.3f, 0.3f, 1));

  Material m;
  m.diffuse = ColorMakeFloat(1, 1, 1, 1);
  m.ambient = ColorMakeFloat(0.5f, 0.5f, 0.5f, 1);
  m.specular = ColorMakeFloat(1, 1, 1, 1);
  m.emissive = ColorMakeFloat(0.1f, 0.1f, 0.1f, 1);
  m.power = 10;
  MaterialSet(m);
  MaterialUseVertexDiffuse(1);
  MaterialUseVertexSpecular(1);
}

// GameStateReset reads the promotion, development, training and reference
// rows, so the tables come first.
void DataTablesLoad() {
  BlockStatusInit();
  UnitStatusInit();
  SpecialStatusInit();
  InfantryStatusInit();
  ObjectStatusInit();
  MissionStatusInit();
  SpeekStatusInit();
  ReferenceStatusInit();
  PromotionStatusInit();
  DevelopStatusInit();
  TrainingStatusInit();
  // Moving ReferenceStatusInit, PromotionStatusInit, DevelopStatusInit or TrainingStatusInit below
  // GameStateReset would have it read rows that are not yet loaded.
  StatusGraphLoad();
  GameStateReset();
  GameProgressInit();
}
