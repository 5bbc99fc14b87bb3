// The battle's sounds, synthesised: the 21 sound effects of battle/wav
// (explosions from filtered noise over a low thump, guns as short cracks,
// chimes for coins and repairs, sweeps for jumps and warps) and the pilots'
// voices battle/voice/CC/NN.wav, clips 00-15 for each of the 13 voice
// characters: one to three vowel syllables at the character's pitch (odd
// characters low, even ones high), each clip its own vowels and tune; and
// four shouts under battle/voice/special for the special weapons that have
// a voice.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/gen/gamedata_gen.h"
#include "platform/sound_write.h"

namespace bgen {
namespace {

constexpr double kPi = 3.14159265358979;

// A mono buffer of samples in roughly -1..1 at `rate` per second, zero-filled, with its length
// truncated from seconds times rate (0.09 s at 22050 Hz gives 1984 samples); T turns a sample
// index back into seconds.
struct Wave {
  int rate;
  std::vector<double> s;
  Wave(int r, double seconds) : rate(r), s(static_cast<size_t>(seconds * r), 0.0) {}
  double T(size_t i) const { return static_cast<double>(i) / rate; }
};

// Deterministic white noise in -1..1.
struct Noise {
  uint32_t state;
  // The seed is multiplied before use, so neighbouring seeds such as 7 and 8 start the generator
  // in far-apart states.
  explicit Noise(uint32_t seed) : state(seed * 2654435761U + 1) {}
  double Next() {
    // A linear congruential step; the top 24 bits of the state, 0..16777215, divided by 2^23 give
    // 0..2, and the subtraction shifts that to -1..1.
    state = state * 1664525U + 1013904223U;
    return (state >> 8) / 8388608.0 - 1.0;
  }
};

// Filtered noise whose low-pass cutoff slides from f0 to f1 (Hz), under an
// envelope of attack a and exponential decay d (seconds), added at gain g.
void NoiseBurst(Wave& w, double start, double f0, double f1, double a, double d, double g, uint32_t seed,
                double highPass = 0) {
  Noise n(seed);
  double low = 0, low2 = 0, high = 0;
  // The cutoff glide spans from `start` to the end of the buffer, so it always finishes exactly as
  // the sound does; a start past the end makes the loop run zero times.
  const double length = w.s.size() / static_cast<double>(w.rate) - start;
  for (size_t i = static_cast<size_t>(start * w.rate); i < w.s.size(); i++) {
    const double t = w.T(i) - start;
    // The cutoff glides geometrically, not linearly; for bomb.wav (1200 Hz to 120 Hz) the midpoint
    // is sqrt(1200 * 120), about 379 Hz.
    const double fc = f0 * std::pow(f1 / f0, std::min(1.0, t / std::max(1e-3, length)));
    // One-pole smoothing coefficient for this cutoff; the two cascaded stages below make the noise
    // roll off twice as steeply as one stage would.
    const double k = 1 - std::exp(-2 * kPi * fc / w.rate);
    low += (n.Next() - low) * k;
    low2 += (low - low2) * k;
    double v = low2;
    // The high-pass is built by subtracting a one-pole low-passed copy of the signal, which leaves
    // only what lies above `highPass`.
    if (highPass > 0) {
      const double kh = 1 - std::exp(-2 * kPi * highPass / w.rate);
      high += (v - high) * kh;
      v -= high;
    }
    // Linear rise over `a` seconds, then exponential decay with time constant `d`; the max()
    // guards keep a zero attack or length from dividing by zero.
    const double env = std::min(1.0, t / std::max(1e-4, a)) * std::exp(-t / d);
    w.s[i] += g * env * v * 2.2;
  }
}

// A sine sliding from f0 to f1 over the sound, with attack a and decay d.
void Tone(Wave& w, double start, double f0, double f1, double a, double d, double g, double vibrato = 0) {
  double phase = 0;
  const double length = w.s.size() / static_cast<double>(w.rate) - start;
  for (size_t i = static_cast<size_t>(start * w.rate); i < w.s.size(); i++) {
    const double t = w.T(i) - start;
    // Unlike the noise cutoff, the pitch glides linearly from f0 to f1.
    const double f = f0 + (f1 - f0) * std::min(1.0, t / std::max(1e-3, length));
    // Phase is accumulated sample by sample, so a changing frequency never jumps; vibrato is a 9
    // Hz wobble of that relative depth (0.02 means plus or minus 2%).
    phase += 2 * kPi * f * (1 + vibrato * std::sin(2 * kPi * 9 * t)) / w.rate;
    const double env = std::min(1.0, t / std::max(1e-4, a)) * std::exp(-t / d);
    w.s[i] += g * env * std::sin(phase);
  }
}

void Save(GenContext& ctx, const std::string& rel, const Wave& w, int bits) {
  double peak = 1e-9;
  for (double v : w.s) peak = std::max(peak, std::fabs(v));
  // Only a mix peaking above 0.95 is scaled down to 0.95; quieter sounds keep their level, so each
  // effect's gains set its loudness.
  const double scale = peak > 0.95 ? 0.95 / peak : 1.0;
  std::vector<int16_t> pcm;
  pcm.reserve(w.s.size());
  for (size_t i = 0; i < w.s.size(); i++) {
    // A short fade at the end, so no sound stops on a click.
    const double tail = std::min(1.0, (w.s.size() - i) / (0.01 * w.rate));
    // Scaling to plus or minus 30000 after clamping keeps every value inside the int16 range.
    pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(w.s[i] * scale * tail, -1.0, 1.0) * 30000)));
  }
  if (!WavWriteFile(GenOutPath(ctx, rel).c_str(), pcm.data(), static_cast<int>(pcm.size()), 1, w.rate, bits)) {
    std::fprintf(stderr, "gamedata-gen: cannot write %s\n", rel.c_str());
    // A failed write is counted and reported, and generation continues with the next file.
    ctx.failures++;
  }
}

// One effect: its name under battle/wav, its length, and a function that adds its layers into the
// zeroed buffer.
struct Effect {
  const char* file;
  double seconds;
  std::function<void(Wave&)> make;
};

std::vector<Effect> Effects() {
  // Size scales the explosion: at 1.0 the noise cutoff falls from 1500 Hz to 120 Hz with a 0.43 s
  // decay over a 55 Hz to 35 Hz thump; only bomb3 (size 1.6) passes the size > 1 test for the late
  // debris layer.
  auto blast = [](double size, uint32_t seed) {
    return [=](Wave& w) {
      NoiseBurst(w, 0, 900 + 600 * size, 120, 0.004, 0.18 + 0.25 * size, 1.0, seed);
      Tone(w, 0, 70 - 15 * size, 35, 0.004, 0.15 + 0.2 * size, 0.8);
      if (size > 1) NoiseBurst(w, 0.15, 3000, 800, 0.01, 0.3, 0.25, seed + 1, 1500);  // debris crackling
    };
  };
  return {
      {"bomb.wav", 0.7, blast(0.5, 1)},
      {"bomb2.wav", 1.0, blast(1.0, 2)},
      {"bomb3.wav", 1.5, blast(1.6, 3)},
      {"bomb4.wav", 0.9, [](Wave& w) { NoiseBurst(w, 0, 380, 120, 0.03, 0.35, 0.8, 4), Tone(w, 0, 45, 30, 0.03, 0.3, 0.5); }},
      {"bomb5.wav", 0.35, [](Wave& w) { NoiseBurst(w, 0, 3000, 500, 0.002, 0.08, 1.0, 5), Tone(w, 0, 110, 60, 0.002, 0.07, 0.5); }},
      {"coin.wav", 0.14, [](Wave& w) { Tone(w, 0, 1320, 1320, 0.002, 0.05, 0.5), Tone(w, 0.05, 1760, 1760, 0.002, 0.05, 0.5); }},
      {"coin2.wav", 0.5,
       [](Wave& w) {
         // Partials at 1, 2 and about 3 times 1046.5 Hz, with gains falling as 0.4, 0.2 and about
         // 0.13.
         for (double f : {1046.5, 2093.0, 3140.0}) Tone(w, 0, f, f, 0.002, 0.18, 0.4 / (f / 1046.5));
         Tone(w, 0.08, 1568, 1568, 0.002, 0.2, 0.3);
       }},
      {"guard.wav", 0.35,
       [](Wave& w) {
         for (double f : {523.0, 1310.0, 2213.0}) Tone(w, 0, f, f * 0.99, 0.001, 0.09, 0.4);
         NoiseBurst(w, 0, 5000, 2000, 0.001, 0.02, 0.6, 6);
       }},
      {"gun.wav", 0.09, [](Wave& w) { NoiseBurst(w, 0, 6000, 1500, 0.001, 0.025, 1.0, 7, 400); }},
      {"gun2.wav", 0.14, [](Wave& w) { NoiseBurst(w, 0, 4500, 900, 0.001, 0.035, 1.0, 8, 250), Tone(w, 0, 160, 90, 0.001, 0.04, 0.4); }},
      {"gun3.wav", 0.7, [](Wave& w) { NoiseBurst(w, 0, 2500, 150, 0.002, 0.16, 1.0, 9), Tone(w, 0, 80, 40, 0.002, 0.2, 0.9); }},
      {"heal.wav", 0.6,
       [](Wave& w) {
         const double notes[3] = {659.3, 880.0, 1108.7};
         // Each note starts 0.1 s after the previous one, making a rising three-note arpeggio.
         for (int k = 0; k < 3; k++) Tone(w, 0.1 * k, notes[k], notes[k], 0.01, 0.2, 0.35);
       }},
      {"hit.wav", 0.18, [](Wave& w) { NoiseBurst(w, 0, 1200, 300, 0.001, 0.05, 1.0, 10), Tone(w, 0, 130, 70, 0.001, 0.05, 0.6); }},
      {"hit2.wav", 0.22, [](Wave& w) { NoiseBurst(w, 0, 3500, 900, 0.001, 0.04, 0.8, 11), Tone(w, 0, 920, 880, 0.001, 0.07, 0.35); }},
      {"hit3.wav", 0.35,
       [](Wave& w) {
         NoiseBurst(w, 0, 1800, 200, 0.001, 0.08, 1.0, 12);
         Tone(w, 0, 90, 45, 0.001, 0.1, 0.9);
         Tone(w, 0, 640, 610, 0.001, 0.12, 0.25);
       }},
      {"jump.wav", 0.55,
       [](Wave& w) {
         NoiseBurst(w, 0, 300, 2400, 0.08, 0.3, 0.8, 13);
         Tone(w, 0, 90, 160, 0.05, 0.3, 0.3);
       }},
      {"land.wav", 0.45, [](Wave& w) { Tone(w, 0, 60, 35, 0.002, 0.14, 1.0), NoiseBurst(w, 0, 500, 150, 0.002, 0.1, 0.8, 14); }},
      {"laser.wav", 0.4,
       [](Wave& w) {
         Tone(w, 0, 1800, 300, 0.002, 0.15, 0.6);
         Tone(w, 0, 3600, 600, 0.002, 0.1, 0.25);
       }},
      {"swing.wav", 0.3,
       [](Wave& w) {
         Noise n(15);
         double low = 0, band = 0;
         for (size_t i = 0; i < w.s.size(); i++) {
           // t runs 0..1 over the 0.3 s clip, so sin(pi t) lifts the cutoff from 400 Hz to 1800 Hz
           // at the midpoint and back down.
           const double t = w.T(i) / 0.3, fc = 400 + 1400 * std::sin(kPi * t);
           const double k = 1 - std::exp(-2 * kPi * fc / w.rate);
           low += (n.Next() - low) * k;
           // `band` follows `low` slowly, so low - band removes the slow part of the noise; the
           // same sine then shapes the loudness, silent at both ends.
           band += (low - band) * 0.05;
           w.s[i] += (low - band) * std::sin(kPi * t) * 1.5;
         }
       }},
      {"walk.wav", 0.2,
       [](Wave& w) {
         Tone(w, 0, 75, 50, 0.002, 0.05, 1.0);
         NoiseBurst(w, 0, 700, 200, 0.002, 0.04, 0.6, 16);
         Tone(w, 0.01, 1800, 1750, 0.001, 0.02, 0.15);
       }},
      {"warp.wav", 0.9,
       [](Wave& w) {
         Tone(w, 0, 300, 1200, 0.15, 0.5, 0.5, 0.02);
         Tone(w, 0, 450, 1800, 0.15, 0.4, 0.25, 0.03);
         NoiseBurst(w, 0, 2000, 6000, 0.2, 0.3, 0.15, 17, 1500);
       }},
  };
}

// --- voices ------------------------------------------------------------------------------

struct Vowel {
  double f1, f2;
};
// Formant pairs F1 and F2 in Hz, indexed 0..4 by the vowel lists below.
constexpr Vowel kVowels[5] = {{800, 1200}, {300, 2300}, {350, 1250}, {450, 1900}, {500, 900}};  // a i u e o

// A two-pole resonator.
struct Resonator {
  double a1 = 0, a2 = 0, b0 = 0, y1 = 0, y2 = 0;
  void Tune(double f, double bandwidth, int rate) {
    // The pole radius r shrinks as the bandwidth widens; 90 Hz at 11025 Hz gives r of about 0.975.
    // The poles sit at angle 2 pi f / rate, and b0 = 1 - r scales the input.
    const double r = std::exp(-kPi * bandwidth / rate);
    a1 = 2 * r * std::cos(2 * kPi * f / rate), a2 = -r * r, b0 = 1 - r;
  }
  double Step(double x) {
    const double y = b0 * x + a1 * y1 + a2 * y2;
    y2 = y1, y1 = y;
    return y;
  }
};

// An integer hash that turns small numbers into well-spread seeds, vowels and consonant choices,
// so every clip is reproducible.
uint32_t Mix32(uint32_t x) {
  x ^= x >> 16, x *= 0x7feb352dU, x ^= x >> 15, x *= 0x846ca68bU, x ^= x >> 16;
  return x;
}

// One utterance: syllables of `vowels`, at pitch f0 with a rising or falling tune.
Wave Utterance(int rate, double f0, const std::vector<int>& vowels, double syllable, double tune, uint32_t seed,
               double loud) {
  // The extra 0.08 s is never written, so Save's end fade falls on silence.
  Wave w(rate, syllable * vowels.size() + 0.08);
  Noise n(seed);
  Resonator r1, r2;
  double phase = 0;
  for (size_t k = 0; k < vowels.size(); k++) {
    // Sample span of syllable k; 0.14 s syllables at 11025 Hz give 0..1543, then 1543..3087.
    const size_t from = static_cast<size_t>(k * syllable * rate), to = static_cast<size_t>((k + 1) * syllable * rate);
    const Vowel v = kVowels[vowels[k]];
    r1.Tune(v.f1, 90, rate), r2.Tune(std::min(v.f2, rate * 0.45), 130, rate);
    // Two low hash bits that are not both zero mark a breathy onset, which happens for about three
    // syllables in four.
    const bool consonant = (Mix32(seed + static_cast<uint32_t>(k)) & 3) != 0;
    for (size_t i = from; i < to && i < w.s.size(); i++) {
      const double t = static_cast<double>(i - from) / rate, u = static_cast<double>(i) / w.s.size();
      // The pitch glides over the whole clip, not per syllable: tune 0.25 at f0 200 runs from 175
      // Hz to 225 Hz, with a 5 Hz, 1% wobble on top.
      const double f = f0 * (1 + tune * (u - 0.5)) * (1 + 0.01 * std::sin(2 * kPi * 5 * t));
      phase += f / rate;
      phase -= std::floor(phase);
      // A sawtooth in -0.8..0.8 from the wrapped 0..1 phase, with a little noise mixed in.
      double source = (2 * phase - 1) * 0.8 + 0.05 * n.Next();
      if (consonant && t < 0.03) source = n.Next() * 0.9;  // a breathy onset
      // 20 ms rise and 40 ms fall inside each syllable, so successive syllables stay audibly
      // apart.
      const double env = std::min(1.0, t / 0.02) * std::min(1.0, (syllable - t) / 0.04);
      w.s[i] += loud * env * (r1.Step(source) * 1.0 + r2.Step(source) * 0.6);
    }
  }
  return w;
}

void Voices(GenContext& ctx) {
  const int rate = 11025;
  for (int ch = 1; ch <= 13; ch++) {
    // Odd characters get 100 + 6ch (106 to 178 Hz); even ones get 200 + 5ch (210 to 260 Hz).
    const double f0 = ch % 2 ? 100 + 6 * ch : 200 + 5 * ch;
    for (int v = 0; v < 16; v++) {
      const uint32_t seed = Mix32(static_cast<uint32_t>(ch * 100 + v));
      std::vector<int> vowels;
      // Syllable count is 1 + v % 3, so clip 0 has one, clip 1 two, clip 2 three, and the pattern
      // repeats up to clip 15.
      for (int k = 0; k < 1 + v % 3; k++) vowels.push_back(static_cast<int>(Mix32(seed + k) % 5));
      // One hash bit picks a rising (0.25) or falling (-0.2) tune.
      const double tune = (seed >> 8) % 2 ? 0.25 : -0.2;
      char path[64];
      std::snprintf(path, sizeof path, "battle/voice/%02d/%02d.wav", ch, v);
      Save(ctx, path, Utterance(rate, f0, vowels, 0.14, tune, seed, 1.0), 8);
    }
  }
  // The special weapons' shouts: long vowels, loud, rising.
  const int shouts[4][3] = {{0, 3, 4}, {4, 0, 1}, {1, 4, 0}, {0, 0, 3}};
  for (int k = 0; k < 4; k++) {
    char path[64];
    std::snprintf(path, sizeof path, "battle/voice/special/%02d.wav", k);
    std::vector<int> vowels(shouts[k], shouts[k] + 3);
    // Shouts use longer 0.22 s syllables and a steeper 0.4 rise, alternate 250 Hz and 150 Hz, and
    // take the unhashed seeds 900..903.
    Save(ctx, path, Utterance(rate, k % 2 ? 150 : 250, vowels, 0.22, 0.4, 900 + k, 1.0), 8);
  }
}

void BattleSounds(GenContext& ctx) {
  for (const Effect& e : Effects()) {
    // Effects are made at 22050 Hz and saved at 16 bits; the voices use 11025 Hz and 8 bits.
    Wave w(22050, e.seconds);
    e.make(w);
    Save(ctx, std::string("battle/wav/") + e.file, w, 16);
  }
  Voices(ctx);
}

// A namespace-scope object built during static initialisation, passing this name and BattleSounds
// to GenRegister.
GenRegister gRegister("battle sounds", BattleSounds);

}  // namespace
}  // namespace bgen
