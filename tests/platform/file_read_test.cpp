/*
 * Tests the file layer, each case in a temporary game folder. It covers line reading across CR LF
 * and LF endings and two-byte characters, single-byte reads and the end of a file, handle
 * failures, case-insensitive pattern search, and game-folder creation, rename and listing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file.h"
#include "tests/support/temp_dir.h"

namespace {

// Reads lines with a buffer limit of size until the first nonzero result, recording every result
// if asked, and returns only the lines that were read successfully.
std::vector<std::string> ReadLines(const char* path, int size,
                                   std::vector<int>* results = nullptr) {
  std::vector<std::string> lines;
  int h = FileOpen(path);
  EXPECT_NE(h, 0);
  char buf[256];
  // The cap of 20 ends the loop even if reads never fail.
  for (int i = 0; i < 20; i++) {
    int r = FileReadLine(buf, size, h);
    if (results) results->push_back(r);
    if (r != 0) break;
    lines.push_back(buf);
  }
  FileClose(h);
  return lines;
}

TEST(FileReadLine, LineEndsAndEndOfFile) {
  TempGameDir dir;
  dir.Write("a.txt", "one\r\ntwo\nthree\r\n\r\nlast");
  std::vector<int> results;
  auto lines = ReadLines("a.txt", 256, &results);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "last"}));
  // The final "last" has no line end yet still comes back as a line; only the read after it gives
  // -1.
  EXPECT_EQ(results.back(), -1);
}

TEST(FileReadLine, NeverSplitsATwoByteCharacterAndDropsTheRestOfALongLine) {
  TempGameDir dir;
  // "表示" = 95 5C 8E A6: the 0x5C trail byte is part of the character.
  dir.Write("b.txt", "A\x95\x5C\x8E\xA6Z\r\nnext\r\n");
  auto lines = ReadLines("b.txt", 256);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "A\x95\x5C\x8E\xA6Z");
  // Room for 2 bytes: "A" fits, the next character would be split: cut before it.
  lines = ReadLines("b.txt", 3);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "A");
  // The rest of the first line is dropped, so the next read starts at "next", which the same
  // 2-byte room cuts to "ne".
  EXPECT_EQ(lines[1], "ne");
}

TEST(FileReadChar, GivesMinusOneAtTheEndNotFF) {
  TempGameDir dir;
  dir.Write("c.bin", std::string("\xFF\x00\x41", 3));
  int h = FileOpen("c.bin");
  ASSERT_NE(h, 0);
  EXPECT_EQ(FileReadChar(h), 0xFF);
  EXPECT_EQ(FileAtEnd(h), 0);
  EXPECT_EQ(FileReadChar(h), 0x00);
  EXPECT_EQ(FileReadChar(h), 0x41);
  // Past the last byte the result is -1, and it stays -1 on later reads.
  EXPECT_EQ(FileReadChar(h), -1);
  EXPECT_NE(FileAtEnd(h), 0);
  EXPECT_EQ(FileReadChar(h), -1);
  EXPECT_EQ(FileSize(h), 3);
  // Seeking to offset 1 from the start makes the next read give the second byte, 0x00.
  EXPECT_EQ(FileSeek(h, 1, 0), 0);
  EXPECT_EQ(FileReadChar(h), 0x00);
  FileClose(h);
}

TEST(FileLayer, HandlesAndFailures) {
  TempGameDir dir;
  dir.Write("d.txt", "x");
  EXPECT_EQ(FileOpen("missing.txt"), 0);
  EXPECT_EQ(FileOpen("."), 0);  // a folder is not a file
  int h = FileOpen("d.txt");
  ASSERT_NE(h, 0);
  // A successful handle has its top four bits set, so it can never equal the 0 of a failed open.
  EXPECT_EQ(static_cast<unsigned>(h) & 0xF0000000u, 0xF0000000u);
  EXPECT_EQ(FileClose(h), 0);
  EXPECT_EQ(FileClose(h), -1);     // twice
  EXPECT_EQ(FileReadChar(0), -1);  // a failed open's handle
  // A handle that was never opened also gives -1.
  EXPECT_EQ(FileAccess().read(nullptr, 1, 1, 12345), -1);
}

TEST(FileLayer, FindsFilesByPatternWithoutRegardToCase) {
  TempGameDir dir;
  dir.Write("scenario/text/A.TXT", "");
  dir.Write("scenario/text/b.txt", "");
  dir.Write("scenario/text/c.sce", "");
  FileFindInfo info;
  // The pattern uses backslashes and lower case, yet it still finds A.TXT.
  int s = FileAccess().findFirst("scenario\\text\\*.txt", &info);
  ASSERT_NE(s, -1);
  std::vector<std::string> names{info.name};
  while (FileAccess().findNext(s, &info) == 0) names.push_back(info.name);
  FileAccess().findClose(s);
  // The names are sorted so the check does not depend on the order the search returns them in.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "b.txt"}));
  EXPECT_EQ(FileAccess().findFirst("scenario\\text\\*.bmp", &info), -1);
}

TEST(GameFiles, WriteRenameAndListFolders) {
  TempGameDir dir;
  EXPECT_EQ(GameMakeDir("save"), 0);
  // Making a folder that already exists still returns 0.
  EXPECT_EQ(GameMakeDir("save"), 0);
  FILE* f = GameFileOpen("save\\tmp.dat", "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("data", f);
  std::fclose(f);
  EXPECT_EQ(GameFileRename("save\\tmp.dat", "save\\slot.dat"), 0);
  EXPECT_FALSE(GameFileExists("save\\tmp.dat"));
  EXPECT_EQ(dir.Read("save/slot.dat"), "data");
  // The folder was made as "save" but is opened as "SAVE".
  GameDir* d = GameOpenDir("SAVE");
  ASSERT_NE(d, nullptr);
  std::vector<std::string> names;
  while (GameDirEntry* e = GameReadDir(d)) names.push_back(e->d_name);
  GameCloseDir(d);
  EXPECT_NE(std::find(names.begin(), names.end(), "slot.dat"), names.end());
  EXPECT_EQ(GameOpenDir("nothere"), nullptr);
}

}  // namespace
