// The archive-aware file layer: the twelve file-access operations through
// which every read of the game goes. For each path it decides whether a data
// archive stands for one of the path's folders (status.vrx for status\) and
// then serves the file from that archive, or else from the plain file.
//
// Only folders below the game's working folder are considered, nearest to
// it first: an archive outside the game folder never takes over its reads.
// The candidate archive names are matched without regard to ASCII case. A
// path that does not lie below the working folder consults no archive and
// goes to the plain file layer as given: a host-absolute one (tests, tools)
// opens the plain file; a drive, a leading backslash or a ".." above the
// working folder opens nothing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file.h"

// --- settings (the game sets both right after KitStart) -------------------------

// 1 to 63 bytes: the extension of archive files; null, empty or longer:
// "DXA".
void ArchiveSetExtension(const char* extension);
// The key string archives opened from now on are descrambled with (its
// first twelve bytes); null: no key.
void ArchiveSetKey(const char* keyString);

// --- life cycle ------------------------------------------------------------------------

// Makes KitStart start the layer and install its table, and KitEnd end it.
void ArchiveFileLayerRegister();
// 0, or -1 when already started (or not started, for End). End closes every
// archive that no open file or search still uses.
int ArchivePathLayerStart();
int ArchivePathLayerEnd();
// The layer's twelve operations, as KitStart installs them.
const FileAccessTable& ArchivePathTable();

// --- the twelve operations ---------------------------------------------------------------

// Handle (the slot with the top four bits set, a negative int), 0 on failure.
int ArchivePathOpen(const char* path, int readAhead, int flag, int async);
int ArchivePathClose(int handle);
int64_t ArchivePathTell(int handle);
int ArchivePathSeek(int handle, int64_t offset, int origin);
int64_t ArchivePathRead(void* buffer, size_t elementSize, size_t count, int handle);
int ArchivePathEof(int handle);
int ArchivePathIdle(int handle);
int ArchivePathChangeDir(const char* path);
int ArchivePathGetDir(char* buffer256);
int ArchivePathFindFirst(const char* pattern, FileFindInfo* info);
int ArchivePathFindNext(int search, FileFindInfo* info);
int ArchivePathFindClose(int search);

// --- inner operations (exposed for tests) ------------------------------------------------

// Paths, full paths and archive paths hold at most this many bytes; longer
// ones are refused.
constexpr size_t kArchivePathMax = 255;

// The path relative to the working folder: components upper-cased (ASCII),
// "." dropped and ".." resolved, backslashes between them. -1 for a path
// that does not lie below the working folder (a drive, a leading
// separator, a ".." above it) or that is too long.
int PathMakeFull(const char* path, std::string* full);
// Finds the archive standing for one of the path's folders and takes a
// reference on it. 0 (with its slot and the path inside it), -1 when none.
int ArchiveLocate(const char* path, int* slot, std::string* archivePath, std::string* inside);
// Gives back a reference taken by ArchiveLocate. 0, or -1.
int ArchiveTableRelease(int slot);

// Open archives and open files of the layer.
int ArchiveTableCount();
int ArchivePathOpenCount();
// Lowers the table sizes (4096 archives, 32768 files) so that tests can
// fill them; 0 restores a default.
void ArchivePathLayerSetLimits(int archives, int files);
