// What a frame of 3D drawing costs the CPU, and how many GPU draw calls it
// takes: 200 skinned lists of 2,000 triangles from buffers through the
// shader slots, each with its bone registers uploaded (the model draw's
// road), the same lists skinned on the processor and drawn from memory
// (its fallback), and a block map's 4,000 faces drawn one by one through
// IndexedTrianglesDraw3D. Run with SDL_VIDEODRIVER=offscreen where there is
// no display. Times are the submission up to the last draw command, not the
// GPU's own work, which the present after each frame absorbs.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_kit.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "platform/src/kit_internal.h"

namespace {

// A four-bone vertex of one UV set, as the model buffers hold it.
struct SkinVertex {
  float pos[3];
  uint8_t bones[4];
  float weights[4];
  float normal[3];
  uint32_t diffuse, specular;
  float uv[4];
};
static_assert(sizeof(SkinVertex) == 68, "kind 1, one UV set");

// The processor road's vertex: position, normal, colours, one UV set and two more.
struct SoftVertex {
  float pos[3], normal[3];
  uint32_t diffuse, specular;
  float uv[3][4];
};

constexpr int kGrid = 32;  // 32 x 32 quads: 2,048 triangles a list
constexpr int kBones = 20;
constexpr int kDraws = 200;

struct Kit3D {
  Kit3D() {
    ok = BenchKitStart();
    CameraSetNearFar(20, 6000);
    CameraSetView(0, 400, -1200, 0.3f, 0, 0);
    std::vector<uint32_t> px(64 * 64);
    for (int i = 0; i < 64 * 64; i++)
      px[i] = (i % 64 / 8 + i / 64 / 8) % 2 ? 0xFF808080u : 0xFFC0C0C0u;
    texture = ImageFromPixels(64, 64, px.data());
    // One list: a grid whose columns belong to the bones in turn.
    for (int y = 0; y <= kGrid; y++) {
      for (int x = 0; x <= kGrid; x++) {
        SkinVertex v{};
        // About the size of a walking tank on screen: 96 units across.
        v.pos[0] = x * 3.0f - 48;
        v.pos[1] = y * 3.0f;
        v.normal[2] = -1;
        const int b = x * kBones / (kGrid + 1);
        v.bones[0] = static_cast<uint8_t>(3 * b);
        v.bones[1] = static_cast<uint8_t>(3 * (b + 1 < kBones ? b + 1 : b));
        v.weights[0] = 0.7f;
        v.weights[1] = 0.3f;
        v.diffuse = 0xFFFFFFFFu;
        v.uv[0] = x / static_cast<float>(kGrid);
        v.uv[1] = y / static_cast<float>(kGrid);
        v.uv[2] = v.uv[3] = 1;
        vertices.push_back(v);
      }
    }
    for (int y = 0; y < kGrid; y++) {
      for (int x = 0; x < kGrid; x++) {
        const uint16_t a = static_cast<uint16_t>(y * (kGrid + 1) + x),
                       b = static_cast<uint16_t>(a + 1);
        const uint16_t c = static_cast<uint16_t>(a + kGrid + 1), d = static_cast<uint16_t>(c + 1);
        for (uint16_t i : {c, d, b, c, b, a}) indices.push_back(i);
      }
    }
    vb = VertexBufferCreate(static_cast<int>(vertices.size() * sizeof(SkinVertex)), 0, 0);
    ib = IndexBufferCreate(static_cast<int>(indices.size() * 2), 0);
    VertexBufferUpdate(vb, 0, vertices.data(),
                       static_cast<int>(vertices.size() * sizeof(SkinVertex)));
    IndexBufferUpdate(ib, 0, indices.data(), static_cast<int>(indices.size() * 2));
  }
  ~Kit3D() { KitEnd(); }
  bool ok = false;
  int texture = -1, vb = -1, ib = -1;
  std::vector<SkinVertex> vertices;
  std::vector<uint16_t> indices;
};

Kit3D& K() {
  static Kit3D k;
  return k;
}

// The bone rows of draw d: each bone a small turn and a move.
void BoneRows(int d, float rows[kBones * 12]) {
  for (int b = 0; b < kBones; b++) {
    const float a = 0.02f * static_cast<float>(b + d % 7), c = std::cos(a), s = std::sin(a);
    // Twenty across and ten deep, spread over the view.
    const float r[12] = {c,  0, s, static_cast<float>(d % 20) * 130 - 1250, 0, 1, 0, 0,
                         -s, 0, c, static_cast<float>(d / 20) * 150};
    std::memcpy(rows + 12 * b, r, sizeof r);
  }
}

// The states the model draw sets once an instance and once a mesh.
void MeshStates() {
  ShaderConstBanksSelect(5);
  LightsApply();
  FogApply();
  AlphaTestApply();
  DeviceSetZEnable(1);
  DeviceSetZWrite(1);
  DeviceSetCullMode(DEVICE_CULL_NONE);
  DeviceSetMaterial(
      Material{{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}, {0.1f, 0.1f, 0.1f, 1}, 10});
  DeviceSetLighting(1);
  DeviceSetSpecular(0);
  DeviceSetDiffuseSource(1);
  DeviceSetSpecularSource(1);
  DeviceDrawState r{};
  r.alphaFactor = 0xFFFFFFFFu;
  r.stageCount = 1;
  r.stages[0] = {K().texture,         DEVICE_TOP_MODULATE, DEVICE_TA_TEXTURE, DEVICE_TA_DIFFUSE,
                 DEVICE_TOP_MODULATE, DEVICE_TA_TEXTURE,   DEVICE_TA_DIFFUSE, 0,
                 DEVICE_TA_CURRENT};
  DrawStateApply(r, 1, 1);
}

template <typename F>
void Frames(benchmark::State& state, F draw) {
  if (!K().ok) {
    state.SkipWithError("no drawing context");
    return;
  }
  draw();  // programs built outside the timing
  ScreenPresent();
  DeviceStats before = DeviceStatsGet();
  for (auto _ : state) {
    ScreenClear();
    double start = BenchSeconds();
    draw();
    DrawBatchFlush();
    state.SetIterationTime(BenchSeconds() - start);
    ScreenPresent();
  }
  DeviceStats after = DeviceStatsGet();
  const double frames = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = static_cast<double>(after.drawCalls - before.drawCalls) / frames;
  state.counters["triangles"] = static_cast<double>(after.primitives - before.primitives) / frames;
  state.counters["uploads"] =
      static_cast<double>(after.constantUploads - before.constantUploads) / frames;
}

// 200 skinned lists through the shader slots; the argument is the
// triangles drawn of each list (2 measures the device's own cost per draw:
// states, bone registers and the draw call; llvmpipe runs vertex shaders on
// the calling thread, so whole lists add its vertex work).
void BM_SkinnedListsOnShaders(benchmark::State& state) {
  const int triangles = static_cast<int>(state.range(0));
  Frames(state, [triangles] {
    MeshStates();
    const int vs = DeviceVertexShaderBaseIndex() + 8192 + 4 + 2,
              ps = DevicePixelShaderBaseIndex() + 4 + 2;
    VertexShaderSelect(vs);
    PixelShaderSelect(ps);
    VertexDeclSelect(0, 1, 1);
    const float texRows[8] = {1, 0, 0, 0, 0, 1, 0, 0};
    ShaderConstSet(DEVICE_CONST_VERTEX, 2, 88, texRows, 2);
    float rows[kBones * 12];
    for (int d = 0; d < kDraws; d++) {
      BoneRows(d, rows);
      DeviceSetStreamSource(K().vb, sizeof(SkinVertex));
      DeviceSetIndices(K().ib);
      ShaderConstSet(DEVICE_CONST_VERTEX, 2, 94, rows, 3 * kBones);
      DeviceDrawIndexed(DEVICE_PRIM_TRIANGLELIST, 0, static_cast<int>(K().vertices.size()), 0,
                        triangles);
    }
  });
}
BENCHMARK(BM_SkinnedListsOnShaders)
    ->Arg(2)
    ->Arg(2 * kGrid * kGrid)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SkinnedListsOnTheProcessor(benchmark::State& state) {
  static std::vector<SoftVertex> soft;
  Frames(state, [] {
    MeshStates();
    VertexShaderSelect(-1);
    PixelShaderSelect(-1);
    DeviceSetVertexFormat(DeviceVertexFormatCode(1, 1, 1, 3, 4));
    DeviceSetWorldMatrix(MatrixIdentity());
    const std::vector<SkinVertex>& src = K().vertices;
    soft.resize(src.size());
    float rows[kBones * 12];
    for (int d = 0; d < kDraws; d++) {
      BoneRows(d, rows);
      for (size_t i = 0; i < src.size(); i++) {
        const SkinVertex& s = src[i];
        float m[12] = {};
        for (int k = 0; k < 2; k++) {
          const float* r = rows + 12 * (s.bones[k] / 3);
          for (int j = 0; j < 12; j++) m[j] += s.weights[k] * r[j];
        }
        SoftVertex& o = soft[i];
        for (int a = 0; a < 3; a++) {
          o.pos[a] = m[4 * a] * s.pos[0] + m[4 * a + 1] * s.pos[1] + m[4 * a + 2] * s.pos[2] +
                     m[4 * a + 3];
          o.normal[a] =
              m[4 * a] * s.normal[0] + m[4 * a + 1] * s.normal[1] + m[4 * a + 2] * s.normal[2];
        }
        o.diffuse = s.diffuse;
        o.specular = s.specular;
        std::memcpy(o.uv[0], s.uv, sizeof s.uv);
      }
      DeviceDrawIndexedUP(DEVICE_PRIM_TRIANGLELIST, 0, static_cast<int>(soft.size()),
                          static_cast<int>(K().indices.size() / 3), K().indices.data(), soft.data(),
                          sizeof(SoftVertex));
    }
  });
}
BENCHMARK(BM_SkinnedListsOnTheProcessor)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BlockFaces4000(benchmark::State& state) {
  Frames(state, [] {
    DrawSetBlend(BLEND_ALPHA, 255);
    LightingSet(1);
    ZBufferSetUse(1);
    ZBufferSetWrite(1);
    DrawSetCulling(1);
    const uint16_t tris[6] = {0, 3, 2, 2, 1, 0};
    for (int i = 0; i < 4000; i++) {
      const float x0 = static_cast<float>(i % 64) * 200 - 6400,
                  z0 = static_cast<float>(i / 64) * 200;
      Vertex3D v[4] = {};
      const float corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int k = 0; k < 4; k++) {
        v[k].pos = Vec3{x0 + corner[k][0] * 200, 0, z0 + corner[k][1] * 200};
        v[k].norm = Vec3{0, 1, 0};
        v[k].dif[0] = v[k].dif[1] = v[k].dif[2] = 200;
        v[k].dif[3] = 255;
        v[k].u = corner[k][0];
        v[k].v = corner[k][1];
      }
      IndexedTrianglesDraw3D(v, 4, tris, 2, K().texture, 0);
    }
    DrawSetBlend(BLEND_NONE, 255);
  });
}
BENCHMARK(BM_BlockFaces4000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
