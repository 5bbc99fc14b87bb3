// The converter of every scenario\book\*.sce script into a plain-text script
// book beside it: one line a page, "【speaker】" and what is said, the text
// codes of the message window gone.
#pragma once

// Converts every script of the folder, each reported when done. The title
// does not use the result.
int BookConvert();
// Converts one script; the book is the path with ".txt" for its last four
// characters. 1 when written, 0 (reported) when the script did not open or
// the book could not be written (an old book is kept then).
int BookConvertFile(const char* path);
