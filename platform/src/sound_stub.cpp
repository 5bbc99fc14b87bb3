// Placeholder sound layer: nothing loads. Replaced by the mixer.

#include "platform/sound.h"
#include "platform/src/kit_internal.h"

int SoundLoad(const char*, int, int) { return -1; }
int SoundPlay(int, int, int) { return -1; }
int SoundStop(int) { return -1; }
int SoundIsPlaying(int) { return -1; }
int SoundDelete(int) { return -1; }
int SoundDeleteAll() { return 0; }
int SoundSetVolume(int, int) { return -1; }
int SoundSetPan(int, int) { return -1; }
int TrackPlay(const char*, int) { return -1; }
int TrackStop() { return 0; }
int TrackIsPlaying() { return 0; }
int TrackSetVolume(int) { return 0; }

void SoundStartInternal() {}
void SoundEndInternal() {}
void SmokeScreenSound(int) {}
