// Any bytes as a battle map file, read as a battle step reads it: nothing
// may read or write out of bounds, every cell and fort field that indexes
// something must keep its range, every name its terminating zero; and what
// was read must be written and read back to the same terrain and the same
// forts and objects.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/driver/battle_main.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/map_file.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/config.h"
#include "tests/fuzz/battle_fuzz_world.h"

namespace {

// Aborting turns a failed check into a crash that the fuzzer keeps as a finding; nothing here
// returns an error.
void Check(bool ok) {
  if (!ok) abort();
}

// Both ends are inclusive, so In(3, 0, 3) holds and In(4, 0, 3) does not.
bool In(int v, int low, int high) { return v >= low && v <= high; }
// The zero must lie within the first size bytes: a buffer filled to its end with no zero fails,
// even if a zero follows it in memory.
bool Terminated(const char* s, size_t size) { return std::memchr(s, 0, size) != nullptr; }

// Checks every cell of the whole arrays, not just those within the maxima, so a reader that writes
// past the maxima with bad values is caught too.
void CheckWorld() {
  const BlockMapRecord& m = BlockMap;
  Check(In(m.maxX, 0, MAP_SIZE_X - 1) && In(m.maxY, 0, MAP_SIZE_Y - 1) &&
        In(m.maxZ, 0, MAP_SIZE_Z - 1));
  for (int i = 0; i < MAP_SIZE_X; i++) {
    for (int k = 0; k < MAP_SIZE_Z; k++) {
      // keepout has one value per (x, z) column, not per layer, so it is checked once outside the
      // y loop.
      Check(m.keepout[i][k] <= 1);
      for (int j = 0; j < MAP_SIZE_Y; j++) {
        Check(m.shape[i][j][k] <= SHAPE_HIDDEN_B && m.turn[i][j][k] <= 3 &&
              m.stnum[i][j][k] < BLOCK_IMAGES);
      }
    }
  }
  // Names and ids must be terminated in every fort row, used or not; the ranges are checked only
  // on rows in use.
  for (const FortRecord& f : FortTable) {
    Check(Terminated(f.name, sizeof f.name) && Terminated(f.id, sizeof f.id));
    if (f.inUse <= 0) continue;
    Check(In(f.lastDock, 0, FORT_DOCKS - 1) && In(f.modelNumber, 0, FORT_MODEL_COUNT - 1) &&
          f.hpMax > 0);
    for (int r = 0; r < FORT_ROUTES; r++) {
      // routeLast may also be -1 beside the node indices, while routeFort must name a fort on
      // every route, used or not.
      Check(In(f.routeLast[r], -1, FORT_ROUTE_NODES - 1) && In(f.routeFort[r], 0, FORT_COUNT - 1));
    }
  }
  for (const ObjectRecord& o : ObjectTable) {
    Check(Terminated(o.id, sizeof o.id));
    if (o.state != OBJECT_FREE) Check(In(o.type, 0, 255) && o.active <= 1);
  }
}

// Flat copies of the cell arrays plus one text line per fort row and per live object, so two reads
// compare with plain vector equality.
struct Snapshot {
  std::vector<uint8_t> shape, turn, keepout;
  std::vector<uint16_t> stnum;
  int maxX, maxY, maxZ;
  std::vector<std::string> forts, objects;
};

Snapshot Take() {
  Snapshot s;
  const BlockMapRecord& m = BlockMap;
  // Copies in the arrays' own x, then y, then z order, which the index arithmetic in Same relies
  // on.
  s.shape.assign(&m.shape[0][0][0], &m.shape[0][0][0] + sizeof m.shape);
  s.turn.assign(&m.turn[0][0][0], &m.turn[0][0][0] + sizeof m.turn);
  s.keepout.assign(&m.keepout[0][0], &m.keepout[0][0] + sizeof m.keepout);
  // stnum has wider elements, so its byte size is divided by one element's size to get the element
  // count.
  s.stnum.assign(&m.stnum[0][0][0], &m.stnum[0][0][0] + sizeof m.stnum / sizeof m.stnum[0][0][0]);
  s.maxX = m.maxX;
  s.maxY = m.maxY;
  s.maxZ = m.maxZ;
  // Every fort row gets a line, so forts must come back in the same rows; inUse is reduced to 0 or
  // 1.
  for (const FortRecord& f : FortTable) {
    char line[160];
    std::snprintf(line, sizeof line, "%d %d %d %d %d", f.inUse > 0, f.modelNumber, f.side,
                  f.lastDock, f.supplyLevel);
    s.forts.push_back(line);
  }
  for (const ObjectRecord& o : ObjectTable) {
    if (o.state == OBJECT_FREE) continue;
    char line[96];
    std::snprintf(line, sizeof line, "%d %d %d", o.type, o.side, o.active);
    s.objects.push_back(line);
  }
  // Objects are renumbered on reading: the same ones, not the same rows.
  std::sort(s.objects.begin(), s.objects.end());
  return s;
}

bool Same(const Snapshot& a, const Snapshot& b) {
  // Only the cells within the maxima are written.
  if (a.maxX != b.maxX || a.maxY != b.maxY || a.maxZ != b.maxZ || a.forts != b.forts ||
      a.objects != b.objects)
    return false;
  for (int i = 0; i <= a.maxX; i++) {
    for (int k = 0; k <= a.maxZ; k++) {
      // keepout is indexed by (x, z) only; shape, turn and stnum by (x, y, z), so cell (1, 0, 2)
      // sits at (1 * MAP_SIZE_Y + 0) * MAP_SIZE_Z + 2.
      const size_t c = static_cast<size_t>(i) * MAP_SIZE_Z + k;
      if (a.keepout[c] != b.keepout[c]) return false;
      for (int j = 0; j <= a.maxY; j++) {
        const size_t n = (static_cast<size_t>(i) * MAP_SIZE_Y + j) * MAP_SIZE_Z + k;
        if (a.shape[n] != b.shape[n] || a.turn[n] != b.turn[n] || a.stnum[n] != b.stnum[n])
          return false;
      }
    }
  }
  return true;
}

}  // namespace

// The reader must report success on any bytes; the map it produced is checked, saved, read again,
// checked again and compared with the first read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  battle_fuzz::Enter(false);
  battle_fuzz::WriteInput("battle/map/fuzz.blo", data, size);
  // The game-side name uses backslashes, while WriteInput was given the host path with slashes;
  // both must name the same file for the load to see the input.
  Check(BlockLoad("battle\\map\\fuzz.blo") == 1);
  CheckWorld();
  const Snapshot first = Take();
  Check(BlockSave("battle\\map\\again.blo") == 1);
  Check(BlockLoad("battle\\map\\again.blo") == 1);
  CheckWorld();
  Check(Same(first, Take()));
  return 0;
}

// A map with every section and keyword, as the map editor writes it.
extern "C" void FuzzSeeds(std::vector<std::string>* seeds) {
  std::string map = "blockmax 2 1 3\r\nblock start\r\n";
  for (int i = 0; i < 8; i++) map += "010213\r\n";
  map += "stnum start\r\n";
  for (int i = 0; i < 8; i++) map += "000002500\r\n";
  map += "turn start\r\n";
  for (int i = 0; i < 8; i++) map += "123\r\n";
  map += "keepout start\r\n010\r\n000\r\n001\r\n100\r\n";
  map +=
      "fortset 3 1 300 100 500\r\nfortname north_fort\r\nfortid ft03\r\nfortalign 2\r\nfortdir 1.570796\r\n"
      "forthpmax 1200\r\nfortdock 2\r\nfortdockpos 300.000000 100.000000 700.000000\r\nfortrepair 1\r\n"
      "fortcredit 500\r\nfortinfantry 20\r\nfortmedal 1\r\nfortnodemax 0 1 4\r\nfortnodepos 0 0 100 100 100\r\n"
      "fortnodepos 0 1 500 100 100\r\nfortenemy 2 3 1\r\nfortspeed 0.500000\r\n"
      "objectset 4 100 150 300\r\nobjectid house\r\nobjectdir 0.300000\r\nobjectalign 3\r\nobjectactive 1\r\n"
      "objectset 3 300 150 100\r\nobjectid cannon\r\nobjectdir 0.000000\r\nobjectalign 2\r\nobjectactive 0\r\n";
  seeds->push_back(map);
}
