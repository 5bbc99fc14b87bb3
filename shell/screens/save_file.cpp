// The save slots save\savedataNN.sav: 713 decimal fields of GameState, every
// character followed by a zero byte, every field closed by '@'.
//
// A slot is never half written: the fields go to a temporary file beside it,
// which replaces the slot only once every byte and the close succeeded. A
// slot is never half read either: the fields are parsed into a copy of the
// state and checked against the limits of the tables they index, and only a
// file that passes as a whole replaces GameState.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "platform/file.h"
#include "shell/battle_tables.h"
#include "shell/campaign_tables.h"
#include "shell/config.h"
#include "shell/config_file.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "shell/progress_table.h"
#include "shell/screens/save_load_screen.h"
#include "shell/ui/dialogs.h"

namespace {

constexpr int kFieldBuffer = 400;  // with the zero bytes counted, 199 characters always fit
constexpr int kSlotInfoFields = 5 + 4 * ROSTER_MEMBER_COUNT;  // header, then each member's four
// A scenario page offers at most five choices, so a result is 0..4 (-1 none).
constexpr int kChoiceMax = 4;

const char kCreateFailed[] = "セーブデータの作成に失敗しました";
const char kLoadFailed[] = "セーブデータのロードに失敗しました";

bool SlotValid(int slot) { return slot >= 0 && slot < SAVE_SLOT_COUNT; }

void SlotPath(char (&path)[64], int slot, const char* extension) {
  std::snprintf(path, sizeof path, "save\\savedata%02d.%s", slot, extension);
}

// How a read value is taken: a number kept within its limits, or a flag,
// which any whole number sets (non-zero) or clears (zero).
enum FieldKind { FIELD_NUMBER, FIELD_FLAG };

// Every saved field of the state in file order, each with the limits a read
// value must keep. One list serves the writer and the reader, so their
// orders cannot drift apart.
template <typename State, typename F>
void SaveFieldsVisit(State& g, F&& field) {
  field(g.step, 0, PROGRESS_STEP_COUNT - 1);
  field(g.mission, 0, MISSION_STATUS_COUNT - 1);
  field(g.funds, INT_MIN, INT_MAX);
  field(g.soldiers, INT_MIN, INT_MAX);
  field(g.medals, INT_MIN, INT_MAX);
  for (int i = 0; i < ROSTER_MEMBER_COUNT; i++) {
    field(g.unitType[i], 0, UNIT_STATUS_COUNT - 1);
    field(g.promotionValue[i], INT_MIN, INT_MAX);
    field(g.morale[i], 0, 100);
    field(g.promotionLevel[i], 0, LEVEL_COUNT - 1);
  }
  for (auto& v : g.developLevel) field(v, 0, LEVEL_COUNT - 1);
  for (auto& v : g.trainingLevel) field(v, 0, LEVEL_COUNT - 1);
  for (auto& v : g.developFlag) field(v, INT_MIN, INT_MAX, FIELD_FLAG);
  for (auto& v : g.trainingFlag) field(v, INT_MIN, INT_MAX, FIELD_FLAG);
  for (auto& v : g.speekSeen) field(v, INT_MIN, INT_MAX, FIELD_FLAG);
  for (auto& v : g.choice) field(v, -1, kChoiceMax);
}

// How a field read ended.
enum FieldEnd { FIELD_AT_MARK, FIELD_AT_END, FIELD_ERROR };

// One field into buffer (count bytes, the terminator included): zero bytes
// skipped, '@' ends it. The buffer is always terminated.
FieldEnd FieldRead(int handle, char* buffer, int count) {
  if (!buffer || count <= 0) return FIELD_ERROR;
  int n = 0;
  for (int r = 0; r < count; r++) {
    if (FileAtEnd(handle)) {
      buffer[n] = '\0';
      return FIELD_AT_END;
    }
    int c = FileReadChar(handle);
    if (c == 0xFF || c < 0) {
      ErrorReport("ProtectLoad セーブファイルロードエラー");
      buffer[n] = '\0';
      return FIELD_ERROR;
    }
    if (c == 0) continue;
    if (c == '@') {
      buffer[n] = '\0';
      return FIELD_AT_MARK;
    }
    if (n == count - 1) {
      ErrorReport("ProtectLoad セーブファイルの１行が長すぎる");
      buffer[n] = '\0';
      return FIELD_ERROR;
    }
    buffer[n++] = static_cast<char>(c);
  }
  buffer[n] = '\0';
  return FIELD_ERROR;
}

// The text as "%d" prints an int: an optional '-' and digits, nothing else.
bool FieldNumber(const char* text, int* value) {
  const char* p = text[0] == '-' ? text + 1 : text;
  size_t digits = std::strlen(p);
  if (digits == 0 || digits > 10) return false;
  for (const char* q = p; *q; q++) {
    if (*q < '0' || *q > '9') return false;
  }
  long long v = std::strtoll(text, nullptr, 10);
  if (v < INT_MIN || v > INT_MAX) return false;
  *value = static_cast<int>(v);
  return true;
}

// The next field as a number; false for a damaged field.
bool FieldNext(int handle, int* value) {
  char buffer[kFieldBuffer];
  return FieldRead(handle, buffer, sizeof buffer) == FIELD_AT_MARK && FieldNumber(buffer, value);
}

// The whole file into out (its saved fields only). False at the first field
// that is damaged or outside its limits, or when bytes follow the last one.
bool SaveFileParse(int handle, GameStateRecord* out) {
  int index = 0;
  bool ok = true;
  SaveFieldsVisit(*out, [&](auto& field, int low, int high, FieldKind kind = FIELD_NUMBER) {
    if (!ok) return;
    int v = 0;
    if (!FieldNext(handle, &v) || v < low || v > high) {
      ErrorReportFormat("SaveRead データエラー %d番目の項目", index + 1);
      ok = false;
      return;
    }
    if (kind == FIELD_FLAG) v = v != 0;
    field = static_cast<std::remove_reference_t<decltype(field)>>(v);
    index++;
  });
  if (ok && FileReadChar(handle) != -1) {
    ErrorReport("SaveRead 最後の項目の後にデータがある");
    ok = false;
  }
  return ok;
}

bool SaveFileWriteAll(FILE* file) {
  bool ok = true;
  SaveFieldsVisit(GameState, [&](const auto& field, int, int, FieldKind = FIELD_NUMBER) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(field));
    ok = ok && SaveFieldWrite(file, text) == 1;
  });
  return ok;
}

int SaveWriteFailed(const char* temp) {
  if (temp) GameFileRemove(temp);
  MessageWindow(kCreateFailed);
  return 0;
}

}  // namespace

int SaveFieldWrite(FILE* file, const char* text) {
  if (!file || !text) return 0;
  for (const char* p = text; *p; p++) {
    if (std::fputc(static_cast<unsigned char>(*p), file) == EOF || std::fputc(0, file) == EOF)
      return 0;
  }
  return std::fputc('@', file) == EOF ? 0 : 1;
}

int ProtectLoad(int handle, char* buffer, int count) {
  return FieldRead(handle, buffer, count) == FIELD_ERROR ? 0 : 1;
}

int SaveWrite(int slot, int showMessage) {
  if (!SlotValid(slot)) {
    ErrorReportFormat("SaveWrite 不正なスロット番号 %d", slot);
    return SaveWriteFailed(nullptr);
  }
  char path[64], temp[64];
  SlotPath(path, slot, "sav");
  SlotPath(temp, slot, "tmp");
  GameMakeDir("save");
  FILE* file = GameFileOpen(temp, "wb");
  if (!file) {
    ErrorReportFormat("SaveWrite 作成できない %s", temp);
    return SaveWriteFailed(nullptr);
  }
  bool ok = SaveFileWriteAll(file);
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (!ok || GameFileRename(temp, path) != 0) {
    ErrorReportFormat("SaveWrite 書き込み失敗 %s", path);
    return SaveWriteFailed(temp);
  }
  GameConfig.lastSaveSlot = slot;
  if (showMessage == 1) MessageWindow("セーブが完了しました");
  return 1;
}

int SaveRead(int slot, int showMessage) {
  char path[64];
  int handle = 0;
  if (SlotValid(slot)) {
    SlotPath(path, slot, "sav");
    handle = FileOpen(path);
  } else {
    ErrorReportFormat("SaveRead 不正なスロット番号 %d", slot);
  }
  if (handle == 0 || handle == -1) {
    MessageWindow(kLoadFailed);
    return 0;
  }
  // The reference flags are not in the file: the copy keeps them.
  GameStateRecord read = GameState;
  bool ok = SaveFileParse(handle, &read);
  FileClose(handle);
  if (!ok) {
    MessageWindow(kLoadFailed);
    return 0;
  }
  GameState = read;
  GameConfig.lastSaveSlot = slot;
  if (showMessage == 1) MessageWindow("ロードが完了しました");
  return 1;
}

int SaveSlotInfo(int slot, SaveSlotHeader* header) {
  if (!header) return 0;
  *header = SaveSlotHeader{};
  header->step = header->mission = -1;
  for (int& icon : header->icons) icon = -1;
  if (!SlotValid(slot)) return 0;
  char path[64];
  SlotPath(path, slot, "sav");
  int handle = FileOpen(path);
  if (handle == 0 || handle == -1) return 0;
  // What a damaged file still gives is shown; what it lacks stays -1.
  int v[kSlotInfoFields];
  int got = 0;
  while (got < kSlotInfoFields && FieldNext(handle, &v[got])) got++;
  FileClose(handle);
  header->loaded = 1;
  int* const head[] = {&header->step, &header->mission, &header->funds, &header->soldiers,
                       &header->medals};
  for (int i = 0; i < 5 && i < got; i++) *head[i] = v[i];
  const int mission = header->mission;
  if (mission < 0 || mission >= MISSION_STATUS_COUNT) return 1;
  for (int j = 0; j < MISSION_MEMBER_COUNT; j++) {
    const int m = MissionStatus[mission].members[j];
    const int field = 5 + 4 * m;
    if (m < 0 || m >= ROSTER_MEMBER_COUNT || field >= got) continue;
    const int type = v[field];
    if (type < 0 || type >= UNIT_STATUS_COUNT) continue;
    const int icon = UnitStatus[type].pilotIcon;
    if (icon >= 0 && icon < PILOT_ICON_COUNT) header->icons[j] = icon;
  }
  return 1;
}
