// The model-demo screen headless under a script: it loads its five models,
// draws them every frame on both roads (an arm skinned from buffers, the
// same arm and the toon sphere from memory, the sphere's outline, the
// additive board) and ends on Escape.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/demo/model_demo.h"
#include "model/model_handle.h"
#include "platform/device3d.h"
#include "platform/device3d_record.h"
#include "platform/kit.h"
#include "platform/script_driver.h"

namespace {

int Count(const std::vector<Device3DCall>& calls, bool (*match)(const Device3DCall&)) {
  int n = 0;
  for (const Device3DCall& c : calls) n += match(c) ? 1 : 0;
  return n;
}

TEST(ModelDemo, DrawsItsModelsEveryFrameAndEndsOnEscape) {
  KitOptions o;
  o.headless = true;
  o.noAudio = true;
  KitSetOptions(o);
  ASSERT_TRUE(ScriptDriverStartText("30 key down 1\n32 key up 1\n", 600));
  Device3DRecordStart();
  EXPECT_EQ(ModelDemoScreen(), 0);
  Device3DRecordStop();
  const std::vector<Device3DCall>& calls = Device3DRecordCalls();
  EXPECT_EQ(ModelSystemIsStarted(), 0);
  // Five models a frame for the 30 frames before Escape.
  EXPECT_EQ(Count(calls, [](const Device3DCall& c) { return c.name == "SceneBegin"; }), 5 * 30);
  // The arm's four- and eight-bone lists on the card.
  EXPECT_GT(Count(calls,
                  [](const Device3DCall& c) {
                    return c.name == "VertexShaderSelect" && c.args[0] >= 0 &&
                           static_cast<int>(c.args[0]) / 8192 % 3 == 2;
                  }),
            0);
  // The second arm and the toon sphere from memory, the outline through the outline slot.
  EXPECT_EQ(Count(calls, [](const Device3DCall& c) { return c.name == "DeviceDrawIndexedUP"; }),
            2 * 30);
  EXPECT_GT(Count(calls,
                  [](const Device3DCall& c) {
                    return c.name == "VertexShaderSelect" &&
                           static_cast<int>(c.args[0]) / 24576 == 2;
                  }),
            0);
  // The additive board.
  EXPECT_GT(Count(calls,
                  [](const Device3DCall& c) {
                    return c.name == "DeviceSetBlendFactors" &&
                           c.args == std::vector<double>{DEVICE_BLEND_SRCALPHA, DEVICE_BLEND_ONE};
                  }),
            0);
}

}  // namespace
