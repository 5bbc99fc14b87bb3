// What the panel tests share: the draws of a piece of code as the draw
// record sees them, and input actions pressed and let go by hand.
#pragma once

#include <string>
#include <vector>

#include "platform/draw_record.h"
#include "shell/input_action.h"

template <typename F>
std::vector<DrawCall> DrawnBy(F draw) {
  DrawRecordStart();
  draw();
  DrawRecordStop();
  return DrawRecordCalls();
}

inline std::vector<DrawCall> CallsNamed(const std::vector<DrawCall>& calls,
                                        const std::string& name) {
  std::vector<DrawCall> out;
  for (const DrawCall& c : calls)
    if (c.name == name) out.push_back(c);
  return out;
}

// Newly pressed this frame, not yet used.
inline void ActionPress(int action) {
  InputAction[action].pressed = 1;
  InputAction[action].consumed = 0;
}

inline void ActionRelease(int action) {
  InputAction[action].pressed = InputAction[action].consumed = 0;
}
