// The kit's sound without a sound card: the mixer keeps time by the clock,
// so a scripted run knows exactly what has played. And the device path,
// through SDL's file-writing driver.

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/kit.h"
#include "platform/script_driver.h"
#include "platform/src/kit_internal.h"
#include "tests/platform/sound_fixtures.h"

namespace {

using namespace sound_test;

// A headless kit under the virtual clock (1/60 s per present).
class KitSound : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    KitOptions o;
    o.headless = true;
    o.virtualClock = true;
    o.noAudio = GetParam();
    KitSetOptions(o);
    ASSERT_EQ(KitStart(), 0);
    ASSERT_FALSE(SoundMixerHasDevice());
  }
  void TearDown() override {
    if (KitIsStarted()) KitEnd();
  }

  static void Present(int frames) {
    for (int i = 0; i < frames; i++) ScreenPresent();
  }
  int LoadWav(double seconds) {
    dir_.Write("s.wav", Wav(Tone(static_cast<int>(seconds * 22050), 22050, {440}), 1, 22050));
    return SoundLoad("s.wav", 3, -1);
  }

  TempGameDir dir_;
};

// Half a second is 30 presents: playing after 29, over after 31.
TEST_P(KitSound, PlayingFollowsTheLengthOnTheVirtualClock) {
  int once = LoadWav(0.5);
  ASSERT_NE(once, -1);
  int loop = SoundLoad("s.wav", 3, -1);
  ASSERT_EQ(SoundPlay(once, SOUND_PLAY_BACK, 1), 0);
  ASSERT_EQ(SoundPlay(loop, SOUND_PLAY_LOOP, 1), 0);
  Present(29);
  EXPECT_EQ(SoundIsPlaying(once), 1);
  Present(2);
  EXPECT_EQ(SoundIsPlaying(once), 0);
  Present(600);
  EXPECT_EQ(SoundIsPlaying(loop), 1);
  // Waiting counts as time too.
  SoundPlay(once, SOUND_PLAY_BACK, 1);
  TimeWait(490);
  EXPECT_EQ(SoundIsPlaying(once), 1);
  TimeWait(20);
  EXPECT_EQ(SoundIsPlaying(once), 0);
}

TEST_P(KitSound, TrackPlayedOnceEndsAfterItsLength) {
  dir_.Write("bgm.ogg", Ogg(Tone(11025, 22050, {440}), 1, 22050));
  ASSERT_EQ(TrackPlay("bgm.ogg", SOUND_PLAY_BACK), 0);
  Present(29);
  EXPECT_EQ(TrackIsPlaying(), 1);
  Present(2);
  EXPECT_EQ(TrackIsPlaying(), 0);
  ASSERT_EQ(TrackPlay("bgm.ogg", SOUND_PLAY_LOOP), 0);
  Present(600);
  EXPECT_EQ(TrackIsPlaying(), 1);
}

// The kit's end takes every sound and the track with it.
TEST_P(KitSound, KitEndReleasesEverything) {
  int h = LoadWav(0.2);
  ASSERT_NE(h, -1);
  dir_.Write("bgm.ogg", Ogg(Tone(11025, 22050, {440}), 1, 22050));
  ASSERT_EQ(TrackPlay("bgm.ogg", SOUND_PLAY_LOOP), 0);
  KitEnd();
  EXPECT_EQ(SoundIsPlaying(h), -1);
  EXPECT_EQ(TrackIsPlaying(), 0);
}

// The smoke screen's check starts its tone and tune and takes them away.
TEST_P(KitSound, SmokeScreenSoundStartsAndStops) {
  for (int f = 0; f < 130; f++) {
    SmokeScreenSound(f);
    ScreenPresent();
  }
  EXPECT_EQ(TrackIsPlaying(), 1);
  SmokeScreenSound(-1);
  EXPECT_EQ(TrackIsPlaying(), 0);
}

INSTANTIATE_TEST_SUITE_P(NoDevice, KitSound, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? std::string("AudioOff") : std::string("DummyDriver");
                         });

// With a device, its thread pulls from the mixer. SDL's disk driver stands
// in for a sound card and, with no delay, pulls as fast as it can; what it
// wrote is what a card would have played.
TEST(SoundDevice, TheDeviceThreadPlaysWhatTheMixerMixes) {
  TempGameDir dir;
  std::string raw = dir.path() + "/out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  KitOptions o;
  o.headless = true;
  KitSetOptions(o);
  bool started = KitStart() == 0;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(started);
  if (!SoundMixerHasDevice()) {
    KitEnd();
    GTEST_SKIP() << "SDL's disk audio driver is not available";
  }
  dir.Write("s.wav", Wav(Constant(2000, 1, 12345), 1, SoundMixerRate()));
  int h = SoundLoad("s.wav", 3, -1);
  ASSERT_NE(h, -1);
  ASSERT_EQ(SoundPlay(h, SOUND_PLAY_BACK, 1), 0);
  // No clock decides here: the device's thread ends the sound by playing it.
  for (int i = 0; i < 100000 && SoundIsPlaying(h) == 1; i++) TimeWait(1);
  EXPECT_EQ(SoundIsPlaying(h), 0);
  KitEnd();
  std::ifstream in(raw, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t heard = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    int16_t s = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                     static_cast<uint8_t>(bytes[i + 1]) << 8);
    heard += s == 12345;
  }
  EXPECT_EQ(heard, 2u * 2000);  // both sides of every frame
}

}  // namespace
