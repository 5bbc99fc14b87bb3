// The map editor from game-tools' own start under the replay script beside
// this file, every module real, in a copy of the sample game folder: a new
// map is shaped with slopes, painted, fenced, saved, loaded back and the
// editor left; then a battle is set up on the saved map with the first
// mission's units and runs, the units standing on the edited ground.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/tool_command.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_main.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/map_file.h"
#include "battle/units/unit.h"
#include "battle/units/unit_file.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/config.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

void CopyGameFolder(const std::string& from, const std::string& to) {
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    if (e.path().filename() == "save") continue;
    fs::copy(e.path(), fs::path(to) / e.path().filename(), fs::copy_options::recursive);
  }
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Headless() {
  KitOptions o;
  o.headless = true;
  o.noAudio = true;
  KitSetOptions(o);
}

TEST(MapEditorReplay, ANewMapIsShapedSavedLoadedBackAndPlayedAsABattleMap) {
  TempGameDir dir;
  CopyGameFolder(GAMEDATA_DIR, dir.path());
  const ToolEntry* tool = ToolFind("map-editor");
  ASSERT_NE(tool, nullptr);
  Headless();
  std::string error;
  ASSERT_TRUE(ScriptDriverStartText(ReadText(SCRIPT_DIR "/map_editor_new_map.replay"), -1, &error))
      << error;
  EXPECT_EQ(ToolRun(*tool), 0);
  ASSERT_TRUE(dir.Exists("battle/map/mine.blo"));
  EXPECT_FALSE(dir.Exists("battle/map/mine.blo.tmp"));
  EXPECT_FALSE(dir.Exists("battle/map/mine.uni")) << "no unit file was saved";

  // A battle on the saved map, with the first mission's units.
  Headless();
  ASSERT_EQ(KitStart(), 0);
  BattleInitOnce();
  BattleSetUp();
  ASSERT_EQ(BlockLoad("battle\\map\\mine.blo"), 1);
  EXPECT_EQ(BlockMap.maxX, 128);
  EXPECT_EQ(BlockMap.maxY, 8);
  EXPECT_EQ(BlockMap.maxZ, 128);
  int raised = 0, slopes = 0, painted = 0, fenced = 0;
  for (int x = 0; x <= 128; x++)
    for (int z = 0; z <= 128; z++) {
      fenced += BlockMap.keepout[x][z];
      for (int y = 1; y <= 8; y++) {
        const int s = BlockMap.shape[x][y][z];
        raised += s == SHAPE_CUBE;
        slopes += s >= 2 && s <= 13;
        painted += s != SHAPE_EMPTY && BlockMap.stnum[x][y][z] == 1;
      }
    }
  EXPECT_GE(raised, 2) << "two cubes, one on the other";
  EXPECT_GE(slopes, 8) << "with slopes and corners around them";
  EXPECT_GT(painted, 0) << "the box of block number 1";
  EXPECT_GT(fenced, 0);
  ASSERT_EQ(UnitLoad("battle\\map\\m00.uni"), 1);
  int units = 0;
  for (const UnitDataRecord& u : UnitData) units += u.state > 0;
  ASSERT_GT(units, 0);
  for (int frame = 0; frame < 120 && MessageStep() == 0; frame++) {
    BattleState.mode = MODE_FREE;
    BattleUpdate();
    ScreenClear();
    BattleDraw();
    ScreenPresent();
  }
  int standing = 0;
  for (const UnitDataRecord& u : UnitData) {
    if (u.state <= 0) continue;
    const Vec3 p = u.body.pos;
    const float ground = BlockGroundHeight(p.x, p.y, p.z);
    standing += std::fabs(p.y - u.body.half.y - ground) < 1.0f;
  }
  EXPECT_EQ(standing, units) << "every unit on the edited ground";
  BattleTearDown();
  KitEnd();
  ConfigDefault();
}

}  // namespace
