// Font handles, one-line Shift-JIS text with an edge, text widths, and the
// screen-log overlay. Glyphs are rendered on first use into the shared
// atlas; widths come from the same advances the drawing uses.

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/sjis.h"
#include "platform/src/draw2d_internal.h"
#include "platform/src/font_internal.h"
#include "platform/src/kit_internal.h"

namespace {

// A glyph's place in the atlas: a region of w x h texels whose top-left lies
// (left, -top) from the pen on the baseline.
struct GlyphPlace {
  int page = 0, x = 0, y = 0, w = 0, h = 0;
  int left = 0, top = 0;
};

struct Glyph {
  bool empty = true;  // nothing to draw (a blank)
  GlyphPlace fill, edge;
};

struct Font {
  FontRasterizer* raster = nullptr;  // null: free slot
  uint16_t gen = 0;
  int size = 16, thickness = 6, type = 0, edge = 0;
  std::map<char32_t, Glyph> glyphs;
  int atlasGen = 0;
};

constexpr int kHandleTag = 0x20000000;
constexpr int kMaxFonts = 4096;

// Never destroyed: fonts still open at exit keep their faces reachable, and
// no static destructor runs after the faces' own.
std::vector<Font>& gFonts = *new std::vector<Font>;
int gDefaultSize = 16, gDefaultType = FONT_TYPE_NORMAL;
int gDefaultFont = -1, gLogFont = -1;

Font* FontOf(int handle) {
  if ((handle & 0x70000000) != kHandleTag) return nullptr;
  int slot = handle & 0xFFFF;
  if (slot >= static_cast<int>(gFonts.size())) return nullptr;
  Font& f = gFonts[slot];
  if (!f.raster || (f.gen & 0xFFF) != ((handle >> 16) & 0xFFF)) return nullptr;
  return &f;
}

int HandleOf(int slot) { return kHandleTag | ((gFonts[slot].gen & 0xFFF) << 16) | slot; }

void FreeFont(Font& f) {
  FontRasterizerClose(f.raster);
  f.raster = nullptr;
  f.glyphs.clear();
}

// The default font, made again whenever its size or type changed or it was deleted.
Font* DefaultFont() {
  Font* f = FontOf(gDefaultFont);
  if (f && f->size == gDefaultSize && f->type == gDefaultType) return f;
  if (f) FontDelete(gDefaultFont);
  gDefaultFont = FontCreate(nullptr, gDefaultSize, 6, gDefaultType);
  return FontOf(gDefaultFont);
}

// Grows coverage by `edge` pixels every way: the outline behind the letter.
std::vector<uint8_t> Dilate(const std::vector<uint8_t>& src, int w, int h, int edge) {
  std::vector<uint8_t> out(src.size(), 0);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      uint8_t m = 0;
      for (int dy = -edge; dy <= edge; dy++) {
        int yy = y + dy;
        if (yy < 0 || yy >= h) continue;
        for (int dx = -edge; dx <= edge; dx++) {
          int xx = x + dx;
          if (xx >= 0 && xx < w) m = std::max(m, src[static_cast<size_t>(yy) * w + xx]);
        }
      }
      out[static_cast<size_t>(y) * w + x] = m;
    }
  }
  return out;
}

bool Upload(const std::vector<uint8_t>& px, int w, int h, int left, int top, GlyphPlace* place) {
  if (!AtlasAlloc(w, h, &place->page, &place->x, &place->y)) return false;
  AtlasUpload(place->page, place->x, place->y, w, h, px.data());
  place->w = w;
  place->h = h;
  place->left = left;
  place->top = top;
  return true;
}

// Makes sure a character's bitmaps are in the atlas. False when it is full.
bool PlaceGlyph(Font& f, char32_t c) {
  if (f.glyphs.count(c)) return true;
  Glyph g;
  GlyphCoverage cov;
  if (FontRasterizerRender(f.raster, c, &cov)) {
    // A clear border of one texel, plus room for the edge, around the letter.
    const int pad = f.edge + 1;
    const int w = cov.w + 2 * pad, h = cov.h + 2 * pad;
    std::vector<uint8_t> fill(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < cov.h; y++) {
      std::memcpy(&fill[static_cast<size_t>(y + pad) * w + pad],
                  &cov.pixels[static_cast<size_t>(y) * cov.w], static_cast<size_t>(cov.w));
    }
    if (!Upload(fill, w, h, cov.left - pad, cov.top + pad, &g.fill)) return false;
    if (f.edge > 0 &&
        !Upload(Dilate(fill, w, h, f.edge), w, h, cov.left - pad, cov.top + pad, &g.edge))
      return false;
    g.empty = false;
  }
  f.glyphs[c] = g;
  return true;
}

void GlyphQuad(const GlyphPlace& p, int penX, int baseline, const uint8_t color[4]) {
  const float x0 = static_cast<float>(penX + p.left), y0 = static_cast<float>(baseline - p.top);
  const float xs[4] = {x0, x0 + p.w, x0 + p.w, x0}, ys[4] = {y0, y0, y0 + p.h, y0 + p.h};
  const float u0 = static_cast<float>(p.x) / kAtlasWidth,
              u1 = static_cast<float>(p.x + p.w) / kAtlasWidth;
  const float v0 = static_cast<float>(p.y) / kAtlasHeight,
              v1 = static_cast<float>(p.y + p.h) / kAtlasHeight;
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  float area[4];
  TexelArea(p.x, p.y, p.w, p.h, kAtlasWidth, kAtlasHeight, area);
  Draw2DQuad(AtlasTexture(p.page), xs, ys, us, vs, color, 1.0f, area);
}

int WidthOf(Font& f, const char* text, int n) {
  if (!text || n <= 0) return 0;
  size_t len = std::strlen(text);
  size_t cut = SjisCutLength(std::string_view(text, len),
                             static_cast<size_t>(n) < len ? static_cast<size_t>(n) : len);
  int w = 0;
  for (char32_t c : SjisToUtf32(std::string_view(text, cut)))
    w += FontRasterizerAdvance(f.raster, c);
  return w;
}

// Text from its top-left corner; an edged font's letters sit `edge` pixels
// in, so the edge starts at (x, y).
void DrawWith(Font& f, int x, int y, const char* text, unsigned color, unsigned edgeColor) {
  if (!Kit().hasGl || !text || !*text) return;
  std::u32string chars = SjisToUtf32(text);
  for (int attempt = 0; attempt < 2; attempt++) {
    if (f.atlasGen != AtlasGeneration()) {
      f.glyphs.clear();
      f.atlasGen = AtlasGeneration();
    }
    bool placed = true;
    for (char32_t c : chars) {
      if (!PlaceGlyph(f, c)) {
        placed = false;
        break;
      }
    }
    if (placed) break;
    AtlasReset();  // full: start over with only what this line needs
  }
  const int left = x + f.edge, baseline = y + f.edge + FontRasterizerAscent(f.raster);
  uint8_t fillColor[4], edgeRgba[4];
  Draw2DColor(color, fillColor);
  Draw2DColor(edgeColor, edgeRgba);
  for (int pass = f.edge > 0 ? 0 : 1; pass < 2; pass++) {
    int pen = left;
    for (char32_t c : chars) {
      auto it = f.glyphs.find(c);
      if (it != f.glyphs.end() && !it->second.empty) {
        GlyphQuad(pass == 0 ? it->second.edge : it->second.fill, pen, baseline,
                  pass == 0 ? edgeRgba : fillColor);
      }
      pen += FontRasterizerAdvance(f.raster, c);
    }
  }
}

std::string Format(const char* format, va_list ap) {
  if (!format) return std::string();
  va_list copy;
  va_copy(copy, ap);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return std::string();
  std::string s(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(s.data(), s.size(), format, ap);
  s.resize(static_cast<size_t>(n));
  return s;
}

}  // namespace

int FontEnumNames(char (*names)[64], int maxCount, int japaneseOnly) {
  std::vector<std::string> list;
  for (const FontFaceFile& f : FontFaceFiles()) {
    if (japaneseOnly && !f.japanese) continue;
    std::string name = Utf8ToSjis(f.displayName);
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
  }
  if (!names) return static_cast<int>(list.size());
  int count = 0;
  for (const std::string& name : list) {
    if (count >= maxCount) break;
    size_t n = SjisCutLength(name, 63);
    std::memcpy(names[count], name.data(), n);
    names[count][n] = '\0';
    count++;
  }
  return count;
}

int FontCreate(const char* face, int size, int thickness, int type, int, int edgeSize, int italic,
               int reuse) {
  const FontFaceFile* file = FontResolveFace(face ? SjisToUtf8(face) : std::string());
  if (!file) return -1;
  FontStyle style;
  style.size = size > 0 ? size : gDefaultSize;
  style.thickness = thickness >= 0 ? thickness : 6;
  style.italic = italic != 0;
  FontRasterizer* raster = FontRasterizerOpen(*file, style);
  if (!raster) return -1;
  int slot = -1;
  if (Font* old = FontOf(reuse)) {
    slot = static_cast<int>(old - gFonts.data());
    FreeFont(*old);
  } else {
    for (size_t i = 0; i < gFonts.size(); i++) {
      if (!gFonts[i].raster) {
        slot = static_cast<int>(i);
        break;
      }
    }
    if (slot < 0) {
      if (gFonts.size() >= kMaxFonts) {
        FontRasterizerClose(raster);
        return -1;
      }
      gFonts.emplace_back();
      slot = static_cast<int>(gFonts.size() - 1);
    }
    gFonts[slot].gen = static_cast<uint16_t>(gFonts[slot].gen + 1);
  }
  Font& f = gFonts[slot];
  f.raster = raster;
  f.size = style.size;
  f.thickness = style.thickness;
  f.type = type;
  // Edged types (1, and the antialiased edged kinds) carry a 1-pixel edge unless told otherwise.
  f.edge = (type & 1) ? (edgeSize > 0 ? (edgeSize > 4 ? 4 : edgeSize) : 1) : 0;
  f.atlasGen = AtlasGeneration();
  return HandleOf(slot);
}

int FontDelete(int font) {
  Font* f = FontOf(font);
  if (!f) return -1;
  FreeFont(*f);
  return 0;
}

int FontDeleteAll() {
  for (Font& f : gFonts) {
    if (f.raster) FreeFont(f);
  }
  return 0;
}

int FontSetDefaultSize(int size) {
  if (size <= 0) return -1;
  gDefaultSize = size;
  return 0;
}

int FontSetDefaultType(int type) {
  gDefaultType = type;
  return 0;
}

int FontGetSize(int font) {
  if (font == -1) return gDefaultSize;
  Font* f = FontOf(font);
  return f ? f->size : -1;
}

int TextDraw(int x, int y, const char* text, unsigned int color, unsigned int edgeColor) {
  DrawRecordAdd("TextDraw", -1, {double(x), double(y)}, color, text, edgeColor);
  Font* f = DefaultFont();
  if (!f) return -1;
  DrawWith(*f, x, y, text, color, edgeColor);
  return 0;
}

int TextDrawFont(int x, int y, const char* text, unsigned int color, int font,
                 unsigned int edgeColor) {
  DrawRecordAdd("TextDrawFont", font, {double(x), double(y)}, color, text, edgeColor);
  Font* f = FontOf(font);
  if (!f) return -1;
  DrawWith(*f, x, y, text, color, edgeColor);
  return 0;
}

int TextDrawFormat(int x, int y, unsigned int color, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string text = Format(format, ap);
  va_end(ap);
  DrawRecordAdd("TextDrawFormat", -1, {double(x), double(y)}, color, text.c_str());
  Font* f = DefaultFont();
  if (!f) return -1;
  DrawWith(*f, x, y, text.c_str(), color, 0);
  return 0;
}

int TextDrawFontFormat(int x, int y, unsigned int color, int font, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string text = Format(format, ap);
  va_end(ap);
  DrawRecordAdd("TextDrawFontFormat", font, {double(x), double(y)}, color, text.c_str());
  Font* f = FontOf(font);
  if (!f) return -1;
  DrawWith(*f, x, y, text.c_str(), color, 0);
  return 0;
}

int TextWidth(const char* text, int n) {
  Font* f = DefaultFont();
  return f ? WidthOf(*f, text, n) : -1;
}

int TextWidthFont(const char* text, int n, int font) {
  Font* f = FontOf(font);
  return f ? WidthOf(*f, text, n) : -1;
}

// --- the kit's life cycle and the screen log ------------------------------------------------

void FontStartInternal() {
  // Started with the kit in every mode, so it also gives the 2D state a fresh start.
  Draw2DResetState();
  gDefaultSize = 16;
  gDefaultType = FONT_TYPE_NORMAL;
}

void FontEndInternal() {
  // Fonts and images belong to one run of the kit.
  FontDeleteAll();
  ImageDeleteAll();
  FontFacesRelease();
  gDefaultFont = gLogFont = -1;
}

void ScreenLogDrawInternal(const std::vector<std::string>& lines) {
  if (!FontOf(gLogFont)) gLogFont = FontCreate(nullptr, 14, 1, FONT_TYPE_EDGE);
  Font* f = FontOf(gLogFont);
  if (!f) return;
  // The overlay is drawn plainly whatever state the game left behind.
  Draw2DState saved = Draw2D();
  Draw2DResetState();
  int y = 0;
  for (const std::string& line : lines) {
    DrawWith(*f, 0, y, line.c_str(), 0xFFFFFFFFu, 0xFF000000u);
    y += f->size + 2;
    if (y >= Kit().height) break;
  }
  Graphics2DFlushInternal();
  Draw2D() = saved;
}
