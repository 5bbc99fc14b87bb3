// Batched draws on the offscreen driver: lit, textured and highlighted
// cubes and additive boards of many colours and opacities look the same
// drawn one by one with ModelDraw and kept and flushed as a batch, which
// takes one GPU draw command for each group.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "tests/model/model_draw_env.h"
#include "tests/model/model_draw_fixtures.h"
#include "tests/platform/draw2d_frame.h"
#include "tests/support/golden_image.h"
#include "tests/support/temp_dir.h"

namespace {

// Draws one scene twice on the offscreen driver: first with ModelDraw for each model, then with
// ModelDrawBatched and a single ModelBatchFlush. It then compares the two pictures and the GPU
// draw commands each way took. The fixture starts the model module and a default scene with a
// fixed camera. Its teardown deletes every model and checks that no base handles remain. Picture
// paints and flushes a banded background before taking the count, so only the scene's commands are
// counted.
class ModelBatchFrame : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ModelSystemInit();
    Scene3DDefaults();
    CameraSetView(0, 30, -160, 0.2f, 0, 0);
  }
  void TearDown() override {
    ModelDeleteAll();
    EXPECT_EQ(ModelBaseHandleCount(), 0);
    ModelRuntimeHooksSet(nullptr);
    ModelSystemTerm();
  }
  int Load(const Mv1ModelDesc& model, const std::string& name) {
    const std::string file = Mv1Write(model);
    EXPECT_FALSE(file.empty());
    dir_.Write("model/" + name + ".mv1", file);
    // The picture was written at a forward-slash host path, but the model is loaded by a backslash
    // game path.
    return ModelFileLoad(("model\\" + name + ".mv1").c_str());
  }
  void WritePicture(const std::string& hostPath, int w, int h, const std::vector<uint32_t>& argb) {
    dir_.Write(hostPath, "");
    // An empty file is written through dir_ first, then PngWriteFile writes the picture at the
    // same host path.
    ASSERT_TRUE(PngWriteFile((dir_.path() + "/" + hostPath).c_str(), w, h, argb.data()));
  }
  // The picture of the scene drawn one way, and the GPU draw commands the
  // model draws took.
  std::vector<uint32_t> Picture(void (*scene)(int, int, bool), int a, int b, bool batched,
                                int64_t* drawCalls) {
    ScreenClear();
    // Twelve bands 50 rows tall, each a little greener than the one above.
    for (int y = 0; y < 600; y += 50)
      BoxDraw(0, y, 800, y + 50, ColorToScreen(30, 40 + y / 10, 70), 1);
    DrawBatchFlush();
    const int64_t before = DeviceStatsGet().drawCalls;
    scene(a, b, batched);
    if (batched) ModelBatchFlush();
    // The last draws are sent before the count is read.
    DrawBatchFlush();
    BoxDraw(0, 0, 1, 1, 0, 1);
    DrawBatchFlush();
    *drawCalls = DeviceStatsGet().drawCalls - before;
    return ScreenPixels();
  }
  static void Compare(const std::vector<uint32_t>& one, const std::vector<uint32_t>& two, int* lit,
                      int* differing) {
    *lit = *differing = 0;
    for (size_t p = 0; p < one.size(); p++) {
      // A pixel differs when ColourDiff between the two pictures exceeds 6. A pixel is lit when it
      // is more than 30 away from the top-left pixel, which is taken as the background.
      if (ColourDiff(one[p], two[p]) > 6) (*differing)++;
    }
    const uint32_t background = one[0];
    for (uint32_t px : one) *lit += ColourDiff(px, background) > 30 ? 1 : 0;
  }
  TempGameDir dir_;
};

// Five draws of one cube handle, each with its own matrix and material colours set just before it.
// The batched picture matches only if each kept draw holds the settings in force when it was kept.
void Cubes(int cube, int, bool batched) {
  for (int i = 0; i < 5; i++) {
    const float x = -80 + 40 * static_cast<float>(i);
    // Scale by 12, turn about Y, then place along x from -80 to 80 in steps of 40, with every
    // other cube raised by 10.
    ModelSetMatrix(cube, MatrixMultiply(MatrixMultiply(MatrixScale(12, 12, 12),
                                                       MatrixRotateY(0.5f + 0.3f * i)),
                                        MatrixTranslate(x, 10 * static_cast<float>(i % 2), 20)));
    ModelMaterialSetDiffuse(cube, 0, ColorF{1, 0.3f + 0.15f * i, 1 - 0.2f * i, 1});
    ModelMaterialSetSpecular(cube, 0, ColorF{0.6f, 0.6f, 0.6f, 1});
    ModelMaterialSetEmissive(cube, 0, ColorF{0.05f * i, 0, 0, 1});
    if (batched) {
      ModelDrawBatched(cube);
    } else {
      ModelDraw(cube);
    }
  }
}

// Twenty-four draws of one board with the glow image bound as semi-transparent. Each draw has its
// own matrix, emissive colour and blend parameter, which the batch must keep per draw.
void Boards(int board, int image, bool batched) {
  ModelTextureSetGraph(board, 0, image, 1);
  for (int i = 0; i < 24; i++) {
    const float x = -90 + 8 * static_cast<float>(i), y = -20 + 6 * static_cast<float>(i % 5);
    ModelSetMatrix(board,
                   MatrixMultiply(MatrixMultiply(MatrixScale(14, 14, 1), MatrixRotateZ(0.2f * i)),
                                  MatrixTranslate(x, y, static_cast<float>(i))));
    ModelMaterialSetEmissive(board, 0, ColorF{1, 0.1f * static_cast<float>(i % 10), 0.3f, 1});
    // The blend parameter runs from 60 up to 244 in steps of 8.
    ModelMaterialSetBlendParam(board, 0, 60 + 8 * i);
    if (batched) {
      ModelDrawBatched(board);
    } else {
      ModelDraw(board);
    }
  }
}

TEST_F(ModelBatchFrame, LitTexturedCubesLookTheSameAndTakeOneDrawCommand) {
  WritePicture("model/tex/paint.png", 16, 16, CheckerPixels(16, 16, 4, 0xFFE0A040u, 0xFF4060C0u));
  const int cube = Load(FixturePlainCube(), "cube");
  ASSERT_GE(cube, 0);
  LightSetDirectional(0.4f, -0.6f, 0.7f);
  int64_t one = 0, batch = 0;
  const std::vector<uint32_t> a = Picture(Cubes, cube, 0, false, &one);
  const std::vector<uint32_t> b = Picture(Cubes, cube, 0, true, &batch);
  int lit = 0, differing = 0;
  Compare(a, b, &lit, &differing);
  EXPECT_GT(lit, 4000) << "the cubes are on screen";
  EXPECT_LE(differing, lit / 200) << "of " << lit << " pixels";
  // One by one, each cube takes a command of its own; batched, all five share one.
  EXPECT_EQ(one, 5);
  EXPECT_EQ(batch, 1);
}

TEST_F(ModelBatchFrame, AdditiveBoardsOfManyColoursAndOpacitiesLookTheSame) {
  Mv1ModelDesc desc = FixtureBoard(ColorF{0, 0, 0, 1}, 2, 255);
  // The board gets a single texture, glow.png, used as its diffuse layer.
  desc.textures.resize(1);
  desc.textures[0].name = "glow";
  desc.textures[0].colourPath = "glow.png";
  desc.materials[0].diffuseLayers = {Mv1LayerDesc{0, 0}};
  std::vector<uint32_t> glow(32 * 32);
  for (int y = 0; y < 32; y++) {
    for (int x = 0; x < 32; x++) {
      // Alpha falls with squared distance from the centre: d of 0 gives 255, d of 100 gives 155,
      // and d of 256 or more gives 0. The colour is white everywhere.
      const int d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
      glow[static_cast<size_t>(y) * 32 + x] =
          static_cast<uint32_t>(d < 256 ? 255 - d : 0) << 24 | 0xFFFFFF;
    }
  }
  WritePicture("model/glow.png", 32, 32, glow);
  const int board = Load(desc, "board");
  ASSERT_GE(board, 0);
  const int image = ImageLoad("model\\glow.png");
  ASSERT_GE(image, 0);
  int64_t one = 0, batch = 0;
  // Lit with no diffuse or ambient colour: the emissive colour is all there is.
  const std::vector<uint32_t> a = Picture(Boards, board, image, false, &one);
  const std::vector<uint32_t> b = Picture(Boards, board, image, true, &batch);
  int lit = 0, differing = 0;
  Compare(a, b, &lit, &differing);
  EXPECT_GT(lit, 3000);
  EXPECT_LE(differing, lit / 200) << "of " << lit << " pixels";
  EXPECT_EQ(one, 24);
  EXPECT_EQ(batch, 1);
  ImageDelete(image);
}

}  // namespace
