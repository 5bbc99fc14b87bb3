/*
 * Steps and draws one face of a scenario page a frame at a time. FaceMoveUpdate first settles a
 * system-move face or one whose position or target lies off the screen, then advances one
 * animation per frame: a depth change, else a turn, else a move, so a queued move waits for both.
 * FaceEffectUpdate plays an effect's starting phase once and then loops its running motion, both
 * on effectTimer. FaceDraw and FaceEffectDraw only read the state these steps leave, and
 * FaceIsIdle and FaceFinish let the page test for or force the settled state.
 */
#include "story/page_face.h"

#include <cmath>
#include <cstdlib>

#include "platform/graphics.h"
#include "platform/sound.h"
#include "shell/math_util.h"
#include "story/page_reader.h"

namespace {

constexpr float kPi = 3.141592f;
// The turn's steps of 0.04 reach 0.6 and -1 only up to rounding.
constexpr float kTurnSlack = 1e-4f;

// Depth 0 gives full size; the resting depth 2 of a quiet face gives 0.92.
float RestScale(float depth) { return 1 - depth * 0.04f; }
// Depth 0 gives 255, depth 2 gives 215; from depth 12.75 on the result is clamped to 0.
int RestBrightness(float depth) {
  const float b = 255 - depth * 20;
  return b < 0 ? 0 : (b > 255 ? 255 : static_cast<int>(b));
}

// Runs the shared float Approach on the byte and narrows the result back to a byte.
unsigned char ApproachByte(unsigned char value, int target, int step) {
  return static_cast<unsigned char>(
      Approach(static_cast<float>(value), static_cast<float>(target), static_cast<float>(step)));
}

// The screen is widened by the face's half size, so a face that still shows an edge counts as on
// screen: with halfW 100, x runs from just above -100 to just below 900.
bool OnScreen(const PageFace& f, float x, float y) {
  return x > -f.halfW && x < 800 + f.halfW && y > -f.halfH && y < 600 + f.halfH;
}

void DepthStep(PageFace& f) {
  if (f.stepDir != 0) {
    f.stepCounter--;
    // The counter runs from 10 down to -10, so the offset grows from 0 to 30 px at counter 0 and
    // shrinks back to 0; stepDir picks the side.
    f.stepOffset = (10 - std::abs(f.stepCounter)) * f.stepDir * 3;
    if (f.stepCounter == 0) f.depth = f.targetDepth;  // the faces pass at the widest point
    if (f.stepCounter <= -10) {
      f.stepCounter = f.stepOffset = 0;
      f.stepDir = 0;
    }
  }
  // Scale and brightness head for the resting values of the target depth, not of the current
  // depth, from the first frame of the change.
  const float scale = RestScale(f.targetDepth);
  const int brightness = RestBrightness(f.targetDepth);
  f.scale = Approach(f.scale, scale, 0.005f);
  f.brightness = ApproachByte(f.brightness, brightness, 2);
  // The change ends only when scale, brightness and any side-step have all arrived.
  if (f.scale == scale && f.brightness == brightness && f.stepDir == 0) {
    f.depthChanging = false;
    f.depth = f.targetDepth;
  }
}

// From +1 through 0.6, a flip to -0.6, on to -1 (toward mirrored), or the
// same with the signs swapped; darkening on the way in, brightening out.
void TurnStep(PageFace& f) {
  // s is turnScale seen from the side the turn starts on, so both directions run as s falling from
  // +1 to -1: ten steps of 0.04 to about 0.6, the flip to -0.6, ten more to -1.
  const float sign = f.mirrored ? 1.0f : -1.0f;  // the side the turn starts from
  float s = f.turnScale * sign;
  if (s > 0) {
    s -= 0.04f;
    f.brightness = ApproachByte(f.brightness, 0, 8);
    // The jump through zero is where the quad's half-width changes sign, which mirrors the
    // picture.
    if (s <= 0.6f + kTurnSlack) s = -0.6f;
  } else {
    s -= 0.04f;
    f.brightness = ApproachByte(f.brightness, 255, 8);
    if (s <= -1 + kTurnSlack) {
      f.turning = false;
      f.shownMirrored = f.mirrored;
      f.brightness = 255;
      s = -1;
    }
  }
  f.turnScale = s * sign;
}

void MoveStep(PageFace& f) {
  switch (f.moveType) {
    case FACE_MOVE_FAST:
    case FACE_MOVE_SLOW:
      if (f.moveType == FACE_MOVE_FAST) {
        f.x = ApproachRateMin(f.x, f.targetX, 0.2f, 1);
        f.y = ApproachRateMin(f.y, f.targetY, 0.2f, 1);
      } else {
        f.x = Approach(f.x, f.targetX, 3);
        f.y = Approach(f.y, f.targetY, 3);
      }
      if (f.x == f.targetX && f.y == f.targetY) f.moving = false;
      break;
    case FACE_MOVE_WARP:
      // A warp fades out by 8 a frame, jumps to the target once invisible, and on the following
      // frames fades back in until fully opaque.
      if (f.x != f.targetX || f.y != f.targetY) {
        f.alpha = ApproachByte(f.alpha, 0, 8);
        if (f.alpha == 0) {
          f.x = f.targetX;
          f.y = f.targetY;
        }
      } else {
        f.alpha = ApproachByte(f.alpha, 255, 8);
        if (f.alpha == 255) f.moving = false;
      }
      break;
    default:  // instant and system
      f.x = f.targetX;
      f.y = f.targetY;
      f.moving = false;
      break;
  }
}

void EffectStart(PageFace& f) {
  // A local copy, written back at the end, so setting it to 40 ends the starting phase on this
  // frame's increment.
  int t = f.effectTimer;
  switch (f.effectKind) {
    case FACE_EFFECT_EXCLAIM: {
      if (t == 0 && ScenarioReader.baseSound != -1)
        SoundPlay(ScenarioReader.baseSound, SOUND_PLAY_BACK, 1);
      // d falls from 20 to 0: the scale grows from 0.4 to 1 and the mark rises on a half sine, 50
      // px above at t 10, back to 0 at t 20; then t jumps to 40 and the phase ends after 21
      // frames.
      const float d = static_cast<float>(20 - t);
      f.effectScale = 1 - d * 0.03f;
      f.effectMotionY = -std::sin(d * 0.05f * kPi) * 50;
      if (t == 20) t = 40;
      break;
    }
    case FACE_EFFECT_QUESTION: {
      // Over 40 frames the scale grows from 0.6 to 1 and the mark rises to 50 px at t 20.
      const float d = static_cast<float>(40 - t);
      f.effectScale = 1 - d * 0.01f;
      f.effectMotionY = -std::sin(d * 0.025f * kPi) * 50;
      break;
    }
    case FACE_EFFECT_ANGER:
      f.effectScale = 1 + static_cast<float>(20 - t) * 0.02f;
      if (t == 20) t = 40;
      break;
    // The mark slides from 80 px above down to 2 px above over 40 frames.
    case FACE_EFFECT_SWEAT: f.effectMotionY = static_cast<float>(2 * (t - 40)); break;
    case FACE_EFFECT_IRRITATION:
    case FACE_EFFECT_TREMBLE: t = 40; break;
    default: break;  // the fall-over only keeps the face busy
  }
  t++;
  if (t >= 40) {
    t = 0;
    f.effectStarting = false;
  }
  f.effectTimer = t;
}

// t is a reference here, so each case moves the effect's timer in place.
void EffectRun(PageFace& f) {
  int& t = f.effectTimer;
  switch (f.effectKind) {
    case FACE_EFFECT_QUESTION:
      f.effectAngle = std::sin(static_cast<float>(t) * 0.05f * kPi) * 0.3f;
      t = WrapNext(t, 40);
      break;
    case FACE_EFFECT_ANGER:
      f.effectScale = 1 + static_cast<float>(t) * 0.005f;
      t = WrapPrev(t, 40);
      break;
    case FACE_EFFECT_IRRITATION:
      // Integer division holds each angle for three frames before the next 0.68 pi step.
      f.effectAngle = static_cast<float>(t / 3) * 0.68f * kPi;
      t = WrapNext(t, 8);
      break;
    case FACE_EFFECT_TREMBLE:
      f.effectMotionX = std::sin(static_cast<float>(t) * 0.025f * kPi) * 10;
      t = WrapNext(t, 10);
      break;
    default: break;
  }
}

}  // namespace

void FaceMoveUpdate(PageFace& f) {
  if (f.moveType == FACE_MOVE_SYSTEM) {
    f.depthChanging = false;
    f.depth = f.targetDepth = 0;
    f.turning = false;
    f.shownMirrored = f.mirrored = false;
    f.turnScale = 0;
    f.alpha = f.brightness = 255;
  }
  // A face whose start or end lies off the screen skips its depth change and turn and keeps only
  // the move.
  if (!OnScreen(f, f.x, f.y) || !OnScreen(f, f.targetX, f.targetY)) {
    f.depthChanging = false;
    f.depth = f.targetDepth;
    f.turning = false;
    f.shownMirrored = f.mirrored;
    f.brightness = 255;
    // Mirrored faces rest at -1, as a finished turn leaves them.
    f.turnScale = f.mirrored ? -1.0f : 1.0f;
  }
  if (f.depthChanging) {
    DepthStep(f);
  } else if (f.turning) {
    TurnStep(f);
  } else if (f.moving) {
    MoveStep(f);
  }
}

void FaceEffectUpdate(PageFace& f) {
  if (f.effectStarting) {
    EffectStart(f);
  } else {
    EffectRun(f);
  }
}

void FaceDraw(const PageFace& f) {
  DrawSetBlend(BLEND_ALPHA, f.alpha);
  DrawSetTint(f.brightness, f.brightness, f.brightness);
  float x = f.x + static_cast<float>(f.stepOffset);
  // While turning, the face is a quad whose half-width is scaled by turnScale, so a negative scale
  // draws it mirrored.
  if (f.turning) {
    const float a = f.halfW * f.scale * f.turnScale, b = f.halfH * f.scale;
    ImageDrawQuadF(x - a, f.y - b, x + a, f.y - b, x + a, f.y + b, x - a, f.y + b, f.image, 1);
    return;
  }
  if (f.effectKind == FACE_EFFECT_TREMBLE) x += f.effectMotionX;
  ImageDrawRotatedF(x, f.y, f.scale, f.angle, f.image, 1, f.shownMirrored ? 1 : 0);
}

void FaceEffectDraw(const PageFace& f) {
  // Only kinds EXCLAIM through IRRITATION have a mark; the other kinds draw nothing here.
  if (f.effectKind < FACE_EFFECT_EXCLAIM || f.effectKind > FACE_EFFECT_IRRITATION) return;
  const float x = f.x + f.effectOffsetX, y = f.y + f.effectOffsetY;
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  // Image 0 is drawn unblended 16 px below the mark, under it, on the side effectMirrored picks.
  ImageDrawRotatedF(x, y + 16, 1.0, 0, ScenarioReader.faceEffectImage[0], 1,
                    f.effectMirrored ? 1 : 0);
  DrawSetBlend(BLEND_ALPHA, f.effectAlpha);
  DrawSetTint(f.effectBrightness, f.effectBrightness, f.effectBrightness);
  ImageDrawRotatedF(x + f.effectMotionX, y + f.effectMotionY, f.effectScale, f.effectAngle,
                    ScenarioReader.faceEffectImage[f.effectKind], 1, 0);
}

int FaceIsIdle(const PageFace& f) {
  // A running effect past its starting phase does not keep the face busy.
  return f.moving || f.turning || f.depthChanging || f.effectStarting ? 0 : 1;
}

void FaceFinish(PageFace& f) {
  f.moving = false;
  f.x = f.targetX;
  f.y = f.targetY;
  f.turning = false;
  f.turnScale = 1.0f;
  f.shownMirrored = f.mirrored;
  f.alpha = 255;
  f.stepCounter = f.stepOffset = 0;
  f.stepDir = 0;
  f.depthChanging = false;
  f.depth = f.targetDepth;
  // Scale and brightness are set to the resting values of the target depth.
  f.brightness = static_cast<unsigned char>(RestBrightness(f.depth));
  f.scale = RestScale(f.depth);
  f.effectStarting = false;
  f.effectTimer = 0;
  f.effectMotionX = f.effectMotionY = 0;
  f.effectScale = 1.0f;
  f.effectAngle = 0;
  f.effectAlpha = f.effectBrightness = 255;
}
