// The 3D device's shader programs, by key. Not for game code.
#pragma once

#include <cstdint>
#include <string>

#include "platform/src/device3d_internal.h"

enum : uint32_t { DEVICE_PROGRAM_FLAT = 1, DEVICE_PROGRAM_INSTANCED = 2 };
// The texture unit of the instanced draws' rows (past the stages' units).
enum : int { DEVICE_ROWS_UNIT = DEVICE_STAGES };

// Everything that shapes a program. Road 0: the fixed road (vertex format,
// lighting bits, stage codes); road 1: the shader slots (vertex and pixel
// slot indices).
struct DeviceProgramKey {
  uint32_t road = 0;
  uint32_t input = 0;
  uint32_t vertex = 0;
  uint32_t pixel = 0;
  uint32_t flags = 0;
  int stageCount = 0;  // texture units the program samples
  uint64_t stages[DEVICE_STAGES] = {};
  bool operator==(const DeviceProgramKey& o) const {
    if (road != o.road || input != o.input || vertex != o.vertex || pixel != o.pixel ||
        flags != o.flags || stageCount != o.stageCount) {
      return false;
    }
    for (int i = 0; i < stageCount; i++) {
      if (stages[i] != o.stages[i]) return false;
    }
    return true;
  }
};

DeviceProgramKey DeviceProgramKeyFor(const DeviceStateBlock& s, const DeviceInputLayout& layout);
// The program of a key, built on first use; 0 when it does not build (the
// log says why).
unsigned DeviceProgramGet(const DeviceProgramKey& key);
// The GLSL of a key (tests and the log).
std::string DeviceProgramSource(const DeviceProgramKey& key, bool pixel);
void DeviceProgramsRelease();
