// Sound effects and the streamed background track.
//
// One audio device with the kit's own mixer. Without a device everything
// still "plays" silently and SoundIsPlaying follows each sound's length.
#pragma once

// WAV (PCM 8/16 bits) or Ogg Vorbis through the file layer, with `copies`
// voices that can overlap. Handle, or -1.
int SoundLoad(const char* path, int copies = 3, int unused = -1);
enum : int { SOUND_PLAY_BACK = 1, SOUND_PLAY_LOOP = 3 };
// type 1 once, 3 loop. restart 1 plays from the start.
int SoundPlay(int sound, int type, int restart = 1);
int SoundStop(int sound);
// 1 while any copy plays, 0 when none does, -1 for a bad handle.
int SoundIsPlaying(int sound);
int SoundDelete(int sound);
int SoundDeleteAll();
// 0..255: 0 silent, else 1000 x log10(v / 255) hundredths of a decibel.
int SoundSetVolume(int sound, int volume);
// -10000 (left) .. 0 (centre) .. 10000 (right).
int SoundSetPan(int sound, int pan);

// The Ogg BGM, streamed and looped (type 3) or played once (type 1).
int TrackPlay(const char* path, int type = 3);
int TrackStop();
int TrackIsPlaying();
int TrackSetVolume(int volume);
