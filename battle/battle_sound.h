// Battle sound effects (21 files at fixed numbers of a 121-slot table) and
// the pilots' voices (16 clips for each of 13 voice characters).
#pragma once

#include <cstdint>

constexpr int SE_SLOTS = 121;
constexpr int VOICE_CHARACTERS = 14;  // 1..13 used
constexpr int VOICE_CLIPS = 16;

extern int32_t SeTable[SE_SLOTS];
extern int32_t VoiceTable[VOICE_CHARACTERS][VOICE_CLIPS];

void SEInit();
void VoiceInit();
void SELoad();
void SEDelete();
void SEPlay(int senum);
// Only within 5000 of the active camera's eye.
void SEPlayPos(int senum, float x, float y, float z);
int VoiceLoad(int ch);
int VoiceDeleteAll();
int VoicePlay(int ch, int v);
int VoicePlayUnit(int unit, int v);
int VoiceIsPlaying(int ch);
