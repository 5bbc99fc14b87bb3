// Plain-text copy and paste for the editors, in Shift-JIS, over the host's
// clipboard (which holds UTF-8).
#pragma once

// 1 when the clipboard took the text, 0 (reported) when it refused it.
int ClipBoardCopy(const char* text);

// 1 when the clipboard's text was copied into buffer; 0 when there is no
// text or it is size bytes long or longer (reported, buffer unchanged).
// Characters with no Shift-JIS form are left out, with one report.
int ClipBoardPaste(char* buffer, int size);
