// Model handles, the module's start and end, and the memory list of a base.
//
// A model handle is an int: kind tag in bits 26-30, a check serial in bits
// 16-25 and the slot in bits 0-15; -1 is failure. A handle is valid while
// the module is started, its tag and slot are right, the slot holds a record
// and the record's serial matches, so a stale handle of a reused slot is
// refused. Each kind keeps at most 32768 records.
#pragma once

#include <cstddef>
#include <cstdint>

struct ModelBase;
struct ModelInstance;

enum : int {
  MODEL_HANDLE_TAG_MASK = 0x7C000000,
  MODEL_BASE_TAG = 0x34000000,
  MODEL_INSTANCE_TAG = 0x38000000,
  MODEL_HANDLE_SLOTS = 32768,
  // Serials cycle 0, 1, ..., 1022, 0.
  MODEL_HANDLE_SERIALS = 1023,
};

// What the handle manager keeps at the head of every record.
struct ModelHandleHeader {
  int checkSerial;
  int handle;
  int recordSize;
  // Loads still running on the record; always 0, loads are synchronous.
  int asyncPending;
};

// Starts the module: both handle tables, the sine table and the load
// defaults. Nothing when already started. 0.
int ModelSystemInit();
// Ends the module: every instance, then every base, then the tables. 0.
int ModelSystemTerm();
int ModelSystemIsStarted();

// New empty records (zero-filled after their header), or -1.
int ModelBaseNew();
int ModelInstanceNew();
// The record of a valid handle, else null.
ModelBase* ModelBaseGet(int handle);
ModelInstance* ModelInstanceGet(int handle);

// Drops one reference of the base: the base is freed, and its handle goes,
// once no built instance refers to it. 0, or -1 for a bad handle.
int ModelBaseDelete(int handle);
int ModelBaseDeleteAll();
// Frees the instance (and its reference to its base). 0, or -1.
int ModelInstanceDelete(int handle);
int ModelDeleteAll();
// Live handles of each kind (0 when the module is not started).
int ModelBaseHandleCount();
int ModelInstanceHandleCount();

// materialCount of the base, -1 for a bad handle or a stopped module.
int ModelBaseMaterialCount(int handle);

// Visits every live record of the kind in slot order. The visit must not
// make or delete handles. Nothing when the module is not started.
void ModelBaseForEach(void (*visit)(ModelBase* base, void* context), void* context);
void ModelInstanceForEach(void (*visit)(ModelInstance* instance, void* context), void* context);

// --- module state -----------------------------------------------------------

// 65536 entries, entry i = sin(i x 2 pi / 65536); null before the start.
const float* ModelSineTable();

struct ModelLoadDefaults {
  int recalculateNormals;
  float smoothingAngle;  // radians, 89.5 degrees
  int optimiseVertices;
  int reserved[3];
};
const ModelLoadDefaults& ModelLoadDefaultsGet();

// --- the runtime's part -------------------------------------------------------

// What the model runtime adds to the records of this module: texture
// images, device buffers, attachments and the like. Each hook may be null.
struct ModelRuntimeHooks {
  // Loads the image of a texture record the reader has just filled (paths,
  // flags) relative to the model's folder ("" for a memory image). 0, or -1,
  // which fails the read.
  int (*textureLoad)(ModelBase* base, int textureIndex, const char* folder);
  // Releases what the runtime made for a base (buffers, texture images,
  // draw arrays) just before the base's memory is freed.
  void (*baseRelease)(ModelBase* base);
  // Releases what the runtime attached to an instance (attachments, its
  // buffers, owned texture images) before it leaves its base.
  void (*instanceRelease)(ModelInstance* instance);
  // Runs at the end of ModelSystemTerm, after every handle is gone.
  void (*systemTerm)();
};
// Installs the hooks (copied); null removes them.
void ModelRuntimeHooksSet(const ModelRuntimeHooks* hooks);
const ModelRuntimeHooks& ModelRuntimeHooksGet();

// --- memory tied to a base ----------------------------------------------------

struct ModelMemoryBlock;
struct ModelMemoryList {
  ModelMemoryBlock* head;
  size_t totalSize;
};
// A zero-filled block put at the head of the list, or null.
void* ModelMemoryAlloc(size_t size, ModelMemoryList* list);
// Unlinks and frees a block of the list; 0, or -1 when it is not in it.
int ModelMemoryFree(ModelMemoryList* list, void* data);
void ModelMemoryFreeAll(ModelMemoryList* list);
