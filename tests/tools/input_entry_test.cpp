// The number and name boxes over the scripted line editors: what comes back
// for every answer of the kit, the wait for release, the limits of the name
// and the refusals that leave the buffer alone.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/kit.h"
#include "shell/input_action.h"
#include "tests/shell/ui/ui_test_support.h"
#include "tests/tools/tool_fakes.h"
#include "tools/kit/edit_io.h"
#include "tools/kit/input_entry.h"

namespace {

class EntryBoxes : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ToolFakesInstall();
  }
  void TearDown() override {
    EditIoReset();
    UiTest::TearDown();
  }
};

struct NumberCase {
  const char* what;
  int answer;  // what the kit's number entry gives back
  int want;
};

TEST_F(EntryBoxes, NumberAnswers) {
  // Range 10..100, current value 42.
  const NumberCase cases[] = {
      {"confirmed in range", 57, 57},
      {"confirmed at the bounds", 10, 10},
      {"an answer past the range is clamped", 500, 100},
      {"and below it", -40, 10},
      {"cancelled keeps the current value", 101, 42},
      {"a closing window keeps it too", 9, 42},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.what);
    ToolFake.number = {c.answer};
    EXPECT_EQ(InputNum(200, 300, 120, 20, 10, 100, "数", "", 42), c.want);
  }
  // The entry opens after the prompt; the range line sits under it.
  const std::string want = "number " + std::to_string(200 + TextWidth("数", 2)) + " 300 100 10";
  EXPECT_EQ(ToolFakeTrace.back(), want);
  bool range = false;
  for (const DrawCall& t : Calls("TextDraw")) {
    if (t.text == "（10～100）" && t.args[0] == 200 && t.args[1] == 320) range = true;
  }
  EXPECT_TRUE(range);
}

TEST_F(EntryBoxes, NumberReturnsOnlyAfterEverythingIsReleased) {
  // The Enter that ended the entry and the click on the button are still down.
  RestartWithScript("0 key down 28\n0 mouse 50 50 1\n4 key up 28\n6 mouse 50 50 0\n", 40);
  InputAction[9].pressed = 1;
  ToolFake.number = {5};
  EXPECT_EQ(InputNum(0, 0, 100, 20, 0, 10, "", "", 0), 5);
  EXPECT_EQ(KitFrameCount(), 6);  // the box's own present, then frames up to the release
  EXPECT_EQ(InputAction[9].consumed, 1);
}

struct NameCase {
  const char* what;
  int size;
  const char* prefix;
  const char* suffix;
  ToolFakeAnswers::Text answer;
  int wantResult;
  int wantRoom;  // bytes offered to the entry; -1: no entry runs
  std::string wantBuffer;
};

TEST_F(EntryBoxes, NameLimitsAndRefusals) {
  const std::string name64(64, 'n');
  const NameCase cases[] = {
      {"a 64-byte map name fills 79 of 80 bytes",
       80,
       "battle\\map\\",
       ".blo",
       {1, name64},
       1,
       64,
       "battle\\map\\" + name64 + ".blo"},
      {"a longer answer is cut to the room",
       80,
       "battle\\map\\",
       ".blo",
       {1, name64 + "xyz"},
       1,
       64,
       "battle\\map\\" + name64 + ".blo"},
      {"an id field of 32 takes 31 bytes", 32, "", "", {1, "id"}, 1, 31, "id"},
      {"cancelled", 80, "battle\\map\\", ".blo", {2, "x"}, 0, 64, "old"},
      {"the window closed", 80, "battle\\map\\", ".blo", {-1, "x"}, 0, 64, "old"},
      {"no room for a name", 15, "battle\\map\\", ".blo", {1, "x"}, 0, -1, "old"},
      {"room of 199 bytes is the most",
       214,
       "battle\\map\\",
       ".blo",
       {1, "x"},
       1,
       198,
       "battle\\map\\x.blo"},
      {"room of 200 is refused", 215, "battle\\map\\", ".blo", {1, "x"}, 0, -1, "old"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    ToolFakeTrace.clear();
    ErrorLogClear();
    ToolFake.text = {c.answer};
    InputAction[9].pressed = 1;
    InputAction[9].consumed = 0;
    char buffer[256];
    std::strcpy(buffer, "old");
    EXPECT_EQ(InputStr(20, 20, 240, 20, c.size, buffer, c.prefix, c.suffix), c.wantResult);
    EXPECT_EQ(std::string(buffer), c.wantBuffer);
    if (c.wantRoom < 0) {
      EXPECT_TRUE(ToolFakeTrace.empty());
      ASSERT_EQ(LogLines().size(), 1u);
      EXPECT_EQ(LogLines()[0],
                c.size < 100 ? "InputStr 入力範囲が短すぎる" : "InputStr 入力範囲が長すぎる");
    } else {
      ASSERT_EQ(ToolFakeTrace.size(), 1u);
      const int x = 20 + TextWidth(c.prefix, static_cast<int>(std::strlen(c.prefix)));
      EXPECT_EQ(ToolFakeTrace[0],
                "text " + std::to_string(x) + " 20 " + std::to_string(c.wantRoom));
    }
    // Only a confirmed name uses up the click.
    EXPECT_EQ(InputAction[9].consumed, c.wantResult == 1 ? 1 : 0);
  }
}

}  // namespace
