// Handles, the module's state, the memory list, the matrix conversions and
// the packed-number decoders.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/model_anim_data.h"
#include "model/model_base.h"
#include "model/model_instance.h"
#include "model/model_matrix.h"
#include "tests/model/model_test_env.h"

namespace {

class ModelHandles : public ModelTest {};

// The handle's tag bits name its kind, its low 16 bits its slot, and bits 16 to 25 its serial,
// which the header keeps as checkSerial so that a handle whose slot was freed and reused is
// refused.
TEST_F(ModelHandles, HandlesCarryTheirKindSerialAndSlot) {
  int base = ModelBaseNew();
  int instance = ModelInstanceNew();
  ASSERT_NE(base, -1);
  ASSERT_NE(instance, -1);
  EXPECT_EQ(base & MODEL_HANDLE_TAG_MASK, MODEL_BASE_TAG);
  EXPECT_EQ(instance & MODEL_HANDLE_TAG_MASK, MODEL_INSTANCE_TAG);
  // The first base in a freshly started module takes slot 0.
  EXPECT_EQ(base & 0xFFFF, 0);
  EXPECT_EQ(ModelBaseGet(base)->header.handle, base);
  EXPECT_EQ(ModelBaseGet(base)->header.checkSerial, (base >> 16) & 0x3FF);
  // Each kind refuses the other's handles.
  EXPECT_EQ(ModelBaseGet(instance), nullptr);
  EXPECT_EQ(ModelInstanceGet(base), nullptr);
  // A handle of the wrong kind, like -1, gives -1, while a new base with no materials gives 0.
  EXPECT_EQ(ModelBaseMaterialCount(instance), -1);
  EXPECT_EQ(ModelBaseMaterialCount(base), 0);
  EXPECT_EQ(ModelBaseMaterialCount(-1), -1);
  EXPECT_EQ(ModelInstanceDelete(instance), 0);
  EXPECT_EQ(ModelBaseDelete(base), 0);
  // Freed slots and stale handles are refused.
  EXPECT_EQ(ModelBaseGet(base), nullptr);
  EXPECT_EQ(ModelBaseDelete(base), -1);
  int again = ModelBaseNew();
  EXPECT_EQ(again & 0xFFFF, base & 0xFFFF) << "the slot is reused";
  EXPECT_NE(again, base) << "with another serial";
  EXPECT_EQ(ModelBaseGet(base), nullptr);
  // Setting bit 15 keeps the tag and serial and moves only the slot, so this handle can be refused
  // only by the slot range check.
  EXPECT_EQ(ModelBaseGet(again | 0x8000), nullptr) << "a slot beyond the table";
  ModelBaseDelete(again);
}

// Each new and delete pair reuses the freed slot with the next serial, so after the first handle
// and MODEL_HANDLE_SERIALS - 1 more, the serial wraps back to the first one's 0.
TEST_F(ModelHandles, SerialsCycleAfter1023Handles) {
  int first = ModelBaseNew();
  ModelBaseDelete(first);
  for (int i = 1; i < MODEL_HANDLE_SERIALS; i++) ModelBaseDelete(ModelBaseNew());
  int handle = ModelBaseNew();  // the 1024th
  EXPECT_EQ((handle >> 16) & 0x3FF, 0);
  EXPECT_EQ((first >> 16) & 0x3FF, 0);
  ModelBaseDelete(handle);
}

TEST_F(ModelHandles, ABaseStaysWhileReferenced) {
  int handle = ModelBaseNew();
  // With two references, each delete returns 0, but only the one that brings the count to zero
  // frees the base.
  ModelBaseGet(handle)->refCount = 2;
  EXPECT_EQ(ModelBaseDelete(handle), 0);
  EXPECT_NE(ModelBaseGet(handle), nullptr);
  EXPECT_EQ(ModelBaseDelete(handle), 0);
  EXPECT_EQ(ModelBaseGet(handle), nullptr);
}

// The loop links instances to the base by hand, the way a build does: each goes to the front of
// the list and adds to both the instance count and the reference count.
TEST_F(ModelHandles, AnInstanceLeavesItsBaseAndTheLastOneFreesIt) {
  int base = ModelBaseNew();
  ModelBase* b = ModelBaseGet(base);
  int handles[2];
  for (int& h : handles) {
    h = ModelInstanceNew();
    ModelInstance* in = ModelInstanceGet(h);
    in->base = b;
    in->baseHandle = base;
    // After the loop, handles[1] is first and handles[0] is last, so deleting handles[0] must move
    // lastInstance.
    in->nextInstance = b->firstInstance;
    if (b->firstInstance) b->firstInstance->prevInstance = in;
    b->firstInstance = in;
    if (!b->lastInstance) b->lastInstance = in;
    b->instanceCount++;
    b->refCount++;
  }
  EXPECT_EQ(ModelInstanceDelete(handles[0]), 0);
  EXPECT_EQ(b->instanceCount, 1);
  EXPECT_EQ(b->firstInstance, ModelInstanceGet(handles[1]));
  EXPECT_EQ(b->lastInstance, ModelInstanceGet(handles[1]));
  EXPECT_NE(ModelBaseGet(base), nullptr);
  EXPECT_EQ(ModelInstanceDelete(handles[1]), 0);
  EXPECT_EQ(ModelBaseGet(base), nullptr);
  EXPECT_EQ(ModelInstanceHandleCount(), 0);
}

TEST_F(ModelHandles, TheEndDeletesEverything) {
  ModelBaseNew();
  ModelInstanceNew();
  // Term deletes every base and instance and drops the sine table, after which New refuses with
  // -1; Init starts the module again with no bases.
  ModelSystemTerm();
  EXPECT_EQ(ModelSystemIsStarted(), 0);
  EXPECT_EQ(ModelBaseNew(), -1);
  EXPECT_EQ(ModelSineTable(), nullptr);
  ModelSystemInit();
  EXPECT_EQ(ModelBaseHandleCount(), 0);
}

// The table covers a full turn in 65536 steps: index 16384 is a quarter turn (1), 8192 an eighth
// (root 0.5), and 65535 one step short of the full turn.
TEST_F(ModelHandles, SineTableAndLoadDefaults) {
  const float* sine = ModelSineTable();
  ASSERT_NE(sine, nullptr);
  EXPECT_EQ(sine[0], 0.0f);
  EXPECT_FLOAT_EQ(sine[16384], 1.0f);
  EXPECT_NEAR(sine[8192], std::sqrt(0.5f), 1e-7);
  EXPECT_NEAR(sine[65535], -std::sin(2 * std::numbers::pi / 65536), 1e-9);
  EXPECT_FLOAT_EQ(ModelLoadDefaultsGet().smoothingAngle, 1.5620697f);
  EXPECT_EQ(ModelLoadDefaultsGet().recalculateNormals, 0);
}

// The test expects zeroed blocks (it checks the last byte), 16-byte alignment, and a totalSize
// that sums the requested sizes; freeing a block that is no longer listed gives -1.
TEST_F(ModelHandles, TheMemoryListFreesWhatItHolds) {
  ModelMemoryList list{};
  auto* a = static_cast<uint8_t*>(ModelMemoryAlloc(100, &list));
  auto* b = static_cast<uint8_t*>(ModelMemoryAlloc(50, &list));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a[99], 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
  EXPECT_EQ(list.totalSize, 150u);
  EXPECT_EQ(ModelMemoryFree(&list, a), 0);
  EXPECT_EQ(ModelMemoryFree(&list, a), -1);
  EXPECT_EQ(list.totalSize, 50u);
  ModelMemoryFreeAll(&list);
  EXPECT_EQ(list.head, nullptr);
}

// MatrixMultiply applies its left operand first, so this scales, then turns about y, then moves by
// (5, 6, 7).
Matrix Sample() {
  return MatrixMultiply(MatrixMultiply(MatrixScale(2, 3, 4), MatrixRotateY(0.7f)),
                        MatrixTranslate(5, 6, 7));
}

// Matrix4x3 stores the 4x4's first three columns as its rows, so the translation lands in column
// 3; going back fills the fourth column with 0, 0, 0, 1.
TEST(ModelMatrix, StoredFormKeepsTheColumnsAsRows) {
  Matrix m = Sample();
  Matrix4x3 s = Matrix4x3FromMatrix(m);
  for (int k = 0; k < 3; k++) {
    for (int j = 0; j < 4; j++) EXPECT_EQ(s.m[k][j], m.m[j][k]);
  }
  Matrix back = MatrixFromMatrix4x3(s);
  for (int j = 0; j < 4; j++) {
    for (int k = 0; k < 3; k++) EXPECT_EQ(back.m[j][k], m.m[j][k]);
    EXPECT_EQ(back.m[j][3], j == 3 ? 1.0f : 0.0f);
  }
  Vec3 p{1, -2, 3};
  Vec3 a = MatrixTransformPoint(m, p), b = Matrix4x3TransformPoint(s, p);
  EXPECT_FLOAT_EQ(a.x, b.x);
  EXPECT_FLOAT_EQ(a.y, b.y);
  EXPECT_FLOAT_EQ(a.z, b.z);
}

// Compose(a, b) applies b first and then a, which matches MatrixMultiply(b, a); composing the
// inverse with c must give the identity to within 1e-5.
TEST(ModelMatrix, ComposeAppliesTheRightHandFirst) {
  Matrix l = Sample(), p = MatrixRotateX(0.3f);
  Matrix4x3 c = Matrix4x3Compose(Matrix4x3FromMatrix(p), Matrix4x3FromMatrix(l));
  Matrix want = MatrixMultiply(l, p);
  Matrix4x3 w = Matrix4x3FromMatrix(want);
  for (int k = 0; k < 3; k++) {
    for (int j = 0; j < 4; j++) EXPECT_NEAR(c.m[k][j], w.m[k][j], 1e-5);
  }
  Matrix4x3 inv = Matrix4x3Compose(Matrix4x3Inverse(c), c);
  for (int k = 0; k < 3; k++) {
    for (int j = 0; j < 4; j++) EXPECT_NEAR(inv.m[k][j], k == j ? 1.0f : 0.0f, 1e-5);
  }
}

TEST(ModelMatrix, FrameMatrixTurnsTheAxesInItsOrder) {
  Vec3 angles{0.1f, 0.2f, 0.3f}, scale{1, 2, 3}, translate{4, 5, 6};
  Matrix rx = MatrixRotateX(0.1f), ry = MatrixRotateY(0.2f), rz = MatrixRotateZ(0.3f);
  // Orders 0 to 5 turn the axes in sequence XYZ, XZY, YZX, YXZ, ZXY and ZYX, all after the scale
  // and before the translation.
  const Matrix* orders[6][3] = {{&rx, &ry, &rz}, {&rx, &rz, &ry}, {&ry, &rz, &rx},
                                {&ry, &rx, &rz}, {&rz, &rx, &ry}, {&rz, &ry, &rx}};
  for (int order = 0; order < 6; order++) {
    Matrix got;
    ASSERT_EQ(FrameMatrixFromTRS(angles, scale, translate, &got, order), 0);
    Matrix want = MatrixScale(1, 2, 3);
    for (const Matrix* r : orders[order]) want = MatrixMultiply(want, *r);
    want = MatrixMultiply(want, MatrixTranslate(4, 5, 6));
    for (int i = 0; i < 16; i++)
      EXPECT_NEAR(got.m[i / 4][i % 4], want.m[i / 4][i % 4], 1e-6) << "order " << order;
  }
  Matrix scaleOnly;
  // An order out of range returns -1. The test expects the scale to be kept, with y scale 2 and no
  // x translation.
  EXPECT_EQ(FrameMatrixFromTRS(angles, scale, translate, &scaleOnly, 6), -1);
  EXPECT_EQ(scaleOnly.m[1][1], 2.0f);
  EXPECT_EQ(scaleOnly.m[3][0], 0.0f);
}

TEST(ModelPacked, OffsetAndScaleBytes) {
  struct Case {
    uint8_t code;
    double value;
  };
  // The cases read as: 0x80 means zero; 0x40 flips the sign; 0x20 makes the exponent negative; the
  // low five bits are a power of ten up to 15. So 0x62 is -(10^-2) = -0.01.
  for (Case c : {Case{0x02, 100}, Case{0x22, 0.01}, Case{0x62, -0.01}, Case{0x80, 0}, Case{0xFF, 0},
                 Case{0x00, 1}, Case{0x4F, -1e15}, Case{0x2F, 1e-15}}) {
    double v = -1;
    ASSERT_TRUE(PackedOffsetDecode(c.code, &v)) << int(c.code);
    EXPECT_DOUBLE_EQ(v, c.value) << int(c.code);
  }
  double v;
  EXPECT_FALSE(PackedOffsetDecode(0x10, &v)) << "exponent 16";
  EXPECT_FALSE(PackedOffsetDecode(0x7F, &v)) << "exponent 31";
  // The cases read as: the low nibble is the mantissa, bits 4 to 6 are a power of ten, and bit 7
  // makes that power negative. So 0x35 is 5 x 10^3 and 0xA3 is 3 x 10^-2.
  for (Case c : {Case{0x35, 5000}, Case{0xA3, 0.03}, Case{0x01, 1}, Case{0x7F, 15e7},
                 Case{0xF1, 1e-7}, Case{0x80, 0}}) {
    EXPECT_NEAR(PackedScaleDecode(c.code), c.value, c.value * 1e-12) << int(c.code);
  }
}

}  // namespace
