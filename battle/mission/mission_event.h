// Mission events: the mission's scripted events and its victory and defeat
// condition texts, read from status\event\, tested once a frame, and their
// actions (victory, defeat, scenarios, maps, units, music, clock, weather,
// morale, behaviour, retreats, switches, cards and fades).
#pragma once

#include <cstdint>

#include "shell/file_scan.h"
#include "shell/ui/rich_string.h"

constexpr int EVENT_COUNT = 256;
constexpr int REQUEST_COUNT = 11;
constexpr int EVENT_STRINGS = 4;
constexpr int EVENT_STRING_SIZE = 64;
constexpr int EVENT_VALUES = 11;

// Condition codes.
enum : int {
  COND_NONE = 0,
  COND_BEFORE_START = 1,
  COND_AFTER_VICTORY = 2,
  COND_AFTER_DEFEAT = 3,
  COND_EVENT = 10,
  COND_EVENT_AND = 11,
  COND_EVENT_OR = 12,
  COND_SIDE_ENTER = 20,
  COND_SIDE_WIPED = 21,
  COND_SIDE_ALL_FORTS = 22,
  COND_UNIT_DOWN = 30,
  COND_UNIT_ENTER = 31,
  COND_FORT_SIDE = 40,
  COND_FORT_SEEN = 41,
  COND_OBJECT_DOWN = 50,
  COND_TIME = 60,
  COND_TIME_UP = 61,
  COND_CHOICE = 70,
};

// Action codes.
enum : int {
  ACT_NONE = 0,
  ACT_VICTORY = 1,
  ACT_DEFEAT = 2,
  ACT_SCENARIO = 10,
  ACT_MAP = 11,
  ACT_UNITS = 12,
  ACT_UNITS_CLEAR = 13,
  ACT_BGM_PLAY = 14,
  ACT_BGM_STOP = 15,
  ACT_CLOCK = 20,
  ACT_TIME_LIMIT = 21,
  ACT_WEATHER = 22,
  ACT_MORALE = 30,
  ACT_BEHAVIOUR = 31,
  ACT_RETREAT = 32,
  ACT_UNIT_CHANGE = 33,
  ACT_EVENT_ON = 40,
  ACT_EVENT_OFF = 41,
  ACT_REQUEST_ON = 42,
  ACT_REQUEST_OFF = 43,
  ACT_REQUEST_SHOW = 44,
  ACT_CARD_TITLE = 50,
  ACT_CARD_START = 51,
  ACT_CARD_COMPLETED = 52,
  ACT_CARD_FAILED = 53,
  ACT_BLACK_IN = 54,
  ACT_BLACK_OUT = 55,
};

struct EventRecord {
  int32_t number;  // 0..255, its row
  uint8_t on;      // switches itself off when it acts
  int32_t fired;
  int32_t condition;  // COND_*, -1 none read
  char condStrings[EVENT_STRINGS][EVENT_STRING_SIZE];
  int32_t condValues[EVENT_VALUES];  // -1 unset
  int32_t action;                    // ACT_*, -1 none read
  char actStrings[EVENT_STRINGS][EVENT_STRING_SIZE];
  int32_t actValues[EVENT_VALUES];
  int32_t delay;  // frames the condition must still hold
  uint8_t inert;  // a side or weather of no list: never true, never acts
};

struct RequestRecord {
  uint8_t on;
  int32_t kind;     // 0 victory condition, 1 defeat condition
  RichString text;  // maximum line width 380
};

extern EventRecord EventTable[EVENT_COUNT];
extern RequestRecord RequestTable[REQUEST_COUNT];

void EventClear(EventRecord* event);
void EventInit();
int EventLoad(int mission);
void EventStringScan(FileScanRecord& record, int& row);
void RequestStringScan(FileScanRecord& record, int& row);
int EventNumberCheck(int n, const char* name);
int RequestNumberCheck(int n, const char* name);
int EventConditionTest(const EventRecord* event);
int EventUnitDead(const char* name);
int EventObjectBroken(const char* name);
int EventFortSide(const char* name);
int EventFortSeen(const char* name);
// 1 when the id (a field of idSize bytes) begins with the name: the rule by
// which events and scenes pick units, forts and objects.
int EventNameMatch(const char* id, int idSize, const char* name);
void EventCheck();

// Actions and phases.
void EventAct(int event);
void EventRunStart();
void EventRunVictory();
void EventRunDefeat();
// The retreat scene: the camera flies to the unit, which warps away.
void UnitRetreat(int unit);
// One camera step of the scene toward a look-at point: 1 once it is there.
int RetreatCameraStep(float x, float y, float z);
// Action 33: the first unit whose id begins with the name becomes a new
// unit of the UnitStatus row with the new id, in its place; 1 done, 0 when
// no unit matches or no new unit can be made (the old one then stays).
int EventUnitChange(const char* name, const char* newId, int statusRow);
