// Attacks drawn into a real frame on the offscreen driver: shells glow on
// the shell model, melee hit boxes and ended rows draw nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/attacks/attack.h"
#include "battle/driver/battle_camera.h"
#include "battle/effects/effect.h"
#include "model/model.h"
#include "model/model_handle.h"
#include "model/mv1_writer.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "platform/image_write.h"
#include "platform/kit.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/support/golden_image.h"
#include "tests/support/temp_dir.h"

namespace {

// Fixture that draws the attack table into a real offscreen frame. The suite starts the platform
// once. Each test then gets the shell model in effect model slot 1, a white image in effect image
// slot 3 and a camera looking down on the area in front of it. TearDown frees the same two slots
// before the base fixture tears down the world.
class AtkDrawTest : public BattleWorldTest {
 protected:
  // The options are set before KitStart, so the clock is virtual and no audio device is opened. A
  // failed start aborts the whole run, because no test in the suite could draw. ModelSystemInit is
  // called only after the kit is up.
  static void SetUpTestSuite() {
    KitOptions o;
    o.virtualClock = true;
    o.noAudio = true;
    KitSetOptions(o);
    DisplaySetMode(800, 600, 32, 60);
    WindowSetMode(1);
    if (KitStart() != 0) std::abort();
    ModelSystemInit();
  }
  // Shuts down in the reverse order of SetUpTestSuite.
  static void TearDownTestSuite() {
    ModelSystemTerm();
    KitEnd();
  }

  void SetUp() override {
    BattleWorldTest::SetUp();
    // MakeShellModel uses ASSERT_ macros, which return only from the helper itself, so SetUp wraps
    // the call to stop here as well.
    ASSERT_NO_FATAL_FAILURE(MakeShellModel());
    std::vector<uint32_t> white(16 * 16, 0xFFFFFFFFu);
    EffectBase.images[3] = ImageFromPixels(16, 16, white.data());
    CameraSlot* cam = CameraActive();
    // The eye is 600 up and 800 back from the origin, pitched down by 0.6, so it looks toward the
    // point at z 400 where the test places its attacks.
    cam->eye = Vec3{0, 600, -800};
    cam->yaw = 0;
    cam->pitch = -0.6f;
  }
  void TearDown() override {
    ModelDelete(EffectBase.models[1]);
    ImageDelete(EffectBase.images[3]);
    BattleWorldTest::TearDown();
  }

  // Effect model 1: a textured square of 60 x 200 in the x-y plane.
  void MakeShellModel() {
    Mv1ModelDesc model;
    model.frames.resize(1);
    Mv1FrameDesc& f = model.frames[0];
    f.name = "shell";
    f.positions = {Vec3{-30, -100, 0}, Vec3{30, -100, 0}, Vec3{30, 100, 0}, Vec3{-30, 100, 0}};
    f.normals = {Vec3{0, 0, -1}};
    Mv1MaterialDesc material;
    material.name = "shell";
    material.diffuseLayers.push_back(Mv1LayerDesc{0, 0});
    model.materials.push_back(material);
    Mv1TextureDesc texture;
    texture.name = "shell";
    texture.colourPath = "shell.bmp";
    model.textures.push_back(texture);
    Mv1MeshDesc mesh;
    mesh.frame = 0;
    mesh.material = 0;
    mesh.uvSetCount = 1;
    mesh.cullMode = 0;
    // The v coordinate is flipped, so the top row of the texture lands at y 100.
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    Mv1TriangleListDesc list;
    for (int i = 0; i < 4; i++) {
      Mv1MeshVertexDesc v;
      v.position = i;
      v.normal = 0;
      v.uv = {uv[i][0], uv[i][1]};
      mesh.vertices.push_back(v);
      list.vertices.push_back(i);
    }
    // Two triangles, 0-1-2 and 0-2-3, cover the square.
    list.indices = {0, 1, 2, 0, 2, 3};
    mesh.lists.push_back(list);
    model.meshes.push_back(mesh);
    // The model is written into the temp game directory next to its 16 x 16 white texture, and
    // then loaded by a relative path with a backslash. A result of -1 from ModelFileLoad means the
    // load failed.
    const std::string file = Mv1Write(model);
    ASSERT_FALSE(file.empty());
    dir_.Write("effect/0001.mv1", file);
    std::vector<uint32_t> white(16 * 16, 0xFFFFFFFFu);
    ASSERT_TRUE(
        BmpWriteFile((dir_.path() + "/effect/shell.bmp").c_str(), 16, 16, white.data(), 24));
    EffectBase.models[1] = ModelFileLoad("effect\\0001.mv1");
    ASSERT_NE(EffectBase.models[1], -1);
  }

  // Lit pixels of one frame with every live attack drawn.
  static int DrawnPixels() {
    ScreenClear();
    const CameraSlot* cam = CameraActive();
    // The near and far planes and the view are set again on every call, from the active camera
    // slot, with its pitch passed negated.
    CameraSetNearFar(20, 6000);
    CameraSetView(cam->eye.x, cam->eye.y, cam->eye.z, -cam->pitch, cam->yaw, 0);
    AtkDrawAll();
    // The pixels are read before ScreenPresent.
    const std::vector<uint32_t> px = ScreenPixels();
    ScreenPresent();
    int n = 0;
    // Only the low 24 colour bits are tested, so a pixel with nothing but its top byte set counts
    // as dark.
    for (uint32_t c : px) n += (c & 0xFFFFFF) != 0;
    return n;
  }

  TempGameDir dir_;
};

// An empty table lights nothing. A cannon shell at (0, 0, 400) lights more than 100 pixels. A
// melee blow at the same point leaves the count exactly unchanged. Setting the shell's life to 0
// takes it out of AtkDrawAll, so the frame goes dark again.
TEST_F(AtkDrawTest, ShellsGlowMeleeAndEndedRowsDrawNothing) {
  EXPECT_EQ(DrawnPixels(), 0);
  AtkDataRecord* shell = AtkSetCannon();
  AtkSetPos(shell, 0, 0, 400, 0.5f, 0);
  const int lit = DrawnPixels();
  EXPECT_GT(lit, 100);

  AtkDataRecord* melee = AtkSetMelee();
  AtkSetPos(melee, 0, 0, 400, 0, 0);
  EXPECT_EQ(DrawnPixels(), lit);  // the blow is never seen

  shell->life = 0;
  EXPECT_EQ(DrawnPixels(), 0);
}

}  // namespace
