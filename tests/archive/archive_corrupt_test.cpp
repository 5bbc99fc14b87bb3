// Damaged archives: each case edits one field of a good archive; the
// reader must refuse it or the entries it touches, and never read or write
// outside its buffers (the sanitizers watch).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/archive_internal.h"
#include "archive/archive_key.h"
#include "archive/lz.h"
#include "tests/archive/archive_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Writes v little-endian, lowest byte first, at absolute offset at; the caller keeps at+3 inside
// the buffer, since operator[] does no bounds check.
void Put32(Bytes* b, uint64_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) (*b)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(Bytes* b, uint64_t at, uint16_t v) {
  (*b)[at] = static_cast<uint8_t>(v);
  (*b)[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Where the fields of the good archive lie, in absolute offsets.
struct Layout {
  // Absolute offset of the header block; the entry offsets from ArchiveFindEntry and the
  // directory-table offset are relative to it, which is why entryA, entryP, entrySub and rootDir
  // add it.
  uint64_t block = 0;
  ArchiveHeader header{};
  uint64_t entryA = 0, entryP = 0, entrySub = 0;  // the entries of a.txt, p.txt and sub
  ArchiveEntry a{}, p{}, sub{};
  uint64_t rootDir = 0, subDir = 0;  // directory records
  // Absolute file offset of p.txt's packed data: the header's data-area offset plus the entry's
  // own dataOffset.
  uint64_t packedBlock = 0;          // p.txt's LzBlock
};

// Scrambling XORs each byte with the key byte for its offset, as the reader tests check, so
// applying it again with the fallback key at phase 0 yields the plain bytes that the cases edit.
Bytes Descrambled(Bytes image) {
  uint8_t key[kArchiveKeySize];
  ArchiveKeyFallback(key);
  ArchiveScramble(image.data(), image.size(), key, 0);
  return image;
}

// Opens a copy of the good archive and records where each field a case edits lies. A folder
// entry's dataOffset is read as its record's offset inside the directory table. The last two
// expectations confirm that a.txt is stored and p.txt packed, which the stored-data and
// packed-block cases depend on.
Layout Measure(const Bytes& scrambled) {
  Bytes copy = scrambled;
  ArchiveContext c{};
  Layout l;
  EXPECT_EQ(ArchiveOpenImage(&c, copy.data(), copy.size(), nullptr), 0);
  l.header = c.header;
  l.block = c.header.headBlockOffset;
  uint32_t a = ArchiveFindEntry(&c, "a.txt"), p = ArchiveFindEntry(&c, "p.txt");
  ArchiveReadEntry(&c, a, &l.a);
  ArchiveReadEntry(&c, p, &l.p);
  l.entryA = l.block + a;
  l.entryP = l.block + p;
  ArchiveDir root;
  EXPECT_TRUE(ArchiveReadDir(&c, 0, &root));
  // The tree's root holds only one folder, sub, so the entry carrying the directory attribute is
  // it.
  for (uint32_t i = 0; i < root.count; i++) {
    ArchiveEntry e;
    ArchiveReadEntry(&c, ArchiveDirEntry(&c, root, i), &e);
    if (e.attributes & kArchiveDirAttribute) {
      l.entrySub = l.block + ArchiveDirEntry(&c, root, i);
      l.sub = e;
    }
  }
  l.rootDir = l.block + c.header.dirTableOffset;
  l.subDir = l.rootDir + l.sub.dataOffset;
  l.packedBlock = static_cast<uint64_t>(c.header.dataOffset) + l.p.dataOffset;
  EXPECT_NE(l.p.packedSize, kArchiveNone);
  EXPECT_EQ(l.a.packedSize, kArchiveNone);
  ArchiveClose(&c);
  return l;
}

// Built once and shared by every case; the noise for a.txt does not pack and the 4000 bytes of
// text for p.txt do, as Measure checks.
const std::vector<ArchiveTreeEntry>& Tree() {
  static const std::vector<ArchiveTreeEntry> tree = {
      FileEntry("a.txt", NoiseBytes(300, 4)),  // stored: noise does not pack
      FileEntry("p.txt", TextBytes(4000)),     // packed
      FileEntry("sub\\c.txt", "in the folder"),
  };
  return tree;
}

// Reads everything a game could ask of an archive; the results only have
// to stay inside the buffers.
void Exercise(ArchiveContext* c) {
  // Besides the plain names, a path through ".." and one through a folder that does not exist send
  // the lookup down other branches; a path that fails to open is skipped rather than failed.
  for (const char* path : {"a.txt", "p.txt", "sub\\c.txt", "sub\\..\\a.txt", "sub\\sub\\c.txt"}) {
    ArchiveStream s{};
    if (ArchiveStreamOpen(&s, c, path) != 0) continue;
    char buf[512];
    while (ArchiveStreamRead(&s, buf, sizeof buf) > 0) {
    }
    // Origin 2 is the end, so this seeks seven bytes back from the end and reads three; a stream
    // whose sizes were damaged must still keep that read inside its buffers.
    ArchiveStreamSeek(&s, -7, 2);
    ArchiveStreamRead(&s, buf, 3);
    ArchiveStreamClose(&s);
  }
  for (const char* pattern : {"*", "sub\\*", "?.TXT"}) {
    FileFindInfo info;
    ArchiveFindState* f = ArchiveFindFirst(c, pattern, &info);
    // The cap of 100 steps keeps a damaged directory that claims endless entries from looping
    // without end.
    for (int i = 0; f && i < 100 && ArchiveFindNext(f, &info) == 0; i++) {
    }
    ArchiveFindClose(f);
  }
  // Enters sub and leaves it again, then returns to the root, so each folder change runs against
  // the damaged records too.
  if (ArchiveChangeDir(c, "sub", false) == 0) ArchiveChangeDir(c, "..", false);
  ArchiveChangeDir(c, "\\", false);
}

// True only when the path opens as a stream; the stream is closed at once.
bool Opens(ArchiveContext* c, const char* path) {
  ArchiveStream s{};
  if (ArchiveStreamOpen(&s, c, path) != 0) return false;
  ArchiveStreamClose(&s);
  return true;
}

// Each case edits one field of the descrambled good image, scrambles it again, and is opened
// twice, once from memory and once from a file, with the same expectations.
TEST(ArchiveCorrupt, DamagedFieldsFailCleanly) {
  ArchiveBuildOptions opt;
  opt.fallbackKey = true;
  const Bytes good = BuildArchive(Tree(), opt);
  const Bytes plain = Descrambled(good);
  const Layout L = Measure(good);

  // opens says whether opening must succeed; when it does, refused names a file that must then
  // fail to open, while everything else is still exercised. The edits write at the offsets that
  // the case names describe: header fields from offset 2 to 20, entry fields at 32, 36 and 40,
  // directory-record fields at 4, 8 and 12.
  struct Case {
    const char* name;
    std::function<void(Bytes*)> edit;
    bool opens;
    const char* refused;  // a path that must no longer open, or null
  } cases[] = {
      {"cut to 10 bytes", [](Bytes* b) { b->resize(10); }, false, nullptr},
      {"cut inside the header block", [](Bytes* b) { b->resize(b->size() - 5); }, false, nullptr},
      {"version 5", [](Bytes* b) { Put16(b, 2, 5); }, false, nullptr},
      {"no signature", [](Bytes* b) { (*b)[0] = 'X'; }, false, nullptr},
      {"header block larger than the file", [](Bytes* b) { Put32(b, 4, 0xFFFFFFF0u); }, false,
       nullptr},
      {"header block beyond the file", [](Bytes* b) { Put32(b, 12, 0xFFFFFF00u); }, false, nullptr},
      {"data area beyond the file", [](Bytes* b) { Put32(b, 8, 0xFFFFFF00u); }, false, nullptr},
      {"file table beyond the block", [&](Bytes* b) { Put32(b, 16, L.header.headBlockSize + 1); },
       false, nullptr},
      {"directory table beyond the block",
       [&](Bytes* b) { Put32(b, 20, L.header.headBlockSize - 8); }, false, nullptr},
      {"root with endless entries", [&](Bytes* b) { Put32(b, L.rootDir + 8, 0xFFFFFFFFu); }, true,
       "a.txt"},
      {"root entries far away", [&](Bytes* b) { Put32(b, L.rootDir + 12, 0x7FFFFFFFu); }, true,
       "a.txt"},
      {"name beyond the block", [&](Bytes* b) { Put32(b, L.entryA, 0xFFFFFFF0u); }, true, "a.txt"},
      {"name longer than the block", [&](Bytes* b) { Put16(b, L.block + L.a.nameOffset, 0xFFFF); },
       true, "a.txt"},
      {"name without its zero",
       [&](Bytes* b) {
         // The name's characters start four bytes into its record; sixteen 'A' bytes run over
         // "a.txt" and the zero that ends it.
         for (int i = 0; i < 16; i++) (*b)[L.block + L.a.nameOffset + 4 + i] = 'A';
       },
       true, "a.txt"},
      {"stored data beyond the file", [&](Bytes* b) { Put32(b, L.entryA + 32, 0xFFFFFFF0u); }, true,
       "a.txt"},
      {"stored size beyond the file", [&](Bytes* b) { Put32(b, L.entryA + 36, 0x7FFFFFFFu); }, true,
       "a.txt"},
      {"packed size beyond the file", [&](Bytes* b) { Put32(b, L.entryP + 40, 0x7FFFFFF0u); }, true,
       "p.txt"},
      {"packed size below a block header", [&](Bytes* b) { Put32(b, L.entryP + 40, 5); }, true,
       "p.txt"},
      {"decoded size no block can reach", [&](Bytes* b) { Put32(b, L.entryP + 36, 0xFFFFFFF0u); },
       true, "p.txt"},
      {"block announces another size", [&](Bytes* b) { Put32(b, L.packedBlock, L.p.dataSize + 1); },
       true, "p.txt"},
      {"block longer than the entry",
       [&](Bytes* b) { Put32(b, L.packedBlock + 4, L.p.packedSize + 100); }, true, "p.txt"},
      {"block of escape bytes only",
       [&](Bytes* b) {
         // Takes the byte at offset 8 of the block header as the escape byte and sets every byte
         // after the header, up to the entry's packed size, to it.
         uint8_t e = (*b)[L.packedBlock + 8];
         for (uint64_t i = L.packedBlock + kLzHeaderSize; i < L.packedBlock + L.p.packedSize; i++)
           (*b)[i] = e;
       },
       true, "p.txt"},
      {"folder record beyond the table", [&](Bytes* b) { Put32(b, L.entrySub + 32, 0xFFFFFF00u); },
       true, "sub\\c.txt"},
      {"folder that is the root", [&](Bytes* b) { Put32(b, L.entrySub + 32, 0); }, true,
       "sub\\c.txt"},
      {"parent beyond the table", [&](Bytes* b) { Put32(b, L.subDir + 4, 0xFFFFFF00u); }, true,
       nullptr},
      {"folder entries far away", [&](Bytes* b) { Put32(b, L.subDir + 12, 0xFFFFFFF0u); }, true,
       "sub\\c.txt"},
  };

  TempGameDir dir;
  uint8_t key[kArchiveKeySize];
  ArchiveKeyFallback(key);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Bytes damaged = plain;
    k.edit(&damaged);
    // Rescrambled with the fallback key, the image still opens below under kArchiveDefaultKey,
    // since a fallback archive opens under any key.
    ArchiveScramble(damaged.data(), damaged.size(), key, 0);

    // opened is the open call's status, 0 on success; only a context that opened is probed and
    // then closed.
    auto check = [&](ArchiveContext* c, int opened) {
      EXPECT_EQ(opened == 0, k.opens);
      if (opened != 0) return;
      if (k.refused) {
        EXPECT_FALSE(Opens(c, k.refused));
      }
      Exercise(c);
      ArchiveClose(c);
    };
    // In memory, in a heap buffer of its exact size; given back unchanged.
    Bytes image = damaged;
    ArchiveContext c{};
    check(&c, ArchiveOpenImage(&c, image.data(), image.size(), kArchiveDefaultKey));
    // The caller's buffer must come back byte for byte whether the open succeeded or refused it.
    EXPECT_EQ(image, damaged);
    // And as a file.
    dir.Write("bad.vrx", std::string(damaged.begin(), damaged.end()));
    ArchiveContext f{};
    // The same damaged bytes, written to bad.vrx, go through the file reader, which has its own
    // reads and bounds.
    check(&f, ArchiveOpenFile(&f, "bad.vrx", kArchiveDefaultKey));
  }

  // The good archive passes the same checks.
  Bytes image = good;
  ArchiveContext c{};
  // The unedited image carries the fallback key, so it opens even with no key given.
  ASSERT_EQ(ArchiveOpenImage(&c, image.data(), image.size(), nullptr), 0);
  for (const char* path : {"a.txt", "p.txt", "sub\\c.txt"}) EXPECT_TRUE(Opens(&c, path)) << path;
  ArchiveClose(&c);
}

}  // namespace
