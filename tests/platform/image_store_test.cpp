// Image handles without a drawing context: loading through the file layer,
// cells, blank images, deletion.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/graphics.h"
#include "platform/image_write.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "tests/platform/image_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

// Sizes the buffer from ImageGetSize, reads the whole picture with ImageReadPixels and picks one
// pixel row-major at y * w + x; in a 6-wide image, pixel (5, 3) is index 23.
uint32_t PixelOf(int image, int x, int y) {
  int w = 0, h = 0;
  ImageGetSize(image, &w, &h);
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  EXPECT_TRUE(ImageReadPixels(image, &w, &h, px.data(), static_cast<int>(px.size())));
  return px[static_cast<size_t>(y) * w + x];
}

// The file is written under lowercase names and loaded by a mixed-case path with backslashes. The
// test expects the load to find it anyway and to keep the 24-bit pixels, checked at the last
// pixel.
TEST(ImageStore, GamePathsFindTheFileInAnyCase) {
  TempGameDir dir;
  std::vector<uint32_t> px = FixturePixels(6, 4);
  std::filesystem::create_directories(dir.path() + "/system/bmp");
  ASSERT_TRUE(BmpWriteFile((dir.path() + "/system/bmp/letter.bmp").c_str(), 6, 4, px.data(), 24));
  int img = ImageLoad("System\\BMP\\Letter.BMP", 0);
  ASSERT_NE(img, -1);
  int w = 0, h = 0;
  EXPECT_EQ(ImageGetSize(img, &w, &h), 0);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(PixelOf(img, 5, 3), px[3 * 6 + 5]);
  ImageDelete(img);
}

TEST(ImageStore, CellsAreCutRowByRow) {
  TempGameDir dir;
  // A 4 x 2 grid of 3 x 2 cells, each cell one colour.
  const int cw = 3, ch = 2, nx = 4, ny = 2;
  // A 12 x 4 picture, cw * nx wide and ch * ny high.
  std::vector<uint32_t> px(static_cast<size_t>(cw * nx) * ch * ny);
  // Each cell index i gets its own red value i * 30 + 10 over a fixed green and blue, fully
  // opaque. Cell 7 gives 220, which still fits in one byte.
  auto cellColour = [](int i) {
    return 0xFF000000u | static_cast<uint32_t>(i * 30 + 10) << 16 | 0x4080;
  };
  for (int y = 0; y < ch * ny; y++)
    for (int x = 0; x < cw * nx; x++)
      px[static_cast<size_t>(y) * cw * nx + x] = cellColour((y / ch) * nx + x / cw);
  ASSERT_TRUE(PngWriteFile((dir.path() + "/grid.png").c_str(), cw * nx, ch * ny, px.data()));
  int cells[8];
  // Only 7 of the 8 grid cells are asked for, and they must come out in row order, so cells[4] is
  // the first cell of the second row.
  ASSERT_EQ(ImageLoadDiv("grid.png", 7, nx, ny, cw, ch, cells), 0);
  for (int i = 0; i < 7; i++) {
    SCOPED_TRACE(i);
    int w = 0, h = 0;
    ASSERT_EQ(ImageGetSize(cells[i], &w, &h), 0);
    EXPECT_EQ(w, cw);
    EXPECT_EQ(h, ch);
    // The top-left and bottom-right pixels are both checked, so a cell cut one pixel off would
    // show a neighbour's colour.
    EXPECT_EQ(PixelOf(cells[i], 0, 0), cellColour(i));
    EXPECT_EQ(PixelOf(cells[i], cw - 1, ch - 1), cellColour(i));
  }
  // Deleting one cell leaves the others whole.
  ImageDelete(cells[0]);
  // Cell 6 is read after cell 0 is deleted, so deleting one cell must not free storage the others
  // still use.
  EXPECT_EQ(PixelOf(cells[6], 2, 1), cellColour(6));
  for (int i = 1; i < 7; i++) ImageDelete(cells[i]);
}

TEST(ImageStore, DivisionsThatDoNotFitFail) {
  TempGameDir dir;
  std::vector<uint32_t> px = FixturePixels(8, 8);
  ASSERT_TRUE(BmpWriteFile((dir.path() + "/s.bmp").c_str(), 8, 8, px.data(), 24));
  struct Case {
    int count, nx, ny, cw, ch;
  };
  // Each case breaks one limit against the 8 x 8 picture. For example, 2 cells of width 5 need 10
  // columns, and 5 cells exceed a 2 x 2 grid. A zero count, zero nx or zero cell width must fail
  // too.
  const Case bad[] = {
      {4, 2, 2, 5, 4},  // wider than the picture
      {4, 2, 2, 4, 5},  // taller
      {5, 2, 2, 4, 4},  // more cells than the grid holds
      {0, 2, 2, 4, 4},  // none
      {4, 0, 2, 4, 4}, {4, 2, 2, 0, 4},
  };
  for (const Case& c : bad) {
    int cells[8];
    // Every slot is filled with 12345 so that a failing call that wrote any handle would show.
    for (int& h : cells) h = 12345;
    EXPECT_EQ(ImageLoadDiv("s.bmp", c.count, c.nx, c.ny, c.cw, c.ch, cells), -1);
    EXPECT_EQ(cells[0], 12345);  // nothing handed out
  }
  int cells[4];
  // A file that does not exist fails the same way.
  EXPECT_EQ(ImageLoadDiv("missing.bmp", 4, 2, 2, 4, 4, cells), -1);
}

TEST(ImageStore, DeletedHandlesStayDeadWhenTheirSlotIsReused) {
  int a = ImageMake(4, 4);
  ASSERT_NE(a, -1);
  EXPECT_EQ(ImageDelete(a), 0);
  EXPECT_EQ(ImageDelete(a), -1);  // harmless the second time
  // b is made right after a's slot is freed. The test expects a to stay dead even if b reuses that
  // slot.
  int b = ImageMake(8, 2);
  ASSERT_NE(b, -1);
  int w = 0, h = 0;
  EXPECT_EQ(ImageGetSize(a, &w, &h), -1);
  EXPECT_EQ(ImageGetSize(b, &w, &h), 0);
  EXPECT_EQ(w, 8);
  // Negative, zero, small, the largest int and the number just after b must all be refused.
  for (int bogus : {-1, 0, 1, 0x7FFFFFFF, b + 1}) EXPECT_EQ(ImageDelete(bogus), -1) << bogus;
  // A dead handle is refused by drawing as well as by the size query.
  EXPECT_EQ(ImageDrawRotated(10, 10, 1.0, 0.0, a, 1), -1);
  ImageDelete(b);
}

TEST(ImageStore, MadeImagesAreTransparentBlackOfTheirSize) {
  int img = ImageMake(5, 3);
  int w = 0, h = 0;
  // The buffer is filled with a nonzero value, so zeros read back must have come from the image.
  std::vector<uint32_t> px(15, 0xDEADBEEF);
  ASSERT_TRUE(ImageReadPixels(img, &w, &h, px.data(), 15));
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  for (uint32_t p : px) EXPECT_EQ(p, 0u);
  // 14 entries are one short of the 5 * 3 the image needs.
  EXPECT_FALSE(ImageReadPixels(img, &w, &h, px.data(), 14));  // too small a buffer
  ImageDelete(img);
  EXPECT_EQ(ImageMake(0, 10), -1);
  EXPECT_EQ(ImageMake(10, -1), -1);
}

TEST(ImageStore, PicturesInMemoryAndFromPixels) {
  TempGameDir dir;
  std::vector<uint32_t> px = FixturePixels(7, 3);
  ASSERT_TRUE(PngWriteFile((dir.path() + "/m.png").c_str(), 7, 3, px.data()));
  std::string bytes = dir.Read("m.png");
  // Decodes the same PNG bytes from memory that the file holds, while ImageFromPixels takes the
  // raw ARGB directly. Pixel (6, 2) is index 20 in both.
  int a = ImageFromMemory(bytes.data(), bytes.size());
  int b = ImageFromPixels(7, 3, px.data());
  ASSERT_NE(a, -1);
  ASSERT_NE(b, -1);
  EXPECT_EQ(PixelOf(a, 6, 2), px[20]);
  EXPECT_EQ(PixelOf(b, 6, 2), px[20]);
  // The first 20 bytes of a valid PNG are not enough to load.
  EXPECT_EQ(ImageFromMemory(bytes.data(), 20), -1);
  ImageDelete(a);
  ImageDelete(b);
}

// A file layer that serves files from memory, as a data archive does.
std::map<std::string, std::string> gMemFiles;
// One open memory file: its bytes and the current read position.
struct MemOpen {
  std::string data;
  size_t pos = 0;
};
// Each successful open appends an entry and MemClose leaves it in place, so an index stays valid
// until gOpen.clear() at the end of the test.
std::vector<MemOpen> gOpen;
// Byte count of each read request, kept for the JPEG block-size check.
std::vector<size_t> gReadSizes;

// The handle is the gOpen index with the top four bits set, so the third open file has low bits 2.
// An unknown path returns 0.
int MemOpenFile(const char* path, int, int, int) {
  auto it = gMemFiles.find(path);
  if (it == gMemFiles.end()) return 0;
  gOpen.push_back(MemOpen{it->second, 0});
  return static_cast<int>(0xF0000000u | static_cast<unsigned>(gOpen.size() - 1));
}
// Masks off the top four bits to recover the index. An index outside gOpen gives nullptr.
MemOpen* MemFile(int h) {
  size_t i = static_cast<unsigned>(h) & 0x0FFFFFFFu;
  return i < gOpen.size() ? &gOpen[i] : nullptr;
}
int MemClose(int) { return 0; }
int64_t MemTell(int h) { return static_cast<int64_t>(MemFile(h)->pos); }
// origin 0 counts from the start, 1 from the current position, anything else from the end. A
// target before 0 is refused; one past the end is kept, and reads there then copy nothing.
int MemSeek(int h, int64_t off, int origin) {
  MemOpen* f = MemFile(h);
  int64_t base = origin == 0   ? 0
                 : origin == 1 ? static_cast<int64_t>(f->pos)
                               : static_cast<int64_t>(f->data.size());
  if (base + off < 0) return -1;
  f->pos = static_cast<size_t>(base + off);
  return 0;
}
// Copies at most what remains after pos and returns whole items, n / size, as fread does. Asking
// for 3 items of 4 bytes with 5 bytes left copies 5 bytes and returns 1.
int64_t MemRead(void* buf, size_t size, size_t count, int h) {
  MemOpen* f = MemFile(h);
  size_t want = size * count;
  gReadSizes.push_back(want);
  size_t n = f->pos < f->data.size() ? std::min(want, f->data.size() - f->pos) : 0;
  std::memcpy(buf, f->data.data() + f->pos, n);
  f->pos += n;
  return static_cast<int64_t>(n / size);
}
// Returns -1 at or past the end, 0 otherwise.
int MemEof(int h) { return MemFile(h)->pos >= MemFile(h)->data.size() ? -1 : 0; }
int MemIdle(int) { return 1; }

TEST(ImageStore, PicturesComeThroughTheInstalledFileLayer) {
  TempGameDir dir;
  std::vector<uint32_t> px = FixturePixels(40, 40);
  ASSERT_TRUE(JpegWriteFile((dir.path() + "/j.jpg").c_str(), 40, 40, px.data(), 90));
  ASSERT_TRUE(PngWriteFile((dir.path() + "/p.png").c_str(), 40, 40, px.data()));
  ASSERT_TRUE(BmpWriteFile((dir.path() + "/b.bmp").c_str(), 40, 40, px.data(), 24));
  gMemFiles = {{"arc\\j.jpg", dir.Read("j.jpg")},
               {"arc\\p.png", dir.Read("p.png")},
               {"arc\\b.bmp", dir.Read("b.bmp")}};
  // Starting from the plain table keeps any field not replaced here as it was. The seven replaced
  // ones route every file operation to gMemFiles.
  FileAccessTable table = FileAccessPlain();
  table.open = MemOpenFile;
  table.close = MemClose;
  table.tell = MemTell;
  table.seek = MemSeek;
  table.read = MemRead;
  table.eof = MemEof;
  table.idle = MemIdle;
  FileAccessSet(&table);
  // These paths exist only in gMemFiles, so a successful load proves the decoder read through the
  // installed table.
  for (const char* path : {"arc\\j.jpg", "arc\\p.png", "arc\\b.bmp"}) {
    SCOPED_TRACE(path);
    gReadSizes.clear();
    int img = ImageLoad(path, 0);
    EXPECT_NE(img, -1);
    int w = 0, h = 0;
    ImageGetSize(img, &w, &h);
    EXPECT_EQ(w, 40);
    ImageDelete(img);
    if (std::string(path).find(".jpg") != std::string::npos) {
      // JPEG data comes in blocks of 4096 bytes at most (after the first look at the head).
      ASSERT_GT(gReadSizes.size(), 1u);
      // Index 0 is skipped because the first read is the look at the head and may be larger than
      // 4096 bytes.
      for (size_t i = 1; i < gReadSizes.size(); i++) EXPECT_LE(gReadSizes[i], 4096u);
    }
  }
  // Not in the map, so MemOpenFile returns 0 and the load must fail.
  EXPECT_EQ(ImageLoad("arc\\none.png", 0), -1);
  // Restores the default file layer and drops the open entries, so later tests start without them.
  FileAccessSet(nullptr);
  gOpen.clear();
}

TEST(ImageStore, HeadlessKitKeepsSizesAndEndsWithNoImagesLeft) {
  TempGameDir dir;
  std::vector<uint32_t> px = FixturePixels(9, 9);
  // A 32-bit BMP, loaded while the kit runs headless under the virtual clock.
  ASSERT_TRUE(BmpWriteFile((dir.path() + "/h.bmp").c_str(), 9, 9, px.data(), 32));
  KitOptions o;
  o.headless = true;
  o.virtualClock = true;
  KitSetOptions(o);
  ASSERT_EQ(KitStart(), 0);
  int img = ImageLoad("h.bmp", 0);
  // A blank 800 x 600 image to receive a screen copy, which must succeed even without a drawing
  // context.
  int made = ImageMake(800, 600);
  ASSERT_NE(img, -1);
  int w = 0, h = 0;
  EXPECT_EQ(ImageGetSize(img, &w, &h), 0);
  EXPECT_EQ(w, 9);
  EXPECT_EQ(ImageDraw(0, 0, img, 1), 0);  // draws nothing, fails nothing
  EXPECT_EQ(ScreenCopyToImage(0, 0, 800, 600, made), 0);
  ScreenPresent();
  KitEnd();
  // After KitEnd, both the loaded image and the made one are expected to be dead handles.
  EXPECT_EQ(ImageGetSize(img, &w, &h), -1);
  EXPECT_EQ(ImageGetSize(made, &w, &h), -1);
}

}  // namespace
