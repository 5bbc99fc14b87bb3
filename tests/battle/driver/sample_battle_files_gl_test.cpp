// The sample missions' maps and unit files in the sample game folder, read
// the way the battle reads them after its set-up: not one report, every
// unit, fort and object standing on the ground, and the world drawn into a
// real frame on the offscreen driver. The frames are written beside the
// build's game folder (build/<preset>/sample_battle_*.png) for a person to
// look at; one of them is taken in the middle of the reinforcements'
// entrance scene.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_main.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/map_file.h"
#include "battle/units/unit.h"
#include "battle/units/unit_file.h"
#include "model/model.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/battle_tables.h"
#include "shell/campaign_tables.h"
#include "shell/game_state.h"
#include "tests/battle/support/sample_battle_kit.h"
#include "tests/shell/shell_test_support.h"

namespace {

struct SampleMission {
  const char* name;
  const char* ownBase;  // the name of fort row 0
};

class SampleBattleFiles : public SampleBattleKit,
                          public ::testing::WithParamInterface<SampleMission> {
 protected:
  static std::string Path(const char* name, const char* ext) {
    return std::string("battle\\map\\") + name + ext;
  }
  static std::string Picture(const std::string& name) {
    return SampleBattleKit::Picture("sample_battle_" + name);
  }
  // Everything of the map and its units on the ground the map gives.
  static void ExpectOnTheGround() {
    for (const UnitDataRecord& u : UnitData) {
      if (u.state == UNIT_FREE) continue;
      const Vec3 p = u.body.pos;
      EXPECT_FLOAT_EQ(p.y, BlockGroundHeight(p.x, p.y, p.z) + u.body.half.y) << u.id;
    }
    for (const FortRecord& f : FortTable) {
      if (f.inUse <= 0) continue;
      EXPECT_FLOAT_EQ(f.pos.y, BlockGroundHeight(f.pos.x, f.pos.y + 1, f.pos.z)) << f.id;
    }
    for (const ObjectRecord& o : ObjectTable) {
      if (o.state == OBJECT_FREE) continue;
      EXPECT_FLOAT_EQ(o.pos.y, BlockGroundHeight(o.pos.x, o.pos.y, o.pos.z) + o.half.y) << o.id;
    }
  }
  static int DistinctColours(const std::vector<uint32_t>& px) {
    std::set<uint32_t> colours(px.begin(), px.end());
    return static_cast<int>(colours.size());
  }
  // One frame of the world as the battle draws it, also written as a picture.
  static std::vector<uint32_t> Frame(const std::string& picture) {
    ScreenClear();
    BattleDraw();
    std::vector<uint32_t> px;
    EXPECT_TRUE(ScreenReadPixels(&px));
    EXPECT_TRUE(PngWriteFile(Picture(picture).c_str(), 800, 600, px.data()));
    ScreenPresent();
    return px;
  }
  static int Count(int side) {
    int n = 0;
    for (const UnitDataRecord& u : UnitData) n += u.state != UNIT_FREE && u.side == side;
    return n;
  }
};

TEST_P(SampleBattleFiles, TheMapAndItsUnitsLoadWithoutAReportAndDraw) {
  StartKit("");
  const char* name = GetParam().name;
  ASSERT_EQ(BlockLoad(Path(name, ".blo").c_str()), 1);
  ASSERT_EQ(UnitLoad(Path(name, ".uni").c_str()), 1);
  EXPECT_TRUE(LogLines().empty()) << LogLines()[0];
  EXPECT_STREQ(FortTable[0].name, GetParam().ownBase);
  int own = 0, enemy = 0;
  for (const FortRecord& f : FortTable) {
    if (f.inUse <= 0) continue;
    own += f.side == 1;
    enemy += f.side == 2;
    int routes = 0;
    for (int r = 0; r < FORT_ROUTES; r++) routes += f.routeLast[r] >= 0;
    if (f.side != 3) {
      EXPECT_GT(routes, 0) << f.id;
    }
  }
  EXPECT_GE(own, 1);
  EXPECT_GE(enemy, 1);
  int objects = 0;
  for (const ObjectRecord& o : ObjectTable) objects += o.state != OBJECT_FREE;
  EXPECT_GE(objects, 10);
  int keepout = 0, slopes = 0;
  for (int x = 0; x <= BlockMap.maxX; x++) {
    for (int z = 0; z <= BlockMap.maxZ; z++) {
      keepout += BlockMap.keepout[x][z];
      for (int y = 0; y <= BlockMap.maxY; y++)
        slopes += BlockMap.shape[x][y][z] >= 2 && BlockMap.shape[x][y][z] <= 13;
    }
  }
  EXPECT_GT(keepout, 10);
  EXPECT_GT(slopes, 20);
  EXPECT_GE(Count(1), 2);  // the party
  EXPECT_GE(Count(2), 5);
  int squads = 0, moves = 0;
  std::set<int> aiTypes;
  for (const UnitDataRecord& u : UnitData) {
    if (u.state == UNIT_FREE || u.side != 2) continue;
    for (const InfantryData& s : u.infantry) squads += s.state != SQUAD_FREE;
    moves += u.orders[0].kind == ORDER_MOVE;
    aiTypes.insert(u.aiType);
  }
  EXPECT_GT(squads, 5);
  EXPECT_GE(moves, 3);
  EXPECT_GE(aiTypes.size(), 3u);
  ExpectOnTheGround();

  // The reinforcements come in on the same map.
  const int before = Count(2);
  ASSERT_EQ(UnitLoad(Path((std::string(name) + "b").c_str(), ".uni").c_str()), 1);
  EXPECT_TRUE(LogLines().empty()) << LogLines()[0];
  EXPECT_GE(Count(2), before + 3);
  ExpectOnTheGround();

  // Drawn from the camera the map load set, and from high above the map.
  BattleState.mode = MODE_SCENE;
  BattleUpdate();
  EXPECT_GT(DistinctColours(Frame(name)), 500);
  const float size = 200.0f * (BlockMap.maxX > BlockMap.maxZ ? BlockMap.maxX : BlockMap.maxZ);
  const float cx = 100.0f * BlockMap.maxX, cz = 100.0f * BlockMap.maxZ, up = 0.8f * size,
              back = 0.5f * size;
  CameraSetNearFar(20, 2.5f * size);
  CameraSetView(cx, 200 + up, cz - back, std::atan2(up, back), 0.0f, 0.0f);
  EXPECT_GT(DistinctColours(Frame(std::string(name) + "_overview")), 500);
  EXPECT_TRUE(LogLines().empty()) << LogLines()[0];
}

INSTANTIATE_TEST_SUITE_P(Missions, SampleBattleFiles,
                         ::testing::Values(SampleMission{"m00", "西岸拠点"},
                                           SampleMission{"m01", "南西基地"},
                                           SampleMission{"m02", "峠口の前哨"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The event that brings the reinforcements uses the entrance scene: the
// camera flies to the first, which appears in its warp, kept as a picture;
// then the window closes, and the scenes end with every unit still made.
TEST_F(SampleBattleFiles, TheReinforcementsComeInTheEntranceScene) {
  StartKit("30 capture " + Picture("m00_entrance") + "\n", 31);
  ASSERT_EQ(BlockLoad("battle\\map\\m00.blo"), 1);
  ASSERT_EQ(UnitLoad("battle\\map\\m00.uni"), 1);
  const int before = Count(2);
  ASSERT_EQ(UnitLoadAct("battle\\map\\m00b.uni"), 1);
  EXPECT_TRUE(LogLines().empty()) << LogLines()[0];
  EXPECT_EQ(Count(2), before + 3);
  EXPECT_EQ(KitFrameCount(), 31);
  EXPECT_EQ(BattleState.mode, MODE_SCENE);
  ExpectOnTheGround();
  EXPECT_EQ(ScriptDriverCaptureFailures(), 0);
}

}  // namespace
