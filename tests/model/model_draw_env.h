// The model draw's headless tests: a started model module in a fresh game
// folder, the device and the kit's 3D state as after start-up, an eye on
// the -z side looking along +z at the origin, and the device's record of
// one ModelDraw.
#pragma once

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/device3d.h"
#include "platform/device3d_record.h"
#include "platform/draw3d.h"
#include "tests/model/model_runtime_env.h"

// The kit's 3D state of a fresh start, as far as the model draw reads it.
inline void Scene3DDefaults() {
  DeviceResetState();
  LightingSet(1);
  LightSetDirectional(0.2f, -0.3f, -0.1f);
  LightSetDiffuse(ColorF{1, 1, 1, 1});
  LightSetSpecular(ColorF{0.5f, 0.5f, 0.5f, 1});
  LightSetAmbient(ColorF{0.3f, 0.3f, 0.3f, 1});
  LightSetEnable(1);
  FogSetMode(FOG_OFF);
  DrawSetAlphaTest(DEVICE_CMP_GREATER, 0);
  CameraSetNearFar(20, 6000);
  CameraSetFov(std::numbers::pi_v<float> / 3);
  CameraSetView(0, 0, -100, 0, 0, 0);
}

class ModelDrawTest : public ModelRuntimeTest {
 protected:
  void SetUp() override {
    ModelRuntimeTest::SetUp();
    Scene3DDefaults();
  }
  void TearDown() override {
    Device3DRecordStop();
    ModelRuntimeTest::TearDown();
  }

  // The device calls of one draw of the instance; every draw it made must
  // have been taken by the device.
  static std::vector<Device3DCall> RecordDraw(int handle, int* result = nullptr) {
    const int64_t before = DeviceStatsGet().draws;
    Device3DRecordStart();
    int r = ModelDraw(handle);
    Device3DRecordStop();
    if (result != nullptr) *result = r;
    std::vector<Device3DCall> calls = Device3DRecordCalls();
    EXPECT_EQ(DeviceStatsGet().draws - before, Draws(calls)) << "a draw the device refused";
    return calls;
  }
  static std::vector<Device3DCall> Named(const std::vector<Device3DCall>& calls,
                                         const std::string& name) {
    std::vector<Device3DCall> out;
    for (const Device3DCall& c : calls) {
      if (c.name == name && !c.byKit) out.push_back(c);
    }
    return out;
  }
  // The draws of a record: from buffers and from memory.
  static int Draws(const std::vector<Device3DCall>& calls) {
    return static_cast<int>(Named(calls, "DeviceDrawIndexed").size() +
                            Named(calls, "DeviceDrawIndexedUP").size());
  }
  // The arguments (or the floats) of the last call of the name before the
  // index-th draw (0 the first draw), or empty.
  static std::vector<double> Before(const std::vector<Device3DCall>& calls, int draw,
                                    const std::string& name) {
    return LastBefore(calls, draw, name, &Device3DCall::args);
  }
  static std::vector<float> ValuesBefore(const std::vector<Device3DCall>& calls, int draw,
                                         const std::string& name) {
    return LastBefore(calls, draw, name, &Device3DCall::values);
  }

 private:
  template <typename T>
  static std::vector<T> LastBefore(const std::vector<Device3DCall>& calls, int draw,
                                   const std::string& name, std::vector<T> Device3DCall::*field) {
    std::vector<T> last;
    int seen = 0;
    for (const Device3DCall& c : calls) {
      if (c.name == "DeviceDrawIndexed" || c.name == "DeviceDrawIndexedUP") {
        if (seen++ == draw) return last;
      } else if (c.name == name && !c.byKit) {
        last = c.*field;
      }
    }
    return {};
  }
};
