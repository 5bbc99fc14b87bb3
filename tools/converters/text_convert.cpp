/*
 * Turns each plain-text scenario\text\*.txt into a script beside it. TextConvertFile reads the
 * bytes and splits them into reader-sized lines. It takes the leading header lines (convertmode,
 * nameconvert, back) into a Conversion, places the faces and writes the opening commands. The body
 * is then walked: a line opening with 【 starts a page and sets its speaker, and other lines join
 * the open page's text. Speaker and Narration compare against the shared ScenarioCurrentPage so
 * that only changes are written. ClosingPage flushes the last text, moves the faces off screen and
 * ends the script.
 */
#include "tools/text_convert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "battle/core/battle_text_file.h"
#include "platform/file.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/sjis.h"
#include "shell/error_log.h"
#include "shell/path_check.h"
#include "story/page_reader.h"
#include "tools/converters/convert_common.h"

namespace {

constexpr char kOpen[] = "【";
constexpr char kClose[] = "】";
constexpr char kWideBlank[] = "　";

// One nameconvert entry: the name that selects it, its image path, its place as set by PlaceFaces,
// and half its image size, which stays zero when the image does not load.
struct TextFace {
  char name[PAGE_NAME_SIZE];
  char path[PAGE_FACE_PATH_SIZE];
  float x, y;
  float halfW, halfH;
};

// One line of the source as the page reader would read it.
struct SourceLine {
  std::string text;
  bool cut;     // the line was longer than a read holds; its rest is dropped
  bool broken;  // a lead byte without its second byte was left out
};

// A byte that can stand second in a two-byte character.
bool SjisIsTrail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// The whole source in lines: at most 399 bytes each, never half a two-byte
// character, carriage returns dropped. A lead byte whose next byte cannot
// end its character (the line end, a blank, the end of the file) is left
// out alone: taking the CR would write a line end of three bytes, and the
// reader would lose the text after it.
std::vector<SourceLine> SourceLines(std::string_view bytes) {
  // One byte of a read line goes to the terminator, so a kept line holds at most
  // SCENARIO_LINE_SIZE - 1 bytes.
  constexpr size_t kMax = SCENARIO_LINE_SIZE - 1;
  std::vector<SourceLine> lines;
  size_t i = 0;
  while (i < bytes.size()) {
    SourceLine line{{}, false, false};
    const size_t lf = bytes.find('\n', i);
    line.text.reserve(std::min((lf == std::string_view::npos ? bytes.size() : lf) - i, kMax));
    while (i < bytes.size()) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == '\n') {
        i++;
        break;
      }
      if (c == '\r') {
        i++;
        continue;
      }
      const bool lead = SjisIsLead(c);
      // For example, a lead byte followed by '\r' is dropped alone and the line marked broken; the
      // CR is then skipped as usual.
      if (lead &&
          (i + 1 >= bytes.size() || !SjisIsTrail(static_cast<unsigned char>(bytes[i + 1])))) {
        line.broken = true;
        i++;
        continue;
      }
      // A character that would pass the cap ends the line. The rest up to the next line feed is
      // skipped, and the line counts as cut only if that rest holds more than carriage returns.
      if (line.text.size() + (lead ? 2 : 1) > kMax) {
        size_t end = bytes.find('\n', i);
        if (end == std::string_view::npos) end = bytes.size();
        line.cut = bytes.substr(i, end - i).find_first_not_of('\r') != std::string_view::npos;
        i = end < bytes.size() ? end + 1 : end;
        break;
      }
      if (lead) {
        line.text.append(bytes.substr(i, 2));
        i += 2;
      } else {
        line.text.push_back(static_cast<char>(c));
        i++;
      }
    }
    // A file ending in a line feed yields no empty last line, because the loop stops at the end of
    // the bytes; an empty line in the middle is still kept.
    lines.push_back(std::move(line));
  }
  return lines;
}

bool StartsWith(const std::string& line, const char* prefix) {
  return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// A script value is one token: every half-width blank becomes the full-width
// one, so that the page reader keeps the whole text.
std::string OneToken(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); i++) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A lead byte with a byte after it is copied as a pair, so its trail byte is never looked at
    // on its own; a lead byte at the very end is copied alone.
    if (SjisIsLead(c) && i + 1 < text.size()) {
      out.append(text.substr(i, 2));
      i++;
    } else if (c == ' ' || c == '\t' || c == '\v' || c == '\f') {
      // The full-width blank takes two bytes, so the token can grow; callers cut it afterwards
      // with CutTo or the length check in Body.
      out += kWideBlank;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

// Cuts the text to max bytes on a character boundary; true when it was longer.
bool CutTo(std::string* text, size_t max) {
  // The boundary comes from SjisCutLength, so the kept text may be shorter than max.
  if (text->size() <= max) return false;
  text->resize(SjisCutLength(*text, max));
  return true;
}

// Where "】" stands, looked for letter by letter from the byte after "【"
// (a second byte 0x81 followed by 0x7A is not one); npos when the line has none.
size_t CloseBracket(const std::string& line) {
  // Callers pass lines that begin with the two bytes of 【. The i + 1 bound stops before a single
  // last byte, which could not hold 】.
  for (size_t i = 2; i + 1 < line.size();) {
    if (line.compare(i, 2, kClose) == 0) return i;
    i += SjisIsLead(static_cast<unsigned char>(line[i])) ? 2 : 1;
  }
  return std::string::npos;
}

// The state of one file's conversion: the header settings, the faces, the script built so far, the
// open page's text not yet written, and the count of next lines written.
struct Conversion {
  int mode = 0;
  std::string back;
  TextFace face[TEXT_FACE_COUNT];
  int faces = 0;
  std::string out;
  std::string text;  // the open page's text
  int pages = 0;
};

void ReadMode(Conversion& c, const char* line) {
  char keyword[SCENARIO_LINE_SIZE];
  int mode = 0;
  // A line without a number is reported and keeps the earlier mode; the %399s width fits the
  // keyword buffer.
  if (std::sscanf(line, "%399s %d", keyword, &mode) != 2) {
    ConvertReport("convertmode指定が間違っている");
    return;
  }
  if (mode != 0 && mode != 1) {
    // Only the two layouts have places for the faces: the bottom band stands in.
    ConvertReport("convertmode指定が間違っている");
    mode = 0;
  }
  c.mode = mode;
}

void ReadFace(Conversion& c, const char* line) {
  char keyword[SCENARIO_LINE_SIZE], name[SCENARIO_LINE_SIZE], file[SCENARIO_LINE_SIZE];
  if (std::sscanf(line, "%399s %399s %399s", keyword, name, file) != 3) {
    ConvertReport("nameconvert指定が間違っている");
    return;
  }
  // Faces past TEXT_FACE_COUNT are refused, so c.faces never exceeds the array.
  if (c.faces >= TEXT_FACE_COUNT) {
    ConvertReport("nameconvert指定が多すぎる");
    return;
  }
  const std::string path = std::string("scenario\\face\\") + file + ".bmp";
  // The name, the file (checked by PathNameIsSafe) and the built path must each fit their page
  // field with a terminator; an entry refused here takes no slot.
  if (std::strlen(name) >= PAGE_NAME_SIZE || !PathNameIsSafe(file) ||
      path.size() >= PAGE_FACE_PATH_SIZE) {
    ConvertReport("nameconvert指定が間違っている");
    return;
  }
  TextFace& f = c.face[c.faces++];
  std::memcpy(f.name, name, std::strlen(name) + 1);  // both fit, as checked above
  std::memcpy(f.path, path.c_str(), path.size() + 1);
  // From here the face keeps its slot even if its image is missing, with half sizes of zero.
  f.halfW = f.halfH = 0;
  const int image = ImageLoad(f.path);
  if (image == -1) {
    ConvertReport("nameconvertで指定されたフェイス画像が見つからない");
    return;
  }
  int w = 0, h = 0;
  ImageGetSize(image, &w, &h);
  ImageDelete(image);
  // These are integer halves: an image 101 wide gives 50.
  f.halfW = static_cast<float>(w / 2);
  f.halfH = static_cast<float>(h / 2);
}

void ReadBack(Conversion& c, const char* line) {
  char keyword[SCENARIO_LINE_SIZE], name[SCENARIO_LINE_SIZE];
  // The name is taken only when back\NAME.bmp fits PAGE_BACK_PATH_SIZE with its terminator.
  if (std::sscanf(line, "%399s %399s", keyword, name) != 2 || !PathNameIsSafe(name) ||
      std::strlen(name) + std::strlen("back\\.bmp") >= PAGE_BACK_PATH_SIZE) {
    ConvertReport("back指定が間違っている");
    return;
  }
  c.back = name;
}

// The header is the run of such lines at the very top. The first other line, even a blank or a
// comment, ends it.
void ReadHeader(Conversion& c, const std::vector<SourceLine>& lines) {
  for (const SourceLine& l : lines) {
    const char* line = l.text.c_str();
    if (StartsWith(l.text, "convertmode ")) {
      ReadMode(c, line);
    } else if (StartsWith(l.text, "nameconvert ")) {
      ReadFace(c, line);
    } else if (StartsWith(l.text, "back ")) {
      ReadBack(c, line);
    } else {
      break;
    }
  }
}

// A face right of x 400 waits beyond x 800, and any other waits left of 0, in each case 100 past
// its half width. For example, halfW 50 gives 950 at x 600 and -150 at x 200.
float OutsideX(const TextFace& f) { return f.x > 400 ? 800 + f.halfW + 100 : -f.halfW - 100; }

void PlaceFaces(Conversion& c) {
  ScreenLogPrint("convertmode:%d\n", c.mode);
  for (int i = 0; i < c.faces; i++) {
    TextFace& f = c.face[i];
    if (c.mode == 0) {
      // Mode 0 spreads the faces over 800 in integer steps, so three faces stand at 200, 400 and
      // 600; y lifts each from 600 by 0.8 of its half height.
      f.x = static_cast<float>(800 / (c.faces + 1) * (i + 1));
      f.y = 600 - f.halfH * 0.8f;
    } else {
      // Mode 1 has two places, so every face after the first shares x 600.
      f.x = i == 0 ? 200.0f : 600.0f;
      f.y = 400;
    }
    ScreenLogPrint("%d name:%s face:%s x:%.0f y:%.0f\n", i, f.name, f.path, f.x, f.y);
  }
}

void SetUpPage(Conversion& c) {
  BattleLine(&c.out, "K.T.R.V ver 2.0 ");
  BattleLine(&c.out, "scenariostart ");
  for (int i = 0; i < c.faces; i++) {
    const TextFace& f = c.face[i];
    // Faces load at their waiting x and slide in on the first page.
    BattleLine(&c.out, "faceload %d %s %.0f %.0f", i, f.path, OutsideX(f), f.y);
  }
  if (c.mode == 1) BattleLine(&c.out, "backtype %d", BACK_BATTLE);
  // A back image is used only in mode 0; mode 1 takes the battle back.
  if (c.mode == 0 && !c.back.empty()) {
    BattleLine(&c.out, "backload back\\%s.bmp", c.back.c_str());
    BattleLine(&c.out, "backtype %d", BACK_IMAGE);
  }
  if (c.mode == 0) BattleLine(&c.out, "effect %d", EFFECT_BLACK_IN);
}

void WriteText(Conversion& c) {
  if (c.text.empty()) {
    BattleLine(&c.out, "maindelete ");
  } else {
    BattleLine(&c.out, "main %s", c.text.c_str());
    // Only written text counts toward the total size reported at the end.
    ScenarioPlayState.totalSize += static_cast<int>(c.text.size());
  }
}

void NextPage(Conversion& c) {
  c.pages++;
  BattleLine(&c.out, "next page:%d", c.pages);
}

void Speaker(Conversion& c, const std::string& name) {
  ScenarioPage& p = ScenarioCurrentPage;
  // Each command is written only when it changes what the page holds. The page is then updated to
  // match, so that later pages compare against it.
  if (name != p.name) {
    BattleLine(&c.out, "name %s", name.c_str());
    std::snprintf(p.name, sizeof p.name, "%s", name.c_str());
  }
  const int window = c.mode == 1 ? WINDOW_BALLOON : WINDOW_BAND;
  if (p.windowType != window) {
    BattleLine(&c.out, "windowtype %d", window);
    p.windowType = window;
  }
  if (!p.namePlate) {
    BattleLine(&c.out, "windowname %d", 1);
    p.namePlate = true;
  }
  int slot = -1;
  // When names repeat, the first matching face wins.
  for (int i = 0; i < c.faces && slot < 0; i++) {
    if (name == c.face[i].name) slot = i;
  }
  if (slot >= 0 && p.speaker != slot) {
    BattleLine(&c.out, "speekface %d", slot);
    p.speaker = slot;
  } else if (slot < 0 && p.speaker != -1) {
    BattleLine(&c.out, "speekdelete ");
    p.speaker = -1;
  }
}

void Narration(Conversion& c) {
  ScenarioPage& p = ScenarioCurrentPage;
  if (p.name[0] != '\0') {
    BattleLine(&c.out, "namedelete ");
    p.name[0] = '\0';
  }
  if (p.windowType != WINDOW_BAND) {
    BattleLine(&c.out, "windowtype %d", WINDOW_BAND);
    p.windowType = WINDOW_BAND;
  }
  if (p.namePlate) {
    BattleLine(&c.out, "windowname %d", 0);
    p.namePlate = false;
  }
  if (p.speaker != -1) {
    BattleLine(&c.out, "speekdelete ");
    p.speaker = -1;
  }
}

void PageLine(Conversion& c, const std::string& line, int number) {
  // A new page first writes the previous page's text and logs it under the line before this one.
  if (c.pages > 0) {
    WriteText(c);
    ScreenLogPrint("l:%d main:%s\n", number - 1, c.text.c_str());
  }
  NextPage(c);
  // The faces slide in from their waiting places on the first page only.
  if (c.pages == 1) {
    for (int i = 0; i < c.faces; i++) {
      BattleLine(&c.out, "facemove %d %d %.0f %.0f", i, FACE_MOVE_FAST, c.face[i].x, c.face[i].y);
    }
  }
  const size_t close = CloseBracket(line);
  if (close == std::string::npos) {
    ErrorReportFormat("TextConvert 「【」に対応する「】」が見つからない %d行目", number);
    return;
  }
  // The bytes between 【 and 】 are the name and those after 】 are the text: 【A】hello gives name A
  // and text hello.
  std::string name = OneToken(std::string_view(line).substr(2, close - 2));
  if (CutTo(&name, PAGE_NAME_SIZE - 1))
    ErrorReportFormat("TextConvert 名前が長すぎる %d行目", number);
  // An empty name, as in 【】, makes the page narration.
  if (name.empty()) {
    Narration(c);
  } else {
    Speaker(c, name);
  }
  c.text = OneToken(std::string_view(line).substr(close + 2));
  if (CutTo(&c.text, TEXT_MAIN_MAX)) ErrorReportFormat("TextConvert 本文が長すぎる %d行目", number);
  ScreenLogPrint("l:%d name:%s\n", number, name.c_str());
}

void Body(Conversion& c, const std::vector<SourceLine>& lines) {
  for (size_t i = 0; i < lines.size(); i++) {
    ConvertProgressFrame();
    const std::string& line = lines[i].text;
    // lineNumber counts every source line, blanks and comments included, so reports name the line
    // as it stands in the source.
    const int number = ++ScenarioPlayState.lineNumber;
    if (lines[i].broken) ErrorReportFormat("TextConvert 2バイト文字が欠けている %d行目", number);
    if (lines[i].cut) ErrorReportFormat("TextConvert 一行が長すぎる %d行目", number);
    if (line.empty() || StartsWith(line, "//")) continue;
    if (StartsWith(line, kOpen)) {
      PageLine(c, line, number);
      continue;
    }
    // Lines before the first page (the header among them) reach no page.
    if (c.pages == 0) continue;
    const std::string more = OneToken(line);
    // The 2 is for the joining @n. A line that would pass TEXT_MAIN_MAX is dropped whole and
    // reported, and the page keeps its earlier text.
    if (c.text.size() + more.size() + 2 > TEXT_MAIN_MAX) {
      ErrorReportFormat("TextConvert 本文が長すぎる %d行目", number);
      continue;
    }
    c.text += "@n";
    c.text += more;
  }
}

void ClosingPage(Conversion& c) {
  // The last page's text is written before two more pages: one that moves the faces out, and a
  // closing page right before scenarioend.
  WriteText(c);
  NextPage(c);
  if (c.mode == 0) BattleLine(&c.out, "effect %d", EFFECT_BLACK_OUT);
  for (int i = 0; i < c.faces; i++) {
    const TextFace& f = c.face[i];
    BattleLine(&c.out, "facemove %d %d %.0f %.0f", i, FACE_MOVE_FAST, OutsideX(f), f.y);
  }
  NextPage(c);
  BattleLine(&c.out, "scenarioend ");
  // For example, a body of two pages reports 4 pages: the two, the exit page and the closing page.
  BattleLine(&c.out, "total page;%d  total size;%dbyte", c.pages, ScenarioPlayState.totalSize);
}

// The source's bytes through the file layer; false when it does not open.
bool SourceRead(const char* path, std::string* bytes) {
  const int handle = FileOpen(path);
  // Both 0 and -1 are taken as a failed open.
  if (handle == 0 || handle == -1) return false;
  ScenarioReader.script = handle;
  const int64_t size = FileSize(handle);
  // A zero or negative size reads nothing, and the buffer shrinks to the bytes actually read, so a
  // short read gives a shorter source.
  bytes->assign(static_cast<size_t>(size > 0 ? size : 0), '\0');
  const int64_t got = size > 0 ? FileRead(bytes->data(), size, handle) : 0;
  bytes->resize(static_cast<size_t>(got > 0 ? got : 0));
  FileClose(handle);
  ScenarioReader.script = 0;
  return true;
}

}  // namespace

void TextConvertFile(const char* path) {
  // This must come first, because Speaker, Narration, Body and WriteText work on the shared
  // ScenarioCurrentPage and ScenarioPlayState.
  ScenarioReset();
  std::string bytes;
  const std::string output = ConvertOutputPath(path, ".sce");
  if (output.empty() || !SourceRead(path, &bytes)) {
    ConvertReport("TextConvert 指定されたテキストファイルが見つからない");
    return;
  }
  const std::vector<SourceLine> lines = SourceLines(bytes);
  Conversion c;
  c.out.reserve(bytes.size() + bytes.size() / 2 + 4096);
  // The order matters: PlaceFaces uses the header's mode and faces, SetUpPage loads faces at
  // places derived from them, and Body's first page moves them in.
  ReadHeader(c, lines);
  PlaceFaces(c);
  SetUpPage(c);
  Body(c, lines);
  ClosingPage(c);
  if (!ConvertWrite(output, c.out)) {
    ConvertReport("TextConvert 出力ファイルの作成に失敗 %s", output.c_str());
  } else {
    ConvertMessage("%s → %s@nテキスト変換が完了しました", path, output.c_str());
  }
  // The log filled by PlaceFaces and PageLine is cleared whether or not the write worked.
  ScreenLogClear();
}

int TextConvert() {
  ConvertFolder("scenario\\text", ".txt", "TextConvert", TextConvertFile);
  return 0;
}
