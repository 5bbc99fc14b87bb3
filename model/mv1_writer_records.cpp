// The MV1 writer's encoders: vertex data of frames and meshes, list data,
// key data, change bits and packed numbers.

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include "model/mv1_format.h"
#include "model/mv1_writer_internal.h"

// The float's bit pattern is copied into an integer with memcpy and written as four little-endian
// bytes, so the file holds the exact bits of the float.
void Mv1Bytes::F32(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  U32(bits);
}

// The padding is counted from the start of the magic, so returned offsets are image offsets; for
// example, with 6 bytes written and align 4, two zero bytes are added and 8 is returned. The
// reserved area is zero-filled, and the error stops any image whose end would pass 0xFFFFFFF0, so
// every offset fits a u32.
uint32_t Mv1ImageBuilder::Reserve(size_t n, size_t align) {
  while (bytes.size() % align != 0) bytes.push_back('\0');
  size_t at = bytes.size();
  if (at + n > 0xFFFFFFF0u) Mv1WriteError("image too large");
  bytes.append(n, '\0');
  return static_cast<uint32_t>(at);
}

// Reserves aligned space first and then overwrites it, so the padding stays zero and the returned
// offset is where the data begins.
uint32_t Mv1ImageBuilder::Append(const std::string& data, size_t align) {
  uint32_t at = Reserve(data.size(), align);
  bytes.replace(at, data.size(), data);
  return at;
}

// Put16 and the other Put writers patch bytes that already exist, little-endian; Put8 uses at(),
// so writing past the end throws std::out_of_range instead of growing the image, and callers must
// Reserve first.
void Mv1ImageBuilder::Put16(uint32_t at, uint32_t v) {
  Put8(at, v & 0xFF);
  Put8(at + 1, (v >> 8) & 0xFF);
}
void Mv1ImageBuilder::Put32(uint32_t at, uint32_t v) {
  Put16(at, v & 0xFFFF);
  Put16(at + 2, v >> 16);
}
void Mv1ImageBuilder::PutF(uint32_t at, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  Put32(at, bits);
}
void Mv1ImageBuilder::PutV3(uint32_t at, Vec3 v) {
  PutF(at, v.x);
  PutF(at + 4, v.y);
  PutF(at + 8, v.z);
}
void Mv1ImageBuilder::PutColour(uint32_t at, ColorF c) {
  PutF(at, c.r);
  PutF(at + 4, c.g);
  PutF(at + 8, c.b);
  PutF(at + 12, c.a);
}

// A name already stored returns its first offset, and the empty name is offset 0, the table's
// initial NUL. A new name is appended with its own NUL at the old size: from "\0", adding "hip"
// gives 1, and then adding "arm" gives 5.
uint32_t Mv1NameTable::Add(const std::string& name) {
  auto it = at.find(name);
  if (it != at.end()) return it->second;
  uint32_t offset = static_cast<uint32_t>(bytes.size());
  bytes += name;
  bytes.push_back('\0');
  at.emplace(name, offset);
  return offset;
}

// Frames are visited depth-first, starting from the top frames in description order. A frame takes
// a draw bit, then its meshes take the next draw bits, then its children follow, so [drawBit,
// drawEnd) covers the frame's whole subtree. Example: frame 0 is top with mesh 0, and frame 1 is
// its child: the draw bits are 1, 2 and 3 with both ends 4, and the matrix bits are 1 and 2 with
// both ends 3.
Mv1ChangeBits Mv1NumberChangeBits(const Mv1ModelDesc& model) {
  size_t frames = model.frames.size();
  Mv1ChangeBits bits;
  bits.drawBit.assign(frames, 0);
  bits.drawEnd.assign(frames, 0);
  bits.matrixBit.assign(frames, 0);
  bits.matrixEnd.assign(frames, 0);
  bits.meshBit.assign(model.meshes.size(), 0);
  std::vector<std::vector<int>> children(frames), meshes(frames);
  std::vector<int> tops;
  for (size_t i = 0; i < frames; i++) {
    // The at() call makes a parent number past the last frame throw std::out_of_range instead of
    // writing out of bounds.
    int p = model.frames[i].parent;
    (p < 0 ? tops : children.at(p)).push_back(static_cast<int>(i));
  }
  // Meshes are grouped under their frame in description order, which fixes the order of their draw
  // bits inside the frame.
  for (size_t m = 0; m < model.meshes.size(); m++)
    meshes.at(model.meshes[m].frame).push_back(static_cast<int>(m));
  // Bit 0 of each area is the instance's own.
  uint32_t draw = 1, matrix = 1;
  // The lambda is held in a std::function so that it can call itself for each child.
  std::function<void(int)> visit = [&](int f) {
    bits.drawBit[f] = draw++;
    for (int m : meshes[f]) bits.meshBit[m] = draw++;
    bits.matrixBit[f] = matrix++;
    for (int c : children[f]) visit(c);
    // The ends are set only after the children, so they lie one past the last bit of the subtree.
    bits.drawEnd[f] = draw;
    bits.matrixEnd[f] = matrix;
  };
  for (int t : tops) visit(t);
  return bits;
}

// Gives one mask per word, from the word holding begin up to the word holding end - 1. For begin
// 30 and end 35, the masks are 0xC0000000 and 0x00000007. An empty range gives one zero mask when
// begin is not a multiple of 32, and no mask when it is.
std::vector<uint32_t> Mv1Masks(uint32_t begin, uint32_t end) {
  std::vector<uint32_t> masks;
  for (uint32_t word = begin / 32; word * 32 < end; word++) {
    uint32_t mask = 0;
    for (uint32_t b = std::max(begin, word * 32); b < end && b < word * 32 + 32; b++)
      mask |= 1u << (b % 32);
    masks.push_back(mask);
  }
  return masks;
}

// Unknown key types give 0 components, and Mv1KeyData then writes no values for them.
int Mv1KeyComponents(int keyType) {
  switch (keyType) {
    case 0:
    case 7: return 4;
    case 1: return 3;
    case 5: return 1;
    default: return 0;
  }
}

// Offset code 0x80 means no offset, so a positive minimum still packs from 0. For a negative
// minimum, e is the smallest power of ten reaching -minimum, at most 15. The scale is d times 10^n
// for high nibbles n below 8, and d times 10^-(n-8) otherwise. Example: for -3 to 5, e is 1 and
// the offset is -10, with code 0x41. The target is then 15/65535, about 0.000229, and the smallest
// scale reaching it is 3e-4, code 0xC3.
void Mv1PackedCodes(float minimum, float maximum, uint8_t* offsetCode, uint8_t* scaleCode) {
  double offset = 0.0;
  *offsetCode = 0x80;
  if (minimum < 0.0f) {
    int e = 0;
    while (std::pow(10.0, e) < -static_cast<double>(minimum) && e < 15) e++;
    *offsetCode = static_cast<uint8_t>(0x40 | e);
    offset = -std::pow(10.0, e);
  }
  double target = (maximum - offset) / 65535.0;
  double best = 0.0;
  int bestCode = -1;
  for (int n = 0; n < 16; n++) {
    double power = std::pow(10.0, n < 8 ? n : -(n - 8));
    for (int d = 1; d < 16; d++) {
      double s = d * power;
      if (s >= target && (bestCode < 0 || s < best)) {
        best = s;
        bestCode = n << 4 | d;
      }
    }
  }
  if (bestCode < 0) Mv1WriteError("values too large to pack");
  *scaleCode = static_cast<uint8_t>(bestCode);
}

namespace {

// The value is clamped before lround, so the result always fits the field it is written to.
uint32_t Round(double v, double lo, double hi) {
  return static_cast<uint32_t>(std::lround(std::clamp(v, lo, hi)));
}

// The size code and byte count for numbers up to max; forced codes must fit.
int NumberCode(uint32_t max, int forced, const uint32_t* limits, int codes) {
  // A forced code must lie within the table and hold max. Without one, the smallest code whose
  // limit holds max is picked; callers turn the code into a byte count.
  if (forced >= 0) {
    if (forced >= codes || max > limits[forced]) Mv1WriteError("number does not fit its size");
    return forced;
  }
  for (int c = 0; c < codes; c++) {
    if (max <= limits[c]) return c;
  }
  Mv1WriteError("number does not fit");
}

// Writes the two code bytes and then each value as round((v - offset) / scale), so a reader gets
// offset + u16 × scale back. An empty list is packed as the range 0..0.
void PackedU16s(Mv1Bytes& b, const std::vector<float>& values) {
  float lo = values.empty() ? 0.0f : values[0], hi = lo;
  for (float v : values) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  uint8_t offsetCode, scaleCode;
  Mv1PackedCodes(lo, hi, &offsetCode, &scaleCode);
  // This decodes the scale byte exactly as Mv1PackedCodes built it, so writing and packing use the
  // same step.
  double offset = 0.0,
         scale = (scaleCode & 15) *
                 std::pow(10.0, (scaleCode >> 4) < 8 ? (scaleCode >> 4) : -((scaleCode >> 4) - 8));
  // Mv1PackedCodes stores 0x40 | e with e at most 15, so the low five bits give e back.
  if (!(offsetCode & 0x80)) offset = -std::pow(10.0, offsetCode & 0x1F);
  b.U8(offsetCode);
  b.U8(scaleCode);
  for (float v : values) b.U16(Round((v - offset) / scale, 0, 65535));
}

}  // namespace

std::string Mv1FrameVertexData(const Mv1FrameDesc& f, const Mv1WriteOptions& o,
                               uint16_t* flagsOut) {
  namespace fr = mv1::frame;
  Mv1Bytes b;
  if (o.normalFormat < 0 || o.normalFormat > 3) Mv1WriteError("normal format");
  // The low bits of the flags hold the normal format, 0 to 3. Positions come first, then the
  // weights, then the normals.
  uint16_t flags = static_cast<uint16_t>(o.normalFormat);
  if (f.weightsPerVertex == 0) flags |= fr::kNoWeights;
  if (o.packedPositions) flags |= fr::kPackedPositions;
  if (o.wideBones) flags |= fr::kWideBones;
  if (o.wideWeights) flags |= fr::kWideWeights;
  // For each axis, the minimum and the width are stored as floats, then every component as a u16
  // fraction of the width: x values 2 and 6 store 2 and 4, and x = 4 becomes half of kPackedSteps.
  // An axis with zero width writes 0.
  if (o.packedPositions) {
    float lo[3], width[3];
    for (int k = 0; k < 3; k++) {
      lo[k] = 1e30f;
      float hi = -1e30f;
      for (const Vec3& p : f.positions) {
        lo[k] = std::min(lo[k], (&p.x)[k]);
        hi = std::max(hi, (&p.x)[k]);
      }
      width[k] = hi - lo[k];
      b.F32(lo[k]);
      b.F32(width[k]);
    }
    for (const Vec3& p : f.positions) {
      for (int k = 0; k < 3; k++) {
        b.U16(width[k] > 0
                  ? Round(((&p.x)[k] - lo[k]) / width[k] * fr::kPackedSteps, 0, fr::kPackedSteps)
                  : 0);
      }
    }
  } else {
    for (const Vec3& p : f.positions) {
      b.F32(p.x);
      b.F32(p.y);
      b.F32(p.z);
    }
  }
  if (f.weightsPerVertex > 0) {
    uint32_t end = o.wideBones ? 0xFFFF : 0xFF;
    // A missing weights entry counts as an empty list. A list shorter than weightsPerVertex is
    // closed by one bone number equal to end, with no weight after it, which is why real bone
    // numbers must stay below end.
    for (size_t i = 0; i < f.positions.size(); i++) {
      static const std::vector<Mv1WeightDesc> kNone;
      const std::vector<Mv1WeightDesc>& list = i < f.weights.size() ? f.weights[i] : kNone;
      if (static_cast<int>(list.size()) > f.weightsPerVertex)
        Mv1WriteError("more weights than weightsPerVertex");
      for (const Mv1WeightDesc& w : list) {
        if (w.bone < 0 || w.bone >= static_cast<int>(f.boneUse.size()) ||
            static_cast<uint32_t>(w.bone) >= end) {
          Mv1WriteError("weight bone outside the frame's bones");
        }
        o.wideBones ? b.U16(w.bone) : b.U8(w.bone);
        // With u16 weights, 0.5 becomes lround(32767.5), which is 32768.
        o.wideWeights ? b.U16(Round(w.weight * 65535.0, 0, 65535))
                      : b.U8(Round(w.weight * 255.0, 0, 255));
      }
      if (static_cast<int>(list.size()) < f.weightsPerVertex) o.wideBones ? b.U16(end) : b.U8(end);
    }
  }
  for (const Vec3& n : f.normals) {
    for (int k = 0; k < 3; k++) {
      float c = (&n.x)[k];
      // Format 1 scales by 127 and format 2 by 32767, both as signed values, so -1 becomes the
      // byte 0x81. Format 0 writes nothing for the normals.
      switch (o.normalFormat) {
        case 1:
          b.U8(static_cast<uint8_t>(
              static_cast<int8_t>(std::lround(std::clamp(c * 127.0f, -127.0f, 127.0f)))));
          break;
        case 2:
          b.U16(static_cast<uint16_t>(
              static_cast<int16_t>(std::lround(std::clamp(c * 32767.0f, -32767.0f, 32767.0f)))));
          break;
        case 3: b.F32(c); break;
        default: break;
      }
    }
  }
  *flagsOut = flags;
  return b.s;
}

std::string Mv1MeshVertexData(const Mv1MeshDesc& m, const Mv1WriteOptions& o, uint32_t* flagsOut) {
  static const uint32_t kLimits[4] = {0, 0xFF, 0xFFFF, 0xFFFFFFFF};
  static const int kBytes[4] = {0, 1, 2, 4};
  uint32_t maxPosition = 0, maxNormal = 0;
  // An empty mesh never uses a shared pair. One vertex whose colours differ from vertex 0 turns
  // sharing off for the whole mesh.
  bool shared = o.sharedColours && !m.vertices.empty();
  for (const Mv1MeshVertexDesc& v : m.vertices) {
    if (v.position < 0 || v.normal < 0) Mv1WriteError("negative vertex number");
    maxPosition = std::max(maxPosition, static_cast<uint32_t>(v.position));
    maxNormal = std::max(maxNormal, static_cast<uint32_t>(v.normal));
    if (v.diffuse != m.vertices[0].diffuse || v.specular != m.vertices[0].specular) shared = false;
    if (static_cast<int>(v.uv.size()) != 2 * m.uvSetCount) Mv1WriteError("UV count");
  }
  // The automatic choice searches the table from its second entry and adds 1, so it never picks
  // the zero-byte code 0. For example, a largest position of 300 gets code 2, a u16. The position
  // code sits in bits 0-1 of the flags and the normal code in bits 2-3.
  int forced = o.meshNumberSize > 0 ? o.meshNumberSize : -1;
  int pc = forced >= 0 ? NumberCode(maxPosition, forced, kLimits, 4)
                       : NumberCode(maxPosition, -1, kLimits + 1, 3) + 1;
  int nc = forced >= 0 ? NumberCode(maxNormal, forced, kLimits, 4)
                       : NumberCode(maxNormal, -1, kLimits + 1, 3) + 1;
  uint32_t flags = static_cast<uint32_t>(pc | nc << 2);
  if (o.uvU16) flags |= mv1::mesh::kUvU16;
  if (shared) flags |= mv1::mesh::kSharedColours;
  if (o.filterBits) flags |= mv1::mesh::kFilterBits;
  Mv1Bytes b;
  if (shared) {
    b.U32(m.vertices[0].diffuse);
    b.U32(m.vertices[0].specular);
  }
  for (const Mv1MeshVertexDesc& v : m.vertices) {
    if (kBytes[pc]) b.Number(kBytes[pc], v.position);
  }
  for (const Mv1MeshVertexDesc& v : m.vertices) {
    if (kBytes[nc]) b.Number(kBytes[nc], v.normal);
  }
  if (!shared) {
    for (const Mv1MeshVertexDesc& v : m.vertices) {
      b.U32(v.diffuse);
      b.U32(v.specular);
    }
  }
  for (const Mv1MeshVertexDesc& v : m.vertices) {
    for (float c : v.uv) {
      if (o.uvU16 && !(c >= 0.0f && c <= 1.0f)) Mv1WriteError("UV outside 0..1 for u16 UVs");
      o.uvU16 ? b.U16(Round(c * 65535.0, 0, 65535)) : b.F32(c);
    }
  }
  if (o.filterBits) {
    // The filter bits are packed eight per byte, first vertex in bit 0. Ten vertices take two
    // bytes, and the second byte holds vertices 8 and 9 in bits 0 and 1.
    for (size_t i = 0; i < m.vertices.size(); i += 8) {
      uint32_t byte = 0;
      for (size_t k = i; k < i + 8 && k < m.vertices.size(); k++)
        byte |= (m.vertices[k].filterBit ? 1u : 0u) << (k - i);
      b.U8(byte);
    }
  }
  *flagsOut = flags;
  return b.s;
}

std::string Mv1ListData(const Mv1TriangleListDesc& l, const Mv1WriteOptions& o,
                        uint16_t* flagsOut) {
  static const uint32_t kLimits[3] = {0xFF, 0xFFFF, 0xFFFFFFFF};
  static const int kBytes[3] = {1, 2, 4};
  // Lists are capped at 0xFFFF entries and every index must be below the vertex count, so index
  // numbers always fit a u16 under the automatic choice.
  if (l.vertices.size() > 0xFFFF || l.indices.size() > 0xFFFF) Mv1WriteError("list too long");
  uint32_t maxVertex = 0, maxIndex = 0;
  for (int v : l.vertices) maxVertex = std::max(maxVertex, static_cast<uint32_t>(v));
  for (int i : l.indices) {
    if (i < 0 || i >= static_cast<int>(l.vertices.size())) Mv1WriteError("index outside the list");
    maxIndex = std::max(maxIndex, static_cast<uint32_t>(i));
  }
  int nc = NumberCode(maxVertex, o.listNumberSize, kLimits, 3);
  int ic = NumberCode(maxIndex, o.listIndexSize, kLimits, 2);
  Mv1Bytes b;
  // Kinds 1 and 2 prefix a bone count and the bones as u16, and kind 3 prefixes its maximum bones
  // per vertex. Kind 0 writes only vertex numbers and indices; the vertex code goes in bits 0-1 of
  // the flags and the index code in bits 2-3.
  if (l.kind == 1 || l.kind == 2) {
    b.U16(static_cast<uint32_t>(l.bones.size()));
    for (int bone : l.bones) b.U16(bone);
  } else if (l.kind == 3) {
    b.U16(l.maxBonesPerVertex);
  }
  for (int v : l.vertices) b.Number(kBytes[nc], v);
  for (int i : l.indices) b.Number(kBytes[ic], i);
  *flagsOut = static_cast<uint16_t>(nc | ic << 2);
  return b.s;
}

std::string Mv1KeyData(const Mv1KeySetDesc& k, uint8_t* timeFlagsOut, uint8_t* valueFlagsOut,
                       uint32_t* stored) {
  namespace ks = mv1::key_set;
  size_t n = k.times.size();
  int components = Mv1KeyComponents(k.keyType);
  if (n == 0) Mv1WriteError("key set without keys");
  if (components > 0 && k.values.size() != n * components) Mv1WriteError("key values");
  Mv1Bytes b;
  // The layout is an optional shape number for target 18, then the key count in 1, 2 or 4 bytes,
  // then the times, then the values. A single key stores neither the count nor the times.
  if (k.target == 18) b.U16(k.shapeIndex);
  uint8_t tf = 0;
  *stored = 0;
  if (k.timeEncoding == Mv1Times::Single) {
    if (n != 1 || k.times[0] != 0.0f) Mv1WriteError("a single key lies at time 0");
    tf = ks::kSingleKey;
  } else {
    if (k.countBytes == 1) tf |= ks::kCountByte;
    if (k.countBytes == 2) tf |= ks::kCountU16;
    uint32_t limit = k.countBytes == 1 ? 0xFF : k.countBytes == 2 ? 0xFFFF : 0xFFFFFFFF;
    if (n > limit) Mv1WriteError("key count does not fit");
    b.Number(k.countBytes == 1 || k.countBytes == 2 ? k.countBytes : 4, static_cast<uint32_t>(n));
    // Only the first and last times set the step: times 0, 0.5 and 1 give a step of 0.5. With one
    // key the step is 1.
    float start = k.times[0],
          step = n > 1 ? (k.times[n - 1] - k.times[0]) / static_cast<float>(n - 1) : 1.0f;
    switch (k.timeEncoding) {
      case Mv1Times::Explicit:
        for (float t : k.times) b.F32(t);
        *stored += 4 * static_cast<uint32_t>(n);
        break;
      case Mv1Times::ExplicitPacked:
        tf |= ks::kTimesPacked;
        PackedU16s(b, k.times);
        *stored += 4 * static_cast<uint32_t>(n);
        break;
      case Mv1Times::Uniform:
        tf |= ks::kUniform;
        b.F32(start);
        b.F32(step);
        break;
      case Mv1Times::UniformU16:
        tf |= ks::kUniform | ks::kStartU16 | ks::kStepU16;
        b.U16(Round(start, 0, 65535));
        // The u16 step is at least 1, so a step of 0.5 is written as 1.
        b.U16(Round(step, 1, 65535));
        break;
      default:
        tf |= ks::kUniform | ks::kStartZero;
        if (start != 0.0f) Mv1WriteError("times do not start at 0");
        b.F32(step);
        break;
    }
  }
  uint8_t vf = 0;
  if (components > 0) {
    *stored += 4 * static_cast<uint32_t>(n * components);
    switch (k.valueEncoding) {
      case Mv1Values::Floats:
        for (float v : k.values) b.F32(v);
        break;
      case Mv1Values::Packed:
        vf = ks::kPacked;
        PackedU16s(b, k.values);
        break;
      case Mv1Values::AngleSigned:
      case Mv1Values::AngleUnsigned: {
        bool isSigned = k.valueEncoding == Mv1Values::AngleSigned;
        vf = ks::kPacked | (isSigned ? ks::kAngleSigned : ks::kAngleUnsigned);
        constexpr double kTurn = 2.0 * std::numbers::pi;
        // Signed angles are shifted by pi before scaling, so 0 maps to lround(32767.5), which is
        // 32768. Angles outside the range are clamped.
        for (float v : k.values)
          b.U16(Round((v + (isSigned ? std::numbers::pi : 0.0)) * 65535.0 / kTurn, 0, 65535));
        break;
      }
    }
  }
  *timeFlagsOut = tf;
  *valueFlagsOut = vf;
  return b.s;
}
