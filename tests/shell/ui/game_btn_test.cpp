// Button lists: building and freeing (a freed node never stays linked),
// texts cut on a character boundary, looks loaded from files, screen
// rectangles through scrolled frames, visibility in the frame, searches by
// name, value and frame, frames sized to their buttons, drawing by look and
// alignment, the hint line, and every operation on a missing button.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/system_graph.h"
#include "shell/ui/widgets.h"
#include "tests/shell/ui/ui_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test starts with a fresh head from GameBtnInit and a frame set up by DispFrameInit.
// TearDown frees whatever list head_ points at, so a test that deletes the original head must
// first point head_ at the surviving list, or teardown would walk a freed node.
class Buttons : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    head_ = GameBtnInit();
    ASSERT_NE(head_, nullptr);
    DispFrameInit(frame_);
  }
  void TearDown() override {
    // GameBtnDeleteAll frees head_ and every node after it, so the buttons made through Add need
    // no cleanup of their own.
    GameBtnDeleteAll(head_);
    UiTest::TearDown();
  }
  // Appends through GameBtnAdd and then overwrites position, size and frame, so each test gets
  // exact geometry instead of the 20 x 20 default.
  GameBtn* Add(int x, int y, int w, int h, DispFrame* frame = nullptr) {
    GameBtn* b = GameBtnAdd(head_);
    b->x = x;
    b->y = y;
    b->w = w;
    b->h = h;
    b->frame = frame;
    return b;
  }
  // Collects the buttons after the head in next order; the head itself is left out. At each step
  // it checks that prev->next points back, so a node left half-linked fails at the place it is
  // reached.
  std::vector<GameBtn*> Walk() const {
    std::vector<GameBtn*> out;
    for (GameBtn* b = head_->next; b; b = b->next) {
      EXPECT_EQ(b->prev->next, b);
      out.push_back(b);
    }
    return out;
  }
  // Texts drawn, with their places.
  static std::vector<std::string> Letters() {
    // One "text@x,y" string per TextDrawFont call, with both coordinates cut to int. A whole
    // drawing is then compared in a single expectation.
    std::vector<std::string> out;
    for (const DrawCall& c : Calls("TextDrawFont")) {
      out.push_back(c.text + "@" + std::to_string(int(c.args[0])) + "," +
                    std::to_string(int(c.args[1])));
    }
    return out;
  }

  GameBtn* head_ = nullptr;
  DispFrame frame_;
};

// A node straight from GameBtnInit has -1 for no image, a 20 x 20 box at the origin, centred
// alignment, a white tint, and transparent drawing switched on.
TEST_F(Buttons, AFreshNodeHasTheDefaults) {
  const GameBtn& b = *head_;
  EXPECT_EQ(b.offImage, -1);
  EXPECT_EQ(b.onImage, -1);
  EXPECT_EQ(b.offImageOwned + b.onImageOwned, 0);
  EXPECT_EQ(std::vector<int>({b.x, b.y, b.w, b.h}), (std::vector<int>{0, 0, 20, 20}));
  EXPECT_EQ(b.alignX, BTN_ALIGN_CENTRE);
  EXPECT_EQ(b.alignY, BTN_ALIGN_CENTRE);
  EXPECT_EQ(std::vector<int>({b.red, b.green, b.blue}), (std::vector<int>{255, 255, 255}));
  EXPECT_STREQ(b.name, "");
  EXPECT_STREQ(b.label, "");
  EXPECT_STREQ(b.detail, "");
  for (int v : b.value) EXPECT_EQ(v, 0);
  EXPECT_EQ(b.direction, nullptr);
  EXPECT_EQ(b.frame, nullptr);
  EXPECT_EQ(b.next, nullptr);
  EXPECT_EQ(b.prev, nullptr);
  EXPECT_EQ(b.disabled + b.hidden, 0);
  EXPECT_EQ(b.transparent, 1);
}

TEST_F(Buttons, AddAppendsAndDeleteUnlinks) {
  GameBtn* a = GameBtnAdd(head_);
  GameBtn* b = GameBtnAdd(head_);
  GameBtn* c = GameBtnAdd(head_);
  GameBtn* d = GameBtnAdd(head_);
  // GameBtnAdd appends at the tail, and the first button links back to the head.
  ASSERT_EQ(Walk(), (std::vector<GameBtn*>{a, b, c, d}));
  EXPECT_EQ(a->prev, head_);

  // A middle node, the last one, the first one: the list closes over each gap.
  GameBtnDelete(b);
  EXPECT_EQ(Walk(), (std::vector<GameBtn*>{a, c, d}));
  GameBtnDelete(d);
  EXPECT_EQ(Walk(), (std::vector<GameBtn*>{a, c}));
  EXPECT_EQ(c->next, nullptr);
  GameBtnDelete(a);
  EXPECT_EQ(Walk(), (std::vector<GameBtn*>{c}));
  EXPECT_EQ(c->prev, head_);
  // The list goes on working after the deletions.
  GameBtn* e = GameBtnAdd(head_);
  EXPECT_EQ(Walk(), (std::vector<GameBtn*>{c, e}));
  // Selecting a button that is in the list returns that button.
  EXPECT_EQ(GameBtnSelect(head_, c), c);

  // Deleting from a button on cuts the list there.
  GameBtnDeleteAll(e);
  EXPECT_EQ(Walk(), (std::vector<GameBtn*>{c}));
  // Deleting buttons that exist writes nothing to the log.
  EXPECT_TRUE(LogLines().empty());
}

// After the head is freed, the first button becomes the start of a list with a null prev. head_ is
// moved to it so that Walk sees only b and TearDown frees both a and b.
TEST_F(Buttons, DeletingAHeadLeavesItsButtonsAsAList) {
  GameBtn* a = GameBtnAdd(head_);
  GameBtn* b = GameBtnAdd(head_);
  GameBtnDelete(head_);
  head_ = a;
  EXPECT_EQ(a->prev, nullptr);
  EXPECT_EQ(Walk(), (std::vector<GameBtn*>{b}));
}

// The bitmaps are written under a temporary game directory. The paths use backslashes, and the
// second path differs in case, yet both load. A successful load sizes the button to the image: 64
// x 32 first, then 70 wide from the on image.
TEST_F(Buttons, OwnedImagesGoWithTheButton) {
  TempGameDir dir;
  WriteBmp(dir, "btn/off.bmp", 64, 32);
  WriteBmp(dir, "btn/on.bmp", 70, 36);
  GameBtn* b = GameBtnAdd(head_);
  ASSERT_EQ(GameBtnSetOffGraph(b, "btn\\off.bmp"), 1);
  EXPECT_EQ(b->offImageOwned, 1);
  EXPECT_EQ(b->w, 64);
  EXPECT_EQ(b->h, 32);
  ASSERT_EQ(GameBtnSetOnGraph(b, "BTN\\ON.BMP"), 1);
  EXPECT_EQ(b->w, 70);
  const int off = b->offImage, on = b->onImage;
  int w = 0, h = 0;

  // Loading again replaces the image the button loaded before.
  ASSERT_EQ(GameBtnSetOffGraph(b, "btn\\on.bmp"), 1);
  // ImageGetSize returning -1 shows that the earlier owned off image was freed when it was
  // replaced.
  EXPECT_EQ(ImageGetSize(off, &w, &h), -1);

  // A missing file: two lines, no image of that kind, the size kept.
  const int replaced = b->offImage;
  // A failed load returns 0, frees the image this button loaded earlier, and sets the handle back
  // to -1 with the owned flag cleared. The button keeps its 70-pixel width.
  EXPECT_EQ(GameBtnSetOffGraph(b, "btn\\none.bmp"), 0);
  EXPECT_EQ(b->offImage, -1);
  EXPECT_EQ(b->offImageOwned, 0);
  EXPECT_EQ(ImageGetSize(replaced, &w, &h), -1);
  EXPECT_EQ(b->w, 70);
  // A null path also fails. It logs only the message line, with no path line after it, and it
  // frees the on image loaded earlier (checked below).
  EXPECT_EQ(GameBtnSetOnGraph(b, nullptr), 0);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"GameBtnSetOffGraph 画像ファイルが見つからない",
                                                  "btn\\none.bmp",
                                                  "GameBtnSetOnGraph 画像ファイルが見つからない"}));
  EXPECT_EQ(ImageGetSize(on, &w, &h), -1);

  // An image the screen lent the button stays; an owned one goes with it.
  const int lent = MakeImage(10, 10);
  ASSERT_EQ(GameBtnSetOnGraph(b, "btn\\on.bmp"), 1);
  const int owned = b->onImage;
  b->offImage = lent;
  GameBtnDelete(b);
  EXPECT_EQ(ImageGetSize(lent, &w, &h), 0);
  EXPECT_EQ(ImageGetSize(owned, &w, &h), -1);
}

// The limits shown by the cases are: label at most 39 bytes, detail at most 299 bytes, name at
// most 19 bytes. A two-byte letter that would cross a limit is dropped whole. For example, 150
// wide letters keep 19 in the label (38 bytes) and 149 in the detail (298 bytes).
TEST_F(Buttons, TextsAreCutOnACharacterBoundary) {
  struct Case {
    std::string text;
    size_t labelKept, detailKept;
  };
  const std::string wide = "決";  // two bytes
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
  };
  const std::vector<Case> cases = {
      {"決定", 4, 4},
      {repeat("a", 50), 39, 50},
      {repeat(wide, 20), 38, 40},        // the 20th letter would take bytes 39 and 40
      {"a" + repeat(wide, 20), 39, 41},  // 'a' and 19 letters fill 39 exactly
      {repeat(wide, 150), 38, 298},
      {repeat("a", 299) + wide, 39, 299},
  };
  GameBtn* b = GameBtnAdd(head_);
  for (const Case& c : cases) {
    // The trace shows the byte length, which tells the cases apart.
    SCOPED_TRACE(c.text.size());
    GameBtnSetStr(b, c.text.c_str());
    GameBtnSetDet(b, c.text.c_str());
    GameBtnSetName(b, c.text.c_str());
    EXPECT_EQ(std::string(b->label), c.text.substr(0, c.labelKept));
    EXPECT_EQ(std::string(b->detail), c.text.substr(0, c.detailKept));
    // The name is only checked as a prefix of the text no longer than 19 bytes. The exact cut is
    // checked below: ten wide letters keep 9, which is 18 bytes.
    EXPECT_LE(std::strlen(b->name), 19u);
    EXPECT_EQ(c.text.compare(0, std::strlen(b->name), b->name), 0);
  }
  GameBtnSetName(b, repeat(wide, 10).c_str());
  EXPECT_EQ(std::strlen(b->name), 18u);
  // A null text leaves the label empty rather than failing.
  GameBtnSetStr(b, nullptr);
  EXPECT_STREQ(b->label, "");
}

// The button is sized as the laid-out text plus 10 in each direction. "決定" lays out to 38 x 18 and
// gives 48 x 28. The big two-line text lays out to 68 x 68 and gives 78 x 78.
TEST_F(Buttons, ALabelSizesTheButtonAndADirectionPlacesIt) {
  GameBtn* b = GameBtnAdd(head_);
  GameBtnSetStr(b, "決定");  // two letters of 16 + 2 across and the end's 2, 18 high
  EXPECT_EQ(b->w, 48);
  EXPECT_EQ(b->h, 28);
  GameBtnSetStr(b, "@b戻る@nA");  // big letters: 2 x 34 wide; 32 + (32 + 4) high
  EXPECT_EQ(b->w, 78);
  EXPECT_EQ(b->h, 78);

  Direction arrow;
  // With an arrow the button becomes a square of the arrow's size, 31. Its corner sits 15 (31 / 2,
  // cut) left of and above the arrow's point: 200 - 15 = 185 and 150 - 15 = 135.
  DirectionSet(arrow, 200, 150, 1, 0, 31);
  EXPECT_EQ(GameBtnSetDirection(b, &arrow), 1);
  EXPECT_EQ(std::vector<int>({b->x, b->y, b->w, b->h}), (std::vector<int>{185, 135, 31, 31}));
  EXPECT_EQ(b->direction, &arrow);
  // Clearing the arrow with null still succeeds and returns 1.
  EXPECT_EQ(GameBtnSetDirection(b, nullptr), 1);
  EXPECT_EQ(b->direction, nullptr);
}

// Screen position is the frame position plus the button position, minus the scroll position along
// the frame's scroll axis only; the sum is cut toward zero. Example: 5.9 + 20 - 0.5 = 25.4 gives
// 25, and -35.5 + 20 = -15.5 gives -15. Width and height pass through unchanged.
TEST_F(Buttons, ScreenRectangleThroughTheFrame) {
  struct Case {
    const char* what;
    float fx, fy, scroll;
    int mode;
    std::vector<int> xywh;
  };
  const std::vector<Case> cases = {
      {"no scrolling", 100, 50, 30, SCROLL_NONE, {110, 70, 40, 30}},
      {"vertical: up by the scroll position", 100, 50, 30, SCROLL_VERTICAL, {110, 40, 40, 30}},
      {"horizontal: left by it", 100, 50, 30, SCROLL_HORIZONTAL, {80, 70, 40, 30}},
      {"sums cut toward zero", 10.7f, 5.9f, 0.5f, SCROLL_VERTICAL, {20, 25, 40, 30}},
      {"negative sums cut toward zero", -20.7f, -35.5f, 0, SCROLL_NONE, {-10, -15, 40, 30}},
  };
  GameBtn* b = Add(10, 20, 40, 30, &frame_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frame_.x = c.fx;
    frame_.y = c.fy;
    frame_.scrollPos = c.scroll;
    frame_.scrollMode = c.mode;
    int x = 0, y = 0, w = 0, h = 0, x2 = 0, y2 = 0;
    GameBtnGetXYWH(b, &x, &y, &w, &h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), c.xywh);
    GameBtnGetXYXY(b, &x, &y, &x2, &y2);
    EXPECT_EQ(std::vector<int>({x, y, x2, y2}),
              (std::vector<int>{c.xywh[0], c.xywh[1], c.xywh[0] + 40, c.xywh[1] + 30}));
    GameBtnGetXY(b, &x2, &y2);
    EXPECT_EQ(x2, c.xywh[0]);
    EXPECT_EQ(y2, c.xywh[1]);
  }
  // Without a frame, the button's own coordinates are its screen position.
  b->frame = nullptr;
  int x = 0, y = 0;
  GameBtnGetXY(b, &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
}

// A button counts as in the frame when it overlaps the frame's 200 x 100 target box by at least
// one pixel, measured in frame coordinates after scrolling. A 50-wide button at x -49 is in and at
// -50 is out. With a vertical scroll of 50, y 21 becomes -29 and is in, while y 20 becomes -30 and
// is out.
TEST_F(Buttons, VisibleInTheFramesWindow) {
  struct Case {
    int mode;
    float scroll;
    int x, y;  // of a 50 x 30 button in a 200 x 100 frame
    int in;
  };
  const std::vector<Case> cases = {
      {SCROLL_NONE, 0, 0, 0, 1},
      {SCROLL_NONE, 0, -50, 0, 0},
      {SCROLL_NONE, 0, -49, 0, 1},
      {SCROLL_NONE, 0, 199, 0, 1},
      {SCROLL_NONE, 0, 200, 0, 0},
      {SCROLL_NONE, 0, 0, 100, 0},
      {SCROLL_NONE, 0, 0, -30, 0},
      {SCROLL_NONE, 50, 0, 99, 1},  // the scroll position only counts along its axis
      {SCROLL_VERTICAL, 50, 0, 20, 0},
      {SCROLL_VERTICAL, 50, 0, 21, 1},
      {SCROLL_VERTICAL, 50, 0, 149, 1},
      {SCROLL_VERTICAL, 50, 0, 150, 0},
      {SCROLL_VERTICAL, 50, 199, 0, 0},
      {SCROLL_HORIZONTAL, 50, 0, 0, 0},
      {SCROLL_HORIZONTAL, 50, 1, 0, 1},
      {SCROLL_HORIZONTAL, 50, 249, 99, 1},
      {SCROLL_HORIZONTAL, 50, 250, 0, 0},
  };
  DispFrameSet(frame_, 300, 300, 200, 100);  // the target size counts, not the opening box
  GameBtn* b = Add(0, 0, 50, 30, &frame_);
  for (const Case& c : cases) {
    frame_.scrollMode = c.mode;
    frame_.scrollPos = c.scroll;
    b->x = c.x;
    b->y = c.y;
    EXPECT_EQ(GameBtnIsFrameIn(b), c.in)
        << c.mode << " scroll " << c.scroll << " at " << c.x << ", " << c.y;
  }
  // Without a frame: the screen.
  b->frame = nullptr;
  // Without a frame, the same one-pixel overlap rule is applied to the 800 x 600 screen.
  for (const std::vector<int>& at : std::vector<std::vector<int>>{{-50, 0, 0},
                                                                  {-49, 0, 1},
                                                                  {799, 0, 1},
                                                                  {800, 0, 0},
                                                                  {0, -30, 0},
                                                                  {0, 599, 1},
                                                                  {0, 600, 0}}) {
    b->x = at[0];
    b->y = at[1];
    EXPECT_EQ(GameBtnIsFrameIn(b), at[2]) << at[0] << ", " << at[1];
  }
}

// Each search starts after the node it is given and matches names by prefix. So "unit" skips "uni"
// and finds unitA, unit3 and unit10 in turn. A search text longer than the name never matches, an
// empty one matches the first button, and null inputs give null without logging.
TEST_F(Buttons, SearchesFollowTheListFromTheNodeGiven) {
  DispFrame other;
  DispFrameInit(other);
  GameBtn* u1 = Add(0, 0, 10, 10);
  GameBtn* x = Add(0, 0, 10, 10, &frame_);
  GameBtn* u3 = Add(0, 0, 10, 10, &frame_);
  GameBtn* u10 = Add(0, 0, 10, 10, &other);
  GameBtnSetName(u1, "unitA");
  GameBtnSetName(x, "uni");
  GameBtnSetName(u3, "unit3");
  GameBtnSetName(u10, "unit10");
  u3->value[2] = 7;
  u10->value[2] = 7;
  u10->value[4] = -1;

  EXPECT_EQ(GameBtnFind(head_, "unit"), u1);
  EXPECT_EQ(GameBtnFind(u1, "unit"), u3);
  EXPECT_EQ(GameBtnFind(u3, "unit"), u10);
  EXPECT_EQ(GameBtnFind(u10, "unit"), nullptr);
  EXPECT_EQ(GameBtnFind(head_, "unit3"), u3);
  EXPECT_EQ(GameBtnFind(head_, "unit30"), nullptr);  // longer than the name
  EXPECT_EQ(GameBtnFind(head_, ""), u1);
  EXPECT_EQ(GameBtnFind(head_, std::string(40, 'u').c_str()), nullptr);
  EXPECT_EQ(GameBtnFind(head_, nullptr), nullptr);
  EXPECT_EQ(GameBtnFind(nullptr, "unit"), nullptr);

  // This search also requires value[index] to equal the number. Index 0 with value 0 finds u1, but
  // index 5 or -1 finds nothing even with value 0.
  EXPECT_EQ(GameBtnFindNum(head_, "unit", 2, 7), u3);
  EXPECT_EQ(GameBtnFindNum(u3, "unit", 2, 7), u10);
  EXPECT_EQ(GameBtnFindNum(head_, "unit", 4, -1), u10);
  EXPECT_EQ(GameBtnFindNum(head_, "unit", 0, 0), u1);
  EXPECT_EQ(GameBtnFindNum(head_, "unit", 5, 0), nullptr);
  EXPECT_EQ(GameBtnFindNum(head_, "unit", -1, 0), nullptr);

  // Frames are compared by pointer, so a null frame finds the first button that has no frame.
  EXPECT_EQ(GameBtnFindFrame(head_, &frame_), x);
  EXPECT_EQ(GameBtnFindFrame(x, &frame_), u3);
  EXPECT_EQ(GameBtnFindFrame(u3, &frame_), nullptr);
  EXPECT_EQ(GameBtnFindFrame(head_, nullptr), u1);
  EXPECT_EQ(GameBtnNext(u10), nullptr);
  EXPECT_EQ(GameBtnNext(nullptr), nullptr);
  EXPECT_TRUE(LogLines().empty());
}

// Buttons of the given frame are stacked in list order with no gap (heights 30 + 21 + 40 = 91) and
// centred on the widest, which is 101. The target box goes at the screen centre minus half the
// size in whole numbers: 400 - 50 = 350 and 300 - 45 = 255. The current width stays 20 rather than
// taking the target's 101.
TEST_F(Buttons, FramesSizedToTheirButtons) {
  DispFrame other;
  DispFrameInit(other);
  GameBtn* a = Add(5, 5, 101, 30, &frame_);
  GameBtn* stranger = Add(7, 9, 300, 300, &other);
  GameBtn* b = Add(5, 5, 60, 21, &frame_);
  GameBtn* c = Add(5, 5, 80, 40, &frame_);
  GameBtnFrameSetCenter(head_, &frame_);
  // 101 wide, 91 high, centred on the screen and opening from its centre.
  EXPECT_EQ(std::vector<float>({frame_.targetX, frame_.targetY, frame_.targetW, frame_.targetH}),
            (std::vector<float>{350, 255, 101, 91}));
  EXPECT_EQ(frame_.w, 20);
  // 50.5 - 50 and 50.5 - 30 and 50.5 - 40, cut.
  EXPECT_EQ(std::vector<int>({a->x, b->x, c->x}), (std::vector<int>{0, 20, 10}));
  EXPECT_EQ(std::vector<int>({a->y, b->y, c->y}), (std::vector<int>{0, 30, 51}));
  // A button of another frame keeps its place.
  EXPECT_EQ(std::vector<int>({stranger->x, stranger->y}), (std::vector<int>{7, 9}));

  // Left alignment puts every x at 0 and keeps the same vertical stacking.
  GameBtnFrameSetLeft(head_, &frame_);
  EXPECT_EQ(std::vector<int>({a->x, b->x, c->x}), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(std::vector<int>({a->y, b->y, c->y}), (std::vector<int>{0, 30, 51}));

  // A frame without buttons becomes nothing at the centre.
  GameBtnFrameSetCenter(head_, &other);
  GameBtnFrameSetCenter(head_, nullptr);
  EXPECT_EQ(std::vector<float>({other.targetX, other.targetY, other.targetW, other.targetH}),
            (std::vector<float>{250, 150, 300, 300}));
  GameBtnDelete(stranger);
  // With no buttons left in other, the target shrinks to 0 x 0 at the screen centre.
  GameBtnFrameSetCenter(head_, &other);
  EXPECT_EQ(std::vector<float>({other.targetX, other.targetY, other.targetW, other.targetH}),
            (std::vector<float>{400, 300, 0, 0}));
}

// Alignment 0 places the image at the left or top, 1 centres it, and 2 places it at the right or
// bottom, inside the button's box. Example: the 40 x 20 off image in 100 x 50 at 100, 200 centres
// at 100 + 30, 200 + 15. The current button draws its on image. The third argument carries the
// transparent flag, and the tint comes from red, green and blue.
TEST_F(Buttons, DrawnByImageAlignmentAndCurrentLook) {
  const int off = MakeImage(40, 20), on = MakeImage(30, 10);
  GameBtn* b = Add(100, 200, 100, 50);
  b->offImage = off;
  b->onImage = on;
  b->red = 10;
  b->green = 20;
  b->blue = 30;
  struct Case {
    int alignX, alignY;
    bool current;
    int handle, x, y;
  };
  const std::vector<Case> cases = {
      {0, 0, false, off, 100, 200}, {1, 1, false, off, 130, 215}, {2, 2, false, off, 160, 230},
      {0, 2, true, on, 100, 240},   {1, 1, true, on, 135, 220},   {2, 0, true, on, 170, 200},
  };
  for (const Case& c : cases) {
    DrawRecordClear();
    b->alignX = static_cast<unsigned char>(c.alignX);
    b->alignY = static_cast<unsigned char>(c.alignY);
    // Passing the head as current means b is not current and shows its off look.
    GameBtnDraw(head_, c.current ? b : head_);
    std::vector<DrawCall> d = Calls("ImageDraw");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].handle, c.handle);
    EXPECT_EQ(d[0].args, (std::vector<double>{double(c.x), double(c.y), 1}))
        << c.alignX << c.alignY << c.current;
    EXPECT_EQ(std::vector<int>(d[0].tint, d[0].tint + 3), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(d[0].blendMode, BLEND_NONE);
  }
  // Without an on look the current button shows its off look; opaque on request.
  DrawRecordClear();
  b->onImage = -1;
  b->transparent = 0;
  GameBtnDraw(head_, b);
  ASSERT_EQ(Calls("ImageDraw").size(), 1u);
  EXPECT_EQ(Calls("ImageDraw")[0].handle, off);
  // With transparent set to 0, the flag argument passed to the draw is 0.
  EXPECT_EQ(Calls("ImageDraw")[0].args[2], 0);
  // An image and a label: only the image.
  GameBtnSetStr(b, "A");
  DrawRecordClear();
  GameBtnDraw(head_, head_);
  EXPECT_TRUE(Calls("TextDrawFont").empty());
  // Neither image, arrow nor label: nothing.
  b->offImage = -1;
  b->label[0] = '\0';
  DrawRecordClear();
  GameBtnDraw(head_, b);
  EXPECT_TRUE(DrawRecordCalls().empty());
}

// The label's 38 x 18 block is placed by alignment in the 100 x 40 box: centred at 100 + 31, 100 +
// 11, or at the right and bottom at 100 + 62, 100 + 22. The second letter follows 18 to the right.
// w and h are reset here because GameBtnSetStr had resized the button to 48 x 28.
TEST_F(Buttons, LabelsAndArrowsFollowTheAlignment) {
  GameBtn* a = Add(100, 100, 100, 40);
  GameBtnSetStr(a, "決定");  // 38 x 18
  a->w = 100;
  a->h = 40;
  for (const std::vector<int>& c :
       std::vector<std::vector<int>>{{0, 100, 100}, {1, 131, 111}, {2, 162, 122}}) {
    DrawRecordClear();
    a->alignX = a->alignY = static_cast<unsigned char>(c[0]);
    GameBtnDrawOne(a, nullptr);
    EXPECT_EQ(Letters(), (std::vector<std::string>{
                             "決@" + std::to_string(c[1]) + "," + std::to_string(c[2]),
                             "定@" + std::to_string(c[1] + 18) + "," + std::to_string(c[2])}));
  }

  // The arrow's centre: half its size in from the edge; hovered while current.
  Direction arrow;
  // Drawing moves the arrow's point. For a 20-sized arrow in the 60 x 40 box at 300, 100, the
  // point is 10 in from the chosen edges: 310, 110, then 330, 120 when centred, then 350, 130 at
  // the right and bottom. Hover is set only when the button is the current one.
  DirectionSet(arrow, 0, 0, 0, -1, 20);
  GameBtn* b = Add(300, 100, 60, 40);
  b->direction = &arrow;
  for (const std::vector<int>& c :
       std::vector<std::vector<int>>{{0, 310, 110}, {1, 330, 120}, {2, 350, 130}}) {
    b->alignX = b->alignY = static_cast<unsigned char>(c[0]);
    GameBtnDrawOne(b, nullptr);
    EXPECT_EQ(std::vector<int>({arrow.x, arrow.y, arrow.hover}), (std::vector<int>{c[1], c[2], 0}));
  }
  GameBtnDrawOne(b, b);
  EXPECT_EQ(arrow.hover, 1);
}

// Only inside and free are drawn. outside starts at y 120, past the frame's 100-high box, and
// hidden has its hidden flag set. Framed buttons are clipped to the frame box grown by 5 on each
// side (95 to 305, 95 to 205). The clip returns to the whole screen before the unframed button is
// drawn.
TEST_F(Buttons, HiddenAndOutOfFrameButtonsAreNotDrawnAndTheClipIsReset) {
  MakeSystemGraph();
  DispFrameSet(frame_, 100, 100, 200, 100);
  DispFrameJump(frame_);
  GameBtn* inside = Add(10, 10, 50, 30, &frame_);
  GameBtn* outside = Add(10, 120, 50, 30, &frame_);
  GameBtn* hidden = Add(10, 50, 50, 30, &frame_);
  GameBtn* free = Add(500, 500, 50, 30);
  for (GameBtn* b : {inside, outside, hidden, free}) b->offImage = MakeImage(50, 30);
  hidden->hidden = 1;
  GameBtnDraw(head_, head_);
  std::vector<DrawCall> d = Calls("ImageDraw");
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].handle, inside->offImage);
  EXPECT_EQ(std::vector<int>(d[0].clip, d[0].clip + 4), (std::vector<int>{95, 95, 305, 205}));
  EXPECT_EQ(d[1].handle, free->offImage);
  EXPECT_EQ(std::vector<int>(d[1].clip, d[1].clip + 4), (std::vector<int>{0, 0, 800, 600}));
  // Drawn one by one, a button off the screen draws nothing.
  DrawRecordClear();
  // At x 801 and x -51 the 50-wide button has no pixel on the 800-wide screen, so nothing is
  // drawn.
  free->x = 801;
  GameBtnDrawOne(free, nullptr);
  free->x = -51;
  GameBtnDrawOne(free, nullptr);
  EXPECT_TRUE(DrawRecordCalls().empty());
}

TEST_F(Buttons, DetailOnTheHintLine) {
  GameBtn* b = Add(0, 0, 10, 10);
  EXPECT_EQ(GameBtnDetSet(b), 0);
  EXPECT_TRUE(DrawRecordCalls().empty());
  GameBtnSetDet(b, "AB@nC");  // two lines, 20 wide, 40 high, each line centred
  EXPECT_EQ(GameBtnDetSet(b), 1);
  EXPECT_EQ(Letters(), (std::vector<std::string>{"A@391,550", "B@401,550", "C@396,572"}));
  std::vector<DrawCall> band = Calls("BoxDraw");
  ASSERT_EQ(band.size(), 1u);
  EXPECT_EQ(band[0].args, (std::vector<double>{0, 548, 800, 594, 1}));
  // With hints turned off, the call still reports 1 for a button that has a detail but draws
  // nothing.
  GameConfig.hintOn = 0;
  DrawRecordClear();
  EXPECT_EQ(GameBtnDetSet(b), 1);
  EXPECT_TRUE(DrawRecordCalls().empty());
  EXPECT_EQ(GameBtnDetSet(head_), 0);
}

// Every operation on a missing button or list reports under its own name
// and does nothing; a list without buttons still selects its head.
TEST_F(Buttons, MissingButtonsAreReportedByTheirOperation) {
  int x = 5, y = 5, w = 5, h = 5;
  GameBtnDelete(nullptr);
  GameBtnDeleteAll(nullptr);
  EXPECT_EQ(GameBtnAdd(nullptr), nullptr);
  EXPECT_EQ(GameBtnSetOffGraph(nullptr, "a.bmp"), 0);
  EXPECT_EQ(GameBtnSetOnGraph(nullptr, "a.bmp"), 0);
  EXPECT_EQ(GameBtnSetDirection(nullptr, nullptr), 0);
  EXPECT_EQ(GameBtnSetStr(nullptr, "a"), 0);
  EXPECT_EQ(GameBtnSetDet(nullptr, "a"), 0);
  GameBtnGetXY(nullptr, &x, &y);
  GameBtnGetXYXY(nullptr, &x, &y, &w, &h);
  // On a null button, GameBtnGetXYXY sets all four outputs to 0; it logs under the name
  // GameBtnGetXY, the second such line in the list.
  EXPECT_EQ(std::vector<int>({x, y, w, h}), (std::vector<int>{0, 0, 0, 0}));
  GameBtnGetXYWH(nullptr, &x, &y, &w, &h);
  EXPECT_EQ(GameBtnIsFrameIn(nullptr), 0);
  EXPECT_EQ(GameBtnSelect(nullptr, head_), nullptr);
  // With no buttons, selecting the head returns the head, yet this call still writes one of the
  // three GameBtnSelect lines.
  EXPECT_EQ(GameBtnSelect(head_, head_), head_);  // no buttons: the head, never nothing
  GameBtn* b = GameBtnAdd(head_);
  EXPECT_EQ(GameBtnSelect(head_, nullptr), nullptr);
  // A null current button is reported by GameBtnDraw even though the list exists.
  GameBtnDraw(head_, nullptr);
  GameBtnDraw(nullptr, b);
  EXPECT_EQ(GameBtnDetSet(nullptr), 0);
  EXPECT_TRUE(DrawRecordCalls().empty());
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "GameBtnDelete 存在しないボタン",
                            "GameBtnDeleteAll 存在しないボタン",
                            "GameBtnAdd 存在しないボタン",
                            "GameBtnSetOffGraph 存在しないボタン",
                            "GameBtnSetOnGraph 存在しないボタン",
                            "GameBtnSetDirection 存在しないボタン",
                            "GameBtnSetStr 存在しないボタン",
                            "GameBtnSetDet 存在しないボタン",
                            "GameBtnGetXY 存在しないボタン",
                            "GameBtnGetXY 存在しないボタン",
                            "GameBtnGetXYWH 存在しないボタン",
                            "GameBtnIsFrameIn 存在しないボタン",
                            "GameBtnSelect 存在しないボタン",
                            "GameBtnSelect 存在しないボタン",
                            "GameBtnSelect 存在しないボタン",
                            "GameBtnDraw 存在しないボタン",
                            "GameBtnDraw 存在しないボタン",
                            "GameBtnDetSet 存在しないボタン",
                        }));
}

}  // namespace
