// The polygons of the block map: the six cube faces toward empty
// neighbours, the twelve slope faces with their corner heights and normals,
// the side pieces beside them, the colour of a cell's faces, the texture
// turn and the area rims; and the cell-by-cell road of the map draw.
//
// Every face lists its corners in the order c0 (x0, z0), c1 (x1, z0),
// c2 (x1, z1), c3 (x0, z1) of the cell's horizontal square (side faces in
// their own order); the triangle orders decide which side is seen under
// counter-clockwise culling.

#include <cstdlib>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/block_map_draw.h"
#include "battle/terrain/block_map_draw_build.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"

namespace block_draw_detail {

namespace {

int Clamp(int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

// Corner selectors of a cell: 0 the low edge of the axis, 1 the high one.
struct Corner {
  uint8_t x, y, z;
};

struct CubeFace {
  int dx, dy, dz;  // the neighbour whose emptiness shows the face
  Corner corner[4];
  Vec3 normal;
  float uv[4][2];  // side faces; horizontal ones turn by the cell's turn
  uint16_t tris[6];
  bool horizontal;  // top image, top colour, area rim, texture turn
};

// In the order they are tested: top, bottom, +x, -x, +z, -z.
const CubeFace kCubeFaces[6] = {
    {0,
     1,
     0,
     {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}},
     {0, 1, 0},
     {},
     {0, 3, 2, 2, 1, 0},
     true},
    {0,
     -1,
     0,
     {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
     {0, -1, 0},
     {},
     {0, 1, 2, 2, 3, 0},
     true},
    {1,
     0,
     0,
     {{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}},
     {1, 0, 0},
     {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
     {0, 3, 2, 2, 1, 0},
     false},
    {-1,
     0,
     0,
     {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}},
     {-1, 0, 0},
     {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
     {0, 1, 2, 2, 3, 0},
     false},
    {0,
     0,
     1,
     {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
     {0, 0, 1},
     {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
     {0, 1, 2, 2, 3, 0},
     false},
    {0,
     0,
     -1,
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
     {0, 0, -1},
     {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
     {0, 3, 2, 2, 1, 0},
     false},
};

// The x and z selectors of the horizontal corners c0..c3.
const uint8_t kCornerX[4] = {0, 1, 1, 0};
const uint8_t kCornerZ[4] = {0, 0, 1, 1};

// The side selectors: a side of the cell and the profile of the slope
// along it (high at the named end).
enum : int {
  SIDE_MX_HIGH_MZ,
  SIDE_PX_HIGH_MZ,
  SIDE_MZ_HIGH_MX,
  SIDE_PZ_HIGH_MX,
  SIDE_MX_HIGH_PZ,
  SIDE_PX_HIGH_PZ,
  SIDE_MZ_HIGH_PX,
  SIDE_PZ_HIGH_PX,
};

struct PieceCorner {
  Corner at;
  float u, v;
};

struct SideSelector {
  int dx, dz;
  PieceCorner cube[3];  // above the profile, facing into the cell
  Vec3 cubeNormal;
  PieceCorner wall[3];  // below the profile, facing out of it
  Vec3 wallNormal;
  int noPiece[3];  // neighbour shapes beside which nothing is drawn
};

const SideSelector kSides[8] = {
    // -x, high at -z
    {-1,
     0,
     {{{0, 1, 0}, 0, 0}, {{0, 1, 1}, 1, 0}, {{0, 0, 1}, 1, 1}},
     {1, 0, 0},
     {{{0, 0, 0}, 1, 1}, {{0, 0, 1}, 0, 1}, {{0, 1, 0}, 1, 0}},
     {-1, 0, 0},
     {2, 9, 10}},
    // +x, high at -z
    {1,
     0,
     {{{1, 1, 1}, 0, 0}, {{1, 1, 0}, 1, 0}, {{1, 0, 1}, 0, 1}},
     {-1, 0, 0},
     {{{1, 0, 1}, 1, 1}, {{1, 0, 0}, 0, 1}, {{1, 1, 0}, 0, 0}},
     {1, 0, 0},
     {2, 6, 11}},
    // -z, high at -x
    {0,
     -1,
     {{{1, 1, 0}, 0, 0}, {{0, 1, 0}, 1, 0}, {{1, 0, 0}, 0, 1}},
     {0, 0, 1},
     {{{0, 0, 0}, 0, 1}, {{0, 1, 0}, 0, 0}, {{1, 0, 0}, 1, 1}},
     {0, 0, -1},
     {3, 7, 10}},
    // +z, high at -x
    {0,
     1,
     {{{1, 1, 1}, 1, 0}, {{1, 0, 1}, 1, 1}, {{0, 1, 1}, 0, 0}},
     {0, 0, -1},
     {{{0, 0, 1}, 1, 1}, {{1, 0, 1}, 0, 1}, {{0, 1, 1}, 1, 0}},
     {0, 0, 1},
     {3, 6, 11}},
    // -x, high at +z
    {-1,
     0,
     {{{0, 1, 0}, 0, 0}, {{0, 1, 1}, 1, 0}, {{0, 0, 0}, 0, 1}},
     {1, 0, 0},
     {{{0, 0, 1}, 0, 1}, {{0, 1, 1}, 0, 0}, {{0, 0, 0}, 1, 1}},
     {-1, 0, 0},
     {4, 8, 11}},
    // +x, high at +z
    {1,
     0,
     {{{1, 1, 0}, 1, 0}, {{1, 0, 0}, 1, 1}, {{1, 1, 1}, 0, 0}},
     {-1, 0, 0},
     {{{1, 0, 1}, 1, 1}, {{1, 0, 0}, 0, 1}, {{1, 1, 1}, 1, 0}},
     {1, 0, 0},
     {4, 7, 12}},
    // -z, high at +x
    {0,
     -1,
     {{{0, 1, 0}, 1, 0}, {{0, 0, 0}, 1, 1}, {{1, 1, 0}, 0, 0}},
     {0, 0, 1},
     {{{1, 0, 0}, 1, 1}, {{0, 0, 0}, 0, 1}, {{1, 1, 0}, 1, 0}},
     {0, 0, -1},
     {5, 8, 11}},
    // +z, high at +x
    {0,
     1,
     {{{0, 1, 1}, 0, 0}, {{1, 1, 1}, 1, 0}, {{0, 0, 1}, 0, 1}},
     {0, 0, -1},
     {{{1, 0, 1}, 0, 1}, {{1, 1, 1}, 0, 0}, {{0, 0, 1}, 1, 1}},
     {0, 0, 1},
     {5, 9, 10}},
};

struct SlopeFace {
  uint8_t high[4];  // c0..c3 at the top of the cell (1) or its bottom (0)
  Vec3 normal[4];
  bool splitC1C3;  // triangles 0-3-1, 1-3-2 (else 0-3-2, 2-1-0)
  int sides[2];
};

// Shapes 2..13: the ramps rising toward -z, -x, +z, +x, the outer corners
// high at one corner and the inner corners low at one.
const SlopeFace kSlopes[12] = {
    {{1, 1, 0, 0},
     {{0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}},
     false,
     {SIDE_MX_HIGH_MZ, SIDE_PX_HIGH_MZ}},
    {{1, 0, 0, 1},
     {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}},
     false,
     {SIDE_MZ_HIGH_MX, SIDE_PZ_HIGH_MX}},
    {{0, 0, 1, 1},
     {{0, 1, -1}, {0, 1, -1}, {0, 1, -1}, {0, 1, -1}},
     false,
     {SIDE_MX_HIGH_PZ, SIDE_PX_HIGH_PZ}},
    {{0, 1, 1, 0},
     {{-1, 1, 0}, {-1, 1, 0}, {-1, 1, 0}, {-1, 1, 0}},
     false,
     {SIDE_MZ_HIGH_PX, SIDE_PZ_HIGH_PX}},
    {{1, 0, 0, 0},
     {{1, 1, 1}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}},
     false,
     {SIDE_MX_HIGH_MZ, SIDE_MZ_HIGH_MX}},
    {{0, 0, 0, 1},
     {{0, 1, -1}, {1, 1, -1}, {1, 1, 0}, {1, 1, -1}},
     true,
     {SIDE_PZ_HIGH_MX, SIDE_MX_HIGH_PZ}},
    {{0, 0, 1, 0},
     {{-1, 1, -1}, {0, 1, -1}, {-1, 1, -1}, {-1, 1, 0}},
     false,
     {SIDE_PX_HIGH_PZ, SIDE_PZ_HIGH_PX}},
    {{0, 1, 0, 0},
     {{-1, 1, 0}, {-1, 1, 1}, {0, 1, 1}, {-1, 1, 1}},
     true,
     {SIDE_MZ_HIGH_PX, SIDE_PX_HIGH_MZ}},
    {{1, 1, 0, 1},
     {{0, 0.1f, 0}, {0, 1, 1}, {0, 0.1f, 0}, {1, 1, 0}},
     false,
     {SIDE_PZ_HIGH_MX, SIDE_PX_HIGH_MZ}},
    {{1, 0, 1, 1},
     {{1, 1, 0}, {0, 0.1f, 0}, {0, 1, -1}, {0, 0.1f, 0}},
     true,
     {SIDE_PX_HIGH_PZ, SIDE_MZ_HIGH_MX}},
    {{0, 1, 1, 1},
     {{0, 0.1f, 0}, {-1, 1, 0}, {0, 0.1f, 0}, {0, 1, -1}},
     false,
     {SIDE_MZ_HIGH_PX, SIDE_MX_HIGH_PZ}},
    {{1, 1, 1, 0},
     {{0, 1, 1}, {0, 0.1f, 0}, {-1, 1, 0}, {0, 0.1f, 0}},
     true,
     {SIDE_MX_HIGH_MZ, SIDE_PZ_HIGH_PX}},
};

const uint16_t kSplitC0C2[6] = {0, 3, 2, 2, 1, 0};
const uint16_t kSplitC1C3[6] = {0, 3, 1, 1, 3, 2};

void SetColour(uint8_t out[4], uint32_t argb) {
  for (int i = 0; i < 4; i++) out[i] = static_cast<uint8_t>(argb >> (8 * i));
}

// What every polygon of one cell shares.
struct CellBuild {
  int x, y, z;
  uint32_t colour;
  uint32_t topColour, sideColour;
  int topImage, sideImage;
  int turn;
  BlockPolygon* out;
  int count;

  Vec3 At(Corner c) const {
    return Vec3{MAP_CELL_X * static_cast<float>(x + c.x), MAP_CELL_Y * static_cast<float>(y + c.y),
                MAP_CELL_Z * static_cast<float>(z + c.z)};
  }
  Vertex3D Base(Vec3 normal, bool top) const {
    Vertex3D v{};
    v.norm = normal;
    SetColour(v.dif, colour);
    SetColour(v.spc, top ? topColour : sideColour);
    return v;
  }
  BlockPolygon& Next(int image, int vertices) {
    BlockPolygon& p = out[count++];
    p = BlockPolygon{};
    p.image = image;
    p.vertexCount = vertices;
    return p;
  }
};

void CubeFaceAdd(CellBuild& b, const CubeFace& f) {
  BlockPolygon& p = b.Next(f.horizontal ? b.topImage : b.sideImage, 4);
  for (int k = 0; k < 4; k++) p.v[k] = b.Base(f.normal, f.horizontal);
  if (f.horizontal) BlockAreaEdgeColor(b.x, b.z, p.v);
  for (int k = 0; k < 4; k++) {
    p.v[k].pos = b.At(f.corner[k]);
    if (!f.horizontal) {
      p.v[k].u = f.uv[k][0];
      p.v[k].v = f.uv[k][1];
    }
  }
  if (f.horizontal) BlockFaceUvTurn(b.turn, p.v);
  for (int i = 0; i < 6; i++) p.tris[i] = f.tris[i];
}

void SidePieceAdd(CellBuild& b, const SideSelector& s) {
  const int nx = b.x + s.dx, nz = b.z + s.dz;
  if (nx < 0 || nx > MaxX() || nz < 0 || nz > MaxZ()) return;
  const int beside = BlockCellShape(nx, b.y, nz);
  for (int n : s.noPiece) {
    if (beside == n) return;
  }
  const bool cube = beside == SHAPE_CUBE;
  const PieceCorner* corners = cube ? s.cube : s.wall;
  BlockPolygon& p = b.Next(b.sideImage, 3);
  for (int k = 0; k < 3; k++) {
    p.v[k] = b.Base(cube ? s.cubeNormal : s.wallNormal, false);
    p.v[k].pos = b.At(corners[k].at);
    p.v[k].u = corners[k].u;
    p.v[k].v = corners[k].v;
  }
  p.tris[0] = 0;
  p.tris[1] = 1;
  p.tris[2] = 2;
}

void SlopeFaceAdd(CellBuild& b, const SlopeFace& f) {
  BlockPolygon& p = b.Next(b.topImage, 4);
  for (int k = 0; k < 4; k++) p.v[k] = b.Base(f.normal[k], true);
  BlockAreaEdgeColor(b.x, b.z, p.v);
  for (int k = 0; k < 4; k++) p.v[k].pos = b.At(Corner{kCornerX[k], f.high[k], kCornerZ[k]});
  BlockFaceUvTurn(b.turn, p.v);
  const uint16_t* tris = f.splitC1C3 ? kSplitC1C3 : kSplitC0C2;
  for (int i = 0; i < 6; i++) p.tris[i] = tris[i];
}

uint32_t Grey(int level) { return ColorToVertex(level, level, level, 255); }

}  // namespace

int MaxX() { return Clamp(BlockMap.maxX, MAP_SIZE_X - 1); }
int MaxY() { return Clamp(BlockMap.maxY, MAP_SIZE_Y - 1); }
int MaxZ() { return Clamp(BlockMap.maxZ, MAP_SIZE_Z - 1); }

bool KeepOutBlinkMode(int mode) {
  return mode == MODE_TARGET || mode == MODE_SPECIAL_TARGET || mode == MODE_BUILD_SITE ||
         mode == MODE_EDITOR;
}

uint32_t FaceColorAt(int x, int y, int z, int mode, int frame) {
  const int h = BlockMap.highlight[x][y][z];
  if (h == 1) return Grey(100);
  if (h >= 2 && h <= 7) {
    const int p = std::abs(25 - PosMod(frame, 50)) * 5;
    static const int kPulse[6][3] = {{255, -1, -1},  {-1, 255, -1},  {-1, -1, 255},
                                     {-1, 255, 255}, {255, -1, 255}, {255, 255, -1}};
    const int* c = kPulse[h - 2];
    return ColorToVertex(c[0] < 0 ? p : c[0], c[1] < 0 ? p : c[1], c[2] < 0 ? p : c[2], 255);
  }
  if (h >= 8) return Grey(255);
  if (BlockMap.keepout[x][z] && KeepOutBlinkOn(mode, frame)) return ColorToVertex(255, 0, 0, 255);
  return Grey(BlockMap.visible[x][z] ? 200 : 100);
}

int CellColourKind(int x, int y, int z) {
  const int h = BlockMap.highlight[x][y][z];
  if (h >= 2 && h <= 7) return CELL_PULSING;
  if (h == 0 && BlockMap.keepout[x][z]) return CELL_KEEP_OUT;
  return CELL_STEADY;
}

int CellPolygons(int x, int y, int z, uint32_t colour, BlockPolygon out[BLOCK_CELL_POLYGONS_MAX]) {
  const int shape = BlockCellShape(x, y, z);
  if (shape != SHAPE_CUBE && (shape < SHAPE_RAMP_FIRST || shape > SHAPE_SLOPE_LAST)) return 0;
  // A damaged map may name a block the table does not have: such a cell is not drawn.
  const int row = BlockMap.stnum[x][y][z];
  if (row >= BLOCK_STATUS_COUNT) return 0;
  const BlockStatusRecord& status = BlockStatus[row];
  CellBuild b{x,
              y,
              z,
              colour,
              status.topColour,
              status.sideColour,
              BlockImageGet(status.topImage),
              BlockImageGet(status.sideImage),
              BlockMap.turn[x][y][z] & 3,
              out,
              0};
  if (shape == SHAPE_CUBE) {
    const int max[3] = {MaxX(), MaxY(), MaxZ()};
    for (const CubeFace& f : kCubeFaces) {
      const int n[3] = {x + f.dx, y + f.dy, z + f.dz};
      bool inside = true;
      for (int a = 0; a < 3; a++) inside = inside && n[a] >= 0 && n[a] <= max[a];
      if (inside && BlockCellShape(n[0], n[1], n[2]) == SHAPE_EMPTY) CubeFaceAdd(b, f);
    }
    return b.count;
  }
  const SlopeFace& f = kSlopes[shape - SHAPE_RAMP_FIRST];
  SlopeFaceAdd(b, f);
  for (int side : f.sides) SidePieceAdd(b, kSides[side]);
  return b.count;
}

}  // namespace block_draw_detail

using namespace block_draw_detail;

namespace {

bool gBatched = true;

bool InGrid(int x, int y, int z) {
  return x >= 0 && x < MAP_SIZE_X && y >= 0 && y < MAP_SIZE_Y && z >= 0 && z < MAP_SIZE_Z;
}

void PolygonDraw(const BlockPolygon& p) {
  if (p.image < 0) return;
  if (p.vertexCount == 4) {
    IndexedTrianglesDraw3D(p.v, 4, p.tris, 2, p.image, 0);
  } else {
    TrianglesDraw3D(p.v, 1, p.image, 0);
  }
}

}  // namespace

void BlockFaceUvTurn(int turn, Vertex3D face[4]) {
  static const float kUv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; i++) {
    Vertex3D& v = face[(turn + i) & 3];
    v.u = kUv[i][0];
    v.v = kUv[i][1];
  }
}

void BlockAreaEdgeColor(int x, int z, Vertex3D face[4]) {
  if (x < 0 || x >= MAP_SIZE_X || z < 0 || z >= MAP_SIZE_Z) return;
  const int a = BlockMap.area[x][z];
  if (a == 0) return;
  const int maxX = MaxX(), maxZ = MaxZ();
  auto differs = [&](int dx, int dz) {
    const int nx = x + dx, nz = z + dz;
    return nx >= 0 && nx <= maxX && nz >= 0 && nz <= maxZ && BlockMap.area[nx][nz] != a;
  };
  bool flag[4] = {false, false, false, false};
  if (differs(-1, 0)) flag[0] = flag[3] = true;
  if (differs(1, 0)) flag[1] = flag[2] = true;
  if (differs(0, -1)) flag[0] = flag[1] = true;
  if (differs(0, 1)) flag[2] = flag[3] = true;
  static const int kDiagonal[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int c = 0; c < 4; c++) {
    if (!flag[c]) flag[c] = differs(kDiagonal[c][0], kDiagonal[c][1]);
  }
  const uint32_t colour = a == 1   ? ColorToVertex(0, 0, 255, 255)
                          : a == 2 ? ColorToVertex(255, 0, 0, 255)
                          : a == 3 ? ColorToVertex(0, 255, 0, 255)
                                   : ColorToVertex(255, 255, 255, 255);
  for (int c = 0; c < 4; c++) {
    if (flag[c]) SetColour(face[c].dif, colour);
  }
}

uint32_t BlockFaceColor(int x, int y, int z) {
  if (!InGrid(x, y, z)) return ColorToVertex(200, 200, 200, 255);
  return FaceColorAt(x, y, z, BattleState.mode, BattleState.frame);
}

int BlockCellPolygons(int x, int y, int z, BlockPolygon out[BLOCK_CELL_POLYGONS_MAX]) {
  if (!InGrid(x, y, z) || x > MaxX() || y > MaxY() || z > MaxZ()) return 0;
  return CellPolygons(x, y, z, BlockFaceColor(x, y, z), out);
}

void BlockCellDraw(int x, int y, int z) {
  BlockPolygon polygons[BLOCK_CELL_POLYGONS_MAX];
  const int n = BlockCellPolygons(x, y, z, polygons);
  for (int i = 0; i < n; i++) PolygonDraw(polygons[i]);
}

void BlockMapDraw() {
  // Every face colour is opaque and the faces ignore their images' alpha,
  // so blending would give each pixel its own colour: the faces go without
  // it (a card then need not read what lies below), and the blend mode the
  // later draws find is the one the map always left.
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  LightingSet(1);
  ZBufferSetUse(1);
  ZBufferSetWrite(1);
  DrawSetCulling(1);
  if (gBatched) {
    BatchDraw();
    DrawSetBlend(BLEND_ALPHA, 255);
    return;
  }
  const int maxX = MaxX(), maxY = MaxY(), maxZ = MaxZ();
  for (int x = 0; x <= maxX; x++) {
    for (int z = 0; z <= maxZ; z++) {
      for (int y = 0; y <= maxY; y++) {
        if (BlockMap.shape[x][y][z] == SHAPE_EMPTY) continue;
        if (!WorldPosOnScreen((x + 0.5f) * MAP_CELL_X, (y + 0.5f) * MAP_CELL_Y,
                              (z + 0.5f) * MAP_CELL_Z, 120, 120)) {
          continue;
        }
        BlockCellDraw(x, y, z);
      }
    }
  }
  DrawSetBlend(BLEND_ALPHA, 255);
}

void BlockMapDrawInvalidate() { BatchRelease(); }

void BlockMapDrawSetBatched(int on) { gBatched = on != 0; }

BlockMapDrawInfo BlockMapDrawInfoGet() { return BatchInfo(); }
