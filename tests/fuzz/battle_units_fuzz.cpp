// Any bytes as a unit placement file, read by the three readers in turn
// (into the battle, into the map editor's tables, and with the entrance
// scene, on a window that is already closed so the scenes end at once):
// nothing may read or write out of bounds, every field that indexes
// something must keep its range, every id its terminating zero; and what
// the editor read must save and read back to the same bytes.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/driver/battle_main.h"
#include "battle/units/unit.h"
#include "battle/units/unit_file.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/campaign_tables.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "tests/fuzz/battle_fuzz_world.h"

namespace {

void Check(bool ok) {
  if (!ok) abort();
}

bool In(int v, int low, int high) { return v >= low && v <= high; }

void CheckUnits(int most) {
  int live = 0;
  for (const UnitDataRecord& u : UnitData) {
    Check(std::memchr(u.id, 0, sizeof u.id) != nullptr);
    if (u.state == UNIT_FREE) continue;
    live++;
    Check(In(u.side, 1, 3) && In(u.aiType, 0, 3) && In(u.playerSlot, 0, PLAYER_SLOTS - 1));
    Check(In(u.pilot, -1, ROSTER_MEMBER_COUNT - 1) && u.face <= 1 && u.autoMode <= 1);
    for (const InfantryData& s : u.infantry) Check(In(s.statusRow, -1, INFANTRY_STATUS_COUNT - 1));
    for (const UnitOrder& o : u.orders) Check(o.kind == ORDER_NONE || o.kind == ORDER_MOVE);
  }
  Check(live <= most);
}

std::string Read(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (battle_fuzz::Enter(true)) {
    for (int m = 0; m < ROSTER_MEMBER_COUNT; m++) GameState.unitType[m] = m % 3;
  }
  battle_fuzz::WriteInput("battle/map/fuzz.uni", data, size);

  UnitDeleteAll();
  Check(UnitLoad("battle\\map\\fuzz.uni") == 1);
  CheckUnits(UNIT_COUNT);

  // The editor empties its tables first: the rows are taken from the top,
  // in file order.
  UnitDeleteAll();
  UnitCursor = 0;
  PlayerSlotRecord slots[PLAYER_SLOTS];
  for (PlayerSlotRecord& s : slots) s = PlayerSlotRecord{-1, Vec3{0, 0, 0}, 0};
  Check(UnitLoadEdit("battle\\map\\fuzz.uni", slots) == 1);
  CheckUnits(UNIT_COUNT);
  for (const PlayerSlotRecord& s : slots) Check(In(s.member, -1, ROSTER_MEMBER_COUNT - 1));
  Check(UnitSaveSave("battle\\map\\first.uni", slots) == 1);
  UnitDeleteAll();
  UnitCursor = 0;
  for (PlayerSlotRecord& s : slots) s = PlayerSlotRecord{-1, Vec3{0, 0, 0}, 0};
  Check(UnitLoadEdit("battle\\map\\first.uni", slots) == 1);
  Check(UnitSaveSave("battle\\map\\second.uni", slots) == 1);
  Check(Read("battle/map/first.uni") == Read("battle/map/second.uni"));

  UnitDeleteAll();
  Check(UnitLoadAct("battle\\map\\fuzz.uni") == 1);
  CheckUnits(UNIT_PLACEMENTS);
  return 0;
}

// A file with every keyword, as the map editor writes it.
extern "C" void FuzzSeeds(std::vector<std::string>* seeds) {
  seeds->push_back(
      "number 3\r\nid e00\r\nalign 2\r\npos 5100.000000 165.000000 2900.000000\r\ndir -1.570796\r\ncredit 300\r\n"
      "medal 0\r\ninfantry 4\r\naitype 0\r\nface 0\r\nautomode 0\r\n"
      "order 0 4700.000000 200.000000 2900.000000\r\norder 1 3300.000000 200.000000 2900.000000\r\n"
      "number 9\r\nid e12\r\nalign 2\r\npos 7500.000000 265.000000 4100.000000\r\ndir -1.570796\r\ncredit 1500\r\n"
      "medal 2\r\ninfantry 5\r\ninfantry 11\r\ninfantry 13\r\naitype 2\r\nface 1\r\nautomode 1\r\n"
      "player 1 0\r\nppos 1500.000000 265.000000 3100.000000\r\npdir 1.570796\r\n"
      "player 2 1\r\nppos 1300.000000 265.000000 3500.000000\r\npdir 1.570796\r\n");
  // An "id" whose value is a lone lead byte once emptied the id, so that
  // the editor's save wrote an empty token and its re-save differed.
  seeds->push_back(std::string(
      "number\x00"
      "0\x0d`\x0a\xef&\x0a&\x0anumber\x00"
      "0\x0d`\x00\x00\x00\x00\xa8\x0a/\x0a\x00\xa8"
      "\x0a%/\x0a\x08\x0f\x0a\x00\x00id\x0a\xa8\x08\x8a\xa8\x0appos\x0appo\x00\x00\x00\x00\x00\x00"
      "\x00\x00\x00\x0a\xefr\x00\xa8\x0a/\x0a\x00\x01\x00\x00infantry\x00s\x0a\x0a\x0a]ppos\x0a/z"
      "\x0aid\x00\xf3\x00\x00\x00\x00\x00\x08\x0a\xa8\x0a\x00\x00\x00\x00\x0a\xef&\x0a&\x00\xef\x0ar"
      "\x00"
      "6\x00\x00"
      "2",
      135));
}
