// Signals, sound files and a hand-run mixer for the sound tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "platform/sound_mixer.h"
#include "platform/sound_write.h"
#include "tests/support/temp_dir.h"

namespace sound_test {

// Interleaved samples of a sine tone (each channel its own frequency; 0 Hz is silence).
inline std::vector<int16_t> Tone(int frames, int rate, const std::vector<double>& hz,
                                 double amplitude = 12000) {
  std::vector<int16_t> s;
  for (int i = 0; i < frames; i++) {
    for (double f : hz)
      s.push_back(static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * f * i / rate))));
  }
  return s;
}

inline std::vector<int16_t> Constant(int frames, int channels, int16_t value) {
  return std::vector<int16_t>(static_cast<size_t>(frames) * channels, value);
}

// Samples no two of which are alike nearby: a misplaced frame shows.
inline std::vector<int16_t> Noise(int frames, int channels, uint32_t seed = 1) {
  std::vector<int16_t> s;
  for (int i = 0; i < frames * channels; i++) {
    seed = seed * 1664525u + 1013904223u;
    s.push_back(static_cast<int16_t>(seed >> 16));
  }
  return s;
}

inline std::string Wav(const std::vector<int16_t>& s, int channels, int rate, int bits = 16) {
  std::string out;
  EXPECT_TRUE(
      WavEncode(s.data(), static_cast<int>(s.size()) / channels, channels, rate, bits, &out));
  return out;
}

inline std::string Ogg(const std::vector<int16_t>& s, int channels, int rate,
                       float quality = 0.4f) {
  std::string out;
  EXPECT_TRUE(OggVorbisEncode(s.data(), static_cast<int>(s.size()) / channels, channels, rate,
                              quality, &out));
  return out;
}

// One channel of rendered stereo frames.
inline std::vector<int16_t> Channel(const std::vector<int16_t>& stereo, int c) {
  std::vector<int16_t> out;
  for (size_t i = c; i < stereo.size(); i += 2) out.push_back(stereo[i]);
  return out;
}

inline double Rms(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double sum = 0;
  for (size_t i = from; i < to; i++) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// Normalised correlation of two equally long signals (1: the same shape).
inline double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); i++) {
    ab += static_cast<double>(a[i]) * b[i];
    aa += static_cast<double>(a[i]) * a[i];
    bb += static_cast<double>(b[i]) * b[i];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// A test folder with the mixer run by hand at `rate`.
class MixerTest : public ::testing::Test {
 protected:
  explicit MixerTest(int rate = 22050) : rate_(rate) {}
  void SetUp() override { ASSERT_TRUE(SoundMixerManualStart(rate_)); }
  void TearDown() override { SoundMixerManualEnd(); }

  // Writes a file into the folder and loads it as a sound.
  int Load(const std::string& name, const std::string& bytes, int copies = 3) {
    dir_.Write(name, bytes);
    return SoundLoad(name.c_str(), copies, -1);
  }
  std::vector<int16_t> Render(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    SoundMixerRender(out.data(), frames);
    return out;
  }

  int rate_;
  TempGameDir dir_;
};

}  // namespace sound_test
