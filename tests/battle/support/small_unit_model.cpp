/*
 * Builds small MV1 model descriptions for the vehicle and infantry tests and writes them into a
 * test's game folder. Frames turns a table of Node entries into materials, frames and one-triangle
 * meshes, while Anim and MoveX give each named animation a single key set on translation x.
 * SmallUnitModel and SmallInfantryModel combine the two, and WriteAt serialises a description with
 * Mv1Write and stores it under the battle folder for its kind.
 */
#include "tests/battle/support/small_unit_model.h"

#include <cstdio>
#include <initializer_list>

#include "tests/support/temp_dir.h"

namespace {

Mv1KeySetDesc MoveX(std::vector<float> times, std::vector<float> values) {
  Mv1KeySetDesc k;
  k.keyType = 5;  // one float per key
  k.target = 11;  // translation x
  k.times = std::move(times);
  k.values = std::move(values);
  // A set with one key uses the single-time encoding; a set with more keys uses explicit times.
  k.timeEncoding = k.times.size() == 1 ? Mv1Times::Single : Mv1Times::Explicit;
  return k;
}

Mv1AnimSetDesc Anim(const char* name, Mv1KeySetDesc keys, float totalTime = 30.0f) {
  Mv1AnimSetDesc set;
  set.name = name;
  set.totalTime = totalTime;
  // Each set carries one animation, and that animation holds the one key set.
  set.anims.push_back(Mv1AnimDesc{1, {std::move(keys)}});
  return set;
}

bool WriteAt(const TempGameDir& dir, const char* folder, int number, const Mv1ModelDesc& model) {
  std::string file = Mv1Write(model);
  // An empty result from Mv1Write counts as failure, and nothing is written.
  if (file.empty()) return false;
  char path[80];
  // Vehicle model 3 lands at battle/vehicle/0003/0003.mv1.
  std::snprintf(path, sizeof path, "battle/%s/%04d/%04d.mv1", folder, number, number);
  dir.Write(path, file);
  return true;
}

struct Node {
  const char* name;
  // Index of the parent within the same node array; -1 for none.
  int parent;
  Vec3 translate;
  int material;  // -1: no mesh
};

// Materials by name (white, the later ones grey when asked), then the
// frames with a triangle of their material.
template <size_t N>
Mv1ModelDesc Frames(std::initializer_list<const char*> materials, const Node (&nodes)[N],
                    bool greyAfterFirst) {
  Mv1ModelDesc model;
  for (const char* name : materials) {
    Mv1MaterialDesc m;
    m.name = name;
    // Only materials after the first are turned grey; the first keeps the default diffuse.
    if (greyAfterFirst && !model.materials.empty()) m.diffuse = ColorF{0.5f, 0.5f, 0.5f, 1};
    model.materials.push_back(m);
  }
  // Frames are pushed in node order, so frame i is node i and the parent indices carry over
  // unchanged.
  for (int i = 0; i < static_cast<int>(N); i++) {
    const Node& n = nodes[i];
    Mv1FrameDesc f;
    f.name = n.name;
    f.parent = n.parent;
    f.translate = n.translate;
    // Only frames with a material get geometry: one triangle on the unit x and z points, with an
    // up normal.
    if (n.material >= 0) {
      f.positions = {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}};
      f.normals = {Vec3{0, 1, 0}};
    }
    model.frames.push_back(f);
    if (n.material < 0) continue;
    Mv1MeshDesc m;
    // The mesh binds to frame i and to the node's material index, which refers to the materials
    // list built above.
    m.frame = i;
    m.material = n.material;
    for (int v = 0; v < 3; v++)
      m.vertices.push_back(Mv1MeshVertexDesc{v, 0, 0xFFFFFFFF, 0, false, {}});
    m.lists.push_back(Mv1TriangleListDesc{0, {}, 0, {0, 1, 2}, {0, 2, 1}});
    model.meshes.push_back(m);
  }
  return model;
}

}  // namespace

Mv1ModelDesc SmallUnitModel() {
  // Root carries the hull material and upperbody the turret; the weapon joints are empty frames
  // under upperbody, the XP pair at +8 x and the XM pair at -8 x, at 20 and 50 along z.
  const Node nodes[] = {
      {"root", -1, {0, 0, 0}, 0},
      {"upperbody_Joint", 0, {0, 10, 0}, 1},
      {"mainweapon_Joint", 1, {0, 0, 25}, -1},
      {"mainweapon_2_XP_Joint", 1, {8, 0, 20}, -1},
      {"mainweapon_3_XP_Joint", 1, {8, 0, 50}, -1},
      {"mainweapon_2_XM_Joint", 1, {-8, 0, 20}, -1},
      {"mainweapon_3_XM_Joint", 1, {-8, 0, 50}, -1},
  };
  Mv1ModelDesc model = Frames({"hull", "turret"}, nodes, false);
  // Each animation holds a different x: stand moves from 0 to 30 over its 30 time units, while
  // walk and jump stay fixed at 100 and 200, so a test can tell from the translation which
  // animation is applied.
  model.animSets.push_back(Anim("stand", MoveX({0, 30}, {0, 30})));
  model.animSets.push_back(Anim("walk", MoveX({0}, {100})));
  model.animSets.push_back(Anim("jump", MoveX({0}, {200})));
  return model;
}

Mv1ModelDesc SmallInfantryModel() {
  const Node nodes[] = {
      {"root", -1, {0, 0, 0}, 0},
      {"arm_Joint", 0, {0, 10, 0}, 1},
      {"weapon_3_Joint", 1, {0, 0, -5}, -1},
  };
  // true turns the rifle material grey.
  Mv1ModelDesc model = Frames({"uniform", "rifle"}, nodes, true);
  // All five sets run 60 long; stand, walk, down and climb hold x at 0, 100, 300 and 400, and fire
  // moves from 0 to 60.
  model.animSets.push_back(Anim("stand", MoveX({0}, {0}), 60.0f));
  model.animSets.push_back(Anim("walk", MoveX({0}, {100}), 60.0f));
  model.animSets.push_back(Anim("fire", MoveX({0, 60}, {0, 60}), 60.0f));
  model.animSets.push_back(Anim("down", MoveX({0}, {300}), 60.0f));
  model.animSets.push_back(Anim("climb", MoveX({0}, {400}), 60.0f));
  return model;
}

bool WriteVehicleModel(const TempGameDir& dir, int number, const Mv1ModelDesc& model) {
  return WriteAt(dir, "vehicle", number, model);
}

bool WriteInfantryModel(const TempGameDir& dir, int number, const Mv1ModelDesc& model) {
  return WriteAt(dir, "infantry", number, model);
}
