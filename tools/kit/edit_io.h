// What the editors ask of the player and of the host outside their own
// frames: the two line editors, the clipboard and the two dialogs, gathered
// in one record so that an editor's test can answer them from a script. It
// holds the real functions unless a test changed it.
#pragma once

#include <string>

struct EditIoTable {
  // The platform's line editors (platform/text_entry.h). The string's line
  // starts with the text the buffer holds (TextEntryStringFrom): callers
  // that want an empty line hand over an empty buffer.
  int (*textEntryString)(int x, int y, int maxBytes, char* buffer, int cancelAllowed);
  int (*textEntryNumber)(int x, int y, int max, int min, int cancelAllowed);
  // The host's clipboard text in UTF-8: 0, or -1 (refused, or no text).
  int (*clipboardWrite)(const char* utf8);
  int (*clipboardRead)(std::string* utf8);
  // The menu toolkit's dialogs (shell/ui/dialogs.h).
  int (*confirmDialog)(const char* text, int initialAnswer);
  void (*messageWindow)(const char* text);
};

extern EditIoTable EditIo;

// Every entry back to the real function.
void EditIoReset();
