// The effect-demo screen: headless under a script it keeps every kind of
// effect the presets make alive over its first frames, draws the table
// each frame through the batch and ends on Escape; on the offscreen driver
// a captured frame shows the effects over the floor.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "battle/demo/effect_demo.h"
#include "battle/driver/battle_main.h"
#include "battle/effects/effect.h"
#include "model/model.h"
#include "model/model_handle.h"
#include "platform/device3d.h"
#include "platform/device3d_record.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "tests/battle/support/effect_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

int Count(const std::vector<Device3DCall>& calls, const std::string& name) {
  int n = 0;
  for (const Device3DCall& c : calls) n += c.name == name && !c.byKit ? 1 : 0;
  return n;
}

TEST(EffectDemo, KeepsEveryKindOfEffectGoingAndDrawsTheTableEachFrame) {
  KitOptions o;
  o.headless = true;
  o.noAudio = true;
  KitSetOptions(o);
  ASSERT_EQ(KitStart(), 0);
  ModelSystemInit();
  {
    TempGameDir dir;
    ASSERT_TRUE(EffectAssetsWrite(dir.path()));
    BattleInitOnce();
    ASSERT_EQ(EffectBaseLoad(), 1);
    std::set<int> seen;
    int most = 0;
    for (int frame = 0; frame < 200; frame++) {
      EffectDemoFrame(frame);
      int live = 0;
      for (const EffectDataRecord& e : EffectData) {
        if (e.life == 0) continue;
        seen.insert(e.type);
        live++;
      }
      most = live > most ? live : most;
    }
    // Every type a preset makes.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 101, 201, 301, 402, 501, 601, 701, 801, 901, 1001, 1101,
                                   1201, 1301, 1401, 1501}));
    EXPECT_GT(most, 100);
    EXPECT_LT(most, EFFECT_COUNT) << "the demo never fills the table";
    EffectBaseDelete();
    BattleInitOnce();
  }
  ModelSystemTerm();
  KitEnd();
}

TEST(EffectDemo, RunsUnderAScriptUntilEscape) {
  KitOptions o;
  o.headless = true;
  o.noAudio = true;
  KitSetOptions(o);
  ASSERT_TRUE(ScriptDriverStartText("30 key down 1\n32 key up 1\n", 600));
  Device3DRecordStart();
  EXPECT_EQ(EffectDemoScreen(), 0);
  Device3DRecordStop();
  const std::vector<Device3DCall>& calls = Device3DRecordCalls();
  EXPECT_EQ(ModelSystemIsStarted(), 0);
  // The floor (and, from the first large explosion on, the rays) each frame.
  EXPECT_GE(Count(calls, "TrianglesDraw3D"), 30);
  // The batched effects: a handful of groups a frame, never one a row.
  const int batched = Count(calls, "DeviceDrawIndexedUP");
  EXPECT_GE(batched, 30);
  EXPECT_LE(batched, 30 * 20);
}

TEST(EffectDemo, ACapturedFrameShowsTheEffectsOverTheFloor) {
  TempGameDir out;
  const std::string shot = out.path() + "/effect_demo.png";
  KitOptions o;
  o.noAudio = true;
  KitSetOptions(o);
  ASSERT_TRUE(ScriptDriverStartText("70 capture " + shot + "\n72 key down 1\n74 key up 1\n", 600));
  ASSERT_EQ(EffectDemoScreen(), 0);
  ASSERT_EQ(ScriptDriverCaptureFailures(), 0);
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(PngReadFile(shot.c_str(), &w, &h, &px));
  ASSERT_EQ(w, 800);
  // Fire and flashes: many warm, bright pixels; the floor: many green ones.
  int bright = 0, floor = 0;
  for (uint32_t c : px) {
    const int r = static_cast<int>(c >> 16 & 255), g = static_cast<int>(c >> 8 & 255),
              b = static_cast<int>(c & 255);
    bright += r > 200 && g > 120 ? 1 : 0;
    floor += g > r + 15 && g > b + 15 ? 1 : 0;
  }
  EXPECT_GT(bright, 2000);
  EXPECT_GT(floor, 20000);
  if (const char* keep = std::getenv("EFFECT_DEMO_SHOT")) {
    std::vector<uint32_t> copy = px;
    PngWriteFile(keep, w, h, copy.data());
  }
}

}  // namespace
