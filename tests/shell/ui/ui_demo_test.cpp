// The toolkit's test screen on the sample game folder, headless under a
// script: it fades in, opens its titled frames, reveals its text, answers a
// click on an arrow, shows the mouse cursor, and ends on Escape with its
// frames closing and a fade out; its buttons, chosen by keys, open a
// message window, a confirm dialog whose answer it shows, and a message
// for a row of the scrolling list.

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
#include "shell/ui/system_graph.h"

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

void Headless() {
  KitOptions o;
  o.headless = true;
  o.noAudio = true;
  KitSetOptions(o);
}

std::string Press(int frame, int key) {
  return std::to_string(frame) + " key down " + std::to_string(key) + "\n" +
         std::to_string(frame + 1) + " key up " + std::to_string(key) + "\n";
}

TEST(UiDemo, ShowsTheToolkitAndEndsOnEscape) {
  InFolder folder(GAME_DATA_DIR);
  ASSERT_TRUE(folder.ok) << GAME_DATA_DIR;
  Headless();
  // The frames have opened by frame 80; the right arrow is at (120, 470).
  ASSERT_TRUE(
      ScriptDriverStartText("80 mouse 120 470 0\n"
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
    if (c.name == "BoxDraw" && c.args == std::vector<double>{0, 0, 800, 600, 1})
      veils.push_back(c.blendParam);
    if (c.name == "TriangleDraw") arrows++;
    if (c.name == "ImageDraw" && c.handle == CursorGraph[0].cell[0]) cursor++;
    // The HP gauge's bar: 70 at first, 80 after the click on the right arrow.
    if (c.name == "BoxDraw" && c.color == 0xFF00FFFF && c.args[0] == 110)
      widest = std::max(widest, int(c.args[2]) - 110);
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

// Keys only: left from nothing selected takes the first command (the
// message), right twice more the question that starts on "取消", down the
// rows of the list, which scrolls to keep the row in view.
TEST(UiDemo, ButtonsOpenTheDialogs) {
  InFolder folder(GAME_DATA_DIR);
  ASSERT_TRUE(folder.ok) << GAME_DATA_DIR;
  Headless();
  const int kEnter = 28, kLeft = 203, kRight = 205, kDown = 208;
  std::string script = Press(80, kLeft) + Press(84, kEnter) + Press(160, kEnter) +  // the message
                       Press(220, kRight) + Press(224, kRight) +
                       Press(228, kEnter) +                          // the question
                       Press(290, kLeft) + Press(294, kEnter);       // answered "決定"
  for (int i = 0; i < 11; i++) script += Press(360 + 4 * i, kDown);  // to row 11
  script += Press(420, kEnter) + Press(500, kEnter) + Press(560, 1);
  ASSERT_TRUE(ScriptDriverStartText(script, 3000));
  DrawRecordStart();
  EXPECT_EQ(UiDemoScreen(), 0);
  DrawRecordStop();
  EXPECT_LT(KitFrameCount(), 3000);

  const std::vector<DrawCall>& calls = DrawRecordCalls();
  auto letter = [&](const std::string& text, unsigned colour) {
    return std::any_of(calls.begin(), calls.end(), [&](const DrawCall& c) {
      return c.name == "TextDrawFont" && c.text == text && (colour == 0 || c.color == colour);
    });
  };
  EXPECT_TRUE(letter("閉", 0)) << "the message window's text";
  EXPECT_TRUE(letter("終", 0)) << "the question";
  EXPECT_TRUE(letter("選", 0)) << "the message naming the row";
  EXPECT_TRUE(letter("覧", 0)) << "a row's detail on the hint line";
  EXPECT_TRUE(letter("決", 0xFFFFFF64)) << "the answer, in yellow";
  EXPECT_FALSE(letter("取", 0xFFFFFF64));

  // Three dialogs, each veiled at 120 while it waits.
  int veiled = 0, knobLowest = 0, lastCursorX = -1, lastCursorY = -1;
  for (const DrawCall& c : calls) {
    if (c.name == "BoxDraw" && c.args == std::vector<double>{0, 0, 800, 600, 1} &&
        c.blendParam == 120)
      veiled++;
    if (c.name == "ImageDraw" && c.handle == SystemGraph.frame[FRAME_VKNOB_TOP]) {
      knobLowest = std::max(knobLowest, static_cast<int>(c.args[1]));
    }
    if (c.name == "BoxDraw" && c.color == 0xFF50A0FA) {
      lastCursorX = static_cast<int>(c.args[0]);
      lastCursorY = static_cast<int>(c.args[1]);
    }
  }
  EXPECT_GT(veiled, 3 * 20);
  // The list (530, 320, 210 x 190) scrolled its eleventh row into view, and
  // the cursor (2 beyond the row) stands on it.
  EXPECT_GT(knobLowest, 320);
  EXPECT_EQ(lastCursorX, 528);
  EXPECT_GE(lastCursorY, 318);
  EXPECT_LE(lastCursorY, 510 - 24);
}

}  // namespace
