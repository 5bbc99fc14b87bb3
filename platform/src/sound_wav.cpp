// RIFF WAVE files with PCM samples: the game's short sound effects.

#include <cstring>

#include "platform/src/sound_internal.h"

namespace {

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

struct WavFormat {
  int channels = 0;
  int rate = 0;
  int bits = 0;
};

bool ParseFormat(const uint8_t* p, uint32_t size, WavFormat* format) {
  if (size < 16) return false;
  uint16_t tag = Le16(p);
  // The extensible header names its real format in the first two bytes of
  // the sub-format GUID.
  if (tag == kFormatExtensible) {
    if (size < 40) return false;
    tag = Le16(p + 24);
  }
  if (tag != kFormatPcm) return false;
  format->channels = Le16(p + 2);
  uint32_t rate = Le32(p + 4);
  format->bits = Le16(p + 14);
  if (format->channels < 1 || format->channels > 2) return false;
  if (format->bits != 8 && format->bits != 16) return false;
  if (rate < static_cast<uint32_t>(kSoundMinRate) || rate > static_cast<uint32_t>(kSoundMaxRate))
    return false;
  format->rate = static_cast<int>(rate);
  return true;
}

}  // namespace

bool SoundDecodeWav(const uint8_t* data, size_t size, SoundPcm* out) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return false;
  WavFormat format;
  bool haveFormat = false;
  const uint8_t* samples = nullptr;
  size_t sampleBytes = 0;
  // The RIFF size is often wrong in files written by careless tools; the
  // chunks themselves say how far they go.
  size_t pos = 12;
  while (size - pos >= 8) {
    const uint8_t* chunk = data + pos;
    uint32_t chunkSize = Le32(chunk + 4);
    size_t left = size - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize > left || !ParseFormat(chunk + 8, chunkSize, &format)) return false;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (chunkSize > left) return false;  // cut short
      samples = chunk + 8;
      sampleBytes = chunkSize;
    }
    if (chunkSize > left) break;  // an unknown last chunk that runs past the end
    pos += 8 + static_cast<size_t>(chunkSize);
    if (chunkSize & 1) pos++;  // chunks keep even offsets
    if (pos > size) break;
  }
  if (!haveFormat || !samples) return false;

  size_t frameBytes = static_cast<size_t>(format.channels) * (format.bits / 8);
  size_t frames = sampleBytes / frameBytes;  // a last partial frame is dropped
  if (frames == 0 || frames * format.channels > static_cast<size_t>(kSoundMaxSamples)) return false;
  out->channels = format.channels;
  out->rate = format.rate;
  size_t count = frames * format.channels;
  out->samples.resize(count);
  if (format.bits == 8) {
    for (size_t i = 0; i < count; i++)
      out->samples[i] = static_cast<int16_t>((samples[i] - 128) * 256);
  } else {
    for (size_t i = 0; i < count; i++)
      out->samples[i] = static_cast<int16_t>(Le16(samples + 2 * i));
  }
  return true;
}
