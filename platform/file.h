// The file layer: game paths, the twelve file-access operations every read
// goes through, the game's read functions, and the host calls beneath them.
//
// Game paths are Windows style: relative to the working folder, backslashes,
// Shift-JIS names, any letter case. GamePathToHost is the one place that
// turns them into host paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// --- game paths ------------------------------------------------------------

// Maps a game path to a host path: backslash to '/', CP932 to UTF-8, ".."
// resolved (never above the working folder for a relative path), and each
// component matched without regard to ASCII letter case against what exists.
// Components that do not exist (a file about to be written) keep their
// spelling. A host-absolute path (leading '/') is kept absolute.
// Returns false for a path that cannot be mapped (empty, a drive letter,
// or a ".." that would leave the working folder).
bool GamePathToHost(const char* gamePath, std::string* hostPath);

// --- the file-access table ---------------------------------------------------

struct FileFindInfo {
  char name[260];        // Shift-JIS
  uint32_t isDirectory;  // 0/1
  uint64_t size;
  uint32_t created[6];  // year, month, day, hour, minute, second (local)
  uint32_t lastWrite[6];
};

// Handles of the table are ints with the top four bits set (negative); 0 is a
// failed open. Search handles are ints, -1 when nothing matched.
struct FileAccessTable {
  int (*open)(const char* path, int readAhead, int flag, int async);
  int (*close)(int handle);
  int64_t (*tell)(int handle);
  int (*seek)(int handle, int64_t offset, int origin);  // origin 0 start, 1 current, 2 end
  int64_t (*read)(void* buffer, size_t elementSize, size_t count, int handle);
  int (*eof)(int handle);  // -1 at the end or bad handle, else 0
  int (*idle)(int handle);
  int (*changeDir)(const char* path);
  int (*getDir)(char* buffer256);
  int (*findFirst)(const char* pattern, FileFindInfo* info);
  int (*findNext)(int search, FileFindInfo* info);
  int (*findClose)(int search);
};

// The table in use. Until a layer is installed it holds the plain-file
// operations below.
const FileAccessTable& FileAccess();
// Replaces the table (null restores the plain-file one).
void FileAccessSet(const FileAccessTable* table);
// The plain-file operations, for a layer that stands on them.
const FileAccessTable& FileAccessPlain();

// A file layer that KitStart installs: start() runs first, then the table
// goes in; KitEnd restores the start folder, calls end() and puts the plain
// table back.
struct FileLayerHooks {
  const FileAccessTable* table;
  int (*start)();
  int (*end)();
};
void FileLayerRegister(const FileLayerHooks* hooks);

// --- the game's read functions (through the table) ---------------------------

// Opens a data file for reading. Handle, or 0 on failure.
int FileOpen(const char* path, int async = 0);
int FileClose(int handle);
// Reads one line into buffer (at most size - 1 bytes, zero-terminated). The
// line ends at CR LF or a lone LF, which are dropped; a two-byte character is
// never split. -1 when nothing was left to read, else 0.
int FileReadLine(char* buffer, int size, int handle);
// The next byte 0..255, or -1 at the end.
int FileReadChar(int handle);
// Reads up to size bytes; the number read, -1 for a bad handle.
int64_t FileRead(void* buffer, int64_t size, int handle);
// Non-zero once a read found the end of the file.
int FileAtEnd(int handle);
int64_t FileTell(int handle);
int FileSeek(int handle, int64_t offset, int origin = 0);
// Size of an open file (the position is kept).
int64_t FileSize(int handle);
// Reads a whole data file. False when it cannot be opened.
bool FileReadAll(const char* path, std::string* contents);

// --- plain files of the host (beneath the table) ------------------------------

struct PlainFile;
PlainFile* PlainFileOpen(const char* gamePath);  // read only; null on failure
int PlainFileClose(PlainFile* file);
int64_t PlainFileTell(PlainFile* file);
int PlainFileSeek(PlainFile* file, int64_t offset, int origin);
size_t PlainFileRead(void* buffer, size_t elementSize, size_t count, PlainFile* file);
int PlainFileEof(PlainFile* file);
int64_t PlainFileSize(PlainFile* file);

struct PlainFind;
// The pattern's last component may hold '?' and '*' (matched without regard
// to ASCII case). Null when nothing matches.
PlainFind* PlainFindFirst(const char* pattern, FileFindInfo* info);
int PlainFindNext(PlainFind* find, FileFindInfo* info);  // 0, or -1 at the end
int PlainFindClose(PlainFind* find);

// --- files the game writes, and folders -------------------------------------

// fopen on a game path ("w", "wb", "r", "rb", "a" ...). Null on failure.
FILE* GameFileOpen(const char* gamePath, const char* mode);
// Renames over an existing file in one step (the save files' last move).
int GameFileRename(const char* fromGamePath, const char* toGamePath);
int GameFileRemove(const char* gamePath);
bool GameFileExists(const char* gamePath);
// Creates one folder; 0 when it exists afterwards.
int GameMakeDir(const char* gamePath);

// Folder listing for the converters. Names are Shift-JIS.
struct GameDir;
struct GameDirEntry {
  char d_name[260];
};
GameDir* GameOpenDir(const char* gamePath);
GameDirEntry* GameReadDir(GameDir* dir);  // null at the end
int GameCloseDir(GameDir* dir);
