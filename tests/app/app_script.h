// Script text for the title screens: key presses at given frames, and the
// frame counts of the screens the scripts wait through.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/input.h"

constexpr int kFadeFrames = 32;  // a fade moves its veil 8 a frame from 0 to 255 or back

// Each key pressed for two frames, the first at `frame`, the next six frames later.
inline std::string Keys(int frame, std::initializer_list<int> keys) {
  std::string s;
  for (int k : keys) {
    s += std::to_string(frame) + " key down " + std::to_string(k) + "\n";
    s += std::to_string(frame + 2) + " key up " + std::to_string(k) + "\n";
    frame += 6;
  }
  return s;
}

// The frame after the last press of Keys(frame, keys).
inline int KeysEnd(int frame, int count) { return frame + 6 * count; }
