// Background music and the three system sounds of the menus.
//
// One BGM track plays at a time. Asking again for the track that plays
// leaves it alone; another track, or BGM turned off, first fades the old one
// out, which blocks the caller for bgmVolume steps of 40 ms (the screen
// stands still meanwhile; a closed window ends it at once).
#pragma once

constexpr int BGM_NAME_SIZE = 200;
constexpr int SYSTEM_SOUND_COUNT = 21;

// System sound numbers.
enum : int { SSE_CURSOR = 1, SSE_DECIDE = 2, SSE_CANCEL = 3 };

// The path of the track now playing, empty when none.
extern char BgmName[BGM_NAME_SIZE];
// Sound handles by number, -1 not loaded.
extern int SystemSound[SYSTEM_SOUND_COUNT];

// Once at start-up: no track, every slot -1, then system\wav\cursor1.wav,
// cursor2.wav and cursor3.wav into slots 1, 2 and 3.
void SSELoad();
// Plays system sound n from its start at the sound-effect volume; a bad or
// unloaded number is reported and nothing plays.
void SSEPlay(int n);

// Starts the track at path (play type 1 once, 3 looped) at bgmVolume, unless
// it is the one playing. BGM off, an empty path or a closed window stop the
// BGM instead.
void PlayBgm(const char* path, int type);
// PlayBgm looped, the form the game uses.
void PlayBgmLoop(const char* path);
// Fades the playing track out, then StopBgmNow.
void StopBgm();
// Stops the track at once; no track is playing afterwards.
void StopBgmNow();
