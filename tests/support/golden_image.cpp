/*
 * Captures a rectangle of the 800 x 600 back buffer and either writes it as a text golden, when
 * GAME_UPDATE_GOLDENS is "1", or reads the stored golden and counts the pixels whose largest
 * channel difference exceeds the tolerance. Write tries quantisation steps 1, 2, 4 and so on up to
 * 64 until the distinct colours fit the symbol alphabet. It then emits the header, the palette
 * sorted by colour value, and the rows; Read rebuilds the pixel list from that palette and those
 * rows. Alpha is masked off before both writing and comparing, so goldens hold RGB only.
 */
#include "tests/support/golden_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/script_driver.h"
#include "tests/support/temp_dir.h"

namespace {

// Printable ASCII from '!' (33) to '~' (126) without '#', 93 symbols in all; the blank (32) is
// left out, which lets Read tell palette lines from rows.
const std::string kSymbols = [] {
  std::string s;
  for (char c = 33; c < 127; c++) {
    if (c != '#') s.push_back(c);
  }
  return s;
}();

// For example, folder "tests/platform/golden" and name "title" give <source
// tree>/tests/platform/golden/title.txt.
std::string GoldenPath(const std::string& folder, const std::string& name) {
  return SourceDir() + "/" + folder + "/" + name + ".txt";
}

// Byte at the given bit offset; with an ARGB value, shifts 0, 8 and 16 give blue, green and red.
int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 255); }

// Returns false when even step 64 leaves more than 93 distinct colours, or when the output stream
// fails.
bool Write(const std::string& path, int w, int h, const std::vector<uint32_t>& px) {
  // Fewest quantisation steps that let the symbols name every colour.
  for (int step = 1; step <= 64; step *= 2) {
    std::map<uint32_t, char> symbolOf;
    std::vector<uint32_t> q(px.size());
    bool fits = true;
    for (size_t i = 0; i < px.size() && fits; i++) {
      uint32_t c = 0;
      for (int s = 0; s < 24; s += 8) {
        int v = Channel(px[i], s);
        // Each channel is snapped to the middle of its bucket: with step 4, 130 gives 128 + 2 =
        // 130 and 255 gives 252 + 2 = 254.
        if (step > 1) v = std::min(255, v / step * step + step / 2);
        c |= static_cast<uint32_t>(v) << s;
      }
      q[i] = c;
      // A colour seen for the first time takes the next unused symbol in order; a 94th distinct
      // colour marks this step as too fine, and the next doubling is tried.
      if (!symbolOf.count(c)) {
        if (symbolOf.size() == kSymbols.size()) fits = false;
        else symbolOf[c] = kSymbols[symbolOf.size()];
      }
    }
    if (!fits) continue;
    std::ofstream out(path);
    out << "golden " << w << " " << h << "\n";
    char hex[8];
    // std::map iterates in key order, so the palette lines come out sorted by RRGGBB value, not by
    // symbol.
    for (const auto& [c, s] : symbolOf) {
      // %06X of a 24-bit value fills 6 of the 8 bytes, leaving room for the terminator; with the
      // symbol and blank, this makes the 8-character line that Read looks for.
      std::snprintf(hex, sizeof hex, "%06X", c);
      out << s << " " << hex << "\n";
    }
    for (int y = 0; y < h; y++) {
      // Row-major: pixel (x, y) of a w-wide region sits at y * w + x.
      for (int x = 0; x < w; x++) out << symbolOf[q[static_cast<size_t>(y) * w + x]];
      out << "\n";
    }
    return static_cast<bool>(out);
  }
  return false;
}

// Fills w, h and px (24-bit colours in row order); on any failure it returns false with the reason
// in error, and px may be partly filled.
bool Read(const std::string& path, int* w, int* h, std::vector<uint32_t>* px, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "no golden " + path + " (run with GAME_UPDATE_GOLDENS=1 to make it)";
    return false;
  }
  std::string word;
  in >> word >> *w >> *h;
  if (word != "golden" || *w <= 0 || *h <= 0) {
    *error = "bad golden header in " + path;
    return false;
  }
  std::map<char, uint32_t> colourOf;
  std::string line;
  // Consumes the rest of the header line, so the loop starts at the palette.
  std::getline(in, line);
  std::vector<std::string> rows;
  while (std::getline(in, line)) {
    // Palette lines and rows may come in any order; only the shape of the line decides which one
    // it is.
    if (line.size() == 8 && line[1] == ' ') {  // rows never hold a blank
      colourOf[line[0]] = static_cast<uint32_t>(std::strtoul(line.c_str() + 2, nullptr, 16));
      continue;
    }
    rows.push_back(line);
  }
  // Row count and each row's width are checked against the header before any pixel is taken.
  if (static_cast<int>(rows.size()) != *h) {
    *error = "golden " + path + " has a wrong row count";
    return false;
  }
  px->clear();
  for (const std::string& r : rows) {
    if (static_cast<int>(r.size()) != *w) {
      *error = "golden " + path + " has a row of the wrong width";
      return false;
    }
    for (char s : r) {
      if (!colourOf.count(s)) {
        *error = "golden " + path + " uses an unnamed symbol";
        return false;
      }
      px->push_back(colourOf[s]);
    }
  }
  return true;
}

}  // namespace

// A failed read is recorded as a test failure, but whatever px holds is still returned, possibly
// nothing.
std::vector<uint32_t> ScreenPixels() {
  std::vector<uint32_t> px;
  EXPECT_TRUE(ScreenReadPixels(&px));
  return px;
}

// 800 is the back buffer's width.
uint32_t ScreenPixel(int x, int y) { return ScreenPixels()[static_cast<size_t>(y) * 800 + x]; }

::testing::AssertionResult MatchesGoldenIn(const std::string& folder, const std::string& name,
                                           GoldenRegion r, int tolerance, int allowed) {
  std::vector<uint32_t> screen = ScreenPixels();
  // Anything short of a full 800 x 600 read is rejected before the region is indexed into it.
  if (screen.size() != 800u * 600u) return ::testing::AssertionFailure() << "no back buffer";
  std::vector<uint32_t> got;
  // The region's pixels are gathered in row order with alpha dropped, matching what Write stores.
  for (int y = r.y; y < r.y + r.h; y++) {
    for (int x = r.x; x < r.x + r.w; x++)
      got.push_back(screen[static_cast<size_t>(y) * 800 + x] & 0xFFFFFF);
  }
  // In update mode the golden is rewritten and the check succeeds without comparing.
  const char* update = std::getenv("GAME_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    if (!Write(GoldenPath(folder, name), r.w, r.h, got))
      return ::testing::AssertionFailure() << "cannot write " << name;
    return ::testing::AssertionSuccess() << "rewrote " << name;
  }
  int w = 0, h = 0;
  std::vector<uint32_t> want;
  std::string error;
  if (!Read(GoldenPath(folder, name), &w, &h, &want, &error))
    return ::testing::AssertionFailure() << error;
  if (w != r.w || h != r.h) return ::testing::AssertionFailure() << name << " is " << w << "x" << h;
  int past = 0, worst = 0;
  std::ostringstream first;
  for (size_t i = 0; i < got.size(); i++) {
    int d = 0;
    // A pixel's difference is its largest channel difference: got 0x808080 against want 0x8A7F80
    // gives 10, past the default tolerance of 8.
    for (int s = 0; s < 24; s += 8)
      d = std::max(d, std::abs(Channel(got[i], s) - Channel(want[i], s)));
    worst = std::max(worst, d);
    // Every pixel past the tolerance is counted, but only the first is described; its index is
    // turned back into screen coordinates by adding the region's corner.
    if (d > tolerance && past++ == 0) {
      first << " first at (" << r.x + static_cast<int>(i) % w << ", "
            << r.y + static_cast<int>(i) / w << "): got " << std::hex << got[i] << " want "
            << want[i] << std::dec;
    }
  }
  // The check passes while at most allowed pixels exceed the tolerance; otherwise the message
  // gives the count, the worst difference and the first offender.
  if (past > allowed) {
    return ::testing::AssertionFailure() << name << ": " << past << " pixels past tolerance "
                                         << tolerance << " (worst " << worst << ")" << first.str();
  }
  return ::testing::AssertionSuccess();
}
