#include "shell/ui/disp_frame.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/draw_helpers.h"
#include "shell/ui/system_graph.h"

namespace {

constexpr int kPiece = FRAME_TILE_SIZE;
// Bar pieces beyond this never reach the screen; a bar made huge by bad
// sizes is not drawn piece by piece out there.
constexpr int64_t kBarReach = 1024;

bool Scrolls(const DispFrame& f) {
  return f.scrollMode == SCROLL_VERTICAL || f.scrollMode == SCROLL_HORIZONTAL;
}

bool Arrived(const DispFrame& f) {
  return f.x == f.targetX && f.y == f.targetY && f.w == f.targetW && f.h == f.targetH;
}

unsigned int White() { return ColorToScreen(255, 255, 255); }

void Opaque() {
  DrawSetTint(255, 255, 255);
  DrawSetBlend(BLEND_NONE, 255);
}

// A whole bar piece at pos along the bar, across it at `across`.
void BarPiece(bool vertical, int across, int64_t pos, int image) {
  if (vertical) ImageDraw(across, static_cast<int>(pos), image, 1);
  else ImageDraw(static_cast<int>(pos), across, image, 1);
}

// Pieces from `from` while below `to`: whole middle pieces while more than
// 20 pixels are left, then the last r pixels of cutImage, so that its far
// edge meets `to`.
void BarRun(bool vertical, int across, int64_t from, int64_t to, int middle, int cutImage) {
  if (from < -kBarReach) from += (-kBarReach - from) / kPiece * kPiece;
  if (to > kBarReach) to = kBarReach;
  for (int64_t pos = from; pos < to; pos += kPiece) {
    const int64_t r = to - pos;
    if (r > kPiece) {
      BarPiece(vertical, across, pos, middle);
      continue;
    }
    const int p = static_cast<int>(pos), cut = kPiece - static_cast<int>(r),
              len = static_cast<int>(r);
    if (vertical) ImageDrawPart(across, p, 0, cut, kPiece, len, cutImage, 1);
    else ImageDrawPart(p, across, cut, 0, len, kPiece, cutImage, 1);
  }
}

struct BarLook {
  bool vertical;
  int trackStart, trackMiddle, trackEnd, knobStart, knobMiddle, knobEnd;
  const char* message;
};

// The vertical bar at the right edge and the horizontal one at the bottom.
constexpr BarLook kBarLook[2] = {
    {true, FRAME_VTRACK_TOP, FRAME_VTRACK_MIDDLE, FRAME_VTRACK_BOTTOM, FRAME_VKNOB_TOP,
     FRAME_VKNOB_MIDDLE, FRAME_VKNOB_BOTTOM, "DispFrameRightBar スクロールバーの最大値が０"},
    {false, FRAME_HTRACK_LEFT, FRAME_HTRACK_MIDDLE, FRAME_HTRACK_RIGHT, FRAME_HKNOB_LEFT,
     FRAME_HKNOB_MIDDLE, FRAME_HKNOB_RIGHT, "DispFlameUnderBar スクロールバーの最大値が０"},
};

// A scroll bar: the track from start over length pixels at `across`, and
// the knob placed by the scroll position on the scale length / range.
void ScrollBarDraw(const DispFrame& f, const BarLook& look, int across, int start, int length) {
  const float range = f.scrollMax + f.visibleSize;
  if (!(range > 0)) {
    ErrorReport(look.message);
    return;
  }
  Opaque();
  const int* g = SystemGraph.frame;
  BarPiece(look.vertical, across, start, g[look.trackStart]);
  BarRun(look.vertical, across, int64_t{start} + kPiece, int64_t{start} + length,
         g[look.trackMiddle], g[look.trackEnd]);
  const float scale = length / range;
  const int k1 = UiTrunc(f.scrollPos * scale + start);
  const int k2 = UiTrunc(start + scale * (f.visibleSize + f.scrollPos) - kPiece);
  BarPiece(look.vertical, across, k1, g[look.knobStart]);
  BarRun(look.vertical, across, int64_t{k1} + kPiece, k2, g[look.knobMiddle], g[look.knobMiddle]);
  BarPiece(look.vertical, across, k2, g[look.knobEnd]);
}

// The title plate on the upper edge: left end, middle pieces, and as much
// of the right end as reaches the plate's end 15 pixels past the title.
void TitlePlateDraw(const DispFrame& f) {
  const int gx = UiTrunc(f.x), gy = UiTrunc(f.y);
  const int tw =
      TextWidthFont(f.title, static_cast<int>(std::strlen(f.title)), GameConfig.fontMain);
  const int end = gx + tw + 15;
  const int* g = SystemGraph.frame;
  ImageDraw(gx - 5, gy - 23, g[FRAME_PLATE_LEFT], 1);
  int pos = gx + 15;
  while (end - pos > kPiece) {
    ImageDraw(pos, gy - 23, g[FRAME_PLATE_MIDDLE], 1);
    pos += kPiece;
  }
  const int r = end - pos;
  if (r > 0) ImageDrawPart(pos, gy - 23, kPiece - r, 0, r, kPiece, g[FRAME_PLATE_RIGHT], 1);
  TextDrawFont(gx + 2, gy - 21, f.title, f.titleColour, GameConfig.fontMain,
               ColorToScreen(0, 0, 0));
}

// A value and its target that are not both numbers would never meet.
void SettleNonFinite(float& value, float& target) {
  if (!std::isfinite(target)) target = std::isfinite(value) ? value : 0;
  if (!std::isfinite(value)) value = target;
}

void MoveLoop(DispFrame* const* frames, int count) {
  while (MessageStep() == 0) {
    ScreenClear();
    BufferDisp();
    for (int i = 0; i < count; i++) DispFrameDraw(*frames[i]);
    ScreenPresent();
    bool all = true;
    for (int i = 0; i < count; i++) all = DispFrameMove(*frames[i]) && all;
    if (all) break;
  }
}

}  // namespace

void DispFrameInit(DispFrame& frame) {
  std::memset(frame.title, 0, sizeof frame.title);
  frame.titleColour = White();
  frame.x = 400;
  frame.y = 300;
  frame.w = frame.h = DISP_FRAME_BOX;
  frame.targetX = frame.targetY = frame.targetW = frame.targetH = 100;
  frame.scrollMode = SCROLL_NONE;
  frame.scrollMax = 100;
  frame.scrollPos = 0;
  frame.scrollTarget = 0;
  frame.visibleSize = 50;
}

void DispFrameSet(DispFrame& frame, float x, float y, float w, float h) {
  frame.targetX = x;
  frame.targetY = y;
  frame.targetW = w;
  frame.targetH = h;
  frame.x = x + w / 2 - DISP_FRAME_BOX / 2;
  frame.y = y + h / 2 - DISP_FRAME_BOX / 2;
  frame.w = frame.h = DISP_FRAME_BOX;
}

void DispFrameJump(DispFrame& frame) {
  frame.x = frame.targetX;
  frame.y = frame.targetY;
  frame.w = frame.targetW;
  frame.h = frame.targetH;
}

void DispFrameClose(DispFrame& frame) {
  frame.targetX = frame.targetX + frame.targetW / 2 - DISP_FRAME_BOX / 2;
  frame.targetY = frame.targetY + frame.targetH / 2 - DISP_FRAME_BOX / 2;
  frame.targetW = frame.targetH = DISP_FRAME_BOX;
}

int DispFrameMove(DispFrame& frame) {
  SettleNonFinite(frame.x, frame.targetX);
  SettleNonFinite(frame.y, frame.targetY);
  SettleNonFinite(frame.w, frame.targetW);
  SettleNonFinite(frame.h, frame.targetH);
  frame.x = Approach(frame.x, frame.targetX, 10);
  frame.y = Approach(frame.y, frame.targetY, 10);
  frame.w = Approach(frame.w, frame.targetW, 20);
  frame.h = Approach(frame.h, frame.targetH, 20);
  return Arrived(frame) ? 1 : 0;
}

void DispFrameSetTitle(DispFrame& frame, const char* text) {
  DispFrameSetTitleColor(frame, text, White());
}

void DispFrameSetTitleColor(DispFrame& frame, const char* text, unsigned int colour) {
  if (!text) text = "";
  const size_t n = std::strlen(text);
  if (n >= DISP_FRAME_TITLE_SIZE) {
    ErrorReport("DispFrame タイトルが長すぎる\n");
    return;
  }
  std::memcpy(frame.title, text, n + 1);
  frame.titleColour = colour;
}

void DispFrameSetScroll(DispFrame& frame, int mode) { frame.scrollMode = mode; }

void DispFrameSetContent(DispFrame& frame, float length) {
  if (!Scrolls(frame)) return;
  frame.visibleSize = frame.scrollMode == SCROLL_VERTICAL ? frame.targetH : frame.targetW;
  // Content shorter than the frame has nothing to scroll: never a negative range.
  const float max = length - frame.visibleSize;
  frame.scrollMax = max > 0 ? max : 0;
  frame.scrollPos = ClampValue(0, frame.scrollPos, frame.scrollMax);
  frame.scrollTarget = frame.scrollPos;
}

void DispFrameSetScrollPos(DispFrame& frame, float position) {
  if (Scrolls(frame)) frame.scrollTarget = ClampValue(0, position, frame.scrollMax);
}

void DispFrameScrollBy(DispFrame& frame, float amount) {
  if (!Scrolls(frame)) return;
  if (amount >= 0) frame.scrollTarget = Approach(frame.scrollTarget, frame.scrollMax, amount);
  else frame.scrollTarget = Approach(frame.scrollTarget, 0, -amount);
}

void DispFrameScrollJump(DispFrame& frame) {
  if (Scrolls(frame)) frame.scrollPos = frame.scrollTarget;
}

void DispFrameScrollReset(DispFrame& frame) {
  frame.scrollMode = SCROLL_NONE;
  frame.scrollPos = 0;
  frame.scrollTarget = 0;
}

void DispFrameScrollUpdate(DispFrame& frame) {
  if (MouseIsActive()) {
    const int ix = UiTrunc(frame.x), iy = UiTrunc(frame.y), iw = UiTrunc(frame.w),
              ih = UiTrunc(frame.h);
    const float range = frame.scrollMax + frame.visibleSize;
    if (Scrolls(frame) && MouseInXYWH(ix, iy, iw, ih)) {
      if (InputState(6) == 1) {
        InputConsume(6);
        DispFrameScrollBy(frame, frame.visibleSize * 0.2f);
      }
      if (InputState(7) == 1) {
        InputConsume(7);
        DispFrameScrollBy(frame, -frame.visibleSize * 0.2f);
      }
    }
    // The knob centres on the pointer while decide is held on the bar (the
    // strip is empty for a frame without size, so there is no division by 0).
    if (frame.scrollMode == SCROLL_VERTICAL && MouseInXYWH(ix + iw, iy, 20, ih) &&
        InputState(ACTION_DECIDE) > 0) {
      InputConsume(ACTION_DECIDE);
      const float t =
          static_cast<float>(UiTrunc((MouseState.y - iy) * range / ih - frame.visibleSize * 0.5f));
      frame.scrollTarget = ClampValue(0, t, frame.scrollMax);
    }
    if (frame.scrollMode == SCROLL_HORIZONTAL && MouseInXYWH(ix, iy + ih, iw, 20) &&
        InputState(ACTION_DECIDE) > 0) {
      InputConsume(ACTION_DECIDE);
      const float t =
          static_cast<float>(UiTrunc((MouseState.x - ix) * range / iw - frame.visibleSize * 0.5f));
      frame.scrollTarget = ClampValue(0, t, frame.scrollMax);
    }
  }
  frame.scrollPos = ApproachRateMin(frame.scrollPos, frame.scrollTarget, 0.1f, 1);
}

void DispFrameDraw(const DispFrame& frame) {
  const float x = frame.x, y = frame.y, w = frame.w, h = frame.h;
  if (w <= 40 && h <= 40) return;  // the opening box stays invisible
  if (x + w < 0 || x > 800 || y + h < 0 || y > 600) return;
  Opaque();
  const int px = UiTrunc(x - 5), py = UiTrunc(y - 5);
  const int px2 = px + UiTrunc(w + 10), py2 = py + UiTrunc(h + 10);
  const int scroll = UiTrunc(frame.scrollPos);
  TileGraphDraw(px, py, px2, py2, frame.scrollMode == SCROLL_HORIZONTAL ? scroll : 0,
                frame.scrollMode == SCROLL_VERTICAL ? scroll : 0,
                SystemGraph.frame[FRAME_TILE_BACK], 1, 0);
  BevelOutlineDraw(px, py, px2, py2, ColorToScreen(250, 250, 250), ColorToScreen(200, 200, 200),
                   ColorToScreen(150, 150, 150));
  if (!Arrived(frame)) return;
  Opaque();
  if (frame.title[0]) TitlePlateDraw(frame);
  if (frame.scrollMode == SCROLL_VERTICAL) DispFrameRightBar(frame);
  if (frame.scrollMode == SCROLL_HORIZONTAL) DispFlameUnderBar(frame);
}

void DispFrameRightBar(const DispFrame& frame) {
  ScrollBarDraw(frame, kBarLook[0], UiTrunc(frame.x) + UiTrunc(frame.w + 5), UiTrunc(frame.y - 5),
                UiTrunc(frame.h + 10));
}

void DispFlameUnderBar(const DispFrame& frame) {
  ScrollBarDraw(frame, kBarLook[1], UiTrunc(frame.y) + UiTrunc(frame.h + 5), UiTrunc(frame.x - 5),
                UiTrunc(frame.w + 10));
}

void DispFrameClip(const DispFrame& frame) {
  DrawSetClip(UiTrunc(frame.x - 5), UiTrunc(frame.y - 5), UiTrunc(frame.x + frame.w + 5),
              UiTrunc(frame.y + frame.h + 5));
}

void DispFrameDrawLines(const DispFrame& frame, int rowHeight, int gap) {
  const int64_t pitch = int64_t{rowHeight} + gap;
  if (pitch <= 0) return;  // every line would stand on the first one
  Opaque();
  DispFrameClip(frame);
  const double top = frame.y, bottom = static_cast<double>(frame.y) + frame.h;
  const double origin = static_cast<double>(frame.y) - frame.scrollPos - gap / 2;
  // Lines above the frame are skipped anyway: start just before the first
  // one that can show. Lines below the screen end the drawing as lines
  // below the frame do (also when the frame's numbers are not numbers).
  int64_t k = 1;
  const double first = std::floor((top - origin) / static_cast<double>(pitch)) - 1;
  if (first > 1 && first < 1e12) k = static_cast<int64_t>(first);
  for (;; k++) {
    const int ly = UiTrunc(origin + static_cast<double>(k * pitch));
    if (!(ly < bottom) || ly >= 600 + 1) break;
    if (ly < top) continue;
    LineDraw(UiTrunc(frame.x), ly, UiTrunc(frame.x + frame.w), ly, White());
  }
  DrawSetClip(0, 0, 800, 600);
}

void DispFrameDrawLine(const DispFrame& frame, int screenY) {
  if (!(frame.y < screenY && screenY < frame.y + frame.h)) return;
  Opaque();
  LineDraw(UiTrunc(frame.x), screenY, UiTrunc(frame.x + frame.w), screenY, White());
}

void DispFrameMoveLoop(DispFrame& frame) {
  DispFrame* frames[] = {&frame};
  MoveLoop(frames, 1);
}

void DispFrameMoveLoop2(DispFrame& first, DispFrame& second) {
  DispFrame* frames[] = {&first, &second};
  MoveLoop(frames, 2);
}

void DispFrameMoveLoop3(DispFrame& first, DispFrame& second, DispFrame& third) {
  DispFrame* frames[] = {&first, &second, &third};
  MoveLoop(frames, 3);
}
