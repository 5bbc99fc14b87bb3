// Installed faces through fontconfig, and glyphs through FreeType.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/src/font_internal.h"

namespace {

// Started lazily by Library() and shut down by FontFacesRelease.
FT_Library gLibrary = nullptr;

// One FT_Face per (path, index), shared by every rasterizer opened on it. users counts those
// rasterizers.
struct OpenFace {
  FT_Face face = nullptr;
  int users = 0;
};
// A heap-allocated reference, so no static destructor ever runs on it.
std::map<std::pair<std::string, int>, OpenFace>& gFaces =
    *new std::map<std::pair<std::string, int>, OpenFace>;  // never destroyed, see font_text.cpp

FT_Library Library() {
  // On failure it stays null, so a later call tries again.
  if (!gLibrary && FT_Init_FreeType(&gLibrary) != 0) gLibrary = nullptr;
  return gLibrary;
}

// Lists outline faces only. Entries without a file or any family name are skipped. The display
// name is the first family tagged "ja", or else the first family.
std::vector<FontFaceFile> ListFaces() {
  std::vector<FontFaceFile> out;
  if (!FcInit()) return out;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_LANG, nullptr);
  FcFontSet* fs = FcFontList(nullptr, pat, os);
  for (int i = 0; fs && i < fs->nfont; i++) {
    FcPattern* f = fs->fonts[i];
    FcChar8* file = nullptr;
    if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch) continue;
    FontFaceFile face;
    face.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(f, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    FcChar8* fam = nullptr;
    for (int k = 0; FcPatternGetString(f, FC_FAMILY, k, &fam) == FcResultMatch; k++) {
      std::string name = reinterpret_cast<const char*>(fam);
      face.families.push_back(name);
      FcChar8* lang = nullptr;
      if (FcPatternGetString(f, FC_FAMILYLANG, k, &lang) == FcResultMatch &&
          std::string(reinterpret_cast<const char*>(lang)) == "ja" && face.displayName.empty()) {
        face.displayName = name;
      }
    }
    if (face.families.empty()) continue;
    if (face.displayName.empty()) face.displayName = face.families[0];
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(f, FC_LANG, 0, &langs) == FcResultMatch) {
      face.japanese =
          FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    }
    out.push_back(std::move(face));
  }
  if (fs) FcFontSetDestroy(fs);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  // The list is all we need of fontconfig; its configuration would otherwise outlive us.
  FcFini();
  // fontconfig's order depends on the cache; names in order make runs alike.
  std::sort(out.begin(), out.end(), [](const FontFaceFile& a, const FontFaceFile& b) {
    if (a.displayName != b.displayName) return a.displayName < b.displayName;
    if (a.path != b.path) return a.path < b.path;
    return a.index < b.index;
  });
  return out;
}

// Matching is exact and case-sensitive against every language's name.
bool HasFamily(const FontFaceFile& f, const std::string& name) {
  return std::find(f.families.begin(), f.families.end(), name) != f.families.end();
}

}  // namespace

const std::vector<FontFaceFile>& FontFaceFiles() {
  // Listed once, on the first call.
  static const std::vector<FontFaceFile> faces = ListFaces();
  return faces;
}

// An empty name skips the exact search. Among faces with the same name, the first one in sorted
// order wins, unless a later one is Japanese and the current pick is not.
const FontFaceFile* FontResolveFace(const std::string& family) {
  const auto& faces = FontFaceFiles();
  const FontFaceFile* exact = nullptr;
  for (const FontFaceFile& f : faces) {
    if (!family.empty() && HasFamily(f, family) && (!exact || (f.japanese && !exact->japanese)))
      exact = &f;
  }
  if (exact) return exact;
  for (const FontFaceFile& f : faces) {
    // Next comes a Japanese face named "IPAGothic", then any Japanese face, then the first face in
    // sorted order.
    if (f.japanese && HasFamily(f, "IPAGothic")) return &f;
  }
  for (const FontFaceFile& f : faces) {
    if (f.japanese) return &f;
  }
  return faces.empty() ? nullptr : &faces[0];
}

// --- rasterizers ---------------------------------------------------------------------

struct FontRasterizer {
  // The key into gFaces, used by FontRasterizerClose to release this rasterizer's share of the
  // face.
  std::pair<std::string, int> key;
  FT_Face face = nullptr;
  FT_Size size = nullptr;
  FontStyle style;
  FT_Pos bold = 0;  // emboldening in 26.6 pixels
  int boldPx = 0;   // what it adds to each advance
  int ascent = 0;
  // Caches each character's advance, including failed loads stored as 0.
  std::map<char32_t, int> advances;
};

namespace {

// Embedded bitmaps are skipped, so glyphs always come from outlines that can be emboldened and
// sheared.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;

bool LoadGlyph(FontRasterizer* r, char32_t c, bool forDrawing, bool unhinted = false) {
  // Several rasterizers share one FT_Face, so this one's size must be made active before every
  // load.
  FT_Activate_Size(r->size);
  FT_UInt index = FT_Get_Char_Index(r->face, c);
  if (FT_Load_Glyph(r->face, index, unhinted ? kLoadFlags | FT_LOAD_NO_HINTING : kLoadFlags) != 0)
    return false;
  FT_GlyphSlot slot = r->face->glyph;
  // Loads made only to measure skip emboldening and shear. This is why FontRasterizerAdvance adds
  // boldPx on its own.
  if (!forDrawing || slot->format != FT_GLYPH_FORMAT_OUTLINE) return true;
  if (r->bold) FT_Outline_EmboldenXY(&slot->outline, r->bold, r->bold);
  if (r->style.italic) {
    // 0x3800/0x10000 is 0.21875, so each point moves right by about 0.22 times its height.
    FT_Matrix shear = {0x10000, 0x3800, 0, 0x10000};  // about 12 degrees
    FT_Outline_Transform(&slot->outline, &shear);
  }
  return true;
}

// The glyph in the slot rendered; false when it leaves no ink.
bool RenderedWithInk(FT_GlyphSlot slot) {
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return false;
  for (unsigned y = 0; y < bm.rows; y++) {
    // Rows are scanned with the absolute pitch, so the scan works whichever way the bitmap's rows
    // run.
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * std::abs(bm.pitch);
    if (std::any_of(row, row + bm.width, [](unsigned char v) { return v != 0; })) return true;
  }
  return false;
}

// A stroke under a pixel and a half high, stretched over the one whole row
// its middle falls in, so that it is drawn solid rather than as a faint
// smear over two rows.
void FitToOneRow(FT_Outline* outline) {
  FT_BBox box;
  FT_Outline_Get_CBox(outline, &box);
  // The height is in 26.6 units: 96 is one and a half pixels. For example, a stroke from yMin 100
  // to yMax 140 (h 40) is scaled by 64/40 to a height of 64. Its middle, 120, floors to 64, so it
  // is moved to span 64 to 128, exactly one row.
  const FT_Pos h = box.yMax - box.yMin;
  if (h <= 0 || h >= 96) return;
  const FT_Matrix stretch = {0x10000, 0, 0, FT_DivFix(64, h)};
  FT_Outline_Transform(outline, &stretch);
  const FT_Pos row = ((box.yMin + box.yMax) / 2) & ~static_cast<FT_Pos>(63);  // floor, 26.6
  // The scale works about the origin and shifts the box, so it is measured again before the move.
  FT_Outline_Get_CBox(outline, &box);
  FT_Outline_Translate(outline, 0, row - box.yMin);
}

}  // namespace

FontRasterizer* FontRasterizerOpen(const FontFaceFile& file, const FontStyle& style) {
  FT_Library lib = Library();
  // Only sizes 1 to 512 are accepted.
  if (!lib || style.size <= 0 || style.size > 512) return nullptr;
  auto key = std::make_pair(file.path, file.index);
  // operator[] creates an empty entry, which is erased again if the face fails to open.
  OpenFace& open = gFaces[key];
  if (!open.face && FT_New_Face(lib, file.path.c_str(), file.index, &open.face) != 0) {
    open.face = nullptr;
    gFaces.erase(key);
    return nullptr;
  }
  auto r = std::make_unique<FontRasterizer>();
  r->key = key;
  r->face = open.face;
  r->style = style;
  if (FT_New_Size(open.face, &r->size) != 0 || FT_Activate_Size(r->size) != 0 ||
      FT_Set_Pixel_Sizes(open.face, 0, static_cast<FT_UInt>(style.size)) != 0) {
    if (r->size) FT_Done_Size(r->size);
    // The face is closed only when no other rasterizer uses it.
    if (open.users == 0) {
      FT_Done_Face(open.face);
      gFaces.erase(key);
    }
    return nullptr;
  }
  open.users++;
  // Heavy weights (6 and up, the game's usual 6) thicken the strokes by
  // about a twenty-fourth of the size; the face has no bold of its own.
  if (style.thickness >= 6) {
    // For example, size 16 gives 16*64/24 = 42 in 26.6 units, and boldPx (42+63)/64 = 1. Size 48
    // gives 128 and boldPx 2. Small sizes are held at 16.
    r->bold = std::max<FT_Pos>(16, style.size * 64 / 24);
    r->boldPx = static_cast<int>((r->bold + 63) / 64);
  }
  // The ascender is rounded up to whole pixels.
  r->ascent = static_cast<int>((r->size->metrics.ascender + 63) / 64);
  return r.release();
}

void FontRasterizerClose(FontRasterizer* r) {
  if (!r) return;
  auto it = gFaces.find(r->key);
  // The size belongs to the face, so it must be released before the face can be.
  FT_Done_Size(r->size);
  if (it != gFaces.end() && --it->second.users <= 0) {
    FT_Done_Face(it->second.face);
    gFaces.erase(it);
  }
  delete r;
}

int FontRasterizerAscent(const FontRasterizer* r) { return r ? r->ascent : 0; }

int FontRasterizerAdvance(FontRasterizer* r, char32_t c) {
  // Characters below space have no advance. The advance is rounded from 26.6 to the nearest pixel
  // by adding 32 and shifting right by 6.
  if (!r || c < 0x20) return 0;
  auto it = r->advances.find(c);
  if (it != r->advances.end()) return it->second;
  int adv = 0;
  if (LoadGlyph(r, c, false))
    adv = static_cast<int>((r->face->glyph->advance.x + 32) >> 6) + r->boldPx;
  r->advances[c] = adv;
  return adv;
}

bool FontRasterizerRender(FontRasterizer* r, char32_t c, GlyphCoverage* out) {
  *out = GlyphCoverage{};
  // Space and control characters render nothing.
  if (!r || c <= 0x20 || !LoadGlyph(r, c, true)) return false;
  FT_GlyphSlot slot = r->face->glyph;
  if (!RenderedWithInk(slot)) {
    // A face's hinting may flatten a stroke thinner than a pixel to nothing
    // (IPA Gothic's underscore at 12, 16 or 20 pixels): such a letter is
    // drawn from its outline as designed, on a whole row. A blank stays blank.
    if (!LoadGlyph(r, c, true, true) || slot->format != FT_GLYPH_FORMAT_OUTLINE ||
        slot->outline.n_contours <= 0)
      return false;
    FitToOneRow(&slot->outline);
    if (!RenderedWithInk(slot)) return false;
  }
  const FT_Bitmap& bm = slot->bitmap;
  out->w = static_cast<int>(bm.width);
  out->h = static_cast<int>(bm.rows);
  out->left = slot->bitmap_left;
  out->top = slot->bitmap_top;
  out->pixels.resize(static_cast<size_t>(out->w) * out->h);
  // out->pixels is packed w bytes a row whatever the pitch; with a negative pitch the rows are
  // taken from the buffer in reverse order.
  for (int y = 0; y < out->h; y++) {
    const unsigned char* row = bm.pitch >= 0
                                   ? bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch
                                   : bm.buffer + static_cast<ptrdiff_t>(out->h - 1 - y) * -bm.pitch;
    std::copy(row, row + out->w, out->pixels.begin() + static_cast<ptrdiff_t>(y) * out->w);
  }
  return true;
}

void FontFacesRelease() {
  // Every face is closed whatever its user count, and then the library. The next Library() call
  // starts FreeType afresh.
  for (auto& [key, open] : gFaces) {
    if (open.face) FT_Done_Face(open.face);
  }
  gFaces.clear();
  if (gLibrary) FT_Done_FreeType(gLibrary);
  gLibrary = nullptr;
}
