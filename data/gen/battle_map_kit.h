// The kit the battle maps of the sample data are written with: a height
// field built in code (every column a stack of cubes, and on top of a
// column next to a higher one the ramp or corner that climbs to it, so the
// ground never steps; a column no single slope can join to its neighbours
// is raised a row first), the forts, objects and units that stand on it
// (only on flat columns, at the heights the battle gives them: a fort on
// the ground, an object and a unit with the middle of their box half their
// height above it), and the writers of the .blo and .uni files, which write
// them as the battle's own writers do: Shift-JIS, CR LF, one blank before
// each value, cell rows of fixed width.
#pragma once

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/terrain/block_slopes.h"
#include "data/gen/gamedata_gen.h"

namespace mapgen {

// --- terrain ------------------------------------------------------------------

enum Block : int {
  GRASS = 0, ROAD = 1, WATER = 2, SAND = 3, SNOW = 4, ROCK = 5, WASTE = 6, PAVING = 7, ICE = 8, CONCRETE = 9,
};

constexpr float kPi = 3.14159265f;

// The names are written in UTF-8 like the rest of the text and turned into
// Shift-JIS with it, whatever the compiler makes of plain literals.
inline const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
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
inline float UnitHalf(int type) {
  static const float kHalf[12] = {65, 30, 54, 65, 45, 65, 48, 30, 45, 65, 48, 30};
  return type >= 0 && type < 12 ? kHalf[type] : 50;
}
inline float ObjectHalf(int type) {
  static const float kHalf[10] = {22, 50, 60, 52, 55, 30, 78, 85, 75, 65};
  if (type >= 62 && type <= 64) type -= 62;  // the tutorials' wall, gun nest and repair yard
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

inline void Line(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
inline void Line(std::string* out, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  *out += text;
  *out += "\r\n";
}

inline float X(int i) { return 200.0f * i + 100.0f; }
inline float Z(int k) { return 200.0f * k + 100.0f; }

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

inline void WriteMission(GenContext& ctx, const Mission& m) {
  Writer w(ctx, m);
  const std::string base = std::string("battle/map/") + m.name;
  GenWriteFile(ctx, base + ".blo", GenGameText(w.Map()));
  GenWriteFile(ctx, base + ".uni", GenGameText(w.Units(m.units, m.party)));
  if (!m.later.empty()) GenWriteFile(ctx, base + "b.uni", GenGameText(w.Units(m.later, {})));
}

}  // namespace mapgen
