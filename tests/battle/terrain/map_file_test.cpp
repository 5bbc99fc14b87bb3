// Battle map files: written and read back, the exact text of a small map,
// the edge cases of the format, damaged and hostile files, and saves that
// fail without touching the old file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "battle/driver/battle_camera.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/map_file.h"
#include "battle/units/unit.h"
#include "tests/battle/support/battle_files_fixture.h"

namespace {

class MapFileTest : public BattleFilesTest {
 protected:
  // BlockLoad and BlockSave take the path with backslashes, and their reports quote it that way;
  // the fixture's dir_ reaches the same file through kFile with slashes.
  static constexpr const char* kPath = "battle\\map\\test.blo";
  static constexpr const char* kFile = "battle/map/test.blo";

  // A 2 x 1 x 3 map as the format writes it, with room for lines of its own.
  static std::vector<std::string> SmallMap(const std::vector<std::string>& tail = {}) {
    std::vector<std::string> l = {"blockmax 2 1 3", "block start"};
    for (int i = 0; i < 8; i++) l.push_back("010101");
    l.push_back("stnum start");
    for (int i = 0; i < 8; i++) l.push_back("002002002");
    l.push_back("turn start");
    for (int i = 0; i < 8; i++) l.push_back("111");
    l.push_back("keepout start");
    for (int i = 0; i < 4; i++) l.push_back("010");
    l.insert(l.end(), tail.begin(), tail.end());
    return l;
  }
  // The cells of the 2 x 1 x 3 map that hold these values.
  static int CellsLike(int shape, int stnum, int turn) {
    // Counts over the 3 * 2 * 4 = 24 cells inside the maxima, so an undamaged SmallMap gives 24
    // for (1, 2, 1).
    int n = 0;
    for (int i = 0; i <= 2; i++)
      for (int j = 0; j <= 1; j++)
        for (int k = 0; k <= 3; k++)
          n += BlockMap.shape[i][j][k] == shape && BlockMap.stnum[i][j][k] == stnum &&
               BlockMap.turn[i][j][k] == turn;
    return n;
  }
};

// --- round trips ----------------------------------------------------------------

TEST_F(MapFileTest, AMapWithSlopesFortsAndObjectsComesBackEqual) {
  MapBuilder(7, 3, 5)
      .Floor(1)
      .Column(2, 2, 2, 2)
      .Ramp(3, 1, 2, SLOPE_RISE_MINUS_X, 3)
      .Ramp(2, 2, 3, SLOPE_RISE_MINUS_Z)
      .KeepOutStrip(6, 0, 6, 5);
  BlockMap.turn[2][1][2] = 3;
  BlockMap.turn[0][0][5] = 2;
  FortRecord* a = &FortTable[2];
  FortSet(a, 1);
  a->side = 1;
  // The blanks in this name and id are read back as underscores.
  std::snprintf(a->name, sizeof a->name, "%s", "北 の 砦");
  std::snprintf(a->id, sizeof a->id, "%s", "ft north");
  // Positions come back rounded to whole units, 300.4 to 300 and 500.6 to 501, while dockExit
  // keeps 350.5 and 700.25.
  a->pos = Vec3{300.4f, 100.0f, 500.6f};
  a->dir = 1.25f;
  // Below hpMax on purpose: the load gives the fort back its 900.
  a->hp = 120;
  a->hpMax = 900;
  a->lastDock = 2;
  a->dockExit = Vec3{350.5f, 100, 700.25f};
  a->supplyLevel = 2;
  a->captureFunds = 1500;
  a->captureSoldiers = 30;
  a->captureMedals = 2;
  a->routeLast[0] = 2;
  a->routeFort[0] = 7;
  a->routeNodes[0][0] = Vec3{400, 100, 400};
  a->routeNodes[0][1] = Vec3{800.7f, 100, 400};
  a->routeNodes[0][2] = Vec3{1200, 100, 600.2f};
  // A last node of 0 is a route of one node, which must stay apart from the -1 of a route not in
  // use.
  a->routeLast[6] = 0;
  a->routeFort[6] = 0;
  a->routeNodes[6][0] = Vec3{100, 100, 100};
  a->reinforcements = 3;
  a->reinforceType = 1;
  a->reinforceLevel = 2;
  a->reinforceSpeed = 1.5f;
  FortRecord* b = &FortTable[7];
  FortSet(b, 0);
  b->side = 2;
  b->pos = Vec3{1300, 100, 900};
  b->routeLast[9] = 1;
  b->routeFort[9] = 2;
  b->routeNodes[9][0] = Vec3{1000, 100, 800};
  b->routeNodes[9][1] = Vec3{500, 100, 500};
  // Objects in rows 0, 5 and 7: read back into rows 1, 2 and 3.
  const int rows[3] = {0, 5, 7};
  for (int i = 0; i < 3; i++) {
    ObjectRecord& o = ObjectTable[rows[i]];
    o.state = OBJECT_STANDING;
    o.type = i == 1 ? kScenery : kObject;
    std::snprintf(o.id, sizeof o.id, "obj%d", i);
    o.pos = Vec3{200.0f * i + 0.3f, 150.0f, 210.6f};
    o.dir = 0.5f * i;
    o.side = i + 1;
    o.active = i != 2;
  }
  // Copies taken before the save, since the load writes over BlockMap and the same FortTable rows.
  const BlockMapRecord map = BlockMap;
  const FortRecord fa = *a, fb = *b;
  ASSERT_EQ(BlockSave(kPath), 1);
  ASSERT_EQ(BlockLoad(kPath), 1);
  // The streamed text is only built when the expectation fails, that is when at least one line was
  // logged, so LogLines()[0] then exists.
  EXPECT_TRUE(LogLines().empty()) << LogLines()[0];

  EXPECT_EQ(BlockMap.maxX, 7);
  EXPECT_EQ(BlockMap.maxY, 3);
  EXPECT_EQ(BlockMap.maxZ, 5);
  EXPECT_EQ(std::memcmp(BlockMap.shape, map.shape, sizeof map.shape), 0);
  EXPECT_EQ(std::memcmp(BlockMap.stnum, map.stnum, sizeof map.stnum), 0);
  EXPECT_EQ(std::memcmp(BlockMap.turn, map.turn, sizeof map.turn), 0);
  EXPECT_EQ(std::memcmp(BlockMap.keepout, map.keepout, sizeof map.keepout), 0);
  for (int n = 0; n < 4; n++) EXPECT_NE(BlockImageGet(n), -1) << n;  // every block the map uses

  FortRecord& ra = FortTable[2];
  EXPECT_EQ(ra.inUse, 1);
  EXPECT_NE(ra.model, -1);
  EXPECT_EQ(ra.modelNumber, 1);
  EXPECT_STREQ(ra.name, "北_の_砦");
  EXPECT_STREQ(ra.id, "ft_north");
  EXPECT_EQ(ra.side, 1);
  EXPECT_FLOAT_EQ(ra.pos.x, 300);  // whole units
  EXPECT_FLOAT_EQ(ra.pos.z, 501);
  EXPECT_FLOAT_EQ(ra.dir, fa.dir);
  EXPECT_FLOAT_EQ(ra.hp, 900);  // durability comes back as the maximum
  EXPECT_FLOAT_EQ(ra.hpMax, 900);
  EXPECT_EQ(ra.lastDock, 2);
  EXPECT_FLOAT_EQ(ra.dockExit.x, 350.5f);
  EXPECT_FLOAT_EQ(ra.dockExit.z, 700.25f);
  EXPECT_EQ(ra.supplyLevel, 2);
  EXPECT_EQ(ra.captureFunds, 1500);
  EXPECT_EQ(ra.captureSoldiers, 30);
  EXPECT_EQ(ra.captureMedals, 2);
  // Only routes in use, with routeLast 0 or more, have their fort compared.
  for (int r = 0; r < FORT_ROUTES; r++) {
    EXPECT_EQ(ra.routeLast[r], fa.routeLast[r]) << r;
    if (ra.routeLast[r] >= 0) {
      EXPECT_EQ(ra.routeFort[r], fa.routeFort[r]) << r;
    }
  }
  // Route nodes are rounded too: 800.7 to 801 and 600.2 to 600.
  EXPECT_FLOAT_EQ(ra.routeNodes[0][1].x, 801);
  EXPECT_FLOAT_EQ(ra.routeNodes[0][2].z, 600);
  EXPECT_FLOAT_EQ(ra.routeNodes[6][0].x, 100);
  EXPECT_EQ(ra.reinforcements, 3);
  EXPECT_EQ(ra.reinforceType, 1);
  EXPECT_EQ(ra.reinforceLevel, 2);
  EXPECT_FLOAT_EQ(ra.reinforceSpeed, 1.5f);
  FortRecord& rb = FortTable[7];
  EXPECT_EQ(rb.inUse, 1);
  EXPECT_STREQ(rb.name, fb.name);
  EXPECT_STREQ(rb.id, fb.id);
  EXPECT_EQ(rb.side, 2);
  EXPECT_EQ(rb.routeLast[9], 1);
  EXPECT_EQ(rb.routeFort[9], 2);
  EXPECT_FLOAT_EQ(rb.routeNodes[9][1].x, 500);
  // Exactly the two saved forts are in use after the load, no more.
  int forts = 0;
  for (const FortRecord& f : FortTable) forts += f.inUse > 0;
  EXPECT_EQ(forts, 2);

  // Objects read back packed from row 1 in the order of their saved rows, with positions rounded:
  // 200 * i + 0.3 to 200 * i and 210.6 to 211.
  for (int i = 0; i < 3; i++) {
    const ObjectRecord& o = ObjectTable[i + 1];
    EXPECT_EQ(o.state, OBJECT_STANDING) << i;
    EXPECT_EQ(o.type, i == 1 ? kScenery : kObject);
    EXPECT_EQ(o.id, "obj" + std::to_string(i));
    EXPECT_FLOAT_EQ(o.pos.x, 200.0f * i);
    EXPECT_FLOAT_EQ(o.pos.z, 211);
    EXPECT_FLOAT_EQ(o.dir, 0.5f * i);
    EXPECT_EQ(o.side, i + 1);
    EXPECT_EQ(o.active, i != 2);
    EXPECT_NE(o.model, -1);
  }
  EXPECT_FLOAT_EQ(ObjectTable[1].hp, 400);
  EXPECT_FLOAT_EQ(ObjectTable[3].hp, 0);  // a site read from a map stands at 0 until it is built
  // Row 0 and the row after the last object read stay free.
  EXPECT_EQ(ObjectTable[0].state, OBJECT_FREE);
  EXPECT_EQ(ObjectTable[4].state, OBJECT_FREE);
}

// The exact bytes: fixed-width rows, one blank before each value, CR LF.
TEST_F(MapFileTest, ASmallMapIsWrittenInTheExactFormat) {
  // Without Floor the cells written below are the only ones not 0.
  MapBuilder(2, 1, 3);
  BlockMap.shape[0][0][0] = 1;
  BlockMap.shape[2][1][3] = 13;
  BlockMap.stnum[1][0][2] = 9;
  BlockMap.stnum[2][1][3] = 123;
  BlockMap.turn[2][0][1] = 3;
  BlockMap.keepout[1][3] = 1;
  ObjectRecord* o = ObjectSet(kObject);
  ASSERT_NE(o, nullptr);
  // Rounded on writing: 99.5 is written as 100 and -10.2 as -10, with y as 0.
  o->pos = Vec3{99.5f, 0, -10.2f};
  std::snprintf(o->id, sizeof o->id, "%s", "倉庫");
  o->side = 2;
  ASSERT_EQ(BlockSave(kPath), 1);
  // Every cell is zero-padded to its width, so stnum 123 in the last cell of the last row reads
  // 000000123; the object lines follow keep-out, with objectdir in six decimals.
  const std::string expected =
      "blockmax 2 1 3\r\n"
      "block start\r\n010000\r\n000000\r\n000000\r\n000000\r\n000000\r\n000000\r\n000000\r\n000013\r\n"
      "stnum start\r\n000000000\r\n000000000\r\n000009000\r\n000000000\r\n"
      "000000000\r\n000000000\r\n000000000\r\n000000123\r\n"
      "turn start\r\n000\r\n003\r\n000\r\n000\r\n000\r\n000\r\n000\r\n000\r\n"
      "keepout start\r\n000\r\n000\r\n000\r\n010\r\n"
      "objectset 0 100 0 -10\r\nobjectid 倉庫\r\nobjectdir 0.000000\r\nobjectalign 2\r\nobjectactive 1\r\n";
  EXPECT_EQ(dir_.Read(kFile), expected);
}

// --- edge cases of the format ------------------------------------------------------

// A damaged table never writes a row of the wrong width: what the reader
// would take as 0 is written as 0, and a route count out of range not at all.
TEST_F(MapFileTest, DamagedValuesInTheTablesAreWrittenAsTheReaderWouldTakeThem) {
  // Maxima 1 0 0 give each section a single row of two cells: 4 digits of shape, 6 of stnum, 2 of
  // turn and 2 of keep-out.
  MapBuilder(1, 0, 0);
  // Each of shape 200, stnum 900 and turn 9 is out of the reader's range and is written as 0,
  // while keep-out 5 is written as 1.
  BlockMap.shape[0][0][0] = 200;
  BlockMap.stnum[1][0][0] = 900;
  BlockMap.turn[1][0][0] = 9;
  BlockMap.keepout[1][0] = 5;
  FortRecord* f = &FortTable[0];
  FortSet(f, 0);
  // Route 0 claims last node 12, so no fortnodemax line is written for it and it reads back as -1;
  // route 1 with last 0 is written as fortnodemax 1 0 0.
  f->routeLast[0] = 12;
  f->routeLast[1] = 0;
  // The NaN x and infinite z are written as 0, giving fortset 0 0 0 100 0 for row 0, model 0.
  f->pos = Vec3{NAN, 100, INFINITY};
  ASSERT_EQ(BlockSave(kPath), 1);
  const std::string text = dir_.Read(kFile);
  EXPECT_NE(
      text.find(
          "block start\r\n0000\r\nstnum start\r\n000000\r\nturn start\r\n00\r\nkeepout start\r\n01\r\n"),
      std::string::npos);
  EXPECT_NE(text.find("fortset 0 0 0 100 0\r\n"), std::string::npos);
  EXPECT_EQ(text.find("fortnodemax 0 "), std::string::npos);
  EXPECT_NE(text.find("fortnodemax 1 0 0\r\n"), std::string::npos);
  ASSERT_EQ(BlockLoad(kPath), 1);
  EXPECT_TRUE(LogLines().empty()) << LogLines()[0];
  EXPECT_EQ(FortTable[0].inUse, 1);
  EXPECT_EQ(FortTable[0].routeLast[0], -1);
  EXPECT_EQ(FortTable[0].routeLast[1], 0);
}

TEST_F(MapFileTest, AFileWithoutSectionsGivesTheEmptyResetMapWithTheCameraOverIt) {
  // A 20-wide floored map and a live unit are set up first, so the test sees the load clear both.
  MapBuilder(20, 4, 20).Floor();
  UnitSet(kType);
  WriteLines(kFile, {"# nothing here", "", "unknown 1 2 3"});
  // Preset away from the expected 200 so the test sees the load set the height anew.
  CameraControl.lookAt.y = 700;
  ASSERT_EQ(BlockLoad(kPath), 1);
  EXPECT_TRUE(LogLines().empty());
  EXPECT_EQ(BlockMap.maxX, 8);
  EXPECT_EQ(BlockMap.maxY, 2);
  EXPECT_EQ(BlockMap.maxZ, 8);
  EXPECT_EQ(BlockMap.shape[0][0][0], SHAPE_EMPTY);
  EXPECT_EQ(LiveUnits(), 0);
  EXPECT_FLOAT_EQ(CameraControl.lookAt.x, 850);
  EXPECT_FLOAT_EQ(CameraControl.lookAt.z, 850);
  EXPECT_FLOAT_EQ(CameraControl.lookAt.y, 200);  // the empty map's ground is 0
  EXPECT_EQ(CameraControl.zoom, 10);
  const CameraSlot* s = CameraActive();
  EXPECT_FLOAT_EQ(s->lookAt.x, 850);
  EXPECT_FLOAT_EQ(s->wantLookAt.z, 850);
  EXPECT_FLOAT_EQ(s->dist, 2500);
  EXPECT_FLOAT_EQ(s->pitch, -0.6283184f - 0.1f * 3.141592f);
  EXPECT_FLOAT_EQ(s->yaw, 0);
  // Wanted there too, so that a scene easing the look-at keeps the view.
  EXPECT_FLOAT_EQ(s->wantDist, 2500);
  EXPECT_FLOAT_EQ(s->wantPitch, s->pitch);
  EXPECT_FLOAT_EQ(s->wantYaw, 0);
}

TEST_F(MapFileTest, ASmallMapReadsItsRowsByWidth) {
  WriteLines(kFile, SmallMap());
  ASSERT_EQ(BlockLoad(kPath), 1);
  EXPECT_TRUE(LogLines().empty());
  EXPECT_EQ(BlockMap.maxX, 2);
  // All 24 cells inside the maxima read as shape 1, stnum 2, turn 1.
  EXPECT_EQ(CellsLike(1, 2, 1), 3 * 2 * 4);
  EXPECT_EQ(BlockMap.shape[3][0][0], SHAPE_EMPTY);  // outside the maxima
  for (int k = 0; k <= 3; k++) {
    EXPECT_EQ(BlockMap.keepout[0][k], 0);
    EXPECT_EQ(BlockMap.keepout[1][k], 1);
  }
  // Images are loaded for the block numbers the cells name, and here every stnum is 2.
  EXPECT_NE(BlockImageGet(2), -1);
  EXPECT_EQ(BlockImageGet(0), -1);  // no cell names block 0
}

TEST_F(MapFileTest, ForTheFortsASecondFortsetStartsAfreshAndStrayLinesChangeNothing) {
  // Lines before the first fortset or objectset, and lines after a refused one, land on no record;
  // a second fortset for the same row resets that fort before its own lines apply.
  WriteLines(kFile,
             SmallMap({"fortname 迷子", "fortalign 2", "objectid stray", "objectalign 2",
                       "fortset 3 0 400 100 400", "fortname 最初", "fortrepair 3",
                       "fortset 3 1 800 100 800", "fortid again", "fortset 12 0 0 0 0",
                       "fortname 悪い", "fortalign 2", "objectset 0 100 100 100", "objectid good",
                       "objectset 300 0 0 0", "objectid bad", "objectalign 3"}));
  ASSERT_EQ(BlockLoad(kPath), 1);
  // Only the refused numbers 12 and 300 are reported; the stray lines are dropped without a
  // report.
  const std::vector<std::string> expected = {"BlockLoad 不正な拠点番号 12",
                                             "BlockLoad 不正なオブジェクト番号 300"};
  EXPECT_EQ(LogLines(), expected);
  EXPECT_STREQ(FortTable[0].name, "第00拠点");  // lines before the first fortset
  EXPECT_EQ(FortTable[0].side, 3);
  EXPECT_EQ(FortTable[0].inUse, 0);
  // Fort 3 carries the second fortset, model 1 at x 800, and its fortid, while the fortname and
  // fortrepair given after the first fortset are lost.
  const FortRecord& f = FortTable[3];
  EXPECT_EQ(f.modelNumber, 1);
  EXPECT_FLOAT_EQ(f.pos.x, 800);
  EXPECT_STREQ(f.name, "第03拠点");  // lost with the first fortset
  EXPECT_EQ(f.supplyLevel, 0);
  EXPECT_STREQ(f.id, "again");
  EXPECT_EQ(f.side, 3);  // not the side of the refused fort's lines
  // objectset 0 fills row 1, not row 0, which keeps its default id and stays free; the lines after
  // objectset 300 leave row 1's side at 0 and row 2 free.
  EXPECT_STREQ(ObjectTable[0].id, "ob0000");
  EXPECT_EQ(ObjectTable[0].state, OBJECT_FREE);
  EXPECT_STREQ(ObjectTable[1].id, "good");
  EXPECT_EQ(ObjectTable[1].side, 0);
  EXPECT_EQ(ObjectTable[2].state, OBJECT_FREE);
}

TEST_F(MapFileTest, OutOfRangeFortValuesAreIgnored) {
  // fortdock 4 and -1 are refused, leaving 2. fortnodemax takes route, last node, fort: route 10,
  // last 10 or fort 11 each keep the line from setting a route, and last -1 leaves route 1 unused
  // but stores its fort 4. fortnodepos takes route, node, x, y, z, refusing node 10 and route 10
  // and storing node 9. fortdir nan gives 0 and fortspeed 1e99 leaves the speed at 1.
  WriteLines(kFile,
             SmallMap({"fortset 1 0 0 0 0", "fortdock 2", "fortdock 4", "fortdock -1",
                       "fortnodemax 10 1 0", "fortnodemax 0 10 0", "fortnodemax 0 1 11",
                       "fortnodemax 1 -1 4", "fortnodepos 0 10 5 5 5", "fortnodepos 10 0 5 5 5",
                       "fortnodepos 0 9 7 8 9", "fortdir nan", "forthpmax 0", "fortspeed 1e99"}));
  ASSERT_EQ(BlockLoad(kPath), 1);
  const FortRecord& f = FortTable[1];
  EXPECT_EQ(f.lastDock, 2);
  for (int r = 0; r < FORT_ROUTES; r++) EXPECT_EQ(f.routeLast[r], -1) << r;
  EXPECT_EQ(f.routeFort[1], 4);
  EXPECT_FLOAT_EQ(f.routeNodes[0][9].y, 8);
  EXPECT_FLOAT_EQ(f.dir, 0);
  EXPECT_FLOAT_EQ(f.reinforceSpeed, 1);
  // A maximum of 0 could never be hit: the fort gets 1000 with the check's report.
  EXPECT_FLOAT_EQ(f.hpMax, 1000);
  EXPECT_EQ(Reports("BlockLoad 拠点の最大耐久度が不正"), 1);
}

// --- damaged files -------------------------------------------------------------

struct DamageCase {
  // Streamed with each failed expectation to name the case.
  const char* what;
  int line;          // the line of SmallMap() replaced
  const char* text;  // its new text; null: the line is left out
  // The only log line the load may give for the case.
  const char* report;
  int shape, stnum, turn;  // how many cells keep the values SmallMap writes
  bool insert = false;     // the text goes in before the line instead
};

class MapDamageTest : public MapFileTest, public ::testing::WithParamInterface<DamageCase> {};

// Each case changes, removes or inserts one line of SmallMap; the load must still succeed with
// exactly one report and lose only the cells the damage reaches.
TEST_P(MapDamageTest, ABadCellIsZeroWithOneReportAndTheOtherRowsStayInPlace) {
  const DamageCase& c = GetParam();
  std::vector<std::string> lines = SmallMap();
  if (c.insert) {
    // Inserting at c.line - 1 makes the new text file line c.line and pushes the old line down
    // one.
    lines.insert(lines.begin() + (c.line - 1), c.text);
  } else if (c.text) {
    lines[c.line - 1] = c.text;
  } else {
    lines.erase(lines.begin() + (c.line - 1));
  }
  WriteLines(kFile, lines);
  ASSERT_EQ(BlockLoad(kPath), 1);
  EXPECT_EQ(LogLines(), std::vector<std::string>{c.report}) << c.what;
  int shapes = 0, stnums = 0, turns = 0;
  for (int i = 0; i <= 2; i++)
    for (int j = 0; j <= 1; j++)
      for (int k = 0; k <= 3; k++) {
        shapes += BlockMap.shape[i][j][k] == 1;
        stnums += BlockMap.stnum[i][j][k] == 2;
        turns += BlockMap.turn[i][j][k] == 1;
      }
  EXPECT_EQ(shapes, c.shape) << c.what;
  EXPECT_EQ(stnums, c.stnum) << c.what;
  EXPECT_EQ(turns, c.turn) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, MapDamageTest,
    ::testing::Values(
        DamageCase{"shape 99", 3, "019901", "BlockLoad 不正なセルの値 battle\\map\\test.blo 3行目",
                   23, 24, 24},
        DamageCase{"block 777", 12, "002777002",
                   "BlockLoad 不正なセルの値 battle\\map\\test.blo 12行目", 24, 23, 24},
        DamageCase{"turn 7", 21, "171", "BlockLoad 不正なセルの値 battle\\map\\test.blo 21行目", 24,
                   24, 23},
        DamageCase{"a minus sign", 4, "-10101",
                   "BlockLoad 不正なセルの値 battle\\map\\test.blo 4行目", 23, 24, 24},
        DamageCase{"a short row", 5, "0101",
                   "BlockLoad 行の長さが足りない battle\\map\\test.blo 5行目", 23, 24, 24},
        // A blank line is no row: the rows after it stay where they belong.
        DamageCase{"a blank line", 14, "",
                   "BlockLoad 空行を読み飛ばした battle\\map\\test.blo 14行目", 24, 24, 24, true},
        DamageCase{"blanks before a section's last row", 28, "  ",
                   "BlockLoad 空行を読み飛ばした battle\\map\\test.blo 28行目", 24, 24, 24, true},
        DamageCase{"a section a row short", 28, nullptr,
                   "BlockLoad 行が足りない battle\\map\\test.blo 28行目", 24, 24, 21}));

TEST_F(MapFileTest, ALineWithoutItsCrIsReportedAndStillRead) {
  std::string text;
  const std::vector<std::string> lines = SmallMap();
  for (size_t i = 0; i < lines.size(); i++) text += lines[i] + (i == 4 ? "\n" : "\r\n");
  dir_.Write(kFile, text);
  ASSERT_EQ(BlockLoad(kPath), 1);
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"BlockLoad 改行がCRLFでない battle\\map\\test.blo 5行目"});
  EXPECT_EQ(CellsLike(1, 2, 1), 24);
}

TEST_F(MapFileTest, ATruncatedFileIsReportedOnceAndLeavesTheRestEmpty) {
  std::string text;
  for (const std::string& l : SmallMap()) text += l + "\r\n";
  // 13 is the length of "stnum start" with its CR LF, 11 that of the first stnum row with its CR
  // LF, and 4 more keep "0020" of the second row: one whole cell and one digit.
  text.resize(text.find("stnum start") + 13 + 11 + 4);  // cut inside the second stnum row
  dir_.Write(kFile, text);
  ASSERT_EQ(BlockLoad(kPath), 1);
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"BlockLoad 行の長さが足りない battle\\map\\test.blo 13行目",
                                      "BlockLoad 行が足りない battle\\map\\test.blo 14行目"}));
  int stnums = 0;
  for (int i = 0; i <= 2; i++)
    for (int j = 0; j <= 1; j++)
      for (int k = 0; k <= 3; k++) stnums += BlockMap.stnum[i][j][k] == 2;
  EXPECT_EQ(stnums, 3 + 1);  // the first row and the first cell of the cut one
  // Keep-out is never reached, so i = 1 is not set.
  EXPECT_EQ(BlockMap.keepout[1][0], 0);
}

TEST_F(MapFileTest, HostileLinesNeitherCrashNorSpill) {
  std::string text;
  for (const std::string& l : SmallMap()) text += l + "\r\n";
  // A name of 10 MiB and an id of 300 characters are each cut to 31 characters.
  text += "fortset 0 0 1 2 3\r\nfortname " + std::string(10 * 1024 * 1024, 'x') + "\r\n";
  text += "fortid " + std::string(300, 'y') + "\r\n";
  // Each of these blockmax lines is out of range or overflows and is ignored, so the maxima of
  // SmallMap stay.
  text += "blockmax 129 2 2\r\nblockmax 2 9 2\r\nblockmax -1 2 2\r\nblockmax 99999999999 1 1\r\n";
  // An overflowing coordinate and a line short of a field are dropped without a report; only the
  // negative number -5 is reported.
  text += "objectset 0 1e39 0 0\r\nobjectset 0 1 2\r\nobjectset -5 0 0 0\r\n";
  // 5000 bare CRs and a last line with no line end must not crash the reader.
  text += std::string(5000, '\r') + "\r\n";
  text += "fortset 0";  // cut off, no line end
  dir_.Write(kFile, text);
  ASSERT_EQ(BlockLoad(kPath), 1);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"BlockLoad 不正なオブジェクト番号 -5"});
  EXPECT_EQ(BlockMap.maxX, 2);
  EXPECT_EQ(BlockMap.maxY, 1);
  EXPECT_EQ(std::string(FortTable[0].name), std::string(31, 'x'));
  EXPECT_EQ(std::string(FortTable[0].id), std::string(31, 'y'));
  // None of the objectset lines placed an object.
  EXPECT_EQ(ObjectTable[1].state, OBJECT_FREE);
}

// A missing file returns 0 and still clears the world: the reset 8-wide map, no fort in use, no
// unit.
TEST_F(MapFileTest, AFailedLoadReportsAndLeavesAnEmptyWorld) {
  MapBuilder(20, 4, 20).Floor();
  FortSet(&FortTable[1], 0);
  UnitSet(kType);
  EXPECT_EQ(BlockLoad("battle\\map\\missing.blo"), 0);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"BlockLoad ロード失敗 battle\\map\\missing.blo"});
  EXPECT_EQ(BlockMap.maxX, 8);
  EXPECT_EQ(BlockMap.shape[0][0][0], SHAPE_EMPTY);
  EXPECT_EQ(FortTable[1].inUse, 0);
  EXPECT_EQ(LiveUnits(), 0);
}

// --- saves that fail -------------------------------------------------------------

TEST_F(MapFileTest, AFailedSaveSaysSoAndLeavesTheOldFileAsItWas) {
  // Each failure is set up at the temporary path the save writes first, next to an old file whose
  // text must come through unchanged.
  MapBuilder(2, 1, 3).Floor();
  dir_.Write(kFile, "old map\r\n");
  struct Failure {
    const char* what;
    void (*make)(const std::string& folder);
  };
  // A directory at the .tmp path keeps the temporary file from being made; a symlink to /dev/full
  // lets it open but makes the writes fail for lack of space.
  const Failure failures[] = {
      {"the temporary file cannot be made",
       [](const std::string& f) { ::mkdir((f + "/battle/map/test.blo.tmp").c_str(), 0777); }},
      {"a write fails",
       [](const std::string& f) {
         // ASSERT_EQ fits this void lambda and fails the test if the link cannot be made.
         ASSERT_EQ(::symlink("/dev/full", (f + "/battle/map/test.blo.tmp").c_str()), 0);
       }},
  };
  for (const Failure& fail : failures) {
    // Cleared so each failure must give exactly its own one report.
    ErrorLogClear();
    fail.make(dir_.path());
    EXPECT_EQ(BlockSave(kPath), 0) << fail.what;
    EXPECT_EQ(LogLines(), std::vector<std::string>{"BlockSave セーブ失敗 battle\\map\\test.blo"})
        << fail.what;
    EXPECT_EQ(dir_.Read(kFile), "old map\r\n") << fail.what;
    ::rmdir((dir_.path() + "/battle/map/test.blo.tmp").c_str());
  }
  // The replacement, once it can be made whole.
  EXPECT_FALSE(dir_.Exists("battle/map/test.blo.tmp"));
  // With nothing left at the .tmp path the save succeeds, replaces the old text and leaves no
  // temporary file behind.
  ErrorLogClear();
  EXPECT_EQ(BlockSave(kPath), 1);
  EXPECT_EQ(dir_.Read(kFile).substr(0, 16), "blockmax 2 1 3\r\n");
  EXPECT_FALSE(dir_.Exists("battle/map/test.blo.tmp"));
  // A folder that does not exist makes the save return 0.
  EXPECT_EQ(BlockSave("battle\\nofolder\\x.blo"), 0);
}

}  // namespace
