// Forts and objects with their models: one base model per number, loaded on
// first use and shared, an instance of its own for every fort and object,
// and every instance and base let go again.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "model/model.h"
#include "model/model_handle.h"
#include "shell/battle_tables.h"
#include "tests/battle/support/small_unit_model.h"

namespace {

class StructureModelTest : public BattleModelTest {
 protected:
  static constexpr int kType = 21;
  void SetUp() override {
    BattleModelTest::SetUp();
    saved_ = ObjectStatus[kType];
    ObjectStatus[kType].model = 4;
    ObjectStatus[kType].hp = 200;
    ObjectStatus[kType].noDepthWrite = 1;
    Write("fort", 3);
    Write("object", 4);
  }
  void TearDown() override {
    FortDeleteAll();
    ObjectDeleteAll();
    ObjectStatus[kType] = saved_;
    BattleModelTest::TearDown();
  }
  void Write(const char* folder, int n) {
    char path[64];
    std::snprintf(path, sizeof path, "battle/%s/%04d/%04d.mv1", folder, n, n);
    dir_.Write(path, Mv1Write(SmallUnitModel()));
  }
  ObjectStatusRecord saved_;
};

TEST_F(StructureModelTest, EachFortAndObjectHasItsOwnInstanceOfASharedBase) {
  const int before = ModelInstanceHandleCount();
  FortSet(&FortTable[0], 3);
  FortSet(&FortTable[1], 3);
  ASSERT_NE(FortBaseModel[3], -1);
  EXPECT_EQ(FortBaseModelLoad(3), 0);
  EXPECT_NE(FortTable[0].model, -1);
  EXPECT_NE(FortTable[0].model, FortTable[1].model);
  EXPECT_EQ(ModelGetBase(FortTable[0].model), ModelGetBase(FortBaseModel[3]));
  ObjectRecord* o = ObjectSet(kType);
  ObjectRecord* p = ObjectSet(kType);
  ASSERT_NE(o->model, -1);
  EXPECT_NE(o->model, p->model);
  EXPECT_EQ(ModelGetBase(o->model), ModelGetBase(ObjectBaseModel[4]));
  EXPECT_EQ(ModelInstanceHandleCount() - before, 6);  // two bases, four instances
  EXPECT_TRUE(LogLines().empty());

  // Setting a fort afresh lets its old instance go.
  FortSet(&FortTable[1], 3);
  EXPECT_EQ(ModelInstanceHandleCount() - before, 6);
  ObjectDelete(p);
  EXPECT_EQ(p->model, -1);
  EXPECT_EQ(ModelInstanceHandleCount() - before, 5);
  FortDeleteAll();
  ObjectDeleteAll();
  EXPECT_EQ(FortBaseModel[3], -1);
  EXPECT_EQ(ObjectBaseModel[4], -1);
  EXPECT_EQ(ModelInstanceHandleCount(), before);
}

TEST_F(StructureModelTest, AMissingModelFileLeavesTheThingInUseWithoutAnInstance) {
  FortSet(&FortTable[2], 9);
  EXPECT_EQ(FortTable[2].inUse, 1);
  EXPECT_EQ(FortTable[2].model, -1);
  ObjectStatus[kType].model = 8;
  ObjectRecord* o = ObjectSet(kType);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->model, -1);
  EXPECT_EQ(o->state, OBJECT_STANDING);
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "FortBaseModelLoad ロード失敗 battle\\fort\\0009\\0009.mv1");
  EXPECT_EQ(lines[1], "ObjectBaseModelLoad ロード失敗 battle\\object\\0008\\0008.mv1");
  // A model number outside the table is reported, never read.
  ObjectStatus[kType].model = 300;
  ASSERT_NE(ObjectSet(kType), nullptr);
  EXPECT_EQ(LogLines().back(), "ObjectBaseModelLoad 不正なオブジェクトモデルナンバー 300");
}

}  // namespace
