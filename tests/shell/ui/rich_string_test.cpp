// Formatted text: the layout of the Part's own examples, the table of text
// codes, codes cut off by the end of the text, the limits, the reveal at
// several message speeds, the draws, and the hint line and balloon.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "shell/config.h"
#include "shell/ui/rich_string.h"
#include "shell/ui/system_graph.h"
#include "tests/shell/ui/ui_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// StringInit resets rs_ before each test. Letters then reads the cells from 0 through lastIndex,
// so it shows exactly the cells the last layout used.
class RichText : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    StringInit(rs_);
  }
  // The texts of the letter cells in use.
  std::vector<std::string> Letters() const {
    std::vector<std::string> out;
    for (int k = 0; k <= rs_.lastIndex; k++) out.push_back(rs_.cell[k].text);
    return out;
  }
  RichString rs_;
};

// White is the colour a letter has with no colour code; red is what @cr gives.
const unsigned kWhite = 0xFFFFFFFF;
const unsigned kRed = 0xFFFF6464;

TEST_F(RichText, LaysOutTwoLinesOnACommonBottom) {
  StringSet(rs_, "AB@nC");
  ASSERT_EQ(rs_.lastIndex, 2);
  EXPECT_EQ(rs_.lastLine, 1);
  EXPECT_EQ(rs_.width, 20);
  EXPECT_EQ(rs_.height, 40);  // 18 + (18 + 4)
  const RichStringCell &a = rs_.cell[0], &b = rs_.cell[1], &c = rs_.cell[2];
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(b.x, 10);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(a.line, 0);
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.y, 22);
  EXPECT_EQ(c.line, 1);
  EXPECT_EQ(c.lineBreak, 1);
  EXPECT_EQ(a.w, 8);
  EXPECT_EQ(a.h, 18);
  EXPECT_TRUE(StringIsSet(rs_));
}

TEST_F(RichText, WrapsBeforeTheLetterThatDoesNotFit) {
  rs_.maxWidth = 40;
  StringSet(rs_, "ABCDE");  // D ends exactly at 40, E would end at 50
  EXPECT_EQ(rs_.cell[3].x, 30);
  EXPECT_EQ(rs_.cell[3].line, 0);
  EXPECT_EQ(rs_.cell[4].x, 0);
  EXPECT_EQ(rs_.cell[4].line, 1);
  EXPECT_EQ(rs_.width, 40);
  EXPECT_EQ(rs_.height, 18 + 22);

  rs_.maxWidth = 60;
  StringSet(rs_, "あいうえ");  // two-byte letters take 16 + 2
  EXPECT_EQ(rs_.cell[2].x, 36);
  EXPECT_EQ(rs_.cell[3].x, 0);
  EXPECT_EQ(rs_.cell[3].line, 1);
  EXPECT_EQ(rs_.width, 60);
  EXPECT_EQ(Letters(), (std::vector<std::string>{"あ", "い", "う", "え"}));
}

// Layout only writes the cells and sizes. Position, width limit, reveal timer and the allShown
// flag cleared by StringHideAll all survive StringSet.
TEST_F(RichText, LayoutKeepsTheCallersFields) {
  rs_.x = 33;
  rs_.y = 44;
  rs_.maxWidth = 600;
  StringHideAll(rs_);
  rs_.revealTimer = 3;
  StringSet(rs_, "AB");
  EXPECT_EQ(rs_.x, 33);
  EXPECT_EQ(rs_.y, 44);
  EXPECT_EQ(rs_.maxWidth, 600);
  EXPECT_EQ(rs_.revealTimer, 3);
  EXPECT_EQ(rs_.allShown, 0);
}

struct CodeCase {
  const char* text;
  std::vector<std::string> letters;
  std::vector<int> sizes;
  std::vector<unsigned> colours;
  std::vector<int> widths;
};

// An unknown colour letter such as z keeps the previous colour. @b and @l switch size and any
// slash code returns to normal, so the codes do not nest. Single-byte widths are 5, 8 and 16, and
// two-byte ones at small and big are 10 and 32. An icon cell keeps "@" plus its three characters,
// is 16 wide at normal size, and stays white under @cr.
TEST_F(RichText, TextCodes) {
  const unsigned blue = 0xFF6464FF, cyan = 0xFF64FFFF, green = 0xFF64FF64, grey = 0xFF646464,
                 magenta = 0xFFFF64FF, yellow = 0xFFFFFF64;
  const std::vector<CodeCase> cases = {
      {"@crA@czB@cwC", {"A", "B", "C"}, {1, 1, 1}, {kRed, kRed, kWhite}, {8, 8, 8}},
      {"@cbA@ccB@cgC@ckD@cmE@cyF",
       {"A", "B", "C", "D", "E", "F"},
       {1, 1, 1, 1, 1, 1},
       {blue, cyan, green, grey, magenta, yellow},
       {8, 8, 8, 8, 8, 8}},
      {"@bA@b/B", {"A", "B"}, {2, 1}, {kWhite, kWhite}, {16, 8}},
      {"@lA@l/B", {"A", "B"}, {0, 1}, {kWhite, kWhite}, {5, 8}},
      {"@bA@l/B", {"A", "B"}, {2, 1}, {kWhite, kWhite}, {16, 8}},  // no nesting
      {"@lあ@bい", {"あ", "い"}, {0, 2}, {kWhite, kWhite}, {10, 32}},
      {"@xA", {"x", "A"}, {1, 1}, {kWhite, kWhite}, {8, 8}},          // the '@' of no code goes
      {"@cr@s011A", {"@011", "A"}, {1, 1}, {kWhite, kRed}, {16, 8}},  // icons are white
      {"@b@s005", {"@005"}, {2}, {kWhite}, {32}},
      {"@l@s1ab", {"@1ab"}, {0}, {kWhite}, {10}},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.text);
    StringSet(rs_, c.text);
    ASSERT_EQ(Letters(), c.letters);
    for (size_t k = 0; k < c.letters.size(); k++) {
      EXPECT_EQ(rs_.cell[k].size, c.sizes[k]) << k;
      EXPECT_EQ(rs_.cell[k].colour, c.colours[k]) << k;
      EXPECT_EQ(rs_.cell[k].w, c.widths[k]) << k;
    }
  }
}

// A code or lead byte cut off by the end of the text makes no cell, and the cell after the last
// letter is left empty. A complete code with nothing after it also adds nothing.
TEST_F(RichText, CodesCutOffByTheEndAreDropped) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"AB@c", {"A", "B"}}, {"A@s01", {"A"}}, {"A@s", {"A"}},
      {"A\x82", {"A"}},  // a lead byte without its second byte
      {"A@", {"A"}},        {"A@b", {"A"}},   {"A@cr", {"A"}},  // complete: nothing follows it
  };
  for (const auto& [text, letters] : cases) {
    SCOPED_TRACE(text);
    StringSet(rs_, text.c_str());
    EXPECT_EQ(Letters(), letters);
    EXPECT_EQ(rs_.cell[letters.size()].text[0], '\0');
  }
}

// An empty or null text leaves lastIndex at -1. StringDisp still returns 1 for it and draws
// nothing. A trailing break adds an empty line of height 4, giving 18 + 4.
TEST_F(RichText, EmptyTextAndATrailingBreak) {
  StringSet(rs_, "");
  EXPECT_EQ(rs_.lastIndex, -1);
  EXPECT_FALSE(StringIsSet(rs_));
  EXPECT_EQ(StringDisp(rs_), 1);
  EXPECT_TRUE(DrawRecordCalls().empty());
  StringSet(rs_, nullptr);
  EXPECT_EQ(rs_.lastIndex, -1);

  StringSet(rs_, "A@n");  // an empty last line of height 4
  EXPECT_EQ(rs_.lastLine, 1);
  EXPECT_EQ(rs_.height, 18 + 4);
}

// At most 300 letters are kept, in cells 0 to 299. 300 codes followed by a letter still place that
// letter, but a 301st code before it leaves no cells at all. The 31st line is refused with one log
// line, and its letter keeps a cleared line and y of 0.
TEST_F(RichText, LimitsOfLettersStepsAndLines) {
  StringSet(rs_, std::string(350, 'A').c_str());
  EXPECT_EQ(rs_.lastIndex, 299);
  EXPECT_EQ(rs_.cell[300].text[0], '\0');

  std::string codes;
  for (int i = 0; i < 300; i++) codes += "@b";
  StringSet(rs_, (codes + "A").c_str());  // the 301st step is the letter
  EXPECT_EQ(Letters(), (std::vector<std::string>{"A"}));
  StringSet(rs_, (codes + "@bA").c_str());  // one step too many
  EXPECT_EQ(rs_.lastIndex, -1);

  std::string thirty;
  for (int i = 0; i < 29; i++) thirty += "A@n";
  StringSet(rs_, (thirty + "A").c_str());
  EXPECT_EQ(rs_.lastLine, 29);
  EXPECT_TRUE(LogLines().empty());

  StringSet(rs_, (thirty + "A@nB").c_str());
  EXPECT_EQ(rs_.lastLine, 29);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"StringSet 本文行数が多すぎる"}));
  EXPECT_EQ(rs_.cell[29].line, 29);
  EXPECT_EQ(rs_.cell[30].line, 0);  // B keeps its cleared place
  EXPECT_EQ(rs_.cell[30].y, 0);
}

TEST_F(RichText, CentresEveryLine) {
  StringSet(rs_, "AB@nC");
  StringCenter(rs_);
  EXPECT_EQ(rs_.cell[0].x, 1);  // 20 / 2 - 18 / 2
  EXPECT_EQ(rs_.cell[1].x, 11);
  EXPECT_EQ(rs_.cell[2].x, 6);  // 20 / 2 - 8 / 2
}

// Frames of StringDisp until it first returns 1, and the frame on which each
// letter is first drawn.
struct Reveal {
  int doneFrame = -1;
  std::vector<int> firstDrawn;
};

// Hides every letter, then calls StringDisp once per frame up to the limit, stopping at the first
// frame that returns 1. The k-th TextDrawFont call in a frame is taken as the k-th letter, which
// holds because hidden letters are not drawn and the shown ones come in order.
Reveal RunReveal(RichString& rs, int letters, int limit) {
  Reveal r;
  r.firstDrawn.assign(static_cast<size_t>(letters), -1);
  StringHideAll(rs);
  for (int frame = 1; frame <= limit && r.doneFrame < 0; frame++) {
    DrawRecordClear();
    if (StringDisp(rs)) r.doneFrame = frame;
    int k = 0;
    for (const DrawCall& c : DrawRecordCalls()) {
      if (c.name != "TextDrawFont") continue;
      if (r.firstDrawn[static_cast<size_t>(k)] < 0) r.firstDrawn[static_cast<size_t>(k)] = frame;
      k++;
    }
  }
  return r;
}

// At speed 5 a letter is revealed every 5 frames and first drawn on the frame after its step,
// giving frames 6, 11 and 16. Speeds are held to the range 0 to 10, so 15 behaves as 10 and -3 as
// 0, which waits 10 frames per letter. The reveal timer is zeroed so that each case starts alike.
TEST_F(RichText, RevealsLetterByLetterAtTheMessageSpeed) {
  struct Case {
    int speed;
    int done;
    std::vector<int> drawn;
  };
  const std::vector<Case> cases = {
      {5, 16, {6, 11, 16}},                        // a letter every 5 frames, drawn the frame after
      {10, 4, {2, 3, 4}},                          // one a frame
      {0, 31, {11, 21, 31}},  {15, 4, {2, 3, 4}},  // held at 10
      {-3, 31, {11, 21, 31}},                      // held at 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    GameConfig.messageSpeed = c.speed;
    StringSet(rs_, "ABC");
    rs_.revealTimer = 0;
    Reveal r = RunReveal(rs_, 3, 100);
    EXPECT_EQ(r.doneFrame, c.done);
    EXPECT_EQ(r.firstDrawn, c.drawn);
    EXPECT_EQ(rs_.allShown, 1);
  }
}

// Sixteen frames give fifteen alphas, so the first frame draws nothing. After that the letter
// starts at alpha 0 and rises by 20 a frame until it is capped at 255.
TEST_F(RichText, ARevealedLetterFadesIn) {
  GameConfig.messageSpeed = 10;
  StringSet(rs_, "A");
  StringHideAll(rs_);
  std::vector<int> alphas;
  for (int frame = 0; frame < 16; frame++) {
    DrawRecordClear();
    StringDisp(rs_);
    for (const DrawCall& c : Calls("TextDrawFont")) alphas.push_back(c.blendParam);
  }
  EXPECT_EQ(alphas, (std::vector<int>{0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240,
                                      255, 255}));
}

TEST_F(RichText, DrawsLettersInTheirFontsAndIconsCentred) {
  MakeSystemGraph();
  StringSet(rs_, "@crA@bあ@l/@s011@l@s003@b@s000");
  rs_.x = 100;
  rs_.y = 200;
  ASSERT_EQ(StringDisp(rs_), 1);
  std::vector<DrawCall> text = Calls("TextDrawFont");
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[0].text, "A");
  EXPECT_EQ(text[0].handle, kFontMain);
  EXPECT_EQ(text[0].color, kRed);
  EXPECT_EQ(text[0].edgeColor, 0xFF000000u);
  EXPECT_EQ(text[0].blendMode, BLEND_ALPHA);
  EXPECT_EQ(text[0].blendParam, 255);
  // A stands on the line's bottom: 32 high line, 18 high letter.
  EXPECT_EQ(text[0].args, (std::vector<double>{100, 200 + 14}));
  EXPECT_EQ(text[1].text, "あ");
  EXPECT_EQ(text[1].handle, kFontLarge);
  EXPECT_EQ(text[1].args, (std::vector<double>{110, 200}));

  std::vector<DrawCall> icons = Calls("ImageDrawRotated");
  ASSERT_EQ(icons.size(), 3u);
  // Normal, small and big icons: offsets 8, 6, 16 and scales 0.5, 0.375, 1.
  EXPECT_EQ(icons[0].handle, SystemGraph.letter[11]);
  EXPECT_EQ(icons[0].args, (std::vector<double>{144 + 8, 200 + 14 + 8, 0.5, 0, 1, 0}));
  EXPECT_EQ(icons[1].handle, SystemGraph.letter[3]);
  EXPECT_EQ(icons[1].args, (std::vector<double>{162 + 6, 200 + 20 + 6, 0.375, 0, 1, 0}));
  EXPECT_EQ(icons[2].handle, SystemGraph.letter[0]);
  EXPECT_EQ(icons[2].args, (std::vector<double>{174 + 16, 200 + 16, 1.0, 0, 1, 0}));
}

// Both bad icons are skipped when drawing, yet only one log line is written. The two bad icons
// still count as cells for the reveal, so four cells at one a frame finish on frame 5.
TEST_F(RichText, ABadIconNumberIsReportedAndSkipped) {
  StringSet(rs_, "A@s012@s1xyB");  // another category is simply blank
  EXPECT_EQ(StringDisp(rs_), 1);
  EXPECT_EQ(Calls("TextDrawFont").size(), 2u);
  EXPECT_TRUE(Calls("ImageDrawRotated").empty());
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"StringDisp 不正なletternum"}));

  // Waiting for the whole text to show ends.
  GameConfig.messageSpeed = 10;
  Reveal r = RunReveal(rs_, 2, 100);
  EXPECT_EQ(r.doneFrame, 5);  // four cells, one a frame, all drawn on the fifth
}

// The one-off text is laid out at 30, 40, so K lands 10 to the right at 40, in the yellow that @cy
// gives.
TEST_F(RichText, StringDispXYShowsAOneOffText) {
  StringDispXY(30, 40, "@cyOK");
  std::vector<DrawCall> text = Calls("TextDrawFont");
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[1].args, (std::vector<double>{40, 40}));
  EXPECT_EQ(text[1].color, 0xFFFFFF64u);
}

// With hints off, nothing is drawn and the call returns 0. With hints on, an empty text returns 1
// and draws nothing. Otherwise the text is centred at 400 - 10 = 390 and y 550, on a band from 548
// to 594 drawn with blend 120.
TEST_F(RichText, HintLineAtTheFootOfTheScreen) {
  GameConfig.hintOn = 0;
  StringSet(rs_, "AB");
  EXPECT_EQ(HintDisp(rs_), 0);
  EXPECT_TRUE(DrawRecordCalls().empty());

  GameConfig.hintOn = 1;
  StringSet(rs_, "");
  EXPECT_EQ(HintDisp(rs_), 1);
  EXPECT_TRUE(DrawRecordCalls().empty());

  StringSet(rs_, "AB@nC");  // 20 wide, 40 high
  EXPECT_EQ(HintDisp(rs_), 1);
  std::vector<DrawCall> band = Calls("BoxDraw");
  ASSERT_EQ(band.size(), 1u);
  EXPECT_EQ(band[0].args, (std::vector<double>{0, 548, 800, 594, 1}));
  EXPECT_EQ(band[0].blendParam, 120);
  EXPECT_EQ(rs_.x, 390);
  EXPECT_EQ(rs_.y, 550);
}

// The counter is advanced before drawing, so 699 draws at -700. A second copy then comes in from
// the right at -700 + 800 = 100, giving 22 draws. At 800 the counter wraps to 0 and the text is
// drawn once. For the 1002-wide text the period becomes 1082, and its second copy would start at
// 1082 - 201 = 881, off the screen.
TEST_F(RichText, ScrollingHintComesBackFromTheRight) {
  // Eleven two-byte letters and the empty cell after them: 200 wide, period 800.
  StringSet(rs_, "あああああああああああ");
  ASSERT_EQ(rs_.width, 200);
  int counter = 699;
  EXPECT_EQ(HintDispScroll(rs_, counter), 1);
  EXPECT_EQ(counter, 700);
  std::vector<DrawCall> text = Calls("TextDrawFont");
  ASSERT_EQ(text.size(), 22u);
  EXPECT_EQ(text[0].args[0], -700);
  EXPECT_EQ(text[11].args[0], 100);

  counter = 800;  // wraps to 0: drawn once, at 0
  DrawRecordClear();
  HintDispScroll(rs_, counter);
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(Calls("TextDrawFont").size(), 11u);

  rs_.maxWidth = 2000;
  StringSet(rs_, std::string(100, 'A').c_str());  // 1002 wide: period 1082
  counter = 200;
  DrawRecordClear();
  HintDispScroll(rs_, counter);
  EXPECT_EQ(Calls("TextDrawFont").size(), 100u);  // 1082 - 201 is not below 800
}

// The balloon is centred on the point's x, 100 - 11 = 89, and sits 18 + 40 below it. Its inner box
// matches the text, 89 to 111 and 158 to 176, drawn with blend 180. Near the left edge x is held
// at 20, and the balloon then goes above the point at 400 - 40 - 18.
TEST_F(RichText, HintBalloonPointsAtItsPlace) {
  MakeSystemGraph();
  StringSet(rs_, "AB");  // 22 x 18: the empty cell after B takes its 2 too
  EXPECT_EQ(HintBalloonDisp(rs_, 100, 100), 1);
  EXPECT_EQ(rs_.x, 89);
  EXPECT_EQ(rs_.y, 100 + 18 + 40);  // below the point
  std::vector<DrawCall> inside = Calls("BoxDraw");
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0].args, (std::vector<double>{89, 158, 111, 176, 1}));
  EXPECT_EQ(inside[0].blendParam, 180);

  EXPECT_EQ(HintBalloonDisp(rs_, 5, 400), 1);  // kept 20 from the left edge, above the point
  EXPECT_EQ(rs_.x, 20);
  EXPECT_EQ(rs_.y, 400 - 40 - 18);

  GameConfig.hintOn = 0;
  EXPECT_EQ(HintBalloonDisp(rs_, 5, 400), 0);
}

}  // namespace
