/*
 * Keeps one full-screen background image in SystemGraph.background, with -1 meaning the buffer is
 * empty, and draws it at the start of a frame. It can be filled from the screen or from a file,
 * and every fill goes through BufferDrop first, so the old image is deleted before its handle is
 * overwritten. The fades redraw the buffer each frame under a screen-sized box whose alpha moves
 * toward a goal.
 */
#include "shell/ui/back_buffer.h"

#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/error_log.h"
#include "shell/math_util.h"
#include "shell/ui/system_graph.h"

namespace {

void BufferDrop() {
  // The handle is reset to -1 whether or not there was an image, so a second drop deletes nothing.
  if (SystemGraph.background != -1) ImageDelete(SystemGraph.background);
  SystemGraph.background = -1;
}

void FadeRun(int from, int to, unsigned int colour) {
  int veil = from;
  while (MessageStep() == 0) {
    // The veil moves 8 toward its goal per frame, so going from 0 to 255 takes 32 frames.
    veil = static_cast<int>(Approach(static_cast<float>(veil), static_cast<float>(to), 8));
    ScreenClear();
    DrawSetBlend(BLEND_NONE, 255);
    BufferDisp();
    DrawSetBlend(BLEND_ALPHA, veil);
    DrawSetTint(255, 255, 255);
    BoxDraw(0, 0, 800, 600, colour, 1);
    ScreenPresent();
    // The test comes after ScreenPresent, so the final veil value is shown once before the loop
    // stops.
    if (veil == to) break;
  }
}

}  // namespace

void BufferCapture() {
  BufferDrop();
  int image = ImageMake(800, 600);
  // If no image could be made, the buffer is stored as -1, which means empty.
  if (image != -1) ScreenCopyToImage(0, 0, 800, 600, image);
  SystemGraph.background = image;
}

void BufferLoad(const char* path) {
  BufferDrop();
  SystemGraph.background = path ? ImageLoad(path, 0) : -1;
  if (SystemGraph.background == -1) {
    ErrorReport("BufferLoad 画像ファイルロードエラー");
    ErrorReport(path ? path : "");
  }
}

void BufferDisp() {
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  if (SystemGraph.background != -1) ImageDraw(0, 0, SystemGraph.background, 0);
}

void FadeOut() { FadeRun(0, 255, ColorToScreen(0, 0, 0)); }
void FadeIn() { FadeRun(255, 0, ColorToScreen(0, 0, 0)); }
void FadeOutWhite() { FadeRun(0, 255, ColorToScreen(255, 255, 255)); }
void FadeInWhite() { FadeRun(255, 0, ColorToScreen(255, 255, 255)); }
