// The MV1 reader must refuse or read any input without touching memory it
// does not own, and leave no base behind once the read one is deleted; an
// instance built on what it accepts must work without touching memory it
// does not own either.
//
// The first byte chooses how the rest is used: 0 a whole file as it comes,
// 1 a body that is packed into a file here (so changes reach the records
// past the LZ block), 2 a fixture whose image gets byte and word changes
// from the rest (so even an empty corpus starts from real models).

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "archive/lz.h"
#include "model/model.h"
#include "model/model_base.h"
#include "model/model_runtime.h"
#include "model/mv1_reader.h"
#include "model/mv1_writer.h"
#include "tests/model/model_fixtures.h"

namespace {

const std::vector<std::string>& FixtureImages() {
  static const std::vector<std::string> images = [] {
    std::vector<std::string> out;
    for (const NamedFixture& f : ModelFixtures()) {
      std::string error;
      out.push_back(Mv1WriteImage(f.model, {}, nullptr, &error));
    }
    Mv1WriteOptions small;
    small.packedPositions = small.uvU16 = true;
    small.wideBones = small.wideWeights = small.filterBits = false;
    small.normalFormat = 1;
    std::string error;
    out.push_back(Mv1WriteImage(FixtureArmAnimated(), small, nullptr, &error));
    return out;
  }();
  return images;
}

std::string Pack(const std::string& image) {
  LzEncodeOptions fast;
  fast.searchDepth = 1;
  std::vector<uint8_t> block =
      LzEncode(reinterpret_cast<const uint8_t*>(image.data()) + 4, image.size() - 4, fast);
  return image.substr(0, 4) + std::string(block.begin(), block.end());
}

void ReadAndRelease(const std::string& file) {
  // The reader alone: texture paths of damaged files lead anywhere.
  ModelRuntimeHooksSet(nullptr);
  ModelLoadRecord load{file.data(), file.size(), "fuzz.mv1", "fuzz", "/fuzz"};
  int handle = ModelFileRead(load);
  if (handle != -1) {
    // Walk what a reader hands out, as the runtime will.
    const ModelBase* base = ModelBaseGet(handle);
    volatile float sink = 0;
    for (int i = 0; i < base->triangleListCount; i++) {
      const TriangleList& list = base->triangleLists[i];
      for (int k = 0; k < list.indexCount; k++) sink = sink + list.indices[k];
      for (int k = 0; k < list.filteredIndexCount; k++) sink = sink + list.filteredIndices[k];
    }
    for (int i = 0; i < base->frameCount; i++) {
      if (base->frames[i].name != nullptr)
        sink = sink + static_cast<float>(std::strlen(base->frames[i].name));
    }
    // An instance on what the reader accepted, worked as game code works it.
    int instance = ModelInstanceNew();
    if (ModelInstanceBuild(instance, handle) == 0) {
      ModelSetMatrix(instance, MatrixTranslate(1, 2, 3));
      ModelSetOpacity(instance, 0.5f);
      ModelMaterialSetDiffuse(instance, 0, ColorF{0.5f, 0.5f, 0.5f, 1});
      int frames = ModelFrameCount(instance);
      if (frames > 0) ModelFrameSetUserMatrix(instance, frames / 2, MatrixRotateY(1.0f));
      // Animations by place and by name, blended, and the shapes they drive.
      for (int a = 0; a < ModelAnimCount(instance) && a < 4; a++) {
        int slot = ModelAnimAttach(instance, a, (a & 1) ? instance : -1, a & 1);
        ModelAnimSetTime(instance, slot, 0.75f * a);
        ModelAnimSetBlend(instance, slot, 0.5f);
      }
      for (int i = 0; i < frames; i++) sink = sink + ModelFramePosition(instance, i).x;
      ModelInstance* in = ModelInstanceGet(instance);
      for (int i = 0; i < frames; i++) ModelDrawStatePropagate(&in->frames[i], nullptr);
      for (int i = 0; i < base->meshCount; i++) ModelDrawStatePropagate(nullptr, &in->meshes[i]);
      ModelShapeApply(instance);
      for (int i = 0; i < frames; i++) sink = sink + ModelFrameLocalMatrix(instance, i).m[3][0];
      ModelDelete(instance);  // and with it the base
    } else {
      ModelInstanceDelete(instance);
      ModelBaseDelete(handle);
    }
  }
  if (ModelBaseHandleCount() != 0 || ModelInstanceHandleCount() != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = (ModelSystemInit(), true);
  (void)started;
  if (size == 0) return 0;
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: ReadAndRelease(rest); break;
    case 1: ReadAndRelease(Pack("MV11" + rest)); break;
    default: {
      if (rest.empty()) return 0;
      const std::vector<std::string>& images = FixtureImages();
      std::string image = images[static_cast<uint8_t>(rest[0]) % images.size()];
      static const uint32_t kWords[8] = {0,      1,          3,           0xFF,
                                         0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
      // Five bytes a change: an offset (top bit: write a word) and a value.
      for (size_t at = 1; at + 5 <= rest.size(); at += 5) {
        uint32_t offset;
        std::memcpy(&offset, &rest[at], 4);
        uint8_t value = static_cast<uint8_t>(rest[at + 4]);
        size_t body = image.size() - 4;
        size_t pos = 4 + (offset & 0x7FFFFFFF) % body;
        if ((offset & 0x80000000u) && pos + 4 <= image.size()) {
          std::memcpy(&image[pos & ~size_t{3}], &kWords[value % 8], 4);
        } else {
          image[pos] = static_cast<char>(value);
        }
      }
      ReadAndRelease(Pack(image));
      break;
    }
  }
  return 0;
}

extern "C" void FuzzSeeds(std::vector<std::string>* seeds) {
  const std::vector<std::string>& images = FixtureImages();
  for (size_t i = 0; i < images.size(); i++) {
    seeds->push_back(std::string(1, '\0') + Pack(images[i]));
    seeds->push_back(std::string(1, '\1') + images[i].substr(4));
    seeds->push_back(std::string(1, '\2') + std::string(1, static_cast<char>(i)));
  }
}
