// The sample game folder's sounds: the three menu sounds as short WAV tones
// and two looping BGM tracks (the title's and the intermission's), a few
// bars of generated music, as Ogg Vorbis.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "data/gen/gamedata_gen.h"
#include "platform/sound_write.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// One note added into a mono or stereo buffer: a tone with a few harmonics,
// a quick attack and an exponential decay, so notes never click.
struct Note {
  double start, length;  // seconds
  double hz;
  double gain;           // 0..1
  double pan;            // -1 left .. 1 right (stereo buffers)
};

void AddNote(std::vector<float>& mix, int channels, const Note& n) {
  int first = static_cast<int>(n.start * kRate);
  int count = static_cast<int>(n.length * kRate);
  int frames = static_cast<int>(mix.size()) / channels;
  for (int i = 0; i < count && first + i < frames; i++) {
    double t = static_cast<double>(i) / kRate;
    double envelope = std::min(1.0, t / 0.005) * std::exp(-3.0 * t / n.length);
    double phase = 2 * kPi * n.hz * t;
    double v = n.gain * envelope * (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase)) / 1.4;
    if (channels == 1) {
      mix[first + i] += static_cast<float>(v);
    } else {
      mix[2 * (first + i)] += static_cast<float>(v * (1 - n.pan) / 2 * 1.4);
      mix[2 * (first + i) + 1] += static_cast<float>(v * (1 + n.pan) / 2 * 1.4);
    }
  }
}

std::vector<int16_t> ToPcm(const std::vector<float>& mix) {
  std::vector<int16_t> pcm;
  pcm.reserve(mix.size());
  for (float v : mix) {
    float c = v > 1 ? 1 : (v < -1 ? -1 : v);
    pcm.push_back(static_cast<int16_t>(std::lround(c * 30000)));
  }
  return pcm;
}

void WriteWav(GenContext& ctx, const char* rel, double seconds, const std::vector<Note>& notes) {
  std::vector<float> mix(static_cast<size_t>(seconds * kRate), 0.0f);
  for (const Note& n : notes) AddNote(mix, 1, n);
  std::vector<int16_t> pcm = ToPcm(mix);
  if (!WavWriteFile(GenOutPath(ctx, rel).c_str(), pcm.data(), static_cast<int>(pcm.size()), 1, kRate, 16)) {
    std::fprintf(stderr, "gamedata-gen: cannot write %s\n", rel);
    ctx.failures++;
  }
}

double Hz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Four bars in A minor (moved by transpose semitones): a melody over a bass
// line and held chords; the last bar leads back to the first, so the loop is
// seamless. A beat of 0.5 s is 120 beats a minute.
void WriteTheme(GenContext& ctx, const char* rel, int transpose, double beat) {
  const int bars = 4;
  std::vector<float> mix(static_cast<size_t>(bars * 4 * beat * kRate) * 2, 0.0f);
  const int melody[bars][8] = {{0, 3, 7, 3, 5, 3, 0, -2},
                               {-4, 0, 3, 0, 2, 0, -4, -5},
                               {-7, -4, 0, -4, -2, -4, -7, -9},
                               {-5, -2, 2, -2, 0, 2, 3, 5}};
  const int bass[bars] = {-24, -28, -31, -29};  // A, F, D, E
  for (int b = 0; b < bars; b++) {
    double barStart = b * 4 * beat;
    for (int k = 0; k < 8; k++) {
      AddNote(mix, 2, {barStart + k * beat / 2, beat * 0.9, Hz(melody[b][k] + transpose), 0.35, 0.3});
    }
    for (int k = 0; k < 4; k++) AddNote(mix, 2, {barStart + k * beat, beat, Hz(bass[b] + transpose), 0.3, -0.3});
    for (int s : {12, 15, 19}) AddNote(mix, 2, {barStart, 4 * beat, Hz(bass[b] + transpose + s), 0.08, 0});
  }
  std::vector<int16_t> pcm = ToPcm(mix);
  if (!OggVorbisWriteFile(GenOutPath(ctx, rel).c_str(), pcm.data(), static_cast<int>(pcm.size() / 2), 2, kRate,
                          0.3f)) {
    std::fprintf(stderr, "gamedata-gen: cannot write %s\n", rel);
    ctx.failures++;
  }
}

void SampleSounds(GenContext& ctx) {
  // Cursor move: one short high blip. Decide: a rising pair. Cancel: a falling pair.
  WriteWav(ctx, "system/wav/cursor1.wav", 0.08, {{0, 0.07, Hz(15), 0.6, 0}});
  WriteWav(ctx, "system/wav/cursor2.wav", 0.2, {{0, 0.08, Hz(12), 0.6, 0}, {0.07, 0.12, Hz(19), 0.6, 0}});
  WriteWav(ctx, "system/wav/cursor3.wav", 0.2, {{0, 0.08, Hz(7), 0.6, 0}, {0.07, 0.12, Hz(0), 0.6, 0}});
  WriteTheme(ctx, "bgm/theme01.ogg", 0, 0.5);
  WriteTheme(ctx, "bgm/bgm13.ogg", -5, 0.7);  // the intermission's, slower and lower
  WriteTheme(ctx, "bgm/bgm14.ogg", 2, 0.6);   // the tutorials', a little higher
}

GenRegister gRegister("sample sounds", SampleSounds);

}  // namespace
