// The battle models' description layer: a model is told as named frames in
// a tree, plain shapes hung on them (boxes, profiles pushed along x,
// cylinders, balls, flat quads), tubes skinned over a chain of frames, and
// named animations whose keys are sampled from a pose function. The kit
// turns the telling into the MV1 writer's description.
//
// Conventions of every battle model: y up, the front toward -z (the battle
// turns models by their yaw plus a half turn), +x is the XP side, the origin
// on the ground under the middle of the model unless its table row gives an
// offset. Angles are radians; a positive turn about x lifts a -z pointing
// part, a positive turn about y swings -z toward -x, a positive turn about z
// lifts the +x side.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/gen/gamedata_gen.h"
#include "model/mv1_writer.h"

namespace bgen {

inline Vec3 V(float x, float y, float z) { return Vec3{x, y, z}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float k) { return Vec3{a.x * k, a.y * k, a.z * k}; }
ColorF Rgb(int r, int g, int b);

// What a pose sets on one frame: its turn (x, y, z) and its place in the
// parent. Frames a pose leaves out keep the rest values they were made with.
struct FramePose {
  Vec3 rotation{0, 0, 0};
  Vec3 translate{0, 0, 0};
};
using Pose = std::map<int, FramePose>;

class ModelKit {
 public:
  // A painted material: its colour is a plain picture beside the model
  // (paint_RRGGBB.bmp) under a white diffuse colour, because the battle
  // whitens the ambient colour of every unit, fort and object material (and
  // the diffuse one of objects): only a texture keeps a part's colour on
  // the side the sun does not reach. `textured` instead gives it the blank
  // texture record the battle binds an effect picture to (white until then)
  // and keeps `diffuse` as the material's colour.
  int Material(const std::string& name, ColorF diffuse, bool textured = false);
  int MaterialCount() const { return static_cast<int>(model_.materials.size()); }
  // The paint pictures the materials use: file name and colour.
  struct Paint {
    std::string file;
    ColorF colour;
  };
  const std::vector<Paint>& Paints() const { return paints_; }

  // A frame at `at` in its parent (-1: a top frame), resting turned by `rotation`.
  int Frame(const std::string& name, int parent, Vec3 at, Vec3 rotation = V(0, 0, 0));
  int FrameNamed(const std::string& name) const;  // -1 when there is none
  int FrameCount() const { return static_cast<int>(model_.frames.size()); }
  const std::string& FrameName(int frame) const { return model_.frames[frame].name; }
  FramePose RestPose(int frame) const;

  // Rigid shapes in the frame's own space.
  void Box(int frame, int material, Vec3 centre, Vec3 size);
  // A side profile in the (z, y) plane (counter-clockwise seen from +x),
  // pushed along x from x0 to x1: hulls, wedges, ramps.
  void Profile(int frame, int material, const std::vector<std::pair<float, float>>& zy, float x0, float x1);
  // A tube from a to b, radius ra at a and rb at b, closed unless `open`.
  void Cylinder(int frame, int material, Vec3 a, Vec3 b, float ra, float rb, int sides = 8, bool open = false);
  void Ball(int frame, int material, Vec3 centre, Vec3 radii, int rings = 4, int segments = 8);
  // A flat quad, corners in order, with texture coordinates; drawn from both sides.
  void Quad(int frame, int material, const Vec3 p[4], const float uv[4][2]);

  // A tube skinned over a chain of frames: it runs through their rest
  // places, each stretch following the frame it starts at and bending
  // smoothly at the joints. The frames of the chain and their parents must
  // rest unturned (the bind pose is read from their places alone).
  void Limb(int material, const std::vector<int>& chain, float r0, float r1, int sides = 6);

  // An animation of `length` time units whose keys are the pose sampled
  // every `step` units (a pose that does not change keeps one key). Every
  // animation of a group keys the same frames, so that blends between them
  // never leave a frame to one side.
  void Animation(const std::string& name, float length, float step, const std::function<Pose(float)>& pose,
                 const std::string& group);

  // The writer's description, meshes and animations filled in.
  Mv1ModelDesc Build() const;

 private:
  struct MeshBuild {
    std::vector<Mv1MeshVertexDesc> vertices;
    std::vector<int> indices;
  };
  struct SkinList {
    int material;
    std::vector<int> bones;  // boneUse numbers
    std::vector<int> vertices;
    std::vector<int> indices;
  };
  struct AnimBuild {
    std::string name, group;
    float length, step;
    std::vector<Pose> samples;
  };
  int Vertex(int frame, int material, int position, int normal, float u = 0, float v = 0);
  void Triangle(int frame, int material, int a, int b, int c);
  int Position(int frame, Vec3 p);
  int Normal(int frame, Vec3 n);
  Vec3 RestPlace(int frame) const;
  int SkinFrame();
  int BoneUse(int frame);

  Mv1ModelDesc model_;
  std::map<std::pair<int, int>, MeshBuild> meshes_;  // (frame, material)
  std::vector<Paint> paints_;
  int effectTexture_ = -1;  // the blank record of the effect materials, -1 before the first
  int skinFrame_ = -1;
  std::vector<int> boneFrames_;  // skin bone frames, boneUse order
  std::vector<SkinList> skinLists_;
  std::vector<AnimBuild> anims_;
};

// Writes the kit's model at relPath of the game folder, with its paint
// pictures in the same folder; a refusal of the writer is reported and
// counted as a failure of the generator.
void GenWriteModel(GenContext& ctx, const std::string& relPath, const ModelKit& kit);

// Smooth step of x clamped to 0..1, and a linear blend.
float Smooth(float x);
inline float Mix(float a, float b, float k) { return a + (b - a) * k; }

}  // namespace bgen
