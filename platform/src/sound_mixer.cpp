// The kit's own mixer: sound handles with their overlapping voices, the one
// background track, volume and pan, resampling to the output rate and
// clipping.
//
// One lock guards everything here: the device's thread mixes under it and
// every call of the game takes it. Without a device the mixer still keeps
// time: each call first moves every voice on by the frames of time that
// passed (TimeMicroseconds, virtual under the scripted driver), so a sound
// "ends" after its length just as if it had been heard.

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/kit.h"
#include "platform/sound.h"
#include "platform/sound_mixer.h"
#include "platform/src/sound_internal.h"

namespace {

constexpr int kMaxCopies = 16;
constexpr size_t kMaxSlots = 0x10000;
constexpr int kMixChunk = 2048;

// Positions count source frames in 32.32 fixed point.
struct Voice {
  bool playing = false;
  bool loop = false;
  uint64_t pos = 0;
  uint64_t serial = 0;  // when it last started: the oldest is taken over first
};

struct Gains {
  int volume = 255;
  int pan = 0;
  float left = 1, right = 1;  // volume and pan together
};

struct SoundSlot {
  bool used = false;
  uint16_t check = 0;  // changes with every load into the slot, so stale handles fail
  std::shared_ptr<const SoundPcm> pcm;
  std::vector<Voice> voices;
  Gains gains;
};

struct TrackSlot {
  std::unique_ptr<OggStream> stream;
  Voice voice;
  // Stays for the next track: a fade-out leaves it at 0, so the next track
  // cannot blare for a moment before the game sets its volume.
  Gains gains;
};

struct Mixer {
  std::mutex lock;
  MixerClock clock = MixerClock::Clocked;
  int rate = kSoundClockedRate;
  bool clockStarted = false;
  int64_t clockBaseUs = 0;
  int64_t clockFrames = 0;
  std::vector<SoundSlot> slots;
  uint64_t serial = 0;
  TrackSlot track;
  std::vector<float> acc;
};

Mixer& M() {
  static Mixer mixer;
  return mixer;
}

// 0 silent; else 1000 x log10(v / 255) hundredths of a decibel, in whole
// hundredths as the original device took them.
float VolumeGain(int volume) {
  if (volume <= 0) return 0.0f;
  if (volume >= 255) return 1.0f;
  int hundredths = static_cast<int>(1000.0 * std::log10(volume / 255.0));
  return static_cast<float>(std::pow(10.0, std::max(hundredths, -10000) / 2000.0));
}

// Pan attenuates the other side by |pan| hundredths of a decibel; the ends
// silence it.
void SetGains(Gains* g) {
  float v = VolumeGain(g->volume);
  float off = std::abs(g->pan) >= 10000
                  ? 0.0f
                  : static_cast<float>(std::pow(10.0, -std::abs(g->pan) / 2000.0));
  g->left = v * (g->pan > 0 ? off : 1.0f);
  g->right = v * (g->pan < 0 ? off : 1.0f);
}

uint64_t StepFor(int sourceRate, int outRate) {
  return (static_cast<uint64_t>(sourceRate) << 32) / outRate;
}

// Moves a voice on by n output frames without mixing: what Mix does to the
// position, in one step.
void SkipVoice(Voice* v, int64_t length, uint64_t step, int64_t n) {
  const uint64_t end = static_cast<uint64_t>(length) << 32;
  unsigned __int128 p =
      static_cast<unsigned __int128>(v->pos) + static_cast<unsigned __int128>(n) * step;
  if (p >= end) {
    if (!v->loop) {
      v->playing = false;
      v->pos = end;
      return;
    }
    p %= end;
  }
  v->pos = static_cast<uint64_t>(p);
}

// Mixes n frames of one voice into acc (stereo). `frame(i)` gives the
// samples of source frame i; between two frames the samples are
// interpolated linearly, and a loop's last frame blends into its first.
template <typename FrameAt>
void MixVoice(Voice* v, int64_t length, int channels, uint64_t step, const Gains& g,
              FrameAt&& frame, float* acc, int n) {
  if (g.left == 0.0f && g.right == 0.0f) {
    SkipVoice(v, length, step, n);
    return;
  }
  const uint64_t end = static_cast<uint64_t>(length) << 32;
  for (int i = 0; i < n; i++) {
    if (v->pos >= end) {
      if (!v->loop) {
        v->playing = false;
        return;
      }
      v->pos %= end;
    }
    int64_t index = static_cast<int64_t>(v->pos >> 32);
    uint32_t fraction = static_cast<uint32_t>(v->pos);
    const int16_t* a = frame(index);
    float l = a[0], r = a[channels - 1];
    if (fraction != 0) {
      int64_t next = index + 1 < length ? index + 1 : (v->loop ? 0 : index);
      const int16_t* b = frame(next);  // may move what `a` pointed at; its samples are read
      float t = fraction * (1.0f / 4294967296.0f);
      l += (b[0] - l) * t;
      r += (b[channels - 1] - r) * t;
    }
    acc[2 * i] += l * g.left;
    acc[2 * i + 1] += r * g.right;
    v->pos += step;
  }
  if (!v->loop && v->pos >= end) v->playing = false;
}

void MixAll(Mixer& m, float* acc, int n) {
  for (SoundSlot& s : m.slots) {
    if (!s.used) continue;
    const SoundPcm& pcm = *s.pcm;
    uint64_t step = StepFor(pcm.rate, m.rate);
    auto frame = [&pcm](int64_t i) { return pcm.samples.data() + i * pcm.channels; };
    for (Voice& v : s.voices) {
      if (v.playing) MixVoice(&v, pcm.Frames(), pcm.channels, step, s.gains, frame, acc, n);
    }
  }
  TrackSlot& t = m.track;
  if (t.stream && t.voice.playing) {
    OggStream* stream = t.stream.get();
    auto frame = [stream](int64_t i) { return stream->Frame(i); };
    MixVoice(&t.voice, stream->Frames(), stream->Channels(), StepFor(stream->Rate(), m.rate),
             t.gains, frame, acc, n);
  }
}

void SkipAll(Mixer& m, int64_t n) {
  for (SoundSlot& s : m.slots) {
    if (!s.used) continue;
    uint64_t step = StepFor(s.pcm->rate, m.rate);
    for (Voice& v : s.voices) {
      if (v.playing) SkipVoice(&v, s.pcm->Frames(), step, n);
    }
  }
  TrackSlot& t = m.track;
  if (t.stream && t.voice.playing)
    SkipVoice(&t.voice, t.stream->Frames(), StepFor(t.stream->Rate(), m.rate), n);
}

void Render(Mixer& m, int16_t* out, int frames) {
  m.acc.resize(2 * kMixChunk);
  while (frames > 0) {
    int n = std::min(frames, kMixChunk);
    std::fill(m.acc.begin(), m.acc.begin() + 2 * n, 0.0f);
    MixAll(m, m.acc.data(), n);
    for (int i = 0; i < 2 * n; i++) {
      float s = std::nearbyint(m.acc[i]);
      out[i] = static_cast<int16_t>(std::clamp(s, -32768.0f, 32767.0f));
    }
    out += 2 * n;
    frames -= n;
  }
}

// Without a device, brings the voices up to the present.
void CatchUp(Mixer& m) {
  if (m.clock != MixerClock::Clocked) return;
  int64_t now = TimeMicroseconds();
  if (!m.clockStarted) {
    m.clockStarted = true;
    m.clockBaseUs = now;
    m.clockFrames = 0;
    return;
  }
  int64_t due = (now - m.clockBaseUs) * m.rate / 1000000;
  if (due > m.clockFrames) {
    SkipAll(m, due - m.clockFrames);
    m.clockFrames = due;
  }
}

// The lock, with the voices brought up to the present.
std::unique_lock<std::mutex> Enter() {
  Mixer& m = M();
  std::unique_lock<std::mutex> held(m.lock);
  CatchUp(m);
  return held;
}

SoundSlot* SlotOf(int handle) {
  if (handle < 0) return nullptr;
  size_t index = static_cast<size_t>(handle) & 0xFFFF;
  auto& slots = M().slots;
  if (index >= slots.size() || !slots[index].used || slots[index].check != (handle >> 16))
    return nullptr;
  return &slots[index];
}

void StartVoice(Mixer& m, Voice* v, bool loop) {
  v->playing = true;
  v->loop = loop;
  v->pos = 0;
  v->serial = ++m.serial;
}

bool ValidPlayType(int type) { return type == SOUND_PLAY_BACK || type == SOUND_PLAY_LOOP; }

}  // namespace

// --- sounds ---------------------------------------------------------------------------

int SoundAddPcm(std::shared_ptr<const SoundPcm> pcm, int copies) {
  if (!pcm || pcm->Frames() <= 0 || pcm->channels < 1 || pcm->channels > 2 ||
      pcm->rate < kSoundMinRate || pcm->rate > kSoundMaxRate)
    return -1;
  copies = std::clamp(copies, 1, kMaxCopies);
  auto held = Enter();
  auto& slots = M().slots;
  size_t index = 0;
  while (index < slots.size() && slots[index].used) index++;
  if (index == slots.size()) {
    if (slots.size() >= kMaxSlots) return -1;
    slots.emplace_back();
  }
  SoundSlot& s = slots[index];
  s.used = true;
  s.check = static_cast<uint16_t>(s.check % 0x7FFF + 1);
  s.pcm = std::move(pcm);
  s.voices.assign(static_cast<size_t>(copies), Voice{});
  s.gains = Gains{};
  return static_cast<int>(s.check) << 16 | static_cast<int>(index);
}

int SoundPlay(int sound, int type, int restart) {
  auto held = Enter();
  SoundSlot* s = SlotOf(sound);
  if (!s || !ValidPlayType(type)) return -1;
  bool loop = type == SOUND_PLAY_LOOP;
  auto byAge = [](const Voice& a, const Voice& b) { return a.serial < b.serial; };
  if (restart) {
    // A free copy if there is one, else the one that has played longest.
    auto free =
        std::find_if(s->voices.begin(), s->voices.end(), [](const Voice& v) { return !v.playing; });
    Voice* v = free != s->voices.end()
                   ? &*free
                   : &*std::min_element(s->voices.begin(), s->voices.end(), byAge);
    StartVoice(M(), v, loop);
    return 0;
  }
  // Without restart the copy used last goes on from where it stopped.
  Voice* v = &*std::max_element(s->voices.begin(), s->voices.end(), byAge);
  v->loop = loop;
  if (!v->playing) {
    if ((v->pos >> 32) >= static_cast<uint64_t>(s->pcm->Frames())) v->pos = 0;
    v->playing = true;
    v->serial = ++M().serial;
  }
  return 0;
}

int SoundStop(int sound) {
  auto held = Enter();
  SoundSlot* s = SlotOf(sound);
  if (!s) return -1;
  for (Voice& v : s->voices) v.playing = false;
  return 0;
}

int SoundIsPlaying(int sound) {
  auto held = Enter();
  SoundSlot* s = SlotOf(sound);
  if (!s) return -1;
  return std::any_of(s->voices.begin(), s->voices.end(), [](const Voice& v) { return v.playing; })
             ? 1
             : 0;
}

int SoundDelete(int sound) {
  std::shared_ptr<const SoundPcm> gone;  // freed after the lock is let go
  auto held = Enter();
  SoundSlot* s = SlotOf(sound);
  if (!s) return -1;
  s->used = false;
  gone = std::move(s->pcm);
  s->voices.clear();
  held.unlock();
  return 0;
}

int SoundDeleteAll() {
  std::vector<std::shared_ptr<const SoundPcm>> gone;
  auto held = Enter();
  for (SoundSlot& s : M().slots) {
    if (!s.used) continue;
    s.used = false;
    gone.push_back(std::move(s.pcm));
    s.voices.clear();
  }
  held.unlock();
  return 0;
}

int SoundSetVolume(int sound, int volume) {
  auto held = Enter();
  SoundSlot* s = SlotOf(sound);
  if (!s) return -1;
  s->gains.volume = std::clamp(volume, 0, 255);
  SetGains(&s->gains);
  return 0;
}

int SoundSetPan(int sound, int pan) {
  auto held = Enter();
  SoundSlot* s = SlotOf(sound);
  if (!s) return -1;
  s->gains.pan = std::clamp(pan, -10000, 10000);
  SetGains(&s->gains);
  return 0;
}

// --- the track ----------------------------------------------------------------------------

int TrackStartStream(std::unique_ptr<OggStream> stream, int type) {
  if (!stream || !ValidPlayType(type)) return -1;
  auto held = Enter();
  TrackSlot& t = M().track;
  std::swap(t.stream, stream);
  StartVoice(M(), &t.voice, type == SOUND_PLAY_LOOP);
  held.unlock();
  return 0;  // the old stream goes with `stream`, outside the lock
}

int TrackStop() {
  std::unique_ptr<OggStream> gone;
  auto held = Enter();
  TrackSlot& t = M().track;
  gone = std::move(t.stream);
  t.voice = Voice{};
  held.unlock();
  return 0;
}

int TrackIsPlaying() {
  auto held = Enter();
  const TrackSlot& t = M().track;
  return t.stream && t.voice.playing ? 1 : 0;
}

int TrackSetVolume(int volume) {
  auto held = Enter();
  Gains& g = M().track.gains;
  g.volume = std::clamp(volume, 0, 255);
  SetGains(&g);
  return 0;
}

// --- clocks and rendering -------------------------------------------------------------------

void MixerSetClock(MixerClock clock, int rate) {
  Mixer& m = M();
  std::lock_guard<std::mutex> held(m.lock);
  m.clock = clock;
  m.rate = rate;
  // A clocked mixer counts from now; the kit's clock may just have been reset.
  m.clockStarted = clock == MixerClock::Clocked;
  m.clockBaseUs = m.clockStarted ? TimeMicroseconds() : 0;
  m.clockFrames = 0;
}

MixerClock MixerGetClock() {
  Mixer& m = M();
  std::lock_guard<std::mutex> held(m.lock);
  return m.clock;
}

void MixerRender(int16_t* out, int frames) {
  if (!out || frames <= 0) return;
  Mixer& m = M();
  std::lock_guard<std::mutex> held(m.lock);
  Render(m, out, frames);
}

bool SoundMixerManualStart(int rate) {
  if (rate < kSoundMinRate || rate > kSoundMaxRate || MixerGetClock() == MixerClock::Device)
    return false;
  MixerSetClock(MixerClock::Manual, rate);
  return true;
}

void SoundMixerRender(int16_t* out, int frames) { MixerRender(out, frames); }

void SoundMixerManualEnd() {
  TrackStop();
  SoundDeleteAll();
  MixerSetClock(MixerClock::Clocked, kSoundClockedRate);
}

int SoundMixerRate() {
  Mixer& m = M();
  std::lock_guard<std::mutex> held(m.lock);
  return m.rate;
}

bool SoundMixerHasDevice() { return MixerGetClock() == MixerClock::Device; }
