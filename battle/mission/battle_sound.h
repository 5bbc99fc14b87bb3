// Battle sound effects (21 files at fixed numbers of a 121-slot table) and
// the pilots' voices (16 clips for each of 13 voice characters).
#pragma once

#include <cstdint>

constexpr int SE_SLOTS = 121;
constexpr int VOICE_CHARACTERS = 14;  // 1..13 used
constexpr int VOICE_CLIPS = 16;

extern int32_t SeTable[SE_SLOTS];
extern int32_t VoiceTable[VOICE_CHARACTERS][VOICE_CLIPS];
// 1 once VoiceLoad has loaded the character's clips (whether or not clip 0
// was there); cleared by VoiceInit.
extern uint8_t VoiceLoaded[VOICE_CHARACTERS];

void SEInit();
void VoiceInit();
void SELoad();
void SEDelete();
void SEPlay(int senum);
// Only within 5000 of the active camera's eye.
void SEPlayPos(int senum, float x, float y, float z);
// Loads the 16 clips of a character once; 1, or 0 for a bad character.
int VoiceLoad(int ch);
int VoiceDeleteAll();
// Voice numbers 0, 2 and 13 pick at random among 0-1, 2-3 and 13-15. Stops
// the character's other clips first. 1 played, 0 not.
int VoicePlay(int ch, int v);
// The unit's pilot speaks: 1 played, 0 not (no pilot, bad unit, no clip).
int VoicePlayUnit(int unit, int v);
int VoiceIsPlaying(int ch);
