// Cut-ins on the sample game folder's map and tanks, drawn into real frames
// on the offscreen driver: the flame thrower's walker seen from the side
// the sun does not reach keeps its colours, and the armour deploy's cannon
// blast does not close its smoke round the camera. The frames are written
// beside the build's game folder (build/<preset>/cutin_*.png) for a person
// to look at.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_main.h"
#include "battle/mission/battle_clock.h"
#include "battle/specials/special_scene.h"
#include "battle/specials/special_weapon.h"
#include "battle/terrain/map_file.h"
#include "battle/units/unit.h"
#include "battle/units/unit_draw.h"
#include "model/model.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/battle_tables.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "tests/battle/support/sample_battle_kit.h"
#include "tests/shell/shell_test_support.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr int kFlameWalker = 3;  // the sample unit type whose special is the flame thrower
constexpr int kDeployTank = 0;   // the one with the armour deploy
constexpr int kArmourDeploy = 3;
constexpr int kBlastFrame = 180;  // the cannon scene's shot, counted from the firing

class CutInFrames : public SampleBattleKit {
 protected:
  void SetUp() override {
    SampleBattleKit::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartKit(""));
    InputDefaults();
    ASSERT_EQ(BlockLoad("battle\\map\\m00.blo"), 1);
    TimeDispSet(12, 0);  // the sun from +z, its light along -z and down
    ErrorLogClear();
  }
  static std::string Picture(const std::string& name) {
    return SampleBattleKit::Picture("cutin_" + name);
  }
  static UnitDataRecord* Own(int type) {
    UnitDataRecord* u = UnitSet(type);
    if (u == nullptr) return nullptr;
    u->side = 1;
    UnitSetPos(u, 1500, 1000, 2900);
    return u;
  }
};

int Byte(float v) { return static_cast<int>(v * 255.0f + 0.5f); }
int Channel(uint32_t p, int shift) { return static_cast<int>(p >> shift & 255); }

// The flame thrower's camera circles the walker at 400 while it fires; on
// the walker's side away from the sun only the light's ambient colour
// lights it, and the battle makes every unit material's ambient colour
// white: an untextured part then shows the ambient grey itself, whatever
// its colour, and the walker reads as a grey cut-out.
TEST_F(CutInFrames, TheFlameWalkerKeepsItsColoursOnItsSunlessSide) {
  UnitDataRecord* u = Own(kFlameWalker);
  ASSERT_NE(u, nullptr);
  BattleState.mode = MODE_CUT_IN;
  LightUpdate();
  LightsApply();
  DeviceLight light{};
  ASSERT_EQ(DeviceGetLight(0, &light), 1);
  ASSERT_LT(light.direction.z, 0.0f);
  const int grey[3] = {Byte(light.ambient.r), Byte(light.ambient.g), Byte(light.ambient.b)};
  // Facing -2.5132737 the camera of the firing phase looks along +z at the
  // walker's sunless side; the others see it lit from a side or from behind.
  for (int quarter = 0; quarter < 4; quarter++) {
    const float facing = -2.5132737f + static_cast<float>(quarter) * kPi / 2;
    u->facing = u->moveYaw = u->upperYaw = u->lowerYaw = facing;
    SceneCameraSnap(u, -3.7699104f, 0.0942478f, 0.1570796f, 400);
    ScreenClear();
    UnitDraw(u);
    ModelBatchFlush();
    std::vector<uint32_t> px;
    ASSERT_TRUE(ScreenReadPixels(&px));
    const uint32_t background = px[0];
    int drawn = 0, flat = 0;
    for (uint32_t p : px) {
      if (p == background) continue;
      drawn++;
      const int d[3] = {Channel(p, 16) - grey[0], Channel(p, 8) - grey[1], Channel(p, 0) - grey[2]};
      flat += std::abs(d[0]) <= 2 && std::abs(d[1]) <= 2 && std::abs(d[2]) <= 2;
    }
    EXPECT_TRUE(PngWriteFile(Picture("flame_walker_" + std::to_string(quarter)).c_str(), 800, 600,
                             px.data()));
    ASSERT_GT(drawn, 5000) << facing;  // the walker is in the frame, some 100 pixels high
    EXPECT_LT(flat, drawn / 10) << facing << ": " << flat << " of " << drawn;
    ScreenPresent();
  }
}

// The armour deploy fires the main gun in the cannon scene; its blast smoke
// grows some twentyfold while it drifts back past the gun, and the camera
// stands 500 behind the tank: the smoke stays a cloud before it and never
// becomes a bright shell round it.
TEST_F(CutInFrames, TheArmourDeployBlastLeavesTheViewClear) {
  UnitDataRecord* u = Own(kDeployTank);
  ASSERT_NE(u, nullptr);
  ASSERT_EQ(UnitStatus[kDeployTank].specials[1], kArmourDeploy);
  u->morale = 100;
  u->special = kArmourDeploy;
  const int64_t start = KitFrameCount();
  const int after[] = {10, 20, 40, 60};
  for (int k : after) {
    ScriptEvent e;
    e.frame = start + kBlastFrame + k;
    e.kind = ScriptEvent::Capture;
    e.text = Picture("armour_deploy_" + std::to_string(k));
    ScriptDriverAdd(e);
  }
  EXPECT_EQ(UnitSpecial(u), 1);
  EXPECT_EQ(ScriptDriverCaptureFailures(), 0);
  for (int k : after) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    ASSERT_TRUE(PngReadFile(Picture("armour_deploy_" + std::to_string(k)).c_str(), &w, &h, &px));
    ASSERT_EQ(w * h, 800 * 600);
    // Between the letterbox bands.
    int white = 0, all = 0;
    for (int y = 60; y < 480; y++) {
      for (int x = 0; x < 800; x++) {
        const uint32_t p = px[static_cast<size_t>(y) * 800 + x];
        white += Channel(p, 16) > 235 && Channel(p, 8) > 235 && Channel(p, 0) > 235;
        all++;
      }
    }
    EXPECT_LT(white, all / 20) << k << " frames after the shot";
  }
}

}  // namespace
