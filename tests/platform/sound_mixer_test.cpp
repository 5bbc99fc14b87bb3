// The mixer heard through a buffer: volume, pan, loops, overlapping copies,
// clipping, resampling and the life of a handle.

#include "tests/platform/sound_fixtures.h"

namespace {

using namespace sound_test;

using Mixer = MixerTest;

// The game's 0..255 volume: 1000 x log10(v / 255) hundredths of a decibel,
// which makes the amplitude sqrt(v / 255).
TEST_F(Mixer, VolumeFollowsTheDecibelScale) {
  int h = Load("c.wav", Wav(Constant(4000, 1, 20000), 1, rate_));
  ASSERT_NE(h, -1);
  for (int volume : {255, 128, 50, 10, 1, 0, 300, -5}) {
    SCOPED_TRACE(volume);
    ASSERT_EQ(SoundSetVolume(h, volume), 0);
    SoundPlay(h, SOUND_PLAY_BACK, 1);
    std::vector<int16_t> out = Render(100);
    SoundStop(h);
    double want = 20000 * std::sqrt(std::clamp(volume, 0, 255) / 255.0);
    EXPECT_NEAR(out[180], want, want * 0.005 + 0.5);
    EXPECT_EQ(out[180], out[181]);
  }
}

// A tone at 50 against the same tone at 255: the level ratio the game's
// loudest setting gives.
TEST_F(Mixer, ToneAtFiftyAgainstFullVolume) {
  int h = Load("t.wav", Wav(Tone(rate_, rate_, {440}), 1, rate_));
  ASSERT_NE(h, -1);
  SoundPlay(h, SOUND_PLAY_BACK, 1);
  double full = Rms(Channel(Render(rate_ / 2), 0));
  SoundStop(h);
  SoundSetVolume(h, 50);
  SoundPlay(h, SOUND_PLAY_BACK, 1);
  double fifty = Rms(Channel(Render(rate_ / 2), 0));
  EXPECT_NEAR(fifty / full, std::sqrt(50.0 / 255.0), 0.005);
}

// Pan in hundredths of a decibel taken off the other side; the ends
// silence it.
TEST_F(Mixer, PanAttenuatesTheOtherSide) {
  int h = Load("c.wav", Wav(Constant(4000, 1, 20000), 1, rate_));
  ASSERT_NE(h, -1);
  struct Case {
    int pan;
    double left, right;
  } cases[] = {{0, 1, 1},           {10000, 0, 1}, {-10000, 1, 0},   {2000, 0.1, 1},
               {-600, 1, 0.501187}, {20000, 0, 1}, {-1, 1, 0.998849}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pan);
    ASSERT_EQ(SoundSetPan(h, c.pan), 0);
    SoundPlay(h, SOUND_PLAY_BACK, 1);
    std::vector<int16_t> out = Render(10);
    SoundStop(h);
    EXPECT_NEAR(out[10], 20000 * c.left, 1.0);
    EXPECT_NEAR(out[11], 20000 * c.right, 1.0);
  }
}

// A loop goes from its last frame straight to its first: no silent frame,
// no frame twice, at its own rate and resampled.
TEST_F(Mixer, LoopWrapsWithoutAGap) {
  std::vector<int16_t> in = Noise(100, 1);
  int h = Load("n.wav", Wav(in, 1, rate_));
  ASSERT_NE(h, -1);
  SoundPlay(h, SOUND_PLAY_LOOP, 1);
  std::vector<int16_t> out = Channel(Render(350), 0);
  for (int i = 0; i < 350; i++) ASSERT_EQ(out[i], in[i % 100]) << i;
  EXPECT_EQ(SoundIsPlaying(h), 1);

  // Resampled, a constant signal stays constant across every wrap.
  int c = Load("c.wav", Wav(Constant(37, 1, 10000), 1, 11025));
  ASSERT_NE(c, -1);
  SoundDelete(h);
  SoundPlay(c, SOUND_PLAY_LOOP, 1);
  out = Channel(Render(5000), 0);
  for (int i = 0; i < 5000; i++) ASSERT_EQ(out[i], 10000) << i;
}

// Three copies of one sound sound together; a fourth play takes over the
// copy that has played longest.
TEST_F(Mixer, ThreeCopiesOverlapAndAFourthTakesTheOldest) {
  const int length = 400;
  int h = Load("c.wav", Wav(Constant(length, 1, 5000), 1, rate_), 3);
  ASSERT_NE(h, -1);
  auto levelAfter = [&](int frames) { return Render(frames)[2 * (frames - 1)]; };
  SoundPlay(h, SOUND_PLAY_BACK, 1);
  EXPECT_EQ(levelAfter(100), 5000);
  SoundPlay(h, SOUND_PLAY_BACK, 1);
  EXPECT_EQ(levelAfter(100), 10000);
  SoundPlay(h, SOUND_PLAY_BACK, 1);
  EXPECT_EQ(levelAfter(100), 15000);
  SoundPlay(h, SOUND_PLAY_BACK, 1);  // the first copy starts again
  EXPECT_EQ(levelAfter(100), 15000);
  // At 400 the first copy would have ended; restarted at 300 it plays on.
  EXPECT_EQ(levelAfter(50), 15000);
  EXPECT_EQ(levelAfter(100), 10000);  // the second (from 100) has ended at 500
  EXPECT_EQ(levelAfter(100), 5000);   // the third at 600
  EXPECT_EQ(levelAfter(100), 0);      // the restarted first at 700
  EXPECT_EQ(SoundIsPlaying(h), 0);
}

// A sum past the 16-bit range is held at its ends, not wrapped round.
TEST_F(Mixer, ClipsInsteadOfWrapping) {
  for (int16_t value : {int16_t{20000}, int16_t{-20000}}) {
    int h = Load("c.wav", Wav(Constant(100, 1, value), 1, rate_));
    ASSERT_NE(h, -1);
    for (int i = 0; i < 3; i++) SoundPlay(h, SOUND_PLAY_BACK, 1);
    std::vector<int16_t> out = Render(50);
    EXPECT_EQ(out[40], value > 0 ? 32767 : -32768);
    SoundDelete(h);
  }
}

// A sound at another rate keeps its pitch and its duration.
TEST_F(Mixer, ResamplesToTheOutputRate) {
  ASSERT_TRUE(SoundMixerManualStart(48000));
  const int frames = 22050;  // one second
  int h = Load("t.wav", Wav(Tone(frames, 22050, {1000}), 1, 22050));
  ASSERT_NE(h, -1);
  SoundPlay(h, SOUND_PLAY_BACK, 1);
  std::vector<int16_t> out = Channel(Render(47990), 0);
  EXPECT_EQ(SoundIsPlaying(h), 1);
  Render(20);
  EXPECT_EQ(SoundIsPlaying(h), 0);
  int rises = 0;
  for (size_t i = 1; i < out.size(); i++) rises += out[i - 1] < 0 && out[i] >= 0;
  EXPECT_NEAR(rises, 1000, 2);
  EXPECT_NEAR(Rms(out), 12000 / std::sqrt(2.0), 200);
}

// Stop keeps the place; play without restart goes on from it, with restart
// from the top.
TEST_F(Mixer, StopThenPlayResumesOrRestarts) {
  std::vector<int16_t> in = Noise(200, 1);
  int h = Load("n.wav", Wav(in, 1, rate_));
  ASSERT_NE(h, -1);
  SoundPlay(h, SOUND_PLAY_BACK, 1);
  Render(40);
  EXPECT_EQ(SoundStop(h), 0);
  EXPECT_EQ(SoundIsPlaying(h), 0);
  EXPECT_EQ(Channel(Render(10), 0), std::vector<int16_t>(10, 0));
  SoundPlay(h, SOUND_PLAY_BACK, 0);
  EXPECT_EQ(Channel(Render(5), 0), std::vector<int16_t>(in.begin() + 40, in.begin() + 45));
  SoundPlay(h, SOUND_PLAY_BACK, 0);  // already playing: goes on
  EXPECT_EQ(Channel(Render(5), 0), std::vector<int16_t>(in.begin() + 45, in.begin() + 50));
  SoundStop(h);
  SoundPlay(h, SOUND_PLAY_BACK, 1);
  EXPECT_EQ(Channel(Render(5), 0), std::vector<int16_t>(in.begin(), in.begin() + 5));
  // A sound played to its end starts again from the top.
  Render(300);
  SoundPlay(h, SOUND_PLAY_BACK, 0);
  EXPECT_EQ(Channel(Render(5), 0), std::vector<int16_t>(in.begin(), in.begin() + 5));
}

// Handles: a deleted one stays dead even when its slot is used again, and
// every call answers a bad handle or play type with -1.
TEST_F(Mixer, HandlesOutliveNothing) {
  std::string wav = Wav(Constant(100, 1, 1000), 1, rate_);
  int a = Load("a.wav", wav);
  ASSERT_NE(a, -1);
  EXPECT_EQ(SoundPlay(a, 2, 1), -1);
  EXPECT_EQ(SoundPlay(a, 0, 1), -1);
  EXPECT_EQ(SoundDelete(a), 0);
  int b = Load("a.wav", wav);
  ASSERT_NE(b, -1);
  EXPECT_NE(a, b);
  for (int bad : {a, -1, 0x7FFFFFFF, b + 1}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(SoundPlay(bad, SOUND_PLAY_BACK, 1), -1);
    EXPECT_EQ(SoundStop(bad), -1);
    EXPECT_EQ(SoundIsPlaying(bad), -1);
    EXPECT_EQ(SoundSetVolume(bad, 100), -1);
    EXPECT_EQ(SoundSetPan(bad, 0), -1);
    EXPECT_EQ(SoundDelete(bad), -1);
  }
  EXPECT_EQ(SoundIsPlaying(b), 0);
  SoundPlay(b, SOUND_PLAY_LOOP, 1);
  EXPECT_EQ(SoundDeleteAll(), 0);
  EXPECT_EQ(SoundIsPlaying(b), -1);
  EXPECT_EQ(Channel(Render(10), 0), std::vector<int16_t>(10, 0));
}

}  // namespace
