// Placeholder line editors and clipboard. Replaced with the 2D layer.

#include "platform/text_entry.h"

int TextEntryString(int, int, int, char*, int cancelAllowed) { return cancelAllowed ? 2 : -1; }
int TextEntryNumber(int, int, int max, int min, int cancelAllowed) { return cancelAllowed ? max + 1 : min - 1; }
int ClipboardSetText(const char*) { return -1; }
int ClipboardGetText(char*, int) { return -1; }
