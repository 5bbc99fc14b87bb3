// Picture decoders on files the test writes: every format and layout gives
// back the pixels it was made from, and damaged files fail cleanly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/image_decode.h"
#include "platform/image_write.h"
#include "platform/script_driver.h"
#include "tests/platform/image_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

struct Loaded {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
};

// Loads through ImageLoad (the file layer) and reads the pixels back.
bool LoadFile(const std::string& path, Loaded* out) {
  // The second argument is passed as 0 throughout these tests; -1 is the failure value, and it
  // makes this helper return false.
  int img = ImageLoad(path.c_str(), 0);
  if (img == -1) return false;
  // Width and height come from ImageGetSize and size the buffer, so ImageReadPixels is asked for
  // exactly w*h pixels; a failure there is recorded but still returns true.
  EXPECT_EQ(ImageGetSize(img, &out->w, &out->h), 0);
  out->px.assign(static_cast<size_t>(out->w) * out->h, 0);
  EXPECT_TRUE(
      ImageReadPixels(img, &out->w, &out->h, out->px.data(), static_cast<int>(out->px.size())));
  ImageDelete(img);
  return true;
}

// Largest absolute difference over all four bytes, alpha included. For example, 0xFF102030 against
// 0xFF12202C gives 4 (0x30 - 0x2C).
int MaxChannelDiff(uint32_t a, uint32_t b) {
  int m = 0;
  for (int s = 0; s < 32; s += 8) {
    int d = static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255);
    m = std::max(m, d < 0 ? -d : d);
  }
  return m;
}

// Size mismatches stop the check before any pixel is compared. Otherwise only the single worst
// pixel is reported, as x,y from its index (index 35 at width 16 is 3,2), with both values in hex.
void ExpectPixels(const Loaded& got, int w, int h, const std::vector<uint32_t>& want,
                  int tolerance = 0) {
  ASSERT_EQ(got.w, w);
  ASSERT_EQ(got.h, h);
  ASSERT_EQ(got.px.size(), want.size());
  int worst = 0;
  size_t worstAt = 0;
  for (size_t i = 0; i < want.size(); i++) {
    int d = MaxChannelDiff(got.px[i], want[i]);
    if (d > worst) worst = d, worstAt = i;
  }
  EXPECT_LE(worst, tolerance) << "pixel " << worstAt % w << "," << worstAt / w << " is " << std::hex
                              << got.px[worstAt] << ", want " << want[worstAt];
}

// --- every writer and layout, back through the decoders ------------------------------------

struct RoundTrip {
  // The label also becomes the test name after the generator below rewrites it.
  const char* name;
  // Writes a w x h file into dir, fills *want with the pixels a decoder must return, and gives
  // back the file name.
  std::string (*make)(TempGameDir& dir, int w, int h, std::vector<uint32_t>* want);
  // Largest allowed per-channel difference; only the lossy JPEG case is above 0.
  int tolerance;
};

// Blocks of 4 x 4 in two colours that 5-6-5 holds exactly, so block
// compression gives them back unchanged; with alpha, one level per block.
std::vector<uint32_t> TwoColourBlocks(int w, int h, bool alpha) {
  // Every entry uses only 0 or full channels, which a 5-6-5 end point stores without loss.
  const uint32_t colours[] = {0xFF0000, 0x0000FF, 0x00FF00, 0xFFFFFF, 0x000000, 0xFF00FF};
  std::vector<uint32_t> px;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      // Index of the 4 x 4 block, counted row by row. At w = 16 there are 4 blocks per row, so
      // pixel (5, 6) lies in block 1*4 + 1 = 5.
      int block = (y / 4) * ((w + 3) / 4) + x / 4;
      // Columns 0-1 of a block take colour block % 6 and columns 2-3 the next one, so each block
      // holds exactly two colours.
      uint32_t c = colours[(block + (x % 4 >= 2 ? 1 : 0)) % 6];
      // Alpha is the same for the whole block; block 7 gives 280 % 256 = 24.
      uint32_t a = alpha ? static_cast<uint32_t>(block * 40 % 256) : 255;
      px.push_back(a << 24 | c);
    }
  }
  return px;
}

// Records a writer failure against the file name and still returns the bare name, which LoadFile
// then opens.
std::string WriteWith(const char* file, bool ok) {
  EXPECT_TRUE(ok) << file;
  return file;
}

// Each case goes through a writer to disk and back through ImageLoad, on a 16 x 8 picture.
const RoundTrip kRoundTrips[] = {
    {"bmp24 bottom-up",
     [](TempGameDir& dir, int w, int h, std::vector<uint32_t>* want) {
       *want = FixturePixels(w, h);
       return WriteWith("a24.bmp",
                        BmpWriteFile((dir.path() + "/a24.bmp").c_str(), w, h, want->data(), 24));
     },
     0},
    {"bmp32 with alpha",
     [](TempGameDir& dir, int w, int h, std::vector<uint32_t>* want) {
       *want = FixturePixels(w, h);
       // Alpha walks through varied levels (i * 37 mod 256) so a decoder that drops or forces the
       // fourth byte is caught.
       for (size_t i = 0; i < want->size(); i++)
         (*want)[i] = ((*want)[i] & 0xFFFFFF) | uint32_t((i * 37) & 255) << 24;
       return WriteWith("a32.bmp",
                        BmpWriteFile((dir.path() + "/a32.bmp").c_str(), w, h, want->data(), 32));
     },
     0},
    {"bmp32 with a zero fourth byte is opaque",
     [](TempGameDir& dir, int w, int h, std::vector<uint32_t>* want) {
       *want = FixturePixels(w, h);
       // The file gets alpha 0 everywhere while want keeps 0xFF: a 32-bit BMP whose fourth bytes
       // are all zero must decode as opaque.
       std::vector<uint32_t> clear = *want;
       for (uint32_t& c : clear) c &= 0xFFFFFF;
       return WriteWith("z32.bmp",
                        BmpWriteFile((dir.path() + "/z32.bmp").c_str(), w, h, clear.data(), 32));
     },
     0},
    {"bmp8 palette",
     [](TempGameDir& dir, int w, int h, std::vector<uint32_t>* want) {
       // Five opaque colours, spread with stride 7 so neighbouring pixels differ and the writer
       // needs a real palette.
       const uint32_t colours[] = {0xFF102030, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
       want->clear();
       for (int i = 0; i < w * h; i++) want->push_back(colours[(i * 7) % 5]);
       return WriteWith("p8.bmp",
                        BmpWriteFile((dir.path() + "/p8.bmp").c_str(), w, h, want->data(), 8));
     },
     0},
    {"png rgba",
     [](TempGameDir& dir, int w, int h, std::vector<uint32_t>* want) {
       *want = FixturePixels(w, h);
       (*want)[0] = 0x80FF8040;
       (*want)[1] = 0x00000000;
       // Pixel 0 is half transparent and pixel 1 fully transparent black, so alpha must survive
       // the PNG path.
       return WriteWith("a.png", PngWriteFile((dir.path() + "/a.png").c_str(), w, h, want->data()));
     },
     0},
    {"png palette with a transparency chunk",
     [](TempGameDir& dir, int w, int h, std::vector<uint32_t>* want) {
       // Palette alpha levels 0, 0x80 and 0xFF exercise the transparency chunk; entry 3 is an
       // arbitrary opaque colour.
       const uint32_t palette[] = {0x00000000, 0x80FF0000, 0xFF00FF00, 0xFF123456};
       std::vector<uint8_t> idx;
       want->clear();
       for (int i = 0; i < w * h; i++) {
         idx.push_back(static_cast<uint8_t>(i % 4));
         want->push_back(palette[i % 4]);
       }
       return WriteWith("p.png", PngWritePaletteFile((dir.path() + "/p.png").c_str(), w, h,
                                                     idx.data(), palette, 4));
     },
     0},
    {"jpeg",
     [](TempGameDir& dir, int w, int h, std::vector<uint32_t>* want) {
       // Flat blocks survive JPEG nearly unchanged.
       want->assign(static_cast<size_t>(w) * h, 0xFF3080C0);
       // The right half becomes a second flat colour, so the only sharp change is one vertical
       // edge; tolerance 40 covers the ringing there.
       for (int y = 0; y < h; y++)
         for (int x = w / 2; x < w; x++) (*want)[static_cast<size_t>(y) * w + x] = 0xFFE0E0E0;
       return WriteWith("a.jpg",
                        JpegWriteFile((dir.path() + "/a.jpg").c_str(), w, h, want->data(), 95));
     },
     40},
    {"tga32",
     [](TempGameDir& dir, int w, int h, std::vector<uint32_t>* want) {
       *want = FixturePixels(w, h);
       (*want)[5] = 0x40123456;
       // One pixel carries alpha 0x40 to show 32-bit TGA alpha is read.
       return WriteWith("a.tga",
                        TgaWriteFile((dir.path() + "/a.tga").c_str(), w, h, want->data(), false));
     },
     0},
    {"tga32 rle",
     [](TempGameDir& dir, int w, int h, std::vector<uint32_t>* want) {
       // Long runs of one colour, broken every 7 pixels, so run packets and single raw packets
       // alternate.
       want->assign(static_cast<size_t>(w) * h, 0x80FF8000);
       for (int i = 0; i < w * h; i += 7) (*want)[i] = 0xFF0000FF;
       // The last argument true asks for the RLE encoding.
       return WriteWith("r.tga",
                        TgaWriteFile((dir.path() + "/r.tga").c_str(), w, h, want->data(), true));
     },
     0},
    {"dds uncompressed",
     [](TempGameDir& dir, int w, int h, std::vector<uint32_t>* want) {
       *want = FixturePixels(w, h);
       (*want)[0] = 0x00000000;
       // A null fourCC selects the uncompressed form; pixel 0 is fully transparent black to test
       // alpha.
       return WriteWith("u.dds",
                        DdsWriteFile((dir.path() + "/u.dds").c_str(), w, h, want->data(), nullptr));
     },
     0},
    {"dds dxt1 with a transparent pixel",
     [](TempGameDir& dir, int w, int h, std::vector<uint32_t>* want) {
       *want = TwoColourBlocks(w, h, false);
       (*want)[w + 1] = 0;  // transparent black
       // Pixel (1, 1) of the first block is set to 0, which DXT1 can hold only in its three-colour
       // mode with index 3.
       return WriteWith("d1.dds",
                        DdsWriteFile((dir.path() + "/d1.dds").c_str(), w, h, want->data(), "DXT1"));
     },
     0},
    {"dds dxt5",
     [](TempGameDir& dir, int w, int h, std::vector<uint32_t>* want) {
       *want = TwoColourBlocks(w, h, true);
       // Each block has its own alpha level, which DXT5 interpolated alpha holds exactly as an end
       // point.
       return WriteWith("d5.dds",
                        DdsWriteFile((dir.path() + "/d5.dds").c_str(), w, h, want->data(), "DXT5"));
     },
     0},
};

// Parameterised over kRoundTrips; each instance runs one writer case.
class DecodeRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(DecodeRoundTrip, GivesBackThePixels) {
  TempGameDir dir;
  const int w = 16, h = 8;
  std::vector<uint32_t> want;
  // make fills want and writes the file in dir; the returned name is opened by name in LoadFile.
  std::string file = GetParam().make(dir, w, h, &want);
  Loaded got;
  ASSERT_TRUE(LoadFile(file, &got));
  ExpectPixels(got, w, h, want, GetParam().tolerance);
}

// Lets gtest print a case by its label in failure messages instead of raw bytes.
void PrintTo(const RoundTrip& r, std::ostream* os) { *os << r.name; }

INSTANTIATE_TEST_SUITE_P(Writers, DecodeRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so every
                           // other character becomes '_': "bmp24 bottom-up" is named
                           // bmp24_bottom_up.
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// --- hand-built layouts -------------------------------------------------------------------------

struct Layout {
  // Label shown by SCOPED_TRACE.
  const char* name;
  // The whole file image, fed straight to the memory decoder.
  std::string bytes;
  int w, h;
  // Expected ARGB pixels, row-major, top row first.
  std::vector<uint32_t> want;
  // The hasAlpha flag the decoder must report.
  bool hasAlpha;
};

std::vector<Layout> Layouts() {
  std::vector<Layout> v;
  // At width 11 the row data is 2, 6, 11, 22 and 33 bytes for 1, 4, 8, 16 and 24 bits, none a
  // multiple of 4.
  const int w = 11, h = 5;  // odd width: row padding in every bit depth
  std::vector<uint32_t> px = FixturePixels(w, h);
  const std::vector<uint32_t> pal2 = {0xFF000000, 0xFFFFFFFF};
  const std::vector<uint32_t> pal16 = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000,
                                       0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
                                       0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                       0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
  // Builds an indexed BMP and its expected pixels from one index pattern.
  auto indexed = [&](int bits, const std::vector<uint32_t>& pal, bool topDown, bool rle) {
    BmpLayout s;
    s.w = w, s.h = h, s.bits = bits, s.topDown = topDown, s.rle8 = rle, s.palette = pal;
    std::vector<uint32_t> want;
    for (int i = 0; i < w * h; i++) {
      // The i / w term shifts the pattern by one on each row, so rows differ and a decoder that
      // reads rows in the wrong order fails.
      uint8_t idx = static_cast<uint8_t>((i * 5 + i / w) % pal.size());
      s.indices.push_back(idx);
      want.push_back(pal[idx]);
    }
    return std::make_pair(BuildBmp(s), want);
  };
  auto [b1, w1] = indexed(1, pal2, false, false);
  v.push_back({"bmp1", b1, w, h, w1, false});
  auto [b4, w4] = indexed(4, pal16, false, false);
  v.push_back({"bmp4", b4, w, h, w4, false});
  auto [b8t, w8t] = indexed(8, pal16, true, false);
  v.push_back({"bmp8 top-down", b8t, w, h, w8t, false});
  auto [b8r, w8r] = indexed(8, pal16, false, true);
  v.push_back({"bmp8 rle", b8r, w, h, w8r, false});
  {
    BmpLayout s;
    s.w = w, s.h = h, s.bits = 24, s.topDown = true, s.pixels = px;
    v.push_back({"bmp24 top-down", BuildBmp(s), w, h, px, false});
  }
  {
    BmpLayout s;
    s.w = w, s.h = h, s.bits = 16, s.pixels = px;
    std::vector<uint32_t> want;
    for (uint32_t c : px) {
      // Keeps the top five bits of a channel, as the 16-bit writer does, and stretches them back
      // to 0..255: 0xFF gives 31 and then 255, 0x84 gives 16 and then 131.
      auto five = [](uint32_t v) { return ((v >> 3) & 31) * 255 / 31; };
      want.push_back(0xFF000000u | five(c >> 16) << 16 | five(c >> 8) << 8 | five(c));
    }
    v.push_back({"bmp16 555", BuildBmp(s), w, h, want, false});
  }
  // Alpha i * 4 climbs across the picture; with 55 pixels the largest is 216, so it never wraps.
  std::vector<uint32_t> alphaPx = px;
  for (size_t i = 0; i < alphaPx.size(); i++)
    alphaPx[i] = (alphaPx[i] & 0xFFFFFF) | uint32_t(i * 4) << 24;
  // A flat picture with row 2 in a second colour and one odd pixel at index 3, so the RLE writer
  // emits runs, row-length runs and single pixels.
  std::vector<uint32_t> runs(static_cast<size_t>(w) * h, 0xFF00AA55);
  for (int x = 0; x < w; x++) runs[static_cast<size_t>(2) * w + x] = 0xFF112233;
  runs[3] = 0xFF998877;
  // The fields follow TgaLayout's order: w, h, bits, rle, topDown, pixels.
  v.push_back({"tga24", BuildTga({w, h, 24, false, false, px}), w, h, px, false});
  v.push_back({"tga32 top-down", BuildTga({w, h, 32, false, true, alphaPx}), w, h, alphaPx, true});
  v.push_back({"tga24 rle", BuildTga({w, h, 24, true, false, runs}), w, h, runs, false});

  // One DXT1 block, red and blue end points, index i % 4 in pixel i.
  auto block = [](uint16_t c0, uint16_t c1, uint32_t bits) {
    // Packs a DXT1 block as two little-endian 5-6-5 end points followed by 32 bits of 2-bit
    // indices, pixel 0 in the lowest bits.
    std::string b;
    for (int i = 0; i < 2; i++) b.push_back(static_cast<char>((c0 >> (8 * i)) & 255));
    for (int i = 0; i < 2; i++) b.push_back(static_cast<char>((c1 >> (8 * i)) & 255));
    for (int i = 0; i < 4; i++) b.push_back(static_cast<char>((bits >> (8 * i)) & 255));
    return b;
  };
  // 0xE4 is binary 11 10 01 00, so the four pixels of a row take indices 0, 1, 2 and 3.
  const uint32_t cycle = 0xE4E4E4E4;  // indices 0, 1, 2, 3 along every row
  const uint32_t red = 0xFFFF0000, blue = 0xFF0000FF;
  std::vector<uint32_t> four, three;
  for (int i = 0; i < 16; i++) {
    // With c0 above c1 a DXT1 block has four colours, and indices 2 and 3 lie two thirds and one
    // third of the way from c0 to c1: 0xAA0055 and 0x5500AA between red and blue.
    const uint32_t f[4] = {red, blue, 0xFFAA0055, 0xFF5500AA};
    // With c0 not above c1 the block is three-colour: index 2 is the midpoint (0x7F007F) and index
    // 3 is transparent black.
    const uint32_t t[4] = {blue, red, 0xFF7F007F, 0x00000000};
    four.push_back(f[i % 4]);
    three.push_back(t[i % 4]);
  }
  // Red is 0xF800 and blue 0x001F in 5-6-5; this order makes c0 the larger, for four-colour mode.
  v.push_back({"dxt1 four colours", BuildDdsBlocks(4, 4, "DXT1", block(0xF800, 0x001F, cycle)), 4,
               4, four, true});
  // Swapped end points make c0 the smaller, for three-colour mode, so index 0 is blue.
  v.push_back({"dxt1 transparent", BuildDdsBlocks(4, 4, "DXT1", block(0x001F, 0xF800, cycle)), 4, 4,
               three, true});
  {
    // Explicit alpha: pixel i has alpha i x 17; colour always four-colour.
    std::string a;
    // Each byte holds two 4-bit alpha values, the lower pixel in the low nibble: byte 3 packs 6
    // and 7 as 0x76. A 4-bit value v decodes to v * 17, 15 giving 255.
    for (int i = 0; i < 8; i++) a.push_back(static_cast<char>((2 * i) | ((2 * i + 1) << 4)));
    std::vector<uint32_t> want;
    for (int i = 0; i < 16; i++) want.push_back((four[i] & 0xFFFFFF) | uint32_t(i * 17) << 24);
    v.push_back(
        {"dxt3", BuildDdsBlocks(4, 4, "DXT3", a + block(0xF800, 0x001F, cycle)), 4, 4, want, true});
  }
  {
    // Interpolated alpha 255 .. 0 in eight steps; pixel i takes step i % 8.
    std::string a = {static_cast<char>(255), 0};
    // Sixteen 3-bit alpha indices fill 48 bits, stored as 6 little-endian bytes after the two end
    // points.
    uint64_t bits = 0;
    for (int i = 0; i < 16; i++) bits |= static_cast<uint64_t>(i % 8) << (3 * i);
    for (int i = 0; i < 6; i++) a.push_back(static_cast<char>((bits >> (8 * i)) & 255));
    // With alpha0 255 above alpha1 0, indices 2..7 are (7-k)/7 of the way from 0 to 255,
    // truncated: 6/7 of 255 is 218.57 and gives 218.
    const unsigned steps[8] = {255, 0, 218, 182, 145, 109, 72, 36};
    std::vector<uint32_t> want;
    for (int i = 0; i < 16; i++)
      want.push_back((four[i] & 0xFFFFFF) | uint32_t(steps[i % 8]) << 24);
    // A 3 x 3 picture uses the top-left of its one block.
    std::vector<uint32_t> cut;
    // Only the 3 x 3 top-left of the 4 x 4 block is expected; the other pixels are padding the
    // decoder must drop.
    for (int y = 0; y < 3; y++)
      for (int x = 0; x < 3; x++) cut.push_back(want[y * 4 + x]);
    v.push_back({"dxt5 cut to 3x3", BuildDdsBlocks(3, 3, "DXT5", a + block(0xF800, 0x001F, cycle)),
                 3, 3, cut, true});
  }
  return v;
}

TEST(DecodeLayouts, EachLayoutDecodesToItsPixels) {
  for (const Layout& l : Layouts()) {
    SCOPED_TRACE(l.name);
    DecodedImage img;
    // Decodes from memory, bypassing the file layer that LoadFile goes through.
    ASSERT_TRUE(ImageDecodeMemory(l.bytes.data(), l.bytes.size(), &img));
    // Reuses ExpectPixels by moving the decoder output into a Loaded.
    Loaded got{img.w, img.h, img.argb};
    ExpectPixels(got, l.w, l.h, l.want);
    // BMP layouts here must report no alpha, while 32-bit TGA and every DXT layout must report
    // alpha.
    EXPECT_EQ(img.hasAlpha, l.hasAlpha);
  }
}

// --- damage -------------------------------------------------------------------------------------

std::vector<std::pair<std::string, std::string>> AllFormats() {
  // The directory exists only while the files are written and read back into memory.
  TempGameDir dir;
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<uint32_t> px = FixturePixels(24, 16);
  BmpWriteFile((dir.path() + "/a.bmp").c_str(), 24, 16, px.data(), 24);
  // An 8-bit BMP of one flat colour, so the palette writer has a single entry to store.
  BmpWriteFile((dir.path() + "/p.bmp").c_str(), 24, 16,
               std::vector<uint32_t>(px.size(), 0xFF00FF00).data(), 8);
  PngWriteFile((dir.path() + "/a.png").c_str(), 24, 16, px.data());
  JpegWriteFile((dir.path() + "/a.jpg").c_str(), 24, 16, px.data(), 90);
  // The raw bytes are read back so every format can be cut and flipped in memory.
  for (const char* f : {"a.bmp", "p.bmp", "a.png", "a.jpg"}) files.push_back({f, dir.Read(f)});
  for (const Layout& l : Layouts()) files.push_back({l.name, l.bytes});
  return files;
}

// Every source file must first decode whole, or the cuts below would prove nothing.
TEST(DecodeDamage, TruncatedFilesFail) {
  for (const auto& [name, bytes] : AllFormats()) {
    SCOPED_TRACE(name);
    DecodedImage whole;
    ASSERT_TRUE(ImageDecodeMemory(bytes.data(), bytes.size(), &whole));
    // Cut anywhere inside the header or the picture data: always a failure.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{10}, size_t{17}, size_t{30}, bytes.size() / 2,
                       bytes.size() - 5}) {
      // Cuts that leave the whole file or lose only its last byte are skipped; for tiny files
      // several fixed cuts fall here.
      if (cut >= bytes.size() - 1) continue;
      DecodedImage img;
      EXPECT_FALSE(ImageDecodeMemory(bytes.data(), cut, &img))
          << "cut at " << cut << " of " << bytes.size();
    }
  }
}

// Success or failure both pass; what counts is that memory-checking builds see no out-of-bounds
// read.
TEST(DecodeDamage, CorruptBytesNeverReadOutside) {
  // Flipped bytes may or may not still decode; the sanitizers watch the reads.
  for (const auto& [name, bytes] : AllFormats()) {
    SCOPED_TRACE(name);
    // A fixed seed per file makes every round repeatable.
    uint32_t seed = 12345;
    for (int round = 0; round < 200; round++) {
      std::string damaged = bytes;
      for (int k = 0; k < 4; k++) {
        // A linear congruential step; the middle bits choose the byte and the top byte its new
        // value.
        seed = seed * 1103515245u + 12345u;
        // Damage stays in the first 160 bytes, where headers and sizes live, or inside the file if
        // it is shorter.
        size_t at = (seed >> 8) % (damaged.size() < 160 ? damaged.size() : 160);
        damaged[at] = static_cast<char>(seed >> 24);
      }
      DecodedImage img;
      if (ImageDecodeMemory(damaged.data(), damaged.size(), &img)) {
        // A decoder that accepts damaged input must still return exactly w*h pixels.
        EXPECT_EQ(img.argb.size(), static_cast<size_t>(img.w) * img.h);
      }
    }
  }
}

TEST(DecodeDamage, HugeSizesInTinyFilesFail) {
  BmpLayout s;
  s.w = 4, s.h = 4, s.bits = 24, s.pixels = FixturePixels(4, 4);
  // In the BMP info header the width is at offset 18 and the height at offset 22, both
  // little-endian 32-bit.
  std::string bmp = BuildBmp(s);
  // Width field to 30000 x 4 without the data for it; and a height past the limit.
  std::string wide = bmp;
  // Bytes 0x30, 0x75 in the low half of the width give 0x7530, which is 30000.
  wide[18] = static_cast<char>(0x30), wide[19] = static_cast<char>(0x75);
  std::string tall = bmp;
  // The height becomes 0x10000000, that is 268435456 rows, for a file of a few dozen bytes.
  tall[22] = 0, tall[23] = 0, tall[24] = 0, tall[25] = 0x10;
  std::string tga = BuildTga({4, 4, 24, false, false, FixturePixels(4, 4)});
  // TGA width is the 16-bit field at offset 12; 0xFFFF asks for 65535 columns with 4 columns of
  // data.
  tga[12] = static_cast<char>(0xFF), tga[13] = static_cast<char>(0xFF);
  for (const std::string& f : {wide, tall, tga}) {
    DecodedImage img;
    EXPECT_FALSE(ImageDecodeMemory(f.data(), f.size(), &img));
  }
}

TEST(DecodeDamage, MissingAndUnknownFilesFail) {
  TempGameDir dir;
  // The extension alone must not make a file decode: these bytes are no picture in any format.
  dir.Write("text.bmp", "this is not a picture at all, just words");
  dir.Write("empty.png", "");
  EXPECT_EQ(ImageLoad("nothing_here.bmp", 0), -1);
  EXPECT_EQ(ImageLoad("text.bmp", 0), -1);
  EXPECT_EQ(ImageLoad("empty.png", 0), -1);
  // A null name fails like a missing file and does not crash.
  EXPECT_EQ(ImageLoad(nullptr, 0), -1);
}

}  // namespace
