// The tutorials' battlefields: battle/map/t0100.blo ... t0600.blo with the
// unit files their lessons load. Small fields, so the camera keeps
// everything near; the party's first member becomes fp00 through a player
// line, the helpers beside it are own units in automatic mode (they find
// the enemies, forts and repairs themselves), and the practice targets
// are the weak drone type (unit row 14). The builder of the building
// lessons is the training engineer (row 13), which builds objects 62 to 64.

#include "data/gen/battle_map_kit.h"

namespace {

using namespace mapgen;

constexpr int kDrone = 14;
constexpr int kEngineer = 13;
constexpr int kScout = 1;     // the fast precision walker
constexpr int kGarm = 3;      // the enemy's biped
constexpr int kBorg = 4;      // the enemy's gun walker
constexpr int kLanze = 6;     // the armoured infantry walker
constexpr int kAutoRoam = 1;  // automode on
constexpr int kFlee = 3;      // the AI type that makes no orders: targets stand still

// A gentle field: low ground, a road across it, a rise here and there.
Terrain Field(int maxX, int maxZ, int roadK) {
  Terrain t(maxX, 2, maxZ);
  t.Heights([&](int i, int k) {
    if ((i - maxX / 2) * (i - maxX / 2) + (k - 3) * (k - 3) < 6) return 2;
    return 1;
  });
  t.Build();
  t.Paint(0, roadK, maxX, roadK, ROAD);
  return t;
}

Fort OwnFort(const char* name, int i, int k, int exitI, int exitK) {
  return {0, 0, 1, name, "ft00", i, k, kEast, 1000, 1, exitI, exitK, 2, 0, 0, 0, {}};
}

// A hostile outpost with no reinforcements; its capture pays soldiers.
Fort Outpost(int row, const char* id, int side, const char* name, int i, int k, int hp,
             int soldiers) {
  return {row, 2, side, name, id, i, k, kWest, hp, 0, i - 2, k, 1, 200, soldiers, 0, {}};
}

Unit Own(int type, const char* id, int i, int k) {
  return {type, id, 1, i, k, kEast, 0, 0, {}, 0, 0, kAutoRoam, {}};
}

Unit Foe(int type, const char* id, int i, int k, int aiType) {
  return {type, id, 2, i, k, kWest, 100, 0, {}, aiType, 0, 0, {}};
}

// An enemy that marches on the column (i1, k1), fighting whatever it meets.
Unit Advancing(int type, const char* id, int i, int k, int i1, int k1) {
  Unit u = Foe(type, id, i, k, 0);
  u.orders = {{i1, k1}};
  return u;
}

// A helper that walks to the column (i1, k1) and fights from there.
Unit Heading(int type, const char* id, int i, int k, int i1, int k1) {
  Unit u = Own(type, id, i, k);
  u.orders = {{i1, k1}};
  return u;
}

Unit Drone(const char* id, int i, int k) { return Foe(kDrone, id, i, k, kFlee); }

// One map and its unit files; every file is written by the map's writer,
// so no two of them put a unit on the same column.
struct Lesson {
  const char* map;
  Terrain terrain;
  std::vector<Fort> forts;
  std::vector<Object> objects;
  struct File {
    const char* name;
    std::vector<Unit> units;
    std::vector<Party> party;
  };
  std::vector<File> files;
};

void WriteLesson(GenContext& ctx, Lesson& l) {
  Mission m{l.map, &l.terrain, l.forts, l.objects, {}, {}, {}};
  Writer w(ctx, m);
  GenWriteFile(ctx, std::string("battle/map/") + l.map + ".blo", GenGameText(w.Map()));
  for (const Lesson::File& f : l.files)
    GenWriteFile(ctx, std::string("battle/map/") + f.name + ".uni",
                 GenGameText(w.Units(f.units, f.party)));
}

Party Player(int i, int k) { return {1, 0, i, k, kEast}; }

void TutorialMaps(GenContext& ctx) {
  std::vector<Lesson> lessons;
  // The battle view, moving, attacking, the special weapon; then a small battle.
  lessons.push_back({"t0100",
                     Field(23, 23, 12),
                     {OwnFort(U8(u8"訓練基地"), 3, 12, 6, 12)},
                     {{8, "tree1", 12, 4, 0, 3, 1}, {8, "tree2", 18, 19, 0.6f, 3, 1}},
                     {{"t0100_00", {}, {Player(8, 12)}},
                      {"t0100_01", {}, {Player(8, 12)}},
                      {"t0100_02", {Drone("e00", 15, 12), Drone("e01", 16, 14)}, {}}}});
  lessons.push_back({"t0101",
                     Field(27, 27, 14),
                     {OwnFort(U8(u8"訓練基地"), 3, 14, 6, 14)},
                     {{8, "tree1", 14, 6, 0, 3, 1}, {5, "rock1", 17, 20, 0.4f, 3, 1}},
                     {{"t0101",
                       {Own(kScout, "f01", 8, 16), Advancing(kDrone, "e00", 14, 13, 9, 13),
                        Advancing(kDrone, "e01", 14, 16, 9, 15),
                        Advancing(kGarm, "e02", 16, 14, 9, 14)},
                       {Player(8, 13)}}}});
  // Forts: the area, infantry, production; a free battle; fort repair.
  lessons.push_back({"t0200",
                     Field(27, 23, 11),
                     {OwnFort(U8(u8"第一拠点"), 5, 11, 8, 11),
                      Outpost(1, "ft01", 2, U8(u8"敵の前哨"), 22, 11, 800, 0)},
                     {},
                     {{"t0200", {}, {Player(15, 13)}}}});
  lessons.push_back({"t0201",
                     Field(27, 23, 11),
                     {OwnFort(U8(u8"第一拠点"), 4, 11, 7, 11),
                      Outpost(1, "ft01", 2, U8(u8"敵の前哨"), 15, 11, 500, 10)},
                     {{8, "tree1", 12, 4, 0, 3, 1}},
                     {{"t0201",
                       {Heading(kScout, "f01", 9, 13, 12, 13), Heading(kScout, "f02", 9, 9, 12, 9),
                        Foe(kGarm, "e00", 13, 13, 1), Foe(kDrone, "e01", 13, 9, 1)},
                       {Player(9, 11)}}}});
  lessons.push_back({"t0202",
                     Field(19, 19, 9),
                     {OwnFort(U8(u8"第一拠点"), 6, 9, 9, 9)},
                     {},
                     {{"t0202", {Own(kEngineer, "f01", 9, 11)}, {Player(9, 7)}}}});
  // Building: the three objects, a repair, a battle.
  lessons.push_back({"t0300",
                     Field(23, 23, 12),
                     {OwnFort(U8(u8"工兵訓練所"), 3, 12, 6, 12)},
                     {},
                     {{"t0300",
                       {{kEngineer, "f01", 1, 9, 12, kEast, 0, 0, {1, 1}, 0, 0, 0, {}}},
                       {Player(9, 14)}}}});
  lessons.push_back({"t0301",
                     Field(23, 23, 12),
                     {OwnFort(U8(u8"工兵訓練所"), 3, 12, 6, 12)},
                     {{62, "wall1", 11, 12, kEast, 1, 1}},
                     {{"t0301",
                       {{kEngineer, "f01", 1, 9, 13, kEast, 0, 0, {1, 1}, 0, 0, 0, {}}},
                       {Player(9, 11)}}}});
  lessons.push_back({"t0302",
                     Field(27, 23, 11),
                     {OwnFort(U8(u8"工兵訓練所"), 3, 11, 6, 11)},
                     {},
                     {{"t0302",
                       {{kEngineer, "f01", 1, 8, 13, kEast, 0, 0, {1, 1}, 0, 0, 0, {}},
                        Own(kScout, "f02", 10, 9), Foe(kGarm, "e00", 14, 11, 1),
                        Foe(kDrone, "e01", 15, 13, 1), Foe(kDrone, "e02", 15, 9, 1)},
                       {Player(9, 11)}}}});
  // Direct control.
  lessons.push_back({"t0400",
                     Field(23, 23, 12),
                     {OwnFort(U8(u8"操縦訓練場"), 3, 12, 6, 12)},
                     {{5, "rock1", 14, 8, 0.2f, 3, 1}},
                     {{"t0400_00", {}, {Player(8, 12)}},
                      {"t0400_01", {Drone("e00", 14, 12), Drone("e01", 15, 15)}, {}},
                      {"t0400_02",
                       {Own(kScout, "f01", 9, 14), Foe(kGarm, "e00", 14, 12, 1),
                        Foe(kDrone, "e01", 15, 10, 1)},
                       {Player(9, 12)}}}});
  // Tactics: a matchup, terrain, a second matchup, and soldiers from a fort.
  lessons.push_back({"t0500",
                     Field(23, 23, 12),
                     {},
                     {},
                     {{"t0500",
                       {Own(kScout, "f01", 8, 14), Foe(kLanze, "e00", 13, 12, 0),
                        Foe(kLanze, "e01", 14, 14, 0)},
                       {Player(8, 12)}}}});
  {
    Terrain t(23, 2, 23);
    t.Heights([](int i, int) { return i >= 14 ? 2 : 1; });
    t.Build();
    t.Paint(0, 12, 23, 12, ROAD);
    t.Paint(9, 0, 11, 23, WATER);
    t.Paint(14, 0, 23, 23, SAND);
    lessons.push_back({"t0501",
                       std::move(t),
                       {},
                       {},
                       {{"t0501",
                         {Own(kScout, "f01", 8, 14), Foe(kGarm, "e00", 14, 12, 0),
                          Foe(kDrone, "e01", 14, 14, 0)},
                         {Player(7, 12)}}}});
  }
  lessons.push_back({"t0502",
                     Field(23, 23, 12),
                     {},
                     {{8, "tree1", 12, 8, 0, 3, 1}, {8, "tree2", 12, 16, 0.5f, 3, 1}},
                     {{"t0502",
                       {Own(kScout, "f01", 11, 14), Foe(kBorg, "e00", 15, 12, 1),
                        Foe(kDrone, "e01", 15, 14, 1)},
                       {Player(8, 12)}}}});
  lessons.push_back({"t0503",
                     Field(23, 23, 12),
                     {OwnFort(U8(u8"前線基地"), 3, 12, 6, 12),
                      Outpost(1, "ft01", 2, U8(u8"補給所"), 14, 12, 300, 10)},
                     {},
                     {{"t0503", {Own(kScout, "f01", 9, 14)}, {Player(9, 12)}}}});
  // The keyboard practice.
  lessons.push_back({"t0600",
                     Field(23, 23, 12),
                     {OwnFort(U8(u8"訓練基地"), 3, 12, 6, 12)},
                     {{8, "tree1", 12, 4, 0, 3, 1}},
                     {{"t0600", {}, {Player(8, 12)}},
                      {"t0600_00", {Drone("e00", 15, 12), Drone("e01", 16, 14)}, {}}}});
  for (Lesson& l : lessons) WriteLesson(ctx, l);
}

GenRegister gRegister("tutorial battle maps", TutorialMaps);

}  // namespace
