/*
 * Tests the archive path layer, which the game installs as its file-access table so that a path
 * below the game folder is served from an archive named after one of its folders, or from plain
 * files when no archive applies. The ArchiveLayer fixture starts the layer and installs its table
 * in SetUp; TearDown removes the table, checks that no file is left open, ends the layer and
 * checks that no archive is still referenced. Start and end must pair: a second call of either
 * returns -1. Tests write archives into a TempGameDir and read through FileOpen, FileReadAll and
 * the find calls; two plain tests cover PathMakeFull and installation by KitStart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_key.h"
#include "archive/archive_layer.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "tests/archive/archive_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The layer installed as the game installs it, in a fresh game folder.
class ArchiveLayer : public testing::Test {
 protected:
  // Extension and key are set before the layer starts, as the game does; options_.key is set to
  // the same key so that archives built in each test open.
  void SetUp() override {
    ArchiveSetExtension("vrx");
    ArchiveSetKey(kArchiveDefaultKey);
    ASSERT_EQ(ArchivePathLayerStart(), 0);
    EXPECT_EQ(ArchivePathLayerStart(), -1);
    FileAccessSet(&ArchivePathTable());
    options_.key = kArchiveDefaultKey;
  }
  void TearDown() override {
    FileAccessSet(nullptr);
    EXPECT_EQ(ArchivePathOpenCount(), 0) << "a test left files open";
    EXPECT_EQ(ArchivePathLayerEnd(), 0);
    EXPECT_EQ(ArchivePathLayerEnd(), -1);
    EXPECT_EQ(ArchiveTableCount(), 0) << "an archive is still referenced";
    // Both limits go back to 0 so that a test which lowered them does not bind the next one.
    ArchivePathLayerSetLimits(0, 0);
  }

  // A failed read gives "<no file>", a string no test writes, so a missing file shows up in the
  // comparison itself.
  std::string Read(const char* path) {
    std::string s;
    return FileReadAll(path, &s) ? s : "<no file>";
  }
  void Archive(const std::string& hostPath, const std::vector<ArchiveTreeEntry>& entries) {
    WriteArchive(hostPath, entries, options_);
  }

  TempGameDir dir_;
  ArchiveBuildOptions options_;
};

// The same reads are made first from plain folders and then after each folder was packed and
// deleted, and must give identical bytes; the game paths differ in case from the host names.
TEST_F(ArchiveLayer, AFolderReplacedByItsArchiveGivesTheSameBytes) {
  struct File {
    const char* host;
    const char* game;
    std::string bytes;
  } files[] = {
      {"status/unitstatus.csv", "status\\unitstatus.csv", TextBytes(20000)},
      {"status/event/0001e.csv", "STATUS\\Event\\0001E.CSV", "1,開始前,\r\n"},
      {"status/empty.csv", "status\\empty.csv", ""},
      {"status/noise.bin", "status\\noise.bin", NoiseBytes(100000, 9)},
      {"Bgm/Track01.ogg", "bgm\\track01.ogg", NoiseBytes(5000, 10)},
  };
  // The Shift-JIS name of a folder on disk is UTF-8.
  dir_.Write(U8(u8"status/表示/顔.bmp"), "face");
  for (const File& f : files) dir_.Write(f.host, f.bytes);
  std::vector<std::string> plain;
  for (const File& f : files) plain.push_back(Read(f.game));
  // The host folder name was written as UTF-8, while this game path names it in Shift-JIS.
  plain.push_back(Read("status\\表示\\顔.bmp"));
  for (size_t i = 0; i < std::size(files); i++)
    EXPECT_EQ(plain[i], files[i].bytes) << files[i].game;
  // Reading plain files enters nothing into the archive table.
  EXPECT_EQ(ArchiveTableCount(), 0);

  for (const char* folder : {"status", "Bgm"}) {
    std::vector<ArchiveTreeEntry> tree;
    std::string error;
    ASSERT_TRUE(ArchiveTreeFromFolder(dir_.path() + "/" + folder, &tree, &error)) << error;
    // The archive's name on disk may be in any case.
    Archive(std::string(folder) + (folder[0] == 'B' ? ".VRX" : ".vrx"), tree);
    // Removing the folder leaves the archive as the only source, so equal bytes afterwards can
    // only come from it.
    fs::remove_all(dir_.path() + "/" + folder);
  }
  std::vector<std::string> archived;
  for (const File& f : files) archived.push_back(Read(f.game));
  archived.push_back(Read("status\\表示\\顔.bmp"));
  EXPECT_EQ(archived, plain);
  // status.vrx and Bgm.VRX account for the two table entries.
  EXPECT_EQ(ArchiveTableCount(), 2);
}

TEST_F(ArchiveLayer, ThePackerToolMakesAnArchiveTheGameReads) {
  dir_.Write("data/sub/a.txt", TextBytes(3000));
  dir_.Write("data/b.bin", NoiseBytes(500, 1));
  // A file and a folder whose names differ only in case both go in.
  dir_.Write("data/Pair", "the file");
  dir_.Write("data/pair/x.txt", "inside");
  // ARCHIVE_PACK names the packer executable; it packs the data folder into data.vrx, and the
  // folder is then removed so that only the archive can answer.
  std::string command = std::string(ARCHIVE_PACK) + " --version 2 data data.vrx";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  fs::remove_all(dir_.path() + "/data");
  EXPECT_EQ(Read("data\\sub\\a.txt"), TextBytes(3000));
  EXPECT_EQ(Read("data\\b.bin"), NoiseBytes(500, 1));
  // The case-only clash between the file Pair and the folder pair is kept apart: "data\\pair"
  // reads the file, and a path through PAIR reaches the folder.
  EXPECT_EQ(Read("data\\pair"), "the file");
  EXPECT_EQ(Read("data\\PAIR\\X.TXT"), "inside");
  // Wrong usage is refused without writing anything.
  EXPECT_NE(std::system((std::string(ARCHIVE_PACK) + " --version 9 x y.vrx 2>/dev/null").c_str()),
            0);
  // The refused run must not leave an output file behind.
  EXPECT_FALSE(dir_.Exists("y.vrx"));
}

// a.vrx stands for the folder a, so it answers for everything below a\, ahead of a\b.vrx and the
// plain files in a/b; c has no archive at all.
TEST_F(ArchiveLayer, TheArchiveNearestTheGameFolderWins) {
  Archive("a.vrx", {FileEntry("b\\x.txt", "outer")});
  fs::create_directories(dir_.path() + "/a");
  Archive("a/b.vrx", {FileEntry("x.txt", "inner"), FileEntry("y.txt", "inner y")});
  dir_.Write("a/b/x.txt", "plain");
  dir_.Write("a/b/y.txt", "plain y");
  dir_.Write("c/z.txt", "plain z");
  dir_.Write("note.txt", "plain note");
  Archive("note.txt.vrx", {FileEntry("x", "never")});

  EXPECT_EQ(Read("a\\b\\x.txt"), "outer");
  // The archive that stands for a\ lacks b\y.txt: no file, though the
  // plain file and the deeper archive have it.
  EXPECT_EQ(FileOpen("a\\b\\y.txt"), 0);
  EXPECT_EQ(Read("c\\z.txt"), "plain z");
  // A file's own name is never taken for an archive.
  EXPECT_EQ(Read("note.txt"), "plain note");
  // "." and ".." are resolved before the archive is looked for.
  EXPECT_EQ(Read("c\\..\\a\\.\\b\\x.txt"), "outer");
}

TEST_F(ArchiveLayer, ArchivesOutsideTheGameFolderAreNotConsulted) {
  // game.vrx lies beside the game folder, not in it.
  Archive("game.vrx", {FileEntry("data\\f.txt", "outside")});
  dir_.Write("game/data/f.txt", "inside");
  // Changing into game makes it the game folder, so game.vrx now lies above it. Paths that climb
  // out with "..", start at the root, or carry a drive letter are all refused: FileOpen returns 0.
  ASSERT_EQ(chdir((dir_.path() + "/game").c_str()), 0);
  EXPECT_EQ(Read("data\\f.txt"), "inside");
  EXPECT_EQ(FileOpen("..\\game\\data\\f.txt"), 0);
  EXPECT_EQ(FileOpen("\\data\\f.txt"), 0);
  EXPECT_EQ(FileOpen("C:\\data\\f.txt"), 0);
  // Returns to the temporary folder the test started in.
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
}

// Tests and tools pass host-absolute paths; the game never does. Such a
// path names a plain file, and no archive is consulted for it.
TEST_F(ArchiveLayer, AHostAbsolutePathOpensThePlainFileOnly) {
  Archive("status.vrx",
          {FileEntry("readme.txt", "archived"), FileEntry("only.txt", "archived only")});
  dir_.Write("status/readme.txt", "plain");
  // A game path finds the archive ahead of the plain file of the same name.
  EXPECT_EQ(Read("status\\readme.txt"), "archived");
  ASSERT_EQ(dir_.path()[0], '/');
  EXPECT_EQ(Read((dir_.path() + "/status/readme.txt").c_str()), "plain");
  // Host-absolute paths still find the plain file when their case or their "." and ".." components
  // differ from the names on disk.
  EXPECT_EQ(Read((dir_.path() + "/STATUS/README.TXT").c_str()), "plain");
  EXPECT_EQ(Read((dir_.path() + "/status/../status/./readme.txt").c_str()), "plain");
  // only.txt exists only inside the archive, so a host-absolute path to it fails.
  EXPECT_EQ(FileOpen((dir_.path() + "/status/only.txt").c_str()), 0)
      << "not looked for in the archive";
}

// Two files opened from status.vrx share one table entry, and after both are closed the archive
// stays open for the next read.
TEST_F(ArchiveLayer, OpenArchivesAreSharedAndKeptOpen) {
  Archive("status.vrx",
          {FileEntry("a.csv", "A"), FileEntry("b.csv", "B"), FileEntry("sub\\c.csv", "C")});
  int a = FileOpen("status\\a.csv");
  int b = FileOpen("STATUS\\B.CSV");
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_EQ(ArchiveTableCount(), 1);
  FileClose(a);
  FileClose(b);
  EXPECT_EQ(Read("status\\sub\\c.csv"), "C");
  EXPECT_EQ(ArchiveTableCount(), 1);
}

TEST_F(ArchiveLayer, AFullArchiveTableFallsBackToPlainFiles) {
  // The first limit caps the archive table at two entries.
  ArchivePathLayerSetLimits(2, 0);
  for (const char* name : {"a", "b", "c"}) {
    Archive(std::string(name) + ".vrx", {FileEntry("f.txt", std::string("archive ") + name)});
    dir_.Write(std::string(name) + "/f.txt", std::string("plain ") + name);
  }
  int a = FileOpen("a\\f.txt");
  int b = FileOpen("b\\f.txt");
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  // a and b hold both table slots, so c's archive cannot be opened and the plain c/f.txt answers.
  EXPECT_EQ(Read("c\\f.txt"), "plain c");  // both slots in use
  FileClose(a);
  // Closing a leaves its archive unused, and it is replaced by c's; the count stays at two.
  EXPECT_EQ(Read("c\\f.txt"), "archive c");  // a's archive, unused now, made room
  EXPECT_EQ(ArchiveTableCount(), 2);
  FileClose(b);
}

TEST_F(ArchiveLayer, OpenFilesAreLimited) {
  // The second limit caps open files at three, archived and plain files counted together.
  ArchivePathLayerSetLimits(0, 3);
  Archive("s.vrx", {FileEntry("x", "1")});
  dir_.Write("p.txt", "2");
  // The fourth element starts as zero from the aggregate initializer and is filled once a slot is
  // free.
  int h[4] = {FileOpen("s\\x"), FileOpen("p.txt"), FileOpen("s\\x")};
  for (int i = 0; i < 3; i++) EXPECT_NE(h[i], 0);
  // A fourth open fails until one of the three is closed.
  EXPECT_EQ(FileOpen("p.txt"), 0);
  EXPECT_EQ(ArchivePathOpenCount(), 3);
  FileClose(h[1]);
  h[3] = FileOpen("p.txt");
  EXPECT_NE(h[3], 0);
  for (int i : {0, 2, 3}) FileClose(h[i]);
}

TEST_F(ArchiveLayer, HandlesAndBadHandles) {
  Archive("s.vrx", {FileEntry("x", "0123456789")});
  int h = FileOpen("s\\x");
  ASSERT_NE(h, 0);
  // The slot (0 here) with the top four bits set: negative as an int.
  EXPECT_EQ(static_cast<uint32_t>(h), 0xF0000000u);
  EXPECT_LT(h, 0);
  char buf[16];
  // Zero, a tagged slot number far beyond the table, a tagged slot that was never opened, and
  // plain small positive and negative ints must all be refused with -1 by each call below.
  const int bad[] = {0, static_cast<int>(0xF0000000u | 32768u), static_cast<int>(0xF0000000u | 5u),
                     1, -1};
  for (int b : bad) {
    SCOPED_TRACE(b);
    EXPECT_EQ(ArchivePathTell(b), -1);
    EXPECT_EQ(ArchivePathSeek(b, 0, 0), -1);
    EXPECT_EQ(ArchivePathRead(buf, 1, 1, b), -1);
    EXPECT_EQ(ArchivePathEof(b), -1);
    EXPECT_EQ(ArchivePathIdle(b), -1);
    EXPECT_EQ(ArchivePathClose(b), -1);
  }
  // A valid handle reports 1 here.
  EXPECT_EQ(ArchivePathIdle(h), 1);
  // Whole elements only; the partial last one still moves the position.
  EXPECT_EQ(ArchivePathRead(buf, 4, 3, h), 2);
  EXPECT_EQ(ArchivePathTell(h), 10);
  // Reaching the end exactly does not set the end flag; only the next read, which gets nothing,
  // makes Eof report -1.
  EXPECT_EQ(ArchivePathEof(h), 0);
  EXPECT_EQ(ArchivePathRead(buf, 4, 1, h), 0);
  EXPECT_EQ(ArchivePathEof(h), -1);
  // An element size of zero reads nothing and returns 0.
  EXPECT_EQ(ArchivePathRead(buf, 0, 5, h), 0);
  // Four back from the end of ten lands on offset 6, whose byte is '6'.
  EXPECT_EQ(ArchivePathSeek(h, -4, 2), 0);
  EXPECT_EQ(FileReadChar(h), '6');
  EXPECT_EQ(FileSize(h), 10);
  EXPECT_EQ(FileClose(h), 0);
  // A closed handle is refused when closed again.
  EXPECT_EQ(FileClose(h), -1);
}

TEST_F(ArchiveLayer, TheExtensionSetting) {
  // One folder per step: the lookup cache keeps the archive found last.
  const std::string ext63 = "e" + std::string(62, 'x'), ext64(64, 'y');
  for (const char* f : {"a", "b", "c", "d", "e"})
    Archive(std::string(f) + ".DXA", {FileEntry("x", "dxa")});
  Archive("a.vrx", {FileEntry("x", "vrx")});
  Archive("c." + ext64, {FileEntry("x", "64")});
  Archive("d." + ext63, {FileEntry("x", "63")});
  EXPECT_EQ(Read("a\\x"), "vrx");
  // With no extension given, archives are looked for as ".DXA" again.
  ArchiveSetExtension(nullptr);
  EXPECT_EQ(Read("b\\x"), "dxa");
  ArchiveSetExtension(ext64.c_str());  // too long: "DXA" again
  EXPECT_EQ(Read("c\\x"), "dxa");
  ArchiveSetExtension(ext63.c_str());
  // 63 characters is the longest extension accepted; 64 fell back to "DXA" above.
  EXPECT_EQ(Read("d\\x"), "63");
  ArchiveSetExtension("");
  EXPECT_EQ(Read("e\\x"), "dxa");
}

// Three archives that open differently: one scrambled with another key, one carrying the fallback
// key, and a file that is no archive at all.
TEST_F(ArchiveLayer, KeysAndArchivesThatDoNotOpen) {
  ArchiveBuildOptions other;
  other.key = "otherkey";
  WriteArchive("w.vrx", {FileEntry("f.txt", "archive")}, other);
  dir_.Write("w/f.txt", "plain");
  ArchiveBuildOptions fallback;
  fallback.fallbackKey = true;
  WriteArchive("fb.vrx", {FileEntry("f.txt", "fallback")}, fallback);
  dir_.Write("junk.vrx", "not an archive at all");
  dir_.Write("junk/f.txt", "plain junk");
  // Scrambled with another key: not an archive, so the plain file serves.
  EXPECT_EQ(Read("w\\f.txt"), "plain");
  EXPECT_EQ(Read("fb\\f.txt"), "fallback");
  EXPECT_EQ(Read("junk\\f.txt"), "plain junk");
  // Only fb.vrx opened; the other two never enter the table.
  EXPECT_EQ(ArchiveTableCount(), 1);
}

TEST_F(ArchiveLayer, FolderSearches) {
  Archive("s.vrx",
          {FileEntry("a.csv", "1"), FileEntry("b.txt", "22"), FileEntry("sub\\c.csv", "333")});
  dir_.Write("p/x.csv", "plain");
  // Collects names from findFirst until findNext stops returning 0; a negative handle from
  // findFirst means nothing matched, and no close is made.
  auto list = [](const char* pattern) {
    std::vector<std::string> names;
    FileFindInfo info;
    int s = FileAccess().findFirst(pattern, &info);
    if (s < 0) return names;
    do names.push_back(info.name);
    while (FileAccess().findNext(s, &info) == 0);
    EXPECT_EQ(FileAccess().findClose(s), 0);
    return names;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(list("s\\*.csv"), (V{"a.csv"}));
  // A subfolder inside the archive lists "." and ".." before its files, and the lookup ignores the
  // pattern's case.
  EXPECT_EQ(list("S\\SUB\\*"), (V{".", "..", "c.csv"}));
  // A folder with no archive is searched on disk.
  EXPECT_EQ(list("p\\*.csv"), (V{"x.csv"}));
  EXPECT_TRUE(list("s\\*.bmp").empty());
  EXPECT_TRUE(list("nothing\\*").empty());
  // A handle that was never returned by findFirst is refused by findNext and findClose.
  EXPECT_EQ(FileAccess().findNext(99, nullptr), -1);
  EXPECT_EQ(FileAccess().findClose(99), -1);
}

TEST_F(ArchiveLayer, TheGamesReadFunctionsOverAnArchivedFile) {
  Archive("scenario.vrx", {FileEntry("a.sce", "K.T.R.V ver 2.0 \r\n表示\r\nlast")});
  int h = FileOpen("scenario\\a.sce");
  ASSERT_NE(h, 0);
  char line[64];
  std::vector<std::string> lines;
  while (FileReadLine(line, sizeof line, h) == 0) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"K.T.R.V ver 2.0 ", "表示", "last"}));
  EXPECT_NE(FileAtEnd(h), 0);
  FileClose(h);
}

// PathMakeFull resolves "." and ".." inside the path, merges doubled separators, takes '/' as '\',
// and upper-cases ASCII letters; a path that climbs above the working folder, starts at the root
// or carries a drive gives -1.
TEST(ArchivePathMakeFull, ResolvesBelowTheWorkingFolder) {
  struct Case {
    const char* path;
    int result;
    const char* full;
  } cases[] = {
      {"status\\a.csv", 0, "STATUS\\A.CSV"},
      {"status/./x/../a.csv", 0, "STATUS\\A.CSV"},
      {"a\\\\b", 0, "A\\B"},
      {"a\\.", 0, "A\\."},  // the last component is the file's own name
      {"a\\..", 0, "A\\.."},
      {"表\\..\\b", 0, "B"},        // 表 ends in 0x5C: one component
      {"表示\\ab", 0, "表示\\AB"},  // two-byte characters are not upper-cased
      {"", 0, ""},
      {"..\\a", -1, ""},
      {"a\\..\\..\\b", -1, ""},
      {"\\a", -1, ""},
      {"/tmp/a", -1, ""},
      {"c:\\a", -1, ""},
  };
  for (const Case& c : cases) {
    std::string full;
    EXPECT_EQ(PathMakeFull(c.path, &full), c.result) << c.path;
    if (c.result == 0) {
      EXPECT_EQ(full, c.full) << c.path;
    }
  }
  std::string full;
  // 255 bytes is the longest path accepted; 256 is refused.
  EXPECT_EQ(PathMakeFull(std::string(255, 'a').c_str(), &full), 0);
  EXPECT_EQ(PathMakeFull(std::string(256, 'a').c_str(), &full), -1);
}

TEST_F(ArchiveLayer, OverlongPathsAreRefused) {
  std::string name(250, 'n');
  dir_.Write("d/" + name, "x");
  EXPECT_EQ(Read(("d\\" + name).c_str()), "x");  // 252 bytes
  std::string longPath = "d\\.\\.\\" + name;     // 256 bytes
  // The limit applies to the path as given: resolved, this 256-byte path would be the 252-byte one
  // that opened, yet both FileOpen and findFirst refuse it.
  EXPECT_EQ(FileOpen(longPath.c_str()), 0);
  FileFindInfo info;
  EXPECT_EQ(FileAccess().findFirst(longPath.c_str(), &info), -1);
}

}  // namespace

namespace {

TEST(ArchiveFileLayer, KitStartInstallsItAndKitEndRemovesIt) {
  TempGameDir dir;
  ArchiveBuildOptions options;
  options.key = kArchiveDefaultKey;
  WriteArchive("status.vrx", {FileEntry("a.csv", "from the archive")}, options);
  // Registering makes the next KitStart install the archive layer in place of the plain file
  // access.
  ArchiveFileLayerRegister();
  KitOptions o;
  o.headless = true;
  o.noAudio = true;
  KitSetOptions(o);
  ASSERT_EQ(KitStart(), 0);
  EXPECT_EQ(FileAccess().open, ArchivePathTable().open);
  EXPECT_EQ(ArchivePathLayerStart(), -1);  // already started by the kit
  // What the game's start-up does right after KitStart.
  ArchiveSetExtension("vrx");
  ArchiveSetKey(kArchiveDefaultKey);
  std::string s;
  EXPECT_TRUE(FileReadAll("status\\a.csv", &s));
  EXPECT_EQ(s, "from the archive");
  KitEnd();
  // KitEnd puts back the plain table, ends the layer and closes unused archives.
  EXPECT_EQ(FileAccess().open, FileAccessPlain().open);
  EXPECT_EQ(ArchiveTableCount(), 0);  // ended: unused archives closed
  EXPECT_EQ(ArchivePathLayerEnd(), -1);
  // Registers no layer again, so a later KitStart in the same process installs none.
  FileLayerRegister(nullptr);
}

}  // namespace
