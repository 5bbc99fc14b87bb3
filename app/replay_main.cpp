// game-replay DATA_DIR SCRIPT_FILE: runs the game in DATA_DIR under the
// scripted driver and exits with the game's own result. Capture paths in the
// script are taken relative to the folder game-replay was started in.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/script_driver.h"
#include "app/game_main.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: game-replay DATA_DIR SCRIPT_FILE\n");
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "game-replay: cannot read %s\n", argv[2]);
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ScriptEvent> events;
  std::string error;
  if (!ScriptParse(text.str(), &events, &error)) {
    std::fprintf(stderr, "game-replay: %s: %s\n", argv[2], error.c_str());
    return 2;
  }
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return 2;
  for (ScriptEvent& e : events) {
    if (e.kind == ScriptEvent::Capture && !e.text.empty() && e.text[0] != '/') e.text = std::string(cwd) + "/" + e.text;
  }
  if (chdir(argv[1]) != 0) {
    std::fprintf(stderr, "game-replay: cannot enter %s\n", argv[1]);
    return 2;
  }
  ScriptDriverStart(events);
  int result = GameMain();
  if (ScriptDriverCaptureFailures() > 0) {
    std::fprintf(stderr, "game-replay: %d capture(s) could not be written\n", ScriptDriverCaptureFailures());
    return 3;
  }
  return result == 0 ? 0 : 1;
}
