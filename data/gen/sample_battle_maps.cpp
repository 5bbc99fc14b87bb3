// The sample missions' battlefields: battle/map/mNN.blo (terrain, forts,
// objects) and battle/map/mNN.uni, mNNb.uni (the units at the start and the
// reinforcements an event brings in later), for missions 0, 1 and 2.
//
// Each map is a height field built with the map kit (battle_map_kit.h).

#include "data/gen/battle_map_kit.h"

namespace {

using namespace mapgen;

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
      // Sized for the party of three: the march takes half of the hour, and the
      // fortress, sending out one wave of four Hounds, can be broken in the rest.
      {1, 1, 2, U8(u8"鉄の森要塞"), "ft01", 41, 41, kSouth, 1200, 3, 41, 38, 3, 3000, 50, 3,
       {{0, {{41, 30}, {36, 24}, {12, 23}, {7, 12}}}, {2, {{38, 30}, {38, 18}}}}, 1, 7, 2, 0.6f},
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
