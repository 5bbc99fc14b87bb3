// The map draw from vertex buffers: the polygons of every cell, sorted by
// block image into one buffer each (a draw call an image however large the
// map), built once and kept until the map changes.
//
// What the buffers hold is watched by copies of what they were built from:
// a change of the cells, their block numbers or turns, of the keep-out
// grid, the block images or the block table builds them again; a change of
// the fog, the areas or the highlights (which only recolour faces) rewrites
// the columns it touches in place, so the map editor's highlight can follow
// the mouse every frame. Keep-out cells hold both of their blink colours one
// after the other in buffers of their own, so the blink only picks a half.
// A highlight that pulses is built every frame; its cell keeps its place in
// the buffers, folded to nothing (zero vertices), so lighting or clearing it never changes
// what a column holds. Each buffer lists the triangles of each face in the
// order the cell-by-cell road draws them, so both roads give the same
// picture.

#include <cstring>
#include <memory>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/block_map_draw.h"
#include "battle/terrain/block_map_draw_build.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"

namespace block_draw_detail {

namespace {

constexpr int kVertexBytes = static_cast<int>(sizeof(Vertex3D));

struct StatusImages {
  int topImage, sideImage;
  unsigned int topColour, sideColour;
  bool operator==(const StatusImages& o) const {
    return topImage == o.topImage && sideImage == o.sideImage && topColour == o.topColour &&
           sideColour == o.sideColour;
  }
};

// What the buffers were built from.
struct Seen {
  uint8_t shape[MAP_SIZE_X][MAP_SIZE_Y][MAP_SIZE_Z];
  uint16_t stnum[MAP_SIZE_X][MAP_SIZE_Y][MAP_SIZE_Z];
  uint8_t turn[MAP_SIZE_X][MAP_SIZE_Y][MAP_SIZE_Z];
  uint8_t highlight[MAP_SIZE_X][MAP_SIZE_Y][MAP_SIZE_Z];
  uint8_t keepout[MAP_SIZE_X][MAP_SIZE_Z];
  uint8_t visible[MAP_SIZE_X][MAP_SIZE_Z];
  uint8_t area[MAP_SIZE_X][MAP_SIZE_Z];
  int32_t images[BLOCK_IMAGES];
  int32_t maxX, maxY, maxZ;
  StatusImages status[BLOCK_STATUS_COUNT];
};

// The polygons of one block image (keep-out cells apart) in one buffer.
struct Group {
  int image = -1;
  bool keepOut = false;
  int buffer = -1;
  int capacity = 0;  // vertices the buffer holds
  int count = 0;     // vertices of one colour; a keep-out buffer holds its red ones after them
  std::vector<int> columnStart;  // the first vertex of every column, then the end
};

struct Lists {
  std::vector<Vertex3D> steady, red;
  void Clear() {
    steady.clear();
    red.clear();
  }
};

struct Cell3 {
  uint8_t x, y, z;
};

struct Batch {
  bool valid = false;
  std::unique_ptr<Seen> seen;
  std::vector<Group> groups;
  std::vector<Lists> lists;  // beside groups: what a build makes
  std::vector<Cell3> pulsing;
  int columnsZ = 1;
  int64_t fullBuilds = 0, columnUpdates = 0;
  int lastGroup = 0;
  std::vector<uint8_t> dirty;  // columns to recolour this frame
  // Pulsing faces of this frame by image.
  std::vector<int> pulseImages;
  std::vector<std::vector<Vertex3D>> pulseLists;
};

Batch gBatch;

void StatusNow(StatusImages out[BLOCK_STATUS_COUNT]) {
  for (int i = 0; i < BLOCK_STATUS_COUNT; i++) {
    const BlockStatusRecord& s = BlockStatus[i];
    out[i] = StatusImages{s.topImage, s.sideImage, s.topColour, s.sideColour};
  }
}

bool GeometrySame(const Seen& s) {
  if (s.maxX != BlockMap.maxX || s.maxY != BlockMap.maxY || s.maxZ != BlockMap.maxZ) return false;
  if (std::memcmp(s.shape, BlockMap.shape, sizeof s.shape) != 0) return false;
  if (std::memcmp(s.stnum, BlockMap.stnum, sizeof s.stnum) != 0) return false;
  if (std::memcmp(s.turn, BlockMap.turn, sizeof s.turn) != 0) return false;
  if (std::memcmp(s.keepout, BlockMap.keepout, sizeof s.keepout) != 0) return false;
  if (std::memcmp(s.images, BlockMap.images, sizeof s.images) != 0) return false;
  static StatusImages now[BLOCK_STATUS_COUNT];
  StatusNow(now);
  for (int i = 0; i < BLOCK_STATUS_COUNT; i++) {
    if (!(now[i] == s.status[i])) return false;
  }
  return true;
}

void SeenTake(Seen& s) {
  std::memcpy(s.shape, BlockMap.shape, sizeof s.shape);
  std::memcpy(s.stnum, BlockMap.stnum, sizeof s.stnum);
  std::memcpy(s.turn, BlockMap.turn, sizeof s.turn);
  std::memcpy(s.highlight, BlockMap.highlight, sizeof s.highlight);
  std::memcpy(s.keepout, BlockMap.keepout, sizeof s.keepout);
  std::memcpy(s.visible, BlockMap.visible, sizeof s.visible);
  std::memcpy(s.area, BlockMap.area, sizeof s.area);
  std::memcpy(s.images, BlockMap.images, sizeof s.images);
  s.maxX = BlockMap.maxX;
  s.maxY = BlockMap.maxY;
  s.maxZ = BlockMap.maxZ;
  StatusNow(s.status);
}

int GroupFind(int image, bool keepOut) {
  Batch& b = gBatch;
  const int n = static_cast<int>(b.groups.size());
  if (b.lastGroup < n && b.groups[b.lastGroup].image == image &&
      b.groups[b.lastGroup].keepOut == keepOut) {
    return b.lastGroup;
  }
  for (int i = 0; i < n; i++) {
    if (b.groups[i].image == image && b.groups[i].keepOut == keepOut) return b.lastGroup = i;
  }
  return -1;
}

// A new group in the middle of a build: empty up to this column.
int GroupAdd(int image, bool keepOut, int column) {
  Batch& b = gBatch;
  Group g;
  g.image = image;
  g.keepOut = keepOut;
  g.columnStart.assign(static_cast<size_t>(column) + 1, 0);
  b.groups.push_back(std::move(g));
  b.lists.emplace_back();
  return b.lastGroup = static_cast<int>(b.groups.size()) - 1;
}

void Append(std::vector<Vertex3D>& list, const BlockPolygon& p) {
  const int n = p.vertexCount == 4 ? 6 : 3;
  for (int i = 0; i < n; i++) list.push_back(p.v[p.tris[i]]);
}

const uint32_t kRed = 0xFFFF0000u;

// A polygon that covers no pixel (every vertex zero), where the pulsing
// road draws the cell.
void Fold(BlockPolygon& p) {
  for (int i = 0; i < p.vertexCount; i++) p.v[i] = Vertex3D{};
}

// The polygons of column (x, z) into the groups' lists, and its pulsing
// cells onto the pulsing list. With `create` new groups are made as needed;
// without, false when a polygon has no group.
bool ColumnBuild(int x, int z, int column, bool create) {
  Batch& b = gBatch;
  const int maxY = MaxY();
  const bool keepOut = BlockMap.keepout[x][z] != 0;
  BlockPolygon steady[BLOCK_CELL_POLYGONS_MAX], red[BLOCK_CELL_POLYGONS_MAX];
  for (int y = 0; y <= maxY; y++) {
    if (BlockMap.shape[x][y][z] == SHAPE_EMPTY) continue;
    const int kind = CellColourKind(x, y, z);
    const bool pulsing = kind == CELL_PULSING;
    if (pulsing)
      b.pulsing.push_back(
          Cell3{static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(z)});
    const uint32_t colour = FaceColorAt(x, y, z, MODE_FREE, 0);
    const int n = CellPolygons(x, y, z, colour, steady);
    // A highlighted keep-out cell shows its highlight, blinking or not.
    if (keepOut) CellPolygons(x, y, z, kind == CELL_KEEP_OUT ? kRed : colour, red);
    for (int i = 0; i < n; i++) {
      if (steady[i].image < 0) continue;
      if (pulsing) {
        Fold(steady[i]);
        if (keepOut) Fold(red[i]);
      }
      int g = GroupFind(steady[i].image, keepOut);
      if (g < 0) {
        if (!create) return false;
        g = GroupAdd(steady[i].image, keepOut, column);
      }
      Append(b.lists[g].steady, steady[i]);
      if (keepOut) Append(b.lists[g].red, red[i]);
    }
  }
  return true;
}

// Sends a group's lists into its buffer (a larger one when they have grown).
void Upload(Group& g, const Lists& l) {
  g.count = static_cast<int>(l.steady.size());
  const int total = g.count * (g.keepOut ? 2 : 1);
  if (total > g.capacity || g.buffer <= 0) {
    if (g.buffer > 0) DeviceObjectRelease(g.buffer);
    const int capacity = total + total / 4;
    g.buffer = VertexBufferCreate(capacity * kVertexBytes, DeviceVertex3DFormat(), 1);
    g.capacity = g.buffer > 0 ? capacity : 0;
  }
  if (g.buffer <= 0 || total == 0) return;
  VertexBufferUpdate(g.buffer, 0, l.steady.data(), g.count * kVertexBytes);
  if (g.keepOut)
    VertexBufferUpdate(g.buffer, g.count * kVertexBytes, l.red.data(), g.count * kVertexBytes);
}

void FullBuild() {
  Batch& b = gBatch;
  std::vector<Group> old = std::move(b.groups);
  b.groups.clear();
  b.lists.clear();
  b.pulsing.clear();
  b.lastGroup = 0;
  const int maxX = MaxX(), maxZ = MaxZ();
  b.columnsZ = maxZ + 1;
  for (int x = 0; x <= maxX; x++) {
    for (int z = 0; z <= maxZ; z++) {
      const int column = x * b.columnsZ + z;
      for (size_t g = 0; g < b.groups.size(); g++)
        b.groups[g].columnStart.push_back(static_cast<int>(b.lists[g].steady.size()));
      ColumnBuild(x, z, column, true);
    }
  }
  for (size_t g = 0; g < b.groups.size(); g++) {
    Group& group = b.groups[g];
    group.columnStart.push_back(static_cast<int>(b.lists[g].steady.size()));
    // The buffer of the same image from before, when there is one.
    for (Group& o : old) {
      if (o.buffer > 0 && o.image == group.image && o.keepOut == group.keepOut) {
        group.buffer = o.buffer;
        group.capacity = o.capacity;
        o.buffer = -1;
        break;
      }
    }
    Upload(group, b.lists[g]);
  }
  for (Group& o : old) {
    if (o.buffer > 0) DeviceObjectRelease(o.buffer);
  }
  // The lists are rebuilt from the map when needed: keep no copy of the buffers.
  b.lists.assign(b.groups.size(), Lists{});
  b.fullBuilds++;
}

// Rewrites a column whose faces only changed colour. False when what it
// builds does not fit what the buffers hold for it.
bool ColumnRecolour(int x, int z) {
  Batch& b = gBatch;
  const int column = x * b.columnsZ + z;
  for (Lists& l : b.lists) l.Clear();
  if (!ColumnBuild(x, z, column, false)) return false;
  for (size_t g = 0; g < b.groups.size(); g++) {
    const Group& group = b.groups[g];
    const int first = group.columnStart[column], n = group.columnStart[column + 1] - first;
    if (static_cast<int>(b.lists[g].steady.size()) != n) return false;
  }
  for (size_t g = 0; g < b.groups.size(); g++) {
    const Group& group = b.groups[g];
    const int first = group.columnStart[column], n = group.columnStart[column + 1] - first;
    if (n == 0 || group.buffer <= 0) continue;
    VertexBufferUpdate(group.buffer, first * kVertexBytes, b.lists[g].steady.data(),
                       n * kVertexBytes);
    if (group.keepOut) {
      VertexBufferUpdate(group.buffer, (group.count + first) * kVertexBytes, b.lists[g].red.data(),
                         n * kVertexBytes);
    }
  }
  b.columnUpdates++;
  return true;
}

// The columns whose fog, area or highlights changed: recoloured in place,
// their pulsing cells listed again. False when one of them could not be.
bool Recolour(Seen& s) {
  const bool fogSame = std::memcmp(s.visible, BlockMap.visible, sizeof s.visible) == 0;
  const bool areaSame = std::memcmp(s.area, BlockMap.area, sizeof s.area) == 0;
  const bool lightSame = std::memcmp(s.highlight, BlockMap.highlight, sizeof s.highlight) == 0;
  if (fogSame && areaSame && lightSame) return true;
  Batch& b = gBatch;
  const int maxX = MaxX(), maxY = MaxY(), maxZ = MaxZ();
  b.dirty.assign(static_cast<size_t>(MAP_SIZE_X) * MAP_SIZE_Z, 0);
  auto mark = [&](int x, int z) {
    if (x >= 0 && x <= maxX && z >= 0 && z <= maxZ)
      b.dirty[static_cast<size_t>(x) * MAP_SIZE_Z + z] = 1;
  };
  for (int x = 0; x <= maxX; x++) {
    if (!lightSame) {
      for (int y = 0; y <= maxY; y++) {
        if (std::memcmp(s.highlight[x][y], BlockMap.highlight[x][y], maxZ + 1) == 0) continue;
        for (int z = 0; z <= maxZ; z++) {
          if (s.highlight[x][y][z] != BlockMap.highlight[x][y][z]) mark(x, z);
        }
      }
    }
    if (fogSame && areaSame) continue;
    for (int z = 0; z <= maxZ; z++) {
      if (s.visible[x][z] != BlockMap.visible[x][z]) mark(x, z);
      // An area's rim lies on the faces of the columns around it too.
      if (s.area[x][z] != BlockMap.area[x][z]) {
        for (int dx = -1; dx <= 1; dx++) {
          for (int dz = -1; dz <= 1; dz++) mark(x + dx, z + dz);
        }
      }
    }
  }
  std::memcpy(s.visible, BlockMap.visible, sizeof s.visible);
  std::memcpy(s.area, BlockMap.area, sizeof s.area);
  std::memcpy(s.highlight, BlockMap.highlight, sizeof s.highlight);
  std::erase_if(b.pulsing, [&](const Cell3& c) {
    return b.dirty[static_cast<size_t>(c.x) * MAP_SIZE_Z + c.z] != 0;
  });
  for (int x = 0; x <= maxX; x++) {
    for (int z = 0; z <= maxZ; z++) {
      if (b.dirty[static_cast<size_t>(x) * MAP_SIZE_Z + z] && !ColumnRecolour(x, z)) return false;
    }
  }
  return true;
}

void PulsingDraw() {
  Batch& b = gBatch;
  if (b.pulsing.empty()) return;
  // Handles are looked up again every frame: an image may have been loaded again.
  b.pulseImages.clear();
  for (std::vector<Vertex3D>& l : b.pulseLists) l.clear();
  BlockPolygon polygons[BLOCK_CELL_POLYGONS_MAX];
  for (const Cell3& c : b.pulsing) {
    const uint32_t colour = FaceColorAt(c.x, c.y, c.z, BattleState.mode, BattleState.frame);
    const int n = CellPolygons(c.x, c.y, c.z, colour, polygons);
    for (int i = 0; i < n; i++) {
      if (polygons[i].image < 0) continue;
      size_t k = 0;
      while (k < b.pulseImages.size() && b.pulseImages[k] != polygons[i].image) k++;
      if (k == b.pulseImages.size()) {
        b.pulseImages.push_back(polygons[i].image);
        if (b.pulseLists.size() < b.pulseImages.size()) b.pulseLists.emplace_back();
      }
      Append(b.pulseLists[k], polygons[i]);
    }
  }
  for (size_t k = 0; k < b.pulseImages.size(); k++) {
    const std::vector<Vertex3D>& l = b.pulseLists[k];
    if (!l.empty()) TrianglesDraw3D(l.data(), static_cast<int>(l.size() / 3), b.pulseImages[k], 0);
  }
}

}  // namespace

void BatchDraw() {
  Batch& b = gBatch;
  if (!b.seen) b.seen = std::make_unique<Seen>();
  Seen& s = *b.seen;
  if (!b.valid || !GeometrySame(s)) {
    SeenTake(s);
    FullBuild();
    b.valid = true;
  } else if (!Recolour(s)) {
    FullBuild();
  }
  const bool red = KeepOutBlinkOn(BattleState.mode, BattleState.frame);
  for (int pass = 0; pass < 2; pass++) {
    for (const Group& g : b.groups) {
      if (g.keepOut != (pass == 1) || g.buffer <= 0 || g.count == 0) continue;
      TrianglesDraw3DBuffer(g.buffer, g.keepOut && red ? g.count : 0, g.count / 3, g.image, 0);
    }
  }
  PulsingDraw();
}

void BatchRelease() {
  Batch& b = gBatch;
  for (Group& g : b.groups) {
    if (g.buffer > 0) DeviceObjectRelease(g.buffer);
  }
  b.groups.clear();
  b.lists.clear();
  b.pulsing.clear();
  b.pulseImages.clear();
  b.pulseLists.clear();
  b.valid = false;
}

BlockMapDrawInfo BatchInfo() {
  const Batch& b = gBatch;
  BlockMapDrawInfo info{};
  for (const Group& g : b.groups) {
    info.groups++;
    info.keepOutGroups += g.keepOut ? 1 : 0;
    info.triangles += g.count / 3;
  }
  info.pulsingCells = static_cast<int>(b.pulsing.size());
  info.fullBuilds = b.fullBuilds;
  info.columnUpdates = b.columnUpdates;
  return info;
}

}  // namespace block_draw_detail
