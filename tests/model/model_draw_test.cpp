// ModelDraw: the judgement of semi-transparency and its cache, opaque
// meshes before semi-transparent ones, frames culled by their boxes, hidden
// frames, the render states of the instance, and failures.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/model/model_draw_env.h"
#include "tests/model/model_draw_fixtures.h"
#include "tests/model/model_fixtures.h"

namespace {

using ModelInstanceDraw = ModelDrawTest;

// The red component of the material set before each draw: which board of
// FixtureTwoBoards (red left, green right) each draw was.
std::vector<std::string> BoardOrder(const std::vector<Device3DCall>& calls) {
  // Keeps the last material not set by the kit. Each indexed draw, with or without a user pointer,
  // is labelled by whether that material's first value is above 0.5.
  std::vector<std::string> order;
  std::vector<float> material;
  for (const Device3DCall& c : calls) {
    if (c.name == "DeviceSetMaterial" && !c.byKit) material = c.values;
    if (c.name == "DeviceDrawIndexed" || c.name == "DeviceDrawIndexedUP") {
      order.push_back(!material.empty() && material[0] > 0.5f ? "left" : "right");
    }
  }
  return order;
}

TEST_F(ModelInstanceDraw, OpaqueMeshesComeFirstThenSemiTransparentOnesInFrameOrder) {
  const int h = Load(FixtureTwoBoards());
  ASSERT_GE(h, 0);
  // Moves the boards so that both stay in view.
  ModelSetMatrix(h, MatrixTranslate(-5, 0, 0));
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> order;
  } cases[] = {
      {"both opaque", [] {}, {"left", "right"}},
      {"the left one additive", [h] { ModelMaterialSetBlendMode(h, 0, 2); }, {"right", "left"}},
      {"both at half opacity", [h] { ModelSetOpacity(h, 0.5f); }, {"left", "right"}},
  };
  // Cases are not undone, so each one builds on the last: "both at half opacity" still has the
  // left board additive. With both boards semi-transparent, frame order decides, so left comes
  // before right again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(BoardOrder(RecordDraw(h)), c.order);
  }
}

// Only the plain case and the cases that keep full alpha are opaque: additive, blend mode 0 and
// parameter 128 all count as semi-transparent. Diffuse alpha 0.99 counts unless the mesh uses
// vertex diffuse, in which case the vertex alpha flag decides. An instance alpha scale or opacity
// counts; a colour-only scale does not.
TEST_F(ModelInstanceDraw, OnlyPlainAlphaAtFullParameterWithWholeAlphaIsOpaque) {
  WritePicture("model/see.png", 4, 4, Filled(4, 4, 0x80FFFFFFu));
  WritePicture("model/solid.png", 4, 4, Filled(4, 4, 0xFFFFFFFFu));
  struct Case {
    const char* what;
    std::function<void(Mv1ModelDesc*)> describe;
    std::function<void(int)> change;
    int translucent;
  } cases[] = {
      {"plain", [](Mv1ModelDesc*) {}, [](int) {}, 0},
      {"additive", [](Mv1ModelDesc* m) { m->materials[0].blendMode = 2; }, [](int) {}, 1},
      {"alpha at parameter 128", [](Mv1ModelDesc* m) { m->materials[0].blendParam = 128; },
       [](int) {}, 1},
      {"blend mode 0", [](Mv1ModelDesc* m) { m->materials[0].blendMode = 0; }, [](int) {}, 1},
      {"diffuse alpha 0.99", [](Mv1ModelDesc* m) { m->materials[0].diffuse.a = 0.99f; }, [](int) {},
       1},
      {"diffuse alpha 0.99 with vertex colours",
       [](Mv1ModelDesc* m) {
         m->materials[0].diffuse.a = 0.99f;
         m->meshes[0].useVertexDiffuse = true;
       },
       [](int) {}, 0},
      {"vertex colours with see-through alpha",
       [](Mv1ModelDesc* m) {
         m->meshes[0].useVertexDiffuse = true;
         m->meshes[0].vertexAlphaTranslucent = true;
       },
       [](int) {}, 1},
      {"a diffuse scale of alpha 0.5", [](Mv1ModelDesc*) {},
       [](int h) {
         ModelSetDiffuseScale(h, ColorF{1, 1, 1, 0.5f});
       },
       1},
      {"a diffuse scale of colour alone", [](Mv1ModelDesc*) {},
       [](int h) {
         ModelSetDiffuseScale(h, ColorF{0.5f, 0.5f, 0.5f, 1});
       },
       0},
      {"opacity 0.5", [](Mv1ModelDesc*) {}, [](int h) { ModelSetOpacity(h, 0.5f); }, 1},
      {"a see-through texture",
       [](Mv1ModelDesc* m) {
         m->textures.push_back(Mv1TextureDesc{"see", "see.png", "", 0, 1.0f, 1, 1, 1, 0});
         m->materials[0].diffuseLayers.push_back(Mv1LayerDesc{0, 0});
       },
       [](int) {}, 1},
      {"a solid texture",
       [](Mv1ModelDesc* m) {
         m->textures.push_back(Mv1TextureDesc{"solid", "solid.png", "", 0, 1.0f, 1, 1, 1, 0});
         m->materials[0].diffuseLayers.push_back(Mv1LayerDesc{0, 0});
       },
       [](int) {}, 0},
  };
  // Unlike the order test, each case loads a fresh board, so no case carries over into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mv1ModelDesc board = FixtureBoard(ColorF{1, 1, 1, 1});
    c.describe(&board);
    const int h = Load(board);
    ASSERT_GE(h, 0);
    c.change(h);
    EXPECT_EQ(ModelMeshIsTranslucent(h, 0), c.translucent);
    ModelDelete(h);
  }
}

// The judgement is cached. Binding the see-through image after a draw, or setting an equal colour,
// leaves it at 0. The blend-mode setter judges again and finds the mesh semi-transparent.
// Unbinding the image and moving opacity away and back brings it to 0.
TEST_F(ModelInstanceDraw, TheJudgementStaysUntilADrawStateOrMaterialChange) {
  WritePicture("model/solid.png", 4, 4, Filled(4, 4, 0xFFFFFFFFu));
  Mv1ModelDesc board = FixtureBoard(ColorF{1, 1, 1, 1});
  board.textures.push_back(Mv1TextureDesc{"solid", "solid.png", "", 0, 1.0f, 1, 1, 1, 0});
  board.materials[0].diffuseLayers.push_back(Mv1LayerDesc{0, 0});
  const int h = Load(board);
  ASSERT_GE(h, 0);
  RecordDraw(h);
  ASSERT_EQ(ModelMeshIsTranslucent(h, 0), 0);
  const int see = ImageFromPixels(4, 4, Filled(4, 4, 0x80FFFFFFu).data());
  ModelTextureSetGraph(h, 0, see, 1);
  EXPECT_EQ(ModelMeshIsTranslucent(h, 0), 0) << "a bound image does not judge again";
  EXPECT_EQ(BoardOrder(RecordDraw(h)).size(), 1u);
  ModelMaterialSetDiffuse(h, 0, ColorF{1, 1, 1, 1});
  EXPECT_EQ(ModelMeshIsTranslucent(h, 0), 0) << "an equal colour changes nothing";
  ModelMaterialSetBlendMode(h, 0, 1);
  EXPECT_EQ(ModelMeshIsTranslucent(h, 0), 1) << "a material setter judges again";
  ModelTextureSetGraph(h, 0, -1, 0);
  ModelSetOpacity(h, 0.9f);
  ModelSetOpacity(h, 1.0f);
  EXPECT_EQ(ModelMeshIsTranslucent(h, 0), 0);
  ImageDelete(see);
  // The board has a single mesh, so index 1 fails just like index -1 or a bad handle.
  EXPECT_EQ(ModelMeshIsTranslucent(h, 1), -1);
  EXPECT_EQ(ModelMeshIsTranslucent(h, -1), -1);
  EXPECT_EQ(ModelMeshIsTranslucent(-1, 0), -1);
}

// Each case loads the boards fresh. noCulling on every frame keeps even boards behind the eye
// drawn. When nothing is drawn, no material may be set either.
TEST_F(ModelInstanceDraw, FramesOutsideTheViewAreLeftOut) {
  struct Case {
    const char* what;
    Matrix place;
    uint32_t noCulling;
    int draws;
  } cases[] = {
      {"in front", MatrixScale(5, 5, 5), 0, 2},
      {"behind the eye", MatrixTranslate(0, 0, -300), 0, 0},
      {"behind the eye, never culled", MatrixTranslate(0, 0, -300), 1, 2},
      {"beyond the far plane", MatrixTranslate(0, 0, 7000), 0, 0},
      {"far to the left", MatrixTranslate(-2000, 0, 0), 0, 0},
      // The view reaches 77 units to either side: only the right board is in it.
      {"half out to the left", MatrixTranslate(-80, 0, 0), 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mv1ModelDesc boards = FixtureTwoBoards();
    for (Mv1FrameDesc& f : boards.frames) f.noCulling = c.noCulling;
    const int h = Load(boards);
    ASSERT_GE(h, 0);
    ModelSetMatrix(h, c.place);
    int result = -1;
    const auto calls = RecordDraw(h, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Draws(calls), c.draws);
    if (c.draws == 0) {
      EXPECT_TRUE(Named(calls, "DeviceSetMaterial").empty()) << "nothing of a mesh is set";
    }
    ModelDelete(h);
  }
}

TEST_F(ModelInstanceDraw, AFrameHiddenInTheFileHidesItsMeshesAndEverythingBelow) {
  const int h = Load(FixtureFrameTree());
  ASSERT_GE(h, 0);
  // Scaled so that every visible board lies in view. Of five meshes, the two under the hidden
  // frame drop out, which leaves 3 draws.
  ModelSetMatrix(h, MatrixScale(3, 3, 3));
  // Meshes: root, gun, hidden, underHidden, second; the two under "hidden" stay out.
  EXPECT_EQ(Draws(RecordDraw(h)), 3);
}

TEST_F(ModelInstanceDraw, TheInstanceSetsItsDepthAndSharedStatesBeforeItsMeshes) {
  const int h = Load(FixtureBoard(ColorF{1, 1, 1, 1}));
  ASSERT_GE(h, 0);
  // Both flags are off, so depth enable and depth write reach the device as 0. The depth function
  // and fill mode are expected at fixed values whatever the flags say.
  ModelSetDepthTest(h, 0);
  ModelSetDepthWrite(h, 0);
  const auto calls = RecordDraw(h);
  EXPECT_EQ(Before(calls, 0, "ShaderConstBanksSelect"), std::vector<double>{5});
  EXPECT_EQ(Before(calls, 0, "DeviceSetZEnable"), std::vector<double>{0});
  EXPECT_EQ(Before(calls, 0, "DeviceSetZWrite"), std::vector<double>{0});
  EXPECT_EQ(Before(calls, 0, "DeviceSetZFunc"), std::vector<double>{DEVICE_CMP_LESSEQUAL});
  EXPECT_EQ(Before(calls, 0, "DeviceSetFillMode"), std::vector<double>{DEVICE_FILL_SOLID});
  EXPECT_EQ(Named(calls, "SamplerSetAnisotropy").size(), 3u);
  // Each of these kit calls is expected exactly once in a single instance draw.
  for (const char* kit : {"DrawBatchFlush", "LightsApply", "FogApply", "AlphaTestApply"}) {
    EXPECT_EQ(Named(calls, kit).size(), 1u) << kit;
  }
  // Depth write is read again on the next draw, so the change shows up right away.
  ModelSetDepthWrite(h, 1);
  EXPECT_EQ(Before(RecordDraw(h), 0, "DeviceSetZWrite"), std::vector<double>{1});
}

// Each of these failures returns -1 and makes no draw: handle -1, the handle from ModelGetBase, a
// deleted duplicate, and any handle once ModelSystemTerm has run. Termination comes last because
// after it even the valid handle fails.
TEST_F(ModelInstanceDraw, BadHandlesAndAStoppedModuleDrawNothing) {
  const int h = Load(FixtureBoard(ColorF{1, 1, 1, 1}));
  ASSERT_GE(h, 0);
  int result = 0;
  EXPECT_EQ(Draws(RecordDraw(-1, &result)), 0);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(Draws(RecordDraw(ModelGetBase(h), &result)), 0);
  EXPECT_EQ(result, -1);
  const int copy = ModelDuplicate(h);
  ModelDelete(copy);
  EXPECT_EQ(Draws(RecordDraw(copy, &result)), 0);
  EXPECT_EQ(result, -1);
  ModelSystemTerm();
  EXPECT_EQ(Draws(RecordDraw(h, &result)), 0);
  EXPECT_EQ(result, -1);
}

}  // namespace
