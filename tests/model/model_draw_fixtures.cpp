/*
 * Builds the model descriptions that the draw tests load through the MV1 writer: single and paired
 * boards, a plain textured cube, a swinging two-bone arm split by skinning road, a toon sphere and
 * meshes of chosen list sizes. The file-local helpers lay down the geometry and materials that the
 * exported builders share. AddBoard fills a frame's positions and adds one mesh, so several boards
 * need several frames. CheckerPixels makes ARGB pictures that the frame tests write out as
 * textures.
 */
#include "tests/model/model_draw_fixtures.h"

#include <cmath>
#include <cstring>

#include "tests/model/model_fixtures.h"

namespace {

// Overwrites the frame's positions and normals, so each board needs its own frame; the frame's
// translate moves the whole board along x.
void AddBoard(Mv1ModelDesc* model, int frameIndex, int material, float x) {
  Mv1FrameDesc& f = model->frames[frameIndex];
  f.translate = Vec3{x, 0, 0};
  f.positions = {Vec3{-1, 1, 0}, Vec3{1, 1, 0}, Vec3{1, -1, 0}, Vec3{-1, -1, 0}};
  f.normals = {Vec3{0, 0, -1}};
  Mv1MeshDesc mesh;
  mesh.frame = frameIndex;
  mesh.material = material;
  mesh.uvSetCount = 1;
  static const float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Mv1TriangleListDesc list;
  // Each corner is a mesh vertex and a list vertex of the same index, so the list's indices below
  // also index the frame's positions.
  for (int c = 0; c < 4; c++) {
    Mv1MeshVertexDesc v;
    v.position = c;
    v.normal = 0;
    v.uv = {kUv[c][0], kUv[c][1]};
    mesh.vertices.push_back(v);
    list.vertices.push_back(c);
  }
  // Clockwise seen from -z: the front faces the eye.
  list.indices = {0, 1, 2, 0, 2, 3};
  mesh.lists.push_back(list);
  model->meshes.push_back(mesh);
}

// Black ambient keeps the board's colour to the diffuse and the light, with no glow of its own.
Mv1MaterialDesc Plain(const char* name, ColorF diffuse, int blendMode, int blendParam) {
  Mv1MaterialDesc m;
  m.name = name;
  m.diffuse = diffuse;
  m.ambient = ColorF{0, 0, 0, 1};
  m.blendMode = blendMode;
  m.blendParam = blendParam;
  return m;
}

// Quaternion keys (x, y, z, w) turning about z from angle a to angle b.
Mv1KeySetDesc TurnAboutZ(float a, float b, float total) {
  // A quaternion about z of angle a is (0, 0, sin a/2, cos a/2); for b = 0.6 the end key is (0, 0,
  // 0.2955, 0.9553), with keys at times 0 and total.
  return FixtureKeys(
      0, 0, {0, total},
      {0, 0, std::sin(a / 2), std::cos(a / 2), 0, 0, std::sin(b / 2), std::cos(b / 2)});
}

Mv1ModelDesc ArmWith(bool onBuffers) {
  Mv1ModelDesc model = FixtureArmSwinging();
  // Mesh 0 is the rigid marker; mesh 1 the skin with lists four, eight, loose.
  std::vector<Mv1TriangleListDesc>& lists = model.meshes[1].lists;
  // The skin's lists are four-bone, eight-bone, free-bones in that order, so dropping the last
  // leaves the card's road and dropping the first two leaves the processor's.
  if (onBuffers) {
    lists.pop_back();
  } else {
    lists.erase(lists.begin(), lists.begin() + 2);
  }
  return model;
}

}  // namespace

Mv1ModelDesc FixtureBoard(ColorF diffuse, int blendMode, int blendParam) {
  Mv1ModelDesc model;
  model.frames.resize(1);
  model.frames[0].name = "board";
  model.materials.push_back(Plain("board", diffuse, blendMode, blendParam));
  AddBoard(&model, 0, 0, 0);
  return model;
}

// Strips the textured cube down to a plain lit material with one diffuse texture and no physics,
// and puts its frame at the origin so that only the model matrix places it.
Mv1ModelDesc FixturePlainCube(int cullMode) {
  Mv1ModelDesc model = FixtureTexturedCube();
  model.frames[0].translate = Vec3{0, 0, 0};
  model.frames[0].rotation = Vec3{0, 0, 0};
  Mv1MaterialDesc& m = model.materials[0];
  m.shading = false;
  m.shadeKind = 0;
  m.specularLayers.clear();
  m.diffuse = ColorF{1, 1, 1, 1};
  m.ambient = ColorF{0.5f, 0.5f, 0.5f, 1};
  m.specular = ColorF{0, 0, 0, 1};
  model.textures.resize(1);
  // With no alpha picture the texture's own alpha is used, and the addressing and filter are set
  // to fixed values so the goldens do not depend on the source cube's texture settings.
  model.textures[0].alphaPath.clear();
  model.textures[0].addressU = model.textures[0].addressV = 1;
  model.textures[0].filterMode = 0;
  model.textures[0].flags = 0;
  model.meshes[0].cullMode = static_cast<uint8_t>(cullMode);
  model.physics = false;
  model.bodies.clear();
  model.joints.clear();
  return model;
}

Mv1ModelDesc FixtureArmSwinging() {
  Mv1ModelDesc model = FixtureTwoBoneArm();
  // The bulge of the middle ring.
  model.shapes = FixtureArmAnimated().shapes;
  Mv1AnimSetDesc swing;
  swing.name = "swing";
  swing.totalTime = 30.0f;
  // The weight key set drives shape 0 from weight 0 at time 0 to weight 1 at time 30.
  Mv1KeySetDesc weight = FixtureKeys(5, 18, {0, 30}, {0, 1});
  weight.shapeIndex = 0;
  swing.anims = {Mv1AnimDesc{1, {TurnAboutZ(0.0f, 0.6f, 30)}},
                 Mv1AnimDesc{2, {TurnAboutZ(0.0f, -1.0f, 30)}}, Mv1AnimDesc{3, {weight}}};
  model.animSets.push_back(swing);
  return model;
}

Mv1ModelDesc FixtureArmOnBuffers() { return ArmWith(true); }
Mv1ModelDesc FixtureArmOnProcessor() { return ArmWith(false); }

Mv1ModelDesc FixtureToonSphere(float radius, int toonKind, float outline) {
  // 13 rings of 25 vertices give 325 vertices; the last segment repeats the first position with u
  // = 1 so the texture wraps without a jump.
  constexpr int kRings = 12, kSegments = 24;
  const float pi = 3.14159265f;
  Mv1ModelDesc model;
  model.frames.resize(1);
  Mv1FrameDesc& f = model.frames[0];
  f.name = "sphere";
  Mv1MeshDesc mesh;
  mesh.frame = 0;
  mesh.material = 0;
  mesh.uvSetCount = 1;
  Mv1TriangleListDesc list;
  // Ring r from the top down, segment s from the front (-z) toward +x.
  for (int r = 0; r <= kRings; r++) {
    for (int s = 0; s <= kSegments; s++) {
      // At r = 0 the angle t is 0 and n is (0, 1, 0), the top; at s = 0 the z term is -sin t, so
      // segment 0 faces the eye on the -z side.
      const float t = pi * r / kRings, p = 2 * pi * s / kSegments;
      const Vec3 n{std::sin(t) * std::sin(p), std::cos(t), -std::sin(t) * std::cos(p)};
      f.positions.push_back(Vec3{n.x * radius, n.y * radius, n.z * radius});
      f.normals.push_back(n);
      const int i = static_cast<int>(f.positions.size()) - 1;
      Mv1MeshVertexDesc v;
      v.position = i;
      v.normal = i;
      v.uv = {static_cast<float>(s) / kSegments, static_cast<float>(r) / kRings};
      mesh.vertices.push_back(v);
      list.vertices.push_back(i);
    }
  }
  for (int r = 0; r < kRings; r++) {
    for (int s = 0; s < kSegments; s++) {
      // Example: r = 0, s = 0 gives ul 0, ur 1, ll 25, lr 26, two triangles of the quad; 12 × 24
      // quads give 1728 indices.
      const int ul = r * (kSegments + 1) + s, ur = ul + 1, ll = ul + kSegments + 1, lr = ll + 1;
      // Clockwise seen from outside.
      for (int i : {ll, ul, ur, ll, ur, lr}) list.indices.push_back(i);
    }
  }
  mesh.lists.push_back(list);
  model.meshes.push_back(mesh);
  Mv1MaterialDesc m = Plain("sphere", ColorF{0.95f, 0.55f, 0.3f, 1}, 1, 255);
  m.ambient = ColorF{0.3f, 0.3f, 0.3f, 1};
  m.specular = ColorF{0.6f, 0.6f, 0.6f, 1};
  m.power = 20.0f;
  m.shading = toonKind != 0;
  m.shadeKind = toonKind;
  int32_t width, minimum;
  const float minimumPixels = 1.5f;
  // The outline width and the minimum pixel width are floats carried in the integer shade words,
  // so their bits are copied rather than converted.
  std::memcpy(&width, &outline, 4);
  std::memcpy(&minimum, &minimumPixels, 4);
  m.shadeWords = {-1, -1, 2, 1, width, minimum};
  m.shadeColour = ColorF{0.05f, 0.05f, 0.25f, 1};
  model.materials.push_back(m);
  return model;
}

Mv1ModelDesc FixtureTwoBoards() {
  Mv1ModelDesc model;
  model.frames.resize(2);
  model.frames[0].name = "left";
  model.frames[1].name = "right";
  model.materials.push_back(Plain("left", ColorF{1, 0, 0, 1}, 1, 255));
  model.materials.push_back(Plain("right", ColorF{0, 1, 0, 1}, 1, 255));
  AddBoard(&model, 0, 0, 0);
  AddBoard(&model, 1, 1, 10);
  return model;
}

// Every list vertex points at the mesh's single vertex, so only the list's vertex count changes
// from list to list; this lets a test reach the buffer set's vertex limit exactly.
Mv1ModelDesc FixtureListsOfSizes(const std::vector<int>& vertexCounts) {
  Mv1ModelDesc model;
  model.frames.resize(1);
  model.frames[0].name = "lists";
  model.frames[0].positions = {Vec3{0, 0, 0}};
  model.frames[0].normals = {Vec3{0, 1, 0}};
  model.materials.push_back(Plain("lists", ColorF{1, 1, 1, 1}, 1, 255));
  Mv1MeshDesc mesh;
  mesh.frame = 0;
  mesh.material = 0;
  mesh.vertices.push_back(Mv1MeshVertexDesc{0, 0, 0xFFFFFFFF, 0, false, {}});
  for (int count : vertexCounts) {
    Mv1TriangleListDesc list;
    list.vertices.assign(static_cast<size_t>(count), 0);
    list.indices = {0, 1, 2};
    mesh.lists.push_back(list);
  }
  model.meshes.push_back(mesh);
  return model;
}

// A pixel takes colour a when its column cell plus row cell is odd and b otherwise; with cell 4,
// pixel (5, 0) is in cells 1 + 0 and takes a, and (0, 0) takes b.
std::vector<uint32_t> CheckerPixels(int w, int h, int cell, uint32_t a, uint32_t b) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++)
      px[static_cast<size_t>(y) * w + x] = (x / cell + y / cell) % 2 ? a : b;
  }
  return px;
}
