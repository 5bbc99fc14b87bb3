// The toolkit's test screen on the sample game folder, headless under a
// script: it fades in, opens its titled frames, reveals its text, answers a
// click on an arrow, shows the mouse cursor, and ends on Escape with its
// frames closing and a fade out.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/draw_record.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/config.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/demo/ui_demo.h"

namespace {

struct InFolder {
  explicit InFolder(const char* path) {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) previous = cwd;
    ok = chdir(path) == 0;
  }
  ~InFolder() {
    if (!previous.empty() && chdir(previous.c_str()) != 0) ok = false;
  }
  std::string previous;
  bool ok = false;
};

TEST(UiDemo, ShowsTheToolkitAndEndsOnEscape) {
  InFolder folder(GAME_DATA_DIR);
  ASSERT_TRUE(folder.ok) << GAME_DATA_DIR;
  KitOptions o;
  o.headless = true;
  o.noAudio = true;
  KitSetOptions(o);
  // The frames have opened by frame 80; the right arrow is at (120, 470).
  ASSERT_TRUE(ScriptDriverStartText(
      "80 mouse 120 470 0\n"
      "82 mouse 120 470 1\n"
      "84 mouse 120 470 0\n"
      "300 key down 1\n"
      "302 key up 1\n",
      3000));
  DrawRecordStart();
  EXPECT_EQ(UiDemoScreen(), 0);
  DrawRecordStop();
  const std::vector<DrawCall>& calls = DrawRecordCalls();

  auto has = [&](const std::string& name, const std::string& text) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const DrawCall& c) { return c.name == name && c.text == text; });
  };
  EXPECT_TRUE(has("TextDrawFont", "書式付き文字"));  // the titles on their plates
  EXPECT_TRUE(has("TextDrawFont", "ゲージと数字"));
  EXPECT_TRUE(has("TextDrawFont", "蒼"));  // the body, letter by letter
  EXPECT_TRUE(has("TextDrawFont", "赤"));

  std::vector<int> veils;
  int arrows = 0, cursor = 0, widest = 0;
  for (const DrawCall& c : calls) {
    if (c.name == "BoxDraw" && c.args == std::vector<double>{0, 0, 800, 600, 1}) veils.push_back(c.blendParam);
    if (c.name == "TriangleDraw") arrows++;
    if (c.name == "ImageDraw" && c.handle == CursorGraph[0].cell[0]) cursor++;
    // The HP gauge's bar: 70 at first, 80 after the click on the right arrow.
    if (c.name == "BoxDraw" && c.color == 0xFF00FFFF && c.args[0] == 110) widest = std::max(widest, int(c.args[2]) - 110);
  }
  EXPECT_GT(arrows, 100);
  EXPECT_GT(cursor, 0);
  EXPECT_EQ(widest, 160);
  // A fade in first (247 ... 0), a fade out to black last: Escape ended it.
  ASSERT_GE(veils.size(), 64u);
  EXPECT_EQ(veils.front(), 247);
  EXPECT_EQ(veils[31], 0);
  EXPECT_EQ(veils.back(), 255);
  EXPECT_EQ(veils[veils.size() - 32], 8);
  EXPECT_LT(KitFrameCount(), 3000);
}

}  // namespace
