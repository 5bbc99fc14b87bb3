// game-replay's run: the command line, the script, the screen, and what the
// captures came to.

#include "app/replay.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/tool_command.h"
#include "platform/kit.h"
#include "platform/script_driver.h"

namespace {

// Joins the names with ", " (the first gets no comma), so screens game and ui-demo print as "game,
// ui-demo". The default shown is the first screen, or "-" for an empty list. Returns 2, the
// bad-usage exit code.
int Usage(std::span<const ReplayScreen> screens) {
  std::string names, tools;
  for (const ReplayScreen& s : screens) names += std::string(names.empty() ? "" : ", ") + s.name;
  for (const ToolEntry& t : ToolList()) tools += std::string(tools.empty() ? "" : ", ") + t.name;
  std::fprintf(
      stderr,
      "usage: game-replay [--screen NAME | --tool NAME] [--frames N] DATA_DIR SCRIPT_FILE\n"
      "  Runs NAME (default %s) in DATA_DIR under the script's input events.\n"
      "  --screen NAME  one of: %s\n"
      "  --tool NAME    a tool after the game's start-up, one of: %s\n"
      "  --frames N     the window closes at frame N (frames 0 to N-1 are presented)\n",
      screens.empty() ? "-" : screens[0].name, names.c_str(), tools.c_str());
  return 2;
}

// Only a whole decimal text with nothing after it and a value of at least 1 passes. "30" gives 30;
// "", "30x", "0" and "-5" are refused, and out is left unchanged.
bool FrameCount(const char* text, long long* out) {
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (!*text || *end || v < 1) return false;
  *out = v;
  return true;
}

// Every getcwd failure doubles the buffer from 4096. Past 1 MiB it gives up with an empty string,
// which ReplayMain treats as failure.
std::string WorkingFolder() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace

int ReplayMain(int argc, char** argv, std::span<const ReplayScreen> screens) {
  // The first screen is the default, so with no --screen the game runs.
  const ReplayScreen* screen = screens.empty() ? nullptr : &screens[0];
  const ToolEntry* tool = nullptr;
  long long frames = -1;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
    // An option given last without its value fails this test and is caught below as an unknown
    // option.
    if (a == "--screen" && i + 1 < argc) {
      screen = ReplayScreenFind(screens, argv[++i]);
      if (!screen) {
        std::fprintf(stderr, "game-replay: no screen named %s\n", argv[i]);
        return Usage(screens);
      }
    } else if (a == "--tool" && i + 1 < argc) {
      tool = ToolFind(argv[++i]);
      if (!tool) {
        std::fprintf(stderr, "game-replay: no tool named %s\n", argv[i]);
        return Usage(screens);
      }
    } else if (a == "--frames" && i + 1 < argc) {
      if (!FrameCount(argv[++i], &frames)) {
        std::fprintf(stderr, "game-replay: --frames takes a whole number of 1 or more, not %s\n",
                     argv[i]);
        return Usage(screens);
      }
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage(screens);
    } else {
      rest.push_back(a);
    }
  }
  // Exactly two positionals are needed. With an empty screen list and no --tool there is nothing
  // to run.
  if (rest.size() != 2 || (!screen && !tool)) return Usage(screens);
  const std::string& dataDir = rest[0];
  const std::string& scriptFile = rest[1];

  // The whole file is read as bytes into one string for ScriptParse.
  std::ifstream in(scriptFile, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "game-replay: cannot read %s\n", scriptFile.c_str());
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ScriptEvent> events;
  std::string error;
  if (!ScriptParse(text.str(), &events, &error)) {
    std::fprintf(stderr, "game-replay: %s: %s\n", scriptFile.c_str(), error.c_str());
    return 2;
  }
  // Taken before the chdir, so relative capture paths and the way back both refer to the start
  // folder.
  const std::string startFolder = WorkingFolder();
  if (startFolder.empty()) {
    std::fprintf(stderr, "game-replay: cannot tell the current folder\n");
    return 2;
  }
  // frames stays -1 when --frames was not given, so only a script close then ends the run.
  bool closes = frames > 0;
  for (ScriptEvent& e : events) {
    // "shots/a.png" started in /work becomes "/work/shots/a.png", so captures still land there
    // after the chdir into DATA_DIR.
    if (e.kind == ScriptEvent::Capture && e.text[0] != '/') e.text = startFolder + "/" + e.text;
    if (e.kind == ScriptEvent::Close) closes = true;
  }
  // Only a warning: the run goes on.
  if (!closes) {
    std::fprintf(
        stderr,
        "game-replay: the script has no close and no --frames was given: the run ends only when the "
        "window is closed\n");
  }
  if (chdir(dataDir.c_str()) != 0) {
    std::fprintf(stderr, "game-replay: cannot enter %s\n", dataDir.c_str());
    return 2;
  }

  // The driver starts before the screen, so the screen's first frame already runs under the
  // script.
  ScriptDriverStart(events, frames);
  // With both --tool and --screen given, the tool runs.
  const int result = tool ? ToolRun(*tool) : screen->run();
  const char* ran = tool ? tool->name : screen->name;
  // A screen that never started the kit leaves the driver running: stopping
  // it here counts its captures as failed.
  KitEnd();
  if (chdir(startFolder.c_str()) != 0)
    std::fprintf(stderr, "game-replay: cannot go back to %s\n", startFolder.c_str());

  // Failed captures come first: exit 3 even when the screen itself answered 0.
  const std::vector<std::string>& failed = ScriptDriverCaptureFailureLines();
  for (const std::string& line : failed) std::fprintf(stderr, "game-replay: %s\n", line.c_str());
  if (!failed.empty()) {
    std::fprintf(stderr, "game-replay: %zu capture(s) failed\n", failed.size());
    return 3;
  }
  if (result != 0) std::fprintf(stderr, "game-replay: %s ended with %d\n", ran, result);
  return result == 0 ? 0 : 1;
}
