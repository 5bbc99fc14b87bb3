// Placeholder 2D layer: colours work, images fail to load, draws do nothing.
// Replaced by the real 2D renderer.

#include "platform/graphics.h"
#include "platform/src/kit_internal.h"

// Packs an opaque colour as 0xAARRGGBB with alpha forced to 255. Each channel keeps only its low 8
// bits, so ColorToScreen(300, 0, 0) gives 0xFF2C0000.
unsigned int ColorToScreen(int r, int g, int b) {
  return 0xFF000000u | (static_cast<unsigned>(r & 255) << 16) | (static_cast<unsigned>(g & 255) << 8) |
         static_cast<unsigned>(b & 255);
}
// Uses the same 0xAARRGGBB packing as ColorToScreen, but alpha comes from a and is masked to 8
// bits like the rest. For example, (255, 0, 0, 128) gives 0x80FF0000.
unsigned int ColorToVertex(int r, int g, int b, int a) {
  return (static_cast<unsigned>(a & 255) << 24) | (static_cast<unsigned>(r & 255) << 16) |
         (static_cast<unsigned>(g & 255) << 8) | static_cast<unsigned>(b & 255);
}
ColorF ColorMakeFloat(float r, float g, float b, float a) { return ColorF{r, g, b, a}; }

// The state setters take any arguments, keep nothing and report 0.
int DrawSetBlend(int, int) { return 0; }
int DrawSetTint(int, int, int) { return 0; }
int DrawSetClip(int, int, int, int) { return 0; }
int DrawSetFilter(int) { return 0; }
int DrawSetTarget(int) { return 0; }
// Every image creation or query reports -1, so callers see each load, make or lookup as failed.
// ImageDeleteAll reports 0 and ImageReadPixels reports false.
int ImageLoad(const char*, int) { return -1; }
int ImageLoadDiv(const char*, int, int, int, int, int, int*, int) { return -1; }
int ImageMake(int, int, int) { return -1; }
int ScreenCopyToImage(int, int, int, int, int) { return -1; }
int ImageGetSize(int, int*, int*) { return -1; }
int ImageDelete(int) { return -1; }
int ImageDeleteAll() { return 0; }
bool ImageReadPixels(int, int*, int*, uint32_t*, int) { return false; }
int ImageFromPixels(int, int, const uint32_t*) { return -1; }
// The draw calls report 0 and put nothing on screen.
int ImageDraw(int, int, int, int) { return 0; }
int ImageDrawF(float, float, int, int) { return 0; }
int ImageDrawRotated(int, int, double, double, int, int, int) { return 0; }
int ImageDrawRotatedF(float, float, double, double, int, int, int) { return 0; }
int ImageDrawPivot(int, int, int, int, double, double, int, int, int) { return 0; }
int ImageDrawQuad(int, int, int, int, int, int, int, int, int, int) { return 0; }
int ImageDrawQuadF(float, float, float, float, float, float, float, float, int, int) { return 0; }
int ImageDrawPart(int, int, int, int, int, int, int, int) { return 0; }
int ImageDrawStretch(int, int, int, int, int, int) { return 0; }
int LineDraw(int, int, int, int, unsigned int, int) { return 0; }
// This is the one draw with an effect: a filled box goes to KitFillRectDirect as position plus
// width and height, so (10, 20, 30, 50) fills 20 x 30 from (10, 20). With fill 0 nothing is drawn.
int BoxDraw(int x1, int y1, int x2, int y2, unsigned int color, int fill) {
  if (fill) KitFillRectDirect(x1, y1, x2 - x1, y2 - y1, color);
  return 0;
}
int EllipseDraw(int, int, int, int, unsigned int, int) { return 0; }
int TriangleDraw(int, int, int, int, int, int, unsigned int, int) { return 0; }
int PixelDraw(int, int, unsigned int) { return 0; }

// The frame hooks hold no state and do nothing.
void Graphics2DStartInternal() {}
void Graphics2DEndInternal() {}
void Graphics2DFlushInternal() {}
