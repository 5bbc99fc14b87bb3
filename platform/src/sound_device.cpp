// The one SDL audio device, started and ended with the kit.
//
// Scripted runs and tests never open a device: under the virtual clock the
// mixer must move with the clock, not with a sound card. Neither does the
// dummy driver count as one; its thread would move the mixer on real time.
// In both cases, and when no device opens, the mixer keeps time by the
// clock and nothing is heard.

#include <SDL2/SDL.h>

#include <cstring>

#include "platform/script_driver.h"
#include "platform/sound.h"
#include "platform/src/kit_internal.h"
#include "platform/src/sound_internal.h"

namespace {

constexpr int kWantedRate = 48000;

SDL_AudioDeviceID gDevice = 0;
bool gAudioStarted = false;

void DeviceCallback(void*, Uint8* stream, int bytes) {
  MixerRender(reinterpret_cast<int16_t*>(stream), bytes / (2 * static_cast<int>(sizeof(int16_t))));
}

bool OpenDevice() {
  if (KitOptionsMutable().noAudio || Kit().virtualClock) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  gAudioStarted = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = kWantedRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = DeviceCallback;
  // The format and channels stay ours (SDL converts); the rate is the device's.
  gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (gDevice == 0) return false;
  if (have.freq < kSoundMinRate || have.freq > kSoundMaxRate) {
    SDL_CloseAudioDevice(gDevice);
    gDevice = 0;
    return false;
  }
  MixerSetClock(MixerClock::Device, have.freq);
  SDL_PauseAudioDevice(gDevice, 0);
  return true;
}

void CloseAudio() {
  // Closing waits for the device's thread, which may wait for the mixer's
  // lock: nothing of ours is held here.
  if (gDevice != 0) SDL_CloseAudioDevice(gDevice);
  gDevice = 0;
  if (gAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gAudioStarted = false;
}

}  // namespace

void SoundStartInternal() {
  MixerSetClock(MixerClock::Clocked, kSoundClockedRate);
  if (!OpenDevice()) CloseAudio();
}

void SoundEndInternal() {
  CloseAudio();
  TrackStop();
  SoundDeleteAll();
  MixerSetClock(MixerClock::Clocked, kSoundClockedRate);
}
