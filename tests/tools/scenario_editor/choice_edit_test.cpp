// The choice editor: which answers may be edited, the ranges of the number
// boxes and what a cancelled one keeps, the layout of an entered text, and
// a choice block that the script writer stores and the reader reads back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "story/page_reader.h"
#include "tests/story/story_test_support.h"
#include "tests/tools/tool_fakes.h"
#include "tools/kit/edit_io.h"
#include "tools/scenario_editor/choice_edit.h"
#include "tools/scenario_editor/page_write.h"

namespace {

constexpr SubEditorRect kRect{280, 100, 80, 20};

class ChoiceEditTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    ToolFakesInstall();
  }
  void TearDown() override {
    EditIoReset();
    StoryTest::TearDown();
  }
  static PageChoice& Choice() { return ScenarioCurrentPage.choice; }
};

TEST_F(ChoiceEditTest, OnlyAnswersUpToTheLastIndex) {
  Choice().lastIndex = 1;
  ChoiceEditPress(CHOICE_BTN_TEXT + 3, kRect);
  ChoiceEditPress(CHOICE_BTN_TARGET + 2, kRect);
  ASSERT_EQ(ToolFakeTrace.size(), 2u);
  EXPECT_EQ(ToolFakeTrace[0], "message 選択肢数を増やしてください");
  EXPECT_EQ(ToolFakeTrace[1], "message 選択肢数を増やしてください");

  ToolFake.text = {{1, "はい いいえ"}};
  ChoiceEditPress(CHOICE_BTN_TEXT + 1, kRect);
  // The entry box opens over the answer's box, with room for 63 bytes.
  EXPECT_EQ(ToolFakeTrace.back(), "text 200 200 63");
  EXPECT_STREQ(Choice().text[1], "はい　いいえ");  // one token for the script
  EXPECT_TRUE(StringIsSet(Choice().layout[1]));
  EXPECT_EQ(Choice().layout[1].width, PAGE_CHOICE_WIDTH);
}

TEST_F(ChoiceEditTest, NumberBoxesAndWhatACancelKeeps) {
  ScenarioPlayState.pageIndex = 5;
  Choice().lastIndex = 2;
  Choice().target[0] = 8;
  Choice().resultSlot = 3;
  struct Case {
    const char* what;
    int button;
    int answer;
    int* field;
    int want;
  };
  const Case cases[] = {
      {"page 5 leads on from page 6", CHOICE_BTN_TARGET, 6, &Choice().target[0], 6},
      {"up to 9999", CHOICE_BTN_TARGET, 9999, &Choice().target[0], 9999},
      {"a cancelled target keeps it", CHOICE_BTN_TARGET, 10000, &Choice().target[0], 9999},
      {"a closed box keeps it too", CHOICE_BTN_TARGET, 5, &Choice().target[0], 9999},
      {"the last index", CHOICE_BTN_LAST, 4, &Choice().lastIndex, 4},
      {"a cancelled last index keeps it", CHOICE_BTN_LAST, 5, &Choice().lastIndex, 4},
      {"no result slot", CHOICE_BTN_SLOT, -1, &Choice().resultSlot, -1},
      {"slot 10", CHOICE_BTN_SLOT, 10, &Choice().resultSlot, 10},
      {"a cancelled slot keeps it", CHOICE_BTN_SLOT, 11, &Choice().resultSlot, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ToolFake.number = {c.answer};
    ChoiceEditPress(c.button, kRect);
    EXPECT_EQ(*c.field, c.want);
  }
  // The target's box asks for 6..9999.
  EXPECT_NE(std::find(ToolFakeTrace.begin(), ToolFakeTrace.end(), "number 280 100 9999 6"),
            ToolFakeTrace.end());
}

TEST_F(ChoiceEditTest, AWrittenBlockReadsBackEqual) {
  const std::string path = dir_->path() + "/scenario/written.sce";
  dir_->Write("scenario/written.sce", "");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ScriptHeaderWrite(f);
  PageWrite(f);  // page 0, empty
  ScenarioPlayState.pageIndex = 1;
  PageChoice& c = Choice();
  c.lastIndex = 2;
  c.resultSlot = 4;
  const char* texts[3] = {"進む", "戻る", "@cr待つ"};
  for (int i = 0; i <= 2; i++) {
    std::strcpy(c.text[i], texts[i]);
    c.target[i] = 2 + i;
  }
  ChoiceRelayout();
  PageWrite(f);
  PageWrite(f);  // page 2, so that page 1 is not the closing page
  ScriptTrailerWrite(f);
  std::fclose(f);

  Open(dir_->Read("scenario/written.sce"));
  Load();
  Load();
  const PageChoice& r = Choice();
  EXPECT_EQ(r.lastIndex, 2);
  EXPECT_EQ(r.resultSlot, 4);
  for (int i = 0; i <= 2; i++) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(r.text[i], texts[i]);
    EXPECT_EQ(r.target[i], 2 + i);
  }
  // The reader lays an answer out as the editor does.
  RichString fromReader = r.layout[2];
  std::strcpy(ScenarioCurrentPage.choice.text[2], texts[2]);
  ChoiceRelayout();
  EXPECT_EQ(std::memcmp(&fromReader.cell, &Choice().layout[2].cell, sizeof fromReader.cell), 0);
  EXPECT_EQ(fromReader.width, Choice().layout[2].width);
}

}  // namespace
