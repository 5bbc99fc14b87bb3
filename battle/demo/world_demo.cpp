/*
 * Draws a still battle scene at night: a hilly block map crossed by a keep-out river, and eight
 * units of three sides built from box models written at run time, with their icons, bars and
 * routes under a circling camera. WorldDemoScreen builds the parts in order: images, map, unit
 * types and night light, then units, which read the map's ground heights. It then alternates Step,
 * which moves turrets, glows and sight, with Draw. The temporary folder serves the tank models
 * while UnitSet loads them. gUnits keeps the rows in kUnits order so Step and the orders can reach
 * units by position.
 */
#include "battle/demo/world_demo.h"

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/core/target_ref.h"
#include "battle/driver/battle_main.h"
#include "battle/mission/battle_clock.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/block_map_draw.h"
#include "battle/units/unit.h"
#include "battle/units/unit_draw.h"
#include "battle/units/unit_order.h"
#include "model/model.h"
#include "model/model_handle.h"
#include "model/mv1_writer.h"
#include "platform/draw3d.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "shell/battle_tables.h"
#include "shell/math_util.h"
#include "shell/ui/system_graph.h"
#include "tests/battle/support/map_builder.h"
#include "tests/battle/support/world_scene.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMapSize = 31;  // highest column index
constexpr int kRiver = 19;    // the keep-out river's first column along x

// A folder of its own under the system's temporary folder, removed at the end.
struct DemoFolder {
  // mkdtemp replaces the trailing XXXXXX in place and creates the folder. On failure path stays
  // empty, which WorldDemoScreen checks and the destructor skips.
  DemoFolder() {
    std::string pattern = (fs::temp_directory_path() / "world-demo-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) != nullptr) path = name.data();
  }
  ~DemoFolder() {
    std::error_code ignored;
    // Removes the whole tree with errors ignored, so the written models go with it.
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  bool Write(const std::string& name, const std::string& bytes) const {
    const fs::path file = fs::path(path) / name;
    std::error_code ignored;
    // Parent folders are made first so nested names such as battle/vehicle/0000/0000.mv1 can be
    // written. The return value is the stream's state after the write.
    fs::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
  }
  std::string path;
};

// --- the walking tank ---------------------------------------------------------------

// Adds a box (centre, half sizes) to a frame's positions and a mesh's one
// list, each face with its own outward normal.
void AddBox(Mv1FrameDesc& frame, Mv1MeshDesc& mesh, Vec3 c, Vec3 h) {
  // The four corners of each face as unit-cube signs, scaled by the half sizes. Face f pairs with
  // kNormals[f].
  static const float kFaces[6][4][3] = {
      {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
      {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},
      {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},
      {{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}},
      {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
      {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
  };
  static const float kNormals[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                       {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  // Every box of a mesh goes into its first triangle list.
  if (mesh.lists.empty()) mesh.lists.emplace_back();
  Mv1TriangleListDesc& list = mesh.lists[0];
  for (int f = 0; f < 6; f++) {
    // One normal per face, shared by its four corners, so the box edges stay sharp.
    const int normal = static_cast<int>(frame.normals.size());
    frame.normals.push_back(Vec3{kNormals[f][0], kNormals[f][1], kNormals[f][2]});
    // first is the list's vertex count before this face, so indices 0,1,2,0,2,3 make two triangles
    // from the face's four new list entries.
    const int first = static_cast<int>(list.vertices.size());
    for (int k = 0; k < 4; k++) {
      const int position = static_cast<int>(frame.positions.size());
      frame.positions.push_back(Vec3{c.x + kFaces[f][k][0] * h.x, c.y + kFaces[f][k][1] * h.y,
                                     c.z + kFaces[f][k][2] * h.z});
      const int vertex = static_cast<int>(mesh.vertices.size());
      // Each corner gets a new frame position and a new mesh vertex; nothing is shared between
      // faces, so one box adds 24 of each.
      mesh.vertices.push_back(Mv1MeshVertexDesc{position, normal, 0xFFFFFFFF, 0, false, {}});
      list.vertices.push_back(vertex);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) list.indices.push_back(first + i);
  }
}

// A two-legged tank facing -z: legs and hull on the root, a turret with two
// guns on "upperbody_Joint", and the bases and muzzles of both guns.
Mv1ModelDesc DemoTank(ColorF hull, ColorF turret) {
  Mv1ModelDesc model;
  for (const ColorF& c : {hull, turret}) {
    Mv1MaterialDesc m;
    m.name = &c == &hull ? "hull" : "turret";
    m.diffuse = c;
    m.ambient = ColorF{c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1};
    m.specular = ColorF{0.2f, 0.2f, 0.2f, 1};
    model.materials.push_back(m);
  }
  struct Node {
    const char* name;
    int parent;
    Vec3 at;
  };
  // parent indexes this array, which has the same order as the frames. at is relative to the
  // parent, so the gun joints sit 88 + 14 = 102 above the root.
  const Node nodes[] = {
      {"root", -1, {0, 0, 0}},
      {"upperbody_Joint", 0, {0, 88, 0}},
      {"mainweapon_2_XP_Joint", 1, {12, 14, -10}},
      {"mainweapon_3_XP_Joint", 1, {12, 14, -78}},
      {"mainweapon_2_XM_Joint", 1, {-12, 14, -10}},
      {"mainweapon_3_XM_Joint", 1, {-12, 14, -78}},
  };
  for (const Node& n : nodes) {
    Mv1FrameDesc f;
    f.name = n.name;
    f.parent = n.parent;
    f.translate = n.at;
    model.frames.push_back(f);
  }
  // body hangs on the root frame with the first material and top on the turret frame with the
  // second, so the turret and guns turn with upperbody_Joint.
  Mv1MeshDesc body, top;
  body.frame = 0;
  body.material = 0;
  top.frame = 1;
  top.material = 1;
  body.cullMode = top.cullMode = 1;
  // These references are taken only after every frame was pushed, so no later push_back can move
  // the vector under them.
  Mv1FrameDesc& root = model.frames[0];
  AddBox(root, body, Vec3{0, 68, 0}, Vec3{36, 16, 44});  // hull
  for (float side : {-1.0f, 1.0f}) {
    AddBox(root, body, Vec3{side * 27, 32, 2}, Vec3{9, 26, 12});  // leg
    AddBox(root, body, Vec3{side * 27, 5, -6}, Vec3{13, 5, 22});  // foot
  }
  Mv1FrameDesc& upper = model.frames[1];
  AddBox(upper, top, Vec3{0, 12, 6}, Vec3{25, 12, 26});  // turret
  for (float side : {-1.0f, 1.0f})
    AddBox(upper, top, Vec3{side * 12, 14, -42}, Vec3{3.5f, 3.5f, 36});  // gun
  model.meshes.push_back(body);
  model.meshes.push_back(top);
  return model;
}

// --- pictures -----------------------------------------------------------------------

template <typename F>
int Picture(int w, int h, F f) {
  // Pixels are pushed row by row, y outer, w*h of them, and the handle from ImageFromPixels is
  // returned.
  std::vector<uint32_t> px;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) px.push_back(f(x, y));
  return ImageFromPixels(w, h, px.data());
}

// Seven-segment digits for the number pieces when the game data has none.
int DigitPicture(int n) {
  static const uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  // Numbers outside 0 to 9 get no segments. Each set bit of s turns on one bar of the 32 by 32
  // glyph.
  const uint8_t s = n >= 0 && n <= 9 ? kSegments[n] : 0;
  return Picture(32, 32, [s, n](int x, int y) {
    const bool a = (s & 1) && y >= 3 && y < 7 && x >= 9 && x < 23,
               d = (s & 8) && y >= 25 && y < 29 && x >= 9 && x < 23;
    const bool g = (s & 64) && y >= 14 && y < 18 && x >= 9 && x < 23;
    const bool b = (s & 2) && x >= 20 && x < 24 && y >= 4 && y < 16,
               c = (s & 4) && x >= 20 && x < 24 && y >= 16 && y < 28;
    const bool f = (s & 32) && x >= 8 && x < 12 && y >= 4 && y < 16,
               e = (s & 16) && x >= 8 && x < 12 && y >= 16 && y < 28;
    const bool mark =
        n == 17 && std::abs(x - y) < 3 && x > 8 && x < 24;  // the squad piece: a cross
    // Together with mark, the diagonals |x-y|<3 and |x+y-32|<3 between x 9 and 23 form the cross
    // of piece 17.
    const bool mark2 = n == 17 && std::abs(x + y - 32) < 3 && x > 8 && x < 24;
    return a || b || c || d || e || f || g || mark || mark2 ? 0xFFFFFFFFu : 0u;
  });
}

// Icons the overlay uses: legs kinds, the automatic mode, credit and medal
// marks, the speaking mark and pilot faces.
int BadgePicture(uint32_t colour, int bars) {
  return Picture(24, 12, [=](int x, int y) {
    // A one-pixel dark border. Inside, there are bars blocks 3 wide at a 5-pixel pitch from x 4,
    // rows 3 to 8: bars 2 fills x 4-6 and 9-11.
    if (x == 0 || y == 0 || x == 23 || y == 11) return 0xFF101010u;
    const bool bar = bars > 0 && y >= 3 && y < 9 && x >= 4 && (x - 4) % 5 < 3 && (x - 4) / 5 < bars;
    return bar ? 0xFFFFFFFFu : colour;
  });
}

int PilotPicture(int n) {
  // The hair colour cycles with n % 4. The face is an ellipse about (32, 30), with eyes at dx ±8
  // and a mouth 12 below.
  const uint32_t hair[4] = {0xFF402010u, 0xFFE0C060u, 0xFF202020u, 0xFFB04020u};
  return Picture(64, 64, [&](int x, int y) {
    const int dx = x - 32, dy = y - 30;
    if (x < 2 || y < 2 || x > 61 || y > 61) return 0xFF303840u;
    // Hair is the top of a circle of radius about 19.5 cut at y 22. It is tested before the face,
    // so it covers the face's upper edge.
    if (dx * dx + dy * dy < 380 && y < 22) return hair[n % 4];
    if (dx * dx * 5 / 4 + dy * dy < 420) {
      if ((std::abs(dx + 8) < 3 || std::abs(dx - 8) < 3) && std::abs(dy + 2) < 3)
        return 0xFF202020u;
      if (std::abs(dx) < 7 && std::abs(dy - 12) < 2) return 0xFF903030u;
      return 0xFFF0C8A0u;
    }
    if (y > 50) return 0xFF305080u;
    return 0xFF607080u;
  });
}

struct DemoImages {
  // Holds only handles the demo made itself, so ImagesDelete leaves images from the game data
  // alone.
  std::vector<int> made;
  void Keep(int h) { made.push_back(h); }
};

void ImagesLoad(DemoImages* images) {
  SystemGraphLoad();
  StatusGraphLoad();
  for (int n = 0; n < SYSTEM_NUMBER_COUNT; n++) {
    // Only slots still negative after the loads are filled, so game data wins wherever it exists.
    if (SystemGraph.number[n] < 0) images->Keep(SystemGraph.number[n] = DigitPicture(n));
  }
  const struct {
    int letter;
    uint32_t colour;
  } marks[] = {{9, 0xFFF0C020u}, {10, 0xFFE0E0F0u}, {11, 0xFFFFFFFFu}};
  // Letters 9 to 11, when missing, become discs of radius about 12.2 (dx²+dy² < 150) in the given
  // colour.
  for (const auto& m : marks) {
    if (SystemGraph.letter[m.letter] >= 0) continue;
    images->Keep(SystemGraph.letter[m.letter] = Picture(32, 32, [&](int x, int y) {
                   const int dx = x - 16, dy = y - 16;
                   return dx * dx + dy * dy < 150 ? m.colour : 0u;
                 }));
  }
  for (int n = 0; n < 4; n++) {
    if (StatusGraph.pilot[n] < 0) images->Keep(StatusGraph.pilot[n] = PilotPicture(n));
  }
  const uint32_t legs[4] = {0xFF3060C0u, 0xFF30A050u, 0xFFC07020u, 0xFF707070u};
  // Slots 34 to 37 are always replaced, carrying one to four bars.
  for (int k = 0; k < 4; k++) images->Keep(BattleDispImages[34 + k] = BadgePicture(legs[k], k + 1));
  images->Keep(BattleDispImages[44] = Picture(40, 14, [](int x, int y) {
                 if (x == 0 || y == 0 || x == 39 || y == 13) return 0xFF101010u;
                 // "A" in a yellow plate.
                 const bool stroke = (y >= 3 && y <= 10) && (std::abs(2 * (x - 20)) == 10 - y ||
                                                             (y == 7 && x >= 17 && x <= 23));
                 return stroke ? 0xFF101010u : 0xFFF0D020u;
               }));
}

void ImagesDelete(DemoImages* images) {
  for (int h : images->made) ImageDelete(h);
  images->made.clear();
}

// --- the world ----------------------------------------------------------------------

// The night: dim light, a dark blue sky, at every hour.
void NightLight() {
  // The table TimeDispLoad filled is then overwritten: rows 5*w+c, for three w and five c, take
  // the same values at every hour, so the light no longer changes with the clock.
  TimeDispLoad();
  for (int w = 0; w < 3; w++) {
    for (int h = 0; h < WEATHER_HOURS; h++) {
      const float colours[5][3] = {
          {0.42f, 0.45f, 0.6f}, {0.3f, 0.3f, 0.38f}, {0.1f, 0.1f, 0.12f}, {5, 8, 30}, {30, 40, 80}};
      for (int c = 0; c < 5; c++)
        for (int k = 0; k < 3; k++) BattleClock.weatherTable[5 * w + c][h][k] = colours[c][k];
    }
  }
  TimeDispSet(22, 30);
}

struct DemoUnit {
  int row;  // unit type
  int side, slot;
  int column, depth;
  float yaw;
  float hp;  // share of the maximum
  int morale;
  int credit, medal;
  int face;
};

// Side 1 has player slots 1 to 4, with varied hp shares and morale. Sides 2 and 3 use slot 0, and
// side 2 carries credit and medals.
const DemoUnit kUnits[] = {
    {0, 1, 1, 10, 9, 0.3f, 1.0f, 100, 0, 0, 0},  {0, 1, 2, 13, 11, 0.9f, 0.22f, 45, 0, 0, 0},
    {2, 1, 3, 8, 13, -0.4f, 0.7f, 70, 0, 0, 0},  {0, 1, 4, 12, 14, 0.1f, 0.55f, 20, 0, 0, 0},
    {1, 2, 0, 16, 16, 3.5f, 0.6f, 0, 300, 2, 0}, {1, 2, 0, 14, 18, 3.0f, 0.9f, 0, 500, 1, 1},
    {1, 2, 0, 25, 24, 2.6f, 1.0f, 0, 800, 3, 0},  // in the fog
    {1, 3, 0, 6, 17, 1.7f, 0.8f, 0, 0, 0, 0},
};

// The rows UnitSet gave the demo's units, in the order of kUnits.
UnitDataRecord* gUnits[sizeof kUnits / sizeof kUnits[0]];

// Rows 0 to 2 only. Row 1 uses model 1 and has no first special, and row 2 gets multiple legs. The
// offset -55 equals minus the size's y.
void TypesSet() {
  for (int row = 0; row < 3; row++) {
    UnitStatusRecord& t = UnitStatus[row];
    t.pilotIcon = row;
    t.model = row == 1 ? 1 : 0;
    t.legKind = row == 2 ? LEG_MULTI : LEG_BIPED;
    t.hp = 1000;
    t.fireMode = FIRE_BOTH;
    t.specials[0] = row == 1 ? -1 : 0;
    t.scale = Vec3{1, 1, 1};
    t.offset = Vec3{0, -55, 0};
    t.size = Vec3{45, 55, 45};
    t.shadowSize = 1.2f;
  }
}

// Centre of cell (column, depth) at 200 per cell, so column 10 gives x 2100. The height comes from
// BlockGroundHeight called with y 2000.
Vec3 Ground(int column, int depth) {
  const float x = column * 200.0f + 100, z = depth * 200.0f + 100;
  return Vec3{x, BlockGroundHeight(x, 2000, z), z};
}

bool UnitsMake(const DemoFolder& folder) {
  const std::string tanks[2] = {
      Mv1Write(DemoTank(ColorF{0.45f, 0.55f, 0.72f, 1}, ColorF{0.35f, 0.45f, 0.6f, 1})),
      Mv1Write(DemoTank(ColorF{0.7f, 0.3f, 0.25f, 1}, ColorF{0.55f, 0.22f, 0.2f, 1}))};
  for (int m = 0; m < 2; m++) {
    // Model m is written to battle/vehicle/000m/000m.mv1. An empty serialisation or a failed write
    // ends the setup.
    if (tanks[m].empty() || !folder.Write("battle/vehicle/000" + std::to_string(m) + "/000" +
                                              std::to_string(m) + ".mv1",
                                          tanks[m])) {
      return false;
    }
  }
  // The models are read from the folder; the images were read from the game data before.
  std::error_code ignored;
  const fs::path before = fs::current_path(ignored);
  // UnitSet runs with the folder as working folder so the models load from it. The old folder is
  // restored before any return, even after a failed unit.
  fs::current_path(folder.path, ignored);
  bool ok = true;
  for (size_t i = 0; i < sizeof kUnits / sizeof kUnits[0]; i++) {
    const DemoUnit& d = kUnits[i];
    UnitDataRecord* u = gUnits[i] = UnitSet(d.row);
    // A null row or a negative model stops the loop, and gUnits then holds only the rows made so
    // far.
    if (!u || u->model < 0) {
      ok = false;
      break;
    }
    u->side = d.side;
    u->playerSlot = d.slot;
    // Only units with a player slot get a pilot, numbered as the slot.
    u->pilot = d.slot > 0 ? d.slot : -1;
    u->face = static_cast<uint8_t>(d.face);
    const Vec3 g = Ground(d.column, d.depth);
    UnitSetPos(u, g.x, g.y + 10, g.z);
    u->lowerYaw = u->upperYaw = u->facing = u->moveYaw = d.yaw;
    // hp is hpMax times the share: 0.22 gives 220 when hpMax is 1000.
    u->hp = u->hpMax * d.hp;
    u->morale = d.morale;
    u->credit = d.credit;
    u->medal = d.medal;
  }
  fs::current_path(before, ignored);
  if (!ok) return false;
  // Orders: the first walks a route of three moves, the second attacks the
  // nearest enemy, the third works on its own.
  UnitDataRecord& walker = *gUnits[0];
  for (const auto& p : {Ground(12, 5), Ground(16, 6), Ground(17, 10)})
    UnitOrderAddMove(&walker, p.x, p.y, p.z);
  // The second unit's target is queued as an attack order and also set directly, together with
  // ACTION_AIM.
  TargetRef enemy{};
  TargetSetUnit(&enemy, gUnits[4]->index);
  UnitOrderAddAttack(gUnits[1], enemy);
  gUnits[1]->attackTarget = enemy;
  gUnits[1]->action = ACTION_AIM;
  gUnits[2]->autoMode = 1;
  gUnits[5]->action = ACTION_AIM;
  return true;
}

void MapMake(DemoImages* images) {
  // Low hills: grass in the valleys, earth and rock on the rises.
  MapBuilder(kMapSize, 6, kMapSize).Heights([](int i, int k) {
    // Height in rows, clamped to 1..3. At i = k = 0 it is 1.8 + 0.8 cos 0.5 ≈ 2.50, which rounds
    // to 3.
    const double h = 1.8 + 0.9 * std::sin(i * 0.29) + 0.8 * std::cos(k * 0.37 + 0.5);
    const int rows = static_cast<int>(std::lround(h));
    return rows < 1 ? 1 : (rows > 3 ? 3 : rows);
  });
  for (int i = 0; i <= kMapSize; i++)
    for (int j = 0; j < MAP_SIZE_Y; j++)
      for (int k = 0; k <= kMapSize; k++)
        if (BlockMap.shape[i][j][k] != SHAPE_EMPTY)
          BlockMap.stnum[i][j][k] = static_cast<uint16_t>(j % 3);
  // SampleBlocksMake's image handles are kept, to be deleted with the others.
  for (int h : SampleBlocksMake()) images->Keep(h);
  for (int z = 0; z <= kMapSize; z++) {
    // Columns 19 and 20 are keep-out along the whole depth, forming the river.
    BlockMap.keepout[kRiver][z] = BlockMap.keepout[kRiver + 1][z] = 1;
  }
  // The own side holds the south-west, the enemy the north-east.
  for (int x = 0; x <= kMapSize; x++) {
    for (int z = 0; z <= kMapSize; z++) {
      // Area 1 for x and z below 9, area 2 for x above 23 and z above 22, and 0 elsewhere.
      BlockMap.area[x][z] = x < 9 && z < 9 ? 1 : (x > 23 && z > 22 ? 2 : 0);
    }
  }
}

// What the player's units see: squares of six columns around each.
void SightUpdate() {
  // All cells are cleared first, then marked around each side-1 unit that is not free.
  for (auto& row : BlockMap.visible)
    for (uint8_t& v : row) v = 0;
  for (const UnitDataRecord& u : UnitData) {
    if (u.state == UNIT_FREE || u.side != 1) continue;
    int ci = 0, cj = 0, ck = 0;
    BlockWorldToCell(u.body.pos.x, u.body.pos.y, u.body.pos.z, &ci, &cj, &ck);
    // A 13 by 13 square centred on the unit's cell, clipped to the map. A unit in cell (10, 9)
    // marks x 4 to 16 and z 3 to 15.
    for (int x = ci - 6; x <= ci + 6; x++)
      for (int z = ck - 6; z <= ck + 6; z++)
        if (x >= 0 && x <= kMapSize && z >= 0 && z <= kMapSize) BlockMap.visible[x][z] = 1;
  }
}

void Step(int frame) {
  BattleState.frame = frame;
  // Turrets: the attacker follows its target, the named enemy sweeps.
  UnitDataRecord& attacker = *gUnits[1];
  const Vec3 target = gUnits[4]->body.pos;
  // atan2 of the x difference over the z difference, so yaw 0 faces +z.
  attacker.upperYaw = std::atan2(target.x - attacker.body.pos.x, target.z - attacker.body.pos.z);
  gUnits[5]->upperYaw = 3.0f + 0.8f * std::sin(frame * 0.03f);
  // repairGlow counts 100 down to 1 over the first 100 frames of every 120, then stays 0 for 20.
  gUnits[2]->repairGlow = 100 - frame % 120 > 0 ? 100 - frame % 120 : 0;
  // hitFlash runs 60 down to 1 over 60 frames of every 90, then rests at 0 for 30.
  gUnits[3]->hitFlash = frame % 90 < 60 ? 60 - frame % 90 : 0;
  // Sight is rebuilt every step from the units' current cells.
  SightUpdate();
  TimeDispUpdate();
}

void Draw(int frame) {
  SkyDraw();
  // The battle camera at zoom 4, circling the units.
  const float yaw = 0.4f + frame * 0.003f, pitch = -0.6283184f - 4 * 0.01f * 3.141592f,
              dist = 4 * 200.0f + 500;
  // The camera looks at (2400, 2700), with dist 1300 and pitch about -0.754. The eye stands dist
  // back from 200 above the ground there, and CameraSetView takes the pitch with its sign flipped.
  const Vec3 look{12.0f * 200, 0, 13.5f * 200};
  Vec3 v;
  AngleToVector(&v, yaw, pitch, dist);
  const float lookY = BlockGroundHeight(look.x, 2000, look.z) + 200;
  CameraSetNearFar(20, 6000);
  CameraSetView(look.x - v.x, lookY - v.y, look.z - v.z, -pitch, yaw, 0);
  LightUpdate();
  // Map, units, routes and overlay are drawn in that order, and the blend is reset before the
  // text.
  BlockMapDraw();
  UnitDrawAll();
  UnitRouteDrawAll();
  UnitDispAll();
  DrawSetBlend(BLEND_NONE, 255);
  const unsigned int white = ColorToScreen(255, 255, 255), black = ColorToScreen(0, 0, 0);
  TextDraw(10, 10, "world-demo (Esc ends)", white, black);
  TextDraw(10, 30, "night and fog, a keep-out river blinking as in target mode,", white, black);
  TextDraw(10, 50, "units with turrets, icons, bars and routes", white, black);
}

}  // namespace

int WorldDemoScreen() {
  WindowSetTitle("world-demo");
  DisplaySetMode(800, 600, 32, 60);
  WindowSetMode(1);
  if (KitStart() != 0) return -1;
  ModelSystemInit();
  BattleInitOnce();
  // The result stays -1 unless the folder exists and the units are made.
  int result = -1;
  {
    DemoFolder folder;
    DemoImages images;
    ImagesLoad(&images);
    // The map must come before UnitsMake, which places units by ground height.
    MapMake(&images);
    TypesSet();
    NightLight();
    BattleState.mode = MODE_TARGET;
    if (!folder.path.empty() && UnitsMake(folder)) {
      result = 0;
      for (int frame = 0; MessageStep() == 0 && !KeyIsDown(KEY_ESCAPE); frame++) {
        Step(frame);
        ScreenClear();
        Draw(frame);
        ScreenPresent();
      }
    }
    // Clean-up runs whether or not the loop ran. It sits inside the block so the folder's
    // destructor removes the models only after the units and the model system are gone.
    UnitDeleteAll();
    BlockMapDrawInvalidate();
    ImagesDelete(&images);
    BattleInitOnce();
    ModelSystemTerm();
  }
  KitEnd();
  return result;
}
