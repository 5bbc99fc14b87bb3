// The smoke screen's sound check: a short tone every two seconds over a
// looping little tune, both made here so the check needs no data files.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "platform/sound_write.h"
#include "platform/src/kit_internal.h"
#include "platform/src/sound_internal.h"

namespace {

constexpr int kRate = 22050;
int gTone = -1;

// A sine note with a quick rise and a fall to silence, so that notes and
// the loop's wrap do not click.
void AddNote(std::vector<int16_t>* out, double hz, double seconds, double amplitude) {
  int frames = static_cast<int>(seconds * kRate);
  for (int i = 0; i < frames; i++) {
    double t = static_cast<double>(i) / frames;
    double envelope = std::min(1.0, t * 40) * (1 - t);
    out->push_back(
        static_cast<int16_t>(amplitude * envelope * std::sin(2 * M_PI * hz * i / kRate)));
  }
}

int MakeTone() {
  auto pcm = std::make_shared<SoundPcm>();
  pcm->channels = 1;
  pcm->rate = kRate;
  AddNote(&pcm->samples, 880, 0.25, 14000);
  return SoundAddPcm(std::move(pcm), 3);
}

void StartTune() {
  std::vector<int16_t> tune;
  for (double hz : {261.63, 329.63, 392.00, 523.25, 392.00, 329.63, 293.66, 246.94})
    AddNote(&tune, hz, 0.25, 9000);
  std::string ogg;
  if (!OggVorbisEncode(tune.data(), static_cast<int>(tune.size()), 1, kRate, 0.3f, &ogg)) return;
  TrackSetVolume(160);
  TrackStartStream(OggStream::Open(SoundSourceFromBytes(std::move(ogg))), SOUND_PLAY_LOOP);
}

}  // namespace

void SmokeScreenSound(int frame) {
  if (frame < 0) {
    TrackStop();
    SoundDelete(gTone);
    gTone = -1;
    return;
  }
  if (frame == 0) {
    gTone = MakeTone();
    StartTune();
  }
  if (frame % 120 == 0) SoundPlay(gTone, SOUND_PLAY_BACK, 1);
}
