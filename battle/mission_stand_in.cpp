// Until fog, picking and mission events are built: the whole map is seen,
// the mouse points at nothing and a mission has no events.

#include "battle/battle_fog.h"
#include "battle/mission_event.h"
#include "battle/pointed_thing.h"

PointedThingRecord PointedThing;
EventRecord EventTable[EVENT_COUNT];
RequestRecord RequestTable[REQUEST_COUNT];

void FogUpdate() {}
void AreaUpdate() {}
// Value-initialising resets the record: kind becomes POINTED_NOTHING (0), every index, side and
// cell becomes 0, and the marker goes to the origin.
void PointedClear() { PointedThing = PointedThingRecord{}; }
void PointedUpdate() {}
void PointedDraw() {}

// Keeps the row's number across the reset, so EventInit must set number before calling it.
// Condition and action become -1 (none read) and each value slot becomes -1 (unset), while on,
// fired, delay and inert fall to 0.
void EventClear(EventRecord* event) {
  int number = event->number;
  *event = EventRecord{};
  event->number = number;
  event->condition = event->action = -1;
  for (int32_t& v : event->condValues) v = -1;
  for (int32_t& v : event->actValues) v = -1;
}
// Numbers each row 0..255 by its place, then clears it. Request rows are only switched off and set
// to kind 0; their text is left as it was.
void EventInit() {
  for (int i = 0; i < EVENT_COUNT; i++) {
    EventTable[i].number = i;
    EventClear(&EventTable[i]);
  }
  for (RequestRecord& r : RequestTable) {
    r.on = 0;
    r.kind = 0;
  }
}
// Ignores the mission number: the tables are reset and 0 is returned.
int EventLoad(int) {
  EventInit();
  return 0;
}
void EventStringScan(FileScanRecord&, int&) {}
void RequestStringScan(FileScanRecord&, int&) {}
// Only the range is checked. For example, 0 and 255 give 1, while -1 and 256 give 0; the name goes
// unused.
int EventNumberCheck(int n, const char*) { return n >= 0 && n < EVENT_COUNT; }
int RequestNumberCheck(int n, const char*) { return n >= 0 && n < REQUEST_COUNT; }
// Every condition and lookup test answers 0, so no event is ever judged true.
int EventConditionTest(const EventRecord*) { return 0; }
int EventUnitDead(const char*) { return 0; }
int EventObjectBroken(const char*) { return 0; }
int EventFortSide(const char*) { return 0; }
int EventFortSeen(const char*) { return 0; }
void EventCheck() {}
void EventAct(int) {}
void EventRunStart() {}
void EventRunVictory() {}
void EventRunDefeat() {}
void UnitRetreat(int) {}
// Answers 1 (already there), so a caller that steps until it gets 1 stops at once.
int RetreatCameraStep(float, float, float) { return 1; }
