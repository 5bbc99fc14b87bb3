// The 12 on-screen buttons of direct control: steering, turning, fire,
// melee, end of control and the three special weapons.
#pragma once

#include <cstdint>

#include "shell/ui/rich_string.h"

constexpr int OPERATION_BUTTONS = 12;

enum : int {
  OP_FORWARD = 0,
  OP_BACK,
  OP_LEFT,
  OP_RIGHT,
  OP_TURN_LEFT,
  OP_TURN_RIGHT,
  OP_FIRE,
  OP_MELEE,
  OP_END,
  OP_SPECIAL_1,
  OP_SPECIAL_2,
  OP_SPECIAL_3,
};

struct OperationBtnRecord {
  RichString label;
  uint8_t hovered;
  uint8_t pressed;
  int32_t cx, cy;  // where the button is now
  int32_t halfW, halfH;
  int32_t placeX, placeY;  // where it stands in direct control
  int32_t startX, startY;  // where it waits off screen
};

extern OperationBtnRecord OperationBtn[OPERATION_BUTTONS];

void OperationBtnInit();
void OperationBtnUpdate();
void OperationBtnDraw();
