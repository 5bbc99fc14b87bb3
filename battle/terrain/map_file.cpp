// Battle map files: the block grids, keep-out columns, forts and objects of
// one battlefield as Shift-JIS keyword lines with CR LF line ends.
//
// Cell rows are fixed-width digit runs, one row per line. The reader takes
// each row from its own line, so a damaged row (short, blank, cut off, with
// a bad digit) spoils only its own cells: they become 0, and the file gets
// one report for each kind of damage, naming the first line that had it.

#include "battle/terrain/map_file.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "battle/attacks/attack.h"
#include "battle/core/battle_text_file.h"
#include "battle/driver/battle_camera.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "platform/draw3d.h"
#include "shell/battle_tables.h"
#include "shell/error_log.h"
#include "shell/math_util.h"

namespace {

constexpr float kPi = 3.141592f;

// --- writing ------------------------------------------------------------------

// A cell value the reader would refuse is written as 0, so that a damaged
// table never writes a row of the wrong width.
int CellOut(int value, int highest) { return value >= 0 && value <= highest ? value : 0; }

template <typename F>
void GridOut(std::string* out, const char* title, const char* cellFormat, F cell) {
  BattleLine(out, "%s start", title);
  char text[8];
  for (int y = 0; y <= BlockMap.maxY; y++) {
    for (int z = 0; z <= BlockMap.maxZ; z++) {
      std::string row;
      for (int x = 0; x <= BlockMap.maxX; x++) {
        std::snprintf(text, sizeof text, cellFormat, cell(x, y, z));
        row += text;
      }
      BattleLine(out, "%s", row.c_str());
    }
  }
}

void FortOut(std::string* out, int row, const FortRecord& f) {
  BattleLine(out, "fortset %d %d %.0f %.0f %.0f", row, f.modelNumber, BattleFiniteOr0(f.pos.x),
             BattleFiniteOr0(f.pos.y), BattleFiniteOr0(f.pos.z));
  BattleLine(out, "fortname %s", BattleNameToken(f.name, sizeof f.name).c_str());
  BattleLine(out, "fortid %s", BattleNameToken(f.id, sizeof f.id).c_str());
  BattleLine(out, "fortalign %d", f.side);
  BattleLine(out, "fortdir %f", BattleFiniteOr0(f.dir));
  BattleLine(out, "forthpmax %.0f", BattleFiniteOr0(f.hpMax));
  BattleLine(out, "fortdock %d", f.lastDock);
  BattleLine(out, "fortdockpos %f %f %f", BattleFiniteOr0(f.dockExit.x),
             BattleFiniteOr0(f.dockExit.y), BattleFiniteOr0(f.dockExit.z));
  BattleLine(out, "fortrepair %d", f.supplyLevel);
  BattleLine(out, "fortcredit %d", f.captureFunds);
  BattleLine(out, "fortinfantry %d", f.captureSoldiers);
  BattleLine(out, "fortmedal %d", f.captureMedals);
  for (int r = 0; r < FORT_ROUTES; r++) {
    const int last = f.routeLast[r];
    // A damaged count is not written: the reader would refuse it anyway.
    if (last < 0 || last >= FORT_ROUTE_NODES) continue;
    BattleLine(out, "fortnodemax %d %d %d", r, last, f.routeFort[r]);
    for (int k = 0; k <= last; k++) {
      const Vec3& p = f.routeNodes[r][k];
      BattleLine(out, "fortnodepos %d %d %.0f %.0f %.0f", r, k, BattleFiniteOr0(p.x),
                 BattleFiniteOr0(p.y), BattleFiniteOr0(p.z));
    }
  }
  BattleLine(out, "fortenemy %d %d %d", f.reinforcements, f.reinforceType, f.reinforceLevel);
  BattleLine(out, "fortspeed %f", BattleFiniteOr0(f.reinforceSpeed));
}

void ObjectOut(std::string* out, const ObjectRecord& o) {
  BattleLine(out, "objectset %d %.0f %.0f %.0f", o.type, BattleFiniteOr0(o.pos.x),
             BattleFiniteOr0(o.pos.y), BattleFiniteOr0(o.pos.z));
  BattleLine(out, "objectid %s", BattleNameToken(o.id, sizeof o.id).c_str());
  BattleLine(out, "objectdir %f", BattleFiniteOr0(o.dir));
  BattleLine(out, "objectalign %d", o.side);
  BattleLine(out, "objectactive %d", o.active ? 1 : 0);
}

std::string MapText() {
  std::string out;
  const BlockMapRecord& m = BlockMap;
  BattleLine(&out, "blockmax %d %d %d", m.maxX, m.maxY, m.maxZ);
  GridOut(&out, "block", "%02d",
          [&](int x, int y, int z) { return CellOut(m.shape[x][y][z], SHAPE_HIDDEN_B); });
  GridOut(&out, "stnum", "%03d",
          [&](int x, int y, int z) { return CellOut(m.stnum[x][y][z], BLOCK_STATUS_COUNT - 1); });
  GridOut(&out, "turn", "%d", [&](int x, int y, int z) { return CellOut(m.turn[x][y][z], 3); });
  BattleLine(&out, "keepout start");
  for (int z = 0; z <= m.maxZ; z++) {
    std::string row;
    for (int x = 0; x <= m.maxX; x++) row += m.keepout[x][z] ? '1' : '0';
    BattleLine(&out, "%s", row.c_str());
  }
  for (int r = 0; r < FORT_COUNT; r++) {
    if (FortTable[r].inUse > 0) FortOut(&out, r, FortTable[r]);
  }
  for (const ObjectRecord& o : ObjectTable) {
    if (o.state > 0) ObjectOut(&out, o);
  }
  return out;
}

// --- reading ------------------------------------------------------------------

// The damage one read found: the first line of each kind, 0 none.
struct MapDamage {
  int badCell = 0;      // a cell that is no number or out of its range
  int shortRow = 0;     // a row narrower than the map
  int blankLine = 0;    // a blank line inside a section, skipped
  int missingCr = 0;    // a line ended by LF alone
  int missingRows = 0;  // a section cut off by the next keyword or the end
  int cut = 0;          // the line the section was cut off at

  void Note(int* kind, int line) {
    if (*kind == 0) *kind = line;
  }
  void Report(const char* path) const {
    if (badCell) ErrorReportFormat("BlockLoad 不正なセルの値 %s %d行目", path, badCell);
    if (shortRow) ErrorReportFormat("BlockLoad 行の長さが足りない %s %d行目", path, shortRow);
    if (blankLine) ErrorReportFormat("BlockLoad 空行を読み飛ばした %s %d行目", path, blankLine);
    if (missingCr) ErrorReportFormat("BlockLoad 改行がCRLFでない %s %d行目", path, missingCr);
    if (missingRows) ErrorReportFormat("BlockLoad 行が足りない %s %d行目", path, missingRows);
  }
};

bool NextLine(BattleTextReader& reader, MapDamage& damage, std::string_view* line) {
  if (!reader.Next(line)) return false;
  if (reader.MissingCr()) damage.Note(&damage.missingCr, reader.LineNumber());
  return true;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// No row of a map is empty (it has one cell at least), so a line of blanks
// only is no row.
bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The number of a cell's characters, -1 when they are not all digits.
int CellNumber(std::string_view cell) {
  int v = 0;
  for (char c : cell) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Reads `rows` lines of X + 1 cells of `width` characters each into
// set(x, row, value). A cell the row does not hold, or that is no number
// or above `highest`, is 0. A line that begins with a letter is the next
// keyword: the section ends there (its missing rows are 0) and the line is
// read again as a keyword line. A blank line is skipped, so the rows after
// it keep their places.
template <typename F>
void GridIn(BattleTextReader& reader, MapDamage& damage, int rows, int width, int highest, F set) {
  const int cells = BlockMap.maxX + 1;
  for (int row = 0; row < rows; row++) {
    std::string_view line;
    bool got = NextLine(reader, damage, &line);
    while (got && IsBlankLine(line)) {
      damage.Note(&damage.blankLine, reader.LineNumber());
      got = NextLine(reader, damage, &line);
    }
    if (!got || (!line.empty() && IsLetter(line[0]))) {
      if (got) reader.Unread();
      damage.Note(&damage.missingRows, got ? reader.LineNumber() : reader.LineNumber() + 1);
      for (; row < rows; row++)
        for (int x = 0; x < cells; x++) set(x, row, 0);
      return;
    }
    if (line.size() < static_cast<size_t>(cells) * width)
      damage.Note(&damage.shortRow, reader.LineNumber());
    for (int x = 0; x < cells; x++) {
      const size_t at = static_cast<size_t>(x) * width;
      int v = 0;
      if (at + width <= line.size()) {
        v = CellNumber(line.substr(at, width));
        if (v < 0 || v > highest) {
          damage.Note(&damage.badCell, reader.LineNumber());
          v = 0;
        }
      }
      set(x, row, v);
    }
  }
}

// A row of a "block", "stnum" or "turn" section is level y = row / (Z + 1),
// depth z = row % (Z + 1).
template <typename F>
void CellGridIn(BattleTextReader& reader, MapDamage& damage, int width, int highest, F store) {
  const int depths = BlockMap.maxZ + 1;
  GridIn(reader, damage, (BlockMap.maxY + 1) * depths, width, highest,
         [&](int x, int row, int v) { store(x, row / depths, row % depths, v); });
}

using Line = BattleKeywordLine;

// "fortset" makes a fort current; any line refused leaves none current, so
// that the lines that follow it change no other fort.
FortRecord* FortSetLine(const Line& l) {
  int row = 0, model = 0;
  Vec3 p;
  if (!l.Int(1, &row)) return nullptr;
  if (row < 0 || row >= FORT_COUNT) {
    ErrorReportFormat("BlockLoad 不正な拠点番号 %d", row);
    return nullptr;
  }
  if (!l.Int(2, &model) || !l.Floats(3, &p)) return nullptr;
  FortRecord* fort = &FortTable[row];
  FortSet(fort, model);
  if (fort->inUse <= 0) return nullptr;  // a bad model number, reported by FortSet
  fort->pos = p;
  return fort;
}

void FortLine(const Line& l, FortRecord* f) {
  int a = 0, b = 0, c = 0;
  float v = 0;
  Vec3 p;
  if (l.Is("fortname")) {
    if (l.n > 1) BattleTokenCopy(l.t[1], f->name, sizeof f->name);
  } else if (l.Is("fortid")) {
    if (l.n > 1) BattleTokenCopy(l.t[1], f->id, sizeof f->id);
  } else if (l.Is("fortalign")) {
    if (l.Int(1, &a)) f->side = a;
  } else if (l.Is("fortdir")) {
    if (l.Float(1, &v)) f->dir = v;
  } else if (l.Is("forthpmax")) {
    if (l.Float(1, &v)) f->hp = f->hpMax = v;
  } else if (l.Is("fortdock")) {
    if (l.Int(1, &a) && a >= 0 && a < FORT_DOCKS) f->lastDock = a;
  } else if (l.Is("fortdockpos")) {
    if (l.Floats(1, &p)) f->dockExit = p;
  } else if (l.Is("fortrepair")) {
    if (l.Int(1, &a)) f->supplyLevel = a;
  } else if (l.Is("fortcredit")) {
    if (l.Int(1, &a)) f->captureFunds = a;
  } else if (l.Is("fortinfantry")) {
    if (l.Int(1, &a)) f->captureSoldiers = a;
  } else if (l.Is("fortmedal")) {
    if (l.Int(1, &a)) f->captureMedals = a;
  } else if (l.Is("fortnodemax")) {
    if (l.Int(1, &a) && l.Int(2, &b) && l.Int(3, &c) && a >= 0 && a < FORT_ROUTES && b >= -1 &&
        b < FORT_ROUTE_NODES && c >= 0 && c < FORT_COUNT) {
      f->routeLast[a] = b;
      f->routeFort[a] = c;
    }
  } else if (l.Is("fortnodepos")) {
    if (l.Int(1, &a) && l.Int(2, &b) && l.Floats(3, &p) && a >= 0 && a < FORT_ROUTES && b >= 0 &&
        b < FORT_ROUTE_NODES) {
      f->routeNodes[a][b] = p;
    }
  } else if (l.Is("fortenemy")) {
    if (l.Int(1, &a) && l.Int(2, &b) && l.Int(3, &c)) {
      f->reinforcements = a;
      f->reinforceType = b;
      f->reinforceLevel = c;
    }
  } else if (l.Is("fortspeed")) {
    if (l.Float(1, &v)) f->reinforceSpeed = v;
  }
}

// "objectset" makes a new object current; a refused line (a bad type, a
// full table) leaves none current, so that its lines change no other object.
ObjectRecord* ObjectSetLine(const Line& l) {
  int type = 0;
  Vec3 p;
  if (!l.Int(1, &type)) return nullptr;
  if (type < 0 || type >= OBJECT_STATUS_COUNT) {
    ErrorReportFormat("BlockLoad 不正なオブジェクト番号 %d", type);
    return nullptr;
  }
  if (!l.Floats(2, &p)) return nullptr;
  ObjectRecord* object = ObjectSet(type);
  if (object) object->pos = p;
  return object;
}

void ObjectLine(const Line& l, ObjectRecord* o) {
  int a = 0;
  float v = 0;
  if (l.Is("objectid")) {
    if (l.n > 1) BattleTokenCopy(l.t[1], o->id, sizeof o->id);
  } else if (l.Is("objectdir")) {
    if (l.Float(1, &v)) o->dir = v;
  } else if (l.Is("objectalign")) {
    if (l.Int(1, &a)) o->side = a;
  } else if (l.Is("objectactive")) {
    if (!l.Int(1, &a)) return;
    o->active = a != 0 ? 1 : 0;
    // A site or a structure under repair stands at 0 until it is finished.
    o->hp = o->active ? o->hpMax : 0.0f;
    o->buildProgress = 0.0f;
  }
}

void MapReset() {
  BlockBaseGhDelete();
  UnitDeleteAll();  // with the unit and infantry base models
  FortDeleteAll();
  ObjectDeleteAll();
  AtkInit();
  FortInit();
  ObjectInit();
}

// The images of every block number the map uses, each image tried once.
void BlockImagesLoad() {
  bool used[BLOCK_STATUS_COUNT] = {};
  const BlockMapRecord& m = BlockMap;
  for (int x = 0; x <= m.maxX; x++)
    for (int y = 0; y <= m.maxY; y++)
      for (int z = 0; z <= m.maxZ; z++)
        used[m.stnum[x][y][z] < BLOCK_STATUS_COUNT ? m.stnum[x][y][z] : 0] = true;
  bool tried[BLOCK_IMAGES] = {};
  auto load = [&](int image) {
    if (image < 0 || image >= BLOCK_IMAGES || tried[image]) return;
    tried[image] = true;
    BlockBaseGhLoad(image);
  };
  for (int n = 0; n < BLOCK_STATUS_COUNT; n++) {
    if (!used[n]) continue;
    load(BlockStatus[n].topImage);
    load(BlockStatus[n].sideImage);
  }
}

// The camera over the middle of the map, at the farthest zoom, and wanted there.
void CameraOverMap() {
  CameraControlRecord& c = CameraControl;
  const float x = (BlockMap.maxX + 0.5f) * MAP_CELL_X * 0.5f;
  const float z = (BlockMap.maxZ + 0.5f) * MAP_CELL_Z * 0.5f;
  c.lookAt = Vec3{x, BlockGroundHeight(x, c.lookAt.y, z) + 200.0f, z};
  c.turn = 0.0f;
  c.zoom = 10;
  CameraSlot* s = CameraActive();
  s->wantLookAt = s->lookAt = c.lookAt;
  s->yaw = 0.0f;
  s->pitch = -0.6283184f - c.zoom * 0.01f * kPi;
  s->roll = 0.0f;
  s->dist = c.zoom * 200.0f + 500.0f;
  // The wanted view too: a scene that eases toward it (the entrance scene
  // of the units a battle's start brings) keeps this view instead of
  // sinking to the view the slot was reset to.
  s->wantYaw = s->yaw;
  s->wantPitch = s->pitch;
  s->wantDist = s->dist;
  Vec3 back;
  AngleToVector(&back, s->yaw, s->pitch, s->dist);
  s->eye = Vec3{s->lookAt.x - back.x, s->lookAt.y - back.y, s->lookAt.z - back.z};
  CameraSetView(s->eye.x, s->eye.y, s->eye.z, -s->pitch, s->yaw, s->roll);
}

}  // namespace

int BlockSave(const char* path) {
  if (!path || !BattleTextWrite(path, MapText())) {
    ErrorReportFormat("BlockSave セーブ失敗 %s", path ? path : "");
    return 0;
  }
  return 1;
}

int BlockLoad(const char* path) {
  MapReset();
  BattleTextReader reader(path);
  if (!reader.IsOpen()) {
    ErrorReportFormat("BlockLoad ロード失敗 %s", path ? path : "");
    return 0;
  }
  MapDamage damage;
  FortRecord* fort = nullptr;
  ObjectRecord* object = nullptr;
  BlockMapRecord& m = BlockMap;
  std::string_view text;
  while (NextLine(reader, damage, &text)) {
    const Line l = BattleKeywords(text);
    if (l.n == 0) continue;
    int x = 0, y = 0, z = 0;
    if (l.Is("blockmax")) {
      if (l.Int(1, &x) && l.Int(2, &y) && l.Int(3, &z) && x >= 0 && x < MAP_SIZE_X && y >= 0 &&
          y < MAP_SIZE_Y && z >= 0 && z < MAP_SIZE_Z) {
        m.maxX = x;
        m.maxY = y;
        m.maxZ = z;
      }
    } else if (l.Is("block")) {
      CellGridIn(reader, damage, 2, SHAPE_HIDDEN_B,
                 [&](int i, int j, int k, int v) { m.shape[i][j][k] = static_cast<uint8_t>(v); });
    } else if (l.Is("stnum")) {
      CellGridIn(reader, damage, 3, BLOCK_STATUS_COUNT - 1,
                 [&](int i, int j, int k, int v) { m.stnum[i][j][k] = static_cast<uint16_t>(v); });
    } else if (l.Is("turn")) {
      CellGridIn(reader, damage, 1, 3,
                 [&](int i, int j, int k, int v) { m.turn[i][j][k] = static_cast<uint8_t>(v); });
    } else if (l.Is("keepout")) {
      GridIn(reader, damage, m.maxZ + 1, 1, 9,
             [&](int i, int k, int v) { m.keepout[i][k] = v != 0 ? 1 : 0; });
    } else if (l.Is("fortset")) {
      fort = FortSetLine(l);
    } else if (l.Is("objectset")) {
      object = ObjectSetLine(l);
    } else if (l.t[0].substr(0, 4) == "fort") {
      if (fort) FortLine(l, fort);
    } else if (l.t[0].substr(0, 6) == "object") {
      if (object) ObjectLine(l, object);
    }
  }
  damage.Report(path);
  BlockImagesLoad();
  BlockMapCheck();
  for (FortRecord& f : FortTable) {
    if (f.inUse > 0) FortHpMaxCheck(&f, "BlockLoad");
  }
  CameraOverMap();
  return 1;
}
