// Batched draws on the recording device: draws of shared states collect in
// one device draw per group, groups come out opaque first and in the order
// first kept, each with its own blending, depth and texture; models the
// batch cannot take are drawn at once after what was kept; nothing kept
// outlives a flush or the module.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/model_draw_env.h"
#include "tests/model/model_draw_fixtures.h"
#include "tests/model/model_fixtures.h"

namespace {

// Checks batched drawing on the recording device by reading the device calls a flush makes. It
// counts the indexed draws and their vertices and triangles, and notes which blend factors and
// depth test were in force at each draw. LoadAs writes a fixture model and loads it. DrawStates
// walks a record and tags each draw with the latest blend factors and Z-enable value. Flush
// records only what ModelBatchFlush sends and expects it to return 0.
class ModelBatch : public ModelDrawTest {
 protected:
  int LoadAs(const Mv1ModelDesc& model, const std::string& name) {
    WriteModel(model, "model/" + name + ".mv1");
    return ModelFileLoad(("model\\" + name + ".mv1").c_str());
  }
  // The draws of the record with the blend factors and depth test in force
  // at each: "source/destination z".
  static std::vector<std::string> DrawStates(const std::vector<Device3DCall>& calls) {
    std::vector<std::string> out;
    // Until a setting is seen, each part reads "-".
    std::string blend = "-", z = "-";
    for (const Device3DCall& c : calls) {
      if (c.byKit) continue;
      if (c.name == "DeviceSetBlendFactors") {
        blend = std::to_string(static_cast<int>(c.args[0])) + "/" +
                std::to_string(static_cast<int>(c.args[1]));
      }
      if (c.name == "DeviceSetZEnable") z = std::to_string(static_cast<int>(c.args[0]));
      // Draws from memory and from buffers both count.
      if (c.name == "DeviceDrawIndexedUP" || c.name == "DeviceDrawIndexed")
        out.push_back(blend + " " + z);
    }
    return out;
  }
  static std::vector<Device3DCall> Flush() {
    Device3DRecordStart();
    EXPECT_EQ(ModelBatchFlush(), 0);
    Device3DRecordStop();
    return Device3DRecordCalls();
  }
};

// State strings in DrawStates' form. Alpha blending is source alpha over inverse source alpha;
// additive is source alpha onto one.
const std::string kAlpha =
    std::to_string(DEVICE_BLEND_SRCALPHA) + "/" + std::to_string(DEVICE_BLEND_INVSRCALPHA);
const std::string kAdd =
    std::to_string(DEVICE_BLEND_SRCALPHA) + "/" + std::to_string(DEVICE_BLEND_ONE);

TEST_F(ModelBatch, ManyDrawsOfOneBoardBecomeOneDeviceDrawOfAllTheirTriangles) {
  const int h = LoadAs(FixtureBoard(ColorF{1, 1, 1, 1}, 2, 255), "board");
  ASSERT_GE(h, 0);
  Device3DRecordStart();
  // Forty draws on an 8 by 5 grid, each with its own emissive colour and blend parameter. None of
  // these differences may split the group.
  for (int i = 0; i < 40; i++) {
    ModelSetMatrix(h, MatrixTranslate(static_cast<float>(i % 8) * 3 - 12,
                                      static_cast<float>(i / 8) * 3 - 6, 0));
    ModelMaterialSetEmissive(h, 0, ColorF{0.02f * static_cast<float>(i), 0.5f, 0, 1});
    ModelMaterialSetBlendParam(h, 0, 100 + i);
    ASSERT_EQ(ModelDrawBatched(h), 0);
  }
  Device3DRecordStop();
  EXPECT_TRUE(Device3DRecordNamed("DeviceDrawIndexedUP").empty())
      << "nothing drawn before the flush";
  EXPECT_TRUE(Device3DRecordNamed("DeviceDrawIndexed").empty());
  const std::vector<Device3DCall> calls = Flush();
  const std::vector<Device3DCall> draws = Device3DRecordNamed("DeviceDrawIndexedUP");
  // One draw of 160 vertices and 80 triangles: four vertices and two triangles for each board.
  ASSERT_EQ(draws.size(), 1u);
  // primitive, min index, vertices, triangles, stride
  EXPECT_EQ(draws[0].args,
            (std::vector<double>{DEVICE_PRIM_TRIANGLELIST, 0, 40 * 4, 40 * 2, sizeof(Vertex3D)}));
  EXPECT_EQ(DrawStates(calls), std::vector<std::string>{kAdd + " 1"});
  // The colours are in the vertices: unlit, with a white texture factor.
  const Matrix identity = MatrixIdentity();
  // With the identity as world matrix, each board's own matrix can only be in its vertices.
  EXPECT_EQ(ValuesBefore(calls, 0, "DeviceSetWorldMatrix"),
            std::vector<float>(&identity.m[0][0], &identity.m[0][0] + 16));
  EXPECT_EQ(Before(calls, 0, "DeviceSetLighting"), std::vector<double>{0});
  EXPECT_EQ(Before(calls, 0, "DeviceSetTextureFactor"),
            std::vector<double>{static_cast<double>(0xFFFFFFFFu)});
  Flush();
  EXPECT_TRUE(Device3DRecordNamed("DeviceDrawIndexedUP").empty()) << "a second flush draws nothing";
}

TEST_F(ModelBatch, GroupsComeOutOpaqueFirstThenInTheOrderFirstKept) {
  const int additive = LoadAs(FixtureBoard(ColorF{1, 1, 1, 1}, 2, 255), "additive");
  const int alpha = LoadAs(FixtureBoard(ColorF{1, 1, 1, 1}, 1, 128), "alpha");
  const int opaque = LoadAs(FixtureBoard(ColorF{1, 1, 1, 1}, 1, 255), "opaque");
  ASSERT_GE(additive, 0);
  ASSERT_GE(alpha, 0);
  ASSERT_GE(opaque, 0);
  // Turning off depth test for the alpha board alone gives it a state of its own.
  ModelSetDepthTest(alpha, 0);
  for (int i = 0; i < 3; i++) {
    ModelDrawBatched(additive);
    ModelDrawBatched(alpha);
    ModelDrawBatched(opaque);
  }
  // Opaque comes first, with alpha factors and depth on. Additive and alpha follow in the order
  // first kept, the alpha group with depth off.
  EXPECT_EQ(DrawStates(Flush()),
            (std::vector<std::string>{kAlpha + " 1", kAdd + " 1", kAlpha + " 0"}));
  const std::vector<Device3DCall> draws = Device3DRecordNamed("DeviceDrawIndexedUP");
  ASSERT_EQ(draws.size(), 3u);
  // Each group holds its model's three draws, twelve vertices in all.
  for (const Device3DCall& d : draws) EXPECT_EQ(d.args[2], 3 * 4) << "three boards a group";
  // Another model of the same states joins the group of the first.
  const int again = LoadAs(FixtureBoard(ColorF{0, 1, 0, 1}, 2, 40), "again");
  ModelDrawBatched(additive);
  ModelDrawBatched(again);
  Flush();
  EXPECT_EQ(Device3DRecordNamed("DeviceDrawIndexedUP").size(), 1u);
}

TEST_F(ModelBatch, ABoundImageMakesAGroupOfItsOwn) {
  WritePicture("model/tex/paint.png", 8, 8, Filled(8, 8, 0xFFFFFFFFu));
  const int cube = LoadAs(FixturePlainCube(), "cube");
  ASSERT_GE(cube, 0);
  const int image = ImageFromPixels(8, 8, Filled(8, 8, 0xFF00FF00u).data());
  ASSERT_GE(image, 0);
  ModelDrawBatched(cube);
  // The bound draw sits between two plain ones. The plain draws share a group and the bound one
  // gets its own, so two draws come out.
  ModelTextureSetGraph(cube, 0, image, 0);
  ModelDrawBatched(cube);
  ModelTextureSetGraph(cube, 0, -1, 0);
  ModelDrawBatched(cube);
  Flush();
  const std::vector<Device3DCall> textures = Device3DRecordNamed("DeviceSetTexture");
  EXPECT_EQ(Device3DRecordNamed("DeviceDrawIndexedUP").size(), 2u);
  bool bound = false;
  // Looks for a DeviceSetTexture whose first argument is 0 and whose second is the image.
  for (const Device3DCall& t : textures) bound = bound || (t.args[0] == 0 && t.args[1] == image);
  EXPECT_TRUE(bound);
  ImageDelete(image);
}

TEST_F(ModelBatch, AModelTheBatchCannotTakeIsDrawnAtOnceAfterWhatWasKept) {
  const int board = LoadAs(FixtureBoard(ColorF{1, 1, 1, 1}, 2, 255), "board");
  const int toon = LoadAs(FixtureToonSphere(10, 1, 1.5f), "toon");
  ASSERT_GE(board, 0);
  ASSERT_GE(toon, 0);
  Device3DRecordStart();
  ModelDrawBatched(board);
  ModelDrawBatched(toon);
  Device3DRecordStop();
  const std::vector<Device3DCall>& calls = Device3DRecordCalls();
  // The board's group first (unlit, from memory), then the sphere with its outline.
  int first = -1, sphere = 0;
  for (size_t i = 0; i < calls.size(); i++) {
    const bool draw =
        calls[i].name == "DeviceDrawIndexedUP" || calls[i].name == "DeviceDrawIndexed";
    // The counter named sphere counts every draw, the board's included.
    if (draw && first < 0) first = static_cast<int>(i);
    if (draw) sphere++;
  }
  ASSERT_GE(first, 0);
  // The first draw has four vertices, which is the board.
  EXPECT_EQ(calls[static_cast<size_t>(first)].args[2], 4) << "the board went first";
  EXPECT_GE(sphere, 3) << "the board, the sphere and its outline";
  Flush();
  EXPECT_TRUE(Device3DRecordNamed("DeviceDrawIndexedUP").empty()) << "the toon sphere was not kept";
}

TEST_F(ModelBatch, BoxesOutsideTheViewAreNotKeptAndBadHandlesFail) {
  const int board = LoadAs(FixtureBoard(ColorF{1, 1, 1, 1}, 2, 255), "board");
  ASSERT_GE(board, 0);
  ModelSetMatrix(board, MatrixTranslate(0, 0, -500));  // behind the eye
  // A draw that is not kept still returns 0.
  EXPECT_EQ(ModelDrawBatched(board), 0);
  Flush();
  EXPECT_TRUE(Device3DRecordNamed("DeviceDrawIndexedUP").empty());
  EXPECT_EQ(ModelDrawBatched(-1), -1);
  // A handle offset from a good one fails too.
  EXPECT_EQ(ModelDrawBatched(board + 12345), -1);
}

TEST_F(ModelBatch, WhatWasKeptGoesWithTheModule) {
  const int board = LoadAs(FixtureBoard(ColorF{1, 1, 1, 1}, 2, 255), "board");
  ASSERT_GE(board, 0);
  ModelDrawBatched(board);
  // Deleting the models and restarting the module drops the kept board, so the flush after it
  // draws nothing.
  ModelDeleteAll();
  ModelSystemTerm();
  ModelSystemInit();
  Flush();
  EXPECT_TRUE(Device3DRecordNamed("DeviceDrawIndexedUP").empty());
}

}  // namespace
