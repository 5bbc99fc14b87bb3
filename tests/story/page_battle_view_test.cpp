// Scenario pages over the battle view: the scene camera and the page's unit
// actions on a world built in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/effects/effect.h"
#include "battle/forts/fort.h"
#include "battle/units/unit.h"
#include "story/page_battle_view.h"
#include "story/page_reader.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

// Each test starts on a 20 x 2 x 20 floor with the current page as a battle view, editor mode off
// and the world at speed 0, so only CameraActionRun moves units. SetUp rebuilds block empty, and
// Unit and Action fill it. TearDown puts the page back to BACK_NOTHING for the tests that follow.
class PageBattleViewTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    MapBuilder(20, 2, 20).Floor();
    ScenarioCurrentPage.backType = BACK_BATTLE;
    ScenarioPlayState.editorMode = false;
    BattleState.speed = 0;  // the world itself stands still; only the actions move things
    BattleState.mode =
        MODE_MODAL;  // as a battle-view page sets it: the player's camera control keeps off
    block = PageCameraAction{};
  }
  void TearDown() override {
    ScenarioCurrentPage.backType = BACK_NOTHING;
    BattleWorldTest::TearDown();
  }
  // Fills a row of the global UnitData table as a standing unit with a 100-unit cube body; y 150
  // puts its foot on the floor's top at 100. The returned pointer points into the table, so tests
  // read the state the actions change.
  static UnitDataRecord* Unit(int row, const char* id, float x, float z) {
    UnitDataRecord& u = UnitData[row];
    u.state = UNIT_STAND;
    std::snprintf(u.id, sizeof u.id, "%s", id);
    u.body.half = Vec3{50, 50, 50};
    u.body.pos = Vec3{x, 150, z};
    return &u;
  }
  // The ids are prefixes: "p0" matches both "p01" and "p02", so one action can drive several
  // units. snprintf cuts any id to its field's size.
  void Action(int kind, const char* id0, const char* id1 = "") {
    block.actionKind = kind;
    std::snprintf(block.id[0], sizeof block.id[0], "%s", id0);
    std::snprintf(block.id[1], sizeof block.id[1], "%s", id1);
  }
  // Kept across the START, FRAME and FINISH calls within a test, so each call sees what the
  // previous one set.
  PageCameraAction block;
};

TEST_F(PageBattleViewTest, OnlyABattleViewPageMovesAnything) {
  UnitDataRecord* u = Unit(0, "p01", 500, 500);
  Action(1, "p0");
  // Pages with no background or a picture background return 0 and leave the unit standing.
  for (int back : {BACK_NOTHING, BACK_IMAGE}) {
    ScenarioCurrentPage.backType = back;
    EXPECT_EQ(CameraActionRun(block, CAMERA_ACTION_START), 0);
    EXPECT_EQ(u->state, UNIT_STAND);
  }
  ScenarioCurrentPage.backType = BACK_BATTLE;
  // Kind 0 is no action: the call returns 1 with nothing started.
  block.actionKind = 0;
  EXPECT_EQ(CameraActionRun(block, CAMERA_ACTION_START), 1);
  ScenarioPlayState.editorMode = true;
  Action(1, "p0");
  EXPECT_EQ(CameraActionRun(block, CAMERA_ACTION_START), 1);
  EXPECT_EQ(u->state, UNIT_STAND);  // the editor runs actions only when finished
  EXPECT_EQ(CameraActionRun(block, CAMERA_ACTION_FINISH), 2);
}

TEST_F(PageBattleViewTest, EveryUnitOfThePrefixWalksToTheCellAndStandsThere) {
  UnitDataRecord* a = Unit(0, "p01", 300, 300);
  UnitDataRecord* b = Unit(1, "p02", 700, 300);
  UnitDataRecord* other = Unit(2, "e01", 500, 500);
  Action(1, "p0");
  block.value[0] = 5, block.value[1] = 1,
  block.value[2] = 1;  // cell (5, 1, 1): centre x 1100, z 300
  EXPECT_EQ(CameraActionRun(block, CAMERA_ACTION_START), 2);
  EXPECT_EQ(a->state, UNIT_WALK);
  EXPECT_EQ(b->state, UNIT_WALK);
  EXPECT_EQ(other->state, UNIT_STAND);
  EXPECT_NEAR(a->moveYaw, 1.570796f, 1e-4f);  // toward +x
  EXPECT_NEAR(b->moveYaw, 1.570796f, 1e-4f);
  // FINISH ends the walk at once: the unit stands on the cell's centre, x 1100, however much
  // distance was left.
  CameraActionRun(block, CAMERA_ACTION_FINISH);
  EXPECT_EQ(a->state, UNIT_STAND);
  EXPECT_FLOAT_EQ(a->body.pos.x, 1100.0f);
  EXPECT_FLOAT_EQ(a->body.pos.y, 150.0f);  // the floor's top (100) + the half height
  // Already at the cell: walks at the start, stands on the first frame.
  CameraActionRun(block, CAMERA_ACTION_START);
  EXPECT_EQ(a->state, UNIT_WALK);
  CameraActionRun(block, CAMERA_ACTION_FRAME);
  EXPECT_EQ(a->state, UNIT_STAND);
}

TEST_F(PageBattleViewTest, AttacksAimAtTheFirstMatchAndCountTheirShots) {
  UnitDataRecord* shooter = Unit(0, "p01", 300, 300);
  Unit(5, "e01", 300, 1300);  // straight ahead along +z
  Action(3, "p0", "zz");
  CameraActionRun(block, CAMERA_ACTION_START);
  EXPECT_EQ(shooter->action, 0);  // nothing matches the target id
  Action(3, "p0", "e0");
  // value[0] is the shot count that the frames below use up: three.
  block.value[0] = 3;
  CameraActionRun(block, CAMERA_ACTION_START);
  EXPECT_EQ(shooter->action, ACTION_AIM);
  EXPECT_EQ(shooter->actionTimer, 60);
  EXPECT_EQ(shooter->attackTarget.type, TARGET_UNIT);
  EXPECT_EQ(shooter->attackTarget.unit, 5);
  EXPECT_NEAR(shooter->facing, 0.0f, 1e-4f);
  // The test sets ACTION_FIRE itself to stand for a shot just fired. Each FRAME then counts it and
  // asks for another while shots remain, with actionWork[0] at 2 after the first of three.
  shooter->action = ACTION_FIRE;
  CameraActionRun(block, CAMERA_ACTION_FRAME);
  EXPECT_EQ(shooter->action, ACTION_FIRE_AGAIN);
  EXPECT_EQ(shooter->actionWork[0], 2);
  shooter->action = ACTION_FIRE;
  CameraActionRun(block, CAMERA_ACTION_FRAME);
  shooter->action = ACTION_FIRE;
  CameraActionRun(block, CAMERA_ACTION_FRAME);
  EXPECT_EQ(shooter->action, ACTION_FIRE);  // three shots are all
  // FINISH clears the unit's action to 0 whatever shot it was on.
  CameraActionRun(block, CAMERA_ACTION_FINISH);
  EXPECT_EQ(shooter->action, 0);
}

TEST_F(PageBattleViewTest, AStrafeSweepsAcrossItsMiddleDirection) {
  UnitDataRecord* u = Unit(0, "p01", 2000, 2000);
  Action(5, "p0");
  // The sweep is symmetric about 90 degrees: the facing stays between 36 and 144 while moveYaw
  // holds at pi/2, that is +x.
  block.value[1] = 90;
  CameraActionRun(block, CAMERA_ACTION_START);
  float lowest = 10, highest = -10;
  // 400 frames are enough to reach both ends of the sweep, as the bounds checked below show.
  for (int i = 0; i < 400; i++) {
    CameraActionRun(block, CAMERA_ACTION_FRAME);
    lowest = std::min(lowest, u->facing);
    highest = std::max(highest, u->facing);
    EXPECT_NEAR(u->moveYaw, 1.570796f, 1e-4f);
  }
  EXPECT_NEAR(lowest * 180.0f / 3.141592f, 36.0f, 0.5f);
  EXPECT_NEAR(highest * 180.0f / 3.141592f, 144.0f, 0.5f);
}

TEST_F(PageBattleViewTest, ABigBlastRemovesAFortAndShakesTheCamera) {
  // The fort's id "ft02" matches the prefix "ft0". The big blast takes that fort out of use and
  // sets both shakes of camera slot 0 to 40.
  FortTable[2].inUse = 1;
  FortTable[2].pos = Vec3{1000, 100, 1000};
  std::snprintf(FortTable[2].id, sizeof FortTable[2].id, "ft02");
  Action(7, "ft0");
  CameraActionRun(block, CAMERA_ACTION_START);
  EXPECT_EQ(FortTable[2].inUse, 0);
  EXPECT_EQ(CameraSlots[0].shakeVert, 40);
  EXPECT_EQ(CameraSlots[0].shakeSide, 40);
}

// The actions under the names of the authors' table, called directly: what
// each starts on a unit "p01" with a target "e01" ahead of it.
TEST_F(PageBattleViewTest, EachNamedActionDoesWhatItsKindDoes) {
  struct Case {
    const char* name;
    void (*action)(PageCameraAction&, int);
    int state, unitAction;  // of p01 after the start; state 0: p01 is gone
    bool effects;
  } cases[] = {
      {"ActionWalkPos", ActionWalkPos, UNIT_WALK, 0, false},
      {"ActionWalkDir", ActionWalkDir, UNIT_WALK, 0, false},
      {"ActionAttackId", ActionAttackId, UNIT_STAND, ACTION_AIM, false},
      {"ActionAttackDir", ActionAttackDir, UNIT_STAND, ACTION_AIM, false},
      {"ActionStrafe", ActionStrafe, UNIT_STAND, ACTION_AIM, false},
      {"ActionSmallBlast", ActionSmallBlast, UNIT_STAND, 0, true},
      {"ActionBigBlast", ActionBigBlast, 0, 0, true},
      {"ActionBurn", ActionBurn, UNIT_STAND, 0, true},
      {"ActionSmoke", ActionSmoke, UNIT_STAND, 0, true},
      {"ActionVanish", ActionVanish, 0, 0, false},
  };
  // Each case rebuilds p01 and e01 and clears every effect's life, because an earlier case may
  // have freed p01 or left effects running. The kind stays 0 because the named function is called
  // directly. The values 5, 90 and 1 serve whichever action reads them.
  for (const Case& c : cases) {
    for (EffectDataRecord& e : EffectData) e.life = 0;
    UnitDataRecord* u = Unit(0, "p01", 300, 300);
    u->action = 0;
    Unit(5, "e01", 300, 1300);
    Action(0, "p0", "e0");
    block.value[0] = 5, block.value[1] = 90, block.value[2] = 1;
    BattleState.frame = 0;
    c.action(block, CAMERA_ACTION_START);
    int effects = 0;
    for (const EffectDataRecord& e : EffectData) effects += e.life > 0;
    EXPECT_EQ(effects > 0, c.effects) << c.name;
    // A state of 0 in the table means the action frees p01, so its action is not checked.
    if (c.state == 0) {
      EXPECT_EQ(u->state, UNIT_FREE) << c.name;
      continue;
    }
    EXPECT_EQ(u->state, c.state) << c.name;
    EXPECT_EQ(u->action, c.unitAction) << c.name;
  }
}

TEST_F(PageBattleViewTest, TheCameraFollowsAnIdAndKeepsItsViewWhenItIsGone) {
  // "her" is a prefix of "hero" in row 3, so the follow camera looks at that unit's x 1200 and z
  // 1400 from distance 700.
  Unit(3, "hero", 1200, 1400);
  block.cameraType = CAMERA_FOLLOW;
  std::snprintf(block.followId, sizeof block.followId, "her");
  block.distance = 700;
  block.pitch = -0.5f;
  CameraActionRun(block, CAMERA_ACTION_FRAME);
  EXPECT_FLOAT_EQ(CameraSlots[0].wantLookAt.x, 1200.0f);
  EXPECT_FLOAT_EQ(CameraSlots[0].wantDist, 700.0f);
  EXPECT_FLOAT_EQ(CameraControl.lookAt.z, 1400.0f);
  // Once the unit is deleted nothing matches, and the wanted look-at keeps its last value, 1200.
  UnitDelete(&UnitData[3]);
  CameraActionRun(block, CAMERA_ACTION_FRAME);
  EXPECT_FLOAT_EQ(CameraSlots[0].wantLookAt.x, 1200.0f);
  block.cameraType = CAMERA_FIXED;
  // Cells are 200 wide: cell (2, 0, 3) centres at x 2 * 200 + 100 = 500 and z 3 * 200 + 100 = 700,
  // with y 150 as for units standing on this floor.
  block.cellX = 2, block.cellY = 0, block.cellZ = 3;
  CameraActionRun(block, CAMERA_ACTION_FRAME);
  EXPECT_FLOAT_EQ(CameraSlots[0].wantLookAt.x, 500.0f);
  EXPECT_FLOAT_EQ(CameraSlots[0].wantLookAt.y, 150.0f);
  EXPECT_FLOAT_EQ(CameraSlots[0].wantLookAt.z, 700.0f);
}

}  // namespace
