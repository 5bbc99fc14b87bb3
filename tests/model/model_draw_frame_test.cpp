// Rendered frames of models on the offscreen driver: an unlit and a lit
// textured cube and toon spheres of both kinds against their goldens, the
// animated arm skinned on the graphics card and on the processor giving one
// picture, an additive board
// over a background, depth write off, and back faces culled by the mesh's
// cull mode.

#include <gtest/gtest.h>

#include <cstdlib>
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

// Runs the model module on the offscreen driver so the tests can read back real pixels, not only
// device calls.
class ModelDrawFrame : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ModelSystemInit();
    Scene3DDefaults();
  }
  void TearDown() override {
    // Every instance is deleted before the module stops, so no base handle must be left.
    ModelDeleteAll();
    EXPECT_EQ(ModelBaseHandleCount(), 0);
    ModelRuntimeHooksSet(nullptr);
    ModelSystemTerm();
  }
  int Load(const Mv1ModelDesc& model, const std::string& name = "m") {
    const std::string file = Mv1Write(model);
    EXPECT_FALSE(file.empty());
    dir_.Write("model/" + name + ".mv1", file);
    // The file is written with a forward slash under the temp game folder and loaded by the kit's
    // backslash path.
    return ModelFileLoad(("model\\" + name + ".mv1").c_str());
  }
  void WritePicture(const std::string& hostPath, int w, int h, const std::vector<uint32_t>& argb) {
    // The empty write places the file under the game folder before the PNG is written over it at
    // the host path.
    dir_.Write(hostPath, "");
    ASSERT_TRUE(PngWriteFile((dir_.path() + "/" + hostPath).c_str(), w, h, argb.data()));
  }
  static ::testing::AssertionResult MatchesGolden(const std::string& name, GoldenRegion region) {
    return MatchesGoldenIn("tests/model/golden", name, region, 8, 40);
  }
  TempGameDir dir_;
};

// A board of vertex colour `colour` (lighting off draws the vertex colours).
Mv1ModelDesc ColouredBoard(uint32_t colour, int blendMode, int blendParam = 255) {
  Mv1ModelDesc board = FixtureBoard(ColorF{1, 1, 1, 1}, blendMode, blendParam);
  // With useVertexDiffuse the vertex colour replaces the material's diffuse, and with lighting off
  // that colour is drawn as it is.
  board.meshes[0].useVertexDiffuse = true;
  for (Mv1MeshVertexDesc& v : board.meshes[0].vertices) v.diffuse = colour;
  return board;
}

TEST_F(ModelDrawFrame, ATexturedCubeUnlitAndLit) {
  // The cube's material names "tex\\paint.png", so the checker is written there next to the model
  // file.
  WritePicture("model/tex/paint.png", 16, 16, CheckerPixels(16, 16, 4, 0xFFE0A040u, 0xFF4060C0u));
  const int h = Load(FixturePlainCube());
  ASSERT_GE(h, 0);
  ModelSetMatrix(h, MatrixMultiply(MatrixMultiply(MatrixScale(12, 12, 12), MatrixRotateY(0.6f)),
                                   MatrixRotateX(0.4f)));
  struct Case {
    const char* golden;
    int lighting;
  } cases[] = {{"cube_unlit", 0}, {"cube_lit", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    ScreenClear();
    // Both cases draw the same instance; only the lighting switch differs between the two goldens.
    LightingSet(c.lighting);
    LightSetDirectional(0.5f, -0.5f, 1.0f);
    ASSERT_EQ(ModelDraw(h), 0);
    EXPECT_TRUE(MatchesGolden(c.golden, {300, 200, 200, 200}));
  }
}

TEST_F(ModelDrawFrame, TheArmSkinnedOnTheCardAndOnTheProcessorLooksTheSame) {
  const int onBuffers = Load(FixtureArmOnBuffers(), "buffers");
  const int onProcessor = Load(FixtureArmOnProcessor(), "processor");
  ASSERT_GE(onBuffers, 0);
  ASSERT_GE(onProcessor, 0);
  LightSetDirectional(0.3f, -0.4f, 1.0f);
  std::vector<uint32_t> pictures[2];
  const int handles[2] = {onBuffers, onProcessor};
  for (int i = 0; i < 2; i++) {
    const int h = handles[i];
    const int slot = ModelAnimAttach(h, 0, -1, 0);
    ASSERT_GE(slot, 0);
    // Both arms are posed at time 20 with the same matrix so that their pictures can be compared
    // pixel by pixel.
    ModelAnimSetTime(h, slot, 20.0f);
    ModelSetMatrix(h, MatrixMultiply(MatrixScale(8, 8, 8), MatrixTranslate(-30, -10, 0)));
    ScreenClear();
    ASSERT_EQ(ModelDraw(h), 0);
    pictures[i] = ScreenPixels();
    if (i == 0) {
      EXPECT_TRUE(MatchesGolden("arm_skinned", {220, 300, 360, 180}));
    }
  }
  int lit = 0, differing = 0;
  for (size_t p = 0; p < pictures[0].size(); p++) {
    if ((pictures[0][p] & 0xFFFFFF) != 0) lit++;
    if (ColourDiff(pictures[0][p], pictures[1][p]) > 8) differing++;
  }
  EXPECT_GT(lit, 2000) << "the arm is on screen";
  // At most one pixel in 500 lit pixels may differ by more than 8; with 5000 lit pixels that
  // allows 10.
  EXPECT_LE(differing, lit / 500) << "of " << lit << " pixels";
}

TEST_F(ModelDrawFrame, ToonSpheresOfBothKindsShadeInBandsWithinTheirOutlines) {
  struct Case {
    const char* golden;
    int kind;
  } cases[] = {{"toon_kind1", 1}, {"toon_kind2", 2}};
  LightSetDirectional(0.5f, -0.6f, 0.6f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    const int h = Load(FixtureToonSphere(15, c.kind, 0.6f), c.golden);
    ASSERT_GE(h, 0);
    ScreenClear();
    ASSERT_EQ(ModelDraw(h), 0);
    EXPECT_TRUE(MatchesGolden(c.golden, {310, 210, 180, 180}));
    ModelDelete(h);
  }
}

TEST_F(ModelDrawFrame, AnAdditiveBoardAddsToTheBackground) {
  const int h = Load(ColouredBoard(0xFF804000u, 2));
  ASSERT_GE(h, 0);
  ModelSetMatrix(h, MatrixScale(20, 20, 20));
  LightingSet(0);
  struct Case {
    int param;
    uint32_t want;
  } cases[] = {{255, 0xC08040u}, {128, 0x806040u}, {0, 0x404040u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    ScreenClear();
    BoxDraw(0, 0, 800, 600, ColorToScreen(64, 64, 64), 1);
    ModelMaterialSetBlendParam(h, 0, c.param);
    ASSERT_EQ(ModelDraw(h), 0);
    EXPECT_COLOUR_NEAR(ScreenPixel(400, 300), c.want, 3);
    // The board covers 40 × 40 units around the centre, so the corner pixel keeps the background
    // exactly.
    EXPECT_COLOUR_NEAR(ScreenPixel(20, 20), 0x404040u, 0) << "the background beside the board";
  }
}

TEST_F(ModelDrawFrame, ANearModelThatWritesNoDepthLetsAFartherOneOver) {
  const int nearBoard = Load(ColouredBoard(0xFFFF0000u, 1), "near");
  const int farBoard = Load(ColouredBoard(0xFF00FF00u, 1), "far");
  ASSERT_GE(nearBoard, 0);
  ASSERT_GE(farBoard, 0);
  LightingSet(0);
  ModelSetMatrix(nearBoard, MatrixScale(10, 10, 10));
  // The near board, 20 units wide at z = 0, is drawn first; the far one, 60 units wide at z = 50,
  // lies behind it and spans beyond it.
  ModelSetMatrix(farBoard, MatrixMultiply(MatrixScale(30, 30, 30), MatrixTranslate(0, 0, 50)));
  struct Case {
    int depthWrite;
    uint32_t centre;
  } cases[] = {{1, 0xFF0000u}, {0, 0x00FF00u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depthWrite);
    ScreenClear();
    // With depth write off the near board leaves no depth, so the far board passes the depth test
    // at the centre and paints over it in green.
    ModelSetDepthWrite(nearBoard, c.depthWrite);
    ASSERT_EQ(ModelDraw(nearBoard), 0);
    ASSERT_EQ(ModelDraw(farBoard), 0);
    EXPECT_COLOUR_NEAR(ScreenPixel(400, 300), c.centre, 2);
    // This pixel is outside the near board but inside the far one, so it is green in both cases.
    EXPECT_COLOUR_NEAR(ScreenPixel(400, 240), 0x00FF00u, 2) << "beyond the near board";
  }
}

TEST_F(ModelDrawFrame, AMeshCullingCounterClockwiseFacesHidesABoardTurnedAway) {
  struct Case {
    int cullMode;
    bool turned;
    bool drawn;
  } cases[] = {{DEVICE_CULL_CCW, false, true},
               {DEVICE_CULL_CCW, true, false},
               {DEVICE_CULL_NONE, true, true},
               {DEVICE_CULL_CW, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cullMode << (c.turned ? " turned" : ""));
    Mv1ModelDesc board = ColouredBoard(0xFFFFFFFFu, 1);
    board.meshes[0].cullMode = static_cast<uint8_t>(c.cullMode);
    // Each case builds a fresh model, because the cull mode is taken from the mesh in the file.
    const int h = Load(board);
    ASSERT_GE(h, 0);
    LightingSet(0);
    ModelSetMatrix(
        h, MatrixMultiply(MatrixScale(20, 20, 20), MatrixRotateY(c.turned ? 3.1415927f : 0.0f)));
    ScreenClear();
    ASSERT_EQ(ModelDraw(h), 0);
    EXPECT_COLOUR_NEAR(ScreenPixel(400, 300), c.drawn ? 0xFFFFFFu : 0u, 2);
    ModelDelete(h);
  }
}

}  // namespace
