// Reading one data archive: a scrambled file in the DX format that stands
// for a data folder (its tree of files and folders, each file stored or
// packed as one LzBlock). The layout is in docs/archive_format.md.
//
// The game never calls these directly: the file layer (archive_layer.h)
// decides which archive stands for a path and calls them.
//
// Archives come from outside and may be damaged: every offset and size is
// checked against the header block, the file or the image before it is
// used, and a damaged archive fails to open or yields no entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/archive_key.h"
#include "platform/file.h"

struct ArchiveHeader {
  uint16_t signature;  // "DX"
  uint16_t version;    // 0..4
  uint32_t headBlockSize;
  uint32_t dataOffset;       // absolute offset of the data area
  uint32_t headBlockOffset;  // absolute offset of the header block
  uint32_t fileTableOffset;  // from the start of the header block
  uint32_t dirTableOffset;   // from the start of the header block
  uint32_t codePage;         // version 4; 0 below
};

constexpr uint16_t kArchiveSignature = 0x5844;  // "DX", little-endian
constexpr uint16_t kArchiveMaxVersion = 4;
constexpr uint32_t kArchiveNone = 0xFFFFFFFFu;  // packedSize of a stored file, parent of the root
constexpr uint32_t kArchiveDirAttribute = 0x10;

// One open archive. All zero while closed.
struct ArchiveContext {
  ArchiveHeader header;
  int32_t charSetClass;  // 1: code page 932, 2: 949, 3: 950, 4: 936, 0: other
  PlainFile* file;       // file mode: the archive file
  uint8_t* image;        // image mode: the whole archive, descrambled in place
  uint8_t* ownedBlock;   // file mode: the descrambled header block
  const uint8_t* block;  // the header block (owned or inside the image)
  uint64_t sourceSize;   // size of the archive file or image
  uint32_t currentDir;   // directory-table offset where relative lookups start
  char path[1024];       // the archive's game path, for the streams' own handles
  uint8_t key[kArchiveKeySize];
  uint32_t isOpen;
  uint32_t imageMode;
  uint32_t imageOwnedByCaller;
  uint32_t imageSize;
};

// Opens an archive file (a game path). keyString null or empty: no key.
// 0, or -1 when it cannot be opened or is not an archive.
int ArchiveOpenFile(ArchiveContext* context, const char* path, const char* keyString);
// Opens an archive held in memory; it is descrambled in place, and given
// back scrambled by ArchiveClose. On failure the image is left as it was.
int ArchiveOpenImage(ArchiveContext* context, uint8_t* image, size_t size, const char* keyString);
// Closes either kind and clears the context; a closed one is left alone.
int ArchiveClose(ArchiveContext* context);
// Image mode: the image; null otherwise.
uint8_t* ArchiveImageAddress(const ArchiveContext* context);
// Absolute offset and size of a file's stored bytes. 0 or -1.
int ArchiveEntryInfo(ArchiveContext* context, const char* path, uint64_t* position, uint64_t* size);

// --- lookup (paths relative to the root, backslashes or slashes) ---------------

// The lookup form of one path component.
struct SearchKey {
  uint8_t name[1024];  // upper-case, zero-padded to unitCount * 4 bytes
  uint16_t unitCount;
  uint16_t parity;
};
// Builds the key of the component at the start of text (up to its end or
// the first separator), for names of a character-set class. False when the
// component is too long to match anything. *used receives the bytes of the
// component.
bool SearchKeyMake(int charSetClass, const char* text, SearchKey* key, size_t* used);

// The header-block offset of a file's entry, or kArchiveNone when there is
// no such file (a folder's path also gives none).
uint32_t ArchiveFindEntry(ArchiveContext* context, const char* path);
// Moves the current folder. 0 or -1.
int ArchiveChangeDir(ArchiveContext* context, const char* path, bool restore);
// Moves into a sub-folder of the current folder. 0 or -1.
int ArchiveEnterDir(ArchiveContext* context, const SearchKey& key);

// The fields of a file entry as the reader uses them (checked at read).
struct ArchiveEntry {
  uint32_t nameOffset;
  uint32_t attributes;
  uint64_t creationTime, lastWriteTime;  // 100 ns since 1601-01-01 UTC
  uint32_t dataOffset;
  uint32_t dataSize;
  uint32_t packedSize;  // kArchiveNone when stored (always below version 2)
};
// Reads the entry at a header-block offset. False when it lies outside.
bool ArchiveReadEntry(const ArchiveContext* context, uint32_t entryOffset, ArchiveEntry* entry);

// --- one file inside an archive --------------------------------------------------

struct ArchiveStream {
  ArchiveContext* archive;
  uint32_t entry;  // header-block offset of its entry
  uint64_t start;  // absolute offset of its stored bytes
  uint32_t dataSize;
  uint8_t* decoded;  // the whole file when it is packed
  PlainFile* file;   // file mode: a handle of its own on the archive
  uint64_t filePos;  // where that handle stands
  uint32_t atEnd;
  uint32_t position;
};

int ArchiveStreamOpen(ArchiveStream* stream, ArchiveContext* context, const char* path);
// Bytes copied; 0 at the end (which the next end test then reports).
size_t ArchiveStreamRead(ArchiveStream* stream, void* buffer, size_t n);
// origin 1: from the position, 2: from the end, else from the start;
// clamped into 0..dataSize. Always 0.
int ArchiveStreamSeek(ArchiveStream* stream, int64_t offset, int origin);
int64_t ArchiveStreamTell(const ArchiveStream* stream);
int ArchiveStreamEof(const ArchiveStream* stream);  // -1 at the end, else 0
int ArchiveStreamClose(ArchiveStream* stream);

// --- folder searches -----------------------------------------------------------------

struct ArchiveFindState;
// The pattern's last component may hold '?' and '*'. Null when nothing
// matches.
ArchiveFindState* ArchiveFindFirst(ArchiveContext* context, const char* pattern,
                                   FileFindInfo* info);
int ArchiveFindNext(ArchiveFindState* state, FileFindInfo* info);  // 0, -1 when nothing more
int ArchiveFindClose(ArchiveFindState* state);

// 0 when the upper-case name matches the upper-case pattern, else -1. A '*'
// takes the name up to the first occurrence of the byte after it.
int WildcardMatch(const char* name, const char* pattern, int charSetClass);
// The character-set class of a code page: 1 for 932, 2 for 949, 3 for 950,
// 4 for 936, 0 for any other.
int32_t ArchiveCharSetClass(uint32_t codePage);
// Whether a byte starts a two-byte character in a character-set class.
bool ArchiveIsLeadByte(int charSetClass, uint8_t c);
// 100-nanosecond intervals since 1601 (UTC) as a local date and time.
void FileTimeToDate(uint64_t fileTime, uint32_t date[6]);
