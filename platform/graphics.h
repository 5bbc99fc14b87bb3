// Images, 2D drawing, colours, blending and the draw target.
//
// Images are int handles, -1 on failure. Drawing goes to the 800 x 600 back
// buffer (or the image chosen with DrawSetTarget); the kit batches draws that
// share a texture and state.
#pragma once

#include <cstddef>
#include <cstdint>

// --- colours ----------------------------------------------------------------

// 255 << 24 | r << 16 | g << 8 | b, the colour of 2D shapes and text.
unsigned int ColorToScreen(int r, int g, int b);
// a << 24 | r << 16 | g << 8 | b, the colour of 3D vertices.
unsigned int ColorToVertex(int r, int g, int b, int a);

struct ColorF {
  float r, g, b, a;
};
ColorF ColorMakeFloat(float r, float g, float b, float a);

// --- draw state -------------------------------------------------------------

enum : int { BLEND_NONE = 0, BLEND_ALPHA = 1, BLEND_ADD = 2 };
// 0 opaque, 1 alpha (src x a + dst x (1 - a)), 2 additive (src x a + dst),
// a = param / 255. Stays until changed.
int DrawSetBlend(int mode, int param);
// Multiplies what is drawn by r/255, g/255, b/255. Stays until changed.
int DrawSetTint(int r, int g, int b);
// Clips all drawing to x1 <= x < x2, y1 <= y < y2; (0, 0, 800, 600) restores it.
int DrawSetClip(int x1, int y1, int x2, int y2);
// 0 nearest, 1 bilinear.
int DrawSetFilter(int mode);
enum : int { DRAW_TARGET_BACK = -2 };
// -2 the back buffer, or an image made with ImageMake(w, h, 1).
int DrawSetTarget(int target);

// --- images -----------------------------------------------------------------

// BMP, PNG, JPEG, TGA or DDS, read through the file layer.
int ImageLoad(const char* path, int flags = 0);
// Cuts a file into count equal cells, countX to a row, row by row; one handle
// each in handles[]. 0, or -1 (and no handles) on failure.
int ImageLoadDiv(const char* path, int count, int countX, int countY, int cellW, int cellH,
                 int* handles, int flags = 0);
// A blank (transparent black) image; renderTarget 1 makes it drawable to.
int ImageMake(int w, int h, int renderTarget = 0);
// Copies the back-buffer rectangle (x1, y1)-(x2, y2) into image (of that size).
int ScreenCopyToImage(int x1, int y1, int x2, int y2, int image);
int ImageGetSize(int image, int* w, int* h);
// Harmless on a deleted or bad handle.
int ImageDelete(int image);
// Deletes every image (the kit does it at KitEnd).
int ImageDeleteAll();
// Pixels of an image as 32-bit ARGB rows (for the model textures and tests).
// False for a bad handle.
bool ImageReadPixels(int image, int* w, int* h, uint32_t* argb, int capacity);
// An image from 32-bit ARGB pixels.
int ImageFromPixels(int w, int h, const uint32_t* argb);
// An image from a picture file held in memory (any format ImageLoad reads).
int ImageFromMemory(const void* data, size_t size);
// Draws the images (with every cell of their files) from one texture shared
// with text and shapes, so that a screen of small icons among boxes and text
// goes to the GPU in few draw calls. Handles, sizes and pixels stay as they
// are. Render targets, screen copies and images (cells) over 256 pixels a
// side stay apart, as does what no longer fits. Returns how many of the
// images joined.
int ImageJoinAtlas(const int* images, int count);

// --- image drawing ------------------------------------------------------------
// `trans` 1: the image's alpha is used; 0: drawn opaque.

int ImageDraw(int x, int y, int image, int trans);
int ImageDrawF(float x, float y, int image, int trans);
// Centred at (x, y), scaled, turned by angle radians (positive turns clockwise
// on screen), mirrored left-right when mirror is 1.
int ImageDrawRotated(int x, int y, double scale, double angle, int image, int trans,
                     int mirror = 0);
int ImageDrawRotatedF(float x, float y, double scale, double angle, int image, int trans,
                      int mirror = 0);
// As ImageDrawRotated, turning about the image point (cx, cy) placed at (x, y).
int ImageDrawPivot(int x, int y, int cx, int cy, double scale, double angle, int image, int trans,
                   int mirror = 0);
// Corners top-left, top-right, bottom-right, bottom-left to four points.
int ImageDrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int image,
                  int trans);
int ImageDrawQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                   int image, int trans);
// The source rectangle (sx, sy, w, h) of image drawn at (x, y).
int ImageDrawPart(int x, int y, int sx, int sy, int w, int h, int image, int trans);
// The image stretched to (x1, y1)-(x2, y2).
int ImageDrawStretch(int x1, int y1, int x2, int y2, int image, int trans);

// --- 2D shapes ----------------------------------------------------------------

int LineDraw(int x1, int y1, int x2, int y2, unsigned int color, int thickness = 1);
// Filled or outlined box; the far edge (x2, y2) is exclusive.
int BoxDraw(int x1, int y1, int x2, int y2, unsigned int color, int fill);
int EllipseDraw(int x, int y, int rx, int ry, unsigned int color, int fill);
int TriangleDraw(int x1, int y1, int x2, int y2, int x3, int y3, unsigned int color, int fill);
int PixelDraw(int x, int y, unsigned int color);
