// Until fog, picking, mission events, map and unit files and objects are
// built: the whole map is seen, the mouse points at nothing, a mission has
// no events, no file is read or written and no object stands.

#include "battle/battle_fog.h"
#include "battle/battle_object.h"
#include "battle/map_file.h"
#include "battle/mission_event.h"
#include "battle/pointed_thing.h"
#include "battle/unit_file.h"

PointedThingRecord PointedThing;
EventRecord EventTable[EVENT_COUNT];
RequestRecord RequestTable[REQUEST_COUNT];
ObjectRecord ObjectTable[OBJECT_COUNT];
int32_t ObjectBaseModel[256];

void FogUpdate() {}
void AreaUpdate() {}
void PointedClear() { PointedThing = PointedThingRecord{}; }
void PointedUpdate() {}
void PointedDraw() {}

void EventClear(EventRecord* event) {
  int number = event->number;
  *event = EventRecord{};
  event->number = number;
  event->condition = event->action = -1;
  for (int32_t& v : event->condValues) v = -1;
  for (int32_t& v : event->actValues) v = -1;
}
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
int EventLoad(int) {
  EventInit();
  return 0;
}
void EventStringScan(FileScanRecord&, int&) {}
void RequestStringScan(FileScanRecord&, int&) {}
int EventNumberCheck(int n, const char*) { return n >= 0 && n < EVENT_COUNT; }
int RequestNumberCheck(int n, const char*) { return n >= 0 && n < REQUEST_COUNT; }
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
int RetreatCameraStep(float, float, float) { return 1; }

int BlockSave(const char*) { return 0; }
int BlockLoad(const char*) { return 0; }
int UnitSaveSave(const char*, const PlayerSlotRecord*) { return 0; }
int UnitLoad(const char*) { return 0; }
int UnitLoadAct(const char*) { return 0; }
int UnitLoadEdit(const char*, PlayerSlotRecord*) { return 0; }
void UnitPlacementClear(UnitPlacement* placement) { *placement = UnitPlacement{}; }
int UnitLoadActCheck(int count) { return count >= 0 && count < UNIT_PLACEMENTS; }
int ActCameraStep(float, float, float) { return 1; }

void ObjectClear(ObjectRecord* object) {
  int index = object->index;
  *object = ObjectRecord{};
  object->index = index;
  object->model = -1;
}
void ObjectInit() {
  for (int32_t& m : ObjectBaseModel) m = -1;
  for (int i = 0; i < OBJECT_COUNT; i++) {
    ObjectTable[i].index = i;
    ObjectClear(&ObjectTable[i]);
  }
}
int ObjectBaseModelLoad(int) { return -1; }
void ObjectDeleteAll() { ObjectInit(); }
ObjectRecord* ObjectSet(int) { return nullptr; }
int ObjectFreeCheck() { return 0; }
void ObjectBuildStart(ObjectRecord* object) {
  object->active = 0;
  object->buildProgress = 0.0f;
}
void ObjectDelete(ObjectRecord* object) { ObjectClear(object); }
void ObjectDraw() {}
void ObjectLabelDraw() {}
void ObjectUpdate() {}
void ObjectUpdateOne(ObjectRecord*) {}
void ObjectFire(ObjectRecord*) {}
int ObjectDamage(ObjectRecord*, AtkDataRecord*) { return 0; }
void ObjectRepair(ObjectRecord*, float) {}
