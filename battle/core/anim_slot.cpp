// Animation pairs (the playing animation and the one fading out under it)
// over a model instance's attachments, and the joints found by name.
//
// The unit and squad code asks for animations and joints by name several
// times a frame; the answers are kept per model (the shared model data, so
// every unit of one type shares them), and a name the model lacks is
// reported once, not every frame.

#include "battle/core/anim_slot.h"

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/model.h"
#include "shell/error_log.h"
#include "shell/math_util.h"

namespace {

enum NameKind { ANIM_NAMES = 0, FRAME_NAMES = 1 };

// Who asked for a missing name: each message is given once per model and name.
enum Asker { ASK_SET_NAME = 0, ASK_FRAME_NUM = 1, ASK_FRAME_POS = 2, ASKERS = 3 };

struct NameEntry {
  int index;  // -1: the model has no such name
  bool reported[ASKERS];
};

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct NameTable {
  int count = -2;  // the model's count when the entries were made
  std::unordered_map<std::string, NameEntry, NameHash, std::equal_to<>> entries;
};

struct ModelNames {
  NameTable kinds[2];
};

// By the handle of the shared model data (-1 for instances that are not valid).
std::unordered_map<int, ModelNames> gNames;

int NameCount(int model, NameKind kind) {
  return kind == ANIM_NAMES ? ModelAnimCount(model) : ModelFrameCount(model);
}

const char* NameAt(int model, NameKind kind, int i) {
  return kind == ANIM_NAMES ? ModelAnimName(model, i) : ModelFrameName(model, i);
}

NameEntry& FindName(int model, NameKind kind, const char* name) {
  NameTable& table = gNames[ModelGetBase(model)].kinds[kind];
  const int count = NameCount(model, kind);
  if (table.count != count) {
    table.entries.clear();
    table.count = count;
  }
  auto it = table.entries.find(std::string_view(name));
  if (it != table.entries.end()) {
    const int i = it->second.index;
    if (i < 0) return it->second;
    const char* at = NameAt(model, kind, i);
    if (at && std::strcmp(at, name) == 0) return it->second;
    table.entries.clear();  // another model has taken over the handle
  }
  int found = -1;
  for (int i = 0; i < count; i++) {
    const char* at = NameAt(model, kind, i);
    if (at && std::strcmp(at, name) == 0) {
      found = i;
      break;
    }
  }
  return table.entries.emplace(name, NameEntry{found, {}}).first->second;
}

// True the first time this asker meets the missing name on this model.
bool FirstMiss(NameEntry& entry, Asker asker) {
  if (entry.index >= 0 || entry.reported[asker]) return false;
  entry.reported[asker] = true;
  return true;
}

void AdvanceTime(int model, AnimState* s) {
  if (s->ease == 1) {
    s->time = ApproachRate(s->time, s->loopTime, s->speed);
    return;
  }
  s->time += s->speed;
  if (s->time < 0.0f || !(s->time < ModelAnimTotalTime(model, s->attach))) s->time = s->loopTime;
}

}  // namespace

void AnimNameCacheClear() { gNames.clear(); }

void AnimStateInit(AnimState* state) {
  state->anim = -1;
  state->attach = -1;
  state->ease = 0;
  state->time = 0.0f;
  state->speed = 1.0f;
  state->loopTime = 0.0f;
  state->blend = 1.0f;
}

int MASetNum(int model, AnimState* cur, AnimState* prev, int anim, int ease, float speed,
             float loopTime, float blendSpeed) {
  // -1 (none) is always allowed, also on a model that is not there.
  if (anim < -1 || (anim >= 0 && anim >= ModelAnimCount(model))) {
    ErrorReportFormat("MASetNum 不正なアニメーションNo.「%d」", anim);
    return -1;
  }
  if (anim != cur->anim) {
    if (prev->anim >= 0) ModelAnimDetach(model, prev->attach);
    *prev = *cur;
    prev->blend = 1.0f;
    cur->anim = anim;
    if (anim >= 0) cur->attach = ModelAnimAttach(model, anim, -1, 0);
    cur->time = 0.0f;
    cur->blend = 0.0f;
  }
  cur->ease = static_cast<uint8_t>(ease);
  cur->speed = speed;
  cur->loopTime = loopTime;
  cur->blendSpeed = blendSpeed;
  return anim;
}

int MASetName(int model, AnimState* cur, AnimState* prev, const char* name, int ease, float speed,
              float loopTime, float blendSpeed) {
  if (!name) name = "";
  NameEntry& entry = FindName(model, ANIM_NAMES, name);
  if (entry.index < 0) {
    if (FirstMiss(entry, ASK_SET_NAME))
      ErrorReportFormat("MASetName アニメーション名「%s」が見つからない", name);
    return -1;
  }
  return MASetNum(model, cur, prev, entry.index, ease, speed, loopTime, blendSpeed);
}

void MAUpdate(int model, AnimState* cur, AnimState* prev) {
  if (cur->anim >= 0) {
    AdvanceTime(model, cur);
    cur->blend = Approach(cur->blend, 1.0f, cur->blendSpeed);
    ModelAnimSetTime(model, cur->attach, cur->time);
    ModelAnimSetBlend(model, cur->attach, cur->blend);
  } else {
    // "None" was asked for over a playing animation: the weight still moves
    // to the empty slot, so the previous animation fades out.
    cur->blend = Approach(cur->blend, 1.0f, cur->blendSpeed);
  }
  if (prev->anim < 0) return;
  AdvanceTime(model, prev);
  prev->blend = 1.0f - cur->blend;
  ModelAnimSetTime(model, prev->attach, prev->time);
  ModelAnimSetBlend(model, prev->attach, prev->blend);
}

int MAReset(int, AnimState* cur, AnimState* prev) {
  cur->time = 0.0f;
  cur->blend = 1.0f;
  prev->time = 0.0f;
  prev->blend = 0.0f;
  return 1;
}

int MFGetNum(int model, const char* name) {
  if (!name) name = "";
  NameEntry& entry = FindName(model, FRAME_NAMES, name);
  if (entry.index < 0 && FirstMiss(entry, ASK_FRAME_NUM))
    ErrorReportFormat("MFGetNum フレーム名「%s」が見つからない", name);
  return entry.index;
}

Vec3 MFGetPos(int model, const char* name) {
  if (!name) name = "";
  NameEntry& entry = FindName(model, FRAME_NAMES, name);
  if (entry.index < 0) {
    if (FirstMiss(entry, ASK_FRAME_POS))
      ErrorReportFormat("MFGetPos フレーム名「%s」が見つからない", name);
    return Vec3{0, 0, 0};
  }
  return ModelFramePosition(model, entry.index);
}
