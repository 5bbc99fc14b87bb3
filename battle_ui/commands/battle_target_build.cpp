// Build sites. The ghost is a copy of the structure's base model drawn as a
// flat glow: cyan where it may stand, red where it may not.
#include "battle_ui/commands/battle_target_build.h"

#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_markers.h"
#include "battle/forts/battle_object.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_order.h"
#include "battle_ui/commands/command_screen.h"
#include "model/model.h"
#include "platform/draw3d.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/error_log.h"
#include "shell/input_action.h"

// The cell is range-checked before it indexes the keep-out table, so a point off the map is
// invalid rather than out of bounds; the walk line runs from the unit's body position to the
// pointed marker and only a result of exactly 1 counts.
int BuildSiteValid(const UnitDataRecord* u) {
  if (PointedThing.kind != POINTED_GROUND) return 0;
  const int x = PointedThing.cellX, z = PointedThing.cellZ;
  if (x < 0 || x >= MAP_SIZE_X || z < 0 || z >= MAP_SIZE_Z) return 0;
  if (BlockMap.keepout[x][z]) return 0;
  const Vec3 p = u->body.pos, m = PointedThing.marker;
  return BlockLineWalkable(p.x, p.y, p.z, m.x, m.y, m.z) == 1 ? 1 : 0;
}

namespace {

// The ghost of the object type, or -1 when its model cannot be had.
int GhostMake(const ObjectStatusRecord& type) {
  // The base model is loaded first; a failed load, an index outside the model table or an empty
  // slot all leave the screen with no ghost.
  if (ObjectBaseModelLoad(type.model) < 0) return -1;
  if (type.model < 0 || type.model >= OBJECT_MODEL_COUNT || ObjectBaseModel[type.model] == -1)
    return -1;
  const int ghost = ModelDuplicate(ObjectBaseModel[type.model]);
  if (ghost == -1) return -1;
  const int materials = ModelMaterialCount(ghost);
  // Every material is set to white ambient and emissive, and the diffuse and ambient scales are
  // then zeroed, so the emissive scale alone gives the ghost its colour: a flat glow that the draw
  // step switches between cyan and red.
  for (int i = 0; i < materials; i++) {
    ModelMaterialSetAmbient(ghost, i, ColorF{1, 1, 1, 1});
    ModelMaterialSetEmissive(ghost, i, ColorF{1, 1, 1, 1});
  }
  ModelSetEmissiveScale(ghost, ColorF{0, 1, 1, 1});
  ModelSetDiffuseScale(ghost, ColorF{0, 0, 0, 1});
  ModelSetAmbientScale(ghost, ColorF{0, 0, 0, 1});
  // Types flagged noDepthWrite draw their ghost without writing depth.
  if (type.noDepthWrite) ModelSetDepthWrite(ghost, 0);
  return ghost;
}

// The site keeps the marker's x and z and stands on the ground under it, raised by the type's
// height: ground at 12 and size.y 5 give y 17.
Vec3 SitePoint(const ObjectStatusRecord& type) {
  const Vec3 m = PointedThing.marker;
  return Vec3{m.x, BlockGroundHeight(m.x, m.y, m.z) + type.size.y, m.z};
}

}  // namespace

int BattleTargetBuild(int index) {
  UnitDataRecord* u = CommandUnitGet(index, "BattleTargetBuild");
  if (!u) return 0;
  const int build = u->buildType;
  if (build < 0 || build >= OBJECT_STATUS_COUNT) {
    ErrorReportFormat("BattleTargetBuild 不正なオブジェクト番号 %d", build);
    return 0;
  }
  const ObjectStatusRecord& type = ObjectStatus[build];
  // A ghost of -1 does not end the screen; the unit can still be ordered and only the pulse line
  // is drawn.
  const int ghost = GhostMake(type);
  CommandCameraEnter(u);
  bool done = false;
  int result = 0, valid = 0;
  BattleViewLoop(
      MODE_BUILD_SITE,
      [&] {
        if (done) return true;
        if (!CommandUnitLive(u)) return done = true;
        // The validity is worked out once a turn, and the same value feeds the cursor kind, the
        // decide check and the ghost's colour in the draw step.
        valid = BuildSiteValid(u);
        BattleState.cursorKind = valid;
        if (InputState(ACTION_DECIDE) == 1) {
          InputConsume(ACTION_DECIDE);
          if (valid) {
            // The build replaces every order the unit had; buildPoint is set before the build
            // order is added.
            UnitOrderClearAll(u);
            u->buildPoint = SitePoint(type);
            UnitOrderAddBuild(u);
            SSEPlay(2);
            result = 1;
            done = true;
          } else {
            SSEPlay(3);
          }
        }
        // Skipped once decide has ended the screen; cancel and menu are both consumed so neither
        // press carries into the view left behind.
        if (!done && (InputState(ACTION_CANCEL) == 1 || InputState(ACTION_MENU) == 1)) {
          InputConsume(ACTION_CANCEL);
          InputConsume(ACTION_MENU);
          SSEPlay(3);
          done = true;
        }
        // A waiting event action ends the screen with the result as it stands.
        if (EventDeferred.on) done = true;
        return done;
      },
      [&] {
        // Nothing is drawn for a dead unit; the step ends the screen in the same turn.
        if (!CommandUnitLive(u)) return;
        const Vec3 p = u->body.pos, m = PointedThing.marker;
        PulseLine3D(p.x, p.y, p.z, m.x, m.y, m.z, 2);
        if (ghost == -1) return;
        LightingSet(1);
        ModelSetEmissiveScale(ghost, valid ? ColorF{0, 1, 1, 1} : ColorF{1, 0, 0, 1});
        const Vec3 at = SitePoint(type);
        // Scale first, then the type's model offset, then the move to the site, so the offset is
        // applied in the scaled frame before the placement.
        Matrix world = MatrixMultiply(MatrixScale(type.scale.x, type.scale.y, type.scale.z),
                                      MatrixTranslate(type.offset.x, type.offset.y, type.offset.z));
        world = MatrixMultiply(world, MatrixTranslate(at.x, at.y, at.z));
        ModelSetMatrix(ghost, world);
        ModelDraw(ghost);
      });
  // Every way out, a closed window included, comes through here.
  if (ghost != -1) ModelDelete(ghost);
  return result;
}
