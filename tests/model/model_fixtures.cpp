/*
 * Builds the model descriptions that the writer and reader tests round-trip, each one a fresh
 * Mv1ModelDesc aimed at one area of the format. The areas are textures, lights and physics on a
 * cube, skinning on a two-bone arm, animation and shapes, large frame trees, and big meshes split
 * into several lists. Some fixtures start from another fixture and add to it, so changing the
 * textured cube or the two-bone arm also changes what is built on them. ModelFixtures gathers a
 * named set for tests that run over all of them.
 */
#include "tests/model/model_fixtures.h"

#include <cmath>
#include <numbers>

namespace {

// Identity rotation with the offset in the last column of the three rows.
Matrix4x3 Translation(float x, float y, float z) {
  Matrix4x3 m = Matrix4x3Identity();
  m.m[0][3] = x;
  m.m[1][3] = y;
  m.m[2][3] = z;
  return m;
}

// The cube's frame: 8 corners, 6 face normals, 24 vertices, 12 triangles.
void AddCube(Mv1ModelDesc* model, int frameIndex, int material) {
  // The vertex position numbers 0 to 7 refer to the frame's first eight positions, so the frame
  // should start with none.
  Mv1FrameDesc& f = model->frames[frameIndex];
  // Bits 0, 1 and 2 of the corner number pick the sign of x, y and z, so corner 5 is (1, -1, 1).
  for (int i = 0; i < 8; i++)
    f.positions.push_back(Vec3{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
  // Each face lists four corners; its normal index is the face number.
  static const int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                   {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  static const float kNormals[6][3] = {{0, 0, -1}, {0, 0, 1},  {0, -1, 0},
                                       {0, 1, 0},  {-1, 0, 0}, {1, 0, 0}};
  Mv1MeshDesc mesh;
  mesh.frame = frameIndex;
  mesh.material = material;
  mesh.uvSetCount = 1;
  Mv1TriangleListDesc list;
  // Every face gets four vertices of its own so its corners can carry that face's normal and UVs.
  // This gives 24 vertices and 12 triangles in one list whose list vertices are 0 to 23.
  for (int face = 0; face < 6; face++) {
    f.normals.push_back(Vec3{kNormals[face][0], kNormals[face][1], kNormals[face][2]});
    static const float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int c = 0; c < 4; c++) {
      Mv1MeshVertexDesc v;
      v.position = kFaces[face][c];
      v.normal = face;
      // UVs use half the texture, with odd faces shifted right by a quarter: corner 1 of face 1
      // gets u 0.75, v 0.
      v.uv = {kUv[c][0] * 0.5f + 0.25f * (face % 2), kUv[c][1] * 0.5f};
      // Only the +x face is marked, so writing filter bits drops its two triangles from the
      // filtered indices.
      v.filterBit = face == 5;
      mesh.vertices.push_back(v);
      list.vertices.push_back(face * 4 + c);
    }
    // Two triangles per quad, fanned from corner 0.
    for (int k : {0, 1, 2, 0, 2, 3}) list.indices.push_back(face * 4 + k);
  }
  mesh.lists.push_back(list);
  model->meshes.push_back(mesh);
}

// A shaded material with one diffuse and one specular layer, so the shading kind, words and colour
// read back as given rather than as the unshaded defaults.
Mv1MaterialDesc TexturedMaterial(const char* name) {
  Mv1MaterialDesc m;
  m.name = name;
  m.diffuse = ColorF{0.8f, 0.7f, 0.6f, 1.0f};
  m.specular = ColorF{0.1f, 0.2f, 0.3f, 1.0f};
  m.power = 12.5f;
  m.diffuseLayers.push_back(Mv1LayerDesc{0, 0});
  m.specularLayers.push_back(Mv1LayerDesc{1, 2});
  m.shading = true;
  m.shadeKind = 1;
  m.shadeWords = {1, -2, 0, 1, 0x3F800000, 0x3FC00000};
  m.shadeColour = ColorF{0.1f, 0.1f, 0.2f, 1.0f};
  return m;
}

}  // namespace

// Two frames, one cube mesh on frame 0, two textures, one light, and two physics bodies joined by
// a hinge.
Mv1ModelDesc FixtureTexturedCube() {
  Mv1ModelDesc model;
  model.fileFlags = 0x1234;
  model.frames.resize(2);
  model.frames[0].name = "車体";  // Shift-JIS in the game build: names are bytes
  model.frames[0].translate = Vec3{0, 10, 0};
  model.frames[0].rotation = Vec3{0, 0.5f, 0};
  model.frames[0].rotationOrder = 3;
  model.frames[1].name = "lamp";
  model.frames[1].translate = Vec3{5, 0, 0};
  // Flags 3 include the value 2, so this frame reads back with ignoreParentMatrix set.
  model.frames[1].flags = 3;
  model.frames[1].noCulling = 1;
  // Links the frame to light 0.
  model.frames[1].light = 0;
  model.materials.push_back(TexturedMaterial("paint"));
  model.textures.push_back(
      Mv1TextureDesc{"paint", "tex\\paint.png", "tex\\paint_a.png", 0, 1.0f, 1, 2, 3, 1});
  model.textures.push_back(Mv1TextureDesc{"shine", "shine.bmp", "", 1, 2.5f, 3, 3, 1, 2});
  Mv1LightDesc light;
  light.name = "lamp light";
  light.words = {3, 7};
  light.colours = {ColorF{1, 1, 1, 1}, ColorF{0.5f, 0.5f, 0.5f, 1}, ColorF{0.1f, 0.2f, 0.3f, 0.4f}};
  light.moreWords = {1, 2, 3, 4, 5, 6, 7};
  model.lights.push_back(light);
  AddCube(&model, 0, 0);
  model.physics = true;
  model.physicsMode = 2;
  Mv1PhysicsBodyDesc body;
  body.name = "hull";
  body.frame = 0;
  // Each body word is a distinct number, so any misplaced word shows. The second body reuses them
  // with a new name and frame.
  for (int k = 0; k < 19; k++) body.words[k] = 100 + k;
  model.bodies.push_back(body);
  body.name = "lamp body";
  body.frame = 1;
  model.bodies.push_back(body);
  Mv1PhysicsJointDesc joint;
  joint.name = "hinge";
  joint.bodies = {0, 1};
  for (int k = 0; k < 24; k++) joint.words[k] = 200 + k;
  model.joints.push_back(joint);
  return model;
}

// Sets up a root with the upper arm and forearm as a chain, and a skin frame beside them under the
// root. The skin frame holds the tube's positions and two bones; the forearm holds a rigid
// triangle.
Mv1ModelDesc FixtureTwoBoneArm() {
  Mv1ModelDesc model;
  model.frames.resize(4);
  model.frames[0].name = "root";
  model.frames[1].name = "upperarm";
  model.frames[1].parent = 0;
  model.frames[1].quaternion = {0, 0, 0.2f, 0.98f};
  model.frames[2].name = "forearm";
  model.frames[2].parent = 1;
  model.frames[2].translate = Vec3{4, 0, 0};
  model.frames[3].name = "skin";
  model.frames[3].parent = 0;
  model.skinBones.push_back(Mv1SkinBoneDesc{1, Matrix4x3Identity(), 0, {{1, 2}}});
  // The second bone's matrix undoes the forearm's offset of 4 along x.
  model.skinBones.push_back(Mv1SkinBoneDesc{2, Translation(-4, 0, 0), 1, {{3, 4}, {5, 6}}});
  Mv1MaterialDesc material;
  material.name = "skin";
  model.materials.push_back(material);

  // A tube of three rings of four along x; the middle ring is shared.
  Mv1FrameDesc& skin = model.frames[3];
  // Eight weight slots with at most two weights per vertex leave room for the -1 end mark.
  skin.weightsPerVertex = 8;
  skin.boneUse = {0, 1};
  // Rings sit at x = 0, 4 and 8, with four points a quarter turn apart. Ring 0 follows bone 0,
  // ring 2 follows bone 1, and the middle ring takes half of each.
  for (int ring = 0; ring < 3; ring++) {
    for (int k = 0; k < 4; k++) {
      float a = k * std::numbers::pi_v<float> / 2;
      skin.positions.push_back(Vec3{4.0f * ring, std::cos(a), std::sin(a)});
      skin.normals.push_back(Vec3{0, std::cos(a), std::sin(a)});
      float w = ring / 2.0f;
      if (ring == 0) {
        skin.weights.push_back({{0, 1.0f}});
      } else if (ring == 2) {
        skin.weights.push_back({{1, 1.0f}});
      } else {
        skin.weights.push_back({{0, 1.0f - w}, {1, w}});
      }
    }
  }
  Mv1MeshDesc mesh;
  mesh.frame = 3;
  mesh.material = 0;
  mesh.useVertexDiffuse = true;
  for (int i = 0; i < 12; i++) {
    Mv1MeshVertexDesc v;
    v.position = i;
    v.normal = i;
    // Each of the low three bytes equals i, so vertex 2 gets 0xFF222222.
    v.diffuse = 0xFF000000u | static_cast<uint32_t>(i * 0x111111);
    mesh.vertices.push_back(v);
  }
  // Segment 0 in a 4-bone list, segment 1 in an 8-bone list, and the same
  // two segments again in a free-bones list.
  auto segment = [](int ring, Mv1TriangleListDesc* l) {
    int base = static_cast<int>(l->vertices.size());
    for (int k = 0; k < 4; k++) l->vertices.push_back(ring * 4 + k);
    for (int k = 0; k < 4; k++) l->vertices.push_back(ring * 4 + 4 + k);
    for (int k = 0; k < 4; k++) {
      int a = base + k, b = base + (k + 1) % 4, c = base + 4 + k, d = base + 4 + (k + 1) % 4;
      for (int i : {a, b, d, a, d, c}) l->indices.push_back(i);
    }
  };
  Mv1TriangleListDesc four;
  four.kind = 1;
  four.bones = {0, 1};
  segment(0, &four);
  Mv1TriangleListDesc eight;
  eight.kind = 2;
  eight.bones = {1, 0};
  segment(1, &eight);
  Mv1TriangleListDesc loose;
  loose.kind = 3;
  // Kind 3 takes a per-vertex bone limit instead of a bone list; with a limit of 3 its stride is
  // 64.
  loose.maxBonesPerVertex = 3;
  segment(0, &loose);
  segment(1, &loose);
  mesh.lists = {four, eight, loose};
  model.meshes.push_back(mesh);

  // A rigid marker on the forearm.
  Mv1FrameDesc& forearm = model.frames[2];
  forearm.positions = {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}};
  forearm.normalsFromTriangles = true;
  // Normals are taken from triangles here, so this single normal is written but never compared.
  forearm.normals = {Vec3{0, 0, 0}};
  Mv1MeshDesc marker;
  marker.frame = 2;
  marker.material = 0;
  for (int i = 0; i < 3; i++)
    marker.vertices.push_back(Mv1MeshVertexDesc{i, 0, 0xFFFFFFFF, 0, false, {}});
  marker.lists.push_back(Mv1TriangleListDesc{0, {}, 0, {0, 1, 2}, {0, 1, 2}});
  // The marker is inserted first, so it becomes mesh 0 and the tube becomes mesh 1, which is the
  // number shapes use for the tube.
  model.meshes.insert(model.meshes.begin(), marker);
  return model;
}

// Copies the arguments into a key set; encodings and count width not passed take the header's
// defaults.
Mv1KeySetDesc FixtureKeys(int type, int target, std::vector<float> times, std::vector<float> values,
                          Mv1Times t, Mv1Values v, int countBytes) {
  Mv1KeySetDesc k;
  k.keyType = type;
  k.target = target;
  k.times = std::move(times);
  k.values = std::move(values);
  k.timeEncoding = t;
  k.valueEncoding = v;
  k.countBytes = countBytes;
  return k;
}

// Adds to the arm a shape on the tube and three animation sets. The first animates three frames
// through the time and value encodings, the second has one key set, and the third has no anims.
Mv1ModelDesc FixtureArmAnimated() {
  Mv1ModelDesc model = FixtureTwoBoneArm();
  Mv1ShapeDesc bulge;
  bulge.name = "bulge";
  bulge.frame = 3;
  bulge.meshes.push_back(Mv1ShapeMeshDesc{
      1, {{4, Vec3{0, 0.5f, 0}, Vec3{0, 0.1f, 0}}, {6, Vec3{0, -0.5f, 0}, Vec3{0, 0, 0}}}});
  model.shapes.push_back(bulge);

  const float pi = std::numbers::pi_v<float>;
  Mv1AnimSetDesc wave;
  wave.name = "wave";
  wave.totalTime = 30.0f;
  Mv1AnimDesc upper{1, {}};
  // Four quaternions of four floats each, at explicit times.
  upper.keySets.push_back(FixtureKeys(0, 0, {0, 10, 20, 30},
                                      {0, 0, 0, 1, 0, 0, 0.5f, 0.8660254f, 0, 0, 1, 0, 0, 0, 0, 1},
                                      Mv1Times::Explicit, Mv1Values::Floats, 1));
  // Uniform times {0, 15, 30} read back as start 0 and step 15.
  upper.keySets.push_back(FixtureKeys(1, 10, {0, 15, 30}, {0, 0, 0, 1, 2, 3, -4, 5.5f, 0},
                                      Mv1Times::Uniform, Mv1Values::Packed, 2));
  upper.keySets.push_back(FixtureKeys(1, 5, {0, 10, 20}, {1, 1, 1, 2, 2, 2, 0.5f, 1, 1},
                                      Mv1Times::UniformU16, Mv1Values::Floats));
  Mv1AnimDesc fore{2, {}};
  fore.keySets.push_back(FixtureKeys(7, 0, {0, 30}, {0, 0, 0, 1, 0, 0.7071068f, 0, 0.7071068f},
                                     Mv1Times::UniformZeroStart, Mv1Values::Packed));
  // Explicit packed times {0, 7.5, 30} are compared within half a packed step of their range.
  fore.keySets.push_back(FixtureKeys(1, 0, {0, 7.5f, 30}, {-pi, 0, pi, 0.5f, -0.5f, 1, 0, 0, 0},
                                     Mv1Times::ExplicitPacked, Mv1Values::AngleSigned));
  for (int axis = 0; axis < 3; axis++) {
    // Unsigned angles run up to just under 2π and are compared within half of 2π / 65535.
    fore.keySets.push_back(FixtureKeys(5, 1 + axis, {0, 10, 20, 30},
                                       {0, 1.0f + axis, 2 * pi - 0.01f, 0.25f}, Mv1Times::Explicit,
                                       Mv1Values::AngleUnsigned, 2));
    // A single key reads back as start 0 and step 1.
    fore.keySets.push_back(FixtureKeys(5, 6 + axis, {0}, {1.5f}, Mv1Times::Single));
    fore.keySets.push_back(FixtureKeys(5, 11 + axis, {0, 5, 10}, {-10, 0, 100}, Mv1Times::Uniform,
                                       Mv1Values::Packed, 1));
  }
  Mv1AnimDesc skin{3, {}};
  // Target 18 is the one target that carries a shape index; index 0 selects the bulge.
  Mv1KeySetDesc weight =
      FixtureKeys(5, 18, {0, 15, 30}, {0, 1, 0.25f}, Mv1Times::ExplicitPacked, Mv1Values::Packed);
  weight.shapeIndex = 0;
  skin.keySets.push_back(weight);
  wave.anims = {upper, fore, skin};
  model.animSets.push_back(wave);

  Mv1AnimSetDesc idle;
  idle.name = "待機";
  idle.totalTime = 1.0f;
  idle.additive = true;
  idle.matrixBlend = true;
  Mv1AnimDesc root{0, {}};
  root.keySets.push_back(
      FixtureKeys(1, 10, {0, 1}, {0, 0, 0, 0, 0.25f, 0}, Mv1Times::Explicit, Mv1Values::Floats, 1));
  idle.anims = {root};
  model.animSets.push_back(idle);

  Mv1AnimSetDesc still;  // moves no frame
  still.name = "still";
  // Its row of the animation table must be all null.
  model.animSets.push_back(still);
  return model;
}

// Adds two shapes to the cube's only mesh and a set that animates both shape weights.
Mv1ModelDesc FixtureShapedCube() {
  Mv1ModelDesc model = FixtureTexturedCube();
  // grow moves each of the 24 vertices by a different amount along x, while dent moves only vertex
  // 23. The mesh counts once in the shaped vertex total, which is 24.
  Mv1ShapeDesc grow{"grow", 0, {}}, dent{"dent", 0, {}};
  Mv1ShapeMeshDesc growMesh{0, {}}, dentMesh{0, {}};
  for (int v = 0; v < 24; v++)
    growMesh.vertices.push_back(Mv1ShapeVertexDesc{v, Vec3{0.1f * v, 0, 0}, Vec3{0, 0, 0}});
  dentMesh.vertices.push_back(Mv1ShapeVertexDesc{23, Vec3{0, -0.5f, 0}, Vec3{0, 1, 0}});
  grow.meshes.push_back(growMesh);
  dent.meshes.push_back(dentMesh);
  model.shapes = {grow, dent};
  Mv1AnimSetDesc morph;
  morph.name = "morph";
  morph.totalTime = 4.0f;
  Mv1AnimDesc a{0, {}};
  for (int s = 0; s < 2; s++) {
    // Both shapes get the same keys, told apart only by shape index.
    Mv1KeySetDesc k = FixtureKeys(5, 18, {0, 2, 4}, {0, 1, 0});
    k.shapeIndex = s;
    a.keySets.push_back(k);
  }
  morph.anims.push_back(a);
  model.animSets.push_back(morph);
  return model;
}

// Builds three top frames: a chain of depth frames from chain0, a fan with width leaves, and a
// lone frame. A triangle mesh sits on every 37th chain frame and every third leaf, so long chains
// and wide fans give draw and matrix bit runs that span many words.
Mv1ModelDesc FixtureDeepWide(int depth, int width) {
  Mv1ModelDesc model;
  Mv1MaterialDesc material;
  material.name = "plain";
  model.materials.push_back(material);
  // Returns the new frame's index; every frame is offset 1 along x.
  auto addFrame = [&](const std::string& name, int parent) {
    Mv1FrameDesc f;
    f.name = name;
    f.parent = parent;
    f.translate = Vec3{1, 0, 0};
    model.frames.push_back(f);
    return static_cast<int>(model.frames.size()) - 1;
  };
  // Gives the frame three positions and one normal, and adds a one-triangle mesh over them.
  auto addTriangle = [&](int frame) {
    Mv1FrameDesc& f = model.frames[frame];
    f.positions = {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}};
    f.normals = {Vec3{0, 1, 0}};
    Mv1MeshDesc m;
    m.frame = frame;
    m.material = 0;
    for (int i = 0; i < 3; i++)
      m.vertices.push_back(Mv1MeshVertexDesc{i, 0, 0xFFFFFFFF, 0, false, {}});
    m.lists.push_back(Mv1TriangleListDesc{0, {}, 0, {0, 1, 2}, {0, 2, 1}});
    model.meshes.push_back(m);
  };
  int chain = addFrame("chain0", -1);
  int fan = addFrame("fan", -1);
  addFrame("alone", -1);
  // Frames are added in this order, so all chain frames come before all leaves.
  for (int i = 1; i < depth; i++) {
    chain = addFrame("chain" + std::to_string(i), chain);
    if (i % 37 == 0) addTriangle(chain);
  }
  for (int i = 0; i < width; i++) {
    int leaf = addFrame("leaf" + std::to_string(i), fan);
    if (i % 3 == 0) addTriangle(leaf);
  }
  // Meshes are listed in frame order.
  return model;
}

// Builds a two-bone skinned grid of at least the requested triangle count, split into lists small
// enough for 16-bit indices, with one bending animation.
Mv1ModelDesc FixtureSkinnedGrid(int triangles) {
  Mv1ModelDesc model;
  model.frames.resize(3);
  model.frames[0].name = "body";
  model.frames[1].name = "bone0";
  model.frames[1].parent = 0;
  model.frames[2].name = "bone1";
  model.frames[2].parent = 1;
  model.frames[2].translate = Vec3{50, 0, 0};
  model.skinBones.push_back(Mv1SkinBoneDesc{1, Matrix4x3Identity(), 0, {}});
  model.skinBones.push_back(Mv1SkinBoneDesc{2, Translation(-50, 0, 0), 1, {}});
  Mv1MaterialDesc material;
  material.name = "hull";
  material.diffuseLayers.push_back(Mv1LayerDesc{0, 0});
  model.materials.push_back(material);
  model.textures.push_back(Mv1TextureDesc{"hull", "hull.png", "", 0, 1.0f, 1, 1, 2, 0});
  Mv1FrameDesc& f = model.frames[0];
  f.weightsPerVertex = 4;
  f.boneUse = {0, 1};
  // Lists hold at most 65535 indices and vertex numbers; cut the grid into strips.
  int cells = std::max(1, triangles / 2),
      side = static_cast<int>(std::sqrt(static_cast<double>(cells))) + 1;
  for (int y = 0; y <= side; y++) {
    for (int x = 0; x <= side; x++) {
      // Weights blend linearly along x, all bone 0 at the left edge and all bone 1 at the right.
      float w = static_cast<float>(x) / side;
      f.positions.push_back(Vec3{100.0f * x / side, 10.0f * std::sin(0.3f * y), 100.0f * y / side});
      f.normals.push_back(Vec3{0, 1, 0});
      f.weights.push_back({{0, 1.0f - w}, {1, w}});
    }
  }
  Mv1MeshDesc mesh;
  mesh.frame = 0;
  mesh.material = 0;
  mesh.uvSetCount = 1;
  for (int i = 0; i < static_cast<int>(f.positions.size()); i++) {
    Mv1MeshVertexDesc v;
    v.position = i;
    v.normal = i;
    v.uv = {static_cast<float>(i % (side + 1)) / side, static_cast<float>(i / (side + 1)) / side};
    mesh.vertices.push_back(v);
  }
  // Each list takes at most 20000 / (side + 1) rows of cells, so its vertex list holds about 20000
  // grid points plus one extra row.
  int rowsPerList = std::max(1, 20000 / (side + 1));
  for (int y0 = 0; y0 < side; y0 += rowsPerList) {
    int y1 = std::min(side, y0 + rowsPerList);
    Mv1TriangleListDesc list;
    list.kind = 1;
    list.bones = {0, 1};
    for (int y = y0; y <= y1; y++) {
      for (int x = 0; x <= side; x++) list.vertices.push_back(y * (side + 1) + x);
    }
    for (int y = 0; y < y1 - y0; y++) {
      // The index check stops a list before it reaches 65532 indices; cells past that point get no
      // triangles in this list.
      for (int x = 0; x < side && static_cast<int>(list.indices.size()) < 65532 - 6; x++) {
        // Indices are local to the list: a is the cell's top-left point in the strip and c the
        // point one row below it.
        int a = y * (side + 1) + x, b = a + 1, c = a + side + 1, d = c + 1;
        for (int i : {a, c, b, b, c, d}) list.indices.push_back(i);
      }
    }
    mesh.lists.push_back(list);
  }
  model.meshes.push_back(mesh);
  Mv1AnimSetDesc walk;
  walk.name = "walk";
  walk.totalTime = 60.0f;
  std::vector<float> times, angles;
  // Makes 31 keys, one every 2 units from 0 to 60, written with uniform times and signed angles.
  for (int k = 0; k <= 60; k += 2) {
    times.push_back(static_cast<float>(k));
    angles.push_back(0.5f * std::sin(k * 0.1f));
  }
  Mv1AnimDesc bend{2, {}};
  bend.keySets.push_back(
      FixtureKeys(5, 3, times, angles, Mv1Times::Uniform, Mv1Values::AngleSigned));
  walk.anims.push_back(bend);
  model.animSets.push_back(walk);
  return model;
}

// Builds eight frames in two trees, five of them carrying a one-triangle mesh split between two
// materials, with flags 0 and 3 mixed among 1.
Mv1ModelDesc FixtureFrameTree() {
  Mv1ModelDesc model;
  for (const char* name : {"hull", "gun"}) {
    Mv1MaterialDesc m;
    m.name = name;
    model.materials.push_back(m);
  }
  struct Node {
    const char* name;
    int parent;
    Vec3 translate;
    uint32_t flags;
    int material;  // -1: no mesh
  };
  // Root has the children turret and hidden, turret has gun and fixed, and hidden has underHidden.
  // second is a second top frame with one child.
  const Node nodes[] = {
      {"root", -1, {10, 0, 0}, 1, 0},      {"turret", 0, {0, 5, 0}, 1, -1},
      {"gun", 1, {3, 0, 0}, 1, 1},         {"hidden", 0, {0, -1, 0}, 0, 0},
      {"underHidden", 3, {1, 0, 0}, 1, 1}, {"fixed", 1, {0, 0, 7}, 3, -1},
      {"second", -1, {0, 0, -4}, 1, 1},    {"secondChild", 6, {2, 0, 0}, 1, -1},
  };
  for (const Node& n : nodes) {
    Mv1FrameDesc f;
    f.name = n.name;
    f.parent = n.parent;
    f.translate = n.translate;
    f.flags = n.flags;
    // Only frames with a material get positions and a mesh. Meshes are added in frame order, so
    // frames 0, 2, 3, 4 and 6 own meshes 0 to 4.
    if (n.material >= 0) {
      f.positions = {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}};
      f.normals = {Vec3{0, 1, 0}};
    }
    model.frames.push_back(f);
  }
  // Turns the second tree a quarter turn about y.
  model.frames[6].rotation = Vec3{0, std::numbers::pi_v<float> / 2, 0};
  for (int i = 0; i < static_cast<int>(std::size(nodes)); i++) {
    if (nodes[i].material < 0) continue;
    Mv1MeshDesc m;
    m.frame = i;
    m.material = nodes[i].material;
    for (int v = 0; v < 3; v++)
      m.vertices.push_back(Mv1MeshVertexDesc{v, 0, 0xFFFFFFFF, 0, false, {}});
    m.lists.push_back(Mv1TriangleListDesc{0, {}, 0, {0, 1, 2}, {0, 2, 1}});
    model.meshes.push_back(m);
  }
  return model;
}

// Builds each named fixture afresh on every call. FixtureDeepWide uses its default sizes, and the
// skinned grid and arm swing are not in the list.
std::vector<NamedFixture> ModelFixtures() {
  return {
      {"TexturedCube", FixtureTexturedCube()}, {"TwoBoneArm", FixtureTwoBoneArm()},
      {"ArmAnimated", FixtureArmAnimated()},   {"ShapedCube", FixtureShapedCube()},
      {"DeepWide", FixtureDeepWide()},         {"FrameTree", FixtureFrameTree()},
  };
}

// The arm swings its upper arm a quarter turn about z (x towards +y) while
// the forearm slides out from 4 to 6 along the upper arm, over 10 time units.
Mv1ModelDesc FixtureArmSwing() {
  Mv1ModelDesc model = FixtureTwoBoneArm();
  Mv1AnimSetDesc swing;
  swing.name = "swing";
  swing.totalTime = 10;
  // s and c are the sine and cosine of π/4, so the end key is the quaternion with half angle π/4
  // about z.
  const float s = std::sin(std::numbers::pi_v<float> / 4),
              c = std::cos(std::numbers::pi_v<float> / 4);
  swing.anims.push_back(Mv1AnimDesc{1, {FixtureKeys(7, 0, {0, 10}, {0, 0, 0, 1, 0, 0, s, c})}});
  // Two translation keys, 4 and 6 along x, with uniform times: start 0, step 10.
  swing.anims.push_back(
      Mv1AnimDesc{2, {FixtureKeys(1, 10, {0, 10}, {4, 0, 0, 6, 0, 0}, Mv1Times::Uniform)}});
  model.animSets.push_back(swing);
  return model;
}
