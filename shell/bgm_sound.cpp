/*
 * Drives one BGM track and the menu sounds through the platform sound layer. SSELoad must run
 * first; it empties BgmName and fills SystemSound, which SSEPlay reads. PlayBgm records the path
 * it started in BgmName, cut to the buffer's size, and ignores a request for the same path.
 * StopBgm lowers the volume one step every 40 ms until it reaches 0 or MessageStep turns nonzero,
 * then StopBgmNow stops the track and empties BgmName.
 */
#include "shell/bgm_sound.h"

#include <cstring>

#include "platform/kit.h"
#include "platform/sjis.h"
#include "platform/sound.h"
#include "shell/config.h"
#include "shell/error_log.h"

char BgmName[BGM_NAME_SIZE];
int SystemSound[SYSTEM_SOUND_COUNT];

namespace {

constexpr int kFadeStepMs = 40;

// BgmName holds paths cut to its size; a path is compared the same way, so
// a long name still counts as the track that plays.
size_t BgmNameLength(const char* path) { return SjisCutLength(path, BGM_NAME_SIZE - 1); }

}  // namespace

void SSELoad() {
  BgmName[0] = '\0';
  for (int& s : SystemSound) s = -1;
  SystemSound[SSE_CURSOR] = SoundLoad("system\\wav\\cursor1.wav", 3, -1);
  SystemSound[SSE_DECIDE] = SoundLoad("system\\wav\\cursor2.wav", 3, -1);
  SystemSound[SSE_CANCEL] = SoundLoad("system\\wav\\cursor3.wav", 3, -1);
}

void SSEPlay(int n) {
  if (n < 0 || n >= SYSTEM_SOUND_COUNT) {
    ErrorReportFormat("SSEPlay 不正なシステム効果音ナンバー ssenum:%d", n);
    return;
  }
  int sound = SystemSound[n];
  if (sound == -1) {
    ErrorReportFormat("SSEPlay ロードされていないシステム効果音 ssenum:%d", n);
    return;
  }
  SoundSetPan(sound, 0);
  SoundSetVolume(sound, GameConfig.seVolume);
  // A sound that is still playing is stopped first, so each call restarts it from the beginning.
  if (SoundIsPlaying(sound) == 1) SoundStop(sound);
  if (SoundPlay(sound, SOUND_PLAY_BACK, 1) == -1)
    ErrorReportFormat("SSEPlay 再生失敗 ssenum:%d", n);
}

void PlayBgm(const char* path, int type) {
  // A nonzero MessageStep also ends the fade inside StopBgm at once.
  if (GameConfig.bgmOff || !path || !*path || MessageStep() != 0) {
    StopBgm();
    return;
  }
  size_t length = BgmNameLength(path);
  // Comparing only the cut length matches a long path against its shortened copy in BgmName.
  if (std::strlen(BgmName) == length && std::memcmp(BgmName, path, length) == 0) return;
  if (TrackIsPlaying() == 1) StopBgm();
  if (TrackPlay(path, type) == -1) {
    ErrorReportFormat("PlayBgm %s ＢＧＭファイルが見つからない", path);
    // Emptying the name means the next request for this path tries again rather than being
    // ignored.
    BgmName[0] = '\0';
    return;
  }
  TrackSetVolume(GameConfig.bgmVolume);
  std::memcpy(BgmName, path, length);
  BgmName[length] = '\0';
}

void PlayBgmLoop(const char* path) { PlayBgm(path, SOUND_PLAY_LOOP); }

void StopBgm() {
  if (TrackIsPlaying() == 1) {
    int v = GameConfig.bgmVolume;
    // Starting from volume 10, the loop sets 9 down to 0 with ten 40 ms waits, 400 ms in all. A
    // volume of 0 still waits once.
    while (MessageStep() == 0) {
      v = v > 0 ? v - 1 : 0;
      TrackSetVolume(v);
      TimeWait(kFadeStepMs);
      if (v == 0) break;
    }
  }
  StopBgmNow();
}

void StopBgmNow() {
  TrackStop();
  BgmName[0] = '\0';
}
