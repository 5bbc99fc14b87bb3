// The streamed background track, heard through a buffer.

#include "tests/platform/sound_fixtures.h"

namespace {

using namespace sound_test;

class Track : public MixerTest {
 protected:
  void SetUp() override {
    MixerTest::SetUp();
    // Longer than everything the stream keeps decoded at once, so its
    // window has to slide and seek.
    frames_ = 3 * rate_ + 321;
    dir_.Write("bgm.ogg", Ogg(Tone(frames_, rate_, {330, 523}), 2, rate_));
    TrackSetVolume(255);
  }
  void TearDown() override {
    TrackStop();
    MixerTest::TearDown();
  }

  // The file decoded whole, as a sound: what the track must sound like.
  std::vector<int16_t> Whole() {
    int h = SoundLoad("bgm.ogg", 1, -1);
    EXPECT_NE(h, -1);
    SoundPlay(h, SOUND_PLAY_BACK, 1);
    std::vector<int16_t> out = Render(frames_);
    SoundDelete(h);
    return out;
  }

  int frames_ = 0;
};

// Played once, the stream is the whole decode sample for sample, and ends
// at its length.
TEST_F(Track, StreamDecodesToTheWholeFileAndEndsAtItsLength) {
  std::vector<int16_t> whole = Whole();
  ASSERT_EQ(TrackPlay("bgm.ogg", SOUND_PLAY_BACK), 0);
  std::vector<int16_t> out = Render(frames_ - 1);
  EXPECT_EQ(TrackIsPlaying(), 1);
  std::vector<int16_t> last = Render(1);
  out.insert(out.end(), last.begin(), last.end());
  EXPECT_EQ(TrackIsPlaying(), 0);
  ASSERT_EQ(out.size(), whole.size());
  for (size_t i = 0; i < out.size(); i++) ASSERT_EQ(out[i], whole[i]) << "sample " << i;
  EXPECT_GT(Rms(Channel(out, 0)), 5000);
  EXPECT_EQ(Channel(Render(100), 0), std::vector<int16_t>(100, 0));
}

// Looped, the second and third rounds follow the first without a gap.
TEST_F(Track, LoopRepeatsWithoutAGap) {
  std::vector<int16_t> whole = Whole();
  ASSERT_EQ(TrackPlay("bgm.ogg", SOUND_PLAY_LOOP), 0);
  size_t total = static_cast<size_t>(frames_) * 5 / 2;
  std::vector<int16_t> out;
  while (out.size() < 2 * total) {
    std::vector<int16_t> part = Render(999);  // odd pieces, so wraps fall inside them
    out.insert(out.end(), part.begin(), part.end());
  }
  for (size_t i = 0; i < 2 * total; i++)
    ASSERT_EQ(out[i], whole[i % whole.size()]) << "sample " << i;
  EXPECT_EQ(TrackIsPlaying(), 1);
}

// The volume applies at once and stays for the next track; stop silences it.
TEST_F(Track, VolumeStaysForTheNextTrackAndStopSilences) {
  ASSERT_EQ(TrackPlay("bgm.ogg", SOUND_PLAY_LOOP), 0);
  double full = Rms(Channel(Render(rate_), 0));
  TrackSetVolume(50);
  double fifty = Rms(Channel(Render(rate_), 0));
  EXPECT_NEAR(fifty / full, std::sqrt(50.0 / 255.0), 0.02);
  ASSERT_EQ(TrackPlay("bgm.ogg", SOUND_PLAY_LOOP), 0);
  EXPECT_NEAR(Rms(Channel(Render(rate_), 0)) / full, std::sqrt(50.0 / 255.0), 0.02);
  TrackSetVolume(0);
  EXPECT_EQ(Rms(Render(100)), 0);
  EXPECT_EQ(TrackIsPlaying(), 1);
  EXPECT_EQ(TrackStop(), 0);
  EXPECT_EQ(TrackIsPlaying(), 0);
}

// A track that cannot be played leaves none playing; a bad play type is refused.
TEST_F(Track, AFailedPlayStopsTheOldTrack) {
  ASSERT_EQ(TrackPlay("bgm.ogg", SOUND_PLAY_LOOP), 0);
  EXPECT_EQ(TrackPlay("bgm.ogg", 2), -1);
  EXPECT_EQ(TrackIsPlaying(), 1);
  dir_.Write("tone.wav", Wav(Tone(1000, rate_, {440}), 1, rate_));
  EXPECT_EQ(TrackPlay("tone.wav", SOUND_PLAY_LOOP), -1);
  EXPECT_EQ(TrackIsPlaying(), 0);
  EXPECT_EQ(Rms(Render(100)), 0);
}

}  // namespace
