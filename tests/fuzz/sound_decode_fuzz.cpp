// Any bytes as a sound file: decoded whole, and opened as a stream and
// pulled from start to end and across a wrap. Nothing may read out of bounds
// or allocate without limit.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound_write.h"
#include "platform/src/sound_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  SoundPcm pcm;
  SoundDecodeSource(SoundSourceFromBytes(bytes).get(), &pcm);
  std::unique_ptr<OggStream> stream = OggStream::Open(SoundSourceFromBytes(bytes));
  if (stream) {
    int64_t frames = stream->Frames();
    int64_t sum = 0;
    // Sparse pulls reach the seeking paths as well as the sequential one.
    for (int64_t i = 0; i < frames && i < 200000; i += 1 + i / 8) sum += stream->Frame(i)[0];
    sum += stream->Frame(frames - 1)[0] + stream->Frame(0)[stream->Channels() - 1] +
           stream->Frame(frames)[0];
    (void)sum;
  }
  return 0;
}

// Small good files of every kind the readers take.
extern "C" void FuzzSeeds(std::vector<std::string>* seeds) {
  std::vector<int16_t> tone;
  for (int i = 0; i < 3000; i++) tone.push_back(static_cast<int16_t>(8000 * std::sin(i * 0.1)));
  std::string s;
  if (WavEncode(tone.data(), 3000, 1, 11025, 16, &s)) seeds->push_back(s);
  if (WavEncode(tone.data(), 1500, 2, 22050, 8, &s)) seeds->push_back(s);
  if (OggVorbisEncode(tone.data(), 3000, 1, 11025, 0.1f, &s)) seeds->push_back(s);
  if (OggVorbisEncode(tone.data(), 1500, 2, 22050, 0.1f, &s)) seeds->push_back(s);
}
