/*
 * Writes the effect test assets into a folder: thirteen images drawn in code, a plain white
 * texture and ten models built from quads. Each model has one frame named "effect" with one or two
 * glow materials and a texture named "fx.bmp". All meshes put their positions and normals on that
 * frame. Each image is a square of EFFECT_FIXTURE_IMAGE_SIZE pixels. It mixes a soft fade from the
 * centre with a per-pixel grain that depends only on the pixel's coordinates, so the same number
 * always gives the same pixels.
 */
#include "tests/battle/support/effect_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/image_write.h"

namespace {

namespace fs = std::filesystem;

constexpr float kPi = 3.14159265f;

// White diffuse, black ambient and one diffuse layer. Models 5, 8 and 9 change the blend mode
// afterwards.
Mv1MaterialDesc Glow(const char* name) {
  Mv1MaterialDesc m;
  m.name = name;
  m.diffuse = ColorF{1, 1, 1, 1};
  m.ambient = ColorF{0, 0, 0, 1};
  m.diffuseLayers = {Mv1LayerDesc{0, 0}};
  m.blendMode = 2;
  return m;
}

// One mesh on frame 0 of `material` from quads of four corners each
// (clockwise seen from the side the normal leaves), with a normal apiece.
struct Quad {
  Vec3 corners[4];
  Vec3 normal;
  // The default maps the whole texture across the quad, with the UV corners in the same order as
  // the position corners.
  float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
};

// Each quad adds one normal and four positions to frame 0, plus four mesh vertices. Its two
// triangles (0,1,2) and (0,2,3) share the 0-2 diagonal. For the second quad, first is 4, so its
// indices are 4,5,6,4,6,7. All quads go into one triangle list.
void AddMesh(Mv1ModelDesc* model, int material, const std::vector<Quad>& quads) {
  Mv1FrameDesc& f = model->frames[0];
  Mv1MeshDesc mesh;
  mesh.frame = 0;
  mesh.material = material;
  mesh.uvSetCount = 1;
  mesh.cullMode = 1;  // both sides
  Mv1TriangleListDesc list;
  for (const Quad& q : quads) {
    const int normal = static_cast<int>(f.normals.size());
    f.normals.push_back(q.normal);
    const int first = static_cast<int>(mesh.vertices.size());
    for (int c = 0; c < 4; c++) {
      const int position = static_cast<int>(f.positions.size());
      f.positions.push_back(q.corners[c]);
      Mv1MeshVertexDesc v;
      v.position = position;
      v.normal = normal;
      v.uv = {q.uv[c][0], q.uv[c][1]};
      list.vertices.push_back(first + c);
      mesh.vertices.push_back(v);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) list.indices.push_back(first + i);
  }
  mesh.lists.push_back(list);
  model->meshes.push_back(mesh);
}

// Only a count above 1 adds the second material. The texture is the file that EffectAssetsWrite
// fills with white.
Mv1ModelDesc Empty(int materials) {
  Mv1ModelDesc model;
  model.frames.resize(1);
  model.frames[0].name = "effect";
  model.materials.push_back(Glow("fx0"));
  if (materials > 1) model.materials.push_back(Glow("fx1"));
  Mv1TextureDesc t;
  t.name = "fx";
  t.colourPath = "fx.bmp";
  t.filterMode = 1;
  model.textures.push_back(t);
  return model;
}

Quad Board(float x0, float y0, float x1, float y1) {
  // A flat board in the z = 0 plane with its normal along -z. The corners run top-left, top-right,
  // bottom-right, bottom-left.
  return Quad{{{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}}, {0, 0, -1}};
}

// A wall round the z axis from z 0 to `depth`, `pieces` quads.
std::vector<Quad> Wall(float radius, float depth, int pieces) {
  std::vector<Quad> out;
  for (int i = 0; i < pieces; i++) {
    // With 16 pieces each quad spans 2π/16 of the circle. Its normal points outward at the middle
    // angle.
    const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(pieces);
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(pieces);
    const float c0 = std::cos(a0) * radius, s0 = std::sin(a0) * radius;
    const float c1 = std::cos(a1) * radius, s1 = std::sin(a1) * radius;
    const float mid = (a0 + a1) / 2;
    // The picture's band at the ring, its clear centre at the far end.
    out.push_back(Quad{{{c0, s0, 0}, {c1, s1, 0}, {c1, s1, depth}, {c0, s0, depth}},
                       {std::cos(mid), std::sin(mid), 0},
                       {{0.5f, 0.1f}, {0.5f, 0.1f}, {0.5f, 0.5f}, {0.5f, 0.5f}}});
  }
  return out;
}

// Three boards crossed at the origin: a puff that looks round from anywhere.
std::vector<Quad> Crossed(float h) {
  // One board in each axis plane. Crossed(60) spans -60 to 60 on both of its axes.
  return {Board(-h, -h, h, h), Quad{{{-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}}, {0, 1, 0}},
          Quad{{{0, h, -h}, {0, h, h}, {0, -h, h}, {0, -h, -h}}, {-1, 0, 0}}};
}

// The six faces of a cube of half size h: four sides, then the two ends (y).
std::vector<Quad> Cube(float h) {
  return {
      Quad{{{-h, h, -h}, {h, h, -h}, {h, -h, -h}, {-h, -h, -h}}, {0, 0, -1}},
      Quad{{{h, h, h}, {-h, h, h}, {-h, -h, h}, {h, -h, h}}, {0, 0, 1}},
      Quad{{{-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-h, -h, h}}, {-1, 0, 0}},
      Quad{{{h, h, -h}, {h, h, h}, {h, -h, h}, {h, -h, -h}}, {1, 0, 0}},
      Quad{{{-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}}, {0, 1, 0}},
      Quad{{{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0}},
  };
}

// Each channel is clamped to [0, 1] and rounded to the nearest byte, so 0.5 becomes 128 (127.5 +
// 0.5). Alpha goes in the top byte, then red, green and blue.
uint32_t Argb(float a, float r, float g, float b) {
  auto byte = [](float v) {
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// A fixed grain from the pixel's place (no draw from the game's generator).
float Grain(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // The low 8 bits of the mixed hash give a value from 0 to 1.
  return static_cast<float>((h ^ (h >> 16)) & 255) / 255.0f;
}

}  // namespace

Mv1ModelDesc EffectFixtureModel(int number) {
  // Numbers without their own case (0, 1, 4, 6 and any others) get one 200 by 200 board. Case 3
  // puts a 60 puff on material 0 inside a 100 puff on material 1.
  switch (number) {
    case 2: {
      // The ring stands 100 behind its origin; its wall reaches back to it.
      Mv1ModelDesc m = Empty(2);
      AddMesh(&m, 0, {Board(-100, -100, 100, 100)});
      AddMesh(&m, 1, Wall(88, 100, 16));
      return m;
    }
    case 3: {
      Mv1ModelDesc m = Empty(2);
      AddMesh(&m, 0, Crossed(60));
      AddMesh(&m, 1, Crossed(100));
      return m;
    }
    case 5: {
      Mv1ModelDesc m = Empty(2);
      m.materials[0].blendMode = 1;
      m.materials[1].blendMode = 1;
      const std::vector<Quad> cube = Cube(100);
      // The first four cube faces are the sides, which go on material 0; the two y ends go on
      // material 1.
      AddMesh(&m, 0, {cube.begin(), cube.begin() + 4});
      AddMesh(&m, 1, {cube.begin() + 4, cube.end()});
      return m;
    }
    case 7: {
      Mv1ModelDesc m = Empty(1);
      // Two 100-wide boards cross along the y axis, one in the z plane and one in the x plane,
      // standing from y 0 to 200.
      AddMesh(&m, 0,
              {Board(-50, 0, 50, 200),
               Quad{{{0, 200, -50}, {0, 200, 50}, {0, 0, 50}, {0, 0, -50}}, {-1, 0, 0}}});
      return m;
    }
    case 8:
    case 9: {
      Mv1ModelDesc m = Empty(1);
      m.materials[0].blendMode = 1;
      AddMesh(&m, 0, Cube(50));
      return m;
    }
    default: {
      Mv1ModelDesc m = Empty(1);
      AddMesh(&m, 0, {Board(-100, -100, 100, 100)});
      return m;
    }
  }
}

std::vector<uint32_t> EffectFixtureImage(int number) {
  const int n = EFFECT_FIXTURE_IMAGE_SIZE;
  std::vector<uint32_t> px(static_cast<size_t>(n) * n);
  for (int y = 0; y < n; y++) {
    for (int x = 0; x < n; x++) {
      // Pixel centres map to [-1, 1]. For a size of 4, x = 0 gives u = 0.5/4*2 - 1 = -0.75. soft
      // is 1 at the centre and reaches 0 at a distance of 1 or more.
      const float u = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                  v = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
      const float d = std::sqrt(u * u + v * v);
      const float soft = std::clamp(1 - d, 0.0f, 1.0f);
      const float grain = Grain(x, y);
      uint32_t c = 0;
      switch (number) {
        // Doubling soft squared saturates the alpha where soft is about 0.707 or more.
        case 0: c = Argb(soft * soft * 2, 1, 1, 1); break;
        case 1: c = Argb(soft * (0.7f + 0.6f * grain), 1, 1, 1); break;
        case 2:
          c = Argb(soft * (0.6f + 0.5f * grain), 0.85f + 0.15f * grain, 0.85f + 0.15f * grain,
                   0.9f);
          break;
        case 3:
        case 6: {
          // Two bands along the axes, each 1/8 wide on either side of the axis, make a cross.
          // Image 6 scales it by 1.5, before Argb clamps.
          const float spike = std::max(std::clamp(1 - std::fabs(u) * 8, 0.0f, 1.0f),
                                       std::clamp(1 - std::fabs(v) * 8, 0.0f, 1.0f));
          c = Argb(std::max(soft * soft, spike * soft * (number == 6 ? 1.5f : 1.0f)), 1, 1, 1);
          break;
        }
        case 4: c = Argb(soft * (0.5f + 0.6f * grain), 0.75f, 0.62f, 0.45f); break;
        case 5: c = Argb(soft, 1, 1, 1); break;
        // A ring whose alpha peaks at distance 0.8 and falls to 0 at 0.8 ± 1/6.
        case 7: c = Argb(std::clamp(1 - std::fabs(d - 0.8f) * 6, 0.0f, 1.0f), 1, 1, 1); break;
        case 8:
          c = Argb(1, 0.55f + 0.35f * grain, 0.55f + 0.35f * grain, 0.6f + 0.3f * grain);
          break;
        case 10: c = Argb(1, 0.85f, 0.65f + 0.1f * grain, 0.25f); break;
        case 11: c = Argb(1, 0.35f + 0.1f * grain, 0.42f, 0.2f); break;
        case 12:
          // A bar that is zero where |u| is 0.4 or more. It is full across v up to |v| = 0.2 and
          // fades to 0.2 at the edge.
          c = Argb(std::clamp(1 - std::fabs(u) * 2.5f, 0.0f, 1.0f) *
                       std::clamp(1.2f - std::fabs(v), 0.0f, 1.0f),
                   1, 1, 1);
          break;
        // Image 9, and any number without its own case, is opaque white.
        default: c = 0xFFFFFFFFu; break;
      }
      px[static_cast<size_t>(y) * n + x] = c;
    }
  }
  return px;
}

bool EffectAssetsWrite(const std::string& hostRoot, const std::vector<std::string>& skip) {
  // Folder creation errors are ignored; a missing folder shows up as a failed write instead. skip
  // holds paths in exactly the written form, for example "battle/effect/graph/0003.bmp".
  const fs::path root(hostRoot);
  std::error_code ignored;
  fs::create_directories(root / "battle" / "effect" / "graph", ignored);
  fs::create_directories(root / "battle" / "effect" / "model", ignored);
  auto skipped = [&](const std::string& rel) {
    return std::find(skip.begin(), skip.end(), rel) != skip.end();
  };
  char name[64];
  bool ok = true;
  for (int i = 0; i < 13; i++) {
    std::snprintf(name, sizeof name, "battle/effect/graph/%04d.bmp", i);
    if (skipped(name)) continue;
    const std::vector<uint32_t> px = EffectFixtureImage(i);
    // ok is placed after the write, so every file is still attempted after an earlier failure.
    ok = BmpWriteFile((root / name).c_str(), EFFECT_FIXTURE_IMAGE_SIZE, EFFECT_FIXTURE_IMAGE_SIZE,
                      px.data(), 32) &&
         ok;
  }
  // fx.bmp cannot be skipped, since it is never checked against skip.
  const std::vector<uint32_t> white(EFFECT_FIXTURE_IMAGE_SIZE * EFFECT_FIXTURE_IMAGE_SIZE,
                                    0xFFFFFFFFu);
  ok = BmpWriteFile((root / "battle/effect/model/fx.bmp").c_str(), EFFECT_FIXTURE_IMAGE_SIZE,
                    EFFECT_FIXTURE_IMAGE_SIZE, white.data(), 32) &&
       ok;
  for (int i = 0; i < 10; i++) {
    std::snprintf(name, sizeof name, "battle/effect/model/%04d.mv1", i);
    if (skipped(name)) continue;
    const std::string file = Mv1Write(EffectFixtureModel(i));
    std::ofstream out(root / name, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    // A model counts as written only if Mv1Write returned bytes and the stream is still good after
    // the write.
    ok = !file.empty() && static_cast<bool>(out) && ok;
  }
  return ok;
}
