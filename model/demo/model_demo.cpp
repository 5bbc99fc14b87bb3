/*
 * Writes fixture models and textures into a temporary folder as MV1 and PNG files, loads them back
 * through the model loader, and draws them every frame in an 800 x 600 window until Escape is held
 * or the message loop stops. DemoFolder owns the temporary folder, LoadModels fills a DemoModels
 * with the returned handles, and DrawFrame reads those handles each frame. The order is KitStart,
 * ModelSystemInit, loading, the frame loop, ModelSystemTerm, removal of the folder, then KitEnd.
 */
#include "model/demo/model_demo.h"

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/mv1_writer.h"
#include "platform/draw3d.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "tests/model/model_draw_fixtures.h"
#include "tests/model/model_fixtures.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary folder, removed at the end.
struct DemoFolder {
  DemoFolder() {
    std::string pattern = (fs::temp_directory_path() / "model-demo-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // If mkdtemp fails, path stays empty, and ModelDemoScreen then loads nothing.
    if (mkdtemp(name.data()) != nullptr) path = name.data();
  }
  ~DemoFolder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  bool Write(const std::string& name, const std::string& bytes) const {
    const fs::path file = fs::path(path) / name;
    std::error_code ignored;
    // Creating the parent folders first lets names such as "tex/paint.png" be written in one call.
    fs::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
  }
  bool Picture(const std::string& name, int w, int h, const std::vector<uint32_t>& argb) const {
    // The empty Write only creates the parent folders; PngWriteFile then writes the picture over
    // the empty file.
    return Write(name, "") && PngWriteFile((fs::path(path) / name).c_str(), w, h, argb.data());
  }
  int Load(const std::string& name, const Mv1ModelDesc& model) const {
    const std::string file = Mv1Write(model);
    // An empty result from Mv1Write counts as failure, so the handle is -1 and Loaded() returns
    // false.
    if (file.empty() || !Write(name, file)) return -1;
    return ModelFileLoad((fs::path(path) / name).c_str());
  }
  std::string path;
};

// Two arms swing side by side: one skinned on the card, one on the processor.
struct DemoModels {
  int cube = -1, arms[2] = {-1, -1}, board = -1, toon = -1;
  int swing[2] = {-1, -1};  // the arms' animation slots
  bool Loaded() const {
    return cube >= 0 && board >= 0 && toon >= 0 && arms[0] >= 0 && arms[1] >= 0 && swing[0] >= 0 &&
           swing[1] >= 0;
  }
};

DemoModels LoadModels(const DemoFolder& folder) {
  DemoModels m;
  folder.Picture("tex/paint.png", 32, 32, CheckerPixels(32, 32, 8, 0xFFE0A040u, 0xFF3050B0u));
  folder.Picture("tex/paint_a.png", 32, 32, std::vector<uint32_t>(32 * 32, 0xFFFFFFFFu));
  m.cube = folder.Load("cube.mv1", FixturePlainCube());
  m.arms[0] = folder.Load("arm_card.mv1", FixtureArmOnBuffers());
  m.arms[1] = folder.Load("arm_processor.mv1", FixtureArmOnProcessor());
  m.board = folder.Load("board.mv1", FixtureBoard(ColorF{1.0f, 0.55f, 0.15f, 1}, 2, 200));
  m.toon = folder.Load("toon.mv1", FixtureToonSphere(45, 1, 1.5f));
  for (int i = 0; i < 2; i++) {
    // Attaches only to an arm that loaded, so an unloaded arm keeps swing at -1.
    if (m.arms[i] >= 0) m.swing[i] = ModelAnimAttach(m.arms[i], 0, -1, 0);
  }
  if (m.board >= 0) ModelSetDepthWrite(m.board, 0);
  return m;
}

Matrix Place(float scale, float turn, float x, float y, float z) {
  return MatrixMultiply(MatrixMultiply(MatrixScale(scale, scale, scale), MatrixRotateY(turn)),
                        MatrixTranslate(x, y, z));
}

void DrawFrame(const DemoModels& m, int frame) {
  // A dusk-coloured background that the additive board lights up.
  for (int y = 0; y < 600; y += 20) {
    // k runs from 0 at the top strip to 116 at the strip at y = 580, so the bottom strip is (58,
    // 88, 176).
    const int k = y * 120 / 600;
    BoxDraw(0, y, 800, y + 20, ColorToScreen(20 + k / 3, 30 + k / 2, 60 + k), 1);
  }
  const float turn = static_cast<float>(frame) * 0.004f;
  const float v = 0.35f, distance = 560.0f;
  // The camera circles the scene at distance 560, raised by a pitch of 0.35 radians, and its yaw
  // grows by 0.004 each frame.
  CameraSetView(-std::sin(turn) * std::cos(v) * distance, 40 + std::sin(v) * distance,
                -std::cos(turn) * std::cos(v) * distance, v, turn, 0);
  const float spin = static_cast<float>(frame) * 0.01f;
  ModelSetMatrix(m.cube, Place(40, spin, -180, 40, 60));
  ModelDraw(m.cube);
  ModelSetMatrix(m.toon, Place(1, -spin, 180, 45, 60));
  ModelDraw(m.toon);
  // The arms swing to and fro over their 30 frames.
  const int phase = frame % 120;
  for (int i = 0; i < 2; i++) {
    ModelAnimSetTime(m.arms[i], m.swing[i],
                     static_cast<float>(phase < 60 ? phase : 120 - phase) * 0.5f);
    ModelSetMatrix(m.arms[i], Place(12, 0, -48, 10 + 70 * i, -120));
    ModelDraw(m.arms[i]);
  }
  ModelSetMatrix(m.board, Place(60, spin * 2, 0, 160, 60));
  ModelDraw(m.board);
  const unsigned int white = ColorToScreen(255, 255, 255), black = ColorToScreen(0, 0, 0);
  TextDraw(10, 10, "model-demo (Esc ends)", white, black);
  TextDraw(
      10, 30,
      "textured cube, swinging arms (card below, processor above), toon sphere, additive board",
      white, black);
}

}  // namespace

int ModelDemoScreen() {
  WindowSetTitle("model-demo");
  DisplaySetMode(800, 600, 32, 60);
  WindowSetMode(1);
  if (KitStart() != 0) return -1;
  ModelSystemInit();
  CameraSetNearFar(20, 6000);
  LightSetDirectional(0.3f, -0.6f, 0.5f);
  int result = -1;
  {
    DemoFolder folder;
    // Without a folder nothing is loaded, and the default handles make Loaded() false, so result
    // stays -1.
    const DemoModels models = folder.path.empty() ? DemoModels{} : LoadModels(folder);
    if (models.Loaded()) {
      result = 0;
      for (int frame = 0; MessageStep() == 0 && !KeyIsDown(KEY_ESCAPE); frame++) {
        ScreenClear();
        DrawFrame(models, frame);
        ScreenPresent();
      }
    }
    // ModelSystemTerm is called inside the block, so the models are released before the folder's
    // destructor removes their files.
    ModelSystemTerm();
  }
  KitEnd();
  return result;
}
