#include <gtest/gtest.h>

#include "battle/core/battle_state.h"
#include "battle/mission/battle_clock.h"
#include "battle/mission/battle_fog.h"
#include "battle/terrain/block_map.h"
#include "tests/battle/support/map_builder.h"
#include "tests/battle/support/mission_world_fixture.h"

namespace {

class FogTest : public MissionWorldTest {};

// An own unit at column (2, 2) sees 5 x 0.8 = 4 columns around it; the own
// area is the column (15, 15). By day everything is seen; at night (6:00
// and 18:00 included) only the sight square and the own area.
TEST_F(FogTest, DayAndNightAtTheTurnOfTheHours) {
  struct Where {
    int i, k;
    bool night;  // seen at night
  } where[] = {
      {6, 2, true},                   // the square's last column
      {7, 2, false},                  // one beyond it
      {2, 6, true},    {6, 6, true},  // its corner: squares, not circles
      {15, 15, true},                 // the own area
      {10, 10, false},
  };
  for (int minutes : {359, 360, 361, 1079, 1080}) {
    for (int side : {2, 3}) {
      for (const Where& w : where) {
        ResetWorld();
        MapBuilder(kMapMax, 2, kMapMax).Floor().AllVisible(0);
        BlockMap.area[15][15] = 1;
        PutUnit(0, 1, 2, 2);
        UnitDataRecord* other = PutUnit(1, side, w.i, w.k);
        BattleClock.now = minutes;
        FogUpdate();
        const bool day = minutes > 360 && minutes < 1080;
        const bool seen = day || w.night;
        SCOPED_TRACE(testing::Message()
                     << minutes << " side " << side << " at " << w.i << "," << w.k);
        EXPECT_EQ(BlockMap.visible[w.i][w.k], seen ? 1 : 0);
        EXPECT_EQ(other->spotted, seen ? 1 : 0);
        // Only a unit of another side blinks on the minimap when first seen.
        EXPECT_EQ(other->mapMarker, seen ? 300 : 0);
        EXPECT_EQ(UnitData[0].spotted, 1);
        EXPECT_EQ(UnitData[0].mapMarker, 0);
      }
    }
  }
}

TEST_F(FogTest, ObjectsSeeAtNightOnlyWhenOwnWorkingAndSighted) {
  BattleClock.now = 0;
  struct Case {
    int side;
    int active;
    float sight;
    bool seen;
  } cases[] = {{1, 1, 3.0f, true},
               {2, 1, 3.0f, false},
               {1, 0, 3.0f, false},
               {1, 1, 0.9f, false},
               {1, 1, 1.5f, true}};
  for (const Case& c : cases) {
    ObjectStatus[kObjectType].sight = c.sight;
    ObjectRecord* o = PutObject(0, c.side, 10, 10);
    o->active = static_cast<uint8_t>(c.active);
    FogUpdate();
    SCOPED_TRACE(c.sight);
    EXPECT_EQ(BlockMap.visible[10][10], c.seen ? 1 : 0);
    EXPECT_EQ(BlockMap.visible[11][11], c.seen ? 1 : 0);  // radius 1 at least
    EXPECT_EQ(BlockMap.visible[14][10], 0);
  }
}

TEST_F(FogTest, SpotsStayAndFrozenModesKeepTheGrid) {
  UnitDataRecord* enemy = PutUnit(1, 2, 10, 10);
  BattleClock.now = 700;
  FogUpdate();
  ASSERT_EQ(enemy->spotted, 1);
  enemy->mapMarker = 5;
  BattleClock.now = 100;
  FogUpdate();
  // Seen once is seen for the battle: no second blink, at night hidden.
  EXPECT_EQ(enemy->spotted, 1);
  EXPECT_EQ(enemy->mapMarker, 5);
  EXPECT_EQ(BlockMap.visible[10][10], 0);
  for (int mode : {MODE_CUT_IN, MODE_SCENE}) {
    BattleState.mode = mode;
    BlockMap.visible[10][10] = 7;
    FogUpdate();
    EXPECT_EQ(BlockMap.visible[10][10], 7);
  }
  BattleState.mode = MODE_EDITOR;
  FogUpdate();
  EXPECT_EQ(BlockMap.visible[10][10], 1);
  EXPECT_EQ(BlockMap.visible[kMapMax][kMapMax], 1);
}

TEST_F(FogTest, AreasOverlapInTableOrder) {
  BlockMap.area[kMapMax][kMapMax] = 3;  // last frame's
  BlockMap.area[kMapMax + 1][0] = 9;    // beyond the used columns
  PutFort(0, 2, 3, 3);                  // radius 6: columns 0..9
  PutFort(1, 3, 8, 3);                  // 2..14, written later
  PutObject(0, 1, 12, 12);              // radius 2: 10..14
  ObjectRecord* site = PutObject(1, 2, 17, 17);
  site->active = 0;
  AreaUpdate();
  EXPECT_EQ(BlockMap.area[1][3], 2);
  EXPECT_EQ(BlockMap.area[2][3], 3);
  EXPECT_EQ(BlockMap.area[9][9], 3);
  EXPECT_EQ(BlockMap.area[14][3], 3);
  EXPECT_EQ(BlockMap.area[15][3], 0);
  EXPECT_EQ(BlockMap.area[0][10], 0);
  EXPECT_EQ(BlockMap.area[10][9], 3);   // the object's square begins at row 10
  EXPECT_EQ(BlockMap.area[10][10], 1);  // objects come after forts
  EXPECT_EQ(BlockMap.area[14][14], 1);
  EXPECT_EQ(BlockMap.area[17][17], 0);  // a site controls nothing yet
  EXPECT_EQ(BlockMap.area[kMapMax][kMapMax], 0);
  EXPECT_EQ(BlockMap.area[kMapMax + 1][0], 9);
  BattleState.mode = MODE_SCENE;
  FortTable[0].inUse = 0;
  AreaUpdate();
  EXPECT_EQ(BlockMap.area[1][3], 2);
}

TEST_F(FogTest, DamagedValuesStayInsideTheGrid) {
  ObjectStatus[kObjectType].repair = 1 << 30;
  ObjectStatus[kObjectType].sight = 1e30f;
  PutObject(0, 1, 0, 0);
  FortRecord* f = PutFort(0, 7, 5, 5);  // no such side
  UnitDataRecord* u = PutUnit(0, 1, 5, 5);
  UnitStatus[kType].sight = -1e30f;
  u->body.pos = Vec3{-1e9f, 0, 1e9f};
  BattleClock.now = 0;
  AreaUpdate();
  FogUpdate();
  EXPECT_EQ(BlockMap.area[kMapMax][kMapMax], 1);
  EXPECT_EQ(BlockMap.area[5][5], 1);
  EXPECT_EQ(BlockMap.visible[kMapMax][kMapMax], 1);
  (void)f;
}

}  // namespace
