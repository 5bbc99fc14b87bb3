// The recorder behind platform/device3d_record.h.

#include <cstdio>

#include "platform/device3d_record.h"
#include "platform/src/device3d_internal.h"

namespace {

// Caps the stored calls at 2^20 (1,048,576); past that, DeviceRecordAdd only counts the call in
// gDropped, and Device3DRecordClear or Device3DRecordStart sets the count back to zero.
constexpr size_t kMaxCalls = size_t{1} << 20;

bool gOn = false;
// Counts DeviceKitScope objects currently alive; any call recorded while it is above zero is
// marked byKit.
int gKitDepth = 0;
std::vector<Device3DCall> gCalls;
int64_t gDropped = 0;

// Whole numbers (handles, colours, states) in full, others to float precision.
void AppendNumber(std::string* out, double v) {
  char buf[40];
  // A value that survives a round trip through long long and lies inside ±1e15 prints as an
  // integer, e.g. 3.0 gives " 3"; anything else, such as 0.5 or 2e15, goes through %.7g.
  if (v == static_cast<double>(static_cast<long long>(v)) && v > -1e15 && v < 1e15) {
    std::snprintf(buf, sizeof buf, " %lld", static_cast<long long>(v));
  } else {
    std::snprintf(buf, sizeof buf, " %.7g", v);
  }
  *out += buf;
}

}  // namespace

void Device3DRecordStart() {
  // Clearing first means a recording holds only the calls made since this start; stopping keeps
  // them for reading.
  Device3DRecordClear();
  gOn = true;
}
void Device3DRecordStop() { gOn = false; }
bool Device3DRecordIsOn() { return gOn; }
void Device3DRecordClear() {
  gCalls.clear();
  gDropped = 0;
}
const std::vector<Device3DCall>& Device3DRecordCalls() { return gCalls; }
int64_t Device3DRecordDropped() { return gDropped; }

bool DeviceRecording() { return gOn; }

DeviceKitScope::DeviceKitScope() { gKitDepth++; }
DeviceKitScope::~DeviceKitScope() { gKitDepth--; }

void DeviceRecordAdd(const char* name, std::initializer_list<double> args, bool changed,
                     const float* values, int valueCount) {
  if (!gOn) return;
  // Once the cap is reached, later calls are lost rather than replacing earlier ones, so the first
  // 2^20 calls of a run are kept.
  if (gCalls.size() >= kMaxCalls) {
    gDropped++;
    return;
  }
  Device3DCall c;
  c.name = name;
  c.args.assign(args.begin(), args.end());
  if (values && valueCount > 0) c.values.assign(values, values + valueCount);
  c.changed = changed;
  // A kit call records itself before it opens its scope; what it does
  // inside is the kit's.
  c.byKit = gKitDepth > 0;
  gCalls.push_back(std::move(c));
}

std::string Device3DRecordText(int include) {
  std::string out;
  for (const Device3DCall& c : gCalls) {
    // A held call (changed false) is left out unless DEVICE_RECORD_HELD is asked for, and a kit
    // call unless DEVICE_RECORD_BY_KIT is; a kept held texture set prints as "DeviceSetTexture 0 5
    // held".
    if (!c.changed && !(include & DEVICE_RECORD_HELD)) continue;
    if (c.byKit && !(include & DEVICE_RECORD_BY_KIT)) continue;
    out += c.name;
    for (double a : c.args) AppendNumber(&out, a);
    if ((include & DEVICE_RECORD_VALUES) && !c.values.empty()) {
      out += " =";
      for (float v : c.values) AppendNumber(&out, v);
    }
    if (!c.changed) out += " held";
    out += "\n";
  }
  return out;
}

// Returns copies, in recorded order, of every call whose name matches exactly.
std::vector<Device3DCall> Device3DRecordNamed(const std::string& name) {
  std::vector<Device3DCall> out;
  for (const Device3DCall& c : gCalls) {
    if (c.name == name) out.push_back(c);
  }
  return out;
}
