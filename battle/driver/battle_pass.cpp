// What runs in which battle mode: the one table of the freeze rules. Every
// world pass asks BattlePassRepeat how many times it runs this frame.

#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "shell/config.h"

namespace {

// How a pass runs in a group of modes.
enum Run : uint8_t {
  OFF,    // stands still
  SPEED,  // game-speed times
  WAIT,   // game-speed times while the input-wait setting is off, else none
  ONCE,   // once a frame whatever the speed
};

// Mode groups: the free modes (0, 1, 13 and any mode not named below), the
// command modes that the input-wait setting may stop (2-5, 8-12), direct
// control (6), the cut-in (14), the modal screen over the running world
// (15), and the editor view and camera scenes (16, 17).
enum Group { FREE, COMMAND, OPERATION, CUT_IN, MODAL, STILL, GROUPS };

Group GroupOf(int mode) {
  switch (mode) {
    case MODE_COMMAND:
    case MODE_TARGET:
    case MODE_SPECIAL_TARGET:
    case MODE_BUILD_SITE:
    case MODE_STATUS:
    case MODE_ORGANIZE:
    case MODE_FORT_COMMAND:
    case 11:
    case 12: return COMMAND;
    case MODE_OPERATION: return OPERATION;
    case MODE_CUT_IN: return CUT_IN;
    case MODE_MODAL: return MODAL;
    case MODE_EDITOR:
    case MODE_SCENE: return STILL;
    default: return FREE;
  }
}

// The cut-in steps each unit's state machine once a frame (its action
// cleared first by the pass); the event tests run once a frame wherever the
// world is not held still.
constexpr Run kRules[PASS_COUNT][GROUPS] = {
    //            FREE   COMMAND OPERATION CUT_IN MODAL  STILL
    /* control */ {SPEED, WAIT, SPEED, OFF, OFF, OFF},
    /* state   */ {SPEED, WAIT, SPEED, ONCE, SPEED, OFF},
    /* timer   */ {SPEED, WAIT, SPEED, OFF, OFF, OFF},
    /* fort    */ {SPEED, WAIT, SPEED, OFF, OFF, OFF},
    /* object  */ {SPEED, WAIT, SPEED, OFF, OFF, OFF},
    /* effect  */ {SPEED, SPEED, SPEED, SPEED, SPEED, SPEED},
    /* attack  */ {SPEED, WAIT, SPEED, OFF, SPEED, OFF},
    /* ticks   */ {SPEED, WAIT, SPEED, OFF, OFF, OFF},
    /* events  */ {ONCE, ONCE, ONCE, OFF, OFF, OFF},
};

}  // namespace

int BattlePassRepeat(BattlePass pass) {
  if (pass < 0 || pass >= PASS_COUNT) return 0;
  if (pass == PASS_EVENTS && EventDeferred.on) return 0;
  int speed = BattleState.speed < 0 ? 0 : BattleState.speed > 3 ? 3 : BattleState.speed;
  switch (kRules[pass][GroupOf(BattleState.mode)]) {
    case SPEED: return speed;
    case WAIT: return GameConfig.inputWait ? 0 : speed;
    case ONCE: return 1;
    default: return 0;
  }
}
