// The sample missions' battlefields: battle/map/mNN.blo (terrain, forts,
// objects) and battle/map/mNN.uni, mNNb.uni (the units at the start and the
// reinforcements an event brings in later), for missions 0, 1 and 2.
//
// Each map is a height field built in code: every column a stack of cubes,
// and on top of a column next to a higher one the ramp or corner that
// climbs to it, so the ground never steps (a column no single slope can
// join to its neighbours is raised a row first). Forts, objects and units
// stand only on flat columns, at the heights the battle gives them: a fort
// on the ground, an object and a unit with the middle of their box half
// their height above it (the status tables' size column).
//
// The files are written as the battle's own writers write them: Shift-JIS,
// CR LF, one blank before each value, cell rows of fixed width.

#include <cmath>
#include <cstdlib>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "battle/terrain/block_slopes.h"
#include "data/gen/gamedata_gen.h"

namespace {

// --- terrain ------------------------------------------------------------------

enum Block : int {
  GRASS = 0, ROAD = 1, WATER = 2, SAND = 3, SNOW = 4, ROCK = 5, WASTE = 6, PAVING = 7, ICE = 8, CONCRETE = 9,
};

constexpr float kPi = 3.14159265f;

// The names are written in UTF-8 like the rest of the text and turned into
// Shift-JIS with it, whatever the compiler makes of plain literals.
const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
constexpr float kEast = kPi / 2, kWest = -kPi / 2, kNorth = 0.0f, kSouth = kPi;  // yaw 0 faces +z

class Terrain {
 public:
  Terrain(int maxX, int maxY, int maxZ)
      : maxX(maxX), maxY(maxY), maxZ(maxZ), rows_(Columns(), 1), block_(Columns(), GRASS), keepout_(Columns(), 0),
        shape_(Columns() * (maxY + 1), 0), turn_(Columns() * (maxY + 1), 0) {}

  const int maxX, maxY, maxZ;

  bool In(int i, int k) const { return i >= 0 && i <= maxX && k >= 0 && k <= maxZ; }
  int& Rows(int i, int k) { return rows_[Col(i, k)]; }
  int Rows(int i, int k) const { return rows_[Col(i, k)]; }
  int& BlockAt(int i, int k) { return block_[Col(i, k)]; }
  void KeepOut(int i0, int k0, int i1, int k1) {
    for (int i = i0; i <= i1; i++)
      for (int k = k0; k <= k1; k++)
        if (In(i, k)) keepout_[Col(i, k)] = 1;
  }
  void Heights(const std::function<int(int, int)>& rowsAt) {
    for (int i = 0; i <= maxX; i++)
      for (int k = 0; k <= maxZ; k++) Rows(i, k) = Clamp(rowsAt(i, k), 1, maxY + 1);
  }
  void Flat(int i0, int k0, int i1, int k1, int rows) {
    for (int i = i0; i <= i1; i++)
      for (int k = k0; k <= k1; k++)
        if (In(i, k)) Rows(i, k) = rows;
  }
  void Paint(int i0, int k0, int i1, int k1, int block) {
    for (int i = i0; i <= i1; i++)
      for (int k = k0; k <= k1; k++)
        if (In(i, k)) BlockAt(i, k) = block;
  }
  // Raises what no slope can shape, then stacks the cubes and puts the slopes on.
  void Build() {
    BlockSlopesRaise(rows_.data(), maxX + 1, maxZ + 1, maxY + 1);
    for (int i = 0; i <= maxX; i++) {
      for (int k = 0; k <= maxZ; k++) {
        const int h = Rows(i, k);
        for (int j = 0; j < h; j++) Shape(i, j, k) = 1;
        if (h > maxY) continue;
        Shape(i, h, k) = static_cast<uint8_t>(BlockSlopeOnTop(rows_.data(), maxX + 1, maxZ + 1, i, k));
      }
    }
  }
  // A column whose top is a cube: the ground there is flat at this height.
  bool FlatTop(int i, int k) const {
    const int h = Rows(i, k);
    return In(i, k) && (h > maxY || shape_[Cell(i, h, k)] == 0);
  }
  float Ground(int i, int k) const { return 100.0f * Rows(i, k); }
  // The block of a cell: its column's top block on the top two rows, earth
  // (or rock in the mountains) below.
  int StnumAt(int i, int j, int k) const {
    if (shape_[Cell(i, j, k)] == 0) return 0;
    const int top = block_[Col(i, k)];
    if (j + 2 >= Rows(i, k)) return top;
    return top == SNOW || top == ROCK ? ROCK : WASTE;
  }
  // Texture turns: a little variety on the flat grass, none on the rest.
  int TurnAt(int i, int j, int k) const {
    return shape_[Cell(i, j, k)] == 1 && block_[Col(i, k)] == GRASS ? (i * 7 + k * 3) % 4 : 0;
  }
  int ShapeAt(int i, int j, int k) const { return shape_[Cell(i, j, k)]; }
  int KeepOutAt(int i, int k) const { return keepout_[Col(i, k)]; }

 private:
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  size_t Columns() const { return static_cast<size_t>(maxX + 1) * (maxZ + 1); }
  size_t Col(int i, int k) const { return static_cast<size_t>(i) * (maxZ + 1) + k; }
  size_t Cell(int i, int j, int k) const { return (static_cast<size_t>(j) * (maxX + 1) + i) * (maxZ + 1) + k; }
  uint8_t& Shape(int i, int j, int k) { return shape_[Cell(i, j, k)]; }

  std::vector<int> rows_, block_;
  std::vector<uint8_t> keepout_, shape_, turn_;
};

// --- what stands on it ------------------------------------------------------------

// Half heights of the box bodies (the size column of the status tables).
float UnitHalf(int type) {
  static const float kHalf[12] = {65, 30, 54, 65, 45, 65, 48, 30, 45, 65, 48, 30};
  return type >= 0 && type < 12 ? kHalf[type] : 50;
}
float ObjectHalf(int type) {
  static const float kHalf[10] = {22, 50, 60, 52, 55, 30, 78, 85, 75, 65};
  return type >= 0 && type < 10 ? kHalf[type] : 50;
}

struct Route {
  int target;                            // fort row
  std::vector<std::pair<int, int>> via;  // columns, in marching order
};

struct Fort {
  int row, model, side;
  const char* name;
  const char* id;
  int i, k;
  float dir;
  int hpMax, lastDock;
  int exitI, exitK;  // the dock exit column
  int supply, funds, soldiers, medals;
  std::vector<Route> routes;
  int reinforcements = 0, reinforceType = 0, reinforceLevel = 1;
  float reinforceSpeed = 1.0f;
};

struct Object {
  int type;
  const char* id;
  int i, k;
  float dir;
  int side, active;
};

struct Unit {
  int type;
  const char* id;
  int side;
  int i, k;
  float dir;
  int credit, medal;
  std::vector<int> infantry;
  int aiType, face, autoMode;
  std::vector<std::pair<int, int>> orders;  // columns to move to, in order
};

struct Party {
  int slot, member;
  int i, k;
  float dir;
};

struct Mission {
  const char* name;  // mNN
  Terrain* terrain;
  std::vector<Fort> forts;
  std::vector<Object> objects;
  std::vector<Unit> units;
  std::vector<Party> party;
  std::vector<Unit> later;  // mNNb.uni
};

// --- the files ---------------------------------------------------------------------

void Line(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(std::string* out, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  *out += text;
  *out += "\r\n";
}

float X(int i) { return 200.0f * i + 100.0f; }
float Z(int k) { return 200.0f * k + 100.0f; }

class Writer {
 public:
  Writer(GenContext& ctx, const Mission& m) : ctx_(ctx), m_(m), t_(*m.terrain) {}

  // The flat open column nearest to (i, k) (the column itself when it is
  // one), searched in rings up to 6 columns out; with `free`, also one
  // nothing stands on yet (and a fort's whole base). A failure of the
  // generator that names the thing when there is none.
  std::pair<int, int> Spot(int i, int k, const char* what, bool free, int base = 0) {
    for (int r = 0; r <= 6; r++) {
      for (int di = -r; di <= r; di++) {
        for (int dk = -r; dk <= r; dk++) {
          if (std::abs(di) != r && std::abs(dk) != r) continue;
          if (Fits(i + di, k + dk, free, base)) return {i + di, k + dk};
        }
      }
    }
    std::fprintf(stderr, "gamedata-gen: %s: no flat open ground for %s near column %d, %d\n", m_.name, what, i, k);
    ctx_.failures++;
    return {i, k};
  }
  void Occupy(int i, int k, int base = 0) {
    for (int di = -base; di <= base; di++)
      for (int dk = -base; dk <= base; dk++)
        if (t_.In(i + di, k + dk)) taken_.push_back({i + di, k + dk});
  }
  float Ground(std::pair<int, int> c) const { return t_.In(c.first, c.second) ? t_.Ground(c.first, c.second) : 0; }

  std::string Map() {
    std::string out;
    Line(&out, "blockmax %d %d %d", t_.maxX, t_.maxY, t_.maxZ);
    Grid(&out, "block", [&](int i, int j, int k) {
      char c[4];
      std::snprintf(c, sizeof c, "%02d", t_.ShapeAt(i, j, k));
      return std::string(c);
    });
    Grid(&out, "stnum", [&](int i, int j, int k) {
      char c[4];
      std::snprintf(c, sizeof c, "%03d", t_.StnumAt(i, j, k));
      return std::string(c);
    });
    Grid(&out, "turn", [&](int i, int j, int k) { return std::to_string(t_.TurnAt(i, j, k)); });
    Line(&out, "keepout start");
    for (int k = 0; k <= t_.maxZ; k++) {
      std::string row;
      for (int i = 0; i <= t_.maxX; i++) row += t_.KeepOutAt(i, k) ? '1' : '0';
      Line(&out, "%s", row.c_str());
    }
    for (const Fort& f : m_.forts) FortLines(&out, f);
    for (const Object& o : m_.objects) {
      const auto c = Spot(o.i, o.k, o.id, true);
      Occupy(c.first, c.second);
      Line(&out, "objectset %d %.0f %.0f %.0f", o.type, X(c.first), Ground(c) + ObjectHalf(o.type), Z(c.second));
      Line(&out, "objectid %s", o.id);
      Line(&out, "objectdir %f", o.dir);
      Line(&out, "objectalign %d", o.side);
      Line(&out, "objectactive %d", o.active);
    }
    return out;
  }

  std::string Units(const std::vector<Unit>& units, const std::vector<Party>& party) {
    std::string out;
    for (const Unit& u : units) {
      const auto c = Spot(u.i, u.k, u.id, true);
      Occupy(c.first, c.second);
      Line(&out, "number %d", u.type);
      Line(&out, "id %s", u.id);
      Line(&out, "align %d", u.side);
      Line(&out, "pos %f %f %f", X(c.first), Ground(c) + UnitHalf(u.type), Z(c.second));
      Line(&out, "dir %f", u.dir);
      Line(&out, "credit %d", u.credit);
      Line(&out, "medal %d", u.medal);
      for (int row : u.infantry) Line(&out, "infantry %d", row);
      Line(&out, "aitype %d", u.aiType);
      Line(&out, "face %d", u.face);
      Line(&out, "automode %d", u.autoMode);
      for (size_t n = 0; n < u.orders.size(); n++) {
        const auto c = Spot(u.orders[n].first, u.orders[n].second, "an order point", false);
        Line(&out, "order %d %f %f %f", static_cast<int>(n), X(c.first), Ground(c), Z(c.second));
      }
    }
    for (const Party& p : party) {
      const auto c = Spot(p.i, p.k, "a start slot", true);
      Occupy(c.first, c.second);
      Line(&out, "player %d %d", p.slot, p.member);
      // Put on the ground by the reader; the height is the walker's middle.
      Line(&out, "ppos %f %f %f", X(c.first), Ground(c) + 65.0f, Z(c.second));
      Line(&out, "pdir %f", p.dir);
    }
    return out;
  }

 private:
  bool Fits(int i, int k, bool free, int base) const {
    if (!t_.In(i, k)) return false;
    const float y = t_.Ground(i, k);
    for (int di = -base; di <= base; di++) {
      for (int dk = -base; dk <= base; dk++) {
        const int a = i + di, b = k + dk;
        if (!t_.In(a, b) || !t_.FlatTop(a, b) || t_.KeepOutAt(a, b) || t_.Ground(a, b) != y) return false;
        if (!free) continue;
        for (const auto& c : taken_)
          if (c.first == a && c.second == b) return false;
      }
    }
    return true;
  }

  template <typename F>
  void Grid(std::string* out, const char* title, F cell) {
    Line(out, "%s start", title);
    for (int j = 0; j <= t_.maxY; j++) {
      for (int k = 0; k <= t_.maxZ; k++) {
        std::string row;
        for (int i = 0; i <= t_.maxX; i++) row += cell(i, j, k);
        Line(out, "%s", row.c_str());
      }
    }
  }

  void FortLines(std::string* out, const Fort& f) {
    // The fort's base covers the columns around it: all flat at one height.
    const auto c = Spot(f.i, f.k, f.id, true, 1);
    Occupy(c.first, c.second, 1);
    const auto exit = Spot(f.exitI, f.exitK, "a dock exit", true);
    Line(out, "fortset %d %d %.0f %.0f %.0f", f.row, f.model, X(c.first), Ground(c), Z(c.second));
    Line(out, "fortname %s", f.name);
    Line(out, "fortid %s", f.id);
    Line(out, "fortalign %d", f.side);
    Line(out, "fortdir %f", f.dir);
    Line(out, "forthpmax %d", f.hpMax);
    Line(out, "fortdock %d", f.lastDock);
    Line(out, "fortdockpos %f %f %f", X(exit.first), Ground(exit), Z(exit.second));
    Line(out, "fortrepair %d", f.supply);
    Line(out, "fortcredit %d", f.funds);
    Line(out, "fortinfantry %d", f.soldiers);
    Line(out, "fortmedal %d", f.medals);
    for (size_t r = 0; r < f.routes.size(); r++) {
      const Route& route = f.routes[r];
      Line(out, "fortnodemax %d %d %d", static_cast<int>(r), static_cast<int>(route.via.size()) - 1, route.target);
      for (size_t n = 0; n < route.via.size(); n++) {
        const auto p = Spot(route.via[n].first, route.via[n].second, "a route node", false);
        Line(out, "fortnodepos %d %d %.0f %.0f %.0f", static_cast<int>(r), static_cast<int>(n), X(p.first), Ground(p),
             Z(p.second));
      }
    }
    Line(out, "fortenemy %d %d %d", f.reinforcements, f.reinforceType, f.reinforceLevel);
    Line(out, "fortspeed %f", f.reinforceSpeed);
  }

  GenContext& ctx_;
  const Mission& m_;
  const Terrain& t_;
  std::vector<std::pair<int, int>> taken_;
};

void WriteMission(GenContext& ctx, const Mission& m) {
  Writer w(ctx, m);
  const std::string base = std::string("battle/map/") + m.name;
  GenWriteFile(ctx, base + ".blo", GenGameText(w.Map()));
  GenWriteFile(ctx, base + ".uni", GenGameText(w.Units(m.units, m.party)));
  if (!m.later.empty()) GenWriteFile(ctx, base + "b.uni", GenGameText(w.Units(m.later, {})));
}

// --- mission 0: the river crossing in the fog --------------------------------------

// A river runs north-south through the middle of a low plain; its deep
// channel is kept out except at the ford where the road crosses. The own
// base stands on the west bank, the enemy's fortress on the east bank
// under a hill with a cannon, a neutral outpost in the north-east.
void Mission0(GenContext& ctx) {
  Terrain t(39, 3, 29);
  t.Heights([](int i, int k) {
    if (i >= 17 && i <= 22) return 1;                           // the river bed
    if (i >= 28 && i <= 34 && k >= 3 && k <= 8) return 3;       // the east hill
    if (i >= 30 && i <= 33 && k >= 21 && k <= 25) return 3;     // the north-east knoll
    if (i >= 3 && i <= 6 && k >= 22 && k <= 26) return 3;       // a rise on the west bank
    return 2;
  });
  t.Build();
  t.Paint(17, 0, 22, 29, WATER);
  t.Paint(0, 14, 39, 15, ROAD);
  t.Paint(28, 3, 34, 8, WASTE);
  t.KeepOut(19, 0, 20, 12);
  t.KeepOut(19, 17, 20, 29);
  Mission m{"m00", &t, {}, {}, {}, {}, {}};
  m.forts = {
      {0, 0, 1, U8(u8"西岸拠点"), "ft00", 4, 10, kEast, 1500, 1, 7, 10, 2, 500, 20, 1,
       {{1, {{9, 13}, {16, 14}, {24, 14}, {31, 16}}}, {2, {{16, 15}, {24, 16}, {25, 22}}}}},
      {1, 1, 2, U8(u8"渡河要塞"), "ft01", 35, 18, kWest, 2500, 2, 32, 18, 3, 2000, 40, 2,
       {{0, {{28, 15}, {23, 14}, {16, 14}, {8, 12}}}}, 2, 3, 1, 0.5f},
      {2, 2, 3, U8(u8"北の見張所"), "ft02", 25, 26, kSouth, 800, 0, 25, 23, 1, 800, 10, 1, {}},
  };
  m.objects = {
      {0, "sand1", 16, 12, kEast, 1, 1},  {0, "sand2", 16, 17, kEast, 1, 1},
      {1, "nest1", 24, 12, kWest, 2, 1},  {2, "repair1", 7, 13, 0, 1, 1},
      {3, "cannon1", 31, 5, kWest, 2, 1}, {4, "house1", 10, 21, 0.3f, 3, 1},
      {4, "house2", 12, 22, -0.4f, 3, 1}, {5, "rock1", 26, 8, 0, 3, 1},
      {5, "rock2", 13, 4, 1.1f, 3, 1},    {6, "store1", 37, 22, kSouth, 2, 1},
      {7, "tower1", 24, 18, 0, 2, 1},     {8, "tree1", 9, 25, 0, 3, 1},
      {8, "tree2", 11, 27, 0.7f, 3, 1},   {8, "tree3", 2, 4, 0, 3, 1},
      {8, "tree4", 36, 27, 0, 3, 1},      {9, "light1", 25, 16, kWest, 2, 1},
  };
  m.party = {{1, 0, 7, 15, kEast}, {2, 1, 6, 17, kEast}};
  m.units = {
      {3, "e00", 2, 27, 14, kWest, 300, 0, {4}, 0, 0, 0, {{23, 14}, {16, 14}}},
      {3, "e01", 2, 27, 16, kWest, 300, 0, {4}, 2, 0, 0, {{23, 15}, {16, 15}, {9, 15}}},
      {4, "e02", 2, 31, 7, kWest, 400, 0, {8}, 1, 0, 0, {}},
      {6, "e03", 2, 24, 22, kSouth, 300, 0, {4, 7, 4, 9}, 0, 0, 0, {{24, 24}, {24, 19}}},
      {7, "e04", 2, 36, 10, kWest, 500, 1, {5, 4, 8, 4, 13}, 3, 0, 0, {{36, 12}}},
  };
  m.later = {
      {7, "e10", 2, 38, 13, kWest, 500, 1, {5, 4, 5, 4, 5}, 2, 0, 0, {{24, 14}, {16, 14}, {6, 12}}},
      {3, "e11", 2, 38, 16, kWest, 300, 0, {4}, 2, 0, 0, {{24, 15}, {16, 15}}},
      {9, "e12", 2, 37, 20, kWest, 1500, 2, {5, 11, 13, 8, 9, 14}, 0, 1, 0, {{30, 17}, {23, 16}}},
  };
  WriteMission(ctx, m);
}

// --- mission 1: the iron forest ---------------------------------------------------

// Rolling wooded hills with a road through them and a marsh kept out; the
// own base in the south-west, the enemy's fortress in the north-east and
// its outpost in the south-east, a neutral outpost in the north-west.
void Mission1(GenContext& ctx) {
  Terrain t(47, 4, 47);
  t.Heights([](int i, int k) {
    const double h = 2.3 + 1.1 * std::sin(i * 0.27) + 0.9 * std::cos(k * 0.21 + 0.4);
    return static_cast<int>(std::lround(h));
  });
  t.Flat(3, 3, 10, 10, 2);     // the own base
  t.Flat(37, 37, 45, 45, 2);   // the fortress
  t.Flat(34, 8, 42, 16, 2);    // the enemy outpost
  t.Flat(8, 34, 15, 41, 2);    // the neutral outpost
  t.Flat(0, 22, 47, 25, 2);    // the road's bed
  t.Flat(19, 29, 27, 37, 1);   // the marsh
  t.Flat(20, 5, 26, 11, 2);    // the clearing
  t.Build();
  t.Paint(0, 23, 47, 24, ROAD);
  t.Paint(6, 8, 6, 22, ROAD);
  t.Paint(41, 25, 41, 40, ROAD);
  t.Paint(19, 29, 27, 37, WATER);
  t.Paint(37, 37, 45, 45, CONCRETE);
  t.KeepOut(21, 31, 25, 35);
  Mission m{"m01", &t, {}, {}, {}, {}, {}};
  m.forts = {
      {0, 0, 1, U8(u8"南西基地"), "ft00", 6, 6, kNorth, 1500, 2, 6, 9, 2, 500, 20, 1,
       {{1, {{6, 20}, {20, 23}, {38, 23}, {41, 33}}}, {2, {{9, 9}, {24, 8}, {36, 11}}}}},
      {1, 1, 2, U8(u8"鉄の森要塞"), "ft01", 41, 41, kSouth, 3000, 3, 41, 38, 3, 3000, 50, 3,
       {{0, {{41, 30}, {36, 24}, {12, 23}, {7, 12}}}, {2, {{38, 30}, {38, 18}}}}, 3, 7, 2, 0.6f},
      {2, 2, 2, U8(u8"東の前哨"), "ft02", 38, 12, kWest, 1200, 1, 35, 12, 1, 1000, 20, 1,
       {{0, {{30, 12}, {22, 9}, {9, 8}}}}, 2, 3, 1, 0.4f},
      {3, 2, 3, U8(u8"森の番小屋"), "ft03", 11, 38, kSouth, 800, 0, 11, 35, 1, 800, 10, 1, {}},
  };
  m.objects = {
      {0, "sand1", 9, 12, 0, 1, 1},        {2, "repair1", 3, 9, 0, 1, 1},
      {1, "nest1", 35, 15, kWest, 2, 1},   {3, "cannon1", 38, 36, kSouth, 2, 1},
      {3, "cannon2", 44, 36, kSouth, 2, 1}, {6, "store1", 43, 43, 0, 2, 1},
      {6, "store2", 38, 44, kEast, 2, 1},  {9, "light1", 37, 26, kSouth, 2, 1},
      {4, "hut1", 13, 36, 0, 3, 1},        {5, "rock1", 23, 21, 0.5f, 3, 1},
      {7, "tower1", 25, 10, 0, 2, 1},
  };
  const int trees[][2] = {{14, 5},  {16, 14}, {30, 4},  {29, 18}, {12, 28}, {17, 44}, {28, 42},
                          {32, 30}, {2, 30},  {45, 20}, {45, 4},  {4, 44},  {22, 16}, {33, 36}};
  static std::vector<std::string> treeIds;
  treeIds.clear();
  for (size_t n = 0; n < sizeof trees / sizeof trees[0]; n++) treeIds.push_back("tree" + std::to_string(n + 1));
  for (size_t n = 0; n < treeIds.size(); n++) m.objects.push_back({8, treeIds[n].c_str(), trees[n][0], trees[n][1], 0.4f * n, 3, 1});
  m.party = {{1, 0, 9, 6, kNorth}, {2, 1, 8, 9, kNorth}, {3, 2, 4, 9, kNorth}};
  m.units = {
      {3, "e00", 2, 30, 23, kWest, 300, 0, {4}, 0, 0, 0, {{20, 23}, {10, 23}}},
      {3, "e01", 2, 31, 24, kWest, 300, 0, {6}, 2, 0, 0, {{20, 24}, {8, 20}, {7, 10}}},
      {4, "e02", 2, 36, 16, kWest, 400, 0, {8}, 1, 0, 0, {}},
      {7, "e03", 2, 23, 9, kSouth, 500, 1, {5, 4, 8, 4, 13}, 0, 0, 0, {{17, 9}, {12, 11}}},
      {6, "e04", 2, 14, 40, kSouth, 300, 0, {4, 7, 4, 9}, 3, 0, 0, {{13, 44}}},
      {8, "e05", 2, 41, 35, kSouth, 2500, 3, {11, 11, 13, 8, 9, 14, 17, 18}, 1, 1, 0, {}},
      {9, "e06", 2, 39, 33, kSouth, 1500, 2, {5, 11, 13, 8, 9, 14}, 2, 1, 0, {{41, 26}, {30, 23}, {12, 23}}},
  };
  m.later = {
      {7, "e10", 2, 44, 23, kWest, 500, 1, {5, 4, 8, 4, 13}, 2, 0, 0, {{30, 23}, {15, 23}, {7, 12}}},
      {4, "e11", 2, 45, 24, kWest, 400, 0, {8}, 2, 0, 0, {{30, 24}, {16, 24}}},
      {6, "e12", 2, 43, 22, kWest, 300, 0, {4, 7, 4, 9}, 0, 0, 0, {{26, 22}}},
      {3, "e13", 2, 46, 23, kWest, 300, 0, {4}, 2, 0, 0, {{26, 23}, {9, 20}}},
  };
  WriteMission(ctx, m);
}

// --- mission 2: the grey pass -----------------------------------------------------

// A pass climbing north between snowy mountains whose steep sides are kept
// out; a crevasse across the east of the pass. The own outpost at the foot,
// a neutral fort on a shoulder halfway, the enemy's fortress on the col.
void Mission2(GenContext& ctx) {
  Terrain t(35, 6, 55);
  t.Heights([](int i, int k) {
    const double rise = k < 42 ? 1.0 + 3.0 * k / 42.0 : 4.0 - (k - 42) / 14.0;
    const double side = std::fabs(i - 17.5) - 6.0;
    const double wall = side > 0 ? side * 0.7 : 0.0;
    return static_cast<int>(std::lround(rise + wall));
  });
  t.Flat(13, 1, 21, 8, 1);     // the foot
  t.Flat(7, 24, 11, 29, 5);    // the shoulder
  t.Flat(13, 45, 22, 52, 4);   // the col
  t.Build();
  for (int i = 0; i <= t.maxX; i++) {
    for (int k = 0; k <= t.maxZ; k++) {
      const int h = t.Rows(i, k);
      t.BlockAt(i, k) = h >= 5 ? SNOW : h >= 4 ? ICE : std::fabs(i - 17.5) > 6 ? ROCK : SAND;
    }
  }
  t.Paint(16, 0, 19, 55, ROAD);
  t.Paint(13, 1, 21, 8, PAVING);
  t.Paint(13, 45, 22, 52, CONCRETE);
  t.Paint(6, 24, 11, 29, SNOW);
  t.KeepOut(0, 0, 3, 55);
  t.KeepOut(32, 0, 35, 55);
  t.KeepOut(21, 33, 23, 36);
  Mission m{"m02", &t, {}, {}, {}, {}, {}};
  m.forts = {
      {0, 2, 1, U8(u8"峠口の前哨"), "ft00", 15, 4, kNorth, 1200, 1, 18, 7, 2, 500, 20, 1,
       {{2, {{17, 12}, {17, 30}, {17, 42}}}, {1, {{17, 12}, {12, 22}, {9, 25}}}}},
      {1, 0, 3, U8(u8"尾根の砦"), "ft01", 8, 27, kEast, 1500, 1, 10, 24, 1, 1500, 30, 2, {}},
      {2, 1, 2, U8(u8"灰色の峠要塞"), "ft02", 17, 49, kSouth, 3500, 3, 17, 46, 3, 4000, 60, 3,
       {{0, {{17, 40}, {18, 22}, {17, 10}}}, {1, {{17, 40}, {14, 30}, {11, 27}}}}, 4, 7, 3, 0.7f},
  };
  m.objects = {
      {0, "sand1", 16, 9, 0, 1, 1},        {0, "sand2", 19, 9, 0, 1, 1},
      {2, "repair1", 20, 3, 0, 1, 1},      {1, "nest1", 14, 40, kSouth, 2, 1},
      {1, "nest2", 21, 40, kSouth, 2, 1},  {3, "cannon1", 14, 46, kSouth, 2, 1},
      {3, "cannon2", 21, 46, kSouth, 2, 1}, {7, "tower1", 20, 51, 0, 2, 1},
      {9, "light1", 15, 44, kSouth, 2, 1}, {9, "light2", 20, 44, kSouth, 2, 1},
      {6, "store1", 14, 51, 0, 2, 1},      {4, "hut1", 9, 25, 0, 3, 1},
      {5, "rock1", 12, 17, 0.2f, 3, 1},    {5, "rock2", 23, 20, 1.0f, 3, 1},
      {5, "rock3", 11, 34, 2.0f, 3, 1},    {8, "tree1", 13, 13, 0, 3, 1},
      {8, "tree2", 22, 14, 0.5f, 3, 1},
  };
  m.party = {{1, 0, 17, 6, kNorth}, {2, 1, 19, 6, kNorth}, {3, 2, 14, 7, kNorth}};
  m.units = {
      {3, "e00", 2, 16, 30, kSouth, 300, 0, {4}, 2, 0, 0, {{17, 20}, {17, 11}}},
      {3, "e01", 2, 19, 30, kSouth, 300, 0, {6}, 0, 0, 0, {{18, 20}}},
      {4, "e02", 2, 15, 42, kSouth, 400, 0, {8}, 1, 0, 0, {}},
      {4, "e03", 2, 20, 42, kSouth, 400, 0, {15}, 1, 0, 0, {}},
      {6, "e04", 2, 12, 21, kSouth, 300, 0, {4, 7, 4, 9}, 3, 0, 0, {{12, 25}}},
      {7, "e05", 2, 24, 26, kWest, 500, 1, {5, 4, 8, 4, 13}, 0, 0, 0, {{20, 24}, {20, 16}}},
      {7, "e06", 2, 17, 37, kSouth, 500, 1, {5, 4, 8, 4, 13}, 2, 0, 0, {{17, 26}, {17, 12}}},
      {9, "e07", 2, 17, 44, kSouth, 1500, 2, {5, 11, 13, 8, 9, 14}, 1, 1, 0, {}},
  };
  m.later = {
      {8, "e10", 2, 17, 53, kSouth, 3000, 3, {11, 11, 13, 8, 9, 14, 17, 18}, 2, 1, 0, {{17, 40}, {17, 24}, {16, 10}}},
      {3, "e11", 2, 15, 53, kSouth, 300, 0, {4}, 2, 0, 0, {{16, 40}, {16, 24}}},
      {3, "e12", 2, 20, 53, kSouth, 300, 0, {6}, 2, 0, 0, {{19, 40}, {19, 24}}},
  };
  WriteMission(ctx, m);
}

void SampleBattleMaps(GenContext& ctx) {
  Mission0(ctx);
  Mission1(ctx);
  Mission2(ctx);
}

GenRegister gRegister("sample battle maps", SampleBattleMaps);

}  // namespace
