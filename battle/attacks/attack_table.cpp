// The attack table: every melee strike and shell in flight, stepped once per
// world step through its hit tests (terrain, units, forts, objects, in that
// order), its move and its timers; the hit log that lets a passing attack
// hit each thing once; the look and sound of a hit; the push a hit gives;
// and the drawing of the shells.

#include "battle/attacks/attack.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/effects/effect.h"
#include "battle/effects/effect_presets.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/battle_sound.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_timer.h"
#include "model/model.h"
#include "platform/random.h"
#include "shell/error_log.h"
#include "shell/math_util.h"

AtkDataRecord AtkData[ATK_COUNT];
int32_t AtkCursor;

AtkVictimCalls AtkVictims = {UnitDamage, InfantryCount, InfantryDamage, FortDamage, ObjectDamage};

void AtkVictimCallsReset() {
  AtkVictims = AtkVictimCalls{UnitDamage, InfantryCount, InfantryDamage, FortDamage, ObjectDamage};
}

namespace {

constexpr float kSpinStep = 0.3141592f;
constexpr float kMeleeReach = 200.0f;
constexpr float kFortHalf = 300.0f;
constexpr float kFortRadius = 201.5f;  // the sphere test's fort radius is not the box's
constexpr float kHalfTurn = 3.141592f;

const ColorF kDebrisColour{1.0f, 0.9f, 0.5f, 1.0f};
const ColorF kFragmentColour{0.5f, 0.5f, 0.5f, 1.0f};

int32_t StepToZero(int32_t v) { return v > 0 ? v - 1 : v < 0 ? v + 1 : 0; }

int IsShell(const AtkDataRecord* a) { return a->kind == ATK_MACHINE_GUN || a->kind == ATK_CANNON; }

// 1 when the log holds an entry of this type and row.
int LogHolds(const AtkDataRecord* a, int type, int row) {
  for (const TargetRef& t : a->hitLog) {
    if (t.type != type) continue;
    if ((type == TARGET_UNIT && t.unit == row) || (type == TARGET_FORT && t.fort == row) ||
        (type == TARGET_OBJECT && t.object == row))
      return 1;
  }
  return 0;
}

// The first free entry (its target gone or never set), or null when all
// 21 still name something.
TargetRef* LogFreeEntry(AtkDataRecord* a) {
  for (TargetRef& t : a->hitLog)
    if (!TargetIsOn(&t)) return &t;
  return nullptr;
}

// The test of one thing at `pos` whose box has half sizes `half`: box or
// sphere by the attack's hit test.
int Touches(const AtkDataRecord* a, Vec3 pos, Vec3 half, float radius, bool strictBox) {
  const Vec3 p = a->body.pos;
  switch (a->hitTest) {
    case 0: {
      if (strictBox) {
        return AbsValue(p.x - pos.x) < a->body.half.x + half.x &&
               AbsValue(p.y - pos.y) < a->body.half.y + half.y &&
               AbsValue(p.z - pos.z) < a->body.half.z + half.z;
      }
      HitBox other;
      HitBoxInit(&other);
      other.pos = pos;
      other.half = half;
      return HitBoxOverlap(&a->body, &other);
    }
    case 1: {
      float yaw = 0, pitch = 0, dist = 0;
      VectorToAngle(p.x, p.y, p.z, pos.x, pos.y, pos.z, &yaw, &pitch, &dist);
      return dist < a->body.half.x + radius;
    }
    default: return 0;
  }
}

// Keeps a hit that did something: the result, the log entry and its look.
// 0 when the log was full: the attack has ended and its tests stop.
int HitRecord(AtkDataRecord* a, const TargetRef& target, int r, const char* overflow) {
  if (r > a->hitResult) a->hitResult = r;
  TargetRef* entry = LogFreeEntry(a);
  if (!entry) {
    ErrorReport(overflow);
    a->life = 0;
    return 0;
  }
  *entry = target;
  AtkHitEffect(a, &target, r);
  return 1;
}

}  // namespace

void AtkClear(AtkDataRecord* a) {
  *a = AtkDataRecord{};
  HitBoxInit(&a->body);
  a->body.mode = HITBOX_FREE;
  a->body.gravity = 0.0f;
  a->body.wallTest = 0;
  TargetClear(&a->shooter);
  TargetClear(&a->aim);
  a->scale = Vec3{1, 1, 1};
  a->color = ColorF{1, 1, 1, 1};
  a->damage = 1.0f;
  a->hitEffect = -1;
  a->hitSound = -1;
  // None, not 0: a hit stop of 0 would replace a longer one another hit of
  // the same frame asked for.
  a->hitStop = -1;
  a->hitsInfantry = 1;
  AtkHitLogClear(a);
}

void AtkInit() {
  for (AtkDataRecord& a : AtkData) AtkClear(&a);
  AtkCursor = 0;
}

void AtkHitLogClear(AtkDataRecord* a) {
  for (TargetRef& t : a->hitLog) TargetClear(&t);
}

AtkDataRecord* AtkSet(const AtkDataRecord* templ) {
  AtkCursor = WrapNext(AtkCursor, ATK_COUNT - 1);
  if (AtkData[AtkCursor].life != 0) {
    int free = -1;
    for (int i = 0; i < ATK_COUNT; i++) {
      if (AtkData[i].life == 0) {
        free = i;
        break;
      }
    }
    if (free < 0) ErrorReport("AtkSet 攻撃数オーバー");  // the attack in the cursor row gives way
    else AtkCursor = free;
  }
  AtkDataRecord* row = &AtkData[AtkCursor];
  *row = *templ;
  return row;
}

void AtkUpdateAll() {
  const int repeat = BattlePassRepeat(PASS_ATTACK);
  for (int n = 0; n < repeat; n++)
    for (AtkDataRecord& a : AtkData) AtkUpdate(&a);
}

void AtkUpdate(AtkDataRecord* a) {
  if (a->life == 0) return;
  if (a->delay == 0) {
    a->hitResult = HIT_NONE;
    // A full hit log ends the attack in the middle of its tests: what is
    // left of the step (the other tests, the move) is skipped with it.
    if (a->hitsTerrain == 1) AtkHitTerrain(a);
    if (a->life == 0) return;
    AtkHitMychr(a);
    if (a->life == 0) return;
    AtkHitFort(a);
    if (a->life == 0) return;
    AtkHitObject(a);
    if (a->life == 0) return;
    if (AtkEndCheck(a) == 0) return;
  }
  HitBoxMove(&a->body);
  a->delay = StepToZero(a->delay);
  if (IsShell(a)) a->spin = AngleNormalize(a->spin + kSpinStep);
  if (a->kind == ATK_MELEE && a->shooter.type == TARGET_UNIT && TargetIsOn(&a->shooter)) {
    const UnitDataRecord& s = UnitData[a->shooter.unit];
    Vec3 ahead;
    AngleToVector(&ahead, s.facing, 0.0f, kMeleeReach);
    a->body.pos = Vec3{s.body.pos.x + ahead.x, s.body.pos.y + ahead.y, s.body.pos.z + ahead.z};
  }
  a->life = StepToZero(a->life);
}

int AtkEndCheck(AtkDataRecord* a) {
  if (a->passThrough == 0 && a->hitResult >= HIT_TERRAIN && a->hitResult <= HIT_NO_DAMAGE) {
    a->life = 0;
    return 0;
  }
  return 1;
}

void AtkHitTerrain(AtkDataRecord* a) {
  const Vec3 p = a->body.pos;
  if (BlockIsSolid(p.x, p.y, p.z) <= 0) return;
  TargetRef here;
  TargetClear(&here);
  TargetSetPos(&here, p.x, p.y, p.z);
  AtkHitEffect(a, &here, HIT_TERRAIN);
  if (a->hitResult < HIT_TERRAIN) a->hitResult = HIT_TERRAIN;
}

void AtkHitMychr(AtkDataRecord* a) {
  for (int i = 0; i < UNIT_COUNT; i++) {
    UnitDataRecord* u = &UnitData[i];
    if (u->side == a->side || u->state == UNIT_FREE) continue;
    // The overlap first: most units are nowhere near, and the log scan is
    // the dearer of the two.
    if (!Touches(a, u->body.pos, u->body.half, u->body.half.x, false)) continue;
    if (LogHolds(a, TARGET_UNIT, i)) continue;
    int r;
    if (a->hitsInfantry == 1 && AtkVictims.infantryCount(u) > 0 && RandomUpTo(2) <= 1)
      r = AtkVictims.infantryDamage(u, a);
    else r = AtkVictims.unitDamage(u, a);
    if (r <= 0) continue;
    TargetRef t;
    TargetClear(&t);
    TargetSetUnit(&t, i);
    if (!HitRecord(a, t, r, "AtkHitMychr 命中ログオーバー")) return;
  }
}

void AtkHitFort(AtkDataRecord* a) {
  for (int i = 0; i < FORT_COUNT; i++) {
    FortRecord* f = &FortTable[i];
    if (f->side == a->side || f->inUse <= 0) continue;
    if (!Touches(a, f->pos, Vec3{kFortHalf, kFortHalf, kFortHalf}, kFortRadius, true)) continue;
    if (LogHolds(a, TARGET_FORT, i)) continue;
    const int r = AtkVictims.fortDamage(f, a);
    if (r <= 0) continue;
    TargetRef t;
    TargetClear(&t);
    TargetSetFort(&t, i);
    if (!HitRecord(a, t, r, "AtkHitFort 命中ログオーバー")) return;
  }
}

void AtkHitObject(AtkDataRecord* a) {
  for (int i = 0; i < OBJECT_COUNT; i++) {
    ObjectRecord* o = &ObjectTable[i];
    if (o->side == a->side || o->state == OBJECT_FREE || o->active == 0) continue;
    if (!Touches(a, o->pos, o->half, o->half.x, false)) continue;
    if (LogHolds(a, TARGET_OBJECT, i)) continue;
    const int r = AtkVictims.objectDamage(o, a);
    if (r <= 0) continue;
    TargetRef t;
    TargetClear(&t);
    TargetSetObject(&t, i);
    if (!HitRecord(a, t, r, "AtkHitObject 命中ログオーバー")) return;
  }
}

void AtkHitEffect(AtkDataRecord* a, const TargetRef* target, int result) {
  const Vec3 p = TargetGetPos(target);
  switch (result) {
    case HIT_TERRAIN: {
      // Three steps back along the flight: the flash shows on the near
      // side of the wall, not inside it.
      const Vec3 v = a->body.vel;
      const Vec3 f{p.x - 3 * v.x, p.y - 3 * v.y, p.z - 3 * v.z};
      EffectHitFlash(f.x, f.y, f.z, 0.0f, 1.5708f);
      SEPlayPos(52, f.x, f.y, f.z);
      return;
    }
    case HIT_DESTROYED:
    case HIT_DAMAGED: {
      const Vec3 b = a->body.pos;
      switch (a->hitEffect) {
        case 1:
          EffectHitSmoke(b.x, b.y, b.z, a->yaw, a->pitch);
          for (int i = 0; i < 3; i++) EffectDebrisLarge(b.x, b.y, b.z, kDebrisColour);
          for (int i = 0; i < 3; i++) EffectFragmentLarge(b.x, b.y, b.z, kFragmentColour);
          CameraShakeSide(30);
          break;
        case 101:
          EffectDebrisLarge(b.x, b.y, b.z, kDebrisColour);
          EffectFragmentLarge(b.x, b.y, b.z, kFragmentColour);
          break;
        case 201:
          for (int i = 0; i < 3; i++) EffectDebrisLarge(b.x, b.y, b.z, kDebrisColour);
          for (int i = 0; i < 3; i++) EffectFragmentLarge(b.x, b.y, b.z, kFragmentColour);
          EffectExplosion(b.x, b.y, b.z);
          break;
        default: break;
      }
      if (a->hitSound >= 0) SEPlayPos(a->hitSound, p.x, p.y, p.z);
      if (a->hitStop >= 0)
        HitStopSet(a->hitStop < ATK_HIT_STOP_MAX ? a->hitStop : ATK_HIT_STOP_MAX);
      return;
    }
    case HIT_NO_DAMAGE: SEPlayPos(21, p.x, p.y, p.z); return;
    default: return;
  }
}

int AtkGetPushVector(AtkDataRecord* a, float x, float y, float z, float facing) {
  const Vec3 p = a->body.pos;
  float yaw = 0, pitch = 0, dist = 0;
  VectorToAngle(p.x, p.y, p.z, x, y, z, &yaw, &pitch, &dist);
  Vec3 push{0, 0, 0};
  switch (a->pushType) {
    case 0: AngleToVector(&push, a->pushYaw, a->pushPitch, a->pushPower); break;
    case 1:
      a->pushYaw = yaw;
      a->pushPitch = pitch;
      AngleToVector(&push, yaw, pitch, a->pushPower);
      break;
    case 2:
      a->pushYaw = yaw;
      AngleToVector(&push, yaw, a->pushPitch, a->pushPower);
      break;
    case 3: {
      const Vec3 s = TargetGetPos(&a->shooter);
      float sy = 0, sp = 0, sd = 0;
      VectorToAngle(s.x, s.y, s.z, x, y, z, &sy, &sp, &sd);
      a->pushYaw = sy;
      AngleToVector(&push, sy, a->pushPitch, a->pushPower);
      break;
    }
    case 4: {
      a->pushYaw = yaw;
      a->pushPitch = pitch;
      const float pull = ClampValue(-dist * 0.5f, -dist * a->pushPower, 0.0f);
      AngleToVector(&push, yaw, pitch, pull);
      break;
    }
    case 5:
      a->pushYaw = AngleNormalize(facing + kHalfTurn);
      AngleToVector(&push, a->pushYaw, a->pushPitch, a->pushPower);
      break;
    default: ErrorReport("AtkGetPushVector 未定義のpushtype"); return 0;
  }
  a->push = push;
  return 1;
}

Matrix AtkDrawMatrix(const AtkDataRecord* a) {
  Matrix m = MatrixScale(a->scale.x, a->scale.y, a->scale.z);
  if (IsShell(a)) {
    m = MatrixMultiply(m, MatrixRotateX(-1.5708f));
    m = MatrixMultiply(m, MatrixRotateZ(a->spin));
    m = MatrixMultiply(m, MatrixRotateX(-a->pitch));
    m = MatrixMultiply(m, MatrixRotateY(a->yaw));
  } else {
    const CameraSlot* cam = CameraActive();
    m = MatrixMultiply(m, MatrixRotateZ(a->spin));
    m = MatrixMultiply(m, MatrixRotateX(-cam->pitch));
    m = MatrixMultiply(m, MatrixRotateY(cam->yaw));
  }
  return MatrixMultiply(m, MatrixTranslate(a->body.pos.x, a->body.pos.y, a->body.pos.z));
}

void AtkDrawAll() {
  for (AtkDataRecord& a : AtkData) AtkDraw(&a);
}

void AtkDraw(AtkDataRecord* a) {
  if (a->life == 0 || a->kind == ATK_MELEE) return;
  const bool shell = IsShell(a);
  const int model = EffectBase.models[shell ? 1 : 0];
  const int image = EffectBase.images[shell ? 3 : 0];
  if (model == -1) return;
  LightingSet(1);
  ModelSetDepthTest(model, 1);
  ModelSetDepthWrite(model, 0);
  ModelTextureSetGraph(model, 0, image, 1);
  ModelMaterialSetBlendMode(model, 0, shell ? 2 : 1);
  ModelMaterialSetBlendParam(model, 0, 255);
  ModelMaterialSetEmissive(model, 0, a->color);
  const ColorF black{0, 0, 0, 1};
  ModelMaterialSetDiffuse(model, 0, black);
  ModelMaterialSetSpecular(model, 0, black);
  ModelMaterialSetAmbient(model, 0, black);
  ModelSetMatrix(model, AtkDrawMatrix(a));
  ModelDraw(model);
}
