/*
 * Builds a model description for the MV1 writer in memory and then writes it out together with its
 * paint pictures. Frame, Material and the shape calls append positions and normals to the frames
 * in model_. Vertices and indices go into one MeshBuild per (frame, material) key in meshes_. Limb
 * instead fills one shared skin frame and records a SkinList whose bones are BoneUse numbers.
 * Build is const and reads all of this collected state, so every add must come before it;
 * GenWriteModel calls Build, packs the image and writes one small picture per paint.
 */
#include "data/gen/battle_model_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "data/gen/battle_canvas.h"

namespace bgen {

namespace {

// Float value of pi, used for the ring and segment angles of the round shapes.
constexpr float kPi = 3.14159265f;

Vec3 Cross(Vec3 a, Vec3 b) { return V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x); }
float Length(Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
Vec3 Unit(Vec3 a) {
  float l = Length(a);
  // A zero vector turns into +y instead of dividing by zero, so a degenerate normal or axis still
  // gives a usable unit vector.
  return l > 0 ? a * (1.0f / l) : V(0, 1, 0);
}

// Two unit vectors at right angles to d and to each other.
void Basis(Vec3 d, Vec3* u, Vec3* w) {
  // Crossing with +y would give a near-zero vector when d lies close to ±y, so +x is used then.
  // For d = (0,1,0) the helper is (1,0,0), u = (0,0,-1) and w = (-1,0,0).
  Vec3 helper = std::fabs(d.y) < 0.9f ? V(0, 1, 0) : V(1, 0, 0);
  *u = Unit(Cross(d, helper));
  *w = Unit(Cross(d, *u));
}

// Clamps to 0..1, scales to 0..255 and rounds, so 0.5 gives lround(127.5) = 128 and 1.3 gives 255.
int Byte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Poses count as equal when each rotation and translate component differs by less than 1e-5.
bool SamePose(const FramePose& a, const FramePose& b) {
  auto same = [](Vec3 p, Vec3 q) {
    return std::fabs(p.x - q.x) < 1e-5f && std::fabs(p.y - q.y) < 1e-5f && std::fabs(p.z - q.z) < 1e-5f;
  };
  return same(a.rotation, b.rotation) && same(a.translate, b.translate);
}

}  // namespace

// Maps 0..255 channels to 0..1 with opaque alpha; for example, 255 gives 1.0.
ColorF Rgb(int r, int g, int b) { return ColorF{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

// Textured materials all share one blank texture record, which is made on first use. Painted ones
// share a texture per colour: two materials with the same three colour bytes find the same
// colourPath, so they get one texture and one Paint entry. Returns the new material's index, so
// each call adds a material even for a repeated name.
int ModelKit::Material(const std::string& name, ColorF diffuse, bool textured) {
  Mv1MaterialDesc m;
  m.name = name;
  m.specular = ColorF{0.25f, 0.25f, 0.25f, 1.0f};
  m.power = 12.0f;
  int texture = -1;
  if (textured) {
    if (effectTexture_ < 0) {
      Mv1TextureDesc t;
      t.name = "effect";  // no picture: plain white until the battle binds one
      model_.textures.push_back(t);
      effectTexture_ = static_cast<int>(model_.textures.size()) - 1;
    }
    texture = effectTexture_;
    m.diffuse = diffuse;
  } else {
    // "paint_" plus six hex digits plus ".bmp" is 16 characters; Byte keeps each channel to two
    // digits. For example, diffuse (1, 0.5, 0) gives paint_ff8000.bmp.
    char file[32];
    std::snprintf(file, sizeof file, "paint_%02x%02x%02x.bmp", Byte(diffuse.r), Byte(diffuse.g), Byte(diffuse.b));
    for (size_t i = 0; i < model_.textures.size() && texture < 0; i++) {
      if (model_.textures[i].colourPath == file) texture = static_cast<int>(i);
    }
    if (texture < 0) {
      Mv1TextureDesc t;
      // The record's name is the file name without its four-character ".bmp".
      t.name = std::string(file, std::strlen(file) - 4);
      t.colourPath = file;
      model_.textures.push_back(t);
      // The picture is stored opaque; a part's opacity lives only in the material's diffuse alpha.
      paints_.push_back(Paint{file, ColorF{diffuse.r, diffuse.g, diffuse.b, 1.0f}});
      texture = static_cast<int>(model_.textures.size()) - 1;
    }
    m.diffuse = ColorF{1.0f, 1.0f, 1.0f, diffuse.a};  // a see-through part keeps its opacity
  }
  // Ambient is 60% of the diffuse, so a painted material gets a grey ambient of 0.6 under its
  // white diffuse.
  m.ambient = ColorF{m.diffuse.r * 0.6f, m.diffuse.g * 0.6f, m.diffuse.b * 0.6f, 1.0f};
  m.diffuseLayers.push_back(Mv1LayerDesc{texture, 0});
  model_.materials.push_back(m);
  return static_cast<int>(model_.materials.size()) - 1;
}

// Returns the new frame's index; the parent index is stored as given and is not checked.
int ModelKit::Frame(const std::string& name, int parent, Vec3 at, Vec3 rotation) {
  Mv1FrameDesc f;
  f.name = name;
  f.parent = parent;
  f.translate = at;
  f.rotation = rotation;
  model_.frames.push_back(f);
  return static_cast<int>(model_.frames.size()) - 1;
}

// Linear search; with duplicate names the first frame made wins.
int ModelKit::FrameNamed(const std::string& name) const {
  for (size_t i = 0; i < model_.frames.size(); i++) {
    if (model_.frames[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Reads back the rotation and translate the frame was made with, which is what Build compares
// poses against.
FramePose ModelKit::RestPose(int frame) const {
  return FramePose{model_.frames[frame].rotation, model_.frames[frame].translate};
}

// Returns an index into this frame's own position list, not a model-wide number.
int ModelKit::Position(int frame, Vec3 p) {
  auto& ps = model_.frames[frame].positions;
  ps.push_back(p);
  return static_cast<int>(ps.size()) - 1;
}

// Stored normalised; a zero vector becomes +y through Unit.
int ModelKit::Normal(int frame, Vec3 n) {
  auto& ns = model_.frames[frame].normals;
  ns.push_back(Unit(n));
  return static_cast<int>(ns.size()) - 1;
}

// The map's operator[] creates the (frame, material) buffer on first use. The returned index
// counts within that buffer; position and normal refer to the frame's lists.
int ModelKit::Vertex(int frame, int material, int position, int normal, float u, float v) {
  MeshBuild& m = meshes_[{frame, material}];
  Mv1MeshVertexDesc d;
  d.position = position;
  d.normal = normal;
  d.uv = {u, v};
  m.vertices.push_back(d);
  return static_cast<int>(m.vertices.size()) - 1;
}

// a, b and c must be indices returned by Vertex for the same frame and material, since they index
// that buffer.
void ModelKit::Triangle(int frame, int material, int a, int b, int c) {
  MeshBuild& m = meshes_[{frame, material}];
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Bit 0 of i picks ±x, bit 1 picks ±y and bit 2 picks ±z; for example, i = 5 (binary 101) is the
// +x, -y, +z corner. Each face gets its own normal and four vertices so the edges stay hard: 8
// positions, 6 normals, 24 vertices and 12 triangles.
void ModelKit::Box(int frame, int material, Vec3 c, Vec3 size) {
  const Vec3 h = size * 0.5f;
  int p[8];
  for (int i = 0; i < 8; i++) {
    p[i] = Position(frame, V(c.x + (i & 1 ? h.x : -h.x), c.y + (i & 2 ? h.y : -h.y), c.z + (i & 4 ? h.z : -h.z)));
  }
  // Corners of each face counter-clockwise seen from outside.
  static const int kFaces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  static const float kNormals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // Texture corners in the same order as each face's corner list.
  static const float kUv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int f = 0; f < 6; f++) {
    int n = Normal(frame, V(kNormals[f][0], kNormals[f][1], kNormals[f][2]));
    int v[4];
    for (int k = 0; k < 4; k++) v[k] = Vertex(frame, material, p[kFaces[f][k]], n, kUv[k][0], kUv[k][1]);
    Triangle(frame, material, v[0], v[1], v[2]);
    Triangle(frame, material, v[0], v[2], v[3]);
  }
}

// Each (z, y) point gives one position at x0 and one at x1. The +x side is fanned from point 0 in
// the given order, and the -x side in reversed order because it faces the other way.
void ModelKit::Profile(int frame, int material, const std::vector<std::pair<float, float>>& zy, float x0, float x1) {
  const int n = static_cast<int>(zy.size());
  std::vector<int> left(n), right(n);
  for (int i = 0; i < n; i++) {
    left[i] = Position(frame, V(x0, zy[i].second, zy[i].first));
    right[i] = Position(frame, V(x1, zy[i].second, zy[i].first));
  }
  // The two flat sides, fanned (the profile is convex).
  int nl = Normal(frame, V(-1, 0, 0)), nr = Normal(frame, V(1, 0, 0));
  std::vector<int> vl(n), vr(n);
  for (int i = 0; i < n; i++) {
    vl[i] = Vertex(frame, material, left[i], nl);
    vr[i] = Vertex(frame, material, right[i], nr);
  }
  // With fewer than three points no side triangles are made.
  for (int i = 1; i + 1 < n; i++) {
    Triangle(frame, material, vr[0], vr[i], vr[i + 1]);
    Triangle(frame, material, vl[0], vl[i + 1], vl[i]);
  }
  // The band around it, one flat face per edge.
  for (int i = 0; i < n; i++) {
    // The last edge wraps back to point 0, closing the band.
    int j = (i + 1) % n;
    float dz = zy[j].first - zy[i].first, dy = zy[j].second - zy[i].second;
    // For example, an edge from (z 0, y 0) to (z 1, y 0) has dz = 1 and dy = 0, giving normal
    // (0,-1,0).
    int nn = Normal(frame, V(0, -dz, dy));  // outward for a counter-clockwise profile
    int a = Vertex(frame, material, left[i], nn), b = Vertex(frame, material, right[i], nn);
    int c = Vertex(frame, material, right[j], nn), d = Vertex(frame, material, left[j], nn);
    Triangle(frame, material, a, b, c);
    Triangle(frame, material, a, c, d);
  }
}

// Both rings share the radial side normals r, which ignore any taper between ra and rb. The
// texture u runs around the sides and v is 1 at a and 0 at b.
void ModelKit::Cylinder(int frame, int material, Vec3 a, Vec3 b, float ra, float rb, int sides, bool open) {
  Vec3 d = Unit(b - a), u, w;
  Basis(d, &u, &w);
  std::vector<int> ringA(sides), ringB(sides), side(sides);
  for (int k = 0; k < sides; k++) {
    float t = 2 * kPi * k / sides;
    Vec3 r = u * std::cos(t) + w * std::sin(t);
    ringA[k] = Position(frame, a + r * ra);
    ringB[k] = Position(frame, b + r * rb);
    side[k] = Normal(frame, r);
  }
  for (int k = 0; k < sides; k++) {
    int j = (k + 1) % sides;
    // uj uses k + 1 rather than j, so the last strip ends at u = 1 instead of wrapping back to 0,
    // although it reuses ring position 0.
    float uk = static_cast<float>(k) / sides, uj = static_cast<float>(k + 1) / sides;
    int v0 = Vertex(frame, material, ringA[k], side[k], uk, 1), v1 = Vertex(frame, material, ringA[j], side[j], uj, 1);
    int v2 = Vertex(frame, material, ringB[j], side[j], uj, 0), v3 = Vertex(frame, material, ringB[k], side[k], uk, 0);
    Triangle(frame, material, v0, v1, v2);
    Triangle(frame, material, v0, v2, v3);
  }
  for (int end = 0; end < 2 && !open; end++) {
    // An end of radius 0, such as a cone's tip, gets no cap.
    if ((end == 0 ? ra : rb) <= 0) continue;
    // The cap uses new vertices with the axial normal so its rim stays a hard edge. Its winding is
    // reversed at end a because that cap faces -d.
    int n = Normal(frame, end == 0 ? d * -1.0f : d);
    int centre = Vertex(frame, material, Position(frame, end == 0 ? a : b), n, 0.5f, 0.5f);
    const std::vector<int>& ring = end == 0 ? ringA : ringB;
    for (int k = 0; k < sides; k++) {
      int j = (k + 1) % sides;
      int vk = Vertex(frame, material, ring[k], n), vj = Vertex(frame, material, ring[j], n);
      if (end == 0) Triangle(frame, material, centre, vj, vk);
      else Triangle(frame, material, centre, vk, vj);
    }
  }
}

// Makes rings + 1 rows of segments + 1 vertices. The last column repeats column 0's place so that
// the texture seam can reach u = 1.
void ModelKit::Ball(int frame, int material, Vec3 c, Vec3 radii, int rings, int segments) {
  // Rings from the top (0) to the bottom (rings); the poles are one position each.
  std::vector<std::vector<int>> v(rings + 1, std::vector<int>(segments + 1));
  for (int i = 0; i <= rings; i++) {
    float phi = kPi * i / rings;
    for (int k = 0; k <= segments; k++) {
      float t = 2 * kPi * k / segments;
      Vec3 dir = V(std::sin(phi) * std::cos(t), std::cos(phi), std::sin(phi) * std::sin(t));
      Vec3 p = V(c.x + dir.x * radii.x, c.y + dir.y * radii.y, c.z + dir.z * radii.z);
      int pos = Position(frame, p);
      // Dividing the direction by the radii gives the ellipsoid's surface normal. For radii
      // (2,1,1) at the +x point, (1,0,0) becomes (0.5,0,0), which normalises to (1,0,0).
      int n = Normal(frame, V(dir.x / radii.x, dir.y / radii.y, dir.z / radii.z));
      v[i][k] = Vertex(frame, material, pos, n, static_cast<float>(k) / segments, static_cast<float>(i) / rings);
    }
  }
  for (int i = 0; i < rings; i++) {
    for (int k = 0; k < segments; k++) {
      // On the top row the first triangle of each cell would have two corners at the pole, and on
      // the bottom row the second would; those are skipped, leaving one triangle per segment next
      // to each pole.
      if (i > 0) Triangle(frame, material, v[i][k], v[i][k + 1], v[i + 1][k + 1]);
      if (i + 1 < rings) Triangle(frame, material, v[i][k], v[i + 1][k + 1], v[i + 1][k]);
    }
  }
}

// The normal comes from the first two edges, so the corners' order sets which way it faces. Each
// quad adds four new positions.
void ModelKit::Quad(int frame, int material, const Vec3 p[4], const float uv[4][2]) {
  int n = Normal(frame, Cross(p[1] - p[0], p[2] - p[0]));
  int v[4];
  for (int k = 0; k < 4; k++) v[k] = Vertex(frame, material, Position(frame, p[k]), n, uv[k][0], uv[k][1]);
  Triangle(frame, material, v[0], v[1], v[2]);
  Triangle(frame, material, v[0], v[2], v[3]);
}

// Sums translates up the parent chain until parent -1 and ignores rotations; this is why Limb
// needs unturned chain frames.
Vec3 ModelKit::RestPlace(int frame) const {
  Vec3 p = V(0, 0, 0);
  for (int f = frame; f >= 0; f = model_.frames[f].parent) p = p + model_.frames[f].translate;
  return p;
}

// Made once as a top frame at the origin. Two weights per vertex matches the joint rings, which
// carry two bone weights.
int ModelKit::SkinFrame() {
  if (skinFrame_ < 0) {
    skinFrame_ = Frame("skin", -1, V(0, 0, 0));
    // The skinned tubes move with their bones, away from the box the file
    // gives the frame: never leave the frame out of a draw by that box.
    model_.frames[skinFrame_].noCulling = 1;
    model_.frames[skinFrame_].weightsPerVertex = 2;
  }
  return skinFrame_;
}

// Gives each frame a single bone number: its index in boneFrames_, which is appended on first use.
int ModelKit::BoneUse(int frame) {
  for (size_t i = 0; i < boneFrames_.size(); i++) {
    if (boneFrames_[i] == frame) return static_cast<int>(i);
  }
  boneFrames_.push_back(frame);
  return static_cast<int>(boneFrames_.size()) - 1;
}

// Places rings along the stretches. Stretch 0 gets rings at 0, 0.25 and 0.75; each later stretch
// gets 0.25 and 0.75 only. Each stretch ends with a ring at its end frame. For a chain of three
// frames that is 3 + 1 + 2 + 1 = 7 rings. The radius runs linearly from r0 to r1 by distance along
// the chain.
void ModelKit::Limb(int material, const std::vector<int>& chain, float r0, float r1, int sides) {
  const int skin = SkinFrame();
  Mv1FrameDesc& sf = model_.frames[skin];
  const int segments = static_cast<int>(chain.size()) - 1;
  std::vector<Vec3> at;
  for (int f : chain) at.push_back(RestPlace(f));
  float total = 0;
  for (int i = 0; i < segments; i++) total += Length(at[i + 1] - at[i]);
  // Rings along the chain: each joint, and two inside every stretch.
  struct Ring {
    Vec3 centre, dir;
    float radius;
    std::vector<Mv1WeightDesc> weights;
  };
  std::vector<Ring> rings;
  float run = 0;
  SkinList list;
  list.material = material;
  for (int i = 0; i < segments; i++) {
    const Vec3 d = at[i + 1] - at[i];
    const float len = Length(d);
    const int bone = BoneUse(chain[i]);
    // Collects the bone numbers this list uses, each only once.
    if (std::find(list.bones.begin(), list.bones.end(), bone) == list.bones.end()) list.bones.push_back(bone);
    for (float f : {0.0f, 0.25f, 0.75f}) {
      if (f == 0.0f && i > 0) continue;  // the joint ring was made by the stretch before
      float r = r0 + (r1 - r0) * (run + f * len) / total;
      rings.push_back(Ring{at[i] + d * f, Unit(d), r, {{bone, 1.0f}}});
    }
    run += len;
    float r = r0 + (r1 - r0) * run / total;
    if (i + 1 < segments) {
      const int next = BoneUse(chain[i + 1]);
      if (std::find(list.bones.begin(), list.bones.end(), next) == list.bones.end()) list.bones.push_back(next);
      // The joint ring faces the sum of the two stretch directions and weighs both bones half
      // each, which makes the bend.
      rings.push_back(Ring{at[i + 1], Unit(d + (at[i + 2] - at[i + 1])), r, {{bone, 0.5f}, {next, 0.5f}}});
    } else {
      rings.push_back(Ring{at[i + 1], Unit(d), r, {{bone, 1.0f}}});
    }
  }
  // One basis for the whole tube, so the rings do not twist.
  Vec3 u, w;
  // The basis is taken from the start-to-end direction of the whole chain.
  Basis(Unit(at[segments] - at[0]), &u, &w);
  std::vector<std::vector<int>> listVertex(rings.size(), std::vector<int>(sides));
  std::vector<std::vector<Vec3>> ringPlaces(rings.size(), std::vector<Vec3>(sides));
  // Positions, weights and normals are pushed together so one index serves all three.
  // list.vertices maps the list-local number returned here to the vertex's index in the skin mesh.
  auto addVertex = [&](Vec3 p, Vec3 n, const std::vector<Mv1WeightDesc>& weights) {
    sf.positions.push_back(p);
    sf.weights.push_back(weights);
    sf.normals.push_back(Unit(n));
    Mv1MeshVertexDesc v;
    v.position = static_cast<int>(sf.positions.size()) - 1;
    v.normal = static_cast<int>(sf.normals.size()) - 1;
    MeshBuild& m = meshes_[{skin, material}];
    v.uv = {0, 0};  // a paint is one colour all over
    m.vertices.push_back(v);
    list.vertices.push_back(static_cast<int>(m.vertices.size()) - 1);
    return static_cast<int>(list.vertices.size()) - 1;
  };
  for (size_t r = 0; r < rings.size(); r++) {
    // Each ring's axes come from crossing its own direction with the shared w, keeping the rings
    // aligned. When the direction is nearly parallel to w (cross under 1e-3), the shared u and w
    // are used instead.
    Vec3 ru = Unit(Cross(rings[r].dir, w)), rw = Unit(Cross(rings[r].dir, ru));
    if (Length(Cross(rings[r].dir, w)) < 1e-3f) ru = u, rw = w;
    for (int k = 0; k < sides; k++) {
      float t = 2 * kPi * k / sides;
      Vec3 radial = ru * std::cos(t) + rw * std::sin(t);
      ringPlaces[r][k] = rings[r].centre + radial * rings[r].radius;
      listVertex[r][k] = addVertex(ringPlaces[r][k], radial, rings[r].weights);
    }
  }
  // Two triangles join each pair of neighbouring rings at each side.
  for (size_t r = 0; r + 1 < rings.size(); r++) {
    for (int k = 0; k < sides; k++) {
      int j = (k + 1) % sides;
      list.indices.insert(list.indices.end(), {listVertex[r][k], listVertex[r + 1][k], listVertex[r + 1][j]});
      list.indices.insert(list.indices.end(), {listVertex[r][k], listVertex[r + 1][j], listVertex[r][j]});
    }
  }
  // End caps use new vertices with the axial normal and the end ring's weights, reversing winding
  // at the start as Cylinder does.
  for (int end = 0; end < 2; end++) {
    const Ring& ring = end == 0 ? rings.front() : rings.back();
    const size_t r = end == 0 ? 0 : rings.size() - 1;
    Vec3 n = end == 0 ? ring.dir * -1.0f : ring.dir;
    int centre = addVertex(ring.centre, n, ring.weights);
    std::vector<int> cap(sides);
    for (int k = 0; k < sides; k++) cap[k] = addVertex(ringPlaces[r][k], n, ring.weights);
    for (int k = 0; k < sides; k++) {
      int j = (k + 1) % sides;
      if (end == 0) list.indices.insert(list.indices.end(), {centre, cap[j], cap[k]});
      else list.indices.insert(list.indices.end(), {centre, cap[k], cap[j]});
    }
  }
  skinLists_.push_back(list);
}

// Takes round(length/step) + 1 samples, with times clamped to length. For length 1 and step 0.4,
// keys = lround(2.5) = 3, so the times are 0, 0.4, 0.8 and 1 (1.2 is clamped).
void ModelKit::Animation(const std::string& name, float length, float step, const std::function<Pose(float)>& pose,
                         const std::string& group) {
  AnimBuild a{name, group, length, step, {}};
  const int keys = static_cast<int>(std::lround(length / step));
  for (int k = 0; k <= keys; k++) a.samples.push_back(pose(std::min(length, k * step)));
  anims_.push_back(a);
}

Mv1ModelDesc ModelKit::Build() const {
  Mv1ModelDesc model = model_;

  // Skin bones in frame order; the skin frame's bone use maps the kit's
  // bone numbers to them.
  if (skinFrame_ >= 0) {
    // Skin bones are listed in frame order. Each matrix is the identity moved by minus the frame's
    // rest place, which maps the bind pose onto the bone's origin; this holds only for unturned
    // frames.
    std::vector<int> frames = boneFrames_;
    std::sort(frames.begin(), frames.end());
    for (int f : frames) {
      Vec3 p = RestPlace(f);
      Matrix4x3 m = Matrix4x3Identity();
      m.m[0][3] = -p.x;
      m.m[1][3] = -p.y;
      m.m[2][3] = -p.z;
      model.skinBones.push_back(Mv1SkinBoneDesc{f, m, 1, {}});
    }
    // boneUse turns the kit's bone numbers into skinBones positions. For example, boneFrames_ {7,
    // 3} sorts to {3, 7}, giving boneUse {1, 0}.
    for (int f : boneFrames_) {
      model.frames[skinFrame_].boneUse.push_back(
          static_cast<int>(std::find(frames.begin(), frames.end(), f) - frames.begin()));
    }
  }

  // Meshes in frame order: the rigid ones, and the skin frame's lists.
  for (const auto& [key, m] : meshes_) {
    Mv1MeshDesc mesh;
    mesh.frame = key.first;
    mesh.material = key.second;
    mesh.uvSetCount = 1;  // every material has a texture
    mesh.vertices = m.vertices;
    // The skin frame's mesh gets one list per SkinList of the same material. Each list picks its
    // vertices from the mesh through its vertices field.
    if (key.first == skinFrame_) {
      for (const SkinList& s : skinLists_) {
        if (s.material != key.second) continue;
        Mv1TriangleListDesc list;
        list.kind = 1;
        list.bones = s.bones;
        list.vertices = s.vertices;
        list.indices = s.indices;
        mesh.lists.push_back(list);
      }
    } else {
      // A rigid mesh has one list that maps every vertex to itself.
      Mv1TriangleListDesc list;
      for (int i = 0; i < static_cast<int>(m.vertices.size()); i++) list.vertices.push_back(i);
      list.indices = m.indices;
      mesh.lists.push_back(list);
    }
    model.meshes.push_back(mesh);
  }

  // Animations: per group, the frames and channels that any of its poses
  // moves away from the rest values.
  std::map<std::string, std::set<std::pair<int, int>>> groupMoves;  // (frame, 0 turn / 1 place)
  // Checks each channel on its own by putting the rest value in the other one: 0 marks a turn away
  // from rest and 1 a place away from rest. The result is shared by every animation of the group.
  for (const AnimBuild& a : anims_) {
    auto& g = groupMoves[a.group];
    for (const Pose& p : a.samples) {
      for (const auto& [frame, fp] : p) {
        const FramePose rest = RestPose(frame);
        if (!SamePose(FramePose{fp.rotation, rest.translate}, rest)) g.insert({frame, 0});
        if (!SamePose(FramePose{rest.rotation, fp.translate}, rest)) g.insert({frame, 1});
      }
    }
  }
  // Each animation keys every channel its group moves, even channels it never sets itself. A frame
  // missing from a sample falls back to its rest pose.
  for (const AnimBuild& a : anims_) {
    Mv1AnimSetDesc set;
    set.name = a.name;
    set.totalTime = a.length;
    std::map<int, Mv1AnimDesc> perFrame;
    for (const auto& [frame, channel] : groupMoves[a.group]) {
      std::vector<float> values;
      bool constant = true;
      for (const Pose& p : a.samples) {
        auto it = p.find(frame);
        FramePose fp = it != p.end() ? it->second : RestPose(frame);
        Vec3 v = channel == 0 ? fp.rotation : fp.translate;
        // A channel counts as constant when every sample stays within 1e-5 of the first one.
        if (!values.empty() && (std::fabs(values[0] - v.x) > 1e-5f || std::fabs(values[1] - v.y) > 1e-5f ||
                                std::fabs(values[2] - v.z) > 1e-5f))
          constant = false;
        values.insert(values.end(), {v.x, v.y, v.z});
      }
      Mv1KeySetDesc keys;
      keys.keyType = 1;
      keys.target = channel == 0 ? 0 : 10;
      // A constant channel keeps a single key at time 0 holding the first sample.
      if (constant) {
        keys.times = {0};
        keys.values.assign(values.begin(), values.begin() + 3);
        keys.timeEncoding = Mv1Times::Single;
      } else {
        // The key times repeat the sample times that Animation used.
        for (size_t k = 0; k < a.samples.size(); k++) keys.times.push_back(std::min(a.length, k * a.step));
        keys.values = values;
        keys.timeEncoding = Mv1Times::UniformZeroStart;
        keys.valueEncoding = Mv1Values::Packed;
      }
      // Both channels of a frame go into one Mv1AnimDesc; the map emits them in frame order.
      Mv1AnimDesc& anim = perFrame[frame];
      anim.frame = frame;
      anim.keySets.push_back(keys);
    }
    for (auto& [frame, anim] : perFrame) set.anims.push_back(anim);
    model.animSets.push_back(set);
  }
  return model;
}

void GenWriteModel(GenContext& ctx, const std::string& relPath, const ModelKit& kit) {
  std::string error;
  Mv1Layout layout;
  std::string image = Mv1WriteImage(kit.Build(), Mv1WriteOptions{}, &layout, &error);
  // An empty image means the writer refused the model. The error is printed with the path, a
  // failure is counted and no file is written.
  if (image.empty()) {
    std::fprintf(stderr, "gamedata-gen: %s: %s\n", relPath.c_str(), error.c_str());
    ctx.failures++;
    return;
  }
  GenWriteFile(ctx, relPath, Mv1PackImage(image));
  // The folder is everything up to the last '/'. With no '/', rfind gives npos, npos + 1 wraps to
  // 0, and the folder is empty.
  const std::string folder = relPath.substr(0, relPath.rfind('/') + 1);
  for (const ModelKit::Paint& p : kit.Paints()) {
    const ColorF& c = p.colour;
    // Each paint becomes a 4 x 4 picture of its colour written at 24 bits.
    GenWritePicture(ctx, folder + p.file, Canvas(4, 4, Argb(255, Byte(c.r), Byte(c.g), Byte(c.b))), 24);
  }
}

// Computes 3x² - 2x³ on the clamped x; for example, Smooth(0.25) = 0.15625 and Smooth(0.5) = 0.5.
float Smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

}  // namespace bgen
