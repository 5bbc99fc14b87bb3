// Event actions and the battle's phases: what a mission event does when it
// acts (ends the battle, loads maps and units, plays scripts and music,
// sets the clock, limit and weather, changes units, switches other events
// and condition texts, shows the cards and fades), the runs of the events
// before the battle and after its end, and the retreat scene.

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/effects/effect_presets.h"
#include "battle/mission/battle_clock.h"
#include "battle/mission/battle_sound.h"
#include "battle/mission/mission_event.h"
#include "battle/terrain/map_file.h"
#include "battle/units/unit.h"
#include "battle/units/unit_file.h"
#include "platform/sjis.h"
#include "shell/bgm_sound.h"
#include "shell/error_log.h"
#include "shell/math_util.h"

namespace {

constexpr int kTicksPerHour = 18000;
constexpr int kTicksPerMinute = 300;
constexpr int kRetreatFrames = 40;  // drawn frames after the warp
constexpr int kWarpSound = 111;
constexpr int kChangeSound = 3;
constexpr int kChangeShake = 40;
constexpr int kAiTypes = 4;

bool UnitNamed(const UnitDataRecord& u, const char* name) {
  return u.state != 0 && EventNameMatch(u.id, UNIT_ID_SIZE, name);
}

int ClampInt(int64_t v, int64_t low, int64_t high) {
  return static_cast<int>(v < low ? low : v > high ? high : v);
}

// Actions 40 to 43: every value that names a row; unset (-1) and
// numbers beyond the table are skipped.
void SwitchEvents(const int32_t* values, uint8_t on) {
  for (int i = 0; i < EVENT_VALUES; i++)
    if (values[i] >= 0 && values[i] < EVENT_COUNT) EventTable[values[i]].on = on;
}

void SwitchRequests(const int32_t* values, uint8_t on) {
  for (int i = 0; i < EVENT_VALUES; i++)
    if (values[i] >= 0 && values[i] < REQUEST_COUNT) RequestTable[values[i]].on = on;
}

void Retreat(const char* name) {
  // Row by row, asking again each time: a scene may remove other units.
  for (int u = 0; u < UNIT_COUNT; u++)
    if (UnitNamed(UnitData[u], name)) UnitRetreat(u);
}

void PhaseRun(int condition) {
  for (int n = 0; n < EVENT_COUNT; n++)
    if (EventTable[n].on && EventTable[n].condition == condition) EventAct(n);
}

}  // namespace

void EventAct(int n) {
  if (!EventNumberCheck(n, "EventAct")) return;
  EventRecord& e = EventTable[n];
  if (!e.on || e.inert) return;
  const int32_t* v = e.actValues;
  const char* s0 = e.actStrings[0];
  switch (e.action) {
    case ACT_VICTORY: BattleState.result = 1; break;
    case ACT_DEFEAT: BattleState.result = 2; break;
    case ACT_SCENARIO:
      if (s0[0]) BattleHooks.scenario(s0);
      break;
    case ACT_MAP:
      if (s0[0]) BlockLoad(s0);
      break;
    case ACT_UNITS:
      if (!s0[0]) break;
      if (v[0] == 1) {
        UnitLoadAct(s0);
      } else {
        UnitLoad(s0);
      }
      break;
    case ACT_UNITS_CLEAR: UnitDeleteAll(); break;
    case ACT_BGM_PLAY:
      // An unset name must not stop the music that plays.
      if (s0[0]) PlayBgmLoop(s0);
      break;
    case ACT_BGM_STOP: StopBgm(); break;
    case ACT_CLOCK: TimeDispSet(v[0], v[1]); break;
    case ACT_TIME_LIMIT:
      BattleState.timeLimit = ClampInt(
          static_cast<int64_t>(v[0]) * kTicksPerHour + static_cast<int64_t>(v[1]) * kTicksPerMinute,
          0, INT_MAX);
      break;
    case ACT_WEATHER:
      if (v[0] >= WEATHER_CLEAR && v[0] <= WEATHER_SNOW) BattleClock.weather = v[0];
      break;
    case ACT_MORALE:
      for (UnitDataRecord& u : UnitData)
        if (UnitNamed(u, s0)) u.morale = ClampInt(static_cast<int64_t>(u.morale) + v[0], 0, 100);
      break;
    case ACT_BEHAVIOUR:
      if (v[0] < 0 || v[0] >= kAiTypes) break;
      for (UnitDataRecord& u : UnitData)
        if (UnitNamed(u, s0)) u.aiType = v[0];
      break;
    case ACT_RETREAT: Retreat(s0); break;
    case ACT_UNIT_CHANGE: EventUnitChange(s0, e.actStrings[1], v[0]); break;
    case ACT_EVENT_ON: SwitchEvents(v, 1); break;
    case ACT_EVENT_OFF: SwitchEvents(v, 0); break;
    case ACT_REQUEST_ON: SwitchRequests(v, 1); break;
    case ACT_REQUEST_OFF: SwitchRequests(v, 0); break;
    case ACT_REQUEST_SHOW: BattleHooks.requestDisp(1); break;
    case ACT_CARD_START: BattleHooks.cardStart(); break;
    case ACT_CARD_COMPLETED: BattleHooks.cardCompleted(); break;
    case ACT_CARD_FAILED: BattleHooks.cardFailed(); break;
    case ACT_BLACK_IN:
      // The battle is first seen as it fades in.
      BattleDrawWarm();
      BattleHooks.blackIn();
      break;
    case ACT_BLACK_OUT: BattleHooks.blackOut(); break;
    default:
      // 0, 50 (the title card belongs to the progress loop), -1 and
      // unknown codes do nothing.
      break;
  }
  if (e.fired < INT_MAX) e.fired += 1;
  e.on = 0;
}

void EventRunStart() { PhaseRun(COND_BEFORE_START); }
void EventRunVictory() { PhaseRun(COND_AFTER_VICTORY); }
void EventRunDefeat() { PhaseRun(COND_AFTER_DEFEAT); }

int EventUnitChange(const char* name, const char* newId, int statusRow) {
  UnitDataRecord* old = nullptr;
  for (UnitDataRecord& u : UnitData) {
    if (UnitNamed(u, name)) {
      old = &u;
      break;
    }
  }
  if (!old) return 0;
  // A bad row or a full table is reported by UnitSet; the old unit stays
  // and nothing is written.
  UnitDataRecord* fresh = UnitSet(statusRow);
  if (!fresh) return 0;
  UnitHpInit(fresh);
  const size_t length = SjisCutLength(newId, UNIT_ID_SIZE - 1);
  std::memcpy(fresh->id, newId, length);
  fresh->id[length] = '\0';
  const Vec3 p = old->body.pos;
  fresh->side = old->side;
  UnitSetPos(fresh, p.x, p.y, p.z);
  fresh->facing = old->facing;
  fresh->moveYaw = old->moveYaw;
  fresh->upperYaw = old->upperYaw;
  fresh->lowerYaw = old->lowerYaw;
  fresh->credit = old->credit;
  fresh->medal = old->medal;
  fresh->face = old->face;
  EffectExplosionLarge(p.x, p.y, p.z);
  CameraShakeVerticalAt(kChangeShake, p.x, p.y, p.z);
  CameraShakeSideAt(kChangeShake, p.x, p.y, p.z);
  SEPlayPos(kChangeSound, p.x, p.y, p.z);
  UnitDelete(old);
  return 1;
}

int RetreatCameraStep(float x, float y, float z) {
  // A point that is not a number would never be reached.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return 1;
  CameraSlot* s = CameraActive();
  s->wantLookAt = Vec3{x, y, z};
  s->lookAt.x = ApproachRateMin(s->lookAt.x, x, 0.2f, 10.0f);
  s->lookAt.y = ApproachRateMin(s->lookAt.y, y, 0.2f, 10.0f);
  s->lookAt.z = ApproachRateMin(s->lookAt.z, z, 0.2f, 10.0f);
  s->yaw = ApproachAngle(s->yaw, s->wantYaw, 0.2f, 0.003141592f);
  s->pitch = ApproachAngle(s->pitch, s->wantPitch, 0.2f, 0.003141592f);
  s->roll = ApproachAngle(s->roll, 0.0f, 0.2f, 0.01f);
  s->dist = ApproachRateMin(s->dist, s->wantDist, 0.2f, 1.0f);
  CameraSlotView(s);
  return s->lookAt.x == x && s->lookAt.y == y && s->lookAt.z == z ? 1 : 0;
}

void UnitRetreat(int unit) {
  if (unit < 0 || unit >= UNIT_COUNT) {
    ErrorReportFormat("UnitRetreat 不正なユニット番号 %d", unit);
    return;
  }
  if (UnitData[unit].state == 0) return;
  const Vec3 p = UnitData[unit].body.pos;
  // The world goes on (units walk, shells fly) while the camera flies to
  // the unit; the events wait, as under every screen over the world.
  const int closed =
      BattleViewLoop(MODE_MODAL, [&] { return RetreatCameraStep(p.x, p.y, p.z) == 1; });
  const ColorF white{1, 1, 1, 1};
  EffectWarpRing(p.x, p.y, p.z, white);
  for (int i = 0; i < 3; i++) EffectWarpSpark(p.x, p.y, p.z, white);
  SEPlay(kWarpSound);
  if (UnitData[unit].state != 0) UnitDelete(&UnitData[unit]);
  if (closed) return;
  int drawn = 0;
  BattleViewLoop(
      MODE_MODAL, [&] { return drawn >= kRetreatFrames - 1; }, [&] { drawn++; });
}
