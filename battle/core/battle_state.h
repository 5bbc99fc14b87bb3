// The running battle's shared records: its state and mode, the command
// requests the frame loop serves, the organize queue, the deferred event
// action, the debug overlay's flags and the battle display images.
#pragma once

#include <cstdint>

// Battle modes. 7, 11 and 12 are never stored.
enum : int {
  MODE_FREE = 0,         // the battle loop itself
  MODE_CAMERA_DRAG = 1,  // camera drag and range view
  MODE_COMMAND = 2,      // command menu
  MODE_TARGET = 3,       // order targets
  MODE_SPECIAL_TARGET = 4,
  MODE_BUILD_SITE = 5,
  MODE_OPERATION = 6,  // direct control
  MODE_STATUS = 8,
  MODE_ORGANIZE = 9,
  MODE_FORT_COMMAND = 10,
  MODE_MAP = 13,
  MODE_CUT_IN = 14,  // special-weapon cut-in
  MODE_MODAL = 15,   // modal screen over the running world
  MODE_EDITOR = 16,  // editor view
  MODE_SCENE = 17,   // camera scene
};

constexpr int BATTLE_DISP_IMAGES = 45;  // battle\battledisp\NNNN.bmp
constexpr int ORGANIZE_QUEUE = 32;
constexpr int BATTLE_DEBUG_FLAGS = 13;

struct BattleStateRecord {
  int32_t mode;           // the current battle mode
  int32_t frame;          // +1 in every battle update
  int32_t speed;          // world steps per frame 0..3; 1 at set-up
  int32_t result;         // 0 running, 1 victory, 2 defeat, 3 title, 4 retry
  int32_t cursorKind;     // 0..6, the target cursor shown
  int32_t ticks;          // battle ticks elapsed; 300 are one minute
  int32_t timeLimit;      // ticks, 0 none
  uint8_t targetRequest;  // open the order-target screen for targetUnit
  int32_t targetUnit;
  uint8_t keepCamera;      // 1: the next target screen leaves the camera where it is
  uint8_t commandRequest;  // open the command menu for commandUnit
  int32_t commandUnit;
  // 1 in a tutorial battle: decide opens only own forts and cancel any
  // fort, action 15 on the ground and the overall menu do nothing.
  uint8_t tutorial;
};

// A request a click or a panel leaves for the battle loop.
struct PendingRequest {
  uint8_t on;
  int32_t index;  // unit or fort row
};

struct PendingCommandRecord {
  PendingRequest special;
  PendingRequest operation;  // the index stays readable while direct control runs
  PendingRequest range;
  PendingRequest status;
  PendingRequest fortCommand;
  PendingRequest buildSite;
  uint8_t map;
  uint8_t overallCommand;
};

struct OrganizeQueueRecord {
  int32_t unit[ORGANIZE_QUEUE + 1];  // -1 free; slot 32 stays -1
  int32_t target[ORGANIZE_QUEUE + 1];
};

struct EventDeferredRecord {
  uint8_t on;
  int32_t event;
};

struct BattleDebugRecord {
  int32_t panelLock;                  // 1: the overlay leaves the panels' shown flags alone
  uint8_t flags[BATTLE_DEBUG_FLAGS];  // 1..12 toggled by F1..F12; 7 hides the overlays
  uint8_t latch[BATTLE_DEBUG_FLAGS];
};

extern BattleStateRecord BattleState;
extern PendingCommandRecord PendingCommand;
extern OrganizeQueueRecord OrganizeQueue;
extern EventDeferredRecord EventDeferred;
extern BattleDebugRecord BattleDebug;
extern int32_t BattleDispImages[BATTLE_DISP_IMAGES];

// Appends an organize request; a full queue reports and drops it.
void BattleOrganizeSet(int unit, int target);
