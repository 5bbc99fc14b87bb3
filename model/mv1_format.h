// The MV1 file, byte for byte: "MV11", then one LzBlock holding the body.
//
// Offsets stored in the body are image offsets: they count from 4 bytes
// before the body, as if the magic stood in front of it, so the header's
// first word lies at 4. Offset 0 means none. Numbers are little-endian.
// Records of one kind are chained through the next-record offset at +4,
// except key sets and anims, which lie one after another at the header's
// strides, and skin bones, which are chained and contiguous. A reference to
// a record is its image offset; the record's index word tells its place.
#pragma once

#include <cstdint>

namespace mv1 {

constexpr uint32_t kMagic = 0x3131564D;  // "MV11"
constexpr uint32_t kBodyStart = 4;

namespace header {
constexpr uint32_t kFileFlags = 8;
constexpr uint32_t kDrawBitsSize = 16, kMatrixBitsSize = 20;
constexpr uint32_t kDrawBitsTemplate = 24, kMatrixBitsTemplate = 28;
constexpr uint32_t kFrameCount = 32, kFirstFrame = 36;
constexpr uint32_t kTopFrameCount = 40, kFirstTopFrame = 44, kLastTopFrame = 48;
constexpr uint32_t kBoneUseCount = 52, kBoneUseList = 56;
constexpr uint32_t kMaterialCount = 60, kFirstMaterial = 64;
constexpr uint32_t kTextureCount = 68, kFirstTexture = 72;
constexpr uint32_t kMeshCount = 76, kFirstMesh = 80;
constexpr uint32_t kLightCount = 84, kFirstLight = 88;
constexpr uint32_t kSkinBoneCount = 92, kFirstSkinBone = 96;
constexpr uint32_t kBoneFrameRefCount = 100, kBoneFrameRefs = 104;
constexpr uint32_t kTriangleListCount = 108, kFirstTriangleList = 112;
// Totals of the pools.
constexpr uint32_t kListVertices32 = 124, kListVertices48 = 128, kListVertices64 = 132;
constexpr uint32_t kListVertexBytesFree = 136;
constexpr uint32_t kPositionBytes = 140;
constexpr uint32_t kNormalCount = 144;
constexpr uint32_t kMeshVertexBytes = 148;
constexpr uint32_t kTriangleCount = 152;
constexpr uint32_t kListVertexCount = 156;
constexpr uint32_t kTriangleIndexCount = 160;
constexpr uint32_t kKeptWords = 164;  // two words
constexpr uint32_t kNameTableSize = 172, kNameTable = 176;
constexpr uint32_t kKeyDataSize = 180;
constexpr uint32_t kKeySetCount = 192, kKeySetStride = 196, kFirstKeySet = 200;
constexpr uint32_t kAnimCount = 204, kAnimStride = 208, kFirstAnim = 212;
constexpr uint32_t kAnimSetCount = 216, kFirstAnimSet = 220;
constexpr uint32_t kShapeSection = 240, kPhysicsSection = 244;
constexpr uint32_t kEnd = 248;
}  // namespace header

// Every chained record has its next-record offset here. The kSize of each
// record below is what a reader takes of it; records may be longer.
constexpr uint32_t kNext = 4;

namespace frame {
constexpr uint32_t kName = 8, kIndex = 12;
constexpr uint32_t kDrawWord = 16, kDrawMasks = 20, kDrawMask = 24, kDrawWordCount = 28;
constexpr uint32_t kMatrixWord = 32, kMatrixMasks = 36, kMatrixMask = 40, kMatrixWordCount = 44;
constexpr uint32_t kMatrixExtra = 48;  // two words
constexpr uint32_t kParent = 56, kFirstChild = 60, kLastChild = 64, kPrevSibling = 68,
                   kNextSibling = 72;
constexpr uint32_t kTranslate = 76, kScale = 88, kRotation = 100, kRotationOrder = 112,
                   kQuaternion = 116;
constexpr uint32_t kFlags = 132, kNoCulling = 136, kKeptWords = 140;
constexpr uint32_t kMeshCount = 148, kFirstMesh = 152;
constexpr uint32_t kSkinBoneCount = 156, kFirstSkinBone = 160;
constexpr uint32_t kBoneUseCount = 164, kBoneUse = 168;
constexpr uint32_t kLight = 172;
constexpr uint32_t kVertexFlags = 176, kWeightsPerVertex = 178;  // u16 each
constexpr uint32_t kKeptWord = 180, kNormalsFromTriangles = 184;
constexpr uint32_t kPositionCount = 188, kNormalCount = 192, kVertexData = 196;
constexpr uint32_t kShapeRef = 216;
constexpr uint32_t kSize = 220;
// Vertex flags.
constexpr uint32_t kNormalFormatMask = 3;  // 0 none, 1 signed bytes, 2 signed u16, 3 floats
constexpr uint32_t kPackedPositions = 4, kNoWeights = 8, kWideBones = 0x10, kWideWeights = 0x20;
// Packed positions: u16 x width / 60000 + minimum.
constexpr float kPackedSteps = 60000.0f;
}  // namespace frame

namespace mesh {
constexpr uint32_t kIndex = 8, kFrame = 12, kMaterial = 16;
constexpr uint32_t kDrawWord = 20, kDrawMask = 28, kDrawWordCount = 32;
constexpr uint32_t kUseVertexDiffuse = 36, kUseVertexSpecular = 40;
constexpr uint32_t kVertexAlphaTranslucent = 44, kHasShape = 45;  // bytes
constexpr uint32_t kTriangleListCount = 48, kFirstTriangleList = 52;
constexpr uint32_t kVisible = 56, kCullMode = 57, kUvSetCount = 58, kUvComponents = 59;  // bytes
constexpr uint32_t kVertexFlags = 60, kVertexCount = 64, kTriangleCount = 68, kVertexData = 72;
constexpr uint32_t kSize = 76;
// Vertex flags: bits 0-1 position-number size, bits 2-3 normal-number size
// (0 none, 1 byte, 2 u16, 3 u32).
constexpr uint32_t kUvU16 = 0x10, kSharedColours = 0x20, kFilterBits = 0x40;
constexpr int kUvSetsMax = 8;
}  // namespace mesh

namespace material {
constexpr uint32_t kName = 8, kIndex = 12;
constexpr uint32_t kDiffuse = 16, kAmbient = 32, kSpecular = 48, kEmissive = 64, kPower = 80;
constexpr uint32_t kDiffuseLayers = 88, kSpecularLayers = 284,
                   kNormalLayers = 480;  // count, then 8 layers
constexpr uint32_t kLayerSize = 24;
constexpr uint32_t kKeptWords = 676, kBlendMode = 688, kBlendParam = 692, kShading = 712;
constexpr uint32_t kSize = 716;
constexpr uint32_t kShadingSize = 44;  // 11 words
}  // namespace material

namespace texture {
constexpr uint32_t kName = 8, kIndex = 12, kColourPath = 16, kAlphaPath = 20;
constexpr uint32_t kBumpMap = 24, kBumpScale = 28, kAddressU = 32, kAddressV = 36, kFilterMode = 40;
constexpr uint32_t kFlags = 52;  // byte: bit 0 flip vertically, bit 1 all-zero alpha counts as none
constexpr uint32_t kSize = 53;
}  // namespace texture

namespace light {
constexpr uint32_t kName = 8, kIndex = 12, kWords = 16, kColours = 24, kMoreWords = 72;
constexpr uint32_t kSize = 100;
}  // namespace light

namespace skin_bone {
constexpr uint32_t kIndex = 8, kWord = 12, kMatrix = 16, kTranslateOnly = 64, kFrameRefCount = 68,
                   kFrameRefs = 72;
constexpr uint32_t kSize = 84;
constexpr uint32_t kFrameRefSize = 8;
}  // namespace skin_bone

namespace triangle_list {
constexpr uint32_t kIndex = 8, kMesh = 12, kKind = 16, kFlags = 18, kVertexCount = 20,
                   kIndexCount = 22;
constexpr uint32_t kData = 24;
constexpr uint32_t kSize = 28;
// Flags: bits 0-1 list-vertex number size (0 byte, 1 u16, 2 u32), bits 2-3
// index size (0 byte, 1 u16).
}  // namespace triangle_list

namespace key_set {
constexpr uint32_t kKeyType = 0, kTarget = 1, kTimeFlags = 2, kValueFlags = 3, kData = 4;
constexpr uint32_t kSize = 20;
// Time flags.
constexpr uint8_t kSingleKey = 1, kCountByte = 2, kCountU16 = 4, kUniform = 8;
constexpr uint8_t kStartU16 = 0x10, kStartZero = 0x20, kStepU16 = 0x40, kTimesPacked = 0x80;
// Value flags.
constexpr uint8_t kPacked = 1, kAngleSigned = 2, kAngleUnsigned = 4;
}  // namespace key_set

namespace anim {
constexpr uint32_t kIndex = 0, kAnimSet = 4, kFrameIndex = 8, kWords = 12, kKeySetCount = 20,
                   kFirstKeySet = 24;
constexpr uint32_t kSize = 28;
}  // namespace anim

namespace anim_set {
constexpr uint32_t kName = 8, kIndex = 12, kTotalTime = 16, kAnimCount = 20, kFirstAnim = 24,
                   kFlags = 44;
constexpr uint32_t kSize = 45;
}  // namespace anim_set

namespace shape_section {
constexpr uint32_t kFrameCount = 8, kFirstFrame = 12, kMeshCount = 16, kFirstMesh = 20,
                   kVertexTotal = 24;
constexpr uint32_t kMeshVertexTotal = 40, kVertexStride = 44;
constexpr uint32_t kListVertices32 = 48, kListVertices48 = 52, kListVertices64 = 56,
                   kListVertexBytesFree = 60;
constexpr uint32_t kSize = 64;
}  // namespace shape_section

namespace shape_frame {
constexpr uint32_t kName = 8, kIndex = 12, kFrame = 16, kMeshCount = 20, kFirstMesh = 24;
constexpr uint32_t kSize = 28;
// A frame's shape reference: count, then the first shape frame.
constexpr uint32_t kRefSize = 8;
}  // namespace shape_frame

namespace shape_mesh {
constexpr uint32_t kIndex = 8, kMesh = 12, kVertexCount = 20, kVertexData = 24;
constexpr uint32_t kSize = 28;
constexpr uint32_t kVertexSize = 28;  // what is read of each vertex record
}  // namespace shape_mesh

namespace physics {
constexpr uint32_t kMode = 0, kBodyCount = 4, kFirstBody = 8, kJointCount = 12, kFirstJoint = 16;
constexpr uint32_t kSectionSize = 20;
constexpr uint32_t kName = 8, kIndex = 12;
constexpr uint32_t kBodyFrame = 16, kBodyWords = 20, kBodySize = 96;
constexpr uint32_t kJointBodies = 16, kJointWords = 24, kJointSize = 120;
}  // namespace physics

}  // namespace mv1
