// The battle file fuzzers' world: a scratch game folder with its battle/map
// folder, entered once, the kit started headless on the virtual clock, the battle
// reset as at program start; and each input written there as a file.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "battle/driver/battle_main.h"
#include "platform/kit.h"
#include "shell/config.h"

namespace battle_fuzz {

inline char gFolder[] = "/tmp/battle-fuzz-XXXXXX";

inline void Leave() {
  KitEnd();
  std::error_code ec;
  std::filesystem::remove_all(gFolder, ec);
}

// Once per run. closedWindow: the window counts as closed, so every scene
// the readers play ends at once.
inline bool Enter(bool closedWindow) {
  static bool entered = false;
  if (entered) return false;
  if (!mkdtemp(gFolder) || chdir(gFolder) != 0) abort();
  std::filesystem::create_directories("battle/map");
  KitOptions o;
  o.headless = true;
  o.virtualClock = true;
  o.noAudio = true;
  if (closedWindow) o.frameLimit = 0;
  KitSetOptions(o);
  if (KitStart() != 0) abort();
  std::atexit(Leave);
  ConfigDefault();
  BattleInitOnce();
  entered = true;
  return true;
}

// The input as the file at this host path.
inline void WriteInput(const char* path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path, "wb");
  if (!f) abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace battle_fuzz
