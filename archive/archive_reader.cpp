// Opening an archive, looking up paths in it, and reading one file of it.

#include "archive/archive_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "archive/archive_internal.h"
#include "archive/lz.h"

namespace {

constexpr size_t kHeaderSizeOld = 24;  // versions 0 to 3
constexpr size_t kHeaderSizeV4 = 28;
// No LzBlock token makes more than 8195 bytes out of 3: a packed entry that
// claims more than this per block byte cannot decode, and its buffer is
// never taken.
constexpr uint64_t kLzMaxGrowth = 2732;

// Both backslash and slash end a path component, both here and in the writer's path splitting.
bool IsSeparator(uint8_t c) { return c == '\\' || c == '/'; }

// The header fields from its descrambled bytes (24 or 28 of them).
ArchiveHeader ParseHeader(const uint8_t* h) {
  // Fields are little-endian at fixed offsets from the descrambled start. The code page word
  // exists only from version 4, so older headers read it as 0 and get character-set class 0.
  ArchiveHeader a{};
  a.signature = ArchiveU16(h);
  a.version = ArchiveU16(h + 2);
  a.headBlockSize = ArchiveU32(h + 4);
  a.dataOffset = ArchiveU32(h + 8);
  a.headBlockOffset = ArchiveU32(h + 12);
  a.fileTableOffset = ArchiveU32(h + 16);
  a.dirTableOffset = ArchiveU32(h + 20);
  a.codePage = a.version >= 4 ? ArchiveU32(h + 24) : 0;
  return a;
}

size_t HeaderSize(uint16_t version) { return version >= 4 ? kHeaderSizeV4 : kHeaderSizeOld; }

// Tests the signature of the first bytes under the key, then under the
// fallback key; the key that reads "DX" is left in `key`.
bool PickKey(const uint8_t first[8], const char* keyString, uint8_t key[kArchiveKeySize]) {
  // Each attempt copies the raw bytes again, because scrambling works in place and the failed
  // first try would spoil the probe. Position 0 is used because these bytes open the archive.
  uint8_t probe[8];
  ArchiveKeyDerive(keyString, key);
  for (int attempt = 0; attempt < 2; attempt++) {
    std::memcpy(probe, first, sizeof probe);
    ArchiveScramble(probe, sizeof probe, key, 0);
    if (ArchiveU16(probe) == kArchiveSignature) return true;
    ArchiveKeyFallback(key);
  }
  return false;
}

// The limits every archive keeps, checked once at open: the header block
// inside the file, the data area's start inside the file, and the root
// folder's record inside the block.
bool HeaderFits(const ArchiveHeader& h, uint64_t sourceSize) {
  // The sums are taken in 64 bits so that a large offset plus size cannot wrap. For example,
  // 0xFFFFFFF0 + 0x20 would pass a 32-bit check.
  if (h.version > kArchiveMaxVersion) return false;
  if (static_cast<uint64_t>(h.headBlockOffset) + h.headBlockSize > sourceSize) return false;
  if (h.dataOffset > sourceSize) return false;
  // Only the table starts are checked here; each entry and folder record is checked against the
  // block again when it is read.
  if (h.fileTableOffset > h.headBlockSize) return false;
  if (static_cast<uint64_t>(h.dirTableOffset) + kArchiveDirRecordSize > h.headBlockSize)
    return false;
  return true;
}

bool KeyMatches(const ArchiveContext* c, const ArchiveEntry& e, const SearchKey& key) {
  // A name record holds a 16-bit unit count, a 16-bit parity sum, then unitCount * 4 upper-case
  // bytes. The two short fields are compared first so that most entries are rejected before the
  // memcmp.
  if (!ArchiveBlockHas(c, e.nameOffset, 4)) return false;
  const uint8_t* rec = c->block + e.nameOffset;
  if (ArchiveU16(rec) != key.unitCount || ArchiveU16(rec + 2) != key.parity) return false;
  size_t bytes = static_cast<size_t>(key.unitCount) * 4;
  if (!ArchiveBlockHas(c, static_cast<uint64_t>(e.nameOffset) + 4, bytes)) return false;
  return std::memcmp(rec + 4, key.name, bytes) == 0;
}

// The first entry of a folder matching the key, folders or files only.
uint32_t SearchDir(const ArchiveContext* c, uint32_t dirOffset, const SearchKey& key,
                   bool wantFolder) {
  // The search is a linear scan in table order and returns the first match. An entry that cannot
  // be read ends the search with no result rather than being skipped.
  ArchiveDir d;
  if (!ArchiveReadDir(c, dirOffset, &d)) return kArchiveNone;
  for (uint32_t i = 0; i < d.count; i++) {
    uint32_t at = ArchiveDirEntry(c, d, i);
    ArchiveEntry e;
    if (!ArchiveReadEntry(c, at, &e)) return kArchiveNone;
    // A file and a folder may share a name, so the attribute bit must agree as well as the key.
    bool isFolder = (e.attributes & kArchiveDirAttribute) != 0;
    if (isFolder == wantFolder && KeyMatches(c, e, key)) return at;
  }
  return kArchiveNone;
}

// Bytes up to the end of the text or the first separator; a lead byte
// keeps the byte after it, whatever that is.
size_t ComponentLength(int charSetClass, const char* text) {
  // A lead byte followed by the terminator is not paired, so the scan never runs past the end. A
  // lead byte followed by a separator swallows it, so that separator does not split the path.
  size_t i = 0;
  while (text[i] && !IsSeparator(static_cast<uint8_t>(text[i]))) {
    if (ArchiveIsLeadByte(charSetClass, static_cast<uint8_t>(text[i])) && text[i + 1]) i++;
    i++;
  }
  return i;
}

void CloseStreamParts(ArchiveStream* s) {
  // The stream's own handle and decoded buffer are released; the archive's handle is untouched.
  // Zeroing the stream makes a second close do nothing.
  std::free(s->decoded);
  if (s->file) PlainFileClose(s->file);
  std::memset(s, 0, sizeof *s);
}

}  // namespace

bool ArchiveReadDir(const ArchiveContext* c, uint32_t dirOffset, ArchiveDir* d) {
  // dirOffset is relative to the directory table. Offset 0 is the root, whose record HeaderFits
  // has already checked.
  uint64_t at = static_cast<uint64_t>(c->header.dirTableOffset) + dirOffset;
  if (!ArchiveBlockHas(c, at, kArchiveDirRecordSize)) return false;
  const uint8_t* p = c->block + at;
  d->parent = ArchiveU32(p + 4);
  d->count = ArchiveU32(p + 8);
  d->first = ArchiveU32(p + 12);
  // The folder's entries stand together in the file table; a run that
  // leaves the block makes the folder unreadable.
  uint64_t run = static_cast<uint64_t>(c->header.fileTableOffset) + d->first;
  // The product is formed in 64 bits, so a count near 2^32 cannot wrap into a small run that seems
  // to fit.
  return ArchiveBlockHas(c, run, static_cast<uint64_t>(d->count) * ArchiveEntrySize(c));
}

int32_t ArchiveCharSetClass(uint32_t codePage) {
  switch (codePage) {
    case 932: return 1;
    case 949: return 2;
    case 950: return 3;
    case 936: return 4;
    default: return 0;
  }
}

bool ArchiveIsLeadByte(int charSetClass, uint8_t c) {
  // Classes 2 to 4 treat every byte from 0x80 up as a lead byte. Class 1, and also class 0, use
  // the two ranges below.
  if (charSetClass >= 2 && charSetClass <= 4) return c >= 0x80;
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// --- open and close -------------------------------------------------------------

int ArchiveOpenFile(ArchiveContext* context, const char* path, const char* keyString) {
  // An open context is refused, so its file and block are never overwritten and lost.
  if (!context || context->isOpen || !path) return -1;
  size_t pathLen = std::strlen(path);
  // The path must fit with its terminator, because streams reopen the archive by this copy.
  if (pathLen >= sizeof context->path) return -1;
  PlainFile* file = PlainFileOpen(path);
  if (!file) return -1;

  // All work happens on a local copy that is stored into *context only on success, so a failure
  // leaves the caller's context closed.
  ArchiveContext c{};
  c.file = file;
  std::memcpy(c.path, path, pathLen + 1);
  int64_t size = PlainFileSize(file);
  uint8_t head[kHeaderSizeV4] = {};
  // Only 8 bytes are read at first. They are enough to pick the key and learn the version, which
  // then decides whether the header is 24 or 28 bytes.
  bool ok = size >= static_cast<int64_t>(kHeaderSizeOld) && PlainFileRead(head, 1, 8, file) == 8 &&
            PickKey(head, keyString, c.key);
  if (ok) {
    c.sourceSize = static_cast<uint64_t>(size);
    uint8_t first[8];
    std::memcpy(first, head, 8);
    ArchiveScramble(first, 8, c.key, 0);
    size_t rest = HeaderSize(ArchiveU16(first + 2)) - 8;
    // The version is tested before the rest is read, so that an unknown version never asks for a
    // header of unknown size.
    ok = ArchiveU16(first + 2) <= kArchiveMaxVersion &&
         PlainFileRead(head + 8, 1, rest, file) == rest;
    if (ok) {
      // head still holds the raw bytes, because first was a separate copy. The whole header is
      // therefore descrambled once, from position 0.
      ArchiveScramble(head, 8 + rest, c.key, 0);
      c.header = ParseHeader(head);
      ok = HeaderFits(c.header, c.sourceSize);
    }
  }
  if (ok) {
    // Below the file size (checked above), so a damaged size field cannot
    // ask for more memory than the file holds.
    c.ownedBlock =
        static_cast<uint8_t*>(std::malloc(c.header.headBlockSize ? c.header.headBlockSize : 1));
    ok = c.ownedBlock && PlainFileSeek(file, c.header.headBlockOffset, 0) == 0 &&
         PlainFileRead(c.ownedBlock, 1, c.header.headBlockSize, file) == c.header.headBlockSize;
  }
  if (!ok) {
    std::free(c.ownedBlock);
    PlainFileClose(file);
    return -1;
  }
  // The block is descrambled with its absolute file offset, so the key lines up exactly as it
  // would over the whole file.
  ArchiveScramble(c.ownedBlock, c.header.headBlockSize, c.key, c.header.headBlockOffset);
  c.block = c.ownedBlock;
  c.charSetClass = ArchiveCharSetClass(c.header.codePage);
  // currentDir 0 is the root's record, so relative lookups begin at the root.
  c.currentDir = 0;
  c.isOpen = 1;
  *context = c;
  return 0;
}

int ArchiveOpenImage(ArchiveContext* context, uint8_t* image, size_t size, const char* keyString) {
  // Images of 4 GiB or more are refused, because imageSize and every offset are 32-bit.
  if (!context || context->isOpen || !image || size < kHeaderSizeOld || size > 0xFFFFFFFFu)
    return -1;
  ArchiveContext c{};
  if (!PickKey(image, keyString, c.key)) return -1;
  // The header is judged on a copy, so that a refused image is never touched.
  uint8_t head[kHeaderSizeV4] = {};
  std::memcpy(head, image, 8);
  ArchiveScramble(head, 8, c.key, 0);
  // The size test runs again once the version is known, because a version 4 header needs 28 bytes
  // and not 24.
  size_t headerSize = HeaderSize(ArchiveU16(head + 2));
  if (size < headerSize) return -1;
  std::memcpy(head, image, headerSize);
  ArchiveScramble(head, headerSize, c.key, 0);
  c.header = ParseHeader(head);
  if (!HeaderFits(c.header, size)) return -1;

  // The whole image is descrambled from position 0. This matches file mode, where the block is
  // descrambled at its own offset.
  ArchiveScramble(image, size, c.key, 0);
  c.image = image;
  c.block = image + c.header.headBlockOffset;
  c.sourceSize = size;
  c.charSetClass = ArchiveCharSetClass(c.header.codePage);
  c.isOpen = 1;
  c.imageMode = 1;
  c.imageOwnedByCaller = 1;
  c.imageSize = static_cast<uint32_t>(size);
  *context = c;
  return 0;
}

int ArchiveClose(ArchiveContext* context) {
  if (!context || !context->isOpen) return 0;
  if (context->imageMode) {
    // Applying the same scramble again, as at open, returns the image to its stored form before
    // the context is cleared.
    ArchiveScramble(context->image, context->imageSize, context->key, 0);
  } else {
    PlainFileClose(context->file);
    std::free(context->ownedBlock);
  }
  std::memset(context, 0, sizeof *context);
  return 0;
}

uint8_t* ArchiveImageAddress(const ArchiveContext* context) {
  return context && context->isOpen && context->imageMode ? context->image : nullptr;
}

int ArchiveEntryInfo(ArchiveContext* context, const char* path, uint64_t* position,
                     uint64_t* size) {
  if (!context || !context->isOpen) return -1;
  uint32_t at = ArchiveFindEntry(context, path);
  ArchiveEntry e;
  if (at == kArchiveNone || !ArchiveReadEntry(context, at, &e)) return -1;
  // The position is absolute in the archive. The size is the entry's dataSize field.
  if (position) *position = static_cast<uint64_t>(context->header.dataOffset) + e.dataOffset;
  if (size) *size = e.dataSize;
  return 0;
}

// --- lookup -------------------------------------------------------------------------

bool ArchiveReadEntry(const ArchiveContext* c, uint32_t entryOffset, ArchiveEntry* e) {
  // entryOffset is relative to the block start. Bytes 16 to 23, which the writer fills with the
  // last access time, are not read.
  if (!c || !c->isOpen || !ArchiveBlockHas(c, entryOffset, ArchiveEntrySize(c))) return false;
  const uint8_t* p = c->block + entryOffset;
  e->nameOffset = ArchiveU32(p);
  e->attributes = ArchiveU32(p + 4);
  e->creationTime = ArchiveU64(p + 8);
  e->lastWriteTime = ArchiveU64(p + 24);
  e->dataOffset = ArchiveU32(p + 32);
  e->dataSize = ArchiveU32(p + 36);
  // Entries below version 2 are 40 bytes and have no packed-size word, so such files always count
  // as stored.
  e->packedSize = c->header.version >= 2 ? ArchiveU32(p + 40) : kArchiveNone;
  return true;
}

bool SearchKeyMake(int charSetClass, const char* text, SearchKey* key, size_t* used) {
  size_t n = ComponentLength(charSetClass, text);
  if (used) *used = n;
  // The limit keeps the name and its zero padding inside the 1024-byte buffer. With n = 1020, n +
  // 4 = 1024 still fits.
  if (n + 4 > sizeof key->name) return false;
  uint16_t parity = 0;
  for (size_t i = 0; i < n; i++) {
    uint8_t b = static_cast<uint8_t>(text[i]);
    // A lead byte in the last position has no partner inside the component, so it is handled as a
    // single byte.
    if (ArchiveIsLeadByte(charSetClass, b) && i + 1 < n) {
      key->name[i] = b;
      key->name[i + 1] = static_cast<uint8_t>(text[i + 1]);
      parity = static_cast<uint16_t>(parity + b + static_cast<uint8_t>(text[i + 1]));
      i++;
      continue;
    }
    // Only single-byte ASCII letters are upper-cased; both bytes of a two-byte character are kept
    // as they are.
    if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
    key->name[i] = b;
    parity = static_cast<uint16_t>(parity + b);
  }
  // The count rounds n + 1 up to whole 4-byte units, so at least one zero byte always follows the
  // name. For example, "ab" gives n = 2, unitCount 1, the bytes "AB\0\0" and parity 65 + 66 = 131,
  // while n = 4 gives two units with four zero bytes.
  key->unitCount = static_cast<uint16_t>((n + 4) / 4);
  std::memset(key->name + n, 0, key->unitCount * 4u - n);
  key->parity = parity;
  return true;
}

int ArchiveEnterDir(ArchiveContext* context, const SearchKey& key) {
  uint32_t at = SearchDir(context, context->currentDir, key, true);
  ArchiveEntry e;
  ArchiveDir d;
  // The sub-folder's own record is read before moving, so currentDir only ever names a record that
  // can be read. For a folder, dataOffset holds its directory-table offset.
  if (at == kArchiveNone || !ArchiveReadEntry(context, at, &e) ||
      !ArchiveReadDir(context, e.dataOffset, &d))
    return -1;
  context->currentDir = e.dataOffset;
  return 0;
}

int ArchiveChangeDir(ArchiveContext* context, const char* path, bool restore) {
  if (!context || !context->isOpen || !path) return -1;
  // These special forms apply only when they are the whole path. A ".." inside a longer path is
  // looked up as an ordinary folder name.
  if (std::strcmp(path, ".") == 0) return 0;
  if (IsSeparator(static_cast<uint8_t>(path[0])) && path[1] == '\0') {
    context->currentDir = 0;
    return 0;
  }
  if (std::strcmp(path, "..") == 0) {
    ArchiveDir d, parent;
    // The root's parent is kArchiveNone, so ".." at the root fails and the current folder stays
    // where it is.
    if (!ArchiveReadDir(context, context->currentDir, &d) || d.parent == kArchiveNone ||
        !ArchiveReadDir(context, d.parent, &parent))
      return -1;
    context->currentDir = d.parent;
    return 0;
  }
  const uint32_t start = context->currentDir;
  for (const char* p = path;;) {
    SearchKey key;
    size_t used;
    // A leading or doubled separator restarts from the root.
    if (IsSeparator(static_cast<uint8_t>(*p))) {
      context->currentDir = 0;  // an empty component: from the root
      used = 0;
    } else if (!SearchKeyMake(context->charSetClass, p, &key, &used) ||
               ArchiveEnterDir(context, key) != 0) {
      // When restore is false, a failure leaves the current folder at the last component that was
      // entered.
      if (restore) context->currentDir = start;
      return -1;
    }
    p += used;
    if (*p == '\0') return 0;
    p++;  // the separator
    // A trailing separator is accepted, so "a\b\" ends in folder b.
    if (*p == '\0') return 0;
  }
}

uint32_t ArchiveFindEntry(ArchiveContext* context, const char* path) {
  if (!context || !context->isOpen || !path) return kArchiveNone;
  // Folder components move currentDir while the path is walked. The saved value is put back at the
  // end, so a lookup never changes the current folder.
  const uint32_t saved = context->currentDir;
  uint32_t result = kArchiveNone;
  for (const char* p = path;;) {
    size_t n = ComponentLength(context->charSetClass, p);
    SearchKey key;
    // Only the last component is searched among files, so a folder's path yields kArchiveNone.
    if (p[n] == '\0') {
      if (SearchKeyMake(context->charSetClass, p, &key, nullptr))
        result = SearchDir(context, context->currentDir, key, false);
      break;
    }
    // An empty component, from a leading or doubled separator, restarts from the root.
    if (n == 0) {
      context->currentDir = 0;
    } else if (!SearchKeyMake(context->charSetClass, p, &key, nullptr) ||
               ArchiveEnterDir(context, key) != 0) {
      break;
    }
    p += n + 1;
  }
  context->currentDir = saved;
  return result;
}

// --- one file inside an archive --------------------------------------------------

int ArchiveStreamOpen(ArchiveStream* stream, ArchiveContext* context, const char* path) {
  if (!stream || !context || !context->isOpen) return -1;
  uint32_t at = ArchiveFindEntry(context, path);
  ArchiveEntry e;
  if (at == kArchiveNone || !ArchiveReadEntry(context, at, &e)) return -1;
  ArchiveStream s{};
  s.archive = context;
  s.entry = at;
  s.start = static_cast<uint64_t>(context->header.dataOffset) + e.dataOffset;
  s.dataSize = e.dataSize;
  const bool packed = e.packedSize != kArchiveNone;
  const uint64_t stored = packed ? e.packedSize : e.dataSize;
  // The subtraction is safe because start has already been checked to be within sourceSize, and no
  // sum can wrap.
  if (s.start > context->sourceSize || stored > context->sourceSize - s.start) return -1;
  if (packed &&
      (e.packedSize < kLzHeaderSize || e.dataSize > (e.packedSize - kLzHeaderSize) * kLzMaxGrowth))
    return -1;

  if (!context->imageMode) {
    // Each stream has its own handle on the archive's path, so the seek positions of separate
    // streams never disturb each other.
    s.file = PlainFileOpen(context->path);
    if (!s.file) return -1;
    s.filePos = 0;
  }
  if (packed) {
    // A packed file is decoded in full here, so later reads are only copies from this buffer.
    s.decoded = static_cast<uint8_t*>(std::malloc(e.dataSize ? e.dataSize : 1));
    bool ok = s.decoded != nullptr;
    if (ok && context->imageMode) {
      const uint8_t* blk = context->image + s.start;
      // The decoded size that the LZ header declares must equal the entry's dataSize. This keeps
      // the buffer exactly as large as what LzDecode writes.
      ok = LzDecodedSize(blk, e.packedSize) == e.dataSize &&
           LzDecode(blk, e.packedSize, s.decoded, e.dataSize) >= 0;
    } else if (ok) {
      uint8_t* blk = static_cast<uint8_t*>(std::malloc(e.packedSize));
      ok = blk && PlainFileSeek(s.file, static_cast<int64_t>(s.start), 0) == 0 &&
           PlainFileRead(blk, 1, e.packedSize, s.file) == e.packedSize;
      if (ok) {
        // The packed bytes are descrambled with their absolute offset s.start, so the key matches
        // their place in the file.
        ArchiveScramble(blk, e.packedSize, context->key, s.start);
        ok = LzDecodedSize(blk, e.packedSize) == e.dataSize &&
             LzDecode(blk, e.packedSize, s.decoded, e.dataSize) >= 0;
      }
      std::free(blk);
      // The handle now stands after the packed bytes; recording this lets a later seek be skipped
      // when the handle is already in place.
      s.filePos = s.start + e.packedSize;
    }
    if (!ok) {
      CloseStreamParts(&s);
      return -1;
    }
  }
  *stream = s;
  return 0;
}

size_t ArchiveStreamRead(ArchiveStream* stream, void* buffer, size_t n) {
  if (!stream || !stream->archive || stream->atEnd) return 0;
  // The end flag is raised only when a read is tried at the end, not when the last bytes are
  // taken.
  if (stream->position >= stream->dataSize) {
    stream->atEnd = 1;
    return 0;
  }
  // The request is clamped to the bytes left. For example, with dataSize 10, position 8 and n 5,
  // it returns 2.
  n = std::min<size_t>(n, stream->dataSize - stream->position);
  if (n == 0) return 0;
  const ArchiveContext* a = stream->archive;
  if (stream->decoded) {
    std::memcpy(buffer, stream->decoded + stream->position, n);
  } else if (a->imageMode) {
    std::memcpy(buffer, a->image + stream->start + stream->position, n);
  } else {
    uint64_t at = stream->start + stream->position;
    // Sequential reads find the handle already in place and skip the seek.
    if (stream->filePos != at) {
      if (PlainFileSeek(stream->file, static_cast<int64_t>(at), 0) != 0) return 0;
      stream->filePos = at;
    }
    n = PlainFileRead(buffer, 1, n, stream->file);
    stream->filePos += n;
    if (n == 0) {
      // The archive file shrank under us: no byte is left to give.
      stream->atEnd = 1;
      return 0;
    }
    // Bytes read from the file are descrambled at their absolute offset at.
    ArchiveScramble(static_cast<uint8_t*>(buffer), n, a->key, at);
  }
  stream->atEnd = 0;
  // The cast cannot lose bits, because the position stays at most dataSize, which is 32-bit.
  stream->position += static_cast<uint32_t>(n);
  return n;
}

int ArchiveStreamSeek(ArchiveStream* stream, int64_t offset, int origin) {
  if (!stream) return 0;
  const int64_t size = stream->dataSize;
  // For example, with dataSize 100, origin 2 and offset -10 the target is 90; with origin 0 and
  // offset -200 the target is clamped to 0.
  const int64_t base = origin == 1 ? stream->position : origin == 2 ? size : 0;
  // base and size are below 2^32: an offset beyond +-2^33 lands on an end.
  int64_t target = offset > (int64_t{1} << 33)    ? size
                   : offset < -(int64_t{1} << 33) ? 0
                                                  : base + offset;
  if (target > size) target = size;
  if (target < 0) target = 0;
  stream->position = static_cast<uint32_t>(target);
  // A seek always clears the end flag, even when it lands at the end, so only the next read sets
  // it again.
  stream->atEnd = 0;
  return 0;
}

int64_t ArchiveStreamTell(const ArchiveStream* stream) { return stream ? stream->position : -1; }

// A null stream counts as being at the end.
int ArchiveStreamEof(const ArchiveStream* stream) { return !stream || stream->atEnd ? -1 : 0; }

int ArchiveStreamClose(ArchiveStream* stream) {
  if (stream) CloseStreamParts(stream);
  return 0;
}
