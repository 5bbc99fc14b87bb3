// The runtime tests' set-up: a started model module in a fresh game folder,
// models written there with the MV1 writer and loaded through the file
// layer, and texture pictures written beside them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/model_instance.h"
#include "model/model_runtime.h"
#include "model/mv1_writer.h"
#include "platform/script_driver.h"
#include "tests/model/model_test_env.h"
#include "tests/support/temp_dir.h"

class ModelRuntimeTest : public ModelTest {
 protected:
  void TearDown() override {
    ModelDeleteAll();
    ModelTest::TearDown();
  }

  // Writes the model at a host path of the game folder ('/' between names).
  void WriteModel(const Mv1ModelDesc& model, const std::string& hostPath) {
    std::string file = Mv1Write(model);
    ASSERT_FALSE(file.empty()) << "the writer refused the model";
    dir_.Write(hostPath, file);
  }
  // Writes the model as model/m.mv1 and loads it as model\m.mv1.
  int Load(const Mv1ModelDesc& model) {
    WriteModel(model, "model/m.mv1");
    return ModelFileLoad("model\\m.mv1");
  }
  // A PNG of ARGB pixels (top row first) at a host path of the game folder.
  void WritePicture(const std::string& hostPath, int w, int h, const std::vector<uint32_t>& argb) {
    dir_.Write(hostPath, "");
    ASSERT_TRUE(PngWriteFile((dir_.path() + "/" + hostPath).c_str(), w, h, argb.data()));
  }
  static std::vector<uint32_t> Filled(int w, int h, uint32_t argb) {
    return std::vector<uint32_t>(static_cast<size_t>(w) * h, argb);
  }

  static ModelInstance* In(int handle) { return ModelInstanceGet(handle); }

  TempGameDir dir_;
};

// Pixels of an image handle (empty for a bad one).
inline std::vector<uint32_t> ImagePixels(int image, int* w = nullptr, int* h = nullptr) {
  int iw = 0, ih = 0;
  if (ImageGetSize(image, &iw, &ih) != 0) return {};
  std::vector<uint32_t> px(static_cast<size_t>(iw) * ih);
  if (!ImageReadPixels(image, &iw, &ih, px.data(), static_cast<int>(px.size()))) return {};
  if (w) *w = iw;
  if (h) *h = ih;
  return px;
}
