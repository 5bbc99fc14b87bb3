// The editors' two modal entry boxes, opened over the button that was
// clicked (callers pass its rectangle) and drawn over the frozen screen.
#pragma once

// A number in [minimum, maximum] after the prompt, with the note
// right-aligned and the range below. A cancelled entry (Escape) or a window
// that closes during it gives back `current`, so the value being edited
// stays as it was. Returns only once every key, pad and mouse button is up,
// so the press that ended it does not act again behind it.
int InputNum(int x, int y, int width, int height, int minimum, int maximum, const char* prompt,
             const char* note, int current);

// A name between a fixed prefix and suffix: 1 when one was entered (result
// then holds prefix + name + suffix within size bytes), 0 when the entry was
// cancelled or the window closed (result unchanged). The room for the name
// must be 1 to 199 bytes; otherwise the call is reported and refused.
int InputStr(int x, int y, int width, int height, int size, char* result, const char* prefix,
             const char* suffix);
