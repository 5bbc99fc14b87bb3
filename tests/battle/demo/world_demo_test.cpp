// The world-demo screen under a script on the offscreen driver, in the
// sample game folder: it draws the map from its buffers and every unit the
// player can see each frame, ends on Escape, and its frames are captured
// beside the build's game folder (build/<preset>/world_demo_*.png) for a
// person to look at: the keep-out river red in one, grey in the other.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/demo/world_demo.h"
#include "model/model_handle.h"
#include "platform/device3d_record.h"
#include "platform/draw_record.h"
#include "platform/kit.h"
#include "platform/script_driver.h"

namespace {

namespace fs = std::filesystem;

int RedPixels(const std::vector<uint32_t>& px) {
  int n = 0;
  // At night the river is a dim red: red well above green and blue.
  for (uint32_t c : px) {
    const int r = static_cast<int>(c >> 16 & 255), g = static_cast<int>(c >> 8 & 255),
              b = static_cast<int>(c & 255);
    n += r > 2 * g + 20 && r > 2 * b + 20;
  }
  return n;
}

TEST(WorldDemo, DrawsTheWorldEveryFrameAndEndsOnEscape) {
  const fs::path before = fs::current_path();
  fs::current_path(GAMEDATA_DIR);
  const std::string red = std::string(GAMEDATA_DIR) + "/../world_demo_red.png";
  const std::string grey = std::string(GAMEDATA_DIR) + "/../world_demo_grey.png";
  KitOptions o;
  o.noAudio = true;
  KitSetOptions(o);
  ASSERT_TRUE(ScriptDriverStartText(
      "40 capture " + red + "\n70 capture " + grey + "\n80 key down 1\n82 key up 1\n", 600));
  Device3DRecordStart();
  DrawRecordStart();
  EXPECT_EQ(WorldDemoScreen(), 0);
  DrawRecordStop();
  Device3DRecordStop();
  fs::current_path(before);
  EXPECT_EQ(ScriptDriverCaptureFailures(), 0);
  EXPECT_EQ(ModelSystemIsStarted(), 0);

  // 80 frames before Escape: at most seven units a frame (the eighth stands
  // in the fog; one may pass out of the circling view), and the map in a
  // few draws from its buffers.
  const int frames = 80;
  const int models = static_cast<int>(Device3DRecordNamed("SceneBegin").size());
  EXPECT_LE(models, 7 * frames);
  EXPECT_GE(models, 6 * frames);
  const int buffers = static_cast<int>(Device3DRecordNamed("TrianglesDraw3DBuffer").size());
  EXPECT_GT(buffers, 4 * frames);
  EXPECT_LE(buffers, 24 * frames);
  // Bars: each of the seven units seen has an HP bar, and the own ones a morale bar.
  int boxes = 0;
  for (const DrawCall& c : DrawRecordCalls()) boxes += c.name == "BoxDraw";
  EXPECT_GE(boxes, (6 * 2 + 3 * 2) * frames);

  std::vector<uint32_t> a, b;
  int w = 0, h = 0;
  ASSERT_TRUE(PngReadFile(red.c_str(), &w, &h, &a));
  ASSERT_TRUE(PngReadFile(grey.c_str(), &w, &h, &b));
  EXPECT_GT(RedPixels(a), RedPixels(b) + 1000) << "the river blinks";
}

}  // namespace
