// Sound effects and the streamed background track.
//
// One audio device with the kit's own mixer. Without a device (no sound
// card, the dummy driver, KitOptions.noAudio, or the virtual clock of
// scripted runs) everything still "plays" silently and SoundIsPlaying
// follows each sound's length by the kit's clock.
#pragma once

// WAV (PCM 8/16 bits) or Ogg Vorbis through the file layer, with `copies`
// voices that can overlap. Handle, or -1.
int SoundLoad(const char* path, int copies = 3, int unused = -1);
enum : int { SOUND_PLAY_BACK = 1, SOUND_PLAY_LOOP = 3 };
// type 1 once, 3 loop (others: -1). restart 1 starts a free copy from the
// top, or the copy that has played longest when all play; restart 0 lets the
// copy used last go on from where it stopped.
int SoundPlay(int sound, int type, int restart = 1);
// Stops every copy (each keeps its place for a play without restart).
int SoundStop(int sound);
// 1 while any copy plays, 0 when none does, -1 for a bad handle.
int SoundIsPlaying(int sound);
int SoundDelete(int sound);
int SoundDeleteAll();
// 0..255: 0 silent, else 1000 x log10(v / 255) hundredths of a decibel.
int SoundSetVolume(int sound, int volume);
// -10000 (left) .. 0 (centre) .. 10000 (right): hundredths of a decibel
// taken off the other side.
int SoundSetPan(int sound, int pan);

// The Ogg BGM, streamed and looped (type 3) or played once (type 1). Stops
// the track before it, even when the new one cannot play (-1).
int TrackPlay(const char* path, int type = 3);
int TrackStop();
int TrackIsPlaying();
// As SoundSetVolume. The volume stays for the tracks that follow.
int TrackSetVolume(int volume);
