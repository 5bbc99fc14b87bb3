/*
 * Checks how GamePathToHost turns game-style paths (backslashes, any letter case, dot segments,
 * Shift-JIS names) into host paths inside a temporary game directory. Each test writes real files
 * first, because the mapping matches existing names case-insensitively and keeps missing tails
 * spelled as given. Paths that climb out of the root, carry a drive or a leading separator, or are
 * empty are rejected. FileOpen is expected to resolve names the same way.
 */
#include <gtest/gtest.h>

#include "platform/file.h"
#include "tests/support/temp_dir.h"

namespace {

// One mapping case: the game path, whether mapping succeeds, and the expected host path, which is
// only checked when ok is true.
struct PathCase {
  const char* game;
  bool ok;
  const char* host;
};

TEST(GamePath, MapsSeparatorsCaseAndDots) {
  TempGameDir dir;
  dir.Write("status/UnitStatus.csv", "x");
  dir.Write("battle/map/m01.blo", "x");
  dir.Write(U8(u8"scenario/顔/a.bmp"), "x");
  const PathCase cases[] = {
      {"status\\unitstatus.csv", true, "status/UnitStatus.csv"},
      {"STATUS\\UNITSTATUS.CSV", true, "status/UnitStatus.csv"},
      {"status/unitstatus.csv", true, "status/UnitStatus.csv"},
      {"battle\\\\map\\.\\M01.BLO", true, "battle/map/m01.blo"},
      {"battle\\map\\..\\map\\m01.blo", true, "battle/map/m01.blo"},
      {"save\\new.sav", true, "save/new.sav"},  // not there yet: spelled as given
      {"status\\Missing\\x.csv", true, "status/Missing/x.csv"},
      {"..\\secret", false, ""},
      {"status\\..\\..\\secret", false, ""},
      {"C:\\game\\a.csv", false, ""},
      {"\\rooted", false, ""},
      {"", false, ""},
  };
  // A rejected path is checked only for the false result; whatever lands in host is ignored.
  for (const PathCase& c : cases) {
    std::string host;
    EXPECT_EQ(GamePathToHost(c.game, &host), c.ok) << c.game;
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.game;
    }
  }
}

TEST(GamePath, ShiftJisNamesAndTrailBackslash) {
  TempGameDir dir;
  // "表" is 95 5C in Shift-JIS: its trail byte is a backslash and must not cut the name.
  dir.Write(U8(u8"data/表示/ファイル.txt"), "hello");
  // The literal below is compared against a UTF-8 host name, so the mapper must convert Shift-JIS
  // to UTF-8 and not split at the trail backslash.
  std::string host;
  ASSERT_TRUE(GamePathToHost("data\\表示\\ファイル.txt", &host));
  EXPECT_EQ(host, U8(u8"data/表示/ファイル.txt"));
  int h = FileOpen("DATA\\表示\\ファイル.txt");
  ASSERT_NE(h, 0);
  char line[32];
  // A zero return is expected on success, and the line comes back without its terminator.
  EXPECT_EQ(FileReadLine(line, sizeof line, h), 0);
  EXPECT_STREQ(line, "hello");
  FileClose(h);
}

TEST(GamePath, HostAbsolutePathsStayAbsolute) {
  TempGameDir dir;
  dir.Write("a/b.txt", "x");
  std::string host;
  // An absolute host path keeps its directory part as given, while the upper-case tail is still
  // matched to the lower-case names on disk.
  ASSERT_TRUE(GamePathToHost((dir.path() + "/A/B.TXT").c_str(), &host));
  EXPECT_EQ(host, dir.path() + "/a/b.txt");
}

}  // namespace
