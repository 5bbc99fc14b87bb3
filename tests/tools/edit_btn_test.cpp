// The editors' key map and button headless under the scripted driver: the
// fire timeline of shortcuts, clicks, repeat and mode changes; the modifier
// rule; set-up, labels and drawing. Scan codes: 42 left Shift, 54 right
// Shift, 72 keypad 8, 17 W, 200 up.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/input_action.h"
#include "tests/shell/ui/ui_test_support.h"
#include "tests/support/temp_dir.h"
#include "tools/kit/edit_btn.h"
#include "tools/kit/edit_key.h"

namespace {

// One event of the scripted driver's input: Line(51, "key up 72") gives "51 key up 72\n".
std::string Line(int frame, const std::string& event) {
  return std::to_string(frame) + " " + event + "\n";
}

class EditKit : public UiTest {
 protected:
  // A 40 x 20 button at (100, 100) with the given shortcut.
  static EditBtn Button(int key, int modifier, int repeat, int mode) {
    EditBtn b;
    // The empty label only places the button; its 40 x 20 box is then set by hand.
    EditTextBtnSet(b, "", 100, 100);
    b.width = 40;
    b.height = 20;
    b.key = key;
    b.modifier = modifier;
    b.repeat = static_cast<unsigned char>(repeat);
    b.mode = mode;
    return b;
  }
};

// key, modifier, repeat and mode go to the button, and -1 leaves a field unused; fired lists the
// frames in which the button fired.
struct TimelineCase {
  const char* what;
  std::string script;
  int key, modifier, repeat, mode;
  int awayFrom, awayTo;  // frames in which the editor is in another mode (mode 9)
  std::vector<int> fired;
};

TEST_F(EditKit, FireTimeline) {
  // Keypad 8 is held in frames 0 to 50.
  const std::string hold50 = Line(0, "key down 72") + Line(51, "key up 72");
  // The pointer rests inside the button at (110, 105), and its last field is 1 from frame 1 until
  // frame 51.
  const std::string click =
      Line(0, "mouse 110 105 0") + Line(1, "mouse 110 105 1") + Line(51, "mouse 110 105 0");
  // A held key fires at once, again 35 frames later, then every 5 frames. In the away case, the
  // return at frame 20 fires at once, and the next repeat (55) falls after the release at 51.
  const TimelineCase cases[] = {
      {"a held shortcut fires at once, then 35, 40, 45, 50 frames on",
       hold50,
       72,
       -1,
       1,
       -1,
       -1,
       -1,
       {0, 35, 40, 45, 50}},
      {"without repeat it fires once", hold50, 72, -1, 0, -1, -1, -1, {0}},
      {"a held click fires once", click, -1, -1, 1, -1, -1, -1, {1}},
      {"a mode left mid-hold fires nothing, and at once on return",
       hold50,
       72,
       -1,
       1,
       2,
       10,
       19,
       {0, 20}},
      {"left Shift as modifier: the pair fires",
       Line(0, "key down 42") + hold50,
       72,
       42,
       1,
       -1,
       -1,
       -1,
       {0, 35, 40, 45, 50}},
      {"right Shift does not stand for left Shift",
       Line(0, "key down 54") + hold50,
       72,
       42,
       1,
       -1,
       -1,
       -1,
       {}},
      {"the modifier alone does nothing", Line(0, "key down 42"), 72, 42, 1, -1, -1, -1, {}},
  };
  for (const TimelineCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The second argument bounds the run in frames; once the run is over, MessageStep returns
    // nonzero and the loop ends.
    RestartWithScript(c.script, 60);
    EditBtn b = Button(c.key, c.modifier, c.repeat, c.mode);
    // The editor's mode matches the button's own mode, or is 0 when the button has none; 9 stands
    // in for another mode during the away frames.
    const int editorMode = c.mode >= 0 ? c.mode : 0;
    std::vector<int> fired;
    for (int f = 0; MessageStep() == 0; f++) {
      // The key map is read before the button, so EditBtnUpdate sees this frame's input;
      // ScreenPresent then closes the frame.
      EditKeyUpdate();
      EditBtnUpdate(b, f >= c.awayFrom && f <= c.awayTo ? 9 : editorMode);
      if (b.fired) fired.push_back(f);
      ScreenPresent();
    }
    EXPECT_EQ(fired, c.fired);
    // Each case frees its own button before the next restart.
    EditBtnFree(b);
  }
}

TEST_F(EditKit, KeyMapDrivesActionsZeroToSixteenOnly) {
  // W, right Shift, Enter and the middle button (4) go down at frame 0, the wheel moves one notch
  // back at frame 1, and W and the middle button are released at frame 3.
  RestartWithScript(Line(0, "key down 17") + Line(0, "key down 54") + Line(0, "key down 28") +
                        Line(0, "mouse 300 300 4") + Line(1, "wheel -1") + Line(3, "key up 17") +
                        Line(3, "mouse 300 300 0"),
                    6);
  std::vector<std::vector<int>> seen;
  while (MessageStep() == 0) {
    EditKeyUpdate();
    // Columns: actions 0, 14, 8, 11, 12 and 16; 12 and 16 read 0 in every checked frame.
    seen.push_back({InputState(0), InputState(14), InputState(8), InputState(11), InputState(12),
                    InputState(16)});
    // Consuming action 8 on the first frame is what makes it read 2 in the following frames while
    // the button stays down.
    if (seen.size() == 1) InputConsume(8);
    ScreenPresent();
  }
  // The 6-frame limit gives exactly six samples, though only the first four are checked.
  ASSERT_EQ(seen.size(), 6u);
  // W is forward and right Shift the modifier; Enter (the game's decide) is
  // nothing here; a consumed middle button reads 2 while held, and a wheel
  // notch back acts for its one frame.
  EXPECT_EQ(seen[0], (std::vector<int>{1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(seen[1], (std::vector<int>{1, 1, 2, 1, 0, 0}));
  EXPECT_EQ(seen[2], (std::vector<int>{1, 1, 2, 0, 0, 0}));
  // By frame 3, W and the middle button are up, and only right Shift still reads 1.
  EXPECT_EQ(seen[3], (std::vector<int>{0, 1, 0, 0, 0, 0}));
}

TEST_F(EditKit, MouseActionsNeedAnActiveMouse) {
  // The setting is changed before the restart, so the run starts with the mouse off.
  GameConfig.mouseOn = 0;
  // The left press at frame 0 leaves action 9 at 0.
  RestartWithScript(Line(0, "mouse 300 300 1"), 2);
  ASSERT_EQ(MessageStep(), 0);
  EditKeyUpdate();
  EXPECT_EQ(InputState(9), 0);
}

TEST_F(EditKit, SetUpFromPictureTextAndFailure) {
  TempGameDir dir;
  // The picture is written into the temporary folder, which is the working folder, so the
  // backslash game path finds it.
  WriteBmp(dir, "edit/editbtn_save.bmp", 40, 20);
  EditBtn b;
  // A picture button takes its size from the BMP; key, repeat and mode start at -1, 1 and -1.
  EditBtnSet(b, "edit\\editbtn_save.bmp", 260, 20);
  EXPECT_NE(b.image, -1);
  EXPECT_EQ(b.width, 40);
  EXPECT_EQ(b.height, 20);
  EXPECT_EQ(b.key, -1);
  EXPECT_EQ(b.repeat, 1);
  EXPECT_EQ(b.mode, -1);
  EditBtnFree(b);
  EXPECT_EQ(b.image, -1);

  // A missing picture leaves image at -1 and a 0 x 0 box, and logs one line.
  EditBtnSet(b, "edit\\editbtn_none.bmp", 5, 6);
  EXPECT_EQ(b.image, -1);
  EXPECT_EQ(b.width, 0);
  EXPECT_EQ(b.height, 0);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"EditBtnSet ロード失敗 edit\\editbtn_none.bmp"}));

  EditTextBtnSet(b, "決定", 100, 40);
  // A text button's width comes from TextWidthFont with the same label and font; its height is
  // fixed at 20.
  EXPECT_EQ(b.width, TextWidthFont("決定", 4, GameConfig.fontMain));
  EXPECT_EQ(b.height, 20);
  EXPECT_STREQ(b.label, "決定");
}

TEST_F(EditKit, LabelsAreCutTo79BytesOnACharacterBoundary) {
  EditBtn b;
  EditTextBtnSet(b, "", 0, 0);
  const std::string ascii78(78, 'a');
  EditBtnLabelSet(b, (ascii78 + "あい").c_str());
  EXPECT_EQ(std::string(b.label), ascii78);  // あ would need bytes 79 and 80
  EditBtnLabelFormat(b, "%s%s", std::string(77, 'b').c_str(), "あい");
  // With 77 bytes, あ ends exactly at byte 79 and fits, while い would not.
  EXPECT_EQ(std::string(b.label), std::string(77, 'b') + "あ");
  EditBtnHelpSet(b, std::string(400, 'h').c_str());
  // Help text is cut to 299 bytes.
  EXPECT_EQ(std::strlen(b.help), 299u);
}

TEST_F(EditKit, DrawingFollowsModeHoverFireAndLabel) {
  EditBtn b;
  EditTextBtnSet(b, "ラベル", 100, 100);
  b.mode = 2;
  b.hover = 1;
  b.fired = 1;
  DrawRecordStart();
  // A button of mode 2 draws nothing while the editor is in mode 3.
  EditBtnDisp(b, 3);
  EXPECT_TRUE(DrawRecordCalls().empty());  // another mode: nothing
  EditBtnDisp(b, 2);
  // In its own mode, with hover and fired set, it draws a green box and then a blue one, the first
  // with blend mode 2, and the label with blend mode 0.
  std::vector<DrawCall> boxes = Calls("BoxDraw");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].color, ColorToScreen(50, 250, 50));
  EXPECT_EQ(boxes[1].color, ColorToScreen(50, 50, 250));
  EXPECT_EQ(boxes[0].blendMode, 2);
  std::vector<DrawCall> texts = Calls("TextDraw");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "ラベル");
  EXPECT_EQ(texts[0].blendMode, 0);
}

}  // namespace
