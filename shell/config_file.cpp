/*
 * Carries GameConfig and the input bindings to and from the settings file, and makes the three
 * game fonts from the configured face. ConfigLoad hands each line, with its 1-based number, to
 * ApplyLine, which decides by that number which field the line feeds. ConfigText writes the same
 * fields in the same order, so the two must change together. ConfigSave writes that text to a
 * temporary file and renames it over the old one. The maxima and the input defaults must already
 * be set when ConfigLoad runs, because its clamps and its rejected bindings fall back on them.
 */
#include "shell/config_file.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/file.h"
#include "platform/font.h"
#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/input_action.h"

namespace {

const char kConfigPath[] = "save\\saveconfig.dat";
// Written first and moved over the settings file once it is whole.
const char kConfigTempPath[] = "save\\saveconfig.tmp";
const char kFallbackFace[] = "ＭＳ 明朝";
constexpr int kLineSize = 100;  // at most 99 bytes a line are read

// Up to `count` decimal numbers separated by blanks, as "%d" scans them: a
// number is an optional sign and digits, and may be followed by other
// bytes. The count of numbers read; values past int are held at its ends.
int LineNumbers(const char* line, int* out, int count) {
  const char* p = line;
  for (int i = 0; i < count; i++) {
    while (*p == ' ' || *p == '\t') p++;
    char* end = nullptr;
    // Read as 64 bits so that a value past int can be held at INT_MIN or INT_MAX, e.g. 3000000000
    // becomes 2147483647.
    long long v = std::strtoll(p, &end, 10);
    // No digits at p stops the scan, so "5 x 7" yields 1 number.
    if (end == p) return i;
    out[i] = v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : static_cast<int>(v));
    p = end;
  }
  return count;
}

int Clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

// -1 (none) or a scan code; -1 or a bit number. Anything else is a value no
// device gives, so the action keeps working through its default.
int KeyCode(int v, int fallback) { return v >= -1 && v <= 255 ? v : fallback; }
int BitNumber(int v, int fallback) { return v >= -1 && v <= 31 ? v : fallback; }

void ApplyLine(int n, const char* line) {
  GameConfigRecord& c = GameConfig;
  if (n == 8) {
    size_t len = SjisCutLength(line, sizeof c.fontName - 1);
    std::memcpy(c.fontName, line, len);
    c.fontName[len] = '\0';
    return;
  }
  if (n >= 13 && n <= 40) {
    InputActionRecord& a = InputAction[n - 13];
    int v[3];
    int got = LineNumbers(line, v, 3);
    if (got > 0) a.keyCode = KeyCode(v[0], a.defaultKeyCode);
    if (got > 1) a.padBit = BitNumber(v[1], a.defaultPadBit);
    if (got > 2) a.mouseBit = BitNumber(v[2], a.defaultMouseBit);
    return;
  }
  int v = 0;
  if (LineNumbers(line, &v, 1) != 1) return;
  // Any nonzero number is a set flag, e.g. 7 is stored as 1.
  unsigned char flag = v != 0 ? 1 : 0;
  switch (n) {
    case 1: c.windowMode = Clamp(v, 0, 1); break;
    case 2: c.bgmOff = Clamp(v, 0, 1); break;
    // The maxima are not in the file, so these clamps use whatever maxima GameConfig holds at load
    // time; with a maximum of 50, a stored 80 becomes 50.
    case 3: c.bgmVolume = Clamp(v, 0, c.bgmVolumeMax); break;
    case 4: c.seVolume = Clamp(v, 0, c.seVolumeMax); break;
    case 5: c.voiceVolume = Clamp(v, 0, c.voiceVolumeMax); break;
    case 6: c.messageSpeed = Clamp(v, 0, c.messageSpeedMax); break;
    case 7: c.autoWait = Clamp(v, 0, c.autoWaitMax); break;
    case 9: c.mouseOn = flag; break;
    case 10: c.hintOn = flag; break;
    case 11: c.inputWait = flag; break;
    case 12: c.lastSaveSlot = Clamp(v, 0, SAVE_SLOT_COUNT - 1); break;
    case 41: ConfigKeptNumber = v; break;
    case 42:
    case 43:
    case 44: c.keptFlag[n - 42] = flag; break;
    default: break;
  }
}

void AddLine(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AddLine(std::string& out, const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  out += line;
  out += "\r\n";  // the file keeps Windows line ends whatever the host writes
}

std::string ConfigText() {
  const GameConfigRecord& c = GameConfig;
  std::string out;
  AddLine(out, "%d", c.windowMode);
  AddLine(out, "%d", c.bgmOff);
  AddLine(out, "%d", c.bgmVolume);
  AddLine(out, "%d", c.seVolume);
  AddLine(out, "%d", c.voiceVolume);
  AddLine(out, "%d", c.messageSpeed);
  AddLine(out, "%d", c.autoWait);
  AddLine(out, "%s", c.fontName);
  AddLine(out, "%d", c.mouseOn);
  AddLine(out, "%d", c.hintOn);
  AddLine(out, "%d", c.inputWait);
  AddLine(out, "%d", c.lastSaveSlot);
  for (const InputActionRecord& a : InputAction)
    AddLine(out, "%d %d %d", a.keyCode, a.padBit, a.mouseBit);
  AddLine(out, "%d", ConfigKeptNumber);
  for (unsigned char f : c.keptFlag) AddLine(out, "%d", f);
  return out;
}

bool WriteWhole(const char* path, const std::string& bytes) {
  FILE* f = GameFileOpen(path, "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The fflush and fclose calls stand left of && so they still run after a failed write, and the
  // file is closed whichever step failed.
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

// The installed Japanese faces, at most FONT_LIST_MAX; 0 with the report
// when there is none.
int FontList(char (*names)[64]) {
  // The first call only counts the faces; the second fills at most FONT_LIST_MAX rows of the
  // caller's array.
  int n = FontEnumNames(nullptr, 0, 1);
  int count = n > 0 ? FontEnumNames(names, n < FONT_LIST_MAX ? n : FONT_LIST_MAX, 1) : 0;
  if (count <= 0) ErrorReport("GameFontChange フォントの読み込み失敗");
  return count;
}

void FontsMake() {
  GameConfigRecord& c = GameConfig;
  c.fontMain = FontCreate(c.fontName, 16, 6, FONT_TYPE_EDGE, -1, -1, 0, -1);
  c.fontLarge = FontCreate(c.fontName, 32, 6, FONT_TYPE_EDGE, -1, -1, 0, -1);
  c.fontSmall = FontCreate(c.fontName, 12, 1, FONT_TYPE_EDGE, -1, -1, 0, -1);
}

void FontNameSet(const char* name) {
  size_t n = SjisCutLength(name, sizeof GameConfig.fontName - 1);
  std::memcpy(GameConfig.fontName, name, n);
  GameConfig.fontName[n] = '\0';
}

}  // namespace

void ConfigLoad() {
  int handle = FileOpen(kConfigPath);
  if (handle == 0 || handle == -1) return;
  char line[kLineSize];
  for (int n = 1; n <= CONFIG_FILE_LINES; n++) {
    // A short file stops here, and the lines it lacks leave their fields as they were.
    if (FileReadLine(line, sizeof line, handle) == -1) break;
    ApplyLine(n, line);
  }
  FileClose(handle);
}

void ConfigSave() {
  GameMakeDir("save");
  if (!WriteWhole(kConfigTempPath, ConfigText()) ||
      GameFileRename(kConfigTempPath, kConfigPath) != 0) {
    // The temporary file is removed after a failed write or rename, and the settings file itself
    // is not written to directly.
    GameFileRemove(kConfigTempPath);
    ErrorReportFormat("ConfigSave 書き込み失敗 %s", kConfigPath);
  }
}

void GameFontChange() {
  char names[FONT_LIST_MAX][64];
  int count = FontList(names);
  if (count <= 0) return;
  bool installed = false;
  for (int i = 0; i < count && !installed; i++)
    installed = std::strcmp(GameConfig.fontName, names[i]) == 0;
  // The replacement lands in fontName, so the next ConfigSave stores the fallback name instead of
  // the missing face.
  if (!installed) FontNameSet(kFallbackFace);
  FontsMake();
}

void GameFontDelete() {
  GameConfigRecord& c = GameConfig;
  FontDelete(c.fontMain);
  FontDelete(c.fontLarge);
  FontDelete(c.fontSmall);
  c.fontMain = c.fontLarge = c.fontSmall = -1;
}

void GameFontNext(int step) {
  char names[FONT_LIST_MAX][64];
  int count = FontList(names);
  if (count <= 0) return;
  // The old fonts are deleted only once a list exists, so a machine without faces keeps its
  // current fonts.
  GameFontDelete();
  long long i = 0;
  for (int k = 0; k < count; k++) {
    if (std::strcmp(GameConfig.fontName, names[k]) == 0) {
      i = k;
      break;
    }
  }
  // Any step that leaves the list lands on the far end, e.g. with 5 faces, index 4 and step +1
  // gives 0, index 0 and step -1 gives 4, and step +7 from 4 also gives 0.
  i += step;
  if (i < 0) i = count - 1;
  if (i >= count) i = 0;
  FontNameSet(names[i]);
  FontsMake();
}
