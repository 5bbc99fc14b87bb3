// The draw recorder behind platform/draw_record.h.

#include <vector>

#include "platform/draw_record.h"
#include "platform/src/draw2d_internal.h"

namespace {

// The cap is 2^20 = 1,048,576 calls; each call past it is only counted in gDropped, so the vector
// stops growing.
constexpr size_t kMaxCalls = size_t{1} << 20;

bool gOn = false;
std::vector<DrawCall> gCalls;
int64_t gDropped = 0;

}  // namespace

// Clearing first means a recording holds only the calls made since the last start, with the
// dropped count back at zero.
void DrawRecordStart() {
  DrawRecordClear();
  gOn = true;
}

void DrawRecordStop() { gOn = false; }
bool DrawRecordIsOn() { return gOn; }

void DrawRecordClear() {
  gCalls.clear();
  gDropped = 0;
}

const std::vector<DrawCall>& DrawRecordCalls() { return gCalls; }
int64_t DrawRecordDropped() { return gDropped; }

void DrawRecordAdd(const char* name, int handle, std::initializer_list<double> args, unsigned color,
                   const char* text, unsigned edgeColor) {
  if (!gOn) return;
  // Once full, nothing more is stored until DrawRecordClear or DrawRecordStart empties the list;
  // the drop count tells how many calls were lost.
  if (gCalls.size() >= kMaxCalls) {
    gDropped++;
    return;
  }
  // The call keeps a copy of the blend, tint, clip and target in force now, so later state changes
  // do not alter it.
  const Draw2DState& s = Draw2D();
  DrawCall c;
  c.name = name;
  c.handle = handle;
  c.args.assign(args.begin(), args.end());
  c.color = color;
  c.edgeColor = edgeColor;
  // A null text leaves c.text as constructed.
  if (text) c.text = text;
  c.blendMode = s.blendMode;
  c.blendParam = s.blendParam;
  for (int i = 0; i < 3; i++) c.tint[i] = s.tint[i];
  for (int i = 0; i < 4; i++) c.clip[i] = s.clip[i];
  c.target = s.target;
  gCalls.push_back(std::move(c));
}
