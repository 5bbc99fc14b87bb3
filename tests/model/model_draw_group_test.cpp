// ModelDrawGroup: the meshes of several instances of one model drawn mesh
// by mesh across them, opaque ones before semi-transparent ones; the same
// draws as one ModelDraw each, with a material set once a mesh instead of
// once an instance; bad handles and instances of another model.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/model/model_draw_env.h"
#include "tests/model/model_draw_fixtures.h"

namespace {

using ModelGroupDraw = ModelDrawTest;

// Each draw as (board, where it stands on x): the board by the material set
// before it (red left, green right), x from its world rows.
using Drawn = std::vector<std::pair<std::string, float>>;

Drawn DrawOrder(const std::vector<Device3DCall>& calls) {
  Drawn order;
  std::vector<float> material, world;
  for (const Device3DCall& c : calls) {
    if (c.byKit) continue;
    if (c.name == "DeviceSetMaterial") material = c.values;
    if (c.name == "ShaderConstSet" && c.args.size() >= 3 && c.args[2] == 94) world = c.values;
    if (c.name == "DeviceDrawIndexed" || c.name == "DeviceDrawIndexedUP") {
      order.emplace_back(!material.empty() && material[0] > 0.5f ? "left" : "right",
                         world.size() > 3 ? world[3] : 0);
    }
  }
  return order;
}

int MaterialChanges(const std::vector<Device3DCall>& calls) {
  int n = 0;
  for (const Device3DCall& c : calls)
    n += c.name == "DeviceSetMaterial" && c.changed && !c.byKit ? 1 : 0;
  return n;
}

class ModelGroupDrawTest : public ModelGroupDraw {
 protected:
  void SetUp() override {
    ModelGroupDraw::SetUp();
    first_ = Load(FixtureTwoBoards());
    ASSERT_GE(first_, 0);
    handles_ = {first_, ModelDuplicate(first_), ModelDuplicate(first_)};
    for (int i = 0; i < 3; i++) {
      ASSERT_GE(handles_[i], 0);
      ModelSetMatrix(handles_[i], MatrixTranslate(static_cast<float>(-20 + 20 * i), 0, 0));
    }
  }
  std::vector<Device3DCall> RecordGroup(const std::vector<int>& handles, int* result = nullptr) {
    Device3DRecordStart();
    const int r = ModelDrawGroup(handles.data(), static_cast<int>(handles.size()));
    Device3DRecordStop();
    if (result) *result = r;
    return Device3DRecordCalls();
  }

  int first_ = -1;
  std::vector<int> handles_;
};

TEST_F(ModelGroupDrawTest, MeshesAreDrawnMeshByMeshAcrossTheInstances) {
  // Boards lie at the frame's x: the left one at +0, the right one at +10.
  const Drawn want = {{"left", -20},  {"left", 0},   {"left", 20},
                      {"right", -10}, {"right", 10}, {"right", 30}};
  EXPECT_EQ(DrawOrder(RecordGroup(handles_)), want);

  // One ModelDraw each makes the same draws, instance by instance.
  Drawn each;
  for (int h : handles_) {
    const Drawn d = DrawOrder(RecordDraw(h));
    each.insert(each.end(), d.begin(), d.end());
  }
  EXPECT_EQ(
      each,
      (Drawn{
          {"left", -20}, {"right", -10}, {"left", 0}, {"right", 10}, {"left", 20}, {"right", 30}}));
}

TEST_F(ModelGroupDrawTest, InstancesShareEachMeshsMaterial) {
  RecordGroup(handles_);  // the device holds the last board's material
  EXPECT_EQ(MaterialChanges(RecordGroup(handles_)), 2);
  int separate = 0;
  for (int h : handles_) separate += MaterialChanges(RecordDraw(h));
  EXPECT_EQ(separate, 6);
  // An instance whose colours differ sets its own (and the next one back).
  ModelSetDiffuseScale(handles_[2], ColorF{0.5f, 0.5f, 0.5f, 1});
  EXPECT_EQ(MaterialChanges(RecordGroup(handles_)), 4);
}

TEST_F(ModelGroupDrawTest, SemiTransparentMeshesComeAfterEveryOpaqueOne) {
  ModelSetOpacity(handles_[0], 0.5f);
  ModelMaterialSetBlendMode(handles_[2], 1, 2);  // the third's right board additive
  const Drawn want = {{"left", 0},   {"left", 20},   {"right", 10},
                      {"left", -20}, {"right", -10}, {"right", 30}};
  EXPECT_EQ(DrawOrder(RecordGroup(handles_)), want);
}

TEST_F(ModelGroupDrawTest, BadHandlesAreSkippedAndOtherModelsDrawnOnTheirOwn) {
  WriteModel(FixtureTwoBoards(), "model/other.mv1");
  const int other = ModelFileLoad("model\\other.mv1");
  ASSERT_GE(other, 0);
  ModelSetMatrix(other, MatrixTranslate(-40, 0, 0));
  int result = -1;
  const Drawn got = DrawOrder(RecordGroup({-1, handles_[0], other, 12345, handles_[2]}, &result));
  EXPECT_EQ(result, 0);
  const Drawn want = {{"left", -20}, {"left", 20},  {"right", -10},
                      {"right", 30}, {"left", -40}, {"right", -30}};
  EXPECT_EQ(got, want);
  ModelDelete(other);

  Device3DRecordStart();
  EXPECT_EQ(ModelDrawGroup(handles_.data(), 0), 0);
  Device3DRecordStop();
  EXPECT_TRUE(DrawOrder(Device3DRecordCalls()).empty());
  EXPECT_EQ(ModelDrawGroup(nullptr, 2), -1);
  EXPECT_EQ(ModelDrawGroup(handles_.data(), -1), -1);
}

}  // namespace
