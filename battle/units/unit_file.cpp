// Unit placement files: the units of one situation of a mission and the
// player's start slots, as Shift-JIS keyword lines with CR LF line ends;
// read into the running battle at once, with the entrance scene, or into
// the map editor's tables.
//
// A line that is refused (a unit that could not be made, a bad player
// line) leaves no unit current, so the lines that follow it change no other
// unit. Values that would index a table (infantry rows, AI types, sides)
// are checked on reading and reported; a bad one is not used.

#include "battle/units/unit_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "battle/core/battle_state.h"
#include "battle/core/battle_text_file.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/effects/effect_presets.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/battle_sound.h"
#include "battle/units/unit.h"
#include "battle/units/unit_order.h"
#include "platform/draw3d.h"
#include "shell/battle_tables.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "shell/math_util.h"

namespace {

constexpr int kWarpSound = 111;
constexpr int kHoldFrames = 20;
constexpr int kAiTypes = 4;
const ColorF kWhite{1, 1, 1, 1};

// --- writing ------------------------------------------------------------------

std::string UnitText(const PlayerSlotRecord* slots) {
  std::string out;
  for (const UnitDataRecord& u : UnitData) {
    if (u.state == UNIT_FREE) continue;
    BattleLine(&out, "number %d", u.statusRow);
    // An empty id would write an empty token, which reads back as no value.
    const std::string id = BattleNameToken(u.id, sizeof u.id);
    BattleLine(&out, "id %s", id.empty() ? "_" : id.c_str());
    BattleLine(&out, "align %d", u.side);
    BattleLine(&out, "pos %f %f %f", BattleFiniteOr0(u.body.pos.x), BattleFiniteOr0(u.body.pos.y),
               BattleFiniteOr0(u.body.pos.z));
    BattleLine(&out, "dir %f", BattleFiniteOr0(u.facing));
    BattleLine(&out, "credit %d", u.credit);
    BattleLine(&out, "medal %d", u.medal);
    // Every slot with a row, also one the editor filled without a squad.
    for (const InfantryData& squad : u.infantry) {
      if (squad.statusRow >= 0 && squad.statusRow < INFANTRY_STATUS_COUNT)
        BattleLine(&out, "infantry %d", squad.statusRow);
    }
    BattleLine(&out, "aitype %d", u.aiType);
    BattleLine(&out, "face %d", u.face ? 1 : 0);
    BattleLine(&out, "automode %d", u.autoMode ? 1 : 0);
    for (int k = 0; k < UNIT_ORDERS; k++) {
      if (u.orders[k].kind != ORDER_MOVE) continue;
      const Vec3& p = u.orders[k].target.point;
      BattleLine(&out, "order %d %f %f %f", k, BattleFiniteOr0(p.x), BattleFiniteOr0(p.y),
                 BattleFiniteOr0(p.z));
    }
  }
  if (slots) {
    for (int s = 1; s < PLAYER_SLOTS; s++) {
      const PlayerSlotRecord& p = slots[s];
      if (p.member < 0 || p.member >= ROSTER_MEMBER_COUNT) continue;
      BattleLine(&out, "player %d %d", s, p.member);
      BattleLine(&out, "ppos %f %f %f", BattleFiniteOr0(p.pos.x), BattleFiniteOr0(p.pos.y),
                 BattleFiniteOr0(p.pos.z));
      BattleLine(&out, "pdir %f", BattleFiniteOr0(p.dir));
    }
  }
  return out;
}

// --- reading ------------------------------------------------------------------

using Line = BattleKeywordLine;

// Checked values of a line: false (with the report for a value out of
// range) when it is not to be used.
bool SideIn(const Line& l, const char* name, int* side) {
  if (!l.Int(1, side)) return false;
  if (*side >= 1 && *side <= 3) return true;
  ErrorReportFormat("%s 不正な所属 %d", name, *side);
  return false;
}
bool AiTypeIn(const Line& l, const char* name, int* type) {
  if (!l.Int(1, type)) return false;
  if (*type >= 0 && *type < kAiTypes) return true;
  ErrorReportFormat("%s 不正なAIタイプ %d", name, *type);
  return false;
}
bool InfantryIn(const Line& l, const char* name, int* row) {
  if (!l.Int(1, row)) return false;
  if (*row >= 0 && *row < INFANTRY_STATUS_COUNT) return true;
  ErrorReportFormat("%s 不正な歩兵番号 %d", name, *row);
  return false;
}
// "player s m": slot 0..10 and roster member 0..15.
bool PlayerIn(const Line& l, int* slot, int* member) {
  return l.Int(1, slot) && l.Int(2, member) && *slot >= 0 && *slot < PLAYER_SLOTS && *member >= 0 &&
         *member < ROSTER_MEMBER_COUNT;
}

void DirSet(UnitDataRecord* u, float dir) {
  u->facing = u->moveYaw = u->upperYaw = u->lowerYaw = dir;
}

// The body where the file says, with no ground search; shots start from it
// until the first draw reads the model's joints.
void BodySet(UnitDataRecord* u, Vec3 p) {
  u->body.pos = p;
  for (int m = 0; m < 2; m++) u->muzzle[m] = u->muzzleBase[m] = p;
}

void PilotSet(UnitDataRecord* u, int member) {
  u->pilot = member;
  if (member >= 1) VoiceLoad(member);
}

// A unit of a roster member: its type, id "fpNN", the player's side.
UnitDataRecord* PartyUnit(int slot, int member) {
  UnitDataRecord* u = UnitSet(GameState.unitType[member]);
  if (!u) return nullptr;
  std::snprintf(u->id, sizeof u->id, "fp%02d", member);
  u->side = 1;
  u->playerSlot = slot;
  PilotSet(u, member);
  UnitHpInit(u);
  u->morale = GameState.morale[member];
  return u;
}

// "id": a line without a value, or one whose value holds no whole character
// (a lone lead byte), leaves the id as it was, so no id is ever empty.
void IdRead(const Line& l, char* id, size_t size) {
  if (l.n < 2) return;
  char copy[32];
  BattleTokenCopy(l.t[1], copy, size < sizeof copy ? size : sizeof copy);
  if (copy[0] != '\0') std::memcpy(id, copy, std::strlen(copy) + 1);
}

// The unit lines both UnitLoad and UnitLoadEdit read alike; other keywords
// are passed by.
void UnitLine(const Line& l, UnitDataRecord* u, const char* name) {
  int a = 0;
  float v = 0;
  Vec3 p;
  if (l.Is("id")) {
    IdRead(l, u->id, sizeof u->id);
  } else if (l.Is("align")) {
    if (SideIn(l, name, &a)) u->side = a;
  } else if (l.Is("pos")) {
    if (l.Floats(1, &p)) BodySet(u, p);
  } else if (l.Is("dir")) {
    if (l.Float(1, &v)) DirSet(u, v);
  } else if (l.Is("credit")) {
    if (l.Int(1, &a)) u->credit = a;
  } else if (l.Is("medal")) {
    if (l.Int(1, &a)) u->medal = a;
  } else if (l.Is("aitype")) {
    if (AiTypeIn(l, name, &a)) u->aiType = a;
  } else if (l.Is("face")) {
    if (l.Int(1, &a)) u->face = a != 0 ? 1 : 0;
  } else if (l.Is("automode")) {
    if (l.Int(1, &a)) u->autoMode = a != 0 ? 1 : 0;
  } else if (l.Is("order")) {
    // The entry number is not used: moves are appended in file order; on a
    // full list the last one is replaced, as every append does.
    if (l.Int(1, &a) && l.Floats(2, &p)) UnitOrderAddMove(u, p.x, p.y, p.z);
  }
}

int LoadFailed(const char* path) {
  ErrorReportFormat("UnitLoad ロード失敗 %s", path ? path : "");
  return 0;
}

void UnitsRead(BattleTextReader& reader, bool edit, PlayerSlotRecord* slots) {
  const char* name = edit ? "UnitLoadEdit" : "UnitLoad";
  UnitDataRecord* unit = nullptr;
  int slot = 0;  // the editor's current player slot, -1 after a refused line
  std::string_view text;
  while (reader.Next(&text)) {
    const Line l = BattleKeywords(text);
    if (l.n == 0) continue;
    int a = 0, b = 0;
    Vec3 p;
    float v = 0;
    if (l.Is("number")) {
      unit = l.Int(1, &a) ? UnitSet(a) : nullptr;
      if (unit) UnitHpInit(unit);
    } else if (l.Is("player")) {
      const bool ok = PlayerIn(l, &a, &b);
      if (edit) {
        // The editor's current unit stays: a map author's unit lines may
        // follow the player lines.
        slot = ok ? a : -1;
        if (ok && slots) slots[a].member = b;
      } else {
        unit = ok ? PartyUnit(a, b) : nullptr;
      }
    } else if (l.Is("ppos")) {
      if (!l.Floats(1, &p)) continue;
      if (edit) {
        if (slots && slot >= 0) slots[slot].pos = p;
      } else if (unit) {
        UnitSetPos(unit, p.x, p.y, p.z);
      }
    } else if (l.Is("pdir")) {
      if (!l.Float(1, &v)) continue;
      if (edit) {
        if (slots && slot >= 0) slots[slot].dir = v;
      } else if (unit) {
        DirSet(unit, v);
      }
    } else if (l.Is("infantry")) {
      if (!unit || !InfantryIn(l, name, &a)) continue;
      if (!edit) {
        InfantrySet(unit, a);  // reports a unit with no free slot itself
        continue;
      }
      // The editor keeps the rows only; a ninth line finds no slot.
      for (InfantryData& squad : unit->infantry) {
        if (squad.statusRow == -1) {
          squad.statusRow = a;
          break;
        }
      }
    } else if (unit) {
      UnitLine(l, unit, name);
    }
  }
}

// --- the entrance scene ---------------------------------------------------------

// Reads the staged records of UnitLoadAct: the number of records filled.
int PlacementsRead(BattleTextReader& reader, UnitPlacement* staged) {
  const char* name = "UnitLoadAct";
  int count = -1;
  std::string_view text;
  while (reader.Next(&text)) {
    const Line l = BattleKeywords(text);
    if (l.n == 0) continue;
    int a = 0, b = 0;
    float v = 0;
    Vec3 p;
    if (l.Is("number")) {
      count++;
      if (!UnitLoadActCheck(count)) continue;
      // A line without a number makes a record UnitSet refuses.
      staged[count].unitType = l.Int(1, &a) ? a : -1;
      continue;
    }
    if (l.Is("player")) {
      if (!PlayerIn(l, &a, &b)) continue;
      count++;
      if (!UnitLoadActCheck(count)) continue;
      UnitPlacement& r = staged[count];
      r.playerSlot = a;
      r.pilot = b;
      r.unitType = GameState.unitType[b];
      std::snprintf(r.id, sizeof r.id, "fp%02d", b);
      r.side = 1;
      r.autoMode = 0;
      r.morale = GameState.morale[b];
      continue;
    }
    static const char* const kRecordLines[] = {"id",       "align",    "pos",   "ppos",   "dir",
                                               "pdir",     "credit",   "medal", "aitype", "face",
                                               "automode", "infantry", "order"};
    bool known = false;
    for (const char* k : kRecordLines) known = known || l.Is(k);
    if (!known || !UnitLoadActCheck(count)) continue;
    UnitPlacement& r = staged[count];
    if (l.Is("id")) {
      IdRead(l, r.id, sizeof r.id);
    } else if (l.Is("align")) {
      if (SideIn(l, name, &a)) r.side = a;
    } else if (l.Is("pos") || l.Is("ppos")) {
      if (l.Floats(1, &p)) r.pos = p;
    } else if (l.Is("dir") || l.Is("pdir")) {
      if (l.Float(1, &v)) r.dir = v;
    } else if (l.Is("credit")) {
      if (l.Int(1, &a)) r.credit = a;
    } else if (l.Is("medal")) {
      if (l.Int(1, &a)) r.medal = a;
    } else if (l.Is("aitype")) {
      if (AiTypeIn(l, name, &a)) r.aiType = a;
    } else if (l.Is("face")) {
      if (l.Int(1, &a)) r.face = a != 0 ? 1 : 0;
    } else if (l.Is("automode")) {
      if (l.Int(1, &a)) r.autoMode = a != 0 ? 1 : 0;
    } else if (l.Is("infantry")) {
      if (InfantryIn(l, name, &a) && r.lastInfantry < UNIT_SQUADS - 1)
        r.infantry[++r.lastInfantry] = a;
    } else if (l.Is("order")) {
      if (l.Int(1, &a) && l.Floats(2, &p))
        r.orders[r.lastOrder < UNIT_ORDERS - 1 ? ++r.lastOrder : r.lastOrder] = p;
    }
  }
  return count + 1 < UNIT_PLACEMENTS ? count + 1 : UNIT_PLACEMENTS;
}

UnitDataRecord* Place(const UnitPlacement& r) {
  UnitDataRecord* u = UnitSet(r.unitType);
  if (!u) return nullptr;
  UnitHpInit(u);
  UnitSetPos(u, r.pos.x, r.pos.y, r.pos.z);
  u->playerSlot = r.playerSlot;
  PilotSet(u, r.pilot);
  BattleTokenCopy(std::string_view(r.id, strnlen(r.id, sizeof r.id)), u->id, sizeof u->id);
  u->side = r.side;
  DirSet(u, r.dir);
  u->credit = r.credit;
  u->medal = r.medal;
  for (int i = 0; i <= r.lastInfantry && i < UNIT_SQUADS; i++) InfantrySet(u, r.infantry[i]);
  u->aiType = r.aiType;
  u->face = r.face;
  u->autoMode = r.autoMode;
  for (int i = 0; i <= r.lastOrder && i < UNIT_ORDERS; i++)
    UnitOrderAddMove(u, r.orders[i].x, r.orders[i].y, r.orders[i].z);
  u->morale = r.morale;
  return u;
}

}  // namespace

int UnitSaveSave(const char* path, const PlayerSlotRecord* slots) {
  if (!path || !BattleTextWrite(path, UnitText(slots))) {
    ErrorReportFormat("UnitSaveSave セーブ失敗 %s", path ? path : "");
    return 0;
  }
  return 1;
}

int UnitLoad(const char* path) {
  BattleTextReader reader(path);
  if (!reader.IsOpen()) return LoadFailed(path);
  UnitsRead(reader, false, nullptr);
  return 1;
}

int UnitLoadEdit(const char* path, PlayerSlotRecord* slots) {
  BattleTextReader reader(path);
  if (!reader.IsOpen()) return LoadFailed(path);
  UnitsRead(reader, true, slots);
  return 1;
}

int UnitLoadAct(const char* path) {
  UnitPlacement staged[UNIT_PLACEMENTS];
  int count = 0;
  {
    BattleTextReader reader(path);
    if (!reader.IsOpen()) return LoadFailed(path);
    for (UnitPlacement& r : staged) UnitPlacementClear(&r);
    count = PlacementsRead(reader, staged);
  }
  bool closed = false;
  for (int i = 0; i < count; i++) {
    const UnitPlacement& r = staged[i];
    // With every row taken no unit can come: no scene plays for it, nor
    // for any after it.
    if (!UnitFreeCheck()) {
      ErrorReport("UnitLoadAct ユニット数オーバー");
      break;
    }
    const Vec3 p = r.pos;
    if (!closed) {
      bool arrived = false;
      closed = BattleViewLoop(MODE_SCENE, [&] {
                 if (ActCameraStep(p.x, p.y, p.z)) arrived = true;
                 return arrived;
               }) != 0;
    }
    if (!Place(r)) continue;
    EffectWarpRing(p.x, p.y, p.z, kWhite);
    for (int k = 0; k < 3; k++) EffectWarpSpark(p.x, p.y, p.z, kWhite);
    SEPlay(kWarpSound);
    if (!closed) {
      int shown = 0;
      closed = BattleViewLoop(
                   MODE_SCENE, [&] { return shown >= kHoldFrames - 1; }, [&] { shown++; }) != 0;
    }
  }
  return 1;
}

void UnitPlacementClear(UnitPlacement* r) {
  if (!r) return;
  *r = UnitPlacement{};
  r->playerSlot = 0;
  r->pilot = -1;
  r->unitType = 0;
  std::snprintf(r->id, sizeof r->id, "%s", "ID未設定");
  r->side = 3;
  r->pos = Vec3{0, 0, 0};
  r->dir = 0.0f;
  r->credit = r->medal = 0;
  r->lastInfantry = -1;
  for (int32_t& row : r->infantry) row = -1;
  r->aiType = 0;
  r->face = 0;
  r->autoMode = 1;
  r->lastOrder = -1;
  for (Vec3& o : r->orders) o = Vec3{0, 0, 0};
  r->morale = 0;
}

int UnitLoadActCheck(int count) {
  if (count < 0) {
    ErrorReport("UnitLoadAct uniファイルの情報順に異常");
    return 0;
  }
  if (count >= UNIT_PLACEMENTS) {
    ErrorReport("UnitLoadAct 設置しようとするユニットが20以上ある");
    return 0;
  }
  return 1;
}

int ActCameraStep(float x, float y, float z) { return CameraSlotGlideTo(CameraActive(), x, y, z); }
