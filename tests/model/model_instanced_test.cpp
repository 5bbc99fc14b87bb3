// ModelDrawInstanced and ModelInstancedFlush on the recording device: a
// copy is drawn where it stood when it was kept, copies alike share a draw
// a list, the meshes of one material are merged into one draw, and what
// the instanced draw cannot take is drawn at once.

#include <gtest/gtest.h>

#include <vector>

#include "tests/model/model_draw_env.h"
#include "tests/model/model_draw_fixtures.h"

namespace {

using ModelInstancedDraw = ModelDrawTest;

std::vector<Device3DCall> RecordFlush() {
  Device3DRecordStart();
  EXPECT_EQ(ModelInstancedFlush(), 0);
  Device3DRecordStop();
  return Device3DRecordNamed("DeviceDrawIndexedInstanced");
}

// The x of each copy's first world row set in an instanced draw.
std::vector<float> CopiesAt(const Device3DCall& draw, int rowsPerCopy) {
  std::vector<float> xs;
  for (size_t at = 3; at < draw.values.size(); at += static_cast<size_t>(rowsPerCopy) * 4) xs.push_back(draw.values[at]);
  return xs;
}

TEST_F(ModelInstancedDraw, CopiesAreDrawnWhereTheyStoodWhenKeptAndAlikeShareADraw) {
  const int h = Load(FixtureTwoBoards());
  ASSERT_GE(h, 0);
  const int dimmed = ModelDuplicate(h);
  // One handle kept at two places, as the battle's shared effect models are.
  ModelSetMatrix(h, MatrixTranslate(-20, 0, 0));
  EXPECT_EQ(ModelDrawInstanced(h), 0);
  ModelSetMatrix(h, MatrixTranslate(20, 0, 0));
  EXPECT_EQ(ModelDrawInstanced(h), 0);
  ModelSetDiffuseScale(dimmed, ColorF{0.5f, 0.5f, 0.5f, 1});
  EXPECT_EQ(ModelDrawInstanced(dimmed), 0);
  const int64_t before = DeviceStatsGet().draws;
  const std::vector<Device3DCall> draws = RecordFlush();
  // The left board for the two alike, then for the dimmed one; the right board the same way.
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_EQ(DeviceStatsGet().draws - before, 4) << "a draw the device refused";
  EXPECT_EQ(CopiesAt(draws[0], 3), (std::vector<float>{-20, 20}));
  EXPECT_EQ(CopiesAt(draws[1], 3), (std::vector<float>{0}));
  EXPECT_EQ(CopiesAt(draws[2], 3), (std::vector<float>{-10, 30}));
  EXPECT_EQ(CopiesAt(draws[3], 3), (std::vector<float>{10}));
  // What was kept is gone.
  EXPECT_TRUE(RecordFlush().empty());
}

TEST_F(ModelInstancedDraw, MeshesOfOneMaterialGoInOneDrawWithTheirFramesAsBones) {
  Mv1ModelDesc model = FixtureTwoBoards();
  model.meshes[1].material = 0;
  const int h = Load(model);
  ASSERT_GE(h, 0);
  const int other = ModelDuplicate(h);
  ModelSetMatrix(other, MatrixTranslate(100, 0, 0));
  EXPECT_EQ(ModelDrawInstanced(h), 0);
  EXPECT_EQ(ModelDrawInstanced(other), 0);
  const std::vector<Device3DCall> draws = RecordFlush();
  ASSERT_EQ(draws.size(), 1u);
  // Two frames, three rows each, a copy: the boards at 0 and 10, then at 100 and 110.
  EXPECT_EQ(draws[0].args[5], 6);
  EXPECT_EQ(draws[0].args[6], 2);
  EXPECT_EQ(CopiesAt(draws[0], 3), (std::vector<float>{0, 10, 100, 110}));
}

TEST_F(ModelInstancedDraw, WhatTheInstancedDrawCannotTakeIsDrawnAtOnce) {
  const int toon = Load(FixtureToonSphere(10, 1, 1));
  ASSERT_GE(toon, 0);
  Device3DRecordStart();
  EXPECT_EQ(ModelDrawInstanced(toon), 0);
  Device3DRecordStop();
  EXPECT_GT(Draws(Device3DRecordCalls()), 0);
  EXPECT_TRUE(RecordFlush().empty());
  EXPECT_EQ(ModelDrawInstanced(-5), -1);
}

}  // namespace
