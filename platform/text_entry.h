// Modal line editors over a frozen copy of the screen, and the clipboard.
#pragma once

#include <string>

// Edits a line of at most maxBytes Shift-JIS bytes at (x, y) into buffer
// (which holds maxBytes + 1 bytes). 1 confirmed, 2 cancelled (only when
// cancelAllowed), -1 the window is closing. The buffer keeps its old text
// unless the entry was confirmed. The line starts empty: text typed before
// the editor opened is dropped.
int TextEntryString(int x, int y, int maxBytes, char* buffer, int cancelAllowed);
// The same, but the line starts with the text the buffer holds, the caret
// after it, as if it had been typed: for a caller whose letter keys open the
// editor, so that the letters that opened it (taken with InputTakeText in
// the frame they were typed) are the first of the line. Text typed before is
// dropped all the same.
int TextEntryStringFrom(int x, int y, int maxBytes, char* buffer, int cancelAllowed);
// Enters a number min..max at (x, y): the value when confirmed, max + 1 when
// cancelled, min - 1 when the window is closing.
int TextEntryNumber(int x, int y, int max, int min, int cancelAllowed);

// Plain text to the clipboard (Shift-JIS in, UTF-8 on the host). 0, or -1.
int ClipboardSetText(const char* text);
// The clipboard's text as Shift-JIS: its length in bytes, or -1 when it holds
// no text. The text is copied only when it fits with its terminator (length
// below size); otherwise the buffer is left unchanged.
int ClipboardGetText(char* buffer, int size);

// The clipboard's text as the host holds it (UTF-8), for callers that
// convert it themselves. 0, or -1 (no text, or the host refused).
int ClipboardSetUtf8(const char* utf8);
int ClipboardGetUtf8(std::string* utf8);
