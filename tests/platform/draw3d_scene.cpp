/*
 * Builds vertices and scenes for the 3D frame tests. Scene3DReset returns the device, draw and
 * camera state to their defaults and sets a zero camera view. V and FacingQuad make single
 * vertices and eye-facing squares. Scene3DBlocks draws three textured blocks from a fixed camera,
 * either face by face with indexed draws or gathered into one vertex buffer per image, then
 * restores the opaque blend and flushes.
 */
#include "tests/platform/draw3d_scene.h"

#include <cstdint>

#include "platform/device3d.h"
#include "platform/graphics.h"
#include "platform/src/device3d_internal.h"

void Scene3DReset() {
  DeviceResetState();
  Draw3DStateReset();
  CameraStateReset();
  CameraSetView(0, 0, 0, 0, 0, 0);
}

Vertex3D V(float x, float y, float z, uint32_t diffuse, uint32_t specular, float u, float v) {
  Vertex3D r{};
  r.pos = Vec3{x, y, z};
  r.norm = Vec3{0, 0, -1};
  // The packed colours are split lowest byte first, so bits 0 to 7 land in dif[0] and spc[0].
  for (int i = 0; i < 4; i++) {
    r.dif[i] = static_cast<uint8_t>(diffuse >> (8 * i));
    r.spc[i] = static_cast<uint8_t>(specular >> (8 * i));
  }
  r.u = u;
  r.v = v;
  return r;
}

std::vector<Vertex3D> FacingQuad(Vec3 c, float h, uint32_t diffuse, uint32_t specular) {
  const Vertex3D tl = V(c.x - h, c.y + h, c.z, diffuse, specular, 0, 0);
  const Vertex3D tr = V(c.x + h, c.y + h, c.z, diffuse, specular, 1, 0);
  const Vertex3D br = V(c.x + h, c.y - h, c.z, diffuse, specular, 1, 1);
  const Vertex3D bl = V(c.x - h, c.y - h, c.z, diffuse, specular, 0, 1);
  // Both triangles share the top-left to bottom-right diagonal; for example, a centre of (0, 0,
  // 200) and a half of 100 give corners at x and y of plus or minus 100, all at z 200.
  return {tl, tr, br, tl, br, bl};
}

namespace {

// One face of cell (x, y, z): corners, normal, u and v, the two triangles.
struct Face {
  // These are unit offsets within a cell; Scene3DBlocks adds the cell and scales them.
  float corner[4][3];  // 0 or 1 per axis of the cell
  float normal[3];
  float uv[4][2];
  // These are indices into corner, two triangles of three; both index orders used below share the
  // diagonal from corner 0 to corner 2.
  uint16_t tris[6];
};

const Face kFaces[] = {
    // top, +x, -x, +z, -z (the bottom and the far sides are hidden)
    {{{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}},
     {0, 1, 0},
     {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
     {0, 3, 2, 2, 1, 0}},
    {{{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}},
     {1, 0, 0},
     {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
     {0, 3, 2, 2, 1, 0}},
    {{{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}},
     {-1, 0, 0},
     {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
     {0, 1, 2, 2, 3, 0}},
    {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
     {0, 0, 1},
     {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
     {0, 1, 2, 2, 3, 0}},
    {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
     {0, 0, -1},
     {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
     {0, 3, 2, 2, 1, 0}},
};

int Checker(uint32_t a, uint32_t b) {
  uint32_t px[64];
  // Column i % 8 and row i / 8, each halved, make 2 x 2-pixel squares that alternate; i 0 gives b
  // and i 2 (column 2) gives a.
  for (int i = 0; i < 64; i++) px[i] = ((i % 8) / 2 + (i / 8) / 2) % 2 ? a : b;
  return ImageFromPixels(8, 8, px);
}

}  // namespace

void Scene3DBlocks(bool fromBuffer) {
  // Both 8 x 8 images are made anew on each call and deleted at its end.
  const int top = Checker(0xFF60A040u, 0xFF408030u), side = Checker(0xFF907050u, 0xFF705040u);
  DrawSetBlend(BLEND_ALPHA, 255);
  LightingSet(1);
  ZBufferSetUse(1);
  ZBufferSetWrite(1);
  DrawSetCulling(1);
  CameraSetView(400, 1000, -900, 0.7f, 0.0f, 0.0f);
  LightSetDirectional(0.3f, -0.8f, 0.5f);
  // Cells are x, y, z in cell units; the scaling below makes cell {1, 0, 1} span x 200..400, y
  // 0..100 and z 200..400.
  const int cells[3][3] = {{1, 0, 1}, {2, 0, 1}, {1, 1, 2}};
  const uint32_t colour = ColorToVertex(200, 200, 200, 255);
  // From a buffer: the triangles of each image in the order they are drawn one by one.
  std::vector<Vertex3D> listed[2];
  for (const auto& c : cells) {
    for (const Face& f : kFaces) {
      Vertex3D v[4] = {};
      for (int k = 0; k < 4; k++) {
        v[k].pos = Vec3{(c[0] + f.corner[k][0]) * 200, (c[1] + f.corner[k][1]) * 100,
                        (c[2] + f.corner[k][2]) * 200};
        v[k].norm = Vec3{f.normal[0], f.normal[1], f.normal[2]};
        for (int i = 0; i < 4; i++) v[k].dif[i] = static_cast<uint8_t>(colour >> (8 * i));
        v[k].u = f.uv[k][0];
        v[k].v = f.uv[k][1];
      }
      // Only the top face has a positive y normal, so the four side faces all use the side image.
      const bool isTop = f.normal[1] > 0;
      if (fromBuffer) {
        // Expanding the indices keeps the same triangles in the same order as the indexed draws.
        for (uint16_t i : f.tris) listed[isTop ? 0 : 1].push_back(v[i]);
      } else {
        IndexedTrianglesDraw3D(v, 4, f.tris, 2, isTop ? top : side, 0);
      }
    }
  }
  // A value of -1 marks no buffer; the release below skips it, so the face-by-face path releases
  // nothing.
  int buffers[2] = {-1, -1};
  for (int i = 0; fromBuffer && i < 2; i++) {
    const int bytes = static_cast<int>(listed[i].size() * sizeof(Vertex3D));
    buffers[i] = VertexBufferCreate(bytes, DeviceVertex3DFormat(), 0);
    VertexBufferUpdate(buffers[i], 0, listed[i].data(), bytes);
    // The triangle count is the number of listed vertices divided by three.
    TrianglesDraw3DBuffer(buffers[i], 0, static_cast<int>(listed[i].size() / 3),
                          i == 0 ? top : side, 0);
  }
  DrawSetBlend(BLEND_NONE, 255);
  // This flushes queued draws before the buffers and images are released.
  DrawBatchFlush();
  for (int b : buffers) {
    if (b > 0) DeviceObjectRelease(b);
  }
  ImageDelete(top);
  ImageDelete(side);
}
