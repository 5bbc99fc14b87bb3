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
  for (size_t at = 3; at < draw.values.size(); at += static_cast<size_t>(rowsPerCopy) * 4)
    xs.push_back(draw.values[at]);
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

// The diffuse colour set before each instanced draw of a record.
std::vector<std::vector<float>> DiffuseOfEachDraw(const std::vector<Device3DCall>& calls) {
  std::vector<std::vector<float>> out;
  std::vector<float> material;
  for (const Device3DCall& c : calls) {
    if (c.name == "DeviceSetMaterial" && !c.byKit) material = c.values;
    if (c.name == "DeviceDrawIndexedInstanced")
      out.emplace_back(material.begin(), material.begin() + 4);
  }
  return out;
}

TEST_F(ModelInstancedDraw, CopiesWithMaterialsOfTheirOwnKeepThemAndShareWhenAlikeAgain) {
  const int h = Load(FixtureTwoBoards());
  ASSERT_GE(h, 0);
  const int blue = ModelDuplicate(h);
  ModelSetMatrix(blue, MatrixTranslate(100, 0, 0));
  ModelMaterialSetDiffuse(blue, 0, ColorF{0, 0, 1, 1});
  auto keepBoth = [&] {
    EXPECT_EQ(ModelDrawInstanced(h), 0);
    EXPECT_EQ(ModelDrawInstanced(blue), 0);
    Device3DRecordStart();
    EXPECT_EQ(ModelInstancedFlush(), 0);
    Device3DRecordStop();
    return Device3DRecordCalls();
  };
  // The first board apart (its own colour, then blue), the second shared.
  std::vector<Device3DCall> calls = keepBoth();
  std::vector<std::vector<float>> colours = DiffuseOfEachDraw(calls);
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_NE(colours[0], (std::vector<float>{0, 0, 1, 1}));
  EXPECT_EQ(colours[1], (std::vector<float>{0, 0, 1, 1}));
  // The first made blue too: alike again, one draw a board.
  ModelMaterialSetDiffuse(h, 0, ColorF{0, 0, 1, 1});
  calls = keepBoth();
  colours = DiffuseOfEachDraw(calls);
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[0], (std::vector<float>{0, 0, 1, 1}));
  EXPECT_EQ(CopiesAt(Named(calls, "DeviceDrawIndexedInstanced")[0], 3),
            (std::vector<float>{0, 100}));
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
