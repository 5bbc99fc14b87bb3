/*
 * Checks that a ModelBase read back from a written model file matches the Mv1ModelDesc it was
 * written from. ExpectModelMatches derives per-field tolerances from the write options. It then
 * runs the frame, material, mesh, bone/animation/shape and change-bit checks in turn against the
 * same base. Each checker walks the description in order and keeps running counters, so records
 * that the base stores in flat arrays (triangle lists, anims, key sets, shape meshes) are matched
 * to their owners by position. ReadModelFile supplies the base by parsing a file held in memory.
 */
#include "tests/model/model_expect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include "model/mv1_reader.h"
#include "platform/graphics.h"

namespace {

// Largest allowed difference per kind of value; zero means the encoding must round-trip exactly.
struct Tolerance {
  float position, weight, normal, uv;
};

// Only lossy encodings get a nonzero tolerance. Position, normal and UV stay exact unless their
// packed or 16-bit form is chosen, while weights always get one, tighter when wide.
Tolerance ToleranceFor(const Mv1WriteOptions& o) {
  Tolerance t{0, 0, 0, 0};
  if (o.packedPositions) t.position = 1e-3f;
  t.weight = o.wideWeights ? 1e-5f : 2.5e-3f;
  t.normal = o.normalFormat == 1 ? 4.5e-3f : o.normalFormat == 2 ? 2e-5f : 0.0f;
  t.uv = o.uvU16 ? 1e-5f : 0.0f;
  return t;
}

// Compares each component with the same tolerance and tags any failure with the caller's label.
void ExpectNear3(Vec3 want, Vec3 got, float tol, const std::string& what) {
  EXPECT_NEAR(want.x, got.x, tol) << what;
  EXPECT_NEAR(want.y, got.y, tol) << what;
  EXPECT_NEAR(want.z, got.z, tol) << what;
}

// Colours get no tolerance: each channel must compare equal.
void ExpectColour(ColorF want, ColorF got, const std::string& what) {
  EXPECT_EQ(want.r, got.r) << what;
  EXPECT_EQ(want.g, got.g) << what;
  EXPECT_EQ(want.b, got.b) << what;
  EXPECT_EQ(want.a, got.a) << what;
}

// Turns a null name pointer into the text (none) so it can be compared as a string; texture paths
// left empty in a description are compared against the same text.
std::string Str(const char* s) { return s ? s : "(none)"; }

// The precision of a packed range, as the writer's note chooses it.
double PackedStep(const std::vector<float>& v) {
  // Finds the range of the values, asks the writer's code choice for that range and returns the
  // step its scale code decodes to. The vector must hold at least one value.
  float lo = v[0], hi = v[0];
  for (float x : v) {
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  uint8_t offset, scale;
  Mv1PackedCodes(lo, hi, &offset, &scale);
  return PackedScaleDecode(scale);
}

// Checks one key set, labelled with its set, anim and key set numbers. An ASSERT_* here returns
// only from this function, so the caller still checks the following key sets.
void ExpectKeySet(const Mv1KeySetDesc& k, const AnimKeySet& ks, const std::string& what) {
  EXPECT_EQ(ks.keyType, k.keyType) << what;
  EXPECT_EQ(ks.target, k.target) << what;
  // Only target 18 carries a shape index; every other target must read back -1.
  EXPECT_EQ(ks.shapeIndex, k.target == 18 ? k.shapeIndex : -1) << what;
  ASSERT_EQ(ks.keyCount, static_cast<int>(k.times.size())) << what;
  size_t n = k.times.size();
  // Both explicit encodings keep a time array. Packed times may move by half the packed step of
  // their own range, plus a small slack.
  switch (k.timeEncoding) {
    case Mv1Times::Explicit:
    case Mv1Times::ExplicitPacked: {
      ASSERT_EQ(ks.explicitTimes, 1) << what;
      double tol = k.timeEncoding == Mv1Times::Explicit ? 0.0 : PackedStep(k.times) / 2 + 1e-6;
      for (size_t i = 0; i < n; i++)
        EXPECT_NEAR(ks.times[i], k.times[i], tol) << what << " time " << i;
      break;
    }
    // A single key always reads back as start 0 and step 1, whatever its time.
    case Mv1Times::Single:
      EXPECT_EQ(ks.explicitTimes, 0) << what;
      EXPECT_EQ(ks.timeStart, 0.0f) << what;
      EXPECT_EQ(ks.timeStep, 1.0f) << what;
      break;
    // The uniform encodings keep only start and step. The step is the mean spacing: times {0, 15,
    // 30} give (30 - 0) / 2 = 15, and a lone key gets 1. The 16-bit form may be off by half a
    // unit.
    default: {
      EXPECT_EQ(ks.explicitTimes, 0) << what;
      EXPECT_EQ(ks.times, nullptr) << what;
      float step = n > 1 ? (k.times[n - 1] - k.times[0]) / static_cast<float>(n - 1) : 1.0f;
      float tol = k.timeEncoding == Mv1Times::UniformU16 ? 0.5f : 0.0f;
      EXPECT_NEAR(ks.timeStart, k.times[0], tol) << what;
      EXPECT_NEAR(ks.timeStep, step, tol) << what;
    }
  }
  // A key set with no values must have no value array.
  if (k.values.empty()) {
    EXPECT_EQ(ks.values, nullptr) << what;
    return;
  }
  ASSERT_NE(ks.values, nullptr) << what;
  double tol = 0.0;
  // Packed values may be off by half the packed step of their own range. Signed and unsigned
  // angles may be off by half of 2π split into 65535 steps, plus slack for float rounding.
  if (k.valueEncoding == Mv1Values::Packed) tol = PackedStep(k.values) / 2 + 1e-6;
  if (k.valueEncoding == Mv1Values::AngleSigned || k.valueEncoding == Mv1Values::AngleUnsigned) {
    tol = std::numbers::pi / 65535 + 1e-6;
  }
  for (size_t i = 0; i < k.values.size(); i++)
    EXPECT_NEAR(ks.values[i], k.values[i], tol) << what << " value " << i;
}

// The change bits the writer's note promises.
void ExpectChangeBits(const Mv1ModelDesc& desc, const ModelBase& base) {
  // Numbers the bits the way the writer's note describes: a preorder walk from each top frame in
  // file order, with one counter for draw bits and one for matrix bits, both starting at 1.
  size_t F = desc.frames.size();
  std::vector<std::vector<int>> children(F), meshes(F);
  std::vector<int> tops;
  // Children lists keep file order, so the walk visits siblings in the order they were written.
  for (size_t i = 0; i < F; i++)
    (desc.frames[i].parent < 0 ? tops : children[desc.frames[i].parent]).push_back(int(i));
  // A frame's meshes keep their index order.
  for (size_t m = 0; m < desc.meshes.size(); m++) meshes[desc.meshes[m].frame].push_back(int(m));
  std::vector<uint32_t> drawBit(F), drawEnd(F), matrixBit(F), matrixEnd(F),
      meshBit(desc.meshes.size());
  uint32_t d = 1, x = 1;
  // A frame takes the next draw bit, then one more for each of its meshes, then its children. The
  // End values are one past the last bit of the subtree. For a top frame with one mesh and one
  // childless child: frame bit 1, mesh bit 2, child bit 3, frame draw end 4.
  std::function<void(int)> visit = [&](int f) {
    drawBit[f] = d++;
    for (int m : meshes[f]) meshBit[m] = d++;
    matrixBit[f] = x++;
    for (int c : children[f]) visit(c);
    drawEnd[f] = d;
    matrixEnd[f] = x;
  };
  for (int t : tops) visit(t);
  // A frame's descriptor names its own bit by word and mask, plus one mask per word that the run
  // [bit, end) touches. Bit 30 with end 35 spans words 0 and 1: word 0 holds bits 30 and 31, and
  // word 1 holds bits 0 to 2.
  auto expectRun = [](const ChangeBitDescriptor& cb, uint32_t bit, uint32_t end,
                      const std::string& what) {
    EXPECT_EQ(cb.wordIndex, int(bit / 32)) << what;
    EXPECT_EQ(cb.ownMask, 1u << (bit % 32)) << what;
    ASSERT_NE(cb.masks, nullptr) << what;
    int words = int((end - 1) / 32 - bit / 32 + 1);
    ASSERT_EQ(cb.wordCount, words) << what;
    for (int w = 0; w < words; w++) {
      uint32_t want = 0;
      for (uint32_t b = bit; b < end; b++) {
        if (b / 32 == bit / 32 + w) want |= 1u << (b % 32);
      }
      EXPECT_EQ(cb.masks[w], want) << what << " word " << w;
    }
  };
  for (size_t i = 0; i < F; i++) {
    expectRun(base.frames[i].drawBits, drawBit[i], drawEnd[i],
              "draw bits of frame " + std::to_string(i));
    expectRun(base.frames[i].matrixBits, matrixBit[i], matrixEnd[i],
              "matrix bits of frame " + std::to_string(i));
  }
  // A mesh owns a single bit and has no run, so its mask array is null.
  for (size_t m = 0; m < desc.meshes.size(); m++) {
    EXPECT_EQ(base.meshes[m].drawBits.wordIndex, int(meshBit[m] / 32));
    EXPECT_EQ(base.meshes[m].drawBits.ownMask, 1u << (meshBit[m] % 32));
    EXPECT_EQ(base.meshes[m].drawBits.masks, nullptr);
  }
}

// Checks each frame's fields, its links into the tree, its vertex data, and the counts of meshes,
// skin bones and shapes that point at it.
void ExpectFrames(const Mv1ModelDesc& desc, const Tolerance& tol, const ModelBase& base) {
  ASSERT_EQ(base.frameCount, int(desc.frames.size()));
  int tops = 0;
  // The last child seen so far for each parent, and the last top frame, give each frame's expected
  // previous sibling. After the loop they hold each parent's last child and the last top frame.
  std::vector<int> lastChild(desc.frames.size(), -1);
  int lastTop = -1;
  for (size_t i = 0; i < desc.frames.size(); i++) {
    const Mv1FrameDesc& s = desc.frames[i];
    const ModelFrame& f = base.frames[i];
    std::string what = "frame " + std::to_string(i);
    EXPECT_EQ(f.base, &base);
    EXPECT_EQ(f.index, int(i));
    EXPECT_EQ(Str(f.name), s.name) << what;
    EXPECT_EQ(f.parent ? f.parent->index : -1, s.parent) << what;
    // Siblings in file order.
    int prev = s.parent < 0 ? lastTop : lastChild[s.parent];
    EXPECT_EQ(f.prevSibling ? f.prevSibling->index : -1, prev) << what;
    if (s.parent < 0) {
      tops++;
      lastTop = int(i);
    } else {
      lastChild[s.parent] = int(i);
    }
    ExpectNear3(s.translate, f.translate, 0, what);
    ExpectNear3(s.scale, f.scale, 0, what);
    ExpectNear3(s.rotation, f.rotation, 0, what);
    EXPECT_EQ(f.rotationOrder, s.rotationOrder) << what;
    for (int k = 0; k < 4; k++) EXPECT_EQ(f.quaternion[k], s.quaternion[k]) << what;
    EXPECT_EQ(f.frameFlags, s.flags) << what;
    // The flag value 2 also shows up as ignoreParentMatrix.
    EXPECT_EQ(f.ignoreParentMatrix, (s.flags & 2) ? 1 : 0) << what;
    EXPECT_EQ(f.noCulling, int(s.noCulling)) << what;
    EXPECT_EQ(f.light ? f.light->index : -1, s.light) << what;
    ASSERT_EQ(f.boneUseCount, int(s.boneUse.size())) << what;
    // Bone use entries are pointers into the base's skin bone array, compared as indices.
    for (size_t b = 0; b < s.boneUse.size(); b++)
      EXPECT_EQ(f.boneUse[b] - base.skinBones, s.boneUse[b]) << what;
    // A frame's meshes and skin bones are checked by count and by the first one the description
    // assigns it; -1 stands for none.
    int meshes = 0, firstMesh = -1, bones = 0, firstBone = -1;
    for (size_t m = 0; m < desc.meshes.size(); m++) {
      if (desc.meshes[m].frame != int(i)) continue;
      if (firstMesh < 0) firstMesh = int(m);
      meshes++;
    }
    for (size_t b = 0; b < desc.skinBones.size(); b++) {
      if (desc.skinBones[b].frame != int(i)) continue;
      if (firstBone < 0) firstBone = int(b);
      bones++;
    }
    EXPECT_EQ(f.meshCount, meshes) << what;
    EXPECT_EQ(f.firstMesh ? int(f.firstMesh - base.meshes) : -1, firstMesh) << what;
    EXPECT_EQ(f.skinBoneCount, bones) << what;
    EXPECT_EQ(f.firstSkinBone ? int(f.firstSkinBone - base.skinBones) : -1, firstBone) << what;
    EXPECT_EQ(f.weightsPerVertex, s.weightsPerVertex) << what;
    // Each position record is 12 bytes plus 8 per weight slot, so 8 slots make it 76.
    EXPECT_EQ(f.positionStride, 12 + 8 * s.weightsPerVertex) << what;
    EXPECT_EQ(f.normalsFromTriangles, s.normalsFromTriangles ? 1 : 0) << what;
    ASSERT_EQ(f.positionCount, int(s.positions.size())) << what;
    // A frame without positions reads back with no normals, whatever the description holds.
    ASSERT_EQ(f.normalCount, s.positions.empty() ? 0 : int(s.normals.size())) << what;
    if (s.positions.empty()) {
      EXPECT_EQ(f.positions, nullptr) << what;
      EXPECT_EQ(f.normals, nullptr) << what;
    }
    for (size_t p = 0; p < s.positions.size(); p++) {
      ExpectNear3(s.positions[p], *ModelFramePosition(f, int(p)), tol.position,
                  what + " position " + std::to_string(p));
      const ModelWeight* w = ModelFrameWeights(f, int(p));
      // Vertices beyond the description's weight lists are checked as having no weights.
      const std::vector<Mv1WeightDesc> none;
      const std::vector<Mv1WeightDesc>& sw = p < s.weights.size() ? s.weights[p] : none;
      // With 8 slots and two weights, slots 0 and 1 hold the weights, slot 2 holds the -1 end mark
      // and slots 3 to 7 stay at bone 0. A full list has no end mark.
      for (int k = 0; k < s.weightsPerVertex; k++) {
        std::string wk = what + " weight " + std::to_string(p) + "." + std::to_string(k);
        if (k < int(sw.size())) {
          EXPECT_EQ(w[k].bone, sw[k].bone) << wk;
          EXPECT_NEAR(w[k].weight, sw[k].weight, tol.weight) << wk;
        } else {
          // The list ends with -1; the pairs after it stay at bone 0, weight 0.
          EXPECT_EQ(w[k].bone, k == int(sw.size()) ? -1 : 0) << wk;
          EXPECT_EQ(w[k].weight, 0.0f) << wk;
        }
      }
    }
    // Normals are compared only for frames that have positions and keep their own normals; normals
    // of frames that take them from triangles are not compared.
    for (size_t n = 0; n < s.normals.size() && !s.positions.empty() && !s.normalsFromTriangles;
         n++) {
      ExpectNear3(s.normals[n], f.normals[n].normal, tol.normal,
                  what + " normal " + std::to_string(n));
    }
    int shapes = 0;
    // A frame's shape count is the number of shape descriptions aimed at it.
    for (const Mv1ShapeDesc& sh : desc.shapes) shapes += sh.frame == int(i);
    EXPECT_EQ(f.shapeCount, shapes) << what;
  }
  EXPECT_EQ(base.topFrameCount, tops);
  EXPECT_EQ(base.lastTopFrame ? base.lastTopFrame->index : -1, lastTop);
  // Runs a second pass once every frame is linked. It checks last children, that sibling links
  // agree both ways, and that a first child has no previous sibling.
  for (size_t i = 0; i < desc.frames.size(); i++) {
    const ModelFrame& f = base.frames[i];
    EXPECT_EQ(f.lastChild ? f.lastChild->index : -1, lastChild[i]);
    if (f.nextSibling) {
      EXPECT_EQ(f.nextSibling->prevSibling, &f);
    }
    if (f.firstChild) {
      EXPECT_EQ(f.firstChild->prevSibling, nullptr);
    }
  }
}

// Checks materials, textures and lights. The loaded flag says whether textures should have images
// or the graph value -1.
void ExpectMaterials(const Mv1ModelDesc& desc, const ModelBase& base, bool loaded) {
  ASSERT_EQ(base.materialCount, int(desc.materials.size()));
  for (size_t i = 0; i < desc.materials.size(); i++) {
    const Mv1MaterialDesc& s = desc.materials[i];
    const ModelMaterial& m = base.materials[i];
    std::string what = "material " + std::to_string(i);
    EXPECT_EQ(Str(m.name), s.name) << what;
    ExpectColour(s.diffuse, m.diffuse, what);
    ExpectColour(s.ambient, m.ambient, what);
    ExpectColour(s.specular, m.specular, what);
    ExpectColour(s.emissive, m.emissive, what);
    EXPECT_EQ(m.power, s.power) << what;
    // The three layer kinds are walked together through parallel arrays of description lists,
    // counts and base layers.
    const std::vector<Mv1LayerDesc>* lists[3] = {&s.diffuseLayers, &s.specularLayers,
                                                 &s.normalLayers};
    const int counts[3] = {m.diffuseLayerCount, m.specularLayerCount, m.normalLayerCount};
    const MaterialLayer* layers[3] = {m.diffuseLayers, m.specularLayers, m.normalLayers};
    for (int k = 0; k < 3; k++) {
      ASSERT_EQ(counts[k], int(lists[k]->size())) << what;
      for (size_t j = 0; j < lists[k]->size(); j++) {
        EXPECT_EQ(layers[k][j].texture, (*lists[k])[j].texture) << what;
        EXPECT_EQ(layers[k][j].blendKind, (*lists[k])[j].blendKind) << what;
        EXPECT_EQ(layers[k][j].reserved[0], 0) << what;
      }
    }
    EXPECT_EQ(m.blendMode, s.blendMode) << what;
    EXPECT_EQ(m.blendParam, s.blendParam) << what;
    // A material written without shading reads back with kind 0, words {-1, -1, 2, 1, 0, 0} and
    // colour {0, 0, 0, 1}.
    EXPECT_EQ(m.shadeKind, s.shading ? s.shadeKind : 0) << what;
    std::array<int32_t, 6> words =
        s.shading ? s.shadeWords : std::array<int32_t, 6>{-1, -1, 2, 1, 0, 0};
    for (int k = 0; k < 6; k++) EXPECT_EQ(m.shadeWords[k], words[k]) << what << " word " << k;
    ExpectColour(s.shading ? s.shadeColour : ColorF{0, 0, 0, 1}, m.shadeColour, what);
  }
  ASSERT_EQ(base.textureCount, int(desc.textures.size()));
  for (size_t i = 0; i < desc.textures.size(); i++) {
    const Mv1TextureDesc& s = desc.textures[i];
    const ModelTexture& t = base.textures[i];
    std::string what = "texture " + std::to_string(i);
    EXPECT_EQ(Str(t.name), s.name) << what;
    // An empty path reads back as a null pointer.
    EXPECT_EQ(Str(t.colourPath), s.colourPath.empty() ? "(none)" : s.colourPath) << what;
    EXPECT_EQ(Str(t.alphaPath), s.alphaPath.empty() ? "(none)" : s.alphaPath) << what;
    EXPECT_EQ(t.bumpMap, s.bumpMap) << what;
    EXPECT_EQ(t.bumpScale, s.bumpScale) << what;
    EXPECT_EQ(t.addressU, s.addressU) << what;
    EXPECT_EQ(t.addressV, s.addressV) << what;
    EXPECT_EQ(t.filterMode, s.filterMode) << what;
    // Flag value 1 maps to flipVertical and value 2 to zeroAlphaAsOpaque, each read as 0 or 1.
    EXPECT_EQ(t.flipVertical, s.flags & 1) << what;
    EXPECT_EQ(t.zeroAlphaAsOpaque, (s.flags >> 1) & 1) << what;
    // A loaded texture's graph must answer the size query with 0. A texture that was only read
    // keeps graph -1.
    if (loaded) {
      EXPECT_EQ(ImageGetSize(t.graph, nullptr, nullptr), 0) << what << ": an image";
    } else {
      EXPECT_EQ(t.graph, -1) << what;
    }
    // None of a texture's three strings may be marked as owned.
    EXPECT_EQ(t.nameOwned + t.colourPathOwned + t.alphaPathOwned, 0) << what;
  }
  ASSERT_EQ(base.lightCount, int(desc.lights.size()));
  for (size_t i = 0; i < desc.lights.size(); i++) {
    const ModelLight& l = base.lights[i];
    EXPECT_EQ(Str(l.name), desc.lights[i].name);
    EXPECT_EQ(l.index, int(i));
    for (int k = 0; k < 2; k++) EXPECT_EQ(l.words[k], desc.lights[i].words[k]);
    for (int k = 0; k < 3; k++) ExpectColour(desc.lights[i].colours[k], l.colours[k], "light");
    for (int k = 0; k < 7; k++) EXPECT_EQ(l.moreWords[k], desc.lights[i].moreWords[k]);
  }
}

// Checks each mesh, its vertices and its triangle lists. listIndex runs across all meshes because
// the base keeps every triangle list in one array. The triangle counter restarts for each mesh and
// runs across that mesh's lists.
void ExpectMeshes(const Mv1ModelDesc& desc, const Mv1WriteOptions& o, const Tolerance& tol,
                  const ModelBase& base) {
  ASSERT_EQ(base.meshCount, int(desc.meshes.size()));
  int listIndex = 0;
  for (size_t i = 0; i < desc.meshes.size(); i++) {
    const Mv1MeshDesc& s = desc.meshes[i];
    const ModelMesh& m = base.meshes[i];
    std::string what = "mesh " + std::to_string(i);
    EXPECT_EQ(m.frame, &base.frames[s.frame]) << what;
    EXPECT_EQ(m.material, &base.materials[s.material]) << what;
    EXPECT_EQ(m.visible, s.visible ? 1 : 0) << what;
    EXPECT_EQ(m.cullMode, s.cullMode) << what;
    EXPECT_EQ(m.useVertexDiffuse, s.useVertexDiffuse ? 1 : 0) << what;
    EXPECT_EQ(m.useVertexSpecular, s.useVertexSpecular ? 1 : 0) << what;
    EXPECT_EQ(m.vertexAlphaTranslucent, s.vertexAlphaTranslucent ? 1 : 0) << what;
    // A mesh counts as shaped when any shape has a mesh entry naming it.
    bool shaped = false;
    for (const Mv1ShapeDesc& sh : desc.shapes) {
      for (const Mv1ShapeMeshDesc& sm : sh.meshes) shaped |= sm.mesh == int(i);
    }
    EXPECT_EQ(m.hasShape, shaped ? 1 : 0) << what;
    EXPECT_EQ(m.uvSetCount, s.uvSetCount) << what;
    EXPECT_EQ(m.uvComponents, s.uvComponents) << what;
    // Each vertex is 20 bytes plus 4 per UV component of each set, so one set of 2 components
    // gives 28.
    EXPECT_EQ(m.vertexStride, 20 + 4 * s.uvSetCount * s.uvComponents) << what;
    ASSERT_EQ(m.vertexCount, int(s.vertices.size())) << what;
    for (size_t v = 0; v < s.vertices.size(); v++) {
      const Mv1MeshVertexDesc& sv = s.vertices[v];
      ModelMeshVertex* mv = ModelMeshVertexAt(m, int(v));
      std::string vw = what + " vertex " + std::to_string(v);
      EXPECT_EQ(mv->position, sv.position) << vw;
      EXPECT_EQ(mv->normal, sv.normal) << vw;
      EXPECT_EQ(mv->diffuse, sv.diffuse) << vw;
      EXPECT_EQ(mv->specular, sv.specular) << vw;
      // With filter bits written, the filter value is 1 for vertices whose filter bit is clear and
      // 0 otherwise. Without them, every vertex reads 0.
      EXPECT_EQ(mv->filter, o.filterBits && !sv.filterBit ? 1.0f : 0.0f) << vw;
      for (int set = 0; set < s.uvSetCount; set++) {
        const float* uv = ModelMeshVertexUv(m, mv, set);
        EXPECT_NEAR(uv[0], sv.uv[2 * set], tol.uv) << vw;
        EXPECT_NEAR(uv[1], sv.uv[2 * set + 1], tol.uv) << vw;
      }
    }
    ASSERT_EQ(m.triangleListCount, int(s.lists.size())) << what;
    int triangles = 0;
    for (size_t k = 0; k < s.lists.size(); k++, listIndex++) {
      const Mv1TriangleListDesc& sl = s.lists[k];
      const TriangleList& l = base.triangleLists[listIndex];
      std::string lw = what + " list " + std::to_string(k);
      EXPECT_EQ(&m.firstTriangleList[k], &l) << lw;
      EXPECT_EQ(l.mesh, &m) << lw;
      EXPECT_EQ(l.kind, sl.kind) << lw;
      ASSERT_EQ(l.vertexCount, int(sl.vertices.size())) << lw;
      ASSERT_EQ(l.indexCount, int(sl.indices.size())) << lw;
      // Only kinds 1 and 2 carry a bone list, and only kind 3 a per-vertex bone limit.
      if (sl.kind == 1 || sl.kind == 2) {
        ASSERT_EQ(l.boneCount, int(sl.bones.size())) << lw;
        for (size_t b = 0; b < sl.bones.size(); b++) EXPECT_EQ(l.bones[b], sl.bones[b]) << lw;
      }
      if (sl.kind == 3) {
        EXPECT_EQ(l.maxBonesPerVertex, sl.maxBonesPerVertex) << lw;
      }
      // Kinds 0 to 2 have fixed strides. Kind 3 uses 32 bytes plus 8 per bone, rounded up to 16: a
      // limit of 3 gives (32 + 24 + 15) / 16 * 16 = 64.
      static const int kStride[3] = {32, 48, 64};
      EXPECT_EQ(l.vertexStride,
                sl.kind < 3 ? kStride[sl.kind] : (32 + 8 * sl.maxBonesPerVertex + 15) / 16 * 16)
          << lw;
      // Vertex data must start on a 16-byte boundary.
      EXPECT_EQ(reinterpret_cast<uintptr_t>(l.vertexData) % 16, 0u) << lw;
      for (size_t v = 0; v < sl.vertices.size(); v++)
        EXPECT_EQ(l.vertexIndices[v], uint32_t(sl.vertices[v])) << lw;
      // Rebuilds the filtered index list. A triangle is kept only when filter bits are written and
      // none of its corners, followed from list index to list vertex to mesh vertex, has its
      // filter bit set. A cube with only its +x face marked keeps 30 of 36 indices.
      std::vector<uint16_t> filtered;
      for (size_t t = 0; t < sl.indices.size(); t++) {
        EXPECT_EQ(l.indices[t], sl.indices[t]) << lw;
        if (t % 3 == 2) {
          bool keep = o.filterBits;
          for (int c = 0; c < 3; c++)
            keep = keep && !s.vertices[sl.vertices[sl.indices[t - 2 + c]]].filterBit;
          if (keep)
            filtered.insert(filtered.end(), {uint16_t(sl.indices[t - 2]),
                                             uint16_t(sl.indices[t - 1]), uint16_t(sl.indices[t])});
        }
      }
      ASSERT_EQ(l.filteredIndexCount, filtered.size()) << lw;
      for (size_t t = 0; t < filtered.size(); t++)
        EXPECT_EQ(l.filteredIndices[t], filtered[t]) << lw;
      // Each whole triangle of the list adds a record to the mesh's triangle array. The record
      // holds mesh vertex numbers, the list's kind and the list's number within the mesh.
      for (size_t t = 0; t + 2 < sl.indices.size(); t += 3, triangles++) {
        const ModelTriangle& tri = m.triangles[triangles];
        EXPECT_EQ(tri.listKind, sl.kind) << lw;
        EXPECT_EQ(tri.listNumber, int(k)) << lw;
        for (int c = 0; c < 3; c++)
          EXPECT_EQ(tri.vertices[c], uint32_t(sl.vertices[sl.indices[t + c]])) << lw;
      }
    }
    EXPECT_EQ(m.triangleCount, triangles) << what;
  }
  EXPECT_EQ(base.triangleListCount, listIndex);
}

// Checks skin bones, animations, shapes and physics. Anims and key sets are counted across all
// sets, and shape meshes across all shapes, because the base holds each in one array that the
// per-owner pointers index into.
void ExpectBonesAnimsShapes(const Mv1ModelDesc& desc, const ModelBase& base) {
  ASSERT_EQ(base.skinBoneCount, int(desc.skinBones.size()));
  for (size_t i = 0; i < desc.skinBones.size(); i++) {
    const SkinBone& b = base.skinBones[i];
    // Only the first 12 entries, three rows of four, are compared.
    for (int k = 0; k < 12; k++)
      EXPECT_EQ(b.matrix.m[k / 4][k % 4], desc.skinBones[i].matrix.m[k / 4][k % 4]);
    EXPECT_EQ(b.translateOnly, desc.skinBones[i].translateOnly);
    ASSERT_EQ(b.frameRefCount, int(desc.skinBones[i].frameRefs.size()));
    for (int r = 0; r < b.frameRefCount; r++) {
      EXPECT_EQ(b.frameRefs[r].words[0], desc.skinBones[i].frameRefs[r][0]);
      EXPECT_EQ(b.frameRefs[r].words[1], desc.skinBones[i].frameRefs[r][1]);
    }
  }
  ASSERT_EQ(base.animSetCount, int(desc.animSets.size()));
  int anim = 0, keySet = 0;
  for (size_t s = 0; s < desc.animSets.size(); s++) {
    const Mv1AnimSetDesc& ss = desc.animSets[s];
    const AnimSet& set = base.animSets[s];
    EXPECT_EQ(Str(set.name), ss.name);
    EXPECT_EQ(set.index, int(s));
    EXPECT_EQ(set.totalTime, ss.totalTime);
    EXPECT_EQ(set.additive, ss.additive ? 1 : 0);
    EXPECT_EQ(set.matrixBlend, ss.matrixBlend ? 1 : 0);
    ASSERT_EQ(set.animCount, int(ss.anims.size()));
    // The animation table has one row per set and one column per frame. An entry points at the
    // set's anim for that frame or is null; if two anims name one frame, the later one is
    // expected.
    for (int f = 0; f < base.frameCount; f++) {
      const ModelAnim* want = nullptr;
      for (size_t a = 0; a < ss.anims.size(); a++) {
        if (ss.anims[a].frame == f) want = &base.anims[anim + a];
      }
      EXPECT_EQ(base.animTable[s * base.frameCount + f], want) << "anim table " << s << "," << f;
    }
    for (size_t a = 0; a < ss.anims.size(); a++, anim++) {
      const ModelAnim& ma = base.anims[anim];
      EXPECT_EQ(&set.firstAnim[a], &ma);
      EXPECT_EQ(ma.animSet, &set);
      EXPECT_EQ(ma.frameIndex, ss.anims[a].frame);
      EXPECT_EQ(ma.frame, &base.frames[ss.anims[a].frame]);
      ASSERT_EQ(ma.keySetCount, int(ss.anims[a].keySets.size()));
      for (size_t k = 0; k < ss.anims[a].keySets.size(); k++, keySet++) {
        EXPECT_EQ(&ma.firstKeySet[k], &base.keySets[keySet]);
        ExpectKeySet(ss.anims[a].keySets[k], base.keySets[keySet],
                     "set " + std::to_string(s) + " anim " + std::to_string(a) + " key set " +
                         std::to_string(k));
      }
    }
  }
  EXPECT_EQ(base.animCount, anim);
  EXPECT_EQ(base.keySetCount, keySet);

  ASSERT_EQ(base.shapeFrameCount, int(desc.shapes.size()));
  int shapeMesh = 0, meshVertices = 0;
  for (size_t s = 0; s < desc.shapes.size(); s++) {
    const Mv1ShapeDesc& ss = desc.shapes[s];
    const ShapeFrame& sf = base.shapeFrames[s];
    EXPECT_EQ(Str(sf.name), ss.name);
    EXPECT_EQ(sf.frame, &base.frames[ss.frame]);
    ASSERT_EQ(sf.meshCount, int(ss.meshes.size()));
    for (size_t m = 0; m < ss.meshes.size(); m++, shapeMesh++) {
      const ShapeMesh& sm = base.shapeMeshes[shapeMesh];
      EXPECT_EQ(&sf.firstMesh[m], &sm);
      EXPECT_EQ(sm.mesh, &base.meshes[ss.meshes[m].mesh]);
      ASSERT_EQ(sm.vertexCount, int(ss.meshes[m].vertices.size()));
      for (int v = 0; v < sm.vertexCount; v++) {
        // A target offset is 24 times the mesh vertex number, so vertex 4 gives 96.
        EXPECT_EQ(sm.vertices[v].targetOffset, uint32_t(24 * ss.meshes[m].vertices[v].vertex));
        ExpectNear3(ss.meshes[m].vertices[v].position, sm.vertices[v].position, 0, "shape vertex");
        ExpectNear3(ss.meshes[m].vertices[v].normal, sm.vertices[v].normal, 0, "shape vertex");
      }
    }
  }
  // The vertex total counts every vertex of each shaped mesh once, however many shapes use that
  // mesh.
  for (int m = 0; m < base.meshCount; m++)
    meshVertices += base.meshes[m].hasShape ? base.meshes[m].vertexCount : 0;
  EXPECT_EQ(base.shapeMeshCount, shapeMesh);
  EXPECT_EQ(base.shapeMeshVertexTotal, meshVertices);
  // With no shapes, all three shape arrays must be null.
  if (desc.shapes.empty()) {
    EXPECT_EQ(base.shapeFrames, nullptr);
    EXPECT_EQ(base.shapeMeshes, nullptr);
    EXPECT_EQ(base.shapeVertices, nullptr);
  }

  ASSERT_EQ(base.physicsBodyCount, int(desc.bodies.size()));
  ASSERT_EQ(base.physicsJointCount, int(desc.joints.size()));
  // The physics mode reads back as 0 when the description has physics off.
  EXPECT_EQ(base.physicsMode, desc.physics ? desc.physicsMode : 0);
  for (size_t i = 0; i < desc.bodies.size(); i++) {
    EXPECT_EQ(Str(base.physicsBodies[i].name), desc.bodies[i].name);
    EXPECT_EQ(base.physicsBodies[i].frame, &base.frames[desc.bodies[i].frame]);
    for (int k = 0; k < 19; k++) EXPECT_EQ(base.physicsBodies[i].words[k], desc.bodies[i].words[k]);
  }
  for (size_t i = 0; i < desc.joints.size(); i++) {
    EXPECT_EQ(Str(base.physicsJoints[i].name), desc.joints[i].name);
    for (int k = 0; k < 2; k++)
      EXPECT_EQ(base.physicsJoints[i].bodies[k], &base.physicsBodies[desc.joints[i].bodies[k]]);
    for (int k = 0; k < 24; k++) EXPECT_EQ(base.physicsJoints[i].words[k], desc.joints[i].words[k]);
  }
}

}  // namespace

// Wraps the in-memory file in a load record with fixed file and model names and the optional
// folder, and returns the reader's result.
int ReadModelFile(const std::string& file, const char* folder) {
  ModelLoadRecord load{file.data(), file.size(), "test.mv1", "test", folder};
  return ModelFileRead(load);
}

// Derives the tolerance once from the options. The reference count must equal instances, and any
// instance means textures were loaded with images.
void ExpectModelMatches(const Mv1ModelDesc& desc, const Mv1WriteOptions& options,
                        const ModelBase& base, int instances) {
  Tolerance tol = ToleranceFor(options);
  EXPECT_EQ(base.fileFlags, desc.fileFlags);
  EXPECT_EQ(base.refCount, instances);
  EXPECT_EQ(base.nameTable[0], '\0') << "offset 0 is the empty name";
  ExpectFrames(desc, tol, base);
  ExpectMaterials(desc, base, instances > 0);
  ExpectMeshes(desc, options, tol, base);
  ExpectBonesAnimsShapes(desc, base);
  ExpectChangeBits(desc, base);
}
