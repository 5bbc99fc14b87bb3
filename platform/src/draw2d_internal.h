// What the parts of the 2D layer (images, shapes, text) share. Not for game
// code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// One corner of a batched quad: screen position, texture position, colour
// (tint and blend alpha applied), whether the texture's alpha counts, and
// the texture area that sampling stays in (so a cell of a sheet never shows
// its neighbours' edges when turned, scaled or filtered). A `trans` below 0
// marks a rim quad (Draw2DSolidRim): its area is a rectangle in target pixels.
struct Vertex2D {
  float x, y, u, v;
  uint8_t r, g, b, a;
  float trans;
  float area[4];  // u0, v0, u1, v1
};
static_assert(sizeof(Vertex2D) == 40, "the vertex layout of the 2D shader");

// The area of texels (x, y, w, h) of a tw x th texture, from the first
// texel's centre to the last one's.
inline void TexelArea(int x, int y, int w, int h, int tw, int th, float area[4]) {
  area[0] = (x + 0.5f) / tw;
  area[1] = (y + 0.5f) / th;
  area[2] = (x + w - 0.5f) / tw;
  area[3] = (y + h - 0.5f) / th;
}

struct Draw2DState {
  int blendMode = 0, blendParam = 255;
  int tint[3] = {255, 255, 255};
  int clip[4] = {0, 0, 800, 600};
  int filter = 0;
  int target = -2;
};
Draw2DState& Draw2D();
// Back to the state of a fresh kit (KitStart).
void Draw2DResetState();

// The vertex colour of an RGB colour under the tint and blend in force.
void Draw2DColor(unsigned rgb, uint8_t out[4]);
// Room for the four corners (top-left, top-right, bottom-right, bottom-left)
// of each of `quads` quads sampling GL texture `glTexture` with the state in force; the batch goes
// to the GPU when the texture or state changes, or at a flush. Null when nothing is drawn (no
// context, an empty clip, a lost target).
Vertex2D* Draw2DAdd(unsigned glTexture, int quads);
// A quad given corner by corner (top-left, top-right, bottom-right,
// bottom-left) with their texture positions, sampled within `area`.
void Draw2DQuad(unsigned glTexture, const float x[4], const float y[4], const float u[4],
                const float v[4], const uint8_t color[4], float trans, const float area[4]);
// A solid quad (the atlas's white texel).
void Draw2DSolidQuad(const float x[4], const float y[4], const uint8_t color[4]);
// The one-pixel rim of the rectangle l <= x < r, t <= y < b (whole target
// pixels, both sides over 2) as one quad, every rim pixel drawn once.
void Draw2DSolidRim(float l, float t, float r, float b, const uint8_t color[4]);
void Draw2DSolidTriangle(float x1, float y1, float x2, float y2, float x3, float y3,
                         const uint8_t color[4]);

// --- the shared atlas: glyphs, a white texel for shapes, joined images ----------

// A page: as wide as the largest image that joins, tall enough for the icons
// of a screen on one page with its glyphs.
constexpr int kAtlasWidth = 256, kAtlasHeight = 2048;
// The GL texture of an atlas page (page 0 also holds the white texel).
unsigned AtlasTexture(int page);
// The white texel's texture position.
float AtlasWhiteU();
float AtlasWhiteV();
// Room for a w x h coverage bitmap. False when no context, or when it does
// not fit anywhere (the caller then resets the atlas and tries again).
bool AtlasAlloc(int w, int h, int* page, int* x, int* y);
// Writes coverage (one byte a pixel, w bytes a row) as white with that alpha.
void AtlasUpload(int page, int x, int y, int w, int h, const uint8_t* coverage);
// Forgets every allocation (after a flush); the generation counts resets so
// that glyph caches know their places are gone.
void AtlasReset();
int AtlasGeneration();
void AtlasReleaseGl();
// Room for a w x h image that stays through AtlasReset, until unpinned (by
// its page and y) or the context ends. False when no context or no room.
bool AtlasPin(int w, int h, int* page, int* x, int* y);
void AtlasUnpin(int page, int y);
// Counts the contexts' ends: pins of an older generation are gone.
int AtlasPinGeneration();
// Writes ARGB pixels (rowLength pixels a row) at (x, y) of a page.
void AtlasUploadPixels(int page, int x, int y, int w, int h, const uint32_t* argb, int rowLength);

// --- the draw recorder -----------------------------------------------------------------

// Appends a call with the state in force when recording is on.
void DrawRecordAdd(const char* name, int handle, std::initializer_list<double> args,
                   unsigned color = 0, const char* text = nullptr, unsigned edgeColor = 0);
