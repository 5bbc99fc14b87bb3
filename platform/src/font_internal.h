// Faces and glyphs beneath the font handles. Not for game code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An installed outline face, as fontconfig lists it.
struct FontFaceFile {
  std::string path;
  int index = 0;
  std::vector<std::string> families;  // UTF-8, every language's name
  std::string displayName;            // UTF-8: the Japanese name when the face has one
  bool japanese = false;
};

// Every installed outline face (read once).
const std::vector<FontFaceFile>& FontFaceFiles();
// The face a UTF-8 family name stands for: the installed face of that name,
// else the Japanese fallback (IPA Gothic when installed). Null when the
// machine has no outline face at all.
const FontFaceFile* FontResolveFace(const std::string& familyUtf8);

// One size and style of a face: what a font handle draws with.
struct FontRasterizer;
struct FontStyle {
  int size = 16;
  int thickness = 6;
  bool italic = false;
};
FontRasterizer* FontRasterizerOpen(const FontFaceFile& face, const FontStyle& style);
void FontRasterizerClose(FontRasterizer* r);
// Distance from the top of a line to the baseline, in pixels.
int FontRasterizerAscent(const FontRasterizer* r);
// The pen advance of a character in whole pixels (what TextWidth adds up).
int FontRasterizerAdvance(FontRasterizer* r, char32_t c);

// A glyph's coverage, one byte a pixel, placed from the pen on the baseline.
struct GlyphCoverage {
  int w = 0, h = 0;
  int left = 0, top = 0;  // bitmap's left edge from the pen; its top row above the baseline
  std::vector<uint8_t> pixels;
};
bool FontRasterizerRender(FontRasterizer* r, char32_t c, GlyphCoverage* out);

// Closes every face (the kit's end).
void FontFacesRelease();
