// A crowd of the sample game's tanks and squads drawn into a real frame on
// the offscreen driver: UnitDrawAll keeps every model with its pose and
// draws each list once for all the copies that share its states, and the
// frame looks as the same crowd drawn copy by copy.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/core/anim_slot.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_main.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_draw.h"
#include "model/model.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/battle_tables.h"
#include "shell/ui/game_startup.h"
#include "shell/ui/system_graph.h"
#include "tests/battle/support/map_builder.h"
#include "tests/shell/shell_test_support.h"

namespace {

constexpr float kFront = 16.5f * 200.0f;

class UnitCrowdFrame : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previous_ = cwd;
    ASSERT_EQ(chdir(GAMEDATA_DIR), 0);
    KitOptions o;
    o.virtualClock = true;
    o.noAudio = true;
    KitSetOptions(o);
    DisplaySetMode(800, 600, 32, 60);
    WindowSetMode(1);
    ASSERT_EQ(KitStart(), 0);
    started_ = true;
    ModelSystemInit();
    DrawDefaults();
    SystemGraphLoad();
    DataTablesLoad();
    BattleInitOnce();
    BattleSetUp();
    MapBuilder(33, 3, 33).Floor();
    for (int x = 0; x < MAP_SIZE_X; x++) {
      for (int z = 0; z < MAP_SIZE_Z; z++) BlockMap.visible[x][z] = 1;
    }
    CameraSetNearFar(20, 6000);
    CameraSetView(kFront, 1400, kFront - 1700, 0.62f, 0.0f, 0.0f);
    LightSetDirectional(0.35f, -0.8f, 0.45f);
    ErrorLogClear();
  }
  void TearDown() override {
    if (started_) {
      PointedClear();
      BattleTearDown();
      BattleInitOnce();
      ModelSystemTerm();
      KitEnd();
    }
    ASSERT_EQ(chdir(previous_.c_str()), 0);
    ReportingTest::TearDown();
  }

  // Two lines of tanks of every sample model with their squads, facing
  // each other, turned and posed apart.
  static void Crowd() {
    for (int row = 0; row < 12; row++) UnitStatus[row].infantryMax = 7;
    for (int i = 0; i < 24; i++) {
      const int side = i % 2 ? 2 : 1;
      UnitDataRecord* u = UnitSet(i % 12);
      ASSERT_NE(u, nullptr);
      const float x = kFront - 1200 + static_cast<float>(i / 2) * 220.0f;
      UnitSetPos(u, x, 200, kFront + (side == 1 ? -300.0f : 300.0f));
      u->side = side;
      u->lowerYaw = u->upperYaw = u->facing = side == 1 ? 0.2f * static_cast<float>(i % 5) : 3.1f;
      if (i % 3 == 0) {
        u->action = ACTION_AIM;  // the upper body turned toward the weapon
        u->upperYaw = u->lowerYaw + 0.8f;
      }
      for (int s = 0; s < UNIT_SQUADS; s++) {
        const int slot = InfantrySet(u, side == 1 ? s % 4 : 4 + s % 4);
        ASSERT_GE(slot, 0);
        InfantryData* q = &u->infantry[slot];
        q->body.pos = Vec3{x - 120 + static_cast<float>(s % 4) * 80, 200,
                           u->body.pos.z + (s < 4 ? -90.0f : 90.0f)};
        q->yaw = 0.4f * static_cast<float>(s);
        // Walking at different points of the stride.
        ASSERT_GE(MASetName(q->model, &q->anim, &q->animPrev, "walk", 0, 1.0f, 0.0f, 1.0f), 0);
        MAUpdate(q->model, &q->anim, &q->animPrev);
        ModelAnimSetTime(q->model, q->anim.attach, static_cast<float>((i * 8 + s) % 30));
      }
    }
    // One unit glows as the pointed one.
    PointedThing.kind = POINTED_UNIT;
    PointedThing.unit = 4;
  }
  // The frame and its GPU draw commands.
  static std::vector<uint32_t> Picture(bool instanced, int64_t* drawCalls) {
    DrawSetBlend(0, 255);
    ScreenClear();
    BoxDraw(0, 0, 800, 600, ColorToScreen(40, 50, 70), 1);
    DrawBatchFlush();
    const int64_t before = DeviceStatsGet().drawCalls;
    if (instanced) {
      UnitDrawAll();
    } else {
      for (UnitDataRecord& u : UnitData) {
        if (u.state == UNIT_FREE) continue;
        UnitDraw(&u);
        for (InfantryData& q : u.infantry) InfantryDraw(&q);
      }
      ModelBatchFlush();
    }
    DrawSetBlend(0, 255);
    BoxDraw(0, 0, 1, 1, ColorToScreen(40, 50, 70), 1);
    DrawBatchFlush();
    *drawCalls = DeviceStatsGet().drawCalls - before;
    std::vector<uint32_t> px;
    EXPECT_TRUE(ScreenReadPixels(&px));
    ScreenPresent();
    return px;
  }
  static int Diff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8)
      d = std::max(d, std::abs(static_cast<int>(a >> s & 255) - static_cast<int>(b >> s & 255)));
    return d;
  }

  std::string previous_;
  bool started_ = false;
};

TEST_F(UnitCrowdFrame, TanksAndSquadsDrawnTogetherLookAsDrawnCopyByCopy) {
  Crowd();
  int64_t copyByCopy = 0, together = 0;
  const std::vector<uint32_t> one = Picture(false, &copyByCopy);
  const std::vector<uint32_t> all = Picture(true, &together);
  const std::string path = std::string(GAMEDATA_DIR) + "/../unit_crowd_draw.png";
  EXPECT_TRUE(PngWriteFile(path.c_str(), 800, 600, all.data()));
  // The meshes of one material of a model merged and drawn once for all
  // its copies (two tanks and a dozen squads a model here; the pointed
  // unit's glowing copies apart), against one draw a list a copy.
  EXPECT_GT(copyByCopy, 2000);
  EXPECT_LT(together * 20, copyByCopy) << together;
  int lit = 0, differing = 0;
  for (size_t p = 0; p < one.size(); p++) {
    lit += Diff(one[p], 0xFF283246u) > 20 ? 1 : 0;
    differing += Diff(one[p], all[p]) > 4 ? 1 : 0;
  }
  EXPECT_GT(lit, 20000) << "the crowd is on screen";
  EXPECT_LE(differing, lit / 500) << "of " << lit << " pixels";
  EXPECT_TRUE(LogLines().empty()) << LogLines()[0];
}

}  // namespace
