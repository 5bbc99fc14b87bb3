// The sound mixer run by hand: no device and no clock, time moves only as
// frames are pulled. Tests use it to hear exactly what the game would play;
// everything of platform/sound.h works as usual meanwhile.
#pragma once

#include <cstdint>

// Takes the mixer over at `rate` frames a second (1000..192000). False
// while an audio device is playing, or for a bad rate.
bool SoundMixerManualStart(int rate);
// Mixes the next `frames` frames into out: 16-bit stereo, left then right.
void SoundMixerRender(int16_t* out, int frames);
// Deletes every sound and the track and hands the mixer back to the kit.
void SoundMixerManualEnd();

// The rate the mixer runs at now (device, clock or by hand).
int SoundMixerRate();
// True while a real audio device pulls from the mixer.
bool SoundMixerHasDevice();
