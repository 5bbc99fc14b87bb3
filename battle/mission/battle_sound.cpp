// The battle's sound effects and the pilots' voices.

#include "battle/mission/battle_sound.h"

#include <cstdio>

#include "battle/driver/battle_camera.h"
#include "battle/units/unit.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/math_util.h"

int32_t SeTable[SE_SLOTS];
int32_t VoiceTable[VOICE_CHARACTERS][VOICE_CLIPS];
uint8_t VoiceLoaded[VOICE_CHARACTERS];

namespace {

struct SeFile {
  int number;
  const char* name;
};

constexpr SeFile kSeFiles[] = {
    {1, "bomb.wav"},   {2, "bomb2.wav"},  {3, "bomb3.wav"},  {4, "bomb4.wav"},  {5, "bomb5.wav"},
    {11, "coin.wav"},  {12, "coin2.wav"}, {21, "guard.wav"}, {31, "gun.wav"},   {32, "gun2.wav"},
    {33, "gun3.wav"},  {41, "heal.wav"},  {51, "hit.wav"},   {52, "hit2.wav"},  {53, "hit3.wav"},
    {61, "jump.wav"},  {71, "land.wav"},  {81, "laser.wav"}, {91, "swing.wav"}, {101, "walk.wav"},
    {111, "warp.wav"},
};

// Beyond this a blast or a shot is not heard at all.
constexpr float kHearingDistance = 5000.0f;

constexpr int kSoundCopies = 3;

}  // namespace

void SEInit() {
  for (int32_t& h : SeTable) h = -1;
}

void VoiceInit() {
  for (auto& row : VoiceTable)
    for (int32_t& h : row) h = -1;
  for (uint8_t& f : VoiceLoaded) f = 0;
}

void SELoad() {
  for (int32_t h : SeTable) {
    if (h != -1) {
      ErrorReport("SELoad サウンドファイルはすでに読み込まれている");
      return;
    }
  }
  // A missing file stays -1 without a word: SEPlay tells when it is asked for.
  for (const SeFile& f : kSeFiles) {
    char path[64];
    std::snprintf(path, sizeof path, "battle\\wav\\%s", f.name);
    SeTable[f.number] = SoundLoad(path, kSoundCopies, -1);
  }
}

void SEDelete() {
  bool any = false;
  for (int32_t& h : SeTable) {
    if (h == -1) continue;
    SoundDelete(h);
    any = true;
  }
  if (!any) ErrorReport("SEDelete サウンドファイルはすでに削除されている");
  SEInit();
}

void SEPlay(int senum) {
  if (senum < 0 || senum >= SE_SLOTS) {
    ErrorReport("SEPlay サウンド番号エラー");
    return;
  }
  const int h = SeTable[senum];
  if (h == -1) {
    ErrorReport("SEPlay サウンドがロードされていない");
    return;
  }
  SoundSetVolume(h, GameConfig.seVolume);
  // Restarted from the top even while its other copies could still play.
  if (SoundIsPlaying(h) == 1) SoundStop(h);
  if (SoundPlay(h, SOUND_PLAY_BACK, 1) == -1) ErrorReportFormat("SEPlay 再生失敗 senum:%d", senum);
}

void SEPlayPos(int senum, float x, float y, float z) {
  const Vec3 eye = CameraActive()->eye;
  float yaw = 0, pitch = 0, distance = 0;
  VectorToAngle(eye.x, eye.y, eye.z, x, y, z, &yaw, &pitch, &distance);
  if (distance < kHearingDistance) SEPlay(senum);
}

int VoiceLoad(int ch) {
  if (ch <= 0 || ch >= VOICE_CHARACTERS) {
    ErrorReportFormat("VoiceLoad 不正なボイスキャラ番号 %d", ch);
    return 0;
  }
  // The flag, not clip 0, says the character is loaded: a character whose
  // clip 0 is missing must not load its other clips again over live handles.
  if (VoiceLoaded[ch]) return 1;
  for (int v = 0; v < VOICE_CLIPS; v++) {
    char path[64];
    std::snprintf(path, sizeof path, "battle\\voice\\%02d\\%02d.wav", ch, v);
    VoiceTable[ch][v] = SoundLoad(path, kSoundCopies, -1);
    if (VoiceTable[ch][v] == -1) ErrorReportFormat("VoiceLoad ボイスデータのロードに失敗 %s", path);
  }
  VoiceLoaded[ch] = 1;
  return 1;
}

int VoiceDeleteAll() {
  for (auto& row : VoiceTable)
    for (int32_t h : row)
      if (h != -1) SoundDelete(h);
  VoiceInit();
  return 1;
}

int VoicePlay(int ch, int v) {
  if (ch <= 0 || ch >= VOICE_CHARACTERS) {
    ErrorReportFormat("VoicePlay 不正なボイスキャラ番号 %d", ch);
    return 0;
  }
  if (v < 0 || v >= VOICE_CLIPS) {
    ErrorReportFormat("VoicePlay 不正なボイス番号 %d", v);
    return 0;
  }
  // Numbers 0, 2 and 13 stand for small groups of lines said alike.
  if (v == 0 || v == 2) v += RandomUpTo(1);
  else if (v == 13) v += RandomUpTo(2);
  const int h = VoiceTable[ch][v];
  if (h == -1) {
    ErrorReportFormat("VoicePlay ボイスがロードされていない %d %d", ch, v);
    return 0;
  }
  // One line at a time per pilot; other pilots go on talking.
  for (int32_t other : VoiceTable[ch])
    if (other != -1 && SoundIsPlaying(other) == 1) SoundStop(other);
  SoundSetVolume(h, GameConfig.voiceVolume);
  SoundPlay(h, SOUND_PLAY_BACK, 1);
  return 1;
}

int VoicePlayUnit(int unit, int v) {
  if (unit < 0 || unit >= UNIT_COUNT) {
    ErrorReportFormat("VoicePlayUnit 不正なユニット番号 %d", unit);
    return 0;
  }
  const int ch = UnitData[unit].pilot;
  if (ch <= 0) return 0;
  return VoicePlay(ch, v);
}

int VoiceIsPlaying(int ch) {
  if (ch < 0 || ch >= VOICE_CHARACTERS || !VoiceLoaded[ch]) return 0;
  for (int32_t h : VoiceTable[ch])
    if (h != -1 && SoundIsPlaying(h) == 1) return 1;
  return 0;
}
