// The fort table: 11 rows with their shared base models, set-up, clearing
// and deletion, and the fixed reach of a fort's area.

#include <cmath>
#include <cstdio>

#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "model/model.h"
#include "shell/error_log.h"
#include "shell/math_util.h"

FortRecord FortTable[FORT_COUNT];
int32_t FortBaseModel[FORT_MODEL_COUNT];

namespace {

constexpr float kDefaultHp = 1000.0f;
constexpr int kAreaRange = 6;         // columns on each axis
constexpr int kSupplyInterval = 180;  // steps

// The map column of a world coordinate: x 0.005, clamped to the map's
// highest index (a value that is not a number takes the highest), cut.
int ColumnOf(float v, int32_t highest) {
  const int top = highest < 0 ? 0 : (highest >= MAP_SIZE_X ? MAP_SIZE_X - 1 : highest);
  return static_cast<int>(ClampValue(0.0f, v * 0.005f, static_cast<float>(top)));
}

}  // namespace

void FortClear(FortRecord* fort) {
  const int index = fort->index;
  *fort = FortRecord{};
  fort->index = index;
  fort->model = -1;
  fort->modelNumber = 0;
  fort->side = 3;
  std::snprintf(fort->name, sizeof fort->name, "第%02d拠点", index);
  std::snprintf(fort->id, sizeof fort->id, "ft%02d", index);
  for (int d = 0; d < FORT_DOCKS; d++) {
    fort->dockUnitType[d] = -1;
    fort->dockProgress[d] = 0.0f;
  }
  fort->reinforceLevel = 1;
  fort->reinforceSpeed = 1.0f;
  fort->hp = fort->hpMax = kDefaultHp;
  for (int r = 0; r < FORT_ROUTES; r++) {
    fort->routeLast[r] = -1;
    fort->routeFort[r] = 0;
  }
}

void FortInit() {
  for (int32_t& m : FortBaseModel) m = -1;
  for (int i = 0; i < FORT_COUNT; i++) {
    FortTable[i].index = i;
    FortClear(&FortTable[i]);
  }
}

int FortBaseModelLoad(int n) {
  if (n < 0 || n >= FORT_MODEL_COUNT) {
    ErrorReportFormat("FortBaseModelLoad 不正な拠点モデルナンバー %d", n);
    return -1;
  }
  if (FortBaseModel[n] != -1) return 0;
  char path[64];
  std::snprintf(path, sizeof path, "battle\\fort\\%04d\\%04d.mv1", n, n);
  FortBaseModel[n] = ModelFileLoad(path);
  if (FortBaseModel[n] == -1) {
    ErrorReportFormat("FortBaseModelLoad ロード失敗 %s", path);
    return -1;
  }
  return 1;
}

void FortDelete(FortRecord* fort) {
  if (fort->model != -1) ModelDelete(fort->model);
  fort->model = -1;
  FortClear(fort);
}

void FortDeleteAll() {
  for (FortRecord& f : FortTable) FortDelete(&f);
  for (int32_t& m : FortBaseModel) {
    if (m != -1) ModelDelete(m);
    m = -1;
  }
}

void FortSet(FortRecord* fort, int n) {
  // A row set afresh (a map naming the same fort twice) lets its old
  // instance go rather than leaving it behind.
  FortDelete(fort);
  if (n < 0 || n >= FORT_MODEL_COUNT) {
    ErrorReportFormat("FortSet 不正な拠点モデル番号 %d", n);
    return;
  }
  fort->modelNumber = n;
  FortModelRenew(fort);
  fort->inUse = 1;
}

void FortModelRenew(FortRecord* fort) {
  if (fort->model != -1) ModelDelete(fort->model);
  fort->model = -1;
  const int n = fort->modelNumber;
  if (n < 0 || n >= FORT_MODEL_COUNT) return;
  FortBaseModelLoad(n);
  fort->model = ModelDuplicate(FortBaseModel[n]);
  // White materials: the drawing makes the glow with the emissive scale alone.
  const int materials = ModelMaterialCount(fort->model);
  for (int i = 0; i < materials; i++) {
    ModelMaterialSetAmbient(fort->model, i, ColorF{1, 1, 1, 1});
    ModelMaterialSetEmissive(fort->model, i, ColorF{1, 1, 1, 1});
  }
}

int FortAreaRange(const FortRecord*) { return kAreaRange; }

int FortSupplyInterval(const FortRecord*) { return kSupplyInterval; }

int FortAreaContains(const FortRecord* fort, float x, float z) {
  const int range = FortAreaRange(fort);
  const int fx = ColumnOf(fort->pos.x, BlockMap.maxX), fz = ColumnOf(fort->pos.z, BlockMap.maxZ);
  const int ux = ColumnOf(x, BlockMap.maxX), uz = ColumnOf(z, BlockMap.maxZ);
  return std::abs(fx - ux) <= range && std::abs(fz - uz) <= range ? 1 : 0;
}

int FortHpMaxCheck(FortRecord* fort, const char* name) {
  if (fort->hpMax > 0.0f) return 0;
  ErrorReportFormat("%s 拠点の最大耐久度が不正 %d", name, fort->index);
  fort->hpMax = kDefaultHp;
  // Only the maximum is stored in a map: the fort stands whole.
  fort->hp = kDefaultHp;
  return 1;
}
