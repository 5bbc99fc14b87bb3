// Window frames of the menu screens: a tiled panel with a bevelled outline
// that opens by growing out of a 20 x 20 box at its centre and closes by
// shrinking back into one, carries a title plate once it has opened, and can
// scroll its content with a scroll bar and the mouse wheel.
//
// Content coordinates minus scrollPos give frame coordinates. A frame is
// plain data owned by its screen: DispFrameInit, DispFrameSet, then
// DispFrameMove and DispFrameDraw every frame; DispFrameClose and usually
// DispFrameMoveLoop before the screen leaves.
#pragma once

constexpr int DISP_FRAME_TITLE_SIZE = 80;  // at most 79 bytes
constexpr int DISP_FRAME_BOX = 20;         // the box a frame opens from and closes into

enum : int { SCROLL_NONE = 0, SCROLL_VERTICAL = 1, SCROLL_HORIZONTAL = 2 };

struct DispFrame {
  char title[DISP_FRAME_TITLE_SIZE];  // the plate's text; empty: no plate
  unsigned int titleColour;
  float x, y, w, h;  // the rectangle on screen now
  float targetX, targetY, targetW, targetH;
  int scrollMode;      // SCROLL_*
  float scrollMax;     // content length - visibleSize, never below 0
  float scrollPos;     // scroll position now
  float scrollTarget;  // scroll position it glides to
  float visibleSize;   // visible length of the content along the scroll axis
};

void DispFrameInit(DispFrame& frame);
// Target (x, y, w, h); the frame starts as the 20 x 20 box at its centre.
void DispFrameSet(DispFrame& frame, float x, float y, float w, float h);
// The rectangle takes its target at once.
void DispFrameJump(DispFrame& frame);
// The target becomes the 20 x 20 box at the target's centre.
void DispFrameClose(DispFrame& frame);
// One animation step: x and y by 10, w and h by 20. 1 once the rectangle
// equals its target.
int DispFrameMove(DispFrame& frame);

// A title of 80 bytes or more is refused with "DispFrame タイトルが長すぎる\n".
void DispFrameSetTitle(DispFrame& frame, const char* text);
void DispFrameSetTitleColor(DispFrame& frame, const char* text, unsigned int colour);

// --- scrolling ---------------------------------------------------------------------
// Each does nothing to a frame that does not scroll, except DispFrameSetScroll.

void DispFrameSetScroll(DispFrame& frame, int mode);
// Sizes the scroll range for content of this length once the target size
// is set: visibleSize from the target, scrollMax = length - visibleSize (0
// when the content is shorter), positions kept within it.
void DispFrameSetContent(DispFrame& frame, float length);
void DispFrameSetScrollPos(DispFrame& frame, float position);
// Moves the scroll target toward the end (amount >= 0) or the start.
void DispFrameScrollBy(DispFrame& frame, float amount);
void DispFrameScrollJump(DispFrame& frame);
// No scrolling, both positions 0.
void DispFrameScrollReset(DispFrame& frame);
// Per frame: the wheel actions (6 toward the end, 7 toward the start) over
// the frame, the decide action held on the scroll bar, then the glide of
// scrollPos toward scrollTarget.
void DispFrameScrollUpdate(DispFrame& frame);

// --- drawing -----------------------------------------------------------------------

// The panel, its outline, and once arrived the title plate and the scroll bar.
void DispFrameDraw(const DispFrame& frame);
// The vertical bar at the right edge; a range of 0 or less reports
// "DispFrameRightBar スクロールバーの最大値が０".
void DispFrameRightBar(const DispFrame& frame);
// The horizontal bar at the bottom edge; "DispFlameUnderBar スクロールバーの最大値が０".
void DispFlameUnderBar(const DispFrame& frame);
// Clips drawing to the rectangle grown by 5 on every side.
void DispFrameClip(const DispFrame& frame);
// White ruled lines across the frame every rowHeight + gap pixels of
// content, clipped to it; nothing when rowHeight + gap is 0 or less.
void DispFrameDrawLines(const DispFrame& frame, int rowHeight, int gap);
// One white line across the frame at screenY when it lies inside it.
void DispFrameDrawLine(const DispFrame& frame, int screenY);

// Whole screen frames (buffer, frames, present, move) until the frames have
// arrived or the window closes; the last frame shown is one step short.
void DispFrameMoveLoop(DispFrame& frame);
void DispFrameMoveLoop2(DispFrame& first, DispFrame& second);
void DispFrameMoveLoop3(DispFrame& first, DispFrame& second, DispFrame& third);
