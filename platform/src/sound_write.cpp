// WAV and Ogg Vorbis writers (libvorbisenc) for tests and data generators.

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cstdio>

#include "platform/sound_write.h"
#include "platform/src/sound_internal.h"

namespace {

// Writes the low byte first; with bytes 2, 0x12345678 becomes 0x78 0x34.
void PutLe(std::string* out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// These are the same channel and rate limits the decoders accept, so anything written here can be
// read back.
bool ValidInput(const int16_t* samples, int frames, int channels, int rate) {
  return samples && frames > 0 && (channels == 1 || channels == 2) && rate >= kSoundMinRate &&
         rate <= kSoundMaxRate;
}

// The fclose result is checked as well, because buffered data may fail to reach the file only when
// it closes.
bool WriteHostFile(const char* hostPath, const std::string& bytes) {
  if (!hostPath) return false;
  FILE* f = std::fopen(hostPath, "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

void AppendPage(const ogg_page& page, std::string* out) {
  out->append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  out->append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// The state of one libvorbisenc run, cleared in the right order.
struct VorbisEncoder {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  // This is set only after the dsp, block and stream are initialised, so the destructor clears
  // only what exists, in the reverse order of setup.
  bool dspReady = false;

  VorbisEncoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~VorbisEncoder() {
    if (dspReady) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }

  // Hands every finished packet to the stream and its full pages to out.
  void Drain(std::string* out) {
    // Each ready block is analysed and passed through bitrate management. pageout returns only
    // full pages, so a partial page stays in the stream until the final flush.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(page, out);
      }
    }
  }
};

}  // namespace

bool WavEncode(const int16_t* samples, int frames, int channels, int rate, int bits,
               std::string* out) {
  if (!out || !ValidInput(samples, frames, channels, rate) || (bits != 8 && bits != 16))
    return false;
  // For example, 1000 stereo frames at 16 bits give count 2000, dataBytes 4000 and blockAlign 4.
  uint32_t count = static_cast<uint32_t>(frames) * static_cast<uint32_t>(channels);
  uint32_t dataBytes = count * static_cast<uint32_t>(bits / 8);
  uint32_t blockAlign = static_cast<uint32_t>(channels * bits / 8);
  out->clear();
  out->append("RIFF");
  // 36 is "WAVE" (4), the fmt chunk with its header (8 + 16) and the data chunk header (8). The
  // pad byte counts here but not in the data size.
  PutLe(out, 36 + dataBytes + (dataBytes & 1), 4);
  out->append("WAVEfmt ");
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, static_cast<uint32_t>(channels), 2);
  PutLe(out, static_cast<uint32_t>(rate), 4);
  // The byte rate is rate times blockAlign; 22050 Hz mono at 16 bits gives 44100.
  PutLe(out, static_cast<uint32_t>(rate) * blockAlign, 4);
  PutLe(out, blockAlign, 2);
  PutLe(out, static_cast<uint32_t>(bits), 2);
  out->append("data");
  PutLe(out, dataBytes, 4);
  for (uint32_t i = 0; i < count; i++) {
    if (bits == 8) {
      // 8-bit WAV samples are unsigned, so the high byte is offset by 128: -32768 becomes 0 and
      // 32767 becomes 255. This is the reverse of the decoder's (s - 128) * 256.
      out->push_back(static_cast<char>((samples[i] >> 8) + 128));
    } else {
      PutLe(out, static_cast<uint16_t>(samples[i]), 2);
    }
  }
  // The pad byte keeps the chunk end at an even offset.
  if (dataBytes & 1) out->push_back('\0');
  return true;
}

bool WavWriteFile(const char* hostPath, const int16_t* samples, int frames, int channels, int rate,
                  int bits) {
  std::string bytes;
  return WavEncode(samples, frames, channels, rate, bits, &bytes) && WriteHostFile(hostPath, bytes);
}

bool OggVorbisEncode(const int16_t* samples, int frames, int channels, int rate, float quality,
                     std::string* out) {
  if (!out || !ValidInput(samples, frames, channels, rate)) return false;
  VorbisEncoder enc;
  // Failing here returns before dspReady is set, so the destructor clears only info and comment.
  if (vorbis_encode_init_vbr(&enc.info, channels, rate, quality) != 0) return false;
  if (vorbis_analysis_init(&enc.dsp, &enc.info) != 0) return false;
  vorbis_block_init(&enc.dsp, &enc.block);
  ogg_stream_init(&enc.stream, 1);  // a fixed serial number keeps the output the same
  enc.dspReady = true;

  out->clear();
  ogg_packet id, comments, codebooks;
  // Flushing after the three header packets makes the first audio packet start a fresh page.
  vorbis_analysis_headerout(&enc.dsp, &enc.comment, &id, &comments, &codebooks);
  ogg_stream_packetin(&enc.stream, &id);
  ogg_stream_packetin(&enc.stream, &comments);
  ogg_stream_packetin(&enc.stream, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&enc.stream, &page) != 0) AppendPage(page, out);

  constexpr int kChunk = 1024;
  // Frames are fed in chunks of at most 1024; 2500 frames go in as 1024, 1024 and 452.
  for (int done = 0; done < frames; done += kChunk) {
    int n = frames - done < kChunk ? frames - done : kChunk;
    float** buffer = vorbis_analysis_buffer(&enc.dsp, n);
    for (int i = 0; i < n; i++) {
      for (int c = 0; c < channels; c++) {
        // Interleaved samples are split into one float buffer per channel, scaled so that -32768
        // becomes -1.0.
        buffer[c][i] = samples[static_cast<size_t>(done + i) * channels + c] / 32768.0f;
      }
    }
    vorbis_analysis_wrote(&enc.dsp, n);
    enc.Drain(out);
  }
  // The final Drain and flush write out whatever partial page remains.
  vorbis_analysis_wrote(&enc.dsp, 0);  // the end: the last page carries the end-of-stream mark
  enc.Drain(out);
  while (ogg_stream_flush(&enc.stream, &page) != 0) AppendPage(page, out);
  return true;
}

bool OggVorbisWriteFile(const char* hostPath, const int16_t* samples, int frames, int channels,
                        int rate, float quality) {
  std::string bytes;
  return OggVorbisEncode(samples, frames, channels, rate, quality, &bytes) &&
         WriteHostFile(hostPath, bytes);
}
