/*
 * Tests the archive reader on its own, without the path layer: key derivation and scrambling,
 * archives of every version, packing mode and key read back from memory and from a file, entry
 * lookup and folder changes, streams, folder searches with wildcard patterns, entry dates, and the
 * image mode that reads in the caller's buffer. A context is opened on an image or a file, lookups
 * and streams run against it, and ArchiveClose releases it. OpenArchive keeps the image buffer
 * alive as long as the context and closes the context when it is destroyed. Most checks compare
 * what is read with the bytes the tree was built from.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "archive/archive_key.h"
#include "archive/archive_reader.h"
#include "tests/archive/archive_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// --- keys and scrambling -----------------------------------------------------------

Bytes Key(const char* s) {
  // Derives kArchiveKeySize key bytes from the string into a fresh vector, so keys can be compared
  // as byte vectors.
  Bytes k(kArchiveKeySize);
  ArchiveKeyDerive(s, k.data());
  return k;
}

TEST(ArchiveKey, LayoutOfTheKeyString) {
  // Eight characters are laid out as 1-8 then 1-4; twelve are taken as
  // they are; from thirteen on only the first twelve count.
  EXPECT_EQ(Key("abcdefgh"), Key("abcdefghabcd"));
  EXPECT_EQ(Key("abcde"), Key("abcdeabcdeab"));
  EXPECT_EQ(Key("abcdefghijklm"), Key("abcdefghijkl"));
  EXPECT_NE(Key("abcdefghijkl"), Key("abcdefghijkz"));
  // An empty key string is no key.
  EXPECT_EQ(Key(""), Key(nullptr));
  EXPECT_NE(Key(nullptr), Key(kArchiveDefaultKey));
}

// For each key position, the 255 one-character strings give 255 distinct bytes, so no two
// characters collide at that position.
TEST(ArchiveKey, EachPositionMapsBytesOneToOne) {
  for (size_t i = 0; i < kArchiveKeySize; i++) {
    std::set<uint8_t> seen;
    for (int b = 1; b < 256; b++) {
      char s[2] = {static_cast<char>(b), 0};
      seen.insert(Key(s)[i]);
    }
    EXPECT_EQ(seen.size(), 255u) << "position " << i;
  }
}

TEST(ArchiveKey, TheGamesKeysNeverReadAFallbackArchiveAsTheirOwn) {
  // An archive scrambled with the fallback key must fail the signature
  // test under the key first, or it would be read with the wrong key.
  for (const char* k : {static_cast<const char*>(nullptr), kArchiveDefaultKey}) {
    Bytes key = Key(k);
    EXPECT_FALSE(key[0] == kArchiveFallbackByte && key[1] == kArchiveFallbackByte);
  }
}

// Byte i must equal the plain byte XOR key[(phase + i) % 12], so the phase acts as an absolute
// file offset; with phase 11, byte 0 uses key[11] and byte 1 uses key[0]. The phase 0x100000007
// checks offsets beyond 32 bits: 2^32 leaves 4 modulo 12, so byte 0 uses key[11].
TEST(ArchiveKey, ScrambleFollowsTheAbsoluteOffset) {
  Bytes key = Key(kArchiveDefaultKey);
  Bytes plain(100);
  for (size_t i = 0; i < plain.size(); i++) plain[i] = static_cast<uint8_t>(i * 13);
  for (uint64_t phase : {0ull, 1ull, 11ull, 12ull, 25ull, 0x100000007ull}) {
    for (size_t len : {0u, 1u, 23u, 24u, 25u, 100u}) {
      Bytes data(plain.begin(), plain.begin() + static_cast<long>(len));
      ArchiveScramble(data.data(), data.size(), key.data(), phase);
      for (size_t i = 0; i < len; i++)
        ASSERT_EQ(data[i], plain[i] ^ key[(phase + i) % 12]) << "phase " << phase << " byte " << i;
    }
  }
}

// --- round trips --------------------------------------------------------------------

// A tree with nested folders, Shift-JIS names (表 ends in the byte 0x5C),
// an empty file, and files that pack and that do not.
std::vector<ArchiveTreeEntry> SampleTree() {
  return {
      FileEntry("status\\unitstatus.csv", TextBytes(5000)),
      FileEntry("status\\event\\0001e.csv", "1,開始前,\r\n"),
      FileEntry("Status\\Empty.txt", ""),
      FileEntry("表示\\データ.bin", NoiseBytes(3000, 1)),
      FileEntry("表示\\深い\\もっと\\a.txt", "deep"),
      FileEntry("big.dat", TextBytes(200000)),
      FileEntry("noise.dat", NoiseBytes(70000, 2)),
      FolderEntry("empty folder"),
  };
}

// Declared before the image it reads, the context is still closed in the destructor body, while
// the image member is destroyed only afterwards.
struct OpenArchive {
  ArchiveContext context{};
  Bytes image;
  ~OpenArchive() { ArchiveClose(&context); }
};

// Reads in 4096-byte chunks until a read returns 0, then expects Eof to report -1; ok tells a
// failed open apart from an empty file, since both give "".
std::string ReadWhole(ArchiveContext* c, const char* path, bool* ok) {
  ArchiveStream s{};
  *ok = ArchiveStreamOpen(&s, c, path) == 0;
  if (!*ok) return {};
  std::string out;
  char buf[4096];
  while (size_t n = ArchiveStreamRead(&s, buf, sizeof buf)) out.append(buf, n);
  EXPECT_EQ(ArchiveStreamEof(&s), -1);
  ArchiveStreamClose(&s);
  return out;
}

// Folder entries have no bytes and are skipped; every file must open and read back exactly as
// built.
void ExpectTreeReads(ArchiveContext* c, const std::vector<ArchiveTreeEntry>& tree) {
  for (const ArchiveTreeEntry& e : tree) {
    if (e.isFolder) continue;
    SCOPED_TRACE(e.path);
    bool ok;
    EXPECT_EQ(ReadWhole(c, e.path.c_str(), &ok), e.bytes);
    EXPECT_TRUE(ok);
  }
}

// Three versions, two packing modes and five keys give thirty archives, each read both from memory
// and from a.vrx.
TEST(ArchiveRoundTrip, VersionsPackingAndKeys) {
  struct KeyCase {
    const char* name;
    std::string key;
    bool fallback;
  } keys[] = {{"no key", "", false},
              {"8 letters", kArchiveDefaultKey, false},
              {"12", "abcdefghijkl", false},
              {"13", "abcdefghijklm", false},
              {"fallback", "", true}};
  const std::vector<ArchiveTreeEntry> tree = SampleTree();
  TempGameDir dir;
  for (uint16_t version : {0, 2, 4}) {
    for (ArchivePack pack : {ArchivePack::kStore, ArchivePack::kPackAll}) {
      for (const KeyCase& k : keys) {
        SCOPED_TRACE(testing::Message() << "version " << version << ", pack "
                                        << static_cast<int>(pack) << ", " << k.name);
        ArchiveBuildOptions opt;
        opt.version = version;
        opt.pack = pack;
        opt.key = k.key;
        opt.fallbackKey = k.fallback;
        Bytes image = BuildArchive(tree, opt);
        // The key the game would have set; a fallback archive opens under any.
        std::string readKey = k.fallback ? std::string("zzzzzzzz") : k.key;

        OpenArchive mem;
        mem.image = image;
        ASSERT_EQ(
            ArchiveOpenImage(&mem.context, mem.image.data(), mem.image.size(), readKey.c_str()), 0);
        EXPECT_EQ(mem.context.header.version, version);
        // Versions from 4 on set charSetClass to 1; earlier ones to 0.
        EXPECT_EQ(mem.context.charSetClass, version >= 4 ? 1 : 0);
        ExpectTreeReads(&mem.context, tree);

        dir.Write("a.vrx", std::string(image.begin(), image.end()));
        OpenArchive file;
        ASSERT_EQ(ArchiveOpenFile(&file.context, "a.vrx", readKey.c_str()), 0);
        ExpectTreeReads(&file.context, tree);

        // Packed entries exist exactly where the version allows them.
        ArchiveEntry e;
        ASSERT_TRUE(
            ArchiveReadEntry(&file.context, ArchiveFindEntry(&file.context, "big.dat"), &e));
        // big.dat is packable text, so it ends up packed exactly when the version is at least 2
        // and everything is packed; version 0 always stores.
        EXPECT_EQ(e.packedSize != kArchiveNone, version >= 2 && pack == ArchivePack::kPackAll);
      }
    }
  }
}

// An image built with the default key is refused under another key and under no key, and the
// refused image is not changed.
TEST(ArchiveRoundTrip, AWrongKeyIsNotAnArchive) {
  ArchiveBuildOptions opt;
  opt.key = kArchiveDefaultKey;
  Bytes image = BuildArchive(SampleTree(), opt);
  Bytes copy = image;
  ArchiveContext c{};
  EXPECT_EQ(ArchiveOpenImage(&c, copy.data(), copy.size(), "otherkey"), -1);
  EXPECT_EQ(ArchiveOpenImage(&c, copy.data(), copy.size(), nullptr), -1);
  EXPECT_EQ(copy, image);  // a refused image is left as it was
}

// Lookup folds ASCII case only, takes '/' as a separator, and compares two-byte characters as they
// are, including one that ends in 0x5C.
TEST(ArchiveLookup, NamesMatchWithoutRegardToAsciiCaseOnly) {
  OpenArchive a;
  a.image = BuildArchive(SampleTree(), {});
  ASSERT_EQ(ArchiveOpenImage(&a.context, a.image.data(), a.image.size(), nullptr), 0);
  ArchiveContext* c = &a.context;
  uint32_t entry = ArchiveFindEntry(c, "status\\unitstatus.csv");
  ASSERT_NE(entry, kArchiveNone);
  EXPECT_EQ(ArchiveFindEntry(c, "STATUS\\UnitStatus.CSV"), entry);
  EXPECT_EQ(ArchiveFindEntry(c, "status/unitstatus.csv"), entry);
  EXPECT_NE(ArchiveFindEntry(c, "表示\\データ.bin"), kArchiveNone);
  EXPECT_NE(ArchiveFindEntry(c, "表示\\深い\\もっと\\A.TXT"), kArchiveNone);
  // Full-width letters are two-byte characters: never folded.
  OpenArchive w;
  w.image = BuildArchive({FileEntry("ａ.txt", "x")}, {});
  ASSERT_EQ(ArchiveOpenImage(&w.context, w.image.data(), w.image.size(), nullptr), 0);
  EXPECT_NE(ArchiveFindEntry(&w.context, "ａ.txt"), kArchiveNone);
  EXPECT_EQ(ArchiveFindEntry(&w.context, "Ａ.txt"), kArchiveNone);

  struct Miss {
    const char* path;
  } misses[] = {{"status"},                     // a folder is not a file
                {"status\\event"},              // nor is a sub-folder
                {"status\\unitstatus.csv\\x"},  // a file is not a folder
                {"big.dat\\unitstatus.csv"},
                {"missing.csv"},
                {"status\\"},
                {""}};
  for (const Miss& m : misses) EXPECT_EQ(ArchiveFindEntry(c, m.path), kArchiveNone) << m.path;
  // Each lookup here walks folders, yet the current folder is back at the root afterwards.
  EXPECT_EQ(c->currentDir, 0u);  // lookups put the current folder back
}

TEST(ArchiveLookup, ChangeDir) {
  OpenArchive a;
  a.image = BuildArchive(SampleTree(), {});
  ASSERT_EQ(ArchiveOpenImage(&a.context, a.image.data(), a.image.size(), nullptr), 0);
  ArchiveContext* c = &a.context;
  // At the root, ".." fails, and the current folder stays the root.
  EXPECT_EQ(ArchiveChangeDir(c, "..", false), -1);  // the root has no parent
  ASSERT_EQ(ArchiveChangeDir(c, "status", false), 0);
  const uint32_t status = c->currentDir;
  EXPECT_NE(ArchiveFindEntry(c, "unitstatus.csv"), kArchiveNone);  // relative to the current folder
  EXPECT_EQ(ArchiveChangeDir(c, ".", false), 0);
  EXPECT_EQ(c->currentDir, status);
  // A trailing separator is accepted, and ".." from event returns to status.
  EXPECT_EQ(ArchiveChangeDir(c, "event\\", false), 0);
  EXPECT_EQ(ArchiveChangeDir(c, "..", false), 0);
  EXPECT_EQ(c->currentDir, status);
  EXPECT_EQ(ArchiveChangeDir(c, "\\", false), 0);
  EXPECT_EQ(c->currentDir, 0u);
  // A failed walk stays in the last folder entered, unless told to restore.
  EXPECT_EQ(ArchiveChangeDir(c, "status\\nothing", false), -1);
  EXPECT_EQ(c->currentDir, status);
  ArchiveChangeDir(c, "\\", false);
  // With restore set, the failed walk leaves the current folder where it was before the call, here
  // the root.
  EXPECT_EQ(ArchiveChangeDir(c, "status\\nothing", true), -1);
  EXPECT_EQ(c->currentDir, 0u);
  EXPECT_EQ(ArchiveChangeDir(c, "\\表示\\深い\\もっと", false), 0);
  // A path ending in a file is not a folder, so the walk fails.
  EXPECT_EQ(ArchiveChangeDir(c, "status\\unitstatus.csv", true), -1);  // a file
}

// --- one file ------------------------------------------------------------------------

TEST(ArchiveStream, ReadsSeeksAndTheEndTest) {
  for (ArchivePack pack : {ArchivePack::kStore, ArchivePack::kPackAll}) {
    SCOPED_TRACE(static_cast<int>(pack));
    ArchiveBuildOptions opt;
    opt.pack = pack;
    TempGameDir dir;
    Bytes image = BuildArchive({FileEntry("ten.bin", "0123456789")}, opt);
    dir.Write("t.vrx", std::string(image.begin(), image.end()));
    OpenArchive a;
    ASSERT_EQ(ArchiveOpenFile(&a.context, "t.vrx", nullptr), 0);
    ArchiveStream s{};
    ASSERT_EQ(ArchiveStreamOpen(&s, &a.context, "TEN.BIN"), 0);
    char buf[8];
    size_t got[5];
    // Ten bytes in 4-byte reads come back as 4, 4, 2 and then 0; only after the read that returned
    // 0 does Eof report -1.
    for (int i = 0; i < 4; i++) {
      got[i] = ArchiveStreamRead(&s, buf, 4);
      // The read that ends exactly at the end does not report the end.
      EXPECT_EQ(ArchiveStreamEof(&s), i == 3 ? -1 : 0) << i;
    }
    EXPECT_EQ(got[0], 4u);
    EXPECT_EQ(got[1], 4u);
    EXPECT_EQ(got[2], 2u);
    EXPECT_EQ(got[3], 0u);
    EXPECT_EQ(std::string(buf, 2), "89");
    struct Seek {
      int64_t offset;
      int origin;
      int64_t at;
    } seeks[] = {{-5, 0, 0},   {100, 2, 10},       {3, 0, 3},         {2, 1, 5}, {-3, 2, 7},
                 {-100, 1, 0}, {INT64_MAX, 1, 10}, {INT64_MIN, 0, 0}, {4, 7, 4}};
    for (const Seek& k : seeks) {
      EXPECT_EQ(ArchiveStreamSeek(&s, k.offset, k.origin), 0);
      EXPECT_EQ(ArchiveStreamTell(&s), k.at) << k.offset << " from " << k.origin;
      EXPECT_EQ(ArchiveStreamEof(&s), 0);  // every seek clears the end
    }
    // The last seek left the position at 4, so an 8-byte read returns the six bytes left.
    got[4] = ArchiveStreamRead(&s, buf, 8);
    EXPECT_EQ(std::string(buf, got[4]), "456789");
    ArchiveStreamClose(&s);
  }
}

// --- folder searches ------------------------------------------------------------------

std::vector<std::string> Search(ArchiveContext* c, const char* pattern) {
  std::vector<std::string> names;
  FileFindInfo info;
  ArchiveFindState* s = ArchiveFindFirst(c, pattern, &info);
  if (!s) return names;
  do names.push_back(info.name);
  while (ArchiveFindNext(s, &info) == 0);
  ArchiveFindClose(s);
  return names;
}

TEST(ArchiveFind, CandidatesAndPatterns) {
  OpenArchive a;
  a.image = BuildArchive({FileEntry("A.CSV", "1"), FileEntry("a.b.csv", "22"),
                          FileEntry("Sub\\x.Csv", "333"), FileEntry("sub\\y.txt", "")},
                         {});
  ASSERT_EQ(ArchiveOpenImage(&a.context, a.image.data(), a.image.size(), nullptr), 0);
  ArchiveContext* c = &a.context;
  using V = std::vector<std::string>;
  // "." first, ".." only below the root; stored names keep their case.
  EXPECT_EQ(Search(c, "*"), (V{".", "a.b.csv", "A.CSV", "Sub"}));
  // After "." and "..", the names come in an order that ignores ASCII case, and each keeps the
  // case it was stored with.
  EXPECT_EQ(Search(c, "sub\\*"), (V{".", "..", "x.Csv", "y.txt"}));
  EXPECT_EQ(Search(c, "SUB/*.csv"), (V{"x.Csv"}));
  // '*' takes the name up to the first occurrence of the next byte.
  EXPECT_EQ(Search(c, "*.CSV"), (V{"A.CSV"}));
  // '*' runs up to the first 'S' in the name, case ignored, so "SV" must then match the last two
  // bytes, which both names end in.
  EXPECT_EQ(Search(c, "*SV"), (V{"a.b.csv", "A.CSV"}));
  EXPECT_EQ(Search(c, "?.csv"), (V{"A.CSV"}));
  EXPECT_TRUE(Search(c, "nothing\\*").empty());
  EXPECT_TRUE(Search(c, "*.none").empty());
  // Searching a subfolder does not change the current folder.
  EXPECT_EQ(c->currentDir, 0u);

  FileFindInfo info;
  ArchiveFindState* s = ArchiveFindFirst(c, "sub\\x.csv", &info);
  ASSERT_NE(s, nullptr);
  // A search by an exact name reports the file's size and that it is no folder.
  EXPECT_EQ(info.size, 3u);
  EXPECT_EQ(info.isDirectory, 0u);
  ArchiveFindClose(s);
  s = ArchiveFindFirst(c, "S*", &info);
  ASSERT_NE(s, nullptr);
  // The first match for "S*" is the folder Sub, since "." does not start with S.
  EXPECT_EQ(info.isDirectory, 1u);
  ArchiveFindClose(s);
}

// Files and folders are looked up apart, so a file and a folder may share a
// name, in any case; two files, or two listed folders, may not.
TEST(ArchiveLookup, AFileAndAFolderMayShareAName) {
  const std::vector<ArchiveTreeEntry> tree = {
      FileEntry("Pair", "the file"), FileEntry("pair\\x.txt", "inside"),
      FileEntry("PAIR\\Pair", "nested file"), FolderEntry("Pair\\pair"),
      FileEntry("pair\\pair\\y.txt", "deep")};
  for (ArchivePack pack : {ArchivePack::kStore, ArchivePack::kPackAll}) {
    SCOPED_TRACE(static_cast<int>(pack));
    ArchiveBuildOptions options;
    options.pack = pack;
    OpenArchive a;
    a.image = BuildArchive(tree, options);
    ASSERT_EQ(ArchiveOpenImage(&a.context, a.image.data(), a.image.size(), nullptr), 0);
    ArchiveContext* c = &a.context;
    ExpectTreeReads(c, tree);
    bool ok;
    EXPECT_EQ(ReadWhole(c, "PAIR", &ok), "the file");
    EXPECT_EQ(ReadWhole(c, "pAIR\\PAIR\\Y.TXT", &ok), "deep");
    EXPECT_EQ(ArchiveChangeDir(c, "pair\\pair", true), 0);
    ArchiveChangeDir(c, "\\", false);
    using V = std::vector<std::string>;
    // At the root, the file Pair and the folder pair are listed apart.
    EXPECT_EQ(Search(c, "*"), (V{".", "Pair", "pair"}));
    EXPECT_EQ(Search(c, "pair\\*"), (V{".", "..", "Pair", "pair", "x.txt"}));
  }
  // The same tree listed in another order gives the same bytes.
  std::vector<ArchiveTreeEntry> reversed(tree.rbegin(), tree.rend());
  // The builder's output does not depend on the order the tree is listed in.
  EXPECT_EQ(BuildArchive(reversed, {}), BuildArchive(tree, {}));

  struct Refused {
    const char* what;
    std::vector<ArchiveTreeEntry> tree;
  } refused[] = {
      {"two files", {FileEntry("a.txt", "1"), FileEntry("A.TXT", "2")}},
      {"two files in a folder", {FileEntry("d\\a", "1"), FileEntry("D\\A", "2")}},
      {"two listed folders", {FolderEntry("d"), FolderEntry("D")}},
  };
  for (const Refused& r : refused) {
    std::vector<uint8_t> image;
    std::string error;
    // The builder refuses each clash and names it in the error text.
    EXPECT_FALSE(ArchiveBuild(r.tree, {}, &image, &error)) << r.what;
    EXPECT_NE(error.find("two entries named"), std::string::npos) << r.what << ": " << error;
  }
}

TEST(ArchiveFind, WildcardMatch) {
  struct Case {
    const char* name;
    const char* pattern;
    int result;
  } cases[] = {
      {"A.CSV", "*", 0},
      {"A.CSV", "*.CSV", 0},
      {"A.B.CSV", "*.CSV", -1},
      {"A.CSV", "*SV", 0},
      {"A.CSV", "?.CSV", 0},
      {"AB.CSV", "?.CSV", -1},
      {"A", "A?", -1},
      {"", "*", 0},
      {"", "", 0},
      {"A", "", -1},
      {"", "A", -1},
      {"ABC", "A**C", 0},
      {"表.TXT", "表*", 0},
      {"表.TXT", "?\x5C.TXT", 0},
      {"表.TXT", "\x95*", -1},
      {"表.TXT", "俵.TXT", -1},
  };
  // WildcardMatch returns 0 on a match and -1 otherwise. Two stars in a row act as one, and an
  // empty pattern matches only an empty name. '?' takes a single byte: together with the literal
  // 0x5C it matches 表, which the file notes ends in that byte.
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.name, c.pattern, 1), c.result) << c.name << " ~ " << c.pattern;
}

TEST(ArchiveFind, EntryDatesAreLocalTimes) {
  ArchiveTreeEntry e = FileEntry("d.txt", "x");
  // 2020-01-02 03:04:05 UTC.
  e.creationTime = (1577934245ull + 11644473600ull) * 10000000ull;
  // lastWriteTime lies one minute after creationTime, matching the 60-second gap between the two
  // Unix times expected below.
  e.lastWriteTime = e.creationTime + 10000000ull * 60;
  OpenArchive a;
  a.image = BuildArchive({e}, {});
  ASSERT_EQ(ArchiveOpenImage(&a.context, a.image.data(), a.image.size(), nullptr), 0);
  FileFindInfo info;
  ArchiveFindState* s = ArchiveFindFirst(&a.context, "d.txt", &info);
  ASSERT_NE(s, nullptr);
  ArchiveFindClose(s);
  for (auto [field, seconds] :
       {std::pair{info.created, 1577934245}, std::pair{info.lastWrite, 1577934305}}) {
    time_t t = seconds;
    struct tm local;
    // The expected fields come from localtime_r, so the check holds in whatever time zone the test
    // runs.
    localtime_r(&t, &local);
    uint32_t expect[6] = {
        static_cast<uint32_t>(local.tm_year + 1900), static_cast<uint32_t>(local.tm_mon + 1),
        static_cast<uint32_t>(local.tm_mday),        static_cast<uint32_t>(local.tm_hour),
        static_cast<uint32_t>(local.tm_min),         static_cast<uint32_t>(local.tm_sec)};
    for (int i = 0; i < 6; i++) EXPECT_EQ(field[i], expect[i]) << i;
  }
}

// --- image mode ------------------------------------------------------------------------

TEST(ArchiveImage, GivenBackAsItWasHandedOver) {
  Bytes image = BuildArchive(SampleTree(), {});
  OpenArchive a;
  a.image = image;
  ASSERT_EQ(ArchiveOpenImage(&a.context, a.image.data(), a.image.size(), nullptr), 0);
  // In image mode the context reads from the caller's buffer itself, whose address it reports.
  EXPECT_EQ(ArchiveImageAddress(&a.context), a.image.data());
  uint64_t position, size;
  ASSERT_EQ(ArchiveEntryInfo(&a.context, "status\\event\\0001e.csv", &position, &size), 0);
  // While the archive is open, the bytes at the reported position in the caller's buffer read as
  // the file's content.
  EXPECT_EQ(std::string(a.image.begin() + static_cast<long>(position),
                        a.image.begin() + static_cast<long>(position + size)),
            "1,開始前,\r\n");
  EXPECT_EQ(ArchiveOpenImage(&a.context, a.image.data(), a.image.size(), nullptr),
            -1);  // already open
  ArchiveClose(&a.context);
  // After closing, the buffer again equals the bytes handed over, and the context no longer
  // reports an address.
  EXPECT_EQ(a.image, image);
  EXPECT_EQ(ArchiveImageAddress(&a.context), nullptr);
  EXPECT_EQ(ArchiveClose(&a.context), 0);  // closing a closed one does nothing
}

}  // namespace
