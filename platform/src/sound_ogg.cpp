// Ogg Vorbis through vorbisfile: whole sounds decoded at load, and the
// stream decoder that feeds the background track a little at a time.
//
// vorbisfile reads through our byte sources, so a file inside a data archive
// decodes like a plain one. PCM comes out 4096 bytes at a time as 16-bit
// signed little-endian samples.

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/src/sound_internal.h"

namespace {

constexpr int kReadBytes = 4096;
// The longest Ogg page: header, 255 lacing values, 255 segments of 255 bytes.
constexpr int64_t kMaxPageBytes = 27 + 255 + 255 * 255;

size_t SourceRead(void* ptr, size_t size, size_t count, void* source) {
  if (size == 0) return 0;
  return static_cast<SoundSource*>(source)->Read(ptr, size * count) / size;
}
int SourceSeek(void* source, ogg_int64_t offset, int whence) {
  return static_cast<SoundSource*>(source)->Seek(offset, whence);
}
long SourceTell(void* source) {
  return static_cast<long>(static_cast<SoundSource*>(source)->Tell());
}
// The source belongs to whoever opened it and closes with it.
int SourceClose(void*) { return 0; }

constexpr ov_callbacks kCallbacks = {SourceRead, SourceSeek, SourceClose, SourceTell};

int16_t SampleLe(const char* p) {
  return static_cast<int16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
}

// An open vorbisfile decoder with one format for all of its links.
class VorbisFile {
 public:
  ~VorbisFile() {
    if (open_) ov_clear(&vf_);
  }

  bool Open(SoundSource* source) {
    if (!OggEndsCleanly(source) || source->Seek(0, 0) != 0) return false;
    if (ov_open_callbacks(source, &vf_, nullptr, 0, kCallbacks) != 0) return false;
    open_ = true;
    // A chained file whose links differ in format cannot play as one sound.
    long links = ov_streams(&vf_);
    for (long i = 0; i < links; i++) {
      vorbis_info* info = ov_info(&vf_, static_cast<int>(i));
      if (!info || info->channels < 1 || info->channels > 2 || info->rate < kSoundMinRate ||
          info->rate > kSoundMaxRate)
        return false;
      if (i == 0) {
        channels_ = info->channels;
        rate_ = static_cast<int>(info->rate);
      } else if (info->channels != channels_ || info->rate != rate_) {
        return false;
      }
    }
    frames_ = ov_pcm_total(&vf_, -1);
    // The mixer counts positions in 32.32 fixed point; no real track is
    // anywhere near 2^31 frames (half a day).
    return channels_ > 0 && frames_ > 0 && frames_ < (int64_t{1} << 31);
  }

  // Appends the next block of decoded samples. Frames added; 0 at the end,
  // -1 for a hole or damage.
  int64_t ReadInto(std::vector<int16_t>* samples) {
    char buf[kReadBytes];
    int bitstream = 0;
    long n = ov_read(&vf_, buf, sizeof buf, 0, 2, 1, &bitstream);
    if (n <= 0) return n == 0 ? 0 : -1;
    long count = n / 2;
    count -= count % channels_;
    if (count == 0) return -1;  // less than a frame: not what a sound decoder gives
    for (long i = 0; i < count; i++) samples->push_back(SampleLe(buf + 2 * i));
    return count / channels_;
  }

  bool SeekFrame(int64_t frame) { return ov_pcm_seek(&vf_, frame) == 0; }

  int channels() const { return channels_; }
  int rate() const { return rate_; }
  int64_t frames() const { return frames_; }

 private:
  OggVorbis_File vf_{};
  bool open_ = false;
  int channels_ = 0;
  int rate_ = 0;
  int64_t frames_ = 0;
};

// The track's decoder. The first frames stay decoded, so that a loop's wrap
// (the last frame blends into frame 0) and its first moments after the wrap
// need no seek; the rest is decoded into a sliding window as the mixer moves.
class VorbisStream final : public OggStream {
 public:
  static constexpr int64_t kHeadFrames = 4096;
  static constexpr int64_t kWindowKeep = 4096;  // frames kept behind when the window slides
  static constexpr int64_t kWindowMax = 32768;
  static constexpr int64_t kDecodeReach = 65536;  // further ahead than this, seek instead

  explicit VorbisStream(std::unique_ptr<SoundSource> source) : source_(std::move(source)) {}

  bool Start() {
    if (!file_.Open(source_.get())) return false;
    dataEnd_ = file_.frames();
    while (static_cast<int64_t>(head_.size()) < kHeadFrames * Channels() &&
           decoderPos_ < dataEnd_) {
      if (!DecodeStep(&head_)) break;
    }
    headFrames_ = std::min<int64_t>(static_cast<int64_t>(head_.size()) / Channels(), dataEnd_);
    winBase_ = decoderPos_;
    return headFrames_ > 0;
  }

  int Channels() const override { return file_.channels(); }
  int Rate() const override { return file_.rate(); }
  int64_t Frames() const override { return file_.frames(); }

  const int16_t* Frame(int64_t index) override {
    if (index < 0 || index >= dataEnd_) return kZero;
    int c = Channels();
    if (index < headFrames_) return &head_[static_cast<size_t>(index * c)];
    if (index < winBase_ || index > WindowEnd() + kDecodeReach || decoderPos_ != WindowEnd()) {
      if (!file_.SeekFrame(index)) {
        dataEnd_ = index;  // nothing more can be had from this file
        return kZero;
      }
      window_.clear();
      winBase_ = decoderPos_ = index;
    }
    while (index >= WindowEnd()) {
      if (WindowEnd() - winBase_ > kWindowMax) {
        int64_t drop = WindowEnd() - winBase_ - kWindowKeep;
        window_.erase(window_.begin(), window_.begin() + static_cast<ptrdiff_t>(drop * c));
        winBase_ += drop;
      }
      if (!DecodeStep(&window_)) {
        // What the file does not deliver plays as silence up to its length.
        dataEnd_ = std::min(dataEnd_, WindowEnd());
        if (index >= dataEnd_) return kZero;
      }
    }
    return &window_[static_cast<size_t>((index - winBase_) * c)];
  }

 private:
  static constexpr int16_t kZero[2] = {0, 0};

  int64_t WindowEnd() const { return winBase_ + static_cast<int64_t>(window_.size()) / Channels(); }

  // One read of the decoder. False once it delivers nothing more; a hole in
  // the data is skipped (a damaged page costs a moment of the music, not the
  // rest of it).
  bool DecodeStep(std::vector<int16_t>* into) {
    for (int tries = 0; tries < 64; tries++) {
      int64_t n = file_.ReadInto(into);
      if (n > 0) {
        decoderPos_ += n;
        return true;
      }
      if (n == 0) return false;
    }
    return false;
  }

  std::unique_ptr<SoundSource> source_;
  VorbisFile file_;
  std::vector<int16_t> head_;
  int64_t headFrames_ = 0;
  std::vector<int16_t> window_;
  int64_t winBase_ = 0;
  int64_t decoderPos_ = 0;  // the frame the decoder delivers next
  int64_t dataEnd_ = 0;     // frames from here on are silence
};

}  // namespace

bool OggEndsCleanly(SoundSource* source) {
  int64_t size = source->Size();
  if (size < 27) return false;
  int64_t n = std::min(size, kMaxPageBytes);
  std::vector<unsigned char> tail(static_cast<size_t>(n));
  if (source->Seek(size - n, 0) != 0 || source->Read(tail.data(), tail.size()) != tail.size())
    return false;
  source->Seek(0, 0);
  // The last page is the one that ends exactly at the end of the file; a
  // capture pattern inside packet data fails the length or checksum test.
  for (int64_t p = n - 27; p >= 0; p--) {
    const unsigned char* h = tail.data() + p;
    if (std::memcmp(h, "OggS", 4) != 0 || h[4] != 0) continue;
    int64_t headerLen = 27 + h[26];
    if (p + headerLen > n) continue;
    int64_t bodyLen = 0;
    for (int i = 0; i < h[26]; i++) bodyLen += h[27 + i];
    if (p + headerLen + bodyLen != n) continue;
    std::vector<unsigned char> header(h, h + headerLen);
    ogg_page page{header.data(), static_cast<long>(headerLen),
                  const_cast<unsigned char*>(h + headerLen), static_cast<long>(bodyLen)};
    ogg_page_checksum_set(&page);
    if (std::memcmp(header.data() + 22, h + 22, 4) != 0) continue;
    return (h[5] & 0x04) != 0;  // end of stream
  }
  return false;
}

bool SoundDecodeOgg(SoundSource* source, SoundPcm* out) {
  VorbisFile file;
  if (!file.Open(source)) return false;
  int64_t total = file.frames() * file.channels();
  if (total > kSoundMaxSamples) return false;
  out->channels = file.channels();
  out->rate = file.rate();
  out->samples.clear();
  // A damaged length is found out by decoding, not by a huge allocation.
  out->samples.reserve(static_cast<size_t>(std::min<int64_t>(total, int64_t{1} << 20)));
  for (;;) {
    int64_t n = file.ReadInto(&out->samples);
    if (n < 0) return false;  // a hole: part of the sound is missing
    if (n == 0) break;
    if (static_cast<int64_t>(out->samples.size()) > total) return false;
  }
  return static_cast<int64_t>(out->samples.size()) == total;
}

std::unique_ptr<OggStream> OggStream::Open(std::unique_ptr<SoundSource> source) {
  if (!source) return nullptr;
  auto stream = std::make_unique<VorbisStream>(std::move(source));
  if (!stream->Start()) return nullptr;
  return stream;
}
