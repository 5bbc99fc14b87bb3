// The 3D device without a drawing context: what it holds and records,
// which shader slots it serves, the base indices that follow the kit's
// lighting, lights and fog, constant banks, buffers, the stage hand-over,
// the restore hooks and the checks of draws.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/device3d.h"
#include "platform/device3d_record.h"
#include "platform/draw3d.h"
#include "platform/draw_record.h"
#include "platform/src/device3d_internal.h"

namespace {

class Device3D : public ::testing::Test {
 protected:
  // Recording starts only after the three resets, so whatever the resets do stays out of the
  // record each test reads.
  void SetUp() override {
    DeviceResetState();
    Draw3DStateReset();
    CameraStateReset();
    Device3DRecordStart();
  }
  // gtest runs TearDown even when an expectation fails, so the recorder is always stopped before
  // the next test's SetUp starts it again.
  void TearDown() override { Device3DRecordStop(); }
};

// A setter given the value the device already holds is still recorded, but marked "held". The
// depth function passed here already matches the reset state, so even its first call is recorded
// as held. A material counts as new when any field differs, so raising power from 5 to 6 makes a
// fresh entry.
TEST_F(Device3D, ASetterGivenWhatTheDeviceHoldsIsRecordedAsHeld) {
  DeviceSetCullMode(DEVICE_CULL_CW);
  DeviceSetCullMode(DEVICE_CULL_CW);
  DeviceSetZFunc(DEVICE_CMP_LESSEQUAL);  // the fresh value
  Material m{{1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 5};
  DeviceSetMaterial(m);
  DeviceSetMaterial(m);
  m.power = 6;
  DeviceSetMaterial(m);
  EXPECT_EQ(Device3DRecordText(DEVICE_RECORD_HELD),
            "DeviceSetCullMode 2\n"
            "DeviceSetCullMode 2 held\n"
            "DeviceSetZFunc 4 held\n"
            "DeviceSetMaterial\n"
            "DeviceSetMaterial held\n"
            "DeviceSetMaterial\n");
  // With flag 0 the text keeps only the calls that changed state, so all three held entries drop
  // out.
  EXPECT_EQ(Device3DRecordText(0), "DeviceSetCullMode 2\nDeviceSetMaterial\nDeviceSetMaterial\n");
  // The record keeps a material's numbers as floats, and power is the last of them, so the final
  // entry ends in 6.
  EXPECT_EQ(Device3DRecordNamed("DeviceSetMaterial").back().values.back(), 6.0f);
}

// Each case passes one value just outside what its setter takes, and every call must return -1.
// The braced array runs the calls in the listed order before any checks.
TEST_F(Device3D, SettersRefuseValuesOutsideTheirRanges) {
  struct Case {
    const char* what;
    int result;
  };
  const Case cases[] = {
      {"cull 0", DeviceSetCullMode(0)},
      {"cull 4", DeviceSetCullMode(4)},
      {"z func 9", DeviceSetZFunc(9)},
      {"alpha ref 256", DeviceSetAlphaTest(DEVICE_CMP_GREATER, 256)},
      {"blend factor 11", DeviceSetBlendFactors(DEVICE_BLEND_ONE, 11)},
      {"blend op 6", DeviceSetBlendOp(6)},
      {"fill 4", DeviceSetFillMode(4)},
      {"shade 3", DeviceSetShadeMode(3)},
      {"fog mode 4", DeviceSetFog(4, 0, 0, 1, 1)},
      {"light 3", DeviceSetLight(3, DeviceLight{})},
      {"stage 8", DeviceSetTexture(8, -1)},
      {"texture op 27", DeviceSetStageColorOp(0, 27, DEVICE_TA_TEXTURE, DEVICE_TA_DIFFUSE)},
      {"argument 6", DeviceSetStageAlphaOp(0, DEVICE_TOP_MODULATE, 6, DEVICE_TA_DIFFUSE)},
      {"result into texture", DeviceSetStageResult(0, DEVICE_TA_TEXTURE)},
      {"address 6", SamplerSetAddress(0, 6, 1, 1)},
      {"mip anisotropic", SamplerSetFilter(0, 2, 2, 3)},
      {"declaration kind 3", VertexDeclSelect(0, 3, 1)},
      {"declaration with 2 UV sets", VertexDeclSelect(0, 0, 2)},
      {"stream of no buffer", DeviceSetStreamSource(12345, 32)},
      {"indices of no buffer", DeviceSetIndices(12345)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, -1) << c.what;
  // Since every call was refused, the block must still hold the reset values: counter-clockwise
  // culling, an always-passing alpha test and fog mode 0.
  const DeviceStateBlock& s = DeviceState();
  EXPECT_EQ(s.cullMode, DEVICE_CULL_CCW);
  EXPECT_EQ(s.alphaFunc, DEVICE_CMP_ALWAYS);
  EXPECT_EQ(s.fogMode, 0);
}

// Vertex slots run from 0 through 3*24576-1 = 73727, and 73728 and -2 are refused. Pixel slots
// stop at 3455: 3456, 6912, 13824 and 27648+1728 are refused. As a worked sum, the second case is
// 24576+8192+4096+384+1 = 37249.
TEST_F(Device3D, ShaderSlotsServeEveryVertexVariantAndNoToonPixelOne) {
  struct Case {
    int index, vertex, result;
  };
  const Case cases[] = {
      {0, 1, 0},
      {24576 + 8192 + 4096 + 3 * 128 + 1, 1, 0},  // lit, 4 bones, a directional light, specular
      {24576 + 16384 + 2048 + 3 * 512 + 2 * 32 + 7, 1,
       0},                             // 8 bones, normal map, fog, a spot light
      {49152 + 2 * 512 + 8192, 1, 0},  // outline
      {3 * 24576 - 1, 1, 0},
      {3 * 24576, 1, -1},
      {-2, 1, -1},
      {1728 + 432 + 2 * 72 + 7, 0, 0},  // lit, a directional light
      {3455, 0, 0},                     // every digit below the toon ones
      {13824, 0, -1},                   // toon kind 1
      {27648 + 1728, 0, -1},            // toon kind 2
      {6912, 0, -1},
      {3456, 0, -1},
  };
  for (const Case& c : cases) {
    // Selecting -1 clears both slots first, so a refused select is expected to leave -1 behind
    // rather than the previous case's index.
    VertexShaderSelect(-1);
    PixelShaderSelect(-1);
    const int r = c.vertex ? VertexShaderSelect(c.index) : PixelShaderSelect(c.index);
    EXPECT_EQ(r, c.result) << (c.vertex ? "vertex " : "pixel ") << c.index;
    // The held state comes back by value, so this is a snapshot taken right after the select.
    const DeviceHeld h = DeviceHeldState();
    EXPECT_EQ(c.vertex ? h.vertexShader : h.pixelShader, c.result == 0 ? c.index : -1) << c.index;
  }
}

// The fresh kit gives a vertex base of 24576+4096+384 = 29056 and a pixel base of 1728+432+144 =
// 2304.
TEST_F(Device3D, BaseIndicesFollowTheKitsLightingLightsAndFog) {
  // The fresh kit: lighting on, one directional light.
  EXPECT_EQ(DeviceVertexShaderBaseIndex(), 24576 + 4096 + 3 * 128);
  EXPECT_EQ(DevicePixelShaderBaseIndex(), 1728 + 432 + 2 * 72);
  // Linear fog adds 1536 to the vertex base only, giving 30592, while the pixel base stays at
  // 2304.
  FogSetMode(FOG_LINEAR);
  EXPECT_EQ(DeviceVertexShaderBaseIndex(), 24576 + 4096 + 3 * 512 + 3 * 128);
  EXPECT_EQ(DevicePixelShaderBaseIndex(), 1728 + 432 + 2 * 72);
  // With the light off, the vertex base loses 4096+384 and drops to 26112, and the pixel base
  // loses 432+144 and drops to 1728.
  LightSetEnable(0);
  EXPECT_EQ(DeviceVertexShaderBaseIndex(), 24576 + 3 * 512);
  EXPECT_EQ(DevicePixelShaderBaseIndex(), 1728);
  // With lighting off, the vertex base keeps only the fog's 1536 and the pixel base falls to 0.
  LightingSet(0);
  EXPECT_EQ(DeviceVertexShaderBaseIndex(), 3 * 512);
  EXPECT_EQ(DevicePixelShaderBaseIndex(), 0);
  EXPECT_EQ(DeviceState().lighting, 0);  // the switch goes to the device at once
  LightingSet(1);
  LightSetDirectional(0, -1, 0);  // turns the light on again
  FogSetMode(FOG_OFF);
  EXPECT_EQ(DeviceVertexShaderBaseIndex(), 24576 + 4096 + 3 * 128);
  // Fog mode 4 is out of range and is refused.
  EXPECT_EQ(FogSetMode(4), -1);
}

// The kit's light, fog and alpha-test setters only store values. The device block changes only
// when LightsApply, FogApply and AlphaTestApply run.
TEST_F(Device3D, LightsFogAndAlphaTestReachTheDeviceOnlyWhenApplied) {
  LightSetDirection(0, -1, 0);
  LightSetDiffuse(ColorF{0.5f, 0.25f, 1, 1});
  FogSetMode(FOG_EXP);
  FogSetColor(10, 20, 30);
  FogSetDensity(0.01f);
  DrawSetAlphaTest(DEVICE_CMP_GREATEREQUAL, 100);
  EXPECT_EQ(DeviceState().lightOn[0], 0);
  EXPECT_EQ(DeviceState().fogMode, 0);
  LightsApply();
  FogApply();
  AlphaTestApply();
  const DeviceStateBlock& s = DeviceState();
  EXPECT_EQ(s.lightOn[0], 1);
  EXPECT_EQ(s.lights[0].type, DEVICE_LIGHT_DIRECTIONAL);
  EXPECT_EQ(s.lights[0].direction.y, -1.0f);
  EXPECT_EQ(s.lights[0].diffuse.g, 0.25f);
  EXPECT_EQ(s.fogMode, DEVICE_FOG_EXP);
  // The fog colour packs red, green and blue into one word: 10, 20 and 30 become 0x0A, 0x14 and
  // 0x1E.
  EXPECT_EQ(s.fogColor, 0x0A141Eu);
  EXPECT_EQ(s.fogDensity, 0.01f);
  EXPECT_EQ(s.alphaFunc, DEVICE_CMP_GREATEREQUAL);
  EXPECT_EQ(s.alphaRef, 100);
  // The kit's calls record themselves; what they set is marked as theirs.
  EXPECT_EQ(Device3DRecordText(0).find("DeviceSetLight"), std::string::npos);
  EXPECT_NE(Device3DRecordText(DEVICE_RECORD_BY_KIT).find("DeviceSetLight 0 3"), std::string::npos);
}

// The select value acts as a mask in these checks. 5 brings in banks 0 and 2, 1 only bank 0, and 4
// only bank 2. Each set names the kind, then the bank, the first register, the data and the count
// of four-float registers. So array a fills registers 94 and 95 in bank 0.
TEST_F(Device3D, TheHighestSelectedBankThatSetARegisterCounts) {
  const float a[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const float b[4] = {9, 9, 9, 9};
  ShaderConstBanksSelect(5);
  ShaderConstSet(DEVICE_CONST_VERTEX, 0, 94, a, 2);
  ShaderConstSet(DEVICE_CONST_VERTEX, 2, 95, b, 1);
  float out[4];
  ShaderConstGet(DEVICE_CONST_VERTEX, 94, out);
  EXPECT_EQ(out[0], 1.0f);
  // Bank 2 also set register 95, and it outranks bank 0, so its 9 wins.
  ShaderConstGet(DEVICE_CONST_VERTEX, 95, out);
  EXPECT_EQ(out[0], 9.0f);
  ShaderConstBanksSelect(1);  // bank 2 out of force
  ShaderConstGet(DEVICE_CONST_VERTEX, 95, out);
  // With only bank 0 in force, register 95 shows a[4..7], so the fourth float is 8.
  EXPECT_EQ(out[3], 8.0f);
  ShaderConstBanksSelect(4);
  ShaderConstGet(DEVICE_CONST_VERTEX, 94, out);
  EXPECT_EQ(out[0], 0.0f);  // no selected bank set it
  // Resetting bank 2 clears what it set, so register 95 reads 0 even with bank 2 selected.
  ShaderConstReset(DEVICE_CONST_VERTEX, 2);
  ShaderConstGet(DEVICE_CONST_VERTEX, 95, out);
  EXPECT_EQ(out[0], 0.0f);
  // Pixel registers are their own, and there are fewer.
  ShaderConstSet(DEVICE_CONST_PIXEL, 2, 6, b, 1);
  ShaderConstGet(DEVICE_CONST_PIXEL, 6, out);
  EXPECT_EQ(out[1], 9.0f);
  // Two registers from 31 run past the pixel range, register 255 with a count of 2 runs past the
  // vertex range, and bank 3 is refused outright.
  EXPECT_EQ(ShaderConstSet(DEVICE_CONST_PIXEL, 2, 31, a, 2), -1);
  EXPECT_EQ(ShaderConstSet(DEVICE_CONST_VERTEX, 2, 255, a, 2), -1);
  EXPECT_EQ(ShaderConstSet(DEVICE_CONST_VERTEX, 3, 0, a, 1), -1);
  // The same values again change nothing; the record keeps the floats.
  ShaderConstSet(DEVICE_CONST_PIXEL, 2, 6, b, 1);
  // The repeat is still recorded, but with changed false, and it carries one register's four
  // floats.
  std::vector<Device3DCall> sets = Device3DRecordNamed("ShaderConstSet");
  ASSERT_GE(sets.size(), 2u);
  EXPECT_FALSE(sets.back().changed);
  EXPECT_EQ(sets.back().values.size(), 4u);
}

// Handles are positive and distinct, and each creation raises the buffer count by one.
TEST_F(Device3D, BuffersKeepTheirBytesThroughLocksAndUpdates) {
  const int before = DeviceBufferCount();
  const int vb = VertexBufferCreate(64, DeviceVertex3DFormat(), 0);
  const int ib = IndexBufferCreate(12, 0);
  ASSERT_GT(vb, 0);
  ASSERT_GT(ib, 0);
  EXPECT_NE(vb, ib);
  EXPECT_EQ(DeviceBufferCount(), before + 2);
  // Offset 16 with size 0 locks bytes 16 through 63, which are the 48 bytes filled below.
  auto* p = static_cast<uint8_t*>(VertexBufferLock(vb, 16, 0));  // 0: to the end
  ASSERT_NE(p, nullptr);
  // A buffer can hold only one lock at a time, and a second unlock fails as well.
  EXPECT_EQ(VertexBufferLock(vb, 0, 4), nullptr);  // locked already
  std::memset(p, 0xAB, 48);
  EXPECT_EQ(VertexBufferUnlock(vb), 0);
  EXPECT_EQ(VertexBufferUnlock(vb), -1);
  const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
  EXPECT_EQ(IndexBufferUpdate(ib, 0, idx, 12), 0);
  // Offset 2 plus 12 bytes passes the 12-byte end, so the whole update is refused.
  EXPECT_EQ(IndexBufferUpdate(ib, 2, idx, 12), -1);  // past the end
  EXPECT_EQ(VertexBufferLock(ib, 0, 4), nullptr);    // an index buffer is no vertex buffer
  int bytes = 0;
  auto* held = static_cast<const uint8_t*>(DeviceBufferData(vb, &bytes));
  ASSERT_EQ(bytes, 64);
  // Byte 15 stays 0, which shows the new buffer starts zeroed and the lock wrote exactly from its
  // offset.
  EXPECT_EQ(held[15], 0);
  EXPECT_EQ(held[16], 0xAB);
  EXPECT_EQ(held[63], 0xAB);
  EXPECT_EQ(std::memcmp(DeviceBufferData(ib, nullptr), idx, 12), 0);
  // Indices take two bytes each, so an odd size is refused, and so is a zero-byte vertex buffer.
  EXPECT_EQ(IndexBufferCreate(7, 0), -1);  // half an index
  EXPECT_EQ(VertexBufferCreate(0, 0, 0), -1);

  // A released buffer is unbound and its handle stays dead.
  EXPECT_EQ(DeviceSetStreamSource(vb, 16), 0);
  EXPECT_EQ(DeviceSetIndices(ib), 0);
  EXPECT_EQ(DeviceHeldState().vertexBuffer, vb);
  EXPECT_EQ(DeviceObjectRelease(vb), 0);
  EXPECT_EQ(DeviceHeldState().vertexBuffer, 0);
  EXPECT_EQ(DeviceObjectRelease(vb), -1);
  EXPECT_EQ(DeviceSetStreamSource(vb, 16), -1);
  EXPECT_EQ(DeviceObjectRelease(ib), 0);
  EXPECT_EQ(DeviceHeldState().indexBuffer, 0);
  EXPECT_EQ(DeviceBufferCount(), before);
  // The new handle is greater than every earlier one, so released handles are not handed out
  // again.
  EXPECT_GT(VertexBufferCreate(16, 0, 1), ib);  // handles are not used twice
}

// The buffer holds four 32-byte vertices and six 16-bit indices. In DeviceDrawIndexed, the second
// and third arguments give the first vertex and the vertex count, and the fourth and fifth give
// the start index and the triangle count. From vertex 1, four vertices need five; from index 3,
// two triangles need indices up to 8.
TEST_F(Device3D, DrawsCheckTheirRangesAndCountWithoutAContext) {
  const int vb = VertexBufferCreate(4 * 32, 0, 0);
  const int ib = IndexBufferCreate(6 * 2, 0);
  VertexDeclSelect(0, 0, 0);
  DeviceSetStreamSource(vb, 32);
  DeviceSetIndices(ib);
  DeviceStatsReset();
  EXPECT_EQ(DeviceDrawIndexed(DEVICE_PRIM_TRIANGLELIST, 0, 4, 0, 2), 0);
  EXPECT_EQ(DeviceDrawIndexed(DEVICE_PRIM_TRIANGLELIST, 1, 4, 0, 2),
            -1);  // vertices past the buffer
  EXPECT_EQ(DeviceDrawIndexed(DEVICE_PRIM_TRIANGLELIST, 0, 4, 3, 2),
            -1);  // indices past the buffer
  DeviceSetStreamSource(vb, 16);
  EXPECT_EQ(DeviceDrawIndexed(DEVICE_PRIM_TRIANGLELIST, 0, 4, 0, 1),
            -1);  // stride below the layout's
  // Setting a vertex format replaces the declaration selected earlier, and the memory draws below
  // check their strides against it.
  DeviceSetVertexFormat(DeviceVertex3DFormat());
  Vertex3D v[4] = {};
  const uint16_t good[3] = {1, 2, 3}, bad[3] = {0, 1, 4};
  // In the memory draw, the indices must stay within vertices 1 through 3. The bad set holds 0 and
  // 4, so it is refused.
  EXPECT_EQ(DeviceDrawIndexedUP(DEVICE_PRIM_TRIANGLELIST, 1, 3, 1, good, v, sizeof(Vertex3D)), 0);
  EXPECT_EQ(DeviceDrawIndexedUP(DEVICE_PRIM_TRIANGLELIST, 1, 3, 1, bad, v, sizeof(Vertex3D)), -1);
  EXPECT_EQ(DeviceDrawUP(DEVICE_PRIM_TRIANGLESTRIP, 2, v, sizeof(Vertex3D)), 0);
  EXPECT_EQ(DeviceDrawUP(DEVICE_PRIM_TRIANGLELIST, 1, v, 40), -1);  // shorter than the format
  EXPECT_EQ(DeviceDrawUP(7, 1, v, sizeof(Vertex3D)), -1);
  DeviceSetVertexFormat(0);
  EXPECT_EQ(DeviceDrawUP(DEVICE_PRIM_TRIANGLELIST, 1, v, sizeof(Vertex3D)), -1);  // no layout
  // Three draws succeeded, with 2, 1 and 2 triangles. The drawCalls count stays 0 because nothing
  // reaches a real context.
  const DeviceStats st = DeviceStatsGet();
  EXPECT_EQ(st.draws, 3);
  EXPECT_EQ(st.primitives, 2 + 1 + 2);
  EXPECT_EQ(st.drawCalls, 0);
  DeviceObjectRelease(vb);
  DeviceObjectRelease(ib);
}

// The buffer holds six Vertex3D vertices. A kit draw needs its start plus three vertices per
// triangle to fit, so start 3 with one triangle fits, but start 1 with two and start 0 with three
// do not. A negative start, a zero count, an index buffer, an unknown handle and handle 0 are all
// refused.
TEST_F(Device3D, BufferDrawsWithoutIndicesCheckTheirRanges) {
  const int vb = VertexBufferCreate(6 * sizeof(Vertex3D), DeviceVertex3DFormat(), 0);
  const int ib = IndexBufferCreate(6 * 2, 0);
  DeviceStatsReset();
  EXPECT_EQ(TrianglesDraw3DBuffer(vb, 0, 2, IMAGE_NONE, 0), 0);
  EXPECT_EQ(TrianglesDraw3DBuffer(vb, 3, 1, IMAGE_NONE, 0), 0);
  const int refused[][3] = {{vb, 1, 2}, {vb, 0, 3},    {vb, -1, 1}, {vb, 0, 0},
                            {ib, 0, 1}, {12345, 0, 1}, {0, 0, 1}};
  for (const auto& r : refused)
    EXPECT_EQ(TrianglesDraw3DBuffer(r[0], r[1], r[2], IMAGE_NONE, 0), -1) << r[0] << " " << r[1];
  EXPECT_EQ(TrianglesDraw3DBuffer(vb, 0, 1, 12345, 0), -1) << "no such image";
  // The device's own draw: the bound stream, its stride and layout.
  DeviceSetVertexFormat(DeviceVertex3DFormat());
  DeviceSetStreamSource(vb, sizeof(Vertex3D));
  // A four-triangle strip uses six vertices, exactly the buffer, so starting at vertex 1 runs past
  // it.
  EXPECT_EQ(DeviceDrawPrimitive(DEVICE_PRIM_TRIANGLESTRIP, 0, 4), 0);
  EXPECT_EQ(DeviceDrawPrimitive(DEVICE_PRIM_TRIANGLESTRIP, 1, 4), -1);
  EXPECT_EQ(DeviceDrawPrimitive(7, 0, 1), -1);
  DeviceSetStreamSource(vb, 32);
  EXPECT_EQ(DeviceDrawPrimitive(DEVICE_PRIM_TRIANGLELIST, 0, 1), -1) << "stride below the format's";
  DeviceSetStreamSource(0, 0);
  EXPECT_EQ(DeviceDrawPrimitive(DEVICE_PRIM_TRIANGLELIST, 0, 1), -1) << "no stream";
  // The stats count the kit's two buffer draws and this device draw: 3 draws with 2+1+4 triangles.
  const DeviceStats st = DeviceStatsGet();
  EXPECT_EQ(st.draws, 3);
  EXPECT_EQ(st.primitives, 2 + 1 + 4);
  // The kit's draw from vertex 3 reaches the device as a DeviceDrawPrimitive, which shows up in
  // the by-kit record.
  EXPECT_NE(Device3DRecordText(DEVICE_RECORD_BY_KIT).find("DeviceDrawPrimitive 4 3 1"),
            std::string::npos);
  DeviceObjectRelease(vb);
  DeviceObjectRelease(ib);
}

// Each table row's UV offset rises by 24 with a normal map and by 20 for each kind step: 32, 52,
// 72 without one and 56, 76, 96 with one.
TEST_F(Device3D, VertexLayoutsHaveTheStridesOfTheModelBuckets) {
  struct Case {
    int normalMap, kind, uvOffset;
  };
  const Case cases[] = {{0, 0, 32}, {1, 0, 56}, {0, 1, 52}, {1, 1, 76}, {0, 2, 72}, {1, 2, 96}};
  for (const Case& c : cases) EXPECT_EQ(VertexDeclUvOffset(c.normalMap, c.kind), c.uvOffset);
  // Vertex3D's format is 48 bytes wide, the same stride the memory draws above check against.
  EXPECT_EQ(DeviceVertexFormatStride(DeviceVertex3DFormat()), 48);
  // The processor road's format: normal, both colours, n + 2 sets of four floats.
  EXPECT_EQ(DeviceVertexFormatStride(DeviceVertexFormatCode(1, 1, 1, 3, 4)), 32 + 48);
  EXPECT_EQ(DeviceVertexFormatStride(DeviceVertexFormatCode(0, 1, 0, 0, 1)), 16);
  // A count of 16 yields format code 0, which the draws treat as having no layout.
  EXPECT_EQ(DeviceVertexFormatCode(1, 1, 1, 16, 4), 0u);
  // A declaration and a format take the same place.
  VertexDeclSelect(1, 2, 1);
  EXPECT_EQ(DeviceHeldState().declKind, 2);
  DeviceSetVertexFormat(DeviceVertex3DFormat());
  EXPECT_EQ(DeviceHeldState().declKind, -1);
  VertexDeclSelect(0, 1, 0);
  EXPECT_EQ(DeviceHeldState().vertexFormat, 0u);
}

TEST_F(Device3D, DrawStateApplySetsTheStagesOfEitherRoad) {
  DeviceDrawState r{};
  r.alphaFactor = 0x7FFFFFFFu;
  r.blendOn = 1;
  r.sourceFactor = DEVICE_BLEND_SRCALPHA;
  r.destinationFactor = DEVICE_BLEND_ONE;
  r.blendOp = DEVICE_BLENDOP_ADD;
  r.stageCount = 2;
  // The initialisers follow the field order texture, colour op and its two arguments, alpha op and
  // its two arguments, texture-coordinate index and result. That order is what the checks below
  // read back.
  r.stages[0] = {11,
                 DEVICE_TOP_MODULATE,
                 DEVICE_TA_TEXTURE,
                 DEVICE_TA_DIFFUSE,
                 DEVICE_TOP_MODULATE,
                 DEVICE_TA_TEXTURE,
                 DEVICE_TA_DIFFUSE,
                 0,
                 DEVICE_TA_CURRENT};
  r.stages[1] = {-1,
                 DEVICE_TOP_SELECTARG1,
                 DEVICE_TA_CURRENT,
                 DEVICE_TA_CURRENT,
                 DEVICE_TOP_MODULATE,
                 DEVICE_TA_CURRENT,
                 DEVICE_TA_TFACTOR,
                 1,
                 DEVICE_TA_TEMP};
  // The second argument picks the road and the third says whether blending is set. Here the
  // fixed-function road sets the blend and both stages, and it turns off the stage after the last.
  ASSERT_EQ(DrawStateApply(r, 0, 1), 0);
  // DeviceState returns a reference, so s keeps showing the live block after the second apply.
  const DeviceStateBlock& s = DeviceState();
  EXPECT_EQ(s.textureFactor, 0x7FFFFFFFu);
  EXPECT_EQ(s.blendOn, 1);
  EXPECT_EQ(s.blendDestination, DEVICE_BLEND_ONE);
  EXPECT_EQ(s.stages[0].texture, 11);
  EXPECT_EQ(s.stages[1].alphaArg2, DEVICE_TA_TFACTOR);
  EXPECT_EQ(s.stages[1].result, DEVICE_TA_TEMP);
  EXPECT_EQ(s.stages[2].colorOp, DEVICE_TOP_DISABLE);  // the stage after the last is off
  // The shader road binds textures only; the stages keep their operations.
  r.stages[0].texture = 12;
  r.stages[0].colorOp = DEVICE_TOP_ADD;
  r.blendOn = 0;
  // The shader road only binds stage textures, so colorOp stays modulate even though r now asks
  // for add.
  ASSERT_EQ(DrawStateApply(r, 1, 0), 0);
  EXPECT_EQ(s.stages[0].texture, 12);
  EXPECT_EQ(s.stages[0].colorOp, DEVICE_TOP_MODULATE);
  EXPECT_EQ(s.blendOn, 1);  // setBlend 0 leaves the blending alone
  // After the reset, each checked stage's texture-coordinate index equals its own stage number.
  TexCoordIndexReset();
  EXPECT_EQ(s.stages[1].texCoordIndex, 1);
  EXPECT_EQ(s.stages[0].texCoordIndex, 0);
}

// The hooks are lambdas without captures, so they report their call order through these globals.
int gHookOrder[4];
int gHookCalls = 0;

// A restore runs every release hook in the order they were added, then every restore hook. A null
// pair is accepted and contributes no calls.
TEST_F(Device3D, ARestoreCallsEveryReleaseHookThenEveryRestoreHook) {
  DeviceRestoreHookClear();
  gHookCalls = 0;
  DeviceRestoreHookAdd([] { gHookOrder[gHookCalls++] = 1; }, [] { gHookOrder[gHookCalls++] = 3; });
  DeviceRestoreHookAdd([] { gHookOrder[gHookCalls++] = 2; }, [] { gHookOrder[gHookCalls++] = 4; });
  DeviceRestoreHookAdd(nullptr, nullptr);
  DeviceSimulateRestore();
  ASSERT_EQ(gHookCalls, 4);
  for (int i = 0; i < 4; i++) EXPECT_EQ(gHookOrder[i], i + 1);
  DeviceRestoreHookClear();
  DeviceSimulateRestore();
  EXPECT_EQ(gHookCalls, 4);
  // Right after a clear, eight hooks fit and a ninth is refused. The final clear keeps these null
  // hooks from outliving the test.
  for (int i = 0; i < 8; i++) EXPECT_EQ(DeviceRestoreHookAdd(nullptr, nullptr), 0);
  EXPECT_EQ(DeviceRestoreHookAdd(nullptr, nullptr), -1);
  DeviceRestoreHookClear();
}

// The kit calls are recorded with their arguments, then "=" and the vertex positions. A refused
// draw, like the one with the unknown image, is recorded too.
TEST_F(Device3D, TheKitsDrawsRecordThemselvesAndWhatTheySet) {
  DrawRecordStart();
  Vertex3D tri[3] = {};
  tri[1].pos = Vec3{1, 2, 3};
  ASSERT_EQ(TrianglesDraw3D(tri, 1, IMAGE_NONE, 0), 0);
  LineDraw3D(Vec3{0, 0, 0}, Vec3{0, 10, 0}, 0xFF0000u);
  EXPECT_EQ(TrianglesDraw3D(tri, 1, 12345, 0), -1);  // no such image
  DrawRecordStop();
  // The caller's view: the kit calls only.
  std::string own = Device3DRecordText(DEVICE_RECORD_HELD | DEVICE_RECORD_VALUES);
  EXPECT_EQ(own,
            "TrianglesDraw3D 1 -5 0 = 0 0 0 1 2 3 0 0 0\n"
            "LineDraw3D 16711680 = 0 0 0 0 10 0\n"
            "TrianglesDraw3D 1 12345 0 = 0 0 0 1 2 3 0 0 0\n");
  // Inside: the states of a kit draw and the draw from memory.
  std::string all = Device3DRecordText(DEVICE_RECORD_BY_KIT);
  EXPECT_NE(all.find("DeviceSetVertexFormat"), std::string::npos);
  // The triangle goes to the device from memory with a stride of 48, the Vertex3D width, and the
  // line goes with a stride of 16.
  EXPECT_NE(all.find("DeviceDrawUP 4 1 48"), std::string::npos);
  EXPECT_NE(all.find("DeviceDrawUP 2 1 16"), std::string::npos);
  // The 2D recorder sees the 3D primitives too, in order with 2D draws.
  const std::vector<DrawCall>& calls = DrawRecordCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].name, "TrianglesDraw3D");
  EXPECT_EQ(calls[1].name, "LineDraw3D");
  EXPECT_EQ(calls[1].color, 0xFF0000u);
}

// Kit culling 0, 1 and 2 become none, counter-clockwise and clockwise. Alpha blending sets the
// destination to inverse source alpha, and additive blending sets it to one. A destination of -1
// marks a case with nothing to check. The blend's 128 lands in the top byte of the texture factor,
// except that BLEND_NONE gives 255.
TEST_F(Device3D, TheKitsDrawsTranslateCullingBlendAndDepth) {
  struct Case {
    int culling, blend, zUse, zWrite;
    int cull, blendOn, destination, zEnable;
  };
  const Case cases[] = {
      {0, BLEND_NONE, 0, 0, DEVICE_CULL_NONE, 0, -1, 0},
      {1, BLEND_ALPHA, 1, 1, DEVICE_CULL_CCW, 1, DEVICE_BLEND_INVSRCALPHA, 1},
      {2, BLEND_ADD, 1, 0, DEVICE_CULL_CW, 1, DEVICE_BLEND_ONE, 1},
  };
  Vertex3D tri[3] = {};
  // Nothing resets between cases, so each case sets all four kit values before it draws.
  for (const Case& c : cases) {
    DrawSetCulling(c.culling);
    DrawSetBlend(c.blend, 128);
    ZBufferSetUse(c.zUse);
    ZBufferSetWrite(c.zWrite);
    TrianglesDraw3D(tri, 1, IMAGE_NONE, 0);
    const DeviceStateBlock& s = DeviceState();
    EXPECT_EQ(s.cullMode, c.cull) << c.culling;
    EXPECT_EQ(s.blendOn, c.blendOn) << c.blend;
    if (c.destination >= 0) {
      EXPECT_EQ(s.blendDestination, c.destination) << c.blend;
    }
    EXPECT_EQ(s.zEnable, c.zEnable);
    EXPECT_EQ(s.zWrite, c.zWrite);
    EXPECT_EQ(s.textureFactor >> 24, c.blend == BLEND_NONE ? 255u : 128u);
  }
  // Putting opaque blending back keeps the kit state plain afterwards, and culling 3 is out of
  // range and refused.
  DrawSetBlend(BLEND_NONE, 255);
  EXPECT_EQ(DrawSetCulling(3), -1);
}

}  // namespace
