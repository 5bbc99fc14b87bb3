// A list of what the 3D side was asked to do while recording is on: every
// call of platform/draw3d.h and platform/device3d.h (state changes, buffer
// work and binds, constant uploads, draws), with or without a drawing
// context. Tests of the model draw and of the battle's drawing read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Device3DCall {
  std::string name;  // the function, e.g. "DeviceSetCullMode", "ShaderConstSet", "TrianglesDraw3D"
  std::vector<double> args;   // its numeric arguments in call order (handles included)
  std::vector<float> values;  // the floats it hands over: constants, matrices, colours
  bool changed = true;        // false: the device held this already, nothing changed
  bool byKit = false;         // made by a 3D draw of the kit itself (draw3d.h), not by its caller
};

// Clears the list and starts recording.
void Device3DRecordStart();
void Device3DRecordStop();
bool Device3DRecordIsOn();
void Device3DRecordClear();
// At most 1 << 20 calls are kept; later ones are counted only.
const std::vector<Device3DCall>& Device3DRecordCalls();
int64_t Device3DRecordDropped();

enum : int {
  DEVICE_RECORD_HELD = 1,    // include calls that changed nothing
  DEVICE_RECORD_BY_KIT = 2,  // include the device calls the kit's own draws made
  DEVICE_RECORD_VALUES = 4,  // include the floats
  DEVICE_RECORD_ALL = 7,
};
// One line per call: name, arguments, "= floats", and " held" for calls
// that changed nothing; whole numbers in full, others with 7 digits.
std::string Device3DRecordText(int include = DEVICE_RECORD_ALL);
// The calls of one name (for short assertions).
std::vector<Device3DCall> Device3DRecordNamed(const std::string& name);
