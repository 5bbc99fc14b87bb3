// The direct-control buttons: pressed by their actions, by the mouse at the
// screen's sides or by a click, slid in from off screen while direct
// control runs and out again after it, with the melee and special-weapon
// labels greyed while they cannot be used.

#include "battle/specials/operation_btn.h"

#include <cstdio>

#include "battle/core/battle_state.h"
#include "battle/specials/special_weapon.h"
#include "battle/units/unit.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/input_action.h"

OperationBtnRecord OperationBtn[OPERATION_BUTTONS];

namespace {

constexpr int kSlideStep = 5;  // pixels a frame on each axis
constexpr int kTurnLeftBelow = 200;
constexpr int kTurnRightAbove = 600;
constexpr int kSpecialSlots = 3;

struct ButtonDesc {
  const char* label;
  int placeX, placeY, startX, startY, halfW, halfH;
  int action;  // the action that presses it while held
};

constexpr ButtonDesc kButtons[OPERATION_BUTTONS] = {
    {"↑Ｗ", 400, 440, 400, 740, 30, 20, ACTION_UP},
    {"↓Ｓ", 400, 500, 400, 800, 30, 20, ACTION_DOWN},
    {"←Ａ", 320, 500, 320, 800, 30, 20, ACTION_LEFT},
    {"→Ｄ", 480, 500, 480, 800, 30, 20, ACTION_RIGHT},
    {"(Q)左旋回", 100, 300, -200, 300, 60, 15, 4},
    {"(E)右旋回", 700, 300, 1000, 300, 60, 15, 5},
    {"@s005射撃", 520, 390, 820, 690, 60, 15, ACTION_DECIDE},
    {"@s006格闘", 680, 390, 980, 690, 60, 15, ACTION_CANCEL},
    {"@s007操縦終了", 600, 450, 900, 750, 120, 15, ACTION_MENU},
    {"(Z)特殊１", 180, 370, -120, 670, 120, 15, 8},
    {"(X)特殊２", 180, 410, -120, 710, 120, 15, 9},
    {"(C)特殊３", 180, 450, -120, 750, 120, 15, 10},
};

const char* const kSpecialKeys[kSpecialSlots] = {"(Z)", "(X)", "(C)"};

bool AnyHovered() {
  for (const OperationBtnRecord& b : OperationBtn)
    if (b.hovered) return true;
  return false;
}

bool OwnRule(int i) {
  const int action = kButtons[i].action;
  switch (i) {
    case OP_TURN_LEFT: return InputState(action) > 0 || MouseState.x < kTurnLeftBelow;
    case OP_TURN_RIGHT: return InputState(action) > 0 || MouseState.x > kTurnRightAbove;
    case OP_FIRE:
    case OP_MELEE:
      // A fresh press away from every button is a shot or a blow.
      return InputState(action) == 1 && !AnyHovered();
    default: return InputState(action) > 0;
  }
}

int StepToward(int at, int to) {
  if (at < to) return at + kSlideStep < to ? at + kSlideStep : to;
  if (at > to) return at - kSlideStep > to ? at - kSlideStep : to;
  return at;
}

// The unit under direct control, or null when that row is not a live unit.
const UnitDataRecord* ControlledUnit() {
  const int i = PendingCommand.operation.index;
  if (i < 0 || i >= UNIT_COUNT || UnitData[i].state <= 0) return nullptr;
  return &UnitData[i];
}

void Relabel(OperationBtnRecord& b, const char* text) { StringSet(b.label, text); }

// The melee and special labels of the unit: grey while they cannot be used.
void LabelsOf(const UnitDataRecord* u) {
  const int row = u->statusRow;
  if (row < 0 || row >= UNIT_STATUS_COUNT) return;
  const UnitStatusRecord& type = UnitStatus[row];
  bool melee = false;
  for (int n : type.specials)
    melee = melee || (n >= 0 && n < SPECIAL_STATUS_COUNT && SpecialStatus[n].attackType == 0);
  Relabel(OperationBtn[OP_MELEE], u->meleeCooldown != 0 || !melee ? "@s006@ck格闘" : "@s006格闘");
  for (int k = 0; k < kSpecialSlots; k++) {
    const int n = type.specials[k];
    char text[STATUS_NAME_SIZE + 16];
    if (n < 0 || n >= SPECIAL_STATUS_COUNT) {
      std::snprintf(text, sizeof text, "@ck特殊武装なし");
    } else {
      std::snprintf(text, sizeof text, "%s%s%s", SpecialUsable(u, n) == 1 ? "" : "@ck",
                    kSpecialKeys[k], SpecialStatus[n].name);
    }
    Relabel(OperationBtn[OP_SPECIAL_1 + k], text);
  }
}

}  // namespace

void OperationBtnInit() {
  for (int i = 0; i < OPERATION_BUTTONS; i++) {
    OperationBtnRecord& b = OperationBtn[i];
    const ButtonDesc& d = kButtons[i];
    StringInit(b.label);
    StringSet(b.label, d.label);
    b.hovered = b.pressed = 0;
    b.halfW = d.halfW;
    b.halfH = d.halfH;
    b.placeX = d.placeX;
    b.placeY = d.placeY;
    b.startX = d.startX;
    b.startY = d.startY;
    b.cx = d.startX;
    b.cy = d.startY;
  }
}

void OperationBtnUpdate() {
  if (BattleState.mode != MODE_OPERATION) return;
  const int mx = MouseState.x, my = MouseState.y;
  for (int i = 0; i < OPERATION_BUTTONS; i++) {
    OperationBtnRecord& b = OperationBtn[i];
    b.hovered =
        b.cx - b.halfW < mx && mx < b.cx + b.halfW && b.cy - b.halfH < my && my < b.cy + b.halfH;
    bool clicked = false;
    if (b.hovered && InputState(ACTION_DECIDE) >= 1) {
      InputConsume(ACTION_DECIDE);
      clicked = true;
    }
    b.pressed = clicked || OwnRule(i);
  }
}

void OperationBtnDraw() {
  const bool shown = BattleState.mode == MODE_OPERATION;
  bool out = shown;
  for (const OperationBtnRecord& b : OperationBtn)
    out = out || b.cx != b.startX || b.cy != b.startY;
  // Labels only while a button is on screen.
  if (const UnitDataRecord* u = out ? ControlledUnit() : nullptr) LabelsOf(u);
  const unsigned white = ColorToScreen(255, 255, 255);
  for (OperationBtnRecord& b : OperationBtn) {
    b.cx = StepToward(b.cx, shown ? b.placeX : b.startX);
    b.cy = StepToward(b.cy, shown ? b.placeY : b.startY);
    if (!shown && b.cx == b.startX && b.cy == b.startY) continue;
    const int x1 = b.cx - b.halfW, y1 = b.cy - b.halfH, x2 = b.cx + b.halfW, y2 = b.cy + b.halfH;
    DrawSetBlend(BLEND_ALPHA, 160);
    DrawSetTint(255, 255, 255);
    const bool lit = b.hovered || b.pressed;
    BoxDraw(x1, y1, x2, y2, lit ? ColorToScreen(0, 128, 255) : ColorToScreen(0, 0, 0), 1);
    BoxDraw(x1, y1, x2, y2, white, 0);
    b.label.x = b.cx - b.label.width / 2;
    b.label.y = b.cy - b.label.height / 2;
    StringDisp(b.label);
  }
}
