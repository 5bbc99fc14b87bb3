// The object table: 101 rows of structures with their shared base models,
// creation from an object type, construction sites and deletion.

#include <cstdio>

#include "battle/forts/battle_object.h"
#include "model/model.h"
#include "shell/battle_tables.h"
#include "shell/error_log.h"
#include "shell/math_util.h"

ObjectRecord ObjectTable[OBJECT_COUNT];
// One shared base model per model number, -1 until loaded; each object draws its own duplicate of
// it.
int32_t ObjectBaseModel[OBJECT_MODEL_COUNT];
// Row last handed out; ObjectSet starts its search from here.
int32_t ObjectCursor;

// Resets a row to defaults but keeps its index and target; it does not delete the model instance,
// so ObjectDelete must run first. For example, row 7 gets the id "ob0007".
void ObjectClear(ObjectRecord* object) {
  const int index = object->index;
  const TargetRef target = object->target;  // not cleared
  *object = ObjectRecord{};
  object->index = index;
  object->target = target;
  object->model = -1;
  std::snprintf(object->id, sizeof object->id, "ob%04d", index);
  object->scale = Vec3{1, 1, 1};
  object->half = Vec3{100, 100, 100};
  object->hpMax = 100.0f;
  object->buildTime = 100.0f;
}

void ObjectInit() {
  for (int32_t& m : ObjectBaseModel) m = -1;
  for (int i = 0; i < OBJECT_COUNT; i++) {
    // The index is set first because ObjectClear keeps the index it finds in the row.
    ObjectTable[i].index = i;
    ObjectClear(&ObjectTable[i]);
  }
  ObjectCursor = 0;
}

// Returns -1 for a bad number or a failed load, 0 if already loaded and 1 if newly loaded; for
// example n = 12 loads battle\object\0012\0012.mv1.
int ObjectBaseModelLoad(int n) {
  if (n < 0 || n >= OBJECT_MODEL_COUNT) {
    ErrorReportFormat("ObjectBaseModelLoad 不正なオブジェクトモデルナンバー %d", n);
    return -1;
  }
  if (ObjectBaseModel[n] != -1) return 0;
  char path[64];
  std::snprintf(path, sizeof path, "battle\\object\\%04d\\%04d.mv1", n, n);
  ObjectBaseModel[n] = ModelFileLoad(path);
  if (ObjectBaseModel[n] == -1) {
    ErrorReportFormat("ObjectBaseModelLoad ロード失敗 %s", path);
    return -1;
  }
  return 1;
}

void ObjectDelete(ObjectRecord* object) {
  if (object->model != -1) ModelDelete(object->model);
  object->model = -1;
  ObjectClear(object);
}

// Instances are deleted before the base models they were duplicated from.
void ObjectDeleteAll() {
  for (ObjectRecord& o : ObjectTable) ObjectDelete(&o);
  for (int32_t& m : ObjectBaseModel) {
    if (m != -1) ModelDelete(m);
    m = -1;
  }
}

int ObjectFreeCheck() {
  for (const ObjectRecord& o : ObjectTable) {
    if (o.state == OBJECT_FREE) return 1;
  }
  return 0;
}

ObjectRecord* ObjectSet(int type) {
  if (type < 0 || type >= OBJECT_STATUS_COUNT) {
    ErrorReportFormat("ObjectSet 不正なオブジェクトステータスナンバー　%d", type);
    return nullptr;
  }
  // First tries the row WrapNext gives from the cursor, then falls back to the lowest free row.
  int next = WrapNext(ObjectCursor, OBJECT_COUNT - 1);
  if (ObjectTable[next].state != OBJECT_FREE) {
    next = -1;
    for (int i = 0; i < OBJECT_COUNT; i++) {
      if (ObjectTable[i].state == OBJECT_FREE) {
        next = i;
        break;
      }
    }
    if (next < 0) {
      ErrorReport("ObjectSet オブジェクト数オーバー");
      return nullptr;
    }
  }
  ObjectCursor = next;
  ObjectRecord* object = &ObjectTable[next];
  // A row freed without ObjectDelete lets its old instance go here.
  ObjectDelete(object);
  // Set after ObjectDelete, which would clear them.
  object->type = type;
  object->state = OBJECT_STANDING;
  object->active = 1;

  const ObjectStatusRecord& status = ObjectStatus[type];
  // Needs type set already; it also sets scale, offset and half from the status row.
  ObjectModelRenew(object);
  object->hp = object->hpMax = status.hp;
  object->buildProgress = 0.0f;
  object->buildTime = static_cast<float>(status.buildTime);
  return object;
}

void ObjectModelRenew(ObjectRecord* object) {
  if (object->model != -1) ModelDelete(object->model);
  object->model = -1;
  if (object->type < 0 || object->type >= OBJECT_STATUS_COUNT) return;
  const ObjectStatusRecord& status = ObjectStatus[object->type];
  const int m = status.model;
  ObjectBaseModelLoad(m);
  object->model = (m >= 0 && m < OBJECT_MODEL_COUNT) ? ModelDuplicate(ObjectBaseModel[m]) : -1;
  const int materials = ModelMaterialCount(object->model);
  for (int i = 0; i < materials; i++) {
    // White materials let the draw steer glow and darkness through the instance's scales alone.
    ModelMaterialSetAmbient(object->model, i, ColorF{1, 1, 1, 1});
    ModelMaterialSetEmissive(object->model, i, ColorF{1, 1, 1, 1});
  }
  object->scale = status.scale;
  object->offset = status.offset;
  object->half = status.size;
  if (status.noDepthWrite == 1) ModelSetDepthWrite(object->model, 0);
}

// Turns an object into a site; begunByUnit makes ObjectRepair keep the object's remaining hp when
// the build completes.
void ObjectBuildStart(ObjectRecord* object) {
  object->active = 0;
  object->buildProgress = 0.0f;
  object->begunByUnit = 1;
}
