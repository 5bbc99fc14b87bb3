// The shared atlas: pages of glyph bitmaps, and on page 0 a white block
// that shapes draw with, so shapes and text fall into the same batch. Images
// joined to it sit on the same pages from the bottom up, out of reach of the
// glyphs' resets, so icons among text and boxes batch as well.

#include <epoxy/gl.h>

#include <vector>

#include "platform/src/draw2d_internal.h"
#include "platform/src/kit_internal.h"

namespace {

constexpr int kMaxPages = 8;
constexpr int kWhite = 4;  // the white block's side, at (0, 0) of page 0
constexpr int kPad = 1;    // empty texels between bitmaps, against bilinear bleeding

struct Shelf {
  int y, h, x;
};

// A shelf of images; its room is taken again once every image on it left.
struct PinShelf {
  int y, h, x, live;
};

struct Page {
  GLuint tex = 0;
  std::vector<Shelf> shelves;
  int nextY = 0;
  std::vector<PinShelf> pins;  // the lowest first, each above the one before
  int pinTop = kAtlasHeight;   // glyph shelves end above it
};

std::vector<Page> gPages;
int gGeneration = 1;
int gPinGeneration = 1;

void StartPage(Page& p, bool first) {
  p.shelves.clear();
  p.nextY = 0;
  if (first) {
    p.shelves.push_back(Shelf{0, kWhite, kWhite + kPad});
    p.nextY = kWhite + kPad;
  }
}

GLuint MakeTexture(bool withWhite) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  std::vector<uint32_t> clear(static_cast<size_t>(kAtlasWidth) * kAtlasHeight, 0x00FFFFFFu);
  if (withWhite) {
    for (int y = 0; y < kWhite; y++) {
      for (int x = 0; x < kWhite; x++)
        clear[static_cast<size_t>(y) * kAtlasWidth + x] = 0xFFFFFFFFu;
    }
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasWidth, kAtlasHeight, 0, GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, clear.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  return t;
}

Page* PageAt(int page) {
  if (!Kit().hasGl || page < 0 || page >= kMaxPages) return nullptr;
  while (static_cast<int>(gPages.size()) <= page) {
    gPages.emplace_back();
    StartPage(gPages.back(), gPages.size() == 1);
  }
  Page& p = gPages[page];
  if (!p.tex) p.tex = MakeTexture(page == 0);
  return &p;
}

// A shelf takes a w x h piece when the piece is not taller than the shelf,
// the shelf not much taller than the piece, and the row has room left.
bool ShelfTakes(int shelfH, int shelfX, int w, int h) {
  return h <= shelfH && shelfH <= h + h / 2 + 2 && shelfX + w <= kAtlasWidth;
}

bool AllocIn(Page& p, int w, int h, int* x, int* y) {
  for (Shelf& s : p.shelves) {
    if (ShelfTakes(s.h, s.x, w, h)) {
      *x = s.x;
      *y = s.y;
      s.x += w + kPad;
      return true;
    }
  }
  if (p.nextY + h > p.pinTop || w > kAtlasWidth) return false;
  p.shelves.push_back(Shelf{p.nextY, h, w + kPad});
  *x = 0;
  *y = p.nextY;
  p.nextY += h + kPad;
  return true;
}

bool PinIn(Page& p, int w, int h, int* x, int* y) {
  for (PinShelf& s : p.pins) {
    if (ShelfTakes(s.h, s.x, w, h)) {
      *x = s.x;
      *y = s.y;
      s.x += w + kPad;
      s.live++;
      return true;
    }
  }
  const int top = p.pinTop - h - kPad;
  if (top < p.nextY || w > kAtlasWidth) return false;
  p.pins.push_back(PinShelf{top + kPad, h, w + kPad, 1});
  p.pinTop = top;
  *x = 0;
  *y = top + kPad;
  return true;
}

}  // namespace

unsigned AtlasTexture(int page) {
  // Every shape asks for page 0: its name without the checks.
  if (page == 0 && !gPages.empty() && gPages[0].tex) return gPages[0].tex;
  Page* p = PageAt(page);
  return p ? p->tex : 0;
}

float AtlasWhiteU() { return (kWhite / 2.0f) / kAtlasWidth; }
float AtlasWhiteV() { return (kWhite / 2.0f) / kAtlasHeight; }

bool AtlasAlloc(int w, int h, int* page, int* x, int* y) {
  if (!Kit().hasGl || w <= 0 || h <= 0) return false;
  for (int i = 0; i < kMaxPages; i++) {
    Page* p = PageAt(i);
    if (p && AllocIn(*p, w, h, x, y)) {
      *page = i;
      return true;
    }
  }
  return false;
}

void AtlasUpload(int page, int x, int y, int w, int h, const uint8_t* coverage) {
  Page* p = PageAt(page);
  if (!p || w <= 0 || h <= 0) return;
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < px.size(); i++)
    px[i] = (static_cast<uint32_t>(coverage[i]) << 24) | 0xFFFFFFu;
  glBindTexture(GL_TEXTURE_2D, p->tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, px.data());
}

bool AtlasPin(int w, int h, int* page, int* x, int* y) {
  if (!Kit().hasGl || w <= 0 || h <= 0) return false;
  for (int i = 0; i < kMaxPages; i++) {
    Page* p = PageAt(i);
    if (p && PinIn(*p, w, h, x, y)) {
      *page = i;
      return true;
    }
  }
  return false;
}

void AtlasUnpin(int page, int y) {
  if (page < 0 || page >= static_cast<int>(gPages.size())) return;
  Page& p = gPages[page];
  for (PinShelf& s : p.pins) {
    if (s.y == y && s.live > 0 && --s.live == 0) s.x = 0;
  }
  while (!p.pins.empty() && p.pins.back().live == 0) {
    p.pins.pop_back();
    p.pinTop = p.pins.empty() ? kAtlasHeight : p.pins.back().y - kPad;
  }
}

int AtlasPinGeneration() { return gPinGeneration; }

void AtlasUploadPixels(int page, int x, int y, int w, int h, const uint32_t* argb, int rowLength) {
  Page* p = PageAt(page);
  if (!p || w <= 0 || h <= 0) return;
  glBindTexture(GL_TEXTURE_2D, p->tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void AtlasReset() {
  Graphics2DFlushInternal();
  for (size_t i = 0; i < gPages.size(); i++) StartPage(gPages[i], i == 0);
  gGeneration++;
}

int AtlasGeneration() { return gGeneration; }

void AtlasReleaseGl() {
  for (Page& p : gPages) {
    if (p.tex && Kit().hasGl) glDeleteTextures(1, &p.tex);
  }
  gPages.clear();
  gGeneration++;
  gPinGeneration++;
}
