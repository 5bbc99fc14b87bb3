// Evaluating attached animations: keys of every encoding at every kind of
// time, the two-bone arm posed by hand-worked values, the separate values
// and their flags, the matrix path, quaternion arcs, and the blend of
// several attachments by their rates.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "model/model_anim.h"
#include "tests/model/model_fixtures.h"
#include "tests/model/model_matrix_expect.h"
#include "tests/model/model_runtime_env.h"

namespace {

class ModelAnimEvaluation : public ModelRuntimeTest {
 protected:
  // The values slot `slot` gives the frame it drives through its first anim.
  static const AnimFrameValues& Values(int handle, int slot, int anim = 0) {
    return In(handle)->attachments[slot].work->frameValues[anim];
  }
};

constexpr float kPi = std::numbers::pi_v<float>;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

void ExpectNear(Vec3 got, Vec3 want, float tol, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

// One top frame per key set, each moved along x by its scalar keys.
Mv1ModelDesc OneFramePerKeySet(const std::vector<Mv1KeySetDesc>& keySets, float totalTime) {
  Mv1ModelDesc model;
  Mv1AnimSetDesc set;
  set.name = "keys";
  set.totalTime = totalTime;
  for (size_t i = 0; i < keySets.size(); i++) {
    Mv1FrameDesc f;
    f.name = "row" + std::to_string(i);
    model.frames.push_back(f);
    set.anims.push_back(Mv1AnimDesc{static_cast<int>(i), {keySets[i]}});
  }
  model.animSets.push_back(set);
  return model;
}

// Every time encoding and every value encoding, asked before the first key,
// between keys, at a key, at and past the last key, before 0 and with no
// number at all (which stands for the total time, 8). Keys are at 2, 5, 8
// unless the encoding says otherwise; values were worked out by hand.
TEST_F(ModelAnimEvaluation, KeysOfEveryEncodingAtEveryKindOfTime) {
  const float times[] = {-3, 1, 3, 5, 6.5f, 8, 20, kNaN};
  const std::array<int, 8> indices = {0, 0, 0, 1, 1, 2, 2, 2}, single = {};
  // Times packed in steps of 0.00013 put the key of 5 at 5.00006, just after 5.
  const std::array<int, 8> packed = {0, 0, 0, 0, 1, 2, 2, 2};
  struct Row {
    const char* what;
    Mv1KeySetDesc keys;
    std::array<int, 8> indices;
    float values[8];
    float tolerance;
  };
  const Row rows[] = {
      {"explicit times, floats, byte count",
       FixtureKeys(5, 11, {2, 5, 8}, {10, 20, 40}, Mv1Times::Explicit, Mv1Values::Floats, 1),
       indices,
       {10, 10, 13.333333f, 20, 30, 40, 40, 40},
       1e-5f},
      {"packed times, packed values, u16 count",
       FixtureKeys(5, 11, {2, 5, 8}, {10, 20, 40}, Mv1Times::ExplicitPacked, Mv1Values::Packed, 2),
       packed,
       {10, 10, 13.333333f, 20, 30, 40, 40, 40},
       1e-3f},
      {"uniform float start and step, signed angles",
       FixtureKeys(5, 11, {2, 5, 8}, {-1, 0.5f, 2}, Mv1Times::Uniform, Mv1Values::AngleSigned),
       indices,
       {-1, -1, -0.5f, 0.5f, 1.25f, 2, 2, 2},
       2e-4f},
      {"uniform u16 start and step, unsigned angles",
       FixtureKeys(5, 11, {2, 5, 8}, {0.5f, 1, 3}, Mv1Times::UniformU16, Mv1Values::AngleUnsigned),
       indices,
       {0.5f, 0.5f, 0.6666667f, 1, 2, 3, 3, 3},
       2e-4f},
      {"uniform from 0 (keys at 0, 4, 8)",
       FixtureKeys(5, 11, {0, 4, 8}, {10, 20, 40}, Mv1Times::UniformZeroStart),
       indices,
       {10, 12.5f, 17.5f, 25, 32.5f, 40, 40, 40},
       1e-5f},
      {"one key",
       FixtureKeys(5, 11, {0}, {7}, Mv1Times::Single),
       single,
       {7, 7, 7, 7, 7, 7, 7, 7},
       0},
  };
  std::vector<Mv1KeySetDesc> keySets;
  for (const Row& r : rows) keySets.push_back(r.keys);
  int h = Load(OneFramePerKeySet(keySets, 8));
  ASSERT_NE(h, -1);
  int slot = ModelAnimAttach(h, 0, -1, 0);
  ASSERT_EQ(slot, 0);
  for (size_t q = 0; q < std::size(times); q++) {
    ASSERT_EQ(ModelAnimSetTime(h, slot, times[q]), 0);
    const AnimAttachWork& work = *In(h)->attachments[slot].work;
    EXPECT_EQ(work.time, std::isnan(times[q]) ? 8.0f : std::clamp(times[q], 0.0f, 8.0f))
        << "time " << times[q];
    for (size_t r = 0; r < std::size(rows); r++) {
      const std::string what = std::string(rows[r].what) + " at " + std::to_string(times[q]);
      EXPECT_EQ(work.frameValues[r].cursors[0].keyIndex, rows[r].indices[q]) << what;
      EXPECT_NEAR(ModelFrameLocalMatrix(h, static_cast<int>(r)).m[3][0], rows[r].values[q],
                  rows[r].tolerance)
          << what;
    }
  }
}

TEST_F(ModelAnimEvaluation, TheTwoBoneArmSwingsThroughHandWorkedPoses) {
  int h = Load(FixtureArmSwing());
  ASSERT_NE(h, -1);
  // Before anything is attached the upper arm's own quaternion plays no part.
  ExpectNear(ModelFramePosition(h, 2), {4, 0, 0}, 1e-6f, "unanimated forearm");
  int slot = ModelAnimAttach(h, 0, -1, 0);
  ASSERT_EQ(slot, 0);
  const float r = std::sqrt(0.5f);
  struct Pose {
    float time;
    Vec3 forearm;
    // The forearm's skin bone keeps its offset (-4, 0, 0) as a translation
    // only, turned with the forearm.
    Vec3 forearmBone;
  };
  const Pose poses[] = {
      {0, {4, 0, 0}, {0, 0, 0}},
      {5, {5 * r, 5 * r, 0}, {r, r, 0}},  // turned by an eighth, slid out by 1
      {10, {0, 6, 0}, {0, 2, 0}},         // a quarter turned, slid out by 2
      {25, {0, 6, 0}, {0, 2, 0}},         // past the end: held at the last keys
  };
  for (const Pose& p : poses) {
    ModelAnimSetTime(h, slot, p.time);
    const std::string what = "time " + std::to_string(p.time);
    ExpectNear(ModelFramePosition(h, 0), {0, 0, 0}, 1e-6f, what + " root");
    ExpectNear(ModelFramePosition(h, 1), {0, 0, 0}, 1e-6f, what + " upper arm");
    ExpectNear(ModelFramePosition(h, 2), p.forearm, 1e-5f, what + " forearm");
    const Matrix4x3& bone = In(h)->skinMatrices[1];
    ExpectNear(Vec3{bone.m[0][3], bone.m[1][3], bone.m[2][3]}, p.forearmBone, 1e-5f,
               what + " forearm bone");
  }
}

// Copies at one time share an evaluation; a model whose frames rest
// elsewhere, playing the same set at the same time, gets its own pose (its
// upper arm's keys turn it but leave its place to the frame's own).
TEST_F(ModelAnimEvaluation, CopiesShareAPoseAndAnotherModelKeepsItsOwn) {
  Mv1ModelDesc raised = FixtureArmSwing();
  raised.frames[1].translate = Vec3{0, 3, 0};
  const int a = Load(FixtureArmSwing());
  ASSERT_NE(a, -1);
  WriteModel(raised, "model/b.mv1");
  const int b = ModelFileLoad("model\\b.mv1");
  ASSERT_NE(b, -1);
  const int copy = ModelDuplicate(a);
  const int handles[3] = {a, copy, b};
  for (int h : handles) {
    const int slot = ModelAnimAttach(h, 0, h == b ? a : -1, 0);
    ASSERT_GE(slot, 0);
    ModelAnimSetTime(h, slot, 5);
  }
  const float r = std::sqrt(0.5f);
  for (int h : handles) {
    const Vec3 up = h == b ? Vec3{0, 3, 0} : Vec3{0, 0, 0};
    ExpectNear(ModelFramePosition(h, 2), Vec3{5 * r + up.x, 5 * r + up.y, up.z}, 1e-5f,
               h == b ? "the raised arm" : "a copy");
  }
}

// One frame with its own translate (1, 0, 0) and one anim set; the values
// and flags the simple path gives it.
TEST_F(ModelAnimEvaluation, SeparateValuesAndTheirFlags) {
  const float s45 = std::sin(kPi / 4);
  struct Row {
    const char* what;
    bool additive;
    std::vector<Mv1KeySetDesc> keys;
    int flags;
    Vec3 translate, scale, rotation;
    std::array<float, 4> quaternion;
  };
  const Row rows[] = {
      {"translate keys replace",
       false,
       {FixtureKeys(1, 10, {0}, {0, 2, 0}, Mv1Times::Single)},
       1,
       {0, 2, 0},
       {1, 1, 1},
       {0, 0, 0},
       {0, 0, 0, 1}},
      {"translate keys add in an additive set",
       true,
       {FixtureKeys(1, 10, {0}, {0, 2, 0}, Mv1Times::Single)},
       1,
       {1, 2, 0},
       {1, 1, 1},
       {0, 0, 0},
       {0, 0, 0, 1}},
      {"a scale of 1, no turn and no move leave their flags clear",
       false,
       {FixtureKeys(1, 5, {0}, {1, 1, 1}, Mv1Times::Single),
        FixtureKeys(5, 2, {0}, {0}, Mv1Times::Single),
        FixtureKeys(1, 10, {0}, {0, 0, 0}, Mv1Times::Single)},
       0,
       {0, 0, 0},
       {1, 1, 1},
       {0, 0, 0},
       {0, 0, 0, 1}},
      {"components of each axis",
       true,
       {FixtureKeys(5, 12, {0}, {3}, Mv1Times::Single),
        FixtureKeys(5, 8, {0}, {2}, Mv1Times::Single),
        FixtureKeys(5, 1, {0}, {0.5f}, Mv1Times::Single)},
       1 | 2 | 4,
       {1, 3, 0},
       {1, 1, 3},
       {0.5f, 0, 0},
       {0, 0, 0, 1}},
      {"quaternion keys of kind 0 override the Euler keys",
       false,
       {FixtureKeys(5, 3, {0}, {0.5f}, Mv1Times::Single),
        FixtureKeys(0, 0, {0, 2}, {0, 0, 0, 1, 0, 0, 1, 0})},
       1 | 8,
       {1, 0, 0},
       {1, 1, 1},
       {0, 0, 0.5f},
       {0, 0, s45, s45}},
      {"quaternion keys of kind 7, also in an additive set",
       true,
       {FixtureKeys(7, 0, {0, 2}, {0, 0, 0, 1, 0, 0, 1, 0})},
       1 | 0x20,
       {1, 0, 0},
       {1, 1, 1},
       {0, 0, 0},
       {0, 0, s45, s45}},
      {"opposite quaternions stay at the first",
       false,
       {FixtureKeys(0, 0, {0, 2}, {0, 0, 0, 1, 0, 0, 0, -1})},
       1,
       {1, 0, 0},
       {1, 1, 1},
       {0, 0, 0},
       {0, 0, 0, 1}},
      {"key types and targets it does not know are skipped",
       false,
       {FixtureKeys(5, 4, {0}, {9}, Mv1Times::Single),
        FixtureKeys(1, 3, {0}, {9, 9, 9}, Mv1Times::Single)},
       1,
       {1, 0, 0},
       {1, 1, 1},
       {0, 0, 0},
       {0, 0, 0, 1}},
  };
  for (const Row& row : rows) {
    Mv1ModelDesc model;
    model.frames.resize(1);
    model.frames[0].name = "only";
    model.frames[0].translate = Vec3{1, 0, 0};
    Mv1AnimSetDesc set;
    set.name = "set";
    set.totalTime = 2;
    set.additive = row.additive;
    set.anims.push_back(Mv1AnimDesc{0, row.keys});
    model.animSets.push_back(set);
    int h = Load(model);
    ASSERT_NE(h, -1) << row.what;
    int slot = ModelAnimAttach(h, 0, -1, 0);
    ModelAnimSetTime(h, slot, 1);
    ModelFramePosition(h, 0);
    const AnimFrameValues& v = Values(h, slot);
    EXPECT_EQ(v.flags, row.flags) << row.what;
    ExpectNear(v.translate, row.translate, 1e-6f, row.what);
    ExpectNear(v.scale, row.scale, 1e-6f, row.what);
    ExpectNear(v.rotation, row.rotation, 1e-6f, row.what);
    for (int k = 0; k < 4; k++)
      EXPECT_NEAR(v.quaternion[k], row.quaternion[k], 1e-6f) << row.what << " q" << k;
    ModelDelete(h);
  }
}

TEST_F(ModelAnimEvaluation, QuaternionsFollowTheShorterArc) {
  const float s45 = std::sin(kPi / 4), s22 = std::sin(kPi / 8), c22 = std::cos(kPi / 8);
  struct Row {
    const char* what;
    float a[4], b[4], f, want[4];
  };
  const Row rows[] = {
      {"half way from none to a half turn", {0, 0, 0, 1}, {0, 0, 1, 0}, 0.5f, {0, 0, s45, s45}},
      {"at the start", {0, 0, 0, 1}, {0, 0, 1, 0}, 0, {0, 0, 0, 1}},
      {"at the end", {0, 0, 0, 1}, {0, 0, 1, 0}, 1, {0, 0, 1, 0}},
      {"the same turn written negated is no turn", {0, 0, 0, 1}, {0, 0, 0, -1}, 0.3f, {0, 0, 0, 1}},
      {"through -b when b lies the long way round",
       {0, 0, 0, 1},
       {0, 0, -s45, -s45},
       0.5f,
       {0, 0, s22, c22}},
      {"equal quaternions",
       {0.5f, 0.5f, 0.5f, 0.5f},
       {0.5f, 0.5f, 0.5f, 0.5f},
       0.5f,
       {0.5f, 0.5f, 0.5f, 0.5f}},
  };
  for (const Row& r : rows) {
    float out[4];
    AnimQuaternionSlerp(r.a, r.b, r.f, out);
    for (int k = 0; k < 4; k++) EXPECT_NEAR(out[k], r.want[k], 1e-6f) << r.what << " " << k;
  }
}

TEST_F(ModelAnimEvaluation, WideTurnsAndMatrixSetsTakeTheMatrixPath) {
  // Table sines of 2.0 radians.
  const float s2 = 0.90928769f, c2 = -0.41616803f;
  struct Row {
    const char* what;
    bool matrixBlend;
    Mv1KeySetDesc keys;
    Matrix4x3 want;
  };
  const Row rows[] = {
      {"a z pair two radians apart mixes the two blocks", false,
       FixtureKeys(5, 3, {0, 2}, {0, 2.0f}),
       Rows({(1 + c2) / 2, -s2 / 2, 0, 1, s2 / 2, (1 + c2) / 2, 0, 0, 0, 0, 1, 0})},
      {"and two radians back", false, FixtureKeys(5, 3, {0, 2}, {0, -2.0f}),
       Rows({(1 + c2) / 2, s2 / 2, 0, 1, -s2 / 2, (1 + c2) / 2, 0, 0, 0, 0, 1, 0})},
      {"Euler vectors to a half turn", true, FixtureKeys(1, 0, {0, 2}, {0, 0, 0, 0, 0, kPi}),
       Rows({0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0})},
      {"one axis to a half turn", true, FixtureKeys(5, 3, {0, 2}, {0, kPi}),
       Rows({0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0})},
      {"scale keys scale before the turn", true, FixtureKeys(1, 5, {0, 2}, {1, 1, 1, 3, 1, 1}),
       Rows({2, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0})},
      {"quaternion blocks mix as blocks", true, FixtureKeys(7, 0, {0, 2}, {0, 0, 0, 1, 0, 0, 1, 0}),
       Rows({0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0})},
  };
  for (const Row& row : rows) {
    Mv1ModelDesc model;
    model.frames.resize(2);
    model.frames[0].name = "driven";
    model.frames[0].translate = Vec3{1, 0, 0};
    model.frames[1].name = "slides";
    Mv1AnimSetDesc set;
    set.name = "set";
    set.totalTime = 2;
    set.matrixBlend = row.matrixBlend;
    set.anims.push_back(Mv1AnimDesc{0, {row.keys}});
    // A second anim evaluated first by the simple path is handed over too.
    set.anims.push_back(Mv1AnimDesc{1, {FixtureKeys(5, 13, {0}, {5}, Mv1Times::Single)}});
    std::swap(set.anims[0], set.anims[1]);
    model.animSets.push_back(set);
    int h = Load(model);
    ASSERT_NE(h, -1) << row.what;
    ASSERT_EQ(ModelAnimAttach(h, 0, -1, 0), 0);
    ModelAnimSetTime(h, 0, 1);
    ModelFramePosition(h, 0);
    const AnimFrameValues& slides = Values(h, 0, 0);
    const AnimFrameValues& driven = Values(h, 0, 1);
    EXPECT_EQ(driven.flags, ANIM_COMPOSE_MATRIX) << row.what;
    EXPECT_EQ(slides.flags, ANIM_COMPOSE_MATRIX) << row.what;
    ExpectNear(driven.matrix, row.want, 1e-6f, row.what);
    ExpectNear(slides.matrix, Rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 5}), 0, row.what);
    // A single attachment draws with the mixed block as it is.
    ExpectNear(In(h)->frames[0].worldMatrix, row.want, 1e-6f, std::string(row.what) + ", drawn");
    ModelDelete(h);
  }
}

// The arm with stances for its forearm (own local matrix: a move of 4
// along x): "stand" keeps it, "walk" lifts it by 2 and turns it 0.8 about
// z, "big" doubles its size.
Mv1ModelDesc FixtureArmStances() {
  Mv1ModelDesc model = FixtureTwoBoneArm();
  auto stance = [&](const char* name, std::vector<Mv1KeySetDesc> keys) {
    Mv1AnimSetDesc set;
    set.name = name;
    set.totalTime = 1;
    set.anims.push_back(Mv1AnimDesc{2, std::move(keys)});
    model.animSets.push_back(set);
  };
  stance("stand", {FixtureKeys(1, 10, {0}, {4, 0, 0}, Mv1Times::Single),
                   FixtureKeys(5, 3, {0}, {0}, Mv1Times::Single)});
  stance("walk", {FixtureKeys(1, 10, {0}, {4, 2, 0}, Mv1Times::Single),
                  FixtureKeys(5, 3, {0}, {0.8f}, Mv1Times::Single)});
  stance("big", {FixtureKeys(1, 5, {0}, {2, 2, 2}, Mv1Times::Single)});
  return model;
}

// What the forearm's local matrix becomes under a mix of stances: as the
// draw blends them (whole matrices, rows made unit again) and as
// ModelFrameLocalMatrix reports it (separate values blended).
TEST_F(ModelAnimEvaluation, AttachmentsBlendByTheirRates) {
  enum { kStand, kWalk, kBig };
  // Table sine and cosine of 0.8 and 0.6 radians.
  const float s8 = 0.71733588f, c8 = 0.69672751f, s6 = 0.56462449f, c6 = 0.82534790f;
  const Matrix4x3 own = Rows({1, 0, 0, 4, 0, 1, 0, 0, 0, 0, 1, 0});
  const Matrix4x3 walk = Rows({c8, -s8, 0, 4, s8, c8, 0, 2, 0, 0, 1, 0});
  const Matrix4x3 big = Rows({2, 0, 0, 4, 0, 2, 0, 0, 0, 0, 2, 0});
  struct Row {
    const char* what;
    std::vector<std::pair<int, float>> slots;  // stance, rate
    Matrix4x3 drawn, reported;
  };
  const Row rows[] = {
      {"stand to walk, a quarter of the way back",
       {{kStand, 0.25f}, {kWalk, 0.75f}},
       // I + 0.75 (Rz(0.8) - I), rows made unit: a turn of about 0.608.
       Rows({0.82061685f, -0.57147877f, 0, 4, 0.57147877f, 0.82061685f, 0, 1.5f, 0, 0, 1, 0}),
       // Three quarters of the walk's lift and turn.
       Rows({c6, -s6, 0, 4, s6, c6, 0, 1.5f, 0, 0, 1, 0})},
      {"one attachment at 0.3 shows in full", {{kWalk, 0.3f}}, walk, walk},
      {"an attachment at 0 counts for nothing", {{kBig, 1.0f}, {kWalk, 0.0f}}, big, big},
      {"the only attachment at 0 leaves the own matrix", {{kWalk, 0.0f}}, own, own},
      {"two halves of a doubled size", {{kBig, 0.5f}, {kBig, 0.5f}}, own, big},
  };
  int h = Load(FixtureArmStances());
  ASSERT_NE(h, -1);
  for (const Row& row : rows) {
    std::vector<int> slots;
    for (auto [stance, rate] : row.slots) {
      slots.push_back(ModelAnimAttach(h, stance, -1, 0));
      ASSERT_EQ(ModelAnimSetBlend(h, slots.back(), rate), 0);
    }
    EXPECT_EQ(ModelFramePosition(h, 2).y, row.drawn.m[1][3]) << row.what;
    ExpectNear(In(h)->frames[2].worldMatrix, row.drawn, 1e-6f, std::string(row.what) + ", drawn");
    ExpectNear(Matrix4x3FromMatrix(ModelFrameLocalMatrix(h, 2)), row.reported, 1e-6f,
               std::string(row.what) + ", reported");
    for (int slot : slots) ModelAnimDetach(h, slot);
    // What the attachments moved is drawn from the own matrices again once
    // every frame is recomputed.
    ModelSetMatrix(h, MatrixTranslate(1, 0, 0));
    ModelSetMatrix(h, MatrixIdentity());
    ExpectNear(ModelFramePosition(h, 2), {4, 0, 0}, 0, std::string(row.what) + ", detached");
  }
}

// Stale values are worked out once, at the next matrix recomputation; an
// evaluation marks the frames it drives and everything below them.
TEST_F(ModelAnimEvaluation, EvaluationIsLazyAndMarksWhatItDrives) {
  int h = Load(FixtureArmSwing());
  ASSERT_NE(h, -1);
  ModelInstance* in = In(h);
  int slot = ModelAnimAttach(h, 0, -1, 0);
  AnimAttachWork* work = in->attachments[slot].work;
  EXPECT_EQ(in->animEvaluated, 0);
  EXPECT_EQ(in->matricesValid, 0);
  ModelFramePosition(h, 0);
  EXPECT_EQ(work->evaluated, 1);
  EXPECT_EQ(in->animEvaluated, 1);
  EXPECT_EQ(in->matricesValid, 1);

  // A new blend rate recomputes every frame but evaluates nothing again.
  ModelAnimSetBlend(h, slot, 0.5f);
  EXPECT_EQ(work->evaluated, 1);
  EXPECT_EQ(in->animEvaluated, 1);
  EXPECT_EQ(in->matricesValid, 0);
  for (int i = 0; i < 4; i++) EXPECT_TRUE(ChangeBitIsSet(FrameMatrixBits(in->frames[i]))) << i;
  ModelFramePosition(h, 0);

  ModelAnimSetTime(h, slot, 5);
  EXPECT_EQ(work->evaluated, 0);
  EXPECT_EQ(in->animEvaluated, 0);
  for (int i = 0; i < 4; i++) EXPECT_FALSE(ChangeBitIsSet(FrameMatrixBits(in->frames[i]))) << i;
  ModelAnimEvaluateAll(in);
  EXPECT_EQ(work->evaluated, 1);
  EXPECT_FALSE(ChangeBitIsSet(FrameMatrixBits(in->frames[0]))) << "the root is not animated";
  EXPECT_TRUE(ChangeBitIsSet(FrameMatrixBits(in->frames[1]))) << "the upper arm is";
  EXPECT_TRUE(ChangeBitIsSet(FrameMatrixBits(in->frames[2]))) << "the forearm is";
  EXPECT_FALSE(ChangeBitIsSet(FrameMatrixBits(in->frames[3]))) << "the skin is not";
}

// A fixture with every key type, target and encoding evaluates at every
// time without leaving finite numbers, whichever path each set takes.
TEST_F(ModelAnimEvaluation, TheAnimatedArmStaysFiniteAtEveryTime) {
  int h = Load(FixtureArmAnimated());
  ASSERT_NE(h, -1);
  for (int set = 0; set < ModelAnimCount(h); set++) ASSERT_EQ(ModelAnimAttach(h, set, -1, 0), set);
  for (float t = -1; t <= 31; t += 0.25f) {
    for (int set = 0; set < ModelAnimCount(h); set++) ModelAnimSetTime(h, set, t);
    for (int i = 0; i < ModelFrameCount(h); i++) {
      Vec3 p = ModelFramePosition(h, i);
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
          << "frame " << i << " at " << t;
    }
  }
  // The wave's rotations turn too far between keys for the separate values.
  EXPECT_EQ(Values(h, 0, 1).flags, ANIM_COMPOSE_MATRIX);
}

}  // namespace
