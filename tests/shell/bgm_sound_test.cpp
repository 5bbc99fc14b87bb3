// BGM and the system sounds, heard through the mixer run by hand under a
// headless kit with a virtual clock: a fade shows as time waited, a track
// or a sound as the samples it mixes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/script_driver.h"
#include "platform/sound.h"
#include "platform/sound_mixer.h"
#include "platform/sound_write.h"
#include "shell/bgm_sound.h"
#include "shell/config.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using Samples = std::vector<int16_t>;
// One rate encodes the test files and starts the mixer, so kRate frames make a one-second tone and
// kRate / 10 makes 2205 frames.
constexpr int kRate = 22050;

// A mono sine of amplitude 9000, rounded to int16. At 440 Hz and 22050 frames a second, one period
// is about 50 frames.
Samples Tone(int frames, double hz) {
  Samples s;
  for (int i = 0; i < frames; i++)
    s.push_back(static_cast<int16_t>(std::lround(9000 * std::sin(2 * M_PI * hz * i / kRate))));
  return s;
}

// A failed encode marks the test failed through EXPECT_TRUE but does not stop it, so the caller
// still writes whatever out holds.
std::string Ogg(const Samples& s) {
  std::string out;
  EXPECT_TRUE(OggVorbisEncode(s.data(), static_cast<int>(s.size()), 1, kRate, 0.4f, &out));
  return out;
}

std::string Wav(const Samples& s) {
  std::string out;
  EXPECT_TRUE(WavEncode(s.data(), static_cast<int>(s.size()), 1, kRate, 16, &out));
  return out;
}

// Root mean square of every sample. An empty buffer gives 0 instead of dividing by zero, and only
// an all-zero buffer gives exactly 0, which the tests read as silence.
double Rms(const Samples& s) {
  double sum = 0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

class BgmSound : public ReportingTest {
 protected:
  // The files must be in the game folder before StartKit, because StartKit ends with SSELoad,
  // which fills the system-sound slots from system/wav.
  void SetUp() override {
    ReportingTest::SetUp();
    dir_.Write("bgm/a.ogg", Ogg(Tone(kRate, 440)));
    dir_.Write("bgm/b.ogg", Ogg(Tone(kRate, 660)));
    dir_.Write("system/wav/cursor1.wav", Wav(Tone(kRate / 10, 880)));
    dir_.Write("system/wav/cursor2.wav", Wav(Tone(kRate / 5, 1320)));
    dir_.Write("system/wav/cursor3.wav", Wav(Tone(kRate / 10, 330)));
    StartKit(-1);
  }
  void TearDown() override {
    EndKit();
    ReportingTest::TearDown();
  }
  // With no audio device and a manually started mixer, nothing is mixed except through Render, so
  // every checked sample comes from the test's own calls. The virtual clock makes a fade's wait
  // show as a step in TimeMicroseconds.
  void StartKit(int64_t frameLimit) {
    KitOptions options;
    options.headless = true;
    options.noAudio = true;
    options.virtualClock = true;
    options.frameLimit = frameLimit;
    KitSetOptions(options);
    ASSERT_EQ(KitStart(), 0);
    ASSERT_TRUE(SoundMixerManualStart(kRate));
    SSELoad();
  }
  // Returns at once when the kit is already down, so TearDown still works after a test that ended
  // and restarted the kit. The mixer is ended before the kit.
  void EndKit() {
    if (!KitIsStarted()) return;
    SoundMixerManualEnd();
    KitEnd();
  }
  // Two int16 values per frame; the whole buffer is compared.
  static Samples Render(int frames) {
    Samples out(static_cast<size_t>(frames) * 2);
    SoundMixerRender(out.data(), frames);
    return out;
  }
  // What the file sounds like from its start at a volume, through a sound
  // of its own (the track is silent meanwhile).
  static Samples Heard(const char* path, int volume, int frames) {
    // The sound is deleted after rendering so it is not mixed into any later Render.
    int h = SoundLoad(path, 1, -1);
    EXPECT_NE(h, -1);
    SoundSetVolume(h, volume);
    SoundPlay(h, SOUND_PLAY_BACK, 1);
    Samples out = Render(frames);
    SoundDelete(h);
    return out;
  }
  // a is taken by value so the appended copy can be returned without touching the caller's vector.
  static Samples Concat(Samples a, const Samples& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  TempGameDir dir_;
};

TEST_F(BgmSound, TheSameTrackAgainGoesOnWithoutABreak) {
  // 30 is the BGM volume these tests start with, as the 30 * 40000 fade below shows. want is
  // rendered before the track starts, so nothing else is mixed into it.
  Samples want = Heard("bgm\\a.ogg", 30, 9000);
  PlayBgmLoop("bgm\\a.ogg");
  EXPECT_STREQ(BgmName, "bgm\\a.ogg");
  Samples first = Render(4000);
  int64_t before = TimeMicroseconds();
  PlayBgmLoop("bgm\\a.ogg");
  EXPECT_EQ(TimeMicroseconds(), before) << "no fade";
  // The 4000 frames before and the 5000 after the second call join into exactly the first 9000
  // frames, so the track neither restarted nor lost a frame.
  EXPECT_EQ(Concat(first, Render(5000)), want) << "no restart";
  EXPECT_EQ(TrackIsPlaying(), 1);
}

// Another track fades the old one out, one step of 40 ms for each step of
// the volume (one step from volume 0), then starts at the BGM volume.
TEST_F(BgmSound, AnotherTrackFadesTheOldOneOutFirst) {
  // 30 is the starting volume, 1 the smallest nonzero one, 0 still waits one step, and 50 is the
  // top. At 30 the fade waits 30 * 40000 = 1200000 microseconds. StopBgmNow ends each round, so
  // the next a starts from silence without a fade.
  for (int volume : {30, 1, 0, 50}) {
    SCOPED_TRACE(volume);
    GameConfig.bgmVolume = volume;
    Samples want = Heard("bgm\\b.ogg", volume, 3000);
    PlayBgmLoop("bgm\\a.ogg");
    // a is left mid-track so the switch has something to fade.
    Render(1000);
    int64_t before = TimeMicroseconds();
    PlayBgmLoop("bgm\\b.ogg");
    EXPECT_EQ(TimeMicroseconds() - before, int64_t{40000} * (volume > 0 ? volume : 1));
    EXPECT_STREQ(BgmName, "bgm\\b.ogg");
    // b matches itself heard from its start at this volume, so nothing of a is left in the mix.
    EXPECT_EQ(Render(3000), want);
    StopBgmNow();
    EXPECT_STREQ(BgmName, "");
    EXPECT_EQ(TrackIsPlaying(), 0);
  }
}

TEST_F(BgmSound, BgmOffOrNoPathStopsAndPlaysNothing) {
  for (bool off : {true, false}) {
    // Cleared in each round so that a really starts before the stop is tested.
    GameConfig.bgmOff = 0;
    PlayBgmLoop("bgm\\a.ogg");
    ASSERT_EQ(TrackIsPlaying(), 1);
    GameConfig.bgmOff = off ? 1 : 0;
    int64_t before = TimeMicroseconds();
    PlayBgmLoop(off ? "bgm\\b.ogg" : "");
    // Either way the fade takes 30 steps of 40 ms, one per step of the volume 30.
    EXPECT_EQ(TimeMicroseconds() - before, 30 * 40000) << "faded out";
    EXPECT_EQ(TrackIsPlaying(), 0);
    EXPECT_STREQ(BgmName, "");
    EXPECT_EQ(Rms(Render(2000)), 0);
  }
  // With nothing playing, a null path plays nothing and, like the stops above, writes no report.
  PlayBgmLoop(nullptr);
  EXPECT_EQ(TrackIsPlaying(), 0);
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

TEST_F(BgmSound, AMissingTrackIsReportedAndLeavesSilence) {
  PlayBgmLoop("bgm\\a.ogg");
  // The missing file stops a as well, and clears BgmName.
  PlayBgmLoop("bgm\\none.ogg");
  EXPECT_EQ(TrackIsPlaying(), 0);
  EXPECT_STREQ(BgmName, "");
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"PlayBgm bgm\\none.ogg ＢＧＭファイルが見つからない"});
  // With BgmName cleared, asking for a again starts it from silence.
  PlayBgmLoop("bgm\\a.ogg");
  EXPECT_EQ(TrackIsPlaying(), 1) << "the next track plays again";
}

// Once the window is closed nothing waits: the track stops at once and no
// new one starts.
TEST_F(BgmSound, AClosedWindowStopsWithoutAFade) {
  EndKit();
  // A frame limit of 2: after the two ScreenPresent calls below, the window counts as closed.
  StartKit(2);
  PlayBgmLoop("bgm\\a.ogg");
  ASSERT_EQ(TrackIsPlaying(), 1);
  ScreenPresent();
  ScreenPresent();
  int64_t before = TimeMicroseconds();
  PlayBgmLoop("bgm\\b.ogg");
  // No time passes, because the old track is cut instead of faded, and b is not started.
  EXPECT_EQ(TimeMicroseconds(), before);
  EXPECT_EQ(TrackIsPlaying(), 0);
  EXPECT_STREQ(BgmName, "");
}

TEST_F(BgmSound, SystemSoundsLoadIntoTheirSlots) {
  // Only slots 1 to 3, matching cursor1 to cursor3, hold a sound; every other slot stays -1.
  for (int n = 0; n < SYSTEM_SOUND_COUNT; n++) {
    if (n >= 1 && n <= 3) {
      EXPECT_NE(SystemSound[n], -1) << n;
    } else {
      EXPECT_EQ(SystemSound[n], -1) << n;
    }
  }
  // -1, 21 and 1000 are refused as numbers, while 0, 4 and 20 pass the range check but find no
  // sound. The reports come in call order.
  for (int n : {-1, 21, 0, 4, 20, 1000}) SSEPlay(n);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "SSEPlay 不正なシステム効果音ナンバー ssenum:-1",
                            "SSEPlay 不正なシステム効果音ナンバー ssenum:21",
                            "SSEPlay ロードされていないシステム効果音 ssenum:0",
                            "SSEPlay ロードされていないシステム効果音 ssenum:4",
                            "SSEPlay ロードされていないシステム効果音 ssenum:20",
                            "SSEPlay 不正なシステム効果音ナンバー ssenum:1000",
                        }));
  EXPECT_EQ(Rms(Render(1000)), 0);

  // A missing file leaves its slot empty, and every use says so.
  SoundDeleteAll();
  // SoundDeleteAll empties the handles first so SSELoad starts over. cursor3 is slot 3,
  // SSE_CANCEL, as the report's ssenum:3 shows.
  std::filesystem::remove(dir_.path() + "/system/wav/cursor3.wav");
  SSELoad();
  EXPECT_EQ(SystemSound[SSE_CANCEL], -1);
  EXPECT_NE(SystemSound[SSE_DECIDE], -1);
  // Drops whatever the reload reported, leaving only the SSEPlay line.
  ErrorLogClear();
  SSEPlay(SSE_CANCEL);
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"SSEPlay ロードされていないシステム効果音 ssenum:3"});
}

// A sound still playing starts again from its beginning, centred, at the
// sound-effect volume.
TEST_F(BgmSound, SystemSoundRestartsCentredAtTheEffectVolume) {
  SSEPlay(SSE_DECIDE);
  Samples fresh = Render(3000);
  EXPECT_GT(Rms(fresh), 100);
  SSEPlay(SSE_DECIDE);
  // The replay is left 1500 frames in and panned hard to one side. If SSEPlay started a second
  // voice or kept the pan, the next 3000 frames would differ from fresh.
  Render(1500);
  SoundSetPan(SystemSound[SSE_DECIDE], 10000);
  SSEPlay(SSE_DECIDE);
  Samples again = Render(3000);
  EXPECT_EQ(again, fresh) << "one voice, from the start, centred";

  // An effect volume of 0 silences the sound without a report.
  GameConfig.seVolume = 0;
  SSEPlay(SSE_DECIDE);
  EXPECT_EQ(Rms(Render(1000)), 0);
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

}  // namespace
