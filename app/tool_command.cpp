/*
 * Parses game-tools' command line and runs one tool as a title dispatch code after the game's full
 * start-up, so the tool sees the same settings and data tables as the game. ToolRun can send error
 * and converter reports to BatchReport for the tool's run alone and then restores the earlier
 * listeners. ToolsMain turns any counted report into exit 1. The same table serves game-replay's
 * --tool lookup.
 */
#include "app/tool_command.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/game_main.h"
#include "app/title_screen.h"
#include "platform/script_driver.h"
#include "platform/sjis.h"
#include "shell/error_log.h"
#include "tools/converters/convert_common.h"

namespace {

// The third field marks the converters, the only tools allowed with --batch.
constexpr ToolEntry kTools[] = {
    {"map-editor", TITLE_MAP_EDIT, false, "the battle-map editor (battle\\map\\*.blo and *.uni)"},
    {"text-convert", TITLE_TEXT_CONVERT, true,
     "scenario\\text\\*.txt sources into scenario scripts"},
    {"scenario-edit", TITLE_SCENARIO_EDIT, false, "the scenario editor"},
    {"scenario-test", TITLE_SCENARIO_TEST, false,
     "a test run of a script over a map and unit file"},
    {"book-convert", TITLE_BOOK_CONVERT, true,
     "scenario\\book\\*.sce scripts into plain-text script books"},
    {"voice-assign", TITLE_VOICE_ADD, true,
     "voices from scenario\\add\\voicename.csv and voicefile.csv into the scripts"},
};

// The reports of a batch run: printed for the terminal as they come, one
// line each, and counted.
int gReports = 0;

// Turns each "@n" and line break into a space so every report prints as one line: "a@nb\nc"
// becomes "a b c". The text is converted from Shift JIS first.
void BatchReport(const char* text) {
  std::string line = SjisToUtf8(text ? text : "");
  for (size_t at = line.find("@n"); at != std::string::npos; at = line.find("@n", at + 1)) {
    line.replace(at, 2, " ");
  }
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  gReports++;
}

void Help(std::FILE* out) {
  std::fprintf(
      out,
      "usage: game-tools [--data DIR] [--batch] NAME\n"
      "       game-tools --help\n"
      "  Starts as the game does (settings, data tables, logo), then runs one tool.\n"
      "  --data DIR  run in the game folder DIR (default: the current folder)\n"
      "  --batch     no window and no sound (converters only): what was done goes to standard\n"
      "              output, every report to standard error; exit 1 when there was any\n"
      "tools:\n");
  for (const ToolEntry& t : kTools) {
    std::fprintf(out, "  %-14s %s%s\n", t.name, t.about, t.batch ? " [--batch]" : "");
  }
}

// Always 2, the bad-usage exit code.
int Usage(const char* problem, const char* what) {
  std::fprintf(stderr, "game-tools: %s%s\n", problem, what);
  Help(stderr);
  return 2;
}

}  // namespace

std::span<const ToolEntry> ToolList() { return kTools; }

const ToolEntry* ToolFind(std::string_view name) {
  for (const ToolEntry& t : kTools)
    if (name == t.name) return &t;
  return nullptr;
}

int ToolRun(const ToolEntry& tool, int* reports) {
  if (!GameStartUp()) return 1;
  // Only the tool's own reports count: the start-up's belong to the game folder.
  void (*const listener)(const char*) = ErrorReportListener;
  void (*const refusal)(const char*) = ConvertReportShow;
  if (reports) {
    // The counter restarts on each run.
    gReports = 0;
    ErrorReportListener = BatchReport;
    ConvertReportShow = BatchReport;
  }
  // The dispatch result is not used: after a successful start-up ToolRun answers 0, and reports
  // alone mark trouble.
  TitleDispatch(tool.code);
  if (reports) {
    ErrorReportListener = listener;
    ConvertReportShow = refusal;
    *reports = gReports;
  }
  GameShutDown();
  return 0;
}

int ToolsMain(int argc, char** argv) {
  const char* dataDir = nullptr;
  bool batch = false;
  const ToolEntry* tool = nullptr;
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
    // Returns at once, but an earlier bad argument has already ended the run.
    if (a == "--help" || a == "-h") {
      Help(stdout);
      return 0;
    } else if (a == "--data" && i + 1 < argc) {
      dataDir = argv[++i];
    } else if (a == "--batch") {
      batch = true;
    } else if (!a.empty() && a[0] == '-') {
      return Usage("unknown option ", a.c_str());
    } else if (tool) {
      return Usage("one tool at a time: ", a.c_str());
    } else {
      tool = ToolFind(a);
      if (!tool) return Usage("no tool named ", a.c_str());
    }
  }
  if (!tool) return Usage("name a tool", "");
  if (batch && !tool->batch) return Usage("--batch is for the converters, not ", tool->name);
  // The folder is entered before start-up, so the game's files are read from DIR.
  if (dataDir && chdir(dataDir) != 0) {
    std::fprintf(stderr, "game-tools: cannot enter %s\n", dataDir);
    return 2;
  }
  // Set before ToolRun, so the start-up itself already runs with no window, no sound and a virtual
  // clock.
  if (batch) {
    KitOptions o;
    o.headless = true;
    o.virtualClock = true;
    o.noAudio = true;
    o.batchText = true;
    KitSetOptions(o);
  }
  int reports = 0;
  const int result = ToolRun(*tool, batch ? &reports : nullptr);
  if (result != 0) std::fprintf(stderr, "game-tools: the game could not start\n");
  // Exit 1 when start-up failed or when the tool reported anything.
  return result != 0 || reports > 0 ? 1 : 0;
}
