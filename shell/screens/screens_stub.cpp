// Stand-ins until the save/load and settings screens are built: nothing is
// saved or loaded and the settings screens close at once.

#include "shell/screens/config_screen.h"
#include "shell/screens/save_load_screen.h"

int SaveFieldWrite(FILE*, const char*) { return 0; }
int ProtectLoad(int, char* buffer, int count) {
  if (buffer && count > 0) buffer[0] = '\0';
  return 0;
}
int SaveWrite(int, int) { return 0; }
int SaveRead(int, int) { return 0; }
int SaveSlotInfo(int, SaveSlotHeader* header) {
  if (header) header->loaded = 0;
  return 0;
}
void SaveSlotDisp(const SaveSlotHeader*, int, int, int) {}
int SaveLoadScreen(int) { return 0; }
int SaveScreen() { return SaveLoadScreen(0); }
int LoadScreen() { return SaveLoadScreen(1); }
void SampleSave() {}
void ConfigScreen() {}
void ConfigScreenInGame() {}
void MessageConfigScreen() {}
