// WAV and Ogg Vorbis files: what loads, what it sounds like, and what must
// be refused without harm.

#include <cstring>

#include "tests/platform/sound_fixtures.h"

namespace {

using namespace sound_test;

// The low `bytes` bytes of v, least significant first; Le(0x1234, 2) gives 0x34 then 0x12.
std::string Le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; i++) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

// A RIFF chunk: the 4-byte id, a 32-bit size, the body, and a pad byte after an odd body. A
// declared value other than UINT32_MAX replaces the size field, so a test can write a size that
// disagrees with the body.
std::string Chunk(const char* id, const std::string& body, uint32_t declared = UINT32_MAX) {
  std::string s = std::string(id, 4) +
                  Le(declared == UINT32_MAX ? static_cast<uint32_t>(body.size()) : declared, 4) +
                  body;
  // The pad byte keeps the next chunk on an even offset and is not counted in the size.
  if (body.size() & 1) s.push_back('\0');
  return s;
}

// A WAVE format body with byte rate and block size derived from the rest. 16-bit mono at 22050 Hz
// gives 44100 bytes per second and a block of 2.
std::string Fmt(int tag, int channels, int rate, int bits) {
  return Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * channels * bits / 8, 4) +
         Le(channels * bits / 8, 2) + Le(bits, 2);
}

// The extensible header with the given sub-format (1 PCM, 3 float).
std::string FmtExtensible(int subFormat, int channels, int rate, int bits) {
  // Tag 0xFFFE with extension size 22, the valid bits, a channel mask chosen by channel count, and
  // the sub-format followed by the fixed remaining bytes of its identifier.
  return Fmt(0xFFFE, channels, rate, bits) + Le(22, 2) + Le(bits, 2) +
         Le(channels == 2 ? 3 : 4, 4) + Le(subFormat, 2) +
         std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
}

std::string Riff(const std::string& chunks, uint32_t declared = UINT32_MAX) {
  // By default the RIFF size is the chunks plus 4 for the "WAVE" tag that follows it.
  return "RIFF" +
         Le(declared == UINT32_MAX ? static_cast<uint32_t>(chunks.size() + 4) : declared, 4) +
         "WAVE" + chunks;
}

std::string PcmBytes(const std::vector<int16_t>& s) {
  std::string b;
  // Each sample goes through uint16_t so negative values keep their two's-complement bytes.
  for (int16_t v : s) b += Le(static_cast<uint16_t>(v), 2);
  return b;
}

// Offsets at which Ogg pages begin.
std::vector<size_t> PageStarts(const std::string& ogg) {
  std::vector<size_t> starts;
  // Every place where the page marker appears, in file order.
  for (size_t p = ogg.find("OggS"); p != std::string::npos; p = ogg.find("OggS", p + 1))
    starts.push_back(p);
  return starts;
}

using WavLoad = MixerTest;

// Every PCM layout plays back sample for sample at its own rate; mono feeds
// both sides, stereo keeps them apart, 8 bits keep the high byte.
TEST_F(WavLoad, EveryPcmLayoutPlaysBackExactly) {
  struct Case {
    int channels, bits;
  } cases[] = {{1, 8}, {2, 8}, {1, 16}, {2, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
    const int frames = 300;
    std::vector<int16_t> in = Noise(frames, c.channels);
    int h = Load("s.wav", Wav(in, c.channels, rate_, c.bits));
    ASSERT_NE(h, -1);
    ASSERT_EQ(SoundPlay(h, SOUND_PLAY_BACK, 1), 0);
    // 20 frames more than the sound, to check silence after it ends.
    std::vector<int16_t> out = Render(frames + 20);
    for (int i = 0; i < frames; i++) {
      for (int side = 0; side < 2; side++) {
        // Mono reads the same sample for both sides; stereo reads the interleaved sample of that
        // side.
        int16_t want = in[static_cast<size_t>(i) * c.channels + (c.channels == 2 ? side : 0)];
        // 8-bit playback keeps only the high byte, so 0x1234 is expected back as 0x1200, and -300
        // as -512.
        if (c.bits == 8) want = static_cast<int16_t>((want >> 8) * 256);
        ASSERT_EQ(out[2 * i + side], want) << "frame " << i << " side " << side;
      }
    }
    // Only the left side is checked after the end.
    for (int i = frames; i < frames + 20; i++)
      ASSERT_EQ(out[2 * i], 0) << "after the end, frame " << i;
    EXPECT_EQ(SoundIsPlaying(h), 0);
    SoundDelete(h);
  }
}

// Files other tools write: extra chunks, odd sizes, a wrong RIFF size, the
// extensible header, data before the format.
TEST_F(WavLoad, LayoutsOfOtherWritersLoad) {
  std::vector<int16_t> in = Noise(50, 1);
  std::string fmt = Chunk("fmt ", Fmt(1, 1, rate_, 16));
  std::string data = Chunk("data", PcmBytes(in));
  // Each case holds the same 50 samples in a layout another writer might produce. frames is how
  // long playback must last.
  struct Case {
    const char* what;
    std::string bytes;
    int frames;
  } cases[] = {
      {"odd-sized chunk before the data", Riff(fmt + Chunk("LIST", "abcde") + data), 50},
      {"format chunk with an extension size",
       Riff(Chunk("fmt ", Fmt(1, 1, rate_, 16) + Le(0, 2)) + data), 50},
      {"extensible PCM", Riff(Chunk("fmt ", FmtExtensible(1, 1, rate_, 16)) + data), 50},
      {"data before the format", Riff(data + fmt), 50},
      {"RIFF size 0", Riff(fmt + data, 0), 50},
      {"a last half frame", Riff(fmt + Chunk("data", PcmBytes(in) + "x")), 50},
      {"unknown chunk after the data runs past the end",
       Riff(fmt + data + "junk" + Le(1000, 4) + "ab"), 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int h = Load("w.wav", c.bytes);
    ASSERT_NE(h, -1);
    SoundPlay(h, SOUND_PLAY_BACK, 1);
    // Still playing after frames - 1 and stopped after one more, so the sound lasts exactly 50
    // frames. The stray "x" of a last half frame is dropped, and a junk chunk claiming 1000 bytes
    // past the end does not stop the load.
    std::vector<int16_t> out = Render(c.frames - 1);
    EXPECT_EQ(Channel(out, 0), std::vector<int16_t>(in.begin(), in.begin() + c.frames - 1));
    EXPECT_EQ(SoundIsPlaying(h), 1);
    Render(1);
    EXPECT_EQ(SoundIsPlaying(h), 0);
    SoundDelete(h);
  }
}

using OggLoad = MixerTest;

// A Vorbis file decodes to exactly its length, each channel to its own tone.
TEST_F(OggLoad, DecodesToItsLengthWithTheChannelsInPlace) {
  struct Case {
    int frames;
    std::vector<double> hz;
  } cases[] = {{12345, {440}}, {22050, {440, 1000}}};
  for (const Case& c : cases) {
    int channels = static_cast<int>(c.hz.size());
    SCOPED_TRACE(testing::Message() << channels << " channels");
    std::vector<int16_t> in = Tone(c.frames, rate_, c.hz);
    int h = Load("t.ogg", Ogg(in, channels, rate_));
    ASSERT_NE(h, -1);
    SoundPlay(h, SOUND_PLAY_BACK, 1);
    // The same exact-length check: playing after frames - 1 and stopped after one more.
    std::vector<int16_t> out = Render(c.frames - 1);
    EXPECT_EQ(SoundIsPlaying(h), 1);
    Render(1);
    EXPECT_EQ(SoundIsPlaying(h), 0);

    std::vector<int16_t> left, right;
    // left takes channel 0 and right the last channel, so mono compares both sides against the one
    // tone.
    for (int i = 0; i < c.frames - 1; i++) {
      left.push_back(in[static_cast<size_t>(i) * channels]);
      right.push_back(in[static_cast<size_t>(i) * channels + channels - 1]);
    }
    // Vorbis is lossy, so the check is correlation above 0.95 and RMS within 10% rather than equal
    // samples.
    EXPECT_GT(Correlation(Channel(out, 0), left), 0.95);
    EXPECT_GT(Correlation(Channel(out, 1), right), 0.95);
    EXPECT_NEAR(Rms(Channel(out, 0)) / Rms(left), 1.0, 0.1);
    if (channels == 2) {
      // The left side must not resemble the right's 1000 Hz tone, so the channels are neither
      // swapped nor mixed.
      EXPECT_LT(std::abs(Correlation(Channel(out, 0), right)), 0.2);
    }
    SoundDelete(h);
  }
}

// Missing, cut and damaged files give -1 (and nothing worse, under the
// sanitizers); the track refuses the damaged Ogg files too.
TEST_F(OggLoad, DamagedFilesGiveMinusOne) {
  // A four-second tone, long enough to fill several audio pages.
  std::vector<int16_t> tone = Tone(4 * rate_, rate_, {440});
  std::string wav = Wav(tone, 1, rate_);
  std::string ogg = Ogg(tone, 1, rate_);
  // Two header pages, then the audio: at least two audio pages, so that
  // one can go missing before the last.
  std::vector<size_t> pages = PageStarts(ogg);
  ASSERT_GE(pages.size(), 4u);
  // lastPage is where the final page starts; audioPage is where the page before it starts.
  size_t lastPage = pages.back(), audioPage = pages[pages.size() - 2];
  // XOR with 0x55 changes the byte whatever its value.
  auto flipped = [](std::string s, size_t at) {
    s[at] = static_cast<char>(s[at] ^ 0x55);
    return s;
  };
  std::string pcm = PcmBytes(Noise(40, 1));
  struct Case {
    const char* what;
    std::string bytes;
    bool isOgg;
  } cases[] = {
      {"empty file", "", false},
      {"RIFF alone", "RIFF", false},
      {"not a sound", "This is not a sound file at all, just text.", false},
      {"WAV cut in the data", wav.substr(0, wav.size() - 100), false},
      {"WAV cut in the header", wav.substr(0, 30), false},
      {"WAV without data", Riff(Chunk("fmt ", Fmt(1, 1, rate_, 16))), false},
      {"WAV without format", Riff(Chunk("data", pcm)), false},
      {"WAV with no frames", Riff(Chunk("fmt ", Fmt(1, 1, rate_, 16)) + Chunk("data", "")), false},
      {"WAV data size past the end",
       Riff(Chunk("fmt ", Fmt(1, 1, rate_, 16)) + Chunk("data", pcm, 0xFFFFFFF0)), false},
      {"WAV 24 bits", Riff(Chunk("fmt ", Fmt(1, 1, rate_, 24)) + Chunk("data", pcm)), false},
      {"WAV 3 channels", Riff(Chunk("fmt ", Fmt(1, 3, rate_, 16)) + Chunk("data", pcm)), false},
      {"WAV 0 channels", Riff(Chunk("fmt ", Fmt(1, 0, rate_, 16)) + Chunk("data", pcm)), false},
      {"WAV float samples", Riff(Chunk("fmt ", Fmt(3, 1, rate_, 32)) + Chunk("data", pcm)), false},
      {"WAV extensible float",
       Riff(Chunk("fmt ", FmtExtensible(3, 1, rate_, 32)) + Chunk("data", pcm)), false},
      {"WAV rate 0", Riff(Chunk("fmt ", Fmt(1, 1, 0, 16)) + Chunk("data", pcm)), false},
      {"WAV short format chunk",
       Riff(Chunk("fmt ", Fmt(1, 1, rate_, 16).substr(0, 10)) + Chunk("data", pcm)), false},
      {"Ogg of 100 bytes", ogg.substr(0, 100), true},
      {"Ogg cut in half", ogg.substr(0, ogg.size() / 2), true},
      {"Ogg without its last page", ogg.substr(0, lastPage), true},
      {"Ogg without its last byte", ogg.substr(0, ogg.size() - 1), true},
      {"Ogg with a damaged header page", flipped(ogg, 40), true},
      {"Ogg with a damaged last page", flipped(ogg, ogg.size() - 10), true},
      {"OggS and noise", "OggS" + pcm, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case is written as bad.snd, so the file name gives no hint of its format.
    dir_.Write("bad.snd", c.bytes);
    EXPECT_EQ(SoundLoad("bad.snd", 3, -1), -1);
    if (c.isOgg) {
      // The Ogg cases must be refused by the track as well, leaving nothing playing.
      EXPECT_EQ(TrackPlay("bad.snd", SOUND_PLAY_LOOP), -1);
      EXPECT_EQ(TrackIsPlaying(), 0);
    }
  }
  EXPECT_EQ(SoundLoad("missing.wav", 3, -1), -1);
  EXPECT_EQ(TrackPlay("missing.ogg", SOUND_PLAY_LOOP), -1);
  // A null path is refused by both calls.
  EXPECT_EQ(SoundLoad(nullptr, 3, -1), -1);
  EXPECT_EQ(TrackPlay(nullptr, SOUND_PLAY_LOOP), -1);
  // A page lost in the middle makes a whole sound incomplete.
  dir_.Write("hole.ogg", flipped(ogg, audioPage + 40));
  EXPECT_EQ(SoundLoad("hole.ogg", 3, -1), -1);
}

}  // namespace
