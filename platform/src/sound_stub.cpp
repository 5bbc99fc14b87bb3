// Placeholder for the audio device: the mixer runs on the clock alone.

#include "platform/src/kit_internal.h"

void SoundStartInternal() {}
void SoundEndInternal() {}
void SmokeScreenSound(int) {}
