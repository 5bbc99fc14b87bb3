// The save slots of the game state and the 40-slot save/load screen.
#pragma once

#include <cstdio>

constexpr int SAVE_FIELD_COUNT = 713;

// One slot of the list, read from its file.
struct SaveSlotHeader {
  unsigned char loaded;  // 1 when the slot's file was read
  int step;
  int mission;
  int funds;
  int soldiers;
  int medals;
  int icons[10];  // pilot icons of the saved mission's members, -1 none
};

// One field: every character followed by a zero byte, then '@'. 1 done.
int SaveFieldWrite(FILE* file, const char* text);
// Reads one field into buffer (count bytes at most). 1 when it ended at '@'
// or the end of the file, 0 on an error.
int ProtectLoad(int handle, char* buffer, int count);
// 1 done, 0 when the slot could not be written or read.
int SaveWrite(int slot, int showMessage);
int SaveRead(int slot, int showMessage);
int SaveSlotInfo(int slot, SaveSlotHeader* header);
void SaveSlotDisp(const SaveSlotHeader* header, int slot, int x, int y);

// mode 0 saves, 1 loads; 1 when a slot was written or read.
int SaveLoadScreen(int mode);
int SaveScreen();
int LoadScreen();
// The authors' sample saves for every intermission and save step.
void SampleSave();
