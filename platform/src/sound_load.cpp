// Sound files into the mixer: effects decoded whole, the track streamed.

#include <cstring>

#include "platform/file.h"
#include "platform/sound.h"
#include "platform/src/sound_internal.h"

namespace {
// A WAV file is read whole before it is parsed; nothing the game plays is
// near this size, and a damaged size field must not make us try.
constexpr int64_t kMaxWavBytes = kSoundMaxSamples * 2 + 4096;
}  // namespace

bool SoundDecodeSource(SoundSource* source, SoundPcm* out) {
  char magic[4];
  if (source->Read(magic, 4) != 4 || source->Seek(0, 0) != 0) return false;
  if (std::memcmp(magic, "OggS", 4) == 0) return SoundDecodeOgg(source, out);
  if (std::memcmp(magic, "RIFF", 4) != 0) return false;
  int64_t size = source->Size();
  if (size > kMaxWavBytes) return false;
  std::string bytes(static_cast<size_t>(size), '\0');
  if (source->Read(bytes.data(), bytes.size()) != bytes.size()) return false;
  return SoundDecodeWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
}

// The third argument is the original's buffer-size hint; a decoded sound
// needs none.
int SoundLoad(const char* path, int copies, int) {
  std::unique_ptr<SoundSource> source = SoundSourceOpenFile(path);
  if (!source) return -1;
  auto pcm = std::make_shared<SoundPcm>();
  if (!SoundDecodeSource(source.get(), pcm.get())) return -1;
  return SoundAddPcm(std::move(pcm), copies);
}

// The compressed file is read into memory through the file layer, and the
// mixer decodes from there as it plays: the device's thread never touches
// the file layer, which belongs to the game's thread.
int TrackPlay(const char* path, int type) {
  if (type != SOUND_PLAY_BACK && type != SOUND_PLAY_LOOP) return -1;
  TrackStop();
  std::string bytes;
  if (!path || !FileReadAll(path, &bytes)) return -1;
  std::unique_ptr<OggStream> stream = OggStream::Open(SoundSourceFromBytes(std::move(bytes)));
  if (!stream) return -1;
  return TrackStartStream(std::move(stream), type);
}
