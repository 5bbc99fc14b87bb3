// Until objects are built: the table exists and no object ever stands.

#include "battle/battle_object.h"

ObjectRecord ObjectTable[OBJECT_COUNT];
int32_t ObjectBaseModel[256];

// Keeps the row's index across the reset and marks the row as having no model (-1).
void ObjectClear(ObjectRecord* object) {
  int index = object->index;
  *object = ObjectRecord{};
  object->index = index;
  object->model = -1;
}
// Base models all start at -1 (none loaded). Rows are numbered before clearing because ObjectClear
// keeps the index.
void ObjectInit() {
  for (int32_t& m : ObjectBaseModel) m = -1;
  for (int i = 0; i < OBJECT_COUNT; i++) {
    ObjectTable[i].index = i;
    ObjectClear(&ObjectTable[i]);
  }
}
int ObjectBaseModelLoad(int) { return -1; }
void ObjectDeleteAll() { ObjectInit(); }
// Never makes an object: callers get null and must handle it.
ObjectRecord* ObjectSet(int) { return nullptr; }
int ObjectFreeCheck() { return 0; }
// Starting a build only makes the object inactive and sets its progress back to 0.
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
