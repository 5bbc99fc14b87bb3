// Paths that the game builds from data cells (scripts, reference texts,
// pictures, voices) must stay inside the game folder: a cell is refused when
// it could climb out of the folder its pattern puts it in, or name another
// drive or the root.
#pragma once

// False for a cell holding "..", a ':' (a drive letter or a stream name) or
// a leading '\' or '/'. An empty cell is safe (it names nothing outside).
bool PathCellIsSafe(const char* cell);
// For a cell that names one file inside a folder the game chose (a scenario,
// a face, a voice suffix): not empty, safe as above, and without any '\' or
// '/' (looked for letter by letter, as '\' can be a second byte).
bool PathNameIsSafe(const char* name);
