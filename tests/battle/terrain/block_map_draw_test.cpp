// The block map's polygons and colours without a drawing context: which
// faces and side pieces each shape gives beside its neighbours, that every
// slope surface drawn is the one the terrain measures, face colours,
// texture turns and area rims, damaged block numbers, and what the
// buffered road keeps, rebuilds and draws.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/block_map_draw.h"
#include "platform/device3d.h"
#include "platform/device3d_record.h"
#include "platform/draw3d.h"
#include "platform/draw_record.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

// Colour triple with == and << so that EXPECT_EQ can compare colours and print mismatches.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) {
  return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Takes the red, green and blue bytes out of an 0xAARRGGBB word and drops alpha.
Rgb Of(uint32_t argb) {
  return Rgb{static_cast<int>(argb >> 16 & 255), static_cast<int>(argb >> 8 & 255),
             static_cast<int>(argb & 255)};
}
// The vertex colour bytes run blue, green, red, so index 2 is red and the order is reversed here.
Rgb Diffuse(const Vertex3D& v) { return Rgb{v.dif[2], v.dif[1], v.dif[0]}; }
Rgb Specular(const Vertex3D& v) { return Rgb{v.spc[2], v.spc[1], v.spc[0]}; }

Vec3 Sub(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
// Cross product of two edges, used by the winding test to get the normal that the vertex order
// implies.
Vec3 Cross(Vec3 a, Vec3 b) {
  return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Block 1: top image 1 and side image 2, top grey 180, side grey 90.
class BlockDrawTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    // The whole block table is saved before row 1 is changed, and TearDown copies it back; row 1
    // becomes block 1 with images 1 and 2.
    std::memcpy(saved_, BlockStatus, sizeof saved_);
    BlockStatusRowSet(1, GROUND_EARTH, 1, 2);
    BlockStatus[1].topColour = ColorToVertex(180, 180, 180, 255);
    BlockStatus[1].sideColour = ColorToVertex(90, 90, 90, 255);
    // Drops any draw buffers left from earlier work, so the first draw of a test builds from this
    // map.
    BlockMapDrawInvalidate();
  }
  void TearDown() override {
    // The buffers are dropped first, then the images made by Images are freed, then the block
    // table is restored.
    BlockMapDrawInvalidate();
    for (int h : images_) ImageDelete(h);
    std::memcpy(BlockStatus, saved_, sizeof saved_);
    BattleWorldTest::TearDown();
  }
  // Real images for block images 1 and 2 (after the map is built: a new map drops its images).
  void Images() {
    for (int n : {1, 2}) {
      // Sixteen pixels for a 4 x 4 picture of a single colour: green-ish for image 1, brown for
      // image 2.
      std::vector<uint32_t> px(16, n == 1 ? 0xFF40A040u : 0xFF806040u);
      BlockMap.images[n] = ImageFromPixels(4, 4, px.data());
      images_.push_back(BlockMap.images[n]);
    }
  }
  static std::vector<BlockPolygon> Polygons(int x, int y, int z) {
    BlockPolygon p[BLOCK_CELL_POLYGONS_MAX];
    // BlockCellPolygons fills at most BLOCK_CELL_POLYGONS_MAX polygons and returns how many; the
    // count bounds the copy.
    const int n = BlockCellPolygons(x, y, z, p);
    return std::vector<BlockPolygon>(p, p + n);
  }
  // The facing of each polygon: its normal's axis as "+x", "-y" ..., or "slope".
  static std::vector<std::string> Facings(const std::vector<BlockPolygon>& polygons) {
    std::vector<std::string> out;
    for (const BlockPolygon& p : polygons) {
      // Only the first vertex's normal is read, so each polygon gets one label. Triangles are
      // "piece" and quads are "face".
      const Vec3 n = p.v[0].norm;
      std::string f = p.vertexCount == 3 ? "piece" : "face";
      // A quad with a y normal counts as +y or -y only when corners 0 and 2 are level; any tilted
      // normal falls through to "slope".
      if (n.x != 0 && n.y == 0 && n.z == 0) f += n.x > 0 ? " +x" : " -x";
      else if (n.y != 0 && n.x == 0 && n.z == 0 && p.vertexCount == 4 &&
               (p.v[0].pos.y == p.v[2].pos.y))
        f += n.y > 0 ? " +y" : " -y";
      else if (n.z != 0 && n.x == 0 && n.y == 0) f += n.z > 0 ? " +z" : " -z";
      else f += " slope";
      out.push_back(f);
    }
    return out;
  }
  BlockStatusRecord saved_[BLOCK_STATUS_COUNT];
  std::vector<int> images_;
};

using V = std::vector<std::string>;

TEST_F(BlockDrawTest, CubesShowOnlyTheFacesTowardEmptyCellsInsideTheMap) {
  struct Case {
    const char* what;
    void (*build)();
    int x, y, z;
    V facings;
  };
  // Faces show only toward empty cells inside the map: the ground row shows no -y face and the top
  // row no +y face. A cube at the corner (0, 0, 8) shows neither -x nor +z, because those sides
  // lie off the map.
  const Case cases[] = {
      {"a lone cube on the ground row", [] { MapBuilder(8, 2, 8).Cell(4, 0, 4, SHAPE_CUBE, 1); }, 4,
       0, 4, V{"face +y", "face +x", "face -x", "face +z", "face -z"}},
      {"a floating cube", [] { MapBuilder(8, 2, 8).Cell(4, 1, 4, SHAPE_CUBE, 1); }, 4, 1, 4,
       V{"face +y", "face -y", "face +x", "face -x", "face +z", "face -z"}},
      {"the left one of two side by side",
       [] { MapBuilder(8, 2, 8).Cell(4, 0, 4, SHAPE_CUBE, 1).Cell(5, 0, 4, SHAPE_CUBE, 1); }, 4, 0,
       4, V{"face +y", "face -x", "face +z", "face -z"}},
      {"the right one of two side by side",
       [] { MapBuilder(8, 2, 8).Cell(4, 0, 4, SHAPE_CUBE, 1).Cell(5, 0, 4, SHAPE_CUBE, 1); }, 5, 0,
       4, V{"face +y", "face +x", "face +z", "face -z"}},
      {"a cube in the top row", [] { MapBuilder(8, 2, 8).Cell(4, 2, 4, SHAPE_CUBE, 1); }, 4, 2, 4,
       V{"face -y", "face +x", "face -x", "face +z", "face -z"}},
      {"a cube in the map's corner", [] { MapBuilder(8, 2, 8).Cell(0, 0, 8, SHAPE_CUBE, 1); }, 0, 0,
       8, V{"face +y", "face +x", "face -z"}},
      {"a cube on the -x side of a ramp",
       [] {
         // The ramp at +x hides the cube's +x face just as a cube would.
         MapBuilder(8, 2, 8).Cell(4, 0, 4, SHAPE_CUBE, 1).Ramp(5, 0, 4, SLOPE_RISE_MINUS_Z, 1);
       },
       4, 0, 4, V{"face +y", "face -x", "face +z", "face -z"}},
      {"a cube beside invisible solids and a damaged code",
       [] {
         // The hidden solids and the neighbour with shape 40 each hide the face toward them, so
         // only +y, +z and -z are left.
         MapBuilder(8, 2, 8)
             .Cell(4, 0, 4, SHAPE_CUBE, 1)
             .Cell(5, 0, 4, SHAPE_HIDDEN_A)
             .Cell(3, 0, 4, SHAPE_HIDDEN_B)
             .Cell(4, 0, 5, 40);
       },
       4, 0, 4, V{"face +y", "face +z", "face -z"}},
  };
  for (const Case& c : cases) {
    // Each build replaces the whole map, so no case depends on the one before.
    c.build();
    EXPECT_EQ(Facings(Polygons(c.x, c.y, c.z)), c.facings) << c.what;
  }
}

TEST_F(BlockDrawTest, SlopesDrawTheirSideAgainstWhatLiesBeside) {
  // A ramp rising toward -z: its -x and +x sides fall from the top at z0 to the bottom at z1.
  struct Case {
    const char* what;
    int left, right;  // shapes at -x and +x of the ramp
    V facings;
  };
  const Case cases[] = {
      {"open on both sides: the walls below the slope, facing out", SHAPE_EMPTY, SHAPE_EMPTY,
       V{"face slope", "piece -x", "piece +x"}},
      {"a cube at -x: the part of its face above the slope, facing +x", SHAPE_CUBE, SHAPE_EMPTY,
       V{"face slope", "piece +x", "piece +x"}},
      {"the same ramp on both sides: nothing", SLOPE_RISE_MINUS_Z, SLOPE_RISE_MINUS_Z,
       V{"face slope"}},
      {"corners that share the profile: nothing", SLOPE_OUTER_HIGH_PX_MZ, SLOPE_OUTER_HIGH_MX_MZ,
       V{"face slope"}},
      {"another slope or an invisible solid: the walls", SLOPE_RISE_PLUS_Z, SHAPE_HIDDEN_A,
       V{"face slope", "piece -x", "piece +x"}},
  };
  for (const Case& c : cases) {
    MapBuilder(8, 2, 8)
        .Ramp(4, 0, 4, SLOPE_RISE_MINUS_Z, 1)
        .Cell(3, 0, 4, c.left, 1)
        .Cell(5, 0, 4, c.right, 1);
    // The ramp is at (4, 0, 4), so its cell spans x 800..1000 and y 0..100.
    const std::vector<BlockPolygon> p = Polygons(4, 0, 4);
    ASSERT_EQ(Facings(p), c.facings) << c.what;
    for (const BlockPolygon& piece : p) {
      if (piece.vertexCount != 3) continue;
      EXPECT_EQ(piece.image, BlockImageGet(2)) << "side pieces show the side image";
      // The wall lies below the profile, the cube piece above it.
      float top = 0;
      for (int k = 0; k < 3; k++) top += piece.v[k].pos.y;
      // The cube's face toward the ramp lies in the plane x = 800, the ramp cell's -x edge.
      const bool cubePiece = c.left == SHAPE_CUBE && piece.v[0].pos.x == 800.0f;
      EXPECT_EQ(top, cubePiece ? 200.0f : 100.0f) << c.what;
    }
  }
  // At the map's edge there is nothing to draw against.
  MapBuilder(8, 2, 8).Ramp(0, 0, 4, SLOPE_RISE_MINUS_Z, 1);
  // At x = 0 the -x side lies off the map, so only the +x piece is drawn.
  EXPECT_EQ(Facings(Polygons(0, 0, 4)), (V{"face slope", "piece +x"}));
}

// Every triangle drawn faces the way its normal points (so counter-clockwise
// culling keeps the side that is meant to be seen), for every face and
// piece of every shape beside both kinds of neighbour.
TEST_F(BlockDrawTest, EveryTriangleIsWoundTowardItsNormal) {
  // Every shape from the cube to the last slope, with empty cells and then cubes on all four
  // sides, in row 1 so that the bottom face can appear too.
  for (int shape = SHAPE_CUBE; shape <= SHAPE_SLOPE_LAST; shape++) {
    for (int beside : {SHAPE_EMPTY, SHAPE_CUBE}) {
      MapBuilder b(8, 2, 8);
      b.Cell(4, 1, 4, shape, 1);
      for (int d : {-1, 1}) b.Cell(4 + d, 1, 4, beside, 1).Cell(4, 1, 4 + d, beside, 1);
      const std::vector<BlockPolygon> polygons = Polygons(4, 1, 4);
      EXPECT_FALSE(polygons.empty()) << shape;
      for (const BlockPolygon& p : polygons) {
        // A quad draws two triangles and a triangle one, each as three indices into v through
        // tris.
        for (int t = 0; t < (p.vertexCount == 4 ? 2 : 1); t++) {
          const Vertex3D& a = p.v[p.tris[3 * t]];
          const Vertex3D& bb = p.v[p.tris[3 * t + 1]];
          const Vertex3D& c = p.v[p.tris[3 * t + 2]];
          const Vec3 n = Cross(Sub(bb.pos, a.pos), Sub(c.pos, a.pos));
          // A positive dot product means that the corner order gives the same normal as the one
          // the vertices carry.
          EXPECT_GT(Dot(n, a.norm), 0.0f)
              << "shape " << shape << " beside " << beside << " triangle " << t;
        }
      }
    }
  }
}

TEST_F(BlockDrawTest, EverySlopeTriangleLiesOnTheSurfaceTheTerrainMeasures) {
  for (int shape = SHAPE_RAMP_FIRST; shape <= SHAPE_SLOPE_LAST; shape++) {
    MapBuilder(8, 2, 8).Cell(3, 1, 5, shape, 1);
    const std::vector<BlockPolygon> p = Polygons(3, 1, 5);
    ASSERT_FALSE(p.empty());
    // For every slope shape the surface is the first polygon and is a quad; the later polygons are
    // side pieces.
    const BlockPolygon& face = p[0];
    ASSERT_EQ(face.vertexCount, 4);
    for (int t = 0; t < 2; t++) {
      const Vec3 a = face.v[face.tris[3 * t]].pos, b = face.v[face.tris[3 * t + 1]].pos,
                 c = face.v[face.tris[3 * t + 2]].pos;
      // The corners, the middle and points near each corner of the triangle.
      const float weights[][3] = {
          {1, 0, 0},          {0, 1, 0},          {0, 0, 1},         {1.0f / 3, 1.0f / 3, 1.0f / 3},
          {0.8f, 0.1f, 0.1f}, {0.1f, 0.8f, 0.1f}, {0.1f, 0.1f, 0.8f}};
      for (const auto& w : weights) {
        // A weighted mix of the three corners is a point on the triangle; its height must match
        // the terrain's slope height at that x, z within 0.01.
        const Vec3 q{w[0] * a.x + w[1] * b.x + w[2] * c.x, w[0] * a.y + w[1] * b.y + w[2] * c.y,
                     w[0] * a.z + w[1] * b.z + w[2] * c.z};
        EXPECT_NEAR(q.y, BlockSlopeHeight(q.x, q.y, q.z, 3, 1, 5), 0.01f)
            << "shape " << shape << " triangle " << t << " at " << q.x << ", " << q.z;
      }
    }
  }
}

TEST_F(BlockDrawTest, FaceColoursShowHighlightsKeepOutAndFog) {
  // A floor of block 1 on row 0, a keep-out column at (2, 2), and column (3, 3) in the fog.
  MapBuilder(8, 2, 8).Floor(1).KeepOut(2, 2);
  BlockMap.visible[3][3] = 0;
  struct Case {
    const char* what;
    int highlight, mode, frame, x, z;
    Rgb colour;
  };
  // A plain top is 200 grey and fog halves it to 100. Highlights 2..7 tint by frame, and highlight
  // 4 pulses (125 at frame 0, 0 at 25, 75 at 60). Keep-out is red in target, build-site and editor
  // modes; in mode 4 it blinks, red in frames 0..29 and at 40 but grey in 30..39. A highlight
  // beats the keep-out red and the fog.
  const Case cases[] = {
      {"plain and seen", 0, MODE_FREE, 0, 1, 1, {200, 200, 200}},
      {"in the fog", 0, MODE_FREE, 0, 3, 3, {100, 100, 100}},
      {"highlight 1", 1, MODE_FREE, 7, 1, 1, {100, 100, 100}},
      {"highlight 2 at frame 10", 2, MODE_FREE, 10, 1, 1, {255, 75, 75}},
      {"highlight 3 at frame 10", 3, MODE_FREE, 10, 1, 1, {75, 255, 75}},
      {"highlight 4 at frame 0", 4, MODE_FREE, 0, 1, 1, {125, 125, 255}},
      {"highlight 4 at frame 25", 4, MODE_FREE, 25, 1, 1, {0, 0, 255}},
      {"highlight 4 at frame 60", 4, MODE_FREE, 60, 1, 1, {75, 75, 255}},
      {"highlight 5 at frame 10", 5, MODE_FREE, 10, 1, 1, {75, 255, 255}},
      {"highlight 6 at frame 10", 6, MODE_FREE, 10, 1, 1, {255, 75, 255}},
      {"highlight 7 at frame 10", 7, MODE_FREE, 10, 1, 1, {255, 255, 75}},
      {"highlight 8", 8, MODE_FREE, 0, 1, 1, {255, 255, 255}},
      {"highlight 200", 200, MODE_FREE, 0, 3, 3, {255, 255, 255}},
      {"keep-out in mode 4, frame 0", 0, MODE_SPECIAL_TARGET, 0, 2, 2, {255, 0, 0}},
      {"keep-out in mode 4, frame 29", 0, MODE_SPECIAL_TARGET, 29, 2, 2, {255, 0, 0}},
      {"keep-out in mode 4, frame 30", 0, MODE_SPECIAL_TARGET, 30, 2, 2, {200, 200, 200}},
      {"keep-out in mode 4, frame 39", 0, MODE_SPECIAL_TARGET, 39, 2, 2, {200, 200, 200}},
      {"keep-out in mode 4, frame 40", 0, MODE_SPECIAL_TARGET, 40, 2, 2, {255, 0, 0}},
      {"keep-out in mode 3", 0, MODE_TARGET, 5, 2, 2, {255, 0, 0}},
      {"keep-out in mode 5", 0, MODE_BUILD_SITE, 5, 2, 2, {255, 0, 0}},
      {"keep-out in the editor", 0, MODE_EDITOR, 5, 2, 2, {255, 0, 0}},
      {"keep-out in the free battle", 0, MODE_FREE, 5, 2, 2, {200, 200, 200}},
      {"keep-out in direct control", 0, MODE_OPERATION, 5, 2, 2, {200, 200, 200}},
      {"a highlighted keep-out cell", 1, MODE_TARGET, 5, 2, 2, {100, 100, 100}},
  };
  for (const Case& c : cases) {
    // The highlight is set for the case and cleared after it, so it never carries into the next
    // case.
    BlockMap.highlight[c.x][0][c.z] = static_cast<uint8_t>(c.highlight);
    BattleState.mode = c.mode;
    BattleState.frame = c.frame;
    EXPECT_EQ(Of(BlockFaceColor(c.x, 0, c.z)), c.colour) << c.what;
    // Alpha is 255 for every case.
    EXPECT_EQ(BlockFaceColor(c.x, 0, c.z) >> 24, 255u);
    BlockMap.highlight[c.x][0][c.z] = 0;
  }
  // Every face and piece of the cell takes the colour; the specular is the block's.
  BattleState.mode = MODE_FREE;
  // A cube with a ramp on top of it, in a fogged column, so every face of both cells must take the
  // fog's 100 grey.
  MapBuilder(8, 2, 8).Cell(4, 0, 4, SHAPE_CUBE, 1).Ramp(4, 1, 4, SLOPE_RISE_PLUS_X, 1);
  BlockMap.visible[4][4] = 0;
  for (int y : {0, 1}) {
    for (const BlockPolygon& p : Polygons(4, y, 4)) {
      // Any quad whose normal has a y part counts as a top, the ramp's slope included; tops carry
      // the table's top colour 180 as specular and other polygons the side colour 90.
      const bool top = p.vertexCount == 4 && p.v[0].norm.y != 0;
      for (int k = 0; k < p.vertexCount; k++) {
        EXPECT_EQ(Diffuse(p.v[k]), (Rgb{100, 100, 100}));
        EXPECT_EQ(Specular(p.v[k]), top ? (Rgb{180, 180, 180}) : (Rgb{90, 90, 90}));
        EXPECT_EQ(p.v[k].su, 0.0f);
        EXPECT_EQ(p.v[k].sv, 0.0f);
      }
    }
  }
}

TEST_F(BlockDrawTest, TexturesTurnAQuarterAPerTurn) {
  struct Case {
    int turn;
    float uv[4][2];  // c0..c3
  };
  const Case cases[] = {
      {0, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}}, {1, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
      {2, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}}, {3, {{1, 1}, {1, 0}, {0, 0}, {0, 1}}},
      {5, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
  };
  for (const Case& c : cases) {
    Vertex3D face[4] = {};
    BlockFaceUvTurn(c.turn, face);
    for (int k = 0; k < 4; k++) {
      EXPECT_EQ(face[k].u, c.uv[k][0]) << "turn " << c.turn << " corner " << k;
      EXPECT_EQ(face[k].v, c.uv[k][1]) << "turn " << c.turn << " corner " << k;
    }
  }
  // The top and bottom faces and the slopes follow the cell's turn; the sides do not.
  MapBuilder(8, 2, 8).Cell(4, 1, 4, SHAPE_CUBE, 1, 1).Cell(2, 0, 2, SLOPE_INNER_LOW_MX_PZ, 1, 7);
  for (const BlockPolygon& p : Polygons(4, 1, 4)) {
    // Side faces ignore the turn: on row 1 the bottom edge is at y 100 and takes v = 1.
    if (p.v[0].norm.y == 0) {
      EXPECT_EQ(p.v[0].v, p.v[0].pos.y == 100.0f ? 1.0f : 0.0f) << "v = 1 along the bottom edge";
      continue;
    }
    // On the top and bottom faces, turn 1 puts (0, 0) at c0 and (0, 1) at c1, as in the turn
    // table.
    EXPECT_EQ(p.v[1].u, 0.0f);
    EXPECT_EQ(p.v[1].v, 1.0f);
    EXPECT_EQ(p.v[0].u, 0.0f);
    EXPECT_EQ(p.v[0].v, 0.0f);
  }
  const BlockPolygon slope = Polygons(2, 0, 2)[0];
  // The slope's c3 gets (0, 1), which is turn 3's c3.
  EXPECT_EQ(slope.v[3].u, 0.0f);
  EXPECT_EQ(slope.v[3].v, 1.0f);
}

TEST_F(BlockDrawTest, AreaRimsColourTheCornersOnTheBorder) {
  struct Case {
    const char* what;
    int area;               // of column (4, 4)
    int dx, dz, neighbour;  // one other column of a different area
    bool rim[4];            // c0..c3
    Rgb colour;
  };
  // Corners c0..c3 lie at -x -z, +x -z, +x +z and -x +z. A column that differs on one side rims
  // the two corners on that side; a diagonal one rims only the corner they share. Area 1 rims
  // blue, 2 red, 3 green and any other nonzero value white; area 0 draws no rim.
  const Case cases[] = {
      {"own area beside none at -x", 1, -1, 0, 0, {true, false, false, true}, {0, 0, 255}},
      {"enemy area beside own at +x", 2, 1, 0, 1, {false, true, true, false}, {255, 0, 0}},
      {"neutral beside none at -z", 3, 0, -1, 0, {true, true, false, false}, {0, 255, 0}},
      {"an odd side beside none at +z", 9, 0, 1, 0, {false, false, true, true}, {255, 255, 255}},
      {"only the diagonal at -x -z differs",
       1,
       -1,
       -1,
       0,
       {true, false, false, false},
       {0, 0, 255}},
      {"only the diagonal at +x +z differs", 1, 1, 1, 2, {false, false, true, false}, {0, 0, 255}},
      {"no area: no rim", 0, -1, 0, 1, {false, false, false, false}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    MapBuilder(8, 2, 8).Floor(1);
    for (int x = 0; x <= 8; x++)
      for (int z = 0; z <= 8; z++) BlockMap.area[x][z] = static_cast<uint8_t>(c.area);
    BlockMap.area[4 + c.dx][4 + c.dz] = static_cast<uint8_t>(c.neighbour);
    // Polygon 0 of a ground-row cube is its top face.
    const BlockPolygon top = Polygons(4, 0, 4)[0];
    for (int k = 0; k < 4; k++) {
      EXPECT_EQ(Diffuse(top.v[k]), c.rim[k] ? c.colour : (Rgb{200, 200, 200}))
          << c.what << " corner " << k;
    }
  }
  // Columns beyond the map's edge are not compared; side faces never take a rim.
  MapBuilder(8, 2, 8).Cell(0, 0, 0, SHAPE_CUBE, 1);
  BlockMap.area[0][0] = 1;
  // Corner 0 of the corner cube's top touches only off-map columns and stays plain; corners 1..3
  // border columns of area 0 inside the map and turn blue.
  for (const BlockPolygon& p : Polygons(0, 0, 0)) {
    for (int k = 0; k < p.vertexCount; k++) {
      const bool onTop = p.v[0].norm.y > 0;
      EXPECT_EQ(Diffuse(p.v[k]),
                onTop && (k == 1 || k == 2 || k == 3) ? (Rgb{0, 0, 255}) : (Rgb{200, 200, 200}))
          << "corner " << k << (onTop ? " of the top" : " of a side");
    }
  }
}

TEST_F(BlockDrawTest, DamagedBlockNumbersAndImageNumbersDrawNothing) {
  MapBuilder(8, 2, 8)
      .Cell(4, 0, 4, SHAPE_CUBE, 1)
      .Cell(6, 0, 6, SHAPE_CUBE, 2)
      .Cell(2, 0, 2, SHAPE_CUBE, 3);
  Images();
  // Block number 600 has no table row, so the cell gives no polygons at all.
  BlockMap.stnum[4][0][4] = 600;  // no such row
  // Row 2 gets images 9999 and -3; its cell still gives polygons, but each with image -1.
  BlockStatusRowSet(2, GROUND_EARTH, 9999, -3);
  BlockStatusRowSet(3, GROUND_EARTH, 1, 2);
  EXPECT_TRUE(Polygons(4, 0, 4).empty());
  for (const BlockPolygon& p : Polygons(6, 0, 6)) EXPECT_EQ(p.image, -1);
  // Cells outside the map give nothing.
  EXPECT_EQ(Polygons(-1, 0, 0).size(), 0u);
  EXPECT_EQ(Polygons(0, 0, 200).size(), 0u);
  // Drawn: only the cell whose images are there.
  for (int batched : {0, 1}) {
    BlockMapDrawSetBatched(batched);
    CameraSetNearFar(20, 6000);
    CameraSetView(900, 1500, -400, 0.9f, 0, 0);
    DrawRecordStart();
    BlockMapDraw();
    DrawRecordStop();
    int triangles = 0;
    for (const DrawCall& c : DrawRecordCalls()) {
      EXPECT_TRUE(c.handle == BlockMap.images[1] || c.handle == BlockMap.images[2])
          << c.name << " " << c.handle;
      if (c.name == "IndexedTrianglesDraw3D") triangles += static_cast<int>(c.args[1]);
      if (c.name == "TrianglesDraw3D") triangles += static_cast<int>(c.args[0]);
      if (c.name == "TrianglesDraw3DBuffer") triangles += static_cast<int>(c.args[2]);
    }
    // Only the cube at (2, 0, 2) draws: five faces of two triangles, with no bottom on the ground
    // row.
    EXPECT_EQ(triangles, 5 * 2) << "the five faces of the cube at (2, 0, 2), batched " << batched;
  }
  // The batched road is switched back on after the loop.
  BlockMapDrawSetBatched(1);
}

// The vertices a buffer holds, as the draw record names it.
std::vector<Vertex3D> BufferVertices(const DrawCall& c) {
  int bytes = 0;
  const Vertex3D* v =
      static_cast<const Vertex3D*>(DeviceBufferData(static_cast<int>(c.args[0]), &bytes));
  // A buffer call records the buffer in args[0], the first vertex in args[1] and the triangle
  // count in args[2].
  const int first = static_cast<int>(c.args[1]), count = 3 * static_cast<int>(c.args[2]);
  // A range beyond the buffer gives an empty list: first 6 with 4 triangles needs 18 vertices.
  if (!v || (first + count) * static_cast<int>(sizeof(Vertex3D)) > bytes) return {};
  return std::vector<Vertex3D>(v + first, v + first + count);
}

std::vector<DrawCall> DrawnMap() {
  DrawRecordStart();
  BlockMapDraw();
  DrawRecordStop();
  return DrawRecordCalls();
}

// The triangles of the map as the cell-by-cell road lists them, for one
// image; a pulsing cell (drawn apart every frame) folded to zero vertices,
// as the buffers keep it.
std::vector<Vertex3D> CellByCell(int image, bool keepOut) {
  std::vector<Vertex3D> out;
  BlockPolygon p[BLOCK_CELL_POLYGONS_MAX];
  // The loops run x, then z, then y, and compare byte for byte, so the buffers must list the
  // triangles in this same order.
  for (int x = 0; x <= BlockMap.maxX; x++)
    for (int z = 0; z <= BlockMap.maxZ; z++)
      for (int y = 0; y <= BlockMap.maxY; y++) {
        // Keep-out columns go to their own buffers, so each call takes only the side it is asked
        // for.
        if ((BlockMap.keepout[x][z] != 0) != keepOut) continue;
        const int n = BlockCellPolygons(x, y, z, p);
        const int h = BlockMap.highlight[x][y][z];
        for (int i = 0; i < n; i++) {
          if (p[i].image != image) continue;
          // Highlights 2..7 pulse and are drawn apart each frame; the buffers keep their places as
          // zeroed vertices, so they are zeroed here too.
          if (h >= 2 && h <= 7) {
            for (int k = 0; k < p[i].vertexCount; k++) p[i].v[k] = Vertex3D{};
          }
          // Quads give six indices and triangles three, read through tris.
          for (int k = 0; k < (p[i].vertexCount == 4 ? 6 : 3); k++)
            out.push_back(p[i].v[p[i].tris[k]]);
        }
      }
  return out;
}

bool SameVertices(const std::vector<Vertex3D>& a, const std::vector<Vertex3D>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex3D)) == 0);
}

// Each buffer drawn holds what the cell-by-cell road draws with its image
// (the keep-out buffers come last).
void ExpectBuffersHoldTheCells(const std::vector<DrawCall>& calls) {
  const int keepOut = BlockMapDrawInfoGet().keepOutGroups;
  int buffers = 0;
  for (const DrawCall& c : calls) buffers += c.name == "TrianglesDraw3DBuffer";
  int i = 0;
  for (const DrawCall& c : calls) {
    if (c.name != "TrianglesDraw3DBuffer") continue;
    // The last keepOut buffer draws belong to keep-out columns, so index i decides which side
    // CellByCell compares.
    const bool inKeepOut = i++ >= buffers - keepOut;
    EXPECT_TRUE(SameVertices(BufferVertices(c), CellByCell(c.handle, inKeepOut)))
        << c.handle << " " << inKeepOut;
  }
}

TEST_F(BlockDrawTest, TheBuffersHoldTheCellByCellTrianglesOneDrawAnImage) {
  // Heights 1 + (i + k) / 10 give rows 1..4 with slopes, and a keep-out strip crosses the map; one
  // area column and one fogged column vary the colours.
  MapBuilder(20, 4, 20)
      .Heights([](int i, int k) { return 1 + (i + k) / 10; }, true, 1)
      .KeepOutStrip(4, 0, 5, 20);
  Images();
  BlockMap.area[10][10] = 1;
  BlockMap.visible[12][3] = 0;
  BattleState.mode = MODE_TARGET;
  BattleState.frame = 35;  // the keep-out strip in its grey frames
  const std::vector<DrawCall> calls = DrawnMap();
  // With no pulsing cells everything is drawn from buffers: one per image for normal columns, then
  // one per image for keep-out.
  ASSERT_EQ(calls.size(), 4u) << "top and side images, each also in keep-out cells";
  const BlockMapDrawInfo info = BlockMapDrawInfoGet();
  EXPECT_EQ(info.groups, 4);
  EXPECT_EQ(info.keepOutGroups, 2);
  EXPECT_EQ(info.pulsingCells, 0);
  int triangles = 0;
  for (const DrawCall& c : calls) {
    ASSERT_EQ(c.name, "TrianglesDraw3DBuffer");
    triangles += static_cast<int>(c.args[2]);
    // The calls' positions in the list tell them apart: the first two are normal, the last two
    // keep-out.
    const bool keepOut = &c - calls.data() >= 2;  // drawn after the rest
    // Keep-out buffers hold both blink colours, one after the other; in the grey frames they start
    // at vertex 0.
    EXPECT_EQ(c.args[1], 0) << "grey frames draw the first half";
    EXPECT_TRUE(SameVertices(BufferVertices(c), CellByCell(c.handle, keepOut)))
        << c.handle << " " << keepOut;
  }
  EXPECT_EQ(info.triangles, triangles);
  // In the red frames the keep-out buffers draw their second half, which
  // holds the cell-by-cell triangles of those frames.
  BattleState.frame = 40;
  const std::vector<DrawCall> red = DrawnMap();
  ASSERT_EQ(red.size(), 4u);
  for (int i = 2; i < 4; i++) {
    // In the red frames the draw starts after the first half: for n triangles at vertex 3n.
    EXPECT_EQ(red[i].args[1], 3 * red[i].args[2]);
    EXPECT_TRUE(SameVertices(BufferVertices(red[i]), CellByCell(red[i].handle, true)));
  }
  // Changing frames only picks the other half, so the build count must not move.
  EXPECT_EQ(BlockMapDrawInfoGet().fullBuilds, info.fullBuilds) << "the blink builds nothing";
}

TEST_F(BlockDrawTest, BuffersAreRebuiltOnlyWhenWhatTheyShowChanges) {
  MapBuilder(12, 3, 12).Heights([](int i, int) { return 1 + i / 4; }, true, 1);
  Images();
  DrawnMap();
  BlockMapDrawInfo before = BlockMapDrawInfoGet();
  struct Case {
    const char* what;
    void (*change)();
    // Each case's change is compared with the draw just before it, so the counts are per change.
    int fullBuilds, columnUpdates;
  };
  // Fog and highlights update one column. An area updates the 3 x 3 columns whose rims it reaches,
  // or 2 x 2 at the map's corner. Turns, shapes, keep-out, images and the block table cause a full
  // rebuild. A moved pulsing highlight updates both the column it leaves and the one it lights.
  const Case cases[] = {
      {"nothing", [] {}, 0, 0},
      {"another frame and mode",
       [] {
         BattleState.frame += 7;
         BattleState.mode = MODE_TARGET;
       },
       0, 0},
      {"the fog over one column", [] { BlockMap.visible[3][4] = 0; }, 0, 1},
      {"an area of one column: its rim reaches the columns around it",
       [] { BlockMap.area[5][5] = 2; }, 0, 9},
      {"an area at the map's corner", [] { BlockMap.area[0][0] = 1; }, 0, 4},
      {"a block's turn", [] { BlockMap.turn[2][0][2] = 1; }, 1, 0},
      {"a cell", [] { BlockMap.shape[6][3][6] = SHAPE_CUBE; }, 1, 0},
      {"a highlight only recolours its column", [] { BlockMap.highlight[6][0][6] = 8; }, 0, 1},
      {"a pulsing highlight moved: the column it leaves and the one it lights",
       [] {
         BlockMap.highlight[6][0][6] = 0;
         BlockMap.highlight[2][0][3] = 4;
       },
       0, 2},
      {"a keep-out column", [] { BlockMap.keepout[1][1] = 1; }, 1, 0},
      {"a block image", [] { BlockMap.images[2] = BlockMap.images[1]; }, 1, 0},
      {"the block table", [] { BlockStatus[1].sideColour = ColorToVertex(10, 10, 10, 255); }, 1, 0},
  };
  for (const Case& c : cases) {
    c.change();
    DrawnMap();
    const BlockMapDrawInfo after = BlockMapDrawInfoGet();
    EXPECT_EQ(after.fullBuilds - before.fullBuilds, c.fullBuilds) << c.what;
    EXPECT_EQ(after.columnUpdates - before.columnUpdates, c.columnUpdates) << c.what;
    before = after;
  }
  // Recoloured columns hold what a fresh build gives, in both blink colours.
  BlockMap.visible[7][7] = 0;
  BlockMap.visible[1][1] = 0;
  BlockMap.area[1][2] = 3;
  // After the column updates the buffers must still hold exactly what a fresh cell-by-cell walk
  // gives, first in the grey frames and then in the red ones at frame 40.
  ExpectBuffersHoldTheCells(DrawnMap());
  BattleState.frame = 40;
  ExpectBuffersHoldTheCells(DrawnMap());
  // Invalidating empties the groups, and the next draw makes exactly one full build.
  BlockMapDrawInvalidate();
  EXPECT_EQ(BlockMapDrawInfoGet().groups, 0);
  DrawnMap();
  EXPECT_EQ(BlockMapDrawInfoGet().fullBuilds, before.fullBuilds + 1);
}

TEST_F(BlockDrawTest, PulsingHighlightsAreBuiltEveryFrameInTheirColour) {
  MapBuilder(8, 2, 8).Floor(1);
  Images();
  // Two cells with the pulsing highlight 4 on a 9 x 9 floor.
  BlockMap.highlight[3][0][3] = 4;
  BlockMap.highlight[5][0][3] = 4;
  const int64_t builds = BlockMapDrawInfoGet().fullBuilds;
  for (int frame : {0, 25}) {
    BattleState.frame = frame;
    const std::vector<DrawCall> calls = DrawnMap();
    ASSERT_EQ(calls.size(), 2u) << "the floor's tops, then the two pulsing tops in one draw";
    // Both pulsing tops are drawn in one call: two cells of two triangles each.
    EXPECT_EQ(calls[1].name, "TrianglesDraw3D");
    EXPECT_EQ(calls[1].args[0], 4);
    EXPECT_EQ(BlockMapDrawInfoGet().pulsingCells, 2);
    // The pulsing cells keep their places in the buffer, folded to nothing.
    EXPECT_EQ(static_cast<int>(calls[0].args[2]), 2 * 9 * 9);
  }
  // The highlight follows the mouse: the buffer is recoloured, never rebuilt.
  BlockMap.highlight[3][0][3] = BlockMap.highlight[5][0][3] = 0;
  // The highlight walks along row z = 3 one column per draw; each step only updates columns.
  for (int x = 0; x < 8; x++) {
    BlockMap.highlight[x][0][3] = 0;
    BlockMap.highlight[x + 1][0][3] = 4;
    const std::vector<DrawCall> calls = DrawnMap();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].args[0], 2) << "one pulsing top of two triangles";
    EXPECT_EQ(BlockMapDrawInfoGet().pulsingCells, 1);
  }
  // Only the first draw of this test made a full build.
  EXPECT_EQ(BlockMapDrawInfoGet().fullBuilds, builds + 1);
  BlockMap.highlight[8][0][3] = 0;
  // Once no highlight is left, only the buffer draw remains.
  EXPECT_EQ(DrawnMap().size(), 1u) << "no highlight left: the buffer alone";
}

TEST_F(BlockDrawTest, TheCellByCellRoadSkipsCellsOffScreen) {
  MapBuilder(40, 2, 40).Floor(1);
  Images();
  BlockMapDrawSetBatched(0);
  CameraSetNearFar(20, 6000);
  // Looking down at column (5, 5) from close by: the far columns lie off screen.
  CameraSetView(1100, 900, 600, 1.2f, 0, 0);
  const std::vector<DrawCall> calls = DrawnMap();
  BlockMapDrawSetBatched(1);
  EXPECT_GT(calls.size(), 4u);
  // More than four draws but fewer than a quarter of the 1681 columns show that the off-screen
  // cells were skipped; every call is indexed, as on the cell-by-cell road.
  EXPECT_LT(calls.size(), 41u * 41u / 4);
  for (const DrawCall& c : calls) EXPECT_EQ(c.name, "IndexedTrianglesDraw3D");
}

}  // namespace
