#include "app/tool_command.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/game_main.h"
#include "app/title_screen.h"
#include "platform/script_driver.h"

namespace {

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

void Help(std::FILE* out) {
  std::fprintf(
      out,
      "usage: game-tools [--data DIR] [--batch] NAME\n"
      "       game-tools --help\n"
      "  Starts as the game does (settings, data tables, logo), then runs one tool.\n"
      "  --data DIR  run in the game folder DIR (default: the current folder)\n"
      "  --batch     no window and no sound; messages go to standard output (converters only)\n"
      "tools:\n");
  for (const ToolEntry& t : kTools) {
    std::fprintf(out, "  %-14s %s%s\n", t.name, t.about, t.batch ? " [--batch]" : "");
  }
}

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

int ToolRun(const ToolEntry& tool) {
  if (!GameStartUp()) return 1;
  TitleDispatch(tool.code);
  GameShutDown();
  return 0;
}

int ToolsMain(int argc, char** argv) {
  const char* dataDir = nullptr;
  bool batch = false;
  const ToolEntry* tool = nullptr;
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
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
  if (dataDir && chdir(dataDir) != 0) {
    std::fprintf(stderr, "game-tools: cannot enter %s\n", dataDir);
    return 2;
  }
  if (batch) {
    KitOptions o;
    o.headless = true;
    o.virtualClock = true;
    o.noAudio = true;
    o.batchText = true;
    KitSetOptions(o);
  }
  const int result = ToolRun(*tool);
  if (result != 0) std::fprintf(stderr, "game-tools: the game could not start\n");
  return result;
}
