// The background buffer and the fades, run as whole frames under the
// scripted driver: the veil of every presented frame, and a window closed
// in the middle of a fade.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/system_graph.h"
#include "tests/shell/ui/ui_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

class BackBuffer : public UiTest {
 protected:
  // The veil of each frame of a fade: the full-screen box's opacity and colour.
  static std::vector<int> Veils(unsigned* colour = nullptr) {
    std::vector<int> veils;
    for (const DrawCall& c : Calls("BoxDraw")) {
      if (c.args != std::vector<double>{0, 0, 800, 600, 1}) continue;
      veils.push_back(c.blendParam);
      if (colour) *colour = c.color;
    }
    return veils;
  }
  static std::vector<int> Steps(int from, int to) {
    std::vector<int> out;
    for (int v = from; v != to;) {
      v = to > v ? (v + 8 > to ? to : v + 8) : (v - 8 < to ? to : v - 8);
      out.push_back(v);
    }
    return out;
  }
};

TEST_F(BackBuffer, FadesPresentTheirVeilsFrameByFrame) {
  struct Case {
    void (*fade)();
    int from, to;
    unsigned colour;
  };
  const std::vector<Case> cases = {
      {FadeOut, 0, 255, 0xFF000000},
      {FadeIn, 255, 0, 0xFF000000},
      {FadeOutWhite, 0, 255, 0xFFFFFFFF},
      {FadeInWhite, 255, 0, 0xFFFFFFFF},
  };
  SystemGraph.background = MakeImage(800, 600);
  for (const Case& c : cases) {
    DrawRecordClear();
    const int64_t before = KitFrameCount();
    c.fade();
    EXPECT_EQ(KitFrameCount() - before, 32);
    unsigned colour = 0;
    EXPECT_EQ(Veils(&colour), Steps(c.from, c.to));
    EXPECT_EQ(colour, c.colour);
    // Each frame: the buffer, opaque, then the veil over it.
    std::vector<DrawCall> buffer = CallsOf("ImageDraw", SystemGraph.background);
    ASSERT_EQ(buffer.size(), 32u);
    EXPECT_EQ(buffer[0].args, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(buffer[0].blendMode, BLEND_NONE);
    EXPECT_EQ(Calls("BoxDraw")[0].blendMode, BLEND_ALPHA);
  }
  std::vector<int> out = Steps(0, 255);
  EXPECT_EQ(out.front(), 8);
  EXPECT_EQ(out[30], 248);
  EXPECT_EQ(out.back(), 255);
}

TEST_F(BackBuffer, ClosingTheWindowEndsAFadeAtOnce) {
  RestartWithScript("3 close\n");
  FadeOut();
  EXPECT_EQ(KitFrameCount(), 3);
  EXPECT_EQ(Veils(), (std::vector<int>{8, 16, 24}));
  DrawRecordClear();
  FadeIn();  // the window stays closed: not a frame more
  EXPECT_EQ(KitFrameCount(), 3);
  EXPECT_TRUE(DrawRecordCalls().empty());
}

TEST_F(BackBuffer, LoadAndCaptureReplaceThePicture) {
  TempGameDir dir;
  WriteBmp(dir, "back/black.bmp", 800, 600, 0xFF000000);
  BufferLoad("back\\black.bmp");
  const int first = SystemGraph.background;
  ASSERT_NE(first, -1);
  BufferDisp();
  std::vector<DrawCall> draw = Calls("ImageDraw");
  ASSERT_EQ(draw.size(), 1u);
  EXPECT_EQ(draw[0].handle, first);
  EXPECT_EQ(draw[0].tint[1], 255);

  BufferCapture();
  int w = 0, h = 0;
  EXPECT_EQ(ImageGetSize(SystemGraph.background, &w, &h), 0);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_NE(ImageGetSize(first, &w, &h), 0);  // the old picture is gone

  const int second = SystemGraph.background;
  DrawRecordClear();
  BufferLoad("back\\missing.bmp");
  EXPECT_EQ(SystemGraph.background, -1);
  EXPECT_NE(ImageGetSize(second, &w, &h), 0);
  BufferDisp();
  EXPECT_TRUE(DrawRecordCalls().empty());
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"BufferLoad 画像ファイルロードエラー", "back\\missing.bmp"}));
}

}  // namespace
