// Attaching animations: slots and their growth, failure values, times kept
// in range with the cursor on the right key, and frames paired by place or
// by name with the model the animation comes from.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "model/model_anim.h"
#include "tests/model/model_fixtures.h"
#include "tests/model/model_runtime_env.h"

namespace {

class ModelAnimAttachments : public ModelRuntimeTest {
 protected:
  // Writes the model under its own name and loads it.
  int LoadAs(const Mv1ModelDesc& model, const std::string& name) {
    WriteModel(model, "model/" + name + ".mv1");
    return ModelFileLoad(("model\\" + name + ".mv1").c_str());
  }
  static AnimAttachWork* Work(int handle, int slot) { return In(handle)->attachments[slot].work; }
  static const AnimBlendEntry& Entry(int handle, int frame, int slot) {
    ModelInstance* in = In(handle);
    return in->blendEntries[static_cast<size_t>(frame) * in->attachCapacity + slot];
  }
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Frames named and parented as given, none with meshes.
Mv1ModelDesc Tree(const std::vector<std::pair<const char*, int>>& frames) {
  Mv1ModelDesc model;
  for (auto [name, parent] : frames) {
    Mv1FrameDesc f;
    f.name = name;
    f.parent = parent;
    model.frames.push_back(f);
  }
  return model;
}

// One set moving each listed frame along x by the given distance.
Mv1AnimSetDesc Moves(const char* name, const std::vector<std::pair<int, float>>& moves) {
  Mv1AnimSetDesc set;
  set.name = name;
  set.totalTime = 1;
  for (auto [frame, x] : moves)
    set.anims.push_back(Mv1AnimDesc{frame, {FixtureKeys(5, 11, {0}, {x}, Mv1Times::Single)}});
  return set;
}

float LocalX(int handle, int frame) { return ModelFrameLocalMatrix(handle, frame).m[3][0]; }

TEST_F(ModelAnimAttachments, SlotsAreTakenLowestFreeFirstAndSurviveGrowth) {
  int h = Load(FixtureArmAnimated());
  ASSERT_NE(h, -1);
  ModelInstance* in = In(h);
  EXPECT_EQ(in->attachCapacity, 0);
  for (int i = 0; i < 4; i++) {
    ASSERT_EQ(ModelAnimAttach(h, 0, -1, 0), i);
    ModelAnimSetTime(h, i, 1.0f + i);
    ModelAnimSetBlend(h, i, 0.1f * (i + 1));
  }
  EXPECT_EQ(in->attachCapacity, 4);
  const AnimAttachWork* works[4];
  for (int i = 0; i < 4; i++) works[i] = Work(h, i);
  // The fifth grows the block; the earlier slots keep their records, times and rates.
  ASSERT_EQ(ModelAnimAttach(h, 0, -1, 0), 4);
  EXPECT_EQ(in->attachCapacity, 8);
  EXPECT_EQ(in->attachCount, 5);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(Work(h, i), works[i]) << i;
    EXPECT_EQ(Work(h, i)->time, 1.0f + i) << i;
    EXPECT_EQ(ModelAnimTotalTime(h, i), 30.0f) << i;
    for (int f = 0; f < 4; f++) {
      const AnimBlendEntry& e = Entry(h, f, i);
      EXPECT_EQ(e.rate, 0.1f * (i + 1)) << "slot " << i << " frame " << f;
      // The wave moves every frame of the arm but its root.
      EXPECT_EQ(e.used, f == 0 ? 0 : 1) << "slot " << i << " frame " << f;
      if (f == 0) continue;
      ASSERT_NE(e.frameValues, nullptr);
      EXPECT_EQ(e.frameValues->frame, &in->frames[f]) << "slot " << i << " frame " << f;
    }
  }
  for (int f = 0; f < 4; f++) EXPECT_EQ(Entry(h, f, 4).rate, 1.0f);
  for (int s = 5; s < 8; s++) EXPECT_EQ(in->attachments[s].used, 0) << s;

  // A freed slot is the next one taken, with its rates back at 1.
  ASSERT_EQ(ModelAnimDetach(h, 0), 0);
  EXPECT_EQ(in->attachCount, 4);
  EXPECT_EQ(Entry(h, 1, 0).used, 0);
  EXPECT_EQ(Entry(h, 1, 0).rate, 0.1f) << "a detached slot keeps its rates";
  ASSERT_EQ(ModelAnimAttach(h, 1, -1, 0), 0);
  EXPECT_EQ(Entry(h, 0, 0).rate, 1.0f);
  EXPECT_EQ(ModelAnimTotalTime(h, 0), 1.0f) << "slot 0 now plays the second animation";

  // Two slots of one animation keep their own times.
  ModelAnimSetTime(h, 1, 0);
  ModelAnimSetTime(h, 2, 30);
  ModelFramePosition(h, 0);
  EXPECT_NE(Work(h, 1)->frameValues[1].matrix.m[0][0], Work(h, 2)->frameValues[1].matrix.m[0][0]);
}

// Every animation operation with the arguments it gets, and whether its
// result is its failure value.
struct Call {
  const char* name;
  std::function<bool(int handle, int index)> fails;
};
std::vector<Call> EveryCall() {
  return {
      {"ModelAnimCount", [](int h, int) { return ModelAnimCount(h) == -1; }},
      {"ModelAnimName", [](int h, int i) { return ModelAnimName(h, i) == nullptr; }},
      {"ModelAnimAttach", [](int h, int i) { return ModelAnimAttach(h, i, -1, 0) == -1; }},
      {"ModelAnimDetach", [](int h, int i) { return ModelAnimDetach(h, i) == -1; }},
      {"ModelAnimSetTime", [](int h, int i) { return ModelAnimSetTime(h, i, 1) == -1; }},
      {"ModelAnimTotalTime", [](int h, int i) { return ModelAnimTotalTime(h, i) == -1.0f; }},
      {"ModelAnimSetBlend", [](int h, int i) { return ModelAnimSetBlend(h, i, 0.5f) == -1; }},
  };
}

TEST_F(ModelAnimAttachments, BadHandlesIndicesAndSlotsFail) {
  int h = Load(FixtureArmAnimated());
  ASSERT_NE(h, -1);
  const int count = ModelAnimCount(h);
  ASSERT_EQ(count, 3);
  EXPECT_STREQ(ModelAnimName(h, 0), "wave");
  ASSERT_EQ(ModelAnimAttach(h, 0, -1, 0), 0);
  const int stale = ModelDuplicate(h);
  ModelDelete(stale);
  for (const Call& c : EveryCall()) {
    for (int bad : {-1, 0, stale, ModelGetBase(h)})
      EXPECT_TRUE(c.fails(bad, 0)) << c.name << " on handle " << bad;
  }
  // Animation numbers run 0 .. count - 1; slot numbers 0 .. capacity - 1.
  EXPECT_EQ(ModelAnimName(h, -1), nullptr);
  EXPECT_EQ(ModelAnimName(h, count), nullptr);
  EXPECT_EQ(ModelAnimAttach(h, -1, -1, 0), -1);
  EXPECT_EQ(ModelAnimAttach(h, count, -1, 0), -1);
  EXPECT_EQ(ModelAnimAttach(h, 0, stale, 0), -1) << "a bad source";
  for (int slot : {-1, In(h)->attachCapacity}) {
    EXPECT_EQ(ModelAnimDetach(h, slot), -1) << slot;
    EXPECT_EQ(ModelAnimSetTime(h, slot, 1), -1) << slot;
    EXPECT_EQ(ModelAnimTotalTime(h, slot), -1.0f) << slot;
    EXPECT_EQ(ModelAnimSetBlend(h, slot, 0.5f), -1) << slot;
  }
  EXPECT_EQ(In(h)->attachCount, 1) << "nothing was attached by the failures";

  // A free slot within the block: detaching it only marks the matrices stale.
  ModelFramePosition(h, 0);
  EXPECT_EQ(ModelAnimDetach(h, 1), 0);
  EXPECT_EQ(In(h)->matricesValid, 0);
  EXPECT_EQ(ModelAnimSetTime(h, 1, 0), -1);
  EXPECT_EQ(ModelAnimSetBlend(h, 1, 0), -1);
  EXPECT_EQ(ModelAnimTotalTime(h, 1), -1.0f);
  ModelAnimDetach(h, 0);
  EXPECT_EQ(ModelAnimTotalTime(h, 0), -1.0f) << "a detached slot";
  EXPECT_EQ(ModelAnimCount(Load(FixtureFrameTree())), 0) << "a model without animations";
}

// Explicit key times (0, 10, 20, 30) and four uniform keys from 0 by 10, in
// a set of total time 30.
TEST_F(ModelAnimAttachments, TimesStayInRangeAndCursorsFindTheirKeys) {
  Mv1ModelDesc model = Tree({{"explicit", -1}, {"uniform", -1}, {"one", -1}});
  Mv1AnimSetDesc set;
  set.name = "keys";
  set.totalTime = 30;
  set.anims.push_back(Mv1AnimDesc{0, {FixtureKeys(5, 11, {0, 10, 20, 30}, {0, 1, 2, 3})}});
  set.anims.push_back(
      Mv1AnimDesc{1, {FixtureKeys(5, 11, {0, 10, 20, 30}, {0, 1, 2, 3}, Mv1Times::Uniform)}});
  set.anims.push_back(Mv1AnimDesc{2, {FixtureKeys(5, 11, {0}, {5}, Mv1Times::Single)}});
  model.animSets.push_back(set);
  int h = Load(model);
  ASSERT_NE(h, -1);
  int slot = ModelAnimAttach(h, 0, -1, 0);
  ASSERT_EQ(Work(h, slot)->time, 0.0f) << "a new attachment starts at 0";
  struct Row {
    float time, stored;
    int key;
  };
  const Row rows[] = {{9.99f, 9.99f, 0}, {10, 10, 1},   {35, 30, 3},       {30, 30, 3},
                      {-2, 0, 0},        {kNaN, 30, 3}, {29.9f, 29.9f, 2}, {0, 0, 0}};
  for (const Row& r : rows) {
    ASSERT_EQ(ModelAnimSetTime(h, slot, r.time), 0);
    const AnimAttachWork& w = *Work(h, slot);
    EXPECT_EQ(w.time, r.stored) << r.time;
    for (int anim = 0; anim < 2; anim++)
      EXPECT_EQ(w.frameValues[anim].cursors[0].keyIndex, r.key) << r.time;
    EXPECT_EQ(w.frameValues[2].cursors[0].keyIndex, 0) << "one key, at " << r.time;
  }
}

// A held pose sets the same time and rate step after step: the matrices
// and the values stay as they were worked out.
TEST_F(ModelAnimAttachments, TheSameTimeAndRateAgainChangeNothing) {
  const int h = Load(FixtureArmSwing());
  ASSERT_NE(h, -1);
  const int slot = ModelAnimAttach(h, 0, -1, 0);
  ModelAnimSetTime(h, slot, 4);
  ModelAnimSetBlend(h, slot, 0.75f);
  ModelFramePosition(h, 2);
  ModelInstance* in = In(h);
  ASSERT_EQ(in->matricesValid, 1);
  EXPECT_EQ(ModelAnimSetTime(h, slot, 4), 0);
  EXPECT_EQ(ModelAnimSetTime(h, slot, 4.5f + 5.5f * 2), 0) << "past the end: held at the total";
  ModelFramePosition(h, 2);
  EXPECT_EQ(ModelAnimSetTime(h, slot, 10), 0);
  EXPECT_EQ(ModelAnimSetBlend(h, slot, 0.75f), 0);
  EXPECT_EQ(in->matricesValid, 1);
  EXPECT_EQ(Work(h, slot)->evaluated, 1);
  // -0 is another value than 0 to the comparison, as to every setter.
  ModelAnimSetBlend(h, slot, 0.0f);
  ModelFramePosition(h, 2);
  EXPECT_EQ(ModelAnimSetBlend(h, slot, -0.0f), 0);
  EXPECT_EQ(in->matricesValid, 0);
}

// The search of explicit times walks from wherever the estimate puts it.
TEST_F(ModelAnimAttachments, KeySearchFindsTheKeyFromAnyEstimate) {
  const float uneven[] = {0, 1, 2, 50, 100, 100, 101};
  AnimKeySet ks{};
  ks.keyType = ANIM_KEY_SCALAR;
  ks.explicitTimes = 1;
  ks.keyCount = 7;
  ks.times = uneven;
  struct Row {
    float time, estimate;
    int key;
  };
  const Row rows[] = {
      {0.5f, 1.0f, 0}, {1.5f, 1.0f, 1}, {99, 0.0f, 3}, {100, 0.0f, 5},
      {100, 1.0f, 5},  {150, 0.5f, 6},  {-1, 0.9f, 0}, {60, kNaN, 3},
      {60, -5, 3},     {60, 1e30f, 3},  {2, 0.3f, 2},  {101, 0.99f, 6},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(AnimKeyFind(ks, r.time, r.estimate), r.key)
        << "time " << r.time << " estimate " << r.estimate;
  }
  // Uniform times: start 2, step 4, five keys.
  AnimKeySet u{};
  u.keyType = ANIM_KEY_SCALAR;
  u.keyCount = 5;
  u.timeStart = 2;
  u.timeStep = 4;
  const Row uniform[] = {{0, 0, 0},     {5.99f, 0, 0},  {6, 0, 1},   {18, 0, 4},
                         {1e30f, 0, 4}, {-1e30f, 0, 0}, {kNaN, 0, 0}};
  for (const Row& r : uniform)
    EXPECT_EQ(AnimKeyFind(u, r.time, r.estimate), r.key) << "uniform, time " << r.time;
  u.keyCount = 1;
  EXPECT_EQ(AnimKeyFind(u, 100, 1), 0) << "one key";
}

// Two frames of one name under one parent: by place each takes its own
// anim; by name both take the first one's.
TEST_F(ModelAnimAttachments, TheOwnModelPairsByPlaceWhateverTheFlag) {
  Mv1ModelDesc model = Tree({{"root", -1}, {"twin", 0}, {"twin", 0}, {"still", 0}});
  model.animSets.push_back(Moves("lift", {{1, 1}, {2, 2}}));
  int h = Load(model);
  ASSERT_NE(h, -1);
  int copy = ModelDuplicate(h);
  ASSERT_EQ(ModelAnimAttach(h, 0, -1, 1), 0);
  EXPECT_EQ(LocalX(h, 1), 1);
  EXPECT_EQ(LocalX(h, 2), 2);
  EXPECT_EQ(Entry(h, 0, 0).used, 0) << "the root is not moved";
  EXPECT_EQ(Entry(h, 3, 0).used, 0) << "nor is the still frame";

  // The same model through another instance, by name.
  ASSERT_EQ(ModelAnimAttach(copy, 0, h, 1), 0);
  EXPECT_EQ(LocalX(copy, 1), 1);
  EXPECT_EQ(LocalX(copy, 2), 1) << "the second twin pairs with the first";
  const AnimAttachWork& w = *Work(copy, 0);
  EXPECT_EQ(w.frameValues[1].frame, nullptr) << "the second twin's anim drives nothing";
  ModelFramePosition(copy, 0);  // an unpaired anim is evaluated all the same
  EXPECT_EQ(w.evaluated, 1);
}

// The animation comes from a model whose frames stand in another order.
TEST_F(ModelAnimAttachments, FramesOfAnotherModelPairByPlaceOrByName) {
  Mv1ModelDesc from = Tree({{"root", -1}, {"arm", 0}, {"hand", 1}, {"leg", 0}});
  from.animSets.push_back(Moves("move", {{1, 1}, {2, 2}, {3, 3}}));
  Mv1ModelDesc to =
      Tree({{"root", -1}, {"leg", 0}, {"arm", 0}, {"hand", 2}, {"finger", 3}, {"tail", 0}});
  int source = LoadAs(from, "from");
  int h = LoadAs(to, "to");
  ASSERT_NE(source, -1);
  ASSERT_NE(h, -1);
  ASSERT_EQ(ModelAnimCount(h), 0);
  struct Row {
    const char* what;
    int nameMatch;
    float x[6];  // per frame of `to`
  };
  const Row rows[] = {
      // leg takes arm's place, arm takes leg's; hand sits under a frame
      // whose partner has no children.
      {"by place", 0, {0, 1, 3, 0, 0, 0}},
      {"by name", 1, {0, 3, 1, 2, 0, 0}},
  };
  for (const Row& r : rows) {
    int slot = ModelAnimAttach(h, 0, source, r.nameMatch);
    ASSERT_EQ(slot, 0) << r.what;
    for (int f = 0; f < 6; f++) {
      EXPECT_EQ(LocalX(h, f), r.x[f]) << r.what << " " << ModelFrameName(h, f);
      EXPECT_EQ(Entry(h, f, slot).used, r.x[f] != 0 ? 1 : 0)
          << r.what << " " << ModelFrameName(h, f);
    }
    ModelAnimDetach(h, slot);
  }

  // The attachment keeps the other model's keys alive after its last instance goes.
  ASSERT_EQ(ModelAnimAttach(h, 0, source, 1), 0);
  ModelDelete(source);
  EXPECT_EQ(ModelBaseHandleCount(), 2);
  ModelAnimSetTime(h, 0, 0.5f);
  EXPECT_EQ(ModelFramePosition(h, 3).x, 3.0f) << "hand: 1 from the arm, 2 of its own";
  ModelAnimDetach(h, 0);
  EXPECT_EQ(ModelBaseHandleCount(), 1);
  // And an instance deleted with such an attachment lets the model go too.
  int again = LoadAs(from, "again");
  ASSERT_EQ(ModelAnimAttach(h, 0, again, 0), 0);
  ModelDelete(again);
  ModelDelete(h);
  EXPECT_EQ(ModelBaseHandleCount(), 0);
}

}  // namespace
