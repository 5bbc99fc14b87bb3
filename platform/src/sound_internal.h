// What the sound files of platform/ tell each other: decoded sounds, the
// byte sources the decoders read, the track's stream decoder and the mixer.
// Not for game code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// --- decoded sounds ------------------------------------------------------------

// A sound decoded whole: interleaved 16-bit samples, 1 or 2 channels.
struct SoundPcm {
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;
  int64_t Frames() const {
    return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
  }
};

// What the readers accept. Rates outside this range are damage, not sound.
constexpr int kSoundMinRate = 1000;
constexpr int kSoundMaxRate = 192000;
// A damaged length field must not make us allocate gigabytes: nothing the
// game plays as a whole sound is anywhere near this many samples.
constexpr int64_t kSoundMaxSamples = int64_t{64} << 20;
// The mixer's rate while no device sets one (1/60 s is a whole 800 frames).
constexpr int kSoundClockedRate = 48000;

// --- byte sources ---------------------------------------------------------------

// Random-access bytes for the decoders: a file of the file layer or memory.
class SoundSource {
 public:
  virtual ~SoundSource() = default;
  // Bytes read (0 at the end), never more than `size`.
  virtual size_t Read(void* buffer, size_t size) = 0;
  // origin 0 start, 1 current, 2 end. 0, or -1 when the position is outside.
  virtual int Seek(int64_t offset, int origin) = 0;
  virtual int64_t Tell() = 0;
  virtual int64_t Size() = 0;
};

// A data file read through the file layer; null when it does not open.
std::unique_ptr<SoundSource> SoundSourceOpenFile(const char* gamePath);
// Bytes held in memory (owned by the source).
std::unique_ptr<SoundSource> SoundSourceFromBytes(std::string bytes);

// --- readers ----------------------------------------------------------------------

// RIFF WAVE with PCM 8 or 16 bits, mono or stereo. False for anything else,
// a truncated data chunk included.
bool SoundDecodeWav(const uint8_t* data, size_t size, SoundPcm* out);
// A whole Ogg Vorbis file. False when it is truncated (the last page must be
// whole and end the stream), has a damaged page, or is not Vorbis.
bool SoundDecodeOgg(SoundSource* source, SoundPcm* out);
// Either of the two, told apart by the first bytes.
bool SoundDecodeSource(SoundSource* source, SoundPcm* out);

// True when the source ends in a whole Ogg page, with a good checksum, that
// closes the stream: a cut file fails here even when vorbisfile would play
// what is left.
bool OggEndsCleanly(SoundSource* source);

// --- the track's decoder ------------------------------------------------------------

// An Ogg Vorbis file decoded a little at a time as the mixer asks for frames.
class OggStream {
 public:
  // Null when the file is not a whole, playable Ogg Vorbis file.
  static std::unique_ptr<OggStream> Open(std::unique_ptr<SoundSource> source);
  virtual ~OggStream() = default;
  virtual int Channels() const = 0;
  virtual int Rate() const = 0;
  virtual int64_t Frames() const = 0;
  // The samples of frame `index` (Channels() of them). Frames beyond what the
  // file really holds are silence. Cheapest when asked in increasing order.
  virtual const int16_t* Frame(int64_t index) = 0;
};

// --- the mixer (sound_mixer.cpp) ------------------------------------------------------

// Adds a decoded sound with `copies` voices. Handle, or -1.
int SoundAddPcm(std::shared_ptr<const SoundPcm> pcm, int copies);
// Starts the track from a stream (replacing any track). 0, or -1.
int TrackStartStream(std::unique_ptr<OggStream> stream, int type);

// How the mixer's time moves (sound_device.cpp chooses; tests take Manual).
enum class MixerClock {
  Clocked,  // no device: time follows TimeMicroseconds(), nothing is heard
  Device,   // an audio device pulls mixed frames from its own thread
  Manual,   // a test pulls frames by hand
};
// Hands the mixer a clock and a rate. Sounds and the track are kept.
void MixerSetClock(MixerClock clock, int rate);
MixerClock MixerGetClock();
// Mixes `frames` stereo frames into out (the device's callback and tests).
void MixerRender(int16_t* out, int frames);
