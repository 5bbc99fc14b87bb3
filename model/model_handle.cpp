// Handle tables of bases and instances, the module state, and freeing the
// records (the runtime releases its own parts through its hooks first).

#include "model/model_handle.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "model/model_base.h"
#include "model/model_draw.h"
#include "model/model_instance.h"
#include "platform/kit.h"

namespace {

struct HandleTable {
  int tag = 0;
  size_t recordSize = 0;
  // Returns true when the record is to go (a base stays while referenced).
  bool (*release)(void* record) = nullptr;
  std::vector<ModelHandleHeader*> slots;
  int serialCounter = 0;
  int live = 0;
  int firstFree = 0;  // no free slot below it
};

struct ModelModule {
  bool started = false;
  HandleTable bases;
  HandleTable instances;
  std::vector<float> sineTable;
  ModelLoadDefaults loadDefaults{};
  ModelRuntimeHooks hooks{};
};

ModelModule g_model;

// Scans up from firstFree for an empty slot and fills it with a zeroed record of the table's size.
// The handle packs tag | serial << 16 | slot. For example, with slots 0 and 1 taken, firstFree 2
// and serial 5, it takes slot 2, returns tag | 5 << 16 | 2 and leaves firstFree at 3. When the
// table is full or memory runs out it logs, returns -1 and changes nothing.
int HandleMake(HandleTable& table) {
  int slot = table.firstFree;
  while (slot < MODEL_HANDLE_SLOTS && table.slots[slot] != nullptr) slot++;
  if (slot >= MODEL_HANDLE_SLOTS) {
    LogWrite("３Ｄモデル ハンドルの数が上限に達しました\n");
    return -1;
  }
  auto* record = static_cast<ModelHandleHeader*>(std::calloc(1, table.recordSize));
  if (record == nullptr) {
    LogWrite("３Ｄモデル データを格納するメモリ領域の確保に失敗しました\n");
    return -1;
  }
  int serial = table.serialCounter;
  // The serial is shared by all slots, so after MODEL_HANDLE_SERIALS new handles a serial comes
  // round again.
  table.serialCounter = (table.serialCounter + 1) % MODEL_HANDLE_SERIALS;
  record->checkSerial = serial;
  record->handle = table.tag | (serial << 16) | slot;
  record->recordSize = static_cast<int>(table.recordSize);
  table.slots[slot] = record;
  table.live++;
  table.firstFree = slot + 1;
  return record->handle;
}

// Returns null in these cases: the module is stopped, the tag is another table's, the slot is out
// of range or empty, the serial differs, or the record still has asyncPending set. Only bits 16 to
// 25 of the handle are compared with checkSerial.
ModelHandleHeader* HandleFind(const HandleTable& table, int handle) {
  if (!g_model.started || table.slots.empty() || handle < 0) return nullptr;
  if ((handle & MODEL_HANDLE_TAG_MASK) != table.tag) return nullptr;
  int slot = handle & 0xFFFF;
  if (slot >= MODEL_HANDLE_SLOTS) return nullptr;
  ModelHandleHeader* record = table.slots[slot];
  if (record == nullptr || record->checkSerial != ((handle >> 16) & 0x3FF) ||
      record->asyncPending != 0) {
    return nullptr;
  }
  return record;
}

// Returns -1 only for a handle HandleFind rejects. It returns 0 both when the record went and when
// release kept it, as a base does while still referenced. firstFree moves down to the emptied
// slot, keeping its rule that no free slot lies below it.
int HandleDelete(HandleTable& table, int handle) {
  ModelHandleHeader* record = HandleFind(table, handle);
  if (record == nullptr) return -1;
  if (!table.release(record)) return 0;
  int slot = handle & 0xFFFF;
  // The release may have deleted other handles of the table; the slot is ours still.
  table.slots[slot] = nullptr;
  table.live--;
  if (slot < table.firstFree) table.firstFree = slot;
  std::free(record);
  return 0;
}

// Deletes the same slot until it empties, since a base goes only on the call that drops its last
// reference.
void HandleDeleteAll(HandleTable& table) {
  for (int slot = 0; slot < static_cast<int>(table.slots.size()); slot++) {
    // A base that something still refers to takes one call per reference.
    while (table.slots[slot] != nullptr) HandleDelete(table, table.slots[slot]->handle);
  }
}

// Frees only when the owned flag is set; pointers without the flag are left to their owner.
void FreeOwned(int owned, const void* pointer) {
  if (owned) std::free(const_cast<void*>(pointer));
}

// Drops one reference and returns false while any remain. On the last one it runs the runtime hook
// and the instanced draw's forgetting first, while the base is still whole. Then it frees each
// owned buffer, the memory list and the data block; HandleDelete then frees the record.
bool ModelBaseFree(void* record) {
  auto* base = static_cast<ModelBase*>(record);
  base->refCount--;
  if (base->refCount > 0) return false;
  if (g_model.hooks.baseRelease != nullptr) g_model.hooks.baseRelease(base);
  ModelInstancedBaseGone(base);
  std::free(base->vertexBlock);
  base->vertexBlock = nullptr;
  for (int i = 0; i < base->textureCount && base->textures != nullptr; i++) {
    ModelTexture& t = base->textures[i];
    FreeOwned(t.nameOwned, t.name);
    FreeOwned(t.alphaPathOwned, t.alphaPath);
    FreeOwned(t.colourPathOwned, t.colourPath);
    std::free(t.alphaFileImage);
    std::free(t.colourFileImage);
  }
  if (base->texturesAllocated) std::free(base->textures);
  for (int i = 0; i < base->shapeMeshCount && base->shapeMeshes != nullptr; i++) {
    FreeOwned(base->shapeMeshes[i].verticesOwned, base->shapeMeshes[i].vertices);
  }
  for (int i = 0; i < base->frameCount && base->frames != nullptr; i++) {
    FreeOwned(base->frames[i].normalsOwned, base->frames[i].normals);
  }
  for (int i = 0; i < base->meshCount && base->meshes != nullptr; i++) {
    FreeOwned(base->meshes[i].verticesOwned, base->meshes[i].vertices);
  }
  for (int i = 0; i < base->triangleListCount && base->triangleLists != nullptr; i++) {
    std::free(base->triangleLists[i].softwareVertices);
    std::free(base->triangleLists[i].outlineVertices);
  }
  ModelMemoryFreeAll(&base->memoryList);
  std::free(base->dataBlock);
  base->dataBlock = nullptr;
  return true;
}

// Unlinks the instance from its base's doubly linked list, moving the base's first or last pointer
// when it sat at an end. It then drops its reference on the base through ModelBaseDelete, which
// may free the base record. base is set to null, so a second call frees only the data block.
bool ModelInstanceFree(void* record) {
  auto* instance = static_cast<ModelInstance*>(record);
  if (instance->base != nullptr) {
    if (g_model.hooks.instanceRelease != nullptr) g_model.hooks.instanceRelease(instance);
    if (instance->texturesAllocated) std::free(instance->textures);
    ModelBase* base = instance->base;
    if (instance->prevInstance != nullptr) {
      instance->prevInstance->nextInstance = instance->nextInstance;
    } else {
      base->firstInstance = instance->nextInstance;
    }
    if (instance->nextInstance != nullptr) {
      instance->nextInstance->prevInstance = instance->prevInstance;
    } else {
      base->lastInstance = instance->prevInstance;
    }
    base->instanceCount--;
    ModelBaseDelete(instance->baseHandle);
    instance->base = nullptr;
  }
  std::free(instance->dataBlock);
  instance->dataBlock = nullptr;
  return true;
}

// Puts a table in its empty state: all MODEL_HANDLE_SLOTS slots null, serials from 0.
void TableCreate(HandleTable& table, int tag, size_t recordSize, bool (*release)(void*)) {
  table.tag = tag;
  table.recordSize = recordSize;
  table.release = release;
  table.slots.assign(MODEL_HANDLE_SLOTS, nullptr);
  table.serialCounter = 0;
  table.live = 0;
  table.firstFree = 0;
}

}  // namespace

// Header of each ModelMemoryAlloc block; the caller's pointer is data, 16-byte aligned.
// runningTotal is the list's total just after this block was added and is not updated when other
// blocks go.
struct ModelMemoryBlock {
  ModelMemoryBlock* next;
  size_t size;
  size_t runningTotal;
  alignas(16) unsigned char data[1];
};

// Calling it again while started does nothing. Both tables are made before started is set.
int ModelSystemInit() {
  if (g_model.started) return 0;
  TableCreate(g_model.bases, MODEL_BASE_TAG, sizeof(ModelBase), ModelBaseFree);
  TableCreate(g_model.instances, MODEL_INSTANCE_TAG, sizeof(ModelInstance), ModelInstanceFree);
  // 65536 steps per turn: entry i holds sin(i x 2 pi / 65536), so entry 16384 is sin(pi/2) = 1.
  // Reading a quarter turn (16384 entries) further gives the cosine.
  g_model.sineTable.resize(65536);
  for (int i = 0; i < 65536; i++) {
    g_model.sineTable[i] = static_cast<float>(std::sin(i * 2.0 * std::numbers::pi / 65536.0));
  }
  g_model.loadDefaults = ModelLoadDefaults{};
  g_model.loadDefaults.smoothingAngle = 1.5620697f;
  g_model.started = true;
  return 0;
}

// Instances go before bases, because each instance holds a reference on its base that its release
// drops. Once the slots are emptied and started is false, every handle lookup returns null.
int ModelSystemTerm() {
  if (!g_model.started) return 0;
  ModelDeleteAll();
  ModelBaseDeleteAll();
  if (g_model.hooks.systemTerm != nullptr) g_model.hooks.systemTerm();
  g_model.instances.slots.clear();
  g_model.instances.slots.shrink_to_fit();
  g_model.bases.slots.clear();
  g_model.bases.slots.shrink_to_fit();
  g_model.sineTable.clear();
  g_model.sineTable.shrink_to_fit();
  g_model.started = false;
  return 0;
}

int ModelSystemIsStarted() { return g_model.started ? 1 : 0; }

int ModelBaseNew() { return g_model.started ? HandleMake(g_model.bases) : -1; }
int ModelInstanceNew() { return g_model.started ? HandleMake(g_model.instances) : -1; }

// The record begins with its header, as HandleMake writes it. A handle HandleFind rejects gives
// null.
ModelBase* ModelBaseGet(int handle) {
  return reinterpret_cast<ModelBase*>(HandleFind(g_model.bases, handle));
}
ModelInstance* ModelInstanceGet(int handle) {
  return reinterpret_cast<ModelInstance*>(HandleFind(g_model.instances, handle));
}

int ModelBaseDelete(int handle) { return HandleDelete(g_model.bases, handle); }
int ModelInstanceDelete(int handle) { return HandleDelete(g_model.instances, handle); }

int ModelBaseDeleteAll() {
  if (g_model.started) HandleDeleteAll(g_model.bases);
  return 0;
}

int ModelDeleteAll() {
  if (g_model.started) HandleDeleteAll(g_model.instances);
  return 0;
}

int ModelBaseHandleCount() { return g_model.started ? g_model.bases.live : 0; }
int ModelInstanceHandleCount() { return g_model.started ? g_model.instances.live : 0; }

int ModelBaseMaterialCount(int handle) {
  ModelBase* base = ModelBaseGet(handle);
  return base == nullptr ? -1 : base->materialCount;
}

// Visits occupied slots in slot order, straight from the table, so records with asyncPending set
// are visited too.
void ModelBaseForEach(void (*visit)(ModelBase* base, void* context), void* context) {
  if (!g_model.started) return;
  for (ModelHandleHeader* record : g_model.bases.slots) {
    if (record != nullptr) visit(reinterpret_cast<ModelBase*>(record), context);
  }
}

void ModelInstanceForEach(void (*visit)(ModelInstance* instance, void* context), void* context) {
  if (!g_model.started) return;
  for (ModelHandleHeader* record : g_model.instances.slots) {
    if (record != nullptr) visit(reinterpret_cast<ModelInstance*>(record), context);
  }
}

// Null while stopped; AnimMatrixCompose then takes sine 0 and cosine 1.
const float* ModelSineTable() { return g_model.started ? g_model.sineTable.data() : nullptr; }
const ModelLoadDefaults& ModelLoadDefaultsGet() { return g_model.loadDefaults; }

// A null pointer clears every hook.
void ModelRuntimeHooksSet(const ModelRuntimeHooks* hooks) {
  g_model.hooks = hooks ? *hooks : ModelRuntimeHooks{};
}
const ModelRuntimeHooks& ModelRuntimeHooksGet() { return g_model.hooks; }

// Pushes a zeroed block at the list's head. If size is near the top of size_t, adding the header
// wraps total below size, and the call fails. For example, a list holding 100 bytes given 32 more
// ends at totalSize 132, and the block's runningTotal is also 132.
void* ModelMemoryAlloc(size_t size, ModelMemoryList* list) {
  size_t total = offsetof(ModelMemoryBlock, data) + size;
  auto* block = total < size ? nullptr : static_cast<ModelMemoryBlock*>(std::calloc(1, total));
  if (block == nullptr) {
    LogWrite("メモリアドレス保存データ＋実際のデータを保存するメモリ領域の確保に失敗しました\n");
    return nullptr;
  }
  block->next = list->head;
  block->size = size;
  list->totalSize += size;
  block->runningTotal = list->totalSize;
  list->head = block;
  return block->data;
}

// Walking by link pointer unlinks the head and inner blocks alike. Returns -1 when data is not in
// this list.
int ModelMemoryFree(ModelMemoryList* list, void* data) {
  for (ModelMemoryBlock** link = &list->head; *link != nullptr; link = &(*link)->next) {
    if ((*link)->data == data) {
      ModelMemoryBlock* block = *link;
      *link = block->next;
      list->totalSize -= block->size;
      std::free(block);
      return 0;
    }
  }
  return -1;
}

void ModelMemoryFreeAll(ModelMemoryList* list) {
  while (list->head != nullptr) {
    ModelMemoryBlock* next = list->head->next;
    std::free(list->head);
    list->head = next;
  }
  list->totalSize = 0;
}
