#include "tools/voice_add.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "battle/core/battle_text_file.h"
#include "platform/file.h"
#include "platform/kit.h"
#include "shell/error_log.h"
#include "shell/math_util.h"
#include "shell/path_check.h"
#include "story/page_reader.h"
#include "tools/converters/convert_common.h"

namespace {

constexpr char kNameTable[] = "scenario\\add\\voicename.csv";
constexpr char kJobTable[] = "scenario\\add\\voicefile.csv";
constexpr char kOutFolder[] = "scenario\\add\\";
constexpr int kVoiceNumberMax = 999999;  // six digits in the file name

bool StartsWith(const char* line, const char* prefix) {
  return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// Copies a cell that fits its field; false (the field left alone) otherwise.
bool Fits(char* field, size_t size, const char* cell) {
  if (std::strlen(cell) >= size) return false;
  std::memcpy(field, cell, std::strlen(cell) + 1);
  return true;
}

int VoiceNumber(const char* cell) {
  if (!StringIsNumber(cell)) return -1;
  char* end = nullptr;
  const long v = std::strtol(cell, &end, 10);
  if (end == cell || v < 0 || v > kVoiceNumberMax) return -1;
  return static_cast<int>(v);
}

// Whether two game paths name the same file (also through another spelling).
bool SameFile(const char* a, const char* b) {
  std::string ha, hb;
  if (!GamePathToHost(a, &ha) || !GamePathToHost(b, &hb)) return false;
  if (ha == hb) return true;
  std::error_code error;
  return std::filesystem::equivalent(ha, hb, error);
}

// The voice lines of the page that ends: one for each listed speaker of its
// shown name, each speaker's number counted on.
void PageVoices(VoiceAssignTable& table, const ScenarioPage& page, std::string* out) {
  if (!page.namePlate || page.name[0] == '\0') return;
  for (int s = 0; s < VOICE_SPEAKER_COUNT; s++) {
    if (table.next[s] < 0 || table.name[s][0] == '\0' || std::strcmp(table.name[s], page.name) != 0)
      continue;
    BattleLine(out, "voiceplay scenario\\voice\\w%06d%s.ogg", table.next[s], table.suffix[s]);
    ScreenLogPrint("name:%s w%06d%s.ogg\n", page.name, table.next[s], table.suffix[s]);
    table.next[s]++;
  }
}

// One line of the script: what it changes of the page, and whether it is copied.
bool CopyLine(VoiceAssignTable& table, ScenarioPage& page, const char* line, std::string* out) {
  if (StartsWith(line, "name ")) {
    char name[PAGE_NAME_SIZE];
    if (ConvertFirstValue(line + 5, name, sizeof name)) std::memcpy(page.name, name, sizeof name);
  } else if (StartsWith(line, "namedelete ")) {
    page.name[0] = '\0';
  } else if (StartsWith(line, "windowname ")) {
    int shown = 0;
    if (std::sscanf(line + 11, "%d", &shown) == 1) page.namePlate = shown != 0;
  } else if (StartsWith(line, "voiceplay ")) {
    return false;
  } else if (StartsWith(line, "next ")) {
    // The closing page speaks no line.
    if (!ScenarioNextIsEnd()) PageVoices(table, page, out);
  }
  return true;
}

bool TableOpen(const char* path, int* handle) {
  *handle = FileOpen(path);
  if (*handle == 0 || *handle == -1) {
    ErrorReportFormat("VoiceAdd ファイルオープン失敗 %s", path);
    return false;
  }
  return true;
}

void RunJob(VoiceAssignTable& table) {
  if (!PathNameIsSafe(table.scenario)) {
    ErrorReportFormat("VoiceAdd 不正なファイル名 %s", table.scenario);
    return;
  }
  if (!PathCellIsSafe(table.folder)) {
    ErrorReportFormat("VoiceAdd 不正なファイル名 %s", table.folder);
    return;
  }
  const std::string source = std::string(table.folder) + table.scenario + ".sce";
  const std::string output = std::string(table.outFolder) + table.scenario + ".sce";
  VoiceAddFile(table, output.c_str(), source.c_str());
}

}  // namespace

void VoiceAssignReset(VoiceAssignTable& table) {
  std::memset(&table, 0, sizeof table);
  std::snprintf(table.outFolder, sizeof table.outFolder, "%s", kOutFolder);
  for (int& n : table.next) n = -1;
}

int VoiceNameScan(const FileScanRecord& scan, VoiceAssignTable& table) {
  const int row = scan.cellLine;
  if (row < 0 || row >= VOICE_SPEAKER_COUNT) {
    ErrorReportFormat("VoiceNameScan 不正な行数 %d", row);
    return 0;
  }
  if (scan.cellColumn == 0 && !Fits(table.name[row], sizeof table.name[row], scan.cell)) {
    FileScanError(scan);
    return 0;
  }
  if (scan.cellColumn == 1 && (!Fits(table.suffix[row], sizeof table.suffix[row], scan.cell) ||
                               (scan.cell[0] != '\0' && !PathNameIsSafe(scan.cell)))) {
    // A speaker without a usable suffix gets no voices at all.
    FileScanError(scan);
    table.name[row][0] = '\0';
    table.suffix[row][0] = '\0';
    return 0;
  }
  return 1;
}

int VoiceFileScan(const FileScanRecord& scan, VoiceAssignTable& table) {
  const int column = scan.cellColumn;
  if (column == 0) {
    table.rowRead = std::strcmp(scan.cell, "0") == 0;
    table.folder[0] = '\0';
    table.scenario[0] = '\0';
    for (int& n : table.next) n = -1;
    return 1;
  }
  if (!table.rowRead) return 0;
  if (column == 1 || column == 2) {
    char* field = column == 1 ? table.folder : table.scenario;
    if (!Fits(field, VOICE_PATH_SIZE, scan.cell)) {
      // A folder or name cut short would name another script: the row is passed over.
      FileScanError(scan);
      table.rowRead = false;
      return 0;
    }
    return 1;
  }
  if (column >= 3 && column < 3 + VOICE_JOB_SPEAKERS) {
    table.next[column - 3] = VoiceNumber(scan.cell);
    return 1;
  }
  return 0;
}

int VoiceAddFile(VoiceAssignTable& table, const char* output, const char* source) {
  ScenarioReset();
  ScenarioReader.script = FileOpen(source);
  if (ScenarioReader.script == 0 || ScenarioReader.script == -1) {
    ScenarioReader.script = 0;
    ErrorReportFormat("VoiceAdd シナリオファイルのロードに失敗 %s", source);
    return 0;
  }
  if (SameFile(output, source)) {
    FileClose(ScenarioReader.script);
    ScenarioReader.script = 0;
    ErrorReportFormat("VoiceAdd 出力先がシナリオファイルと同じ %s", output);
    return 0;
  }
  ScreenClear();
  std::string out;
  char line[SCENARIO_LINE_SIZE];
  bool rest = false, restCopied = true;  // the line read before goes on in this one
  for (int read; (read = ScenarioLineRead(line)) != SCRIPT_LINE_NONE;) {
    // A line longer than one read is copied whole: its rest joins it.
    const bool copied = rest ? restCopied : CopyLine(table, ScenarioCurrentPage, line, &out);
    if (copied) {
      out += line;
      if (read != SCRIPT_LINE_CUT) out += "\r\n";
    }
    rest = read == SCRIPT_LINE_CUT;
    restCopied = copied;
  }
  FileClose(ScenarioReader.script);
  ScenarioReader.script = 0;
  if (!ConvertWrite(output, out)) {
    ErrorReportFormat("VoiceAdd セーブファイルの作成に失敗 %s", output);
    return 0;
  }
  ScreenLogPrint("%sボイス指定が完了しました\n", source);
  ScreenPresent();
  return 1;
}

int VoiceAdd() {
  VoiceAssignTable table;
  VoiceAssignReset(table);
  int handle = 0;
  if (!TableOpen(kNameTable, &handle)) return 0;
  FileScanRecord scan;
  FileScan(scan);
  FileScanSetName(scan, "VoiceNameScan");
  while (FileScanNext(handle, scan) == 0) VoiceNameScan(scan, table);
  FileClose(handle);

  if (!TableOpen(kJobTable, &handle)) return 0;
  FileScan(scan);
  FileScanSetName(scan, "VoiceFileScan");
  while (FileScanNext(handle, scan) == 0) {
    VoiceFileScan(scan, table);
    // A "go" runs only in a row marked to be read.
    if (std::strcmp(scan.cell, "go") == 0 && table.rowRead && scan.cellColumn > 0) RunJob(table);
  }
  FileClose(handle);
  return 1;
}
