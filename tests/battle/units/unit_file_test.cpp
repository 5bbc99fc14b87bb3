// Unit placement files: the editor's round trip, what the three readers do
// differently with the same file, the entrance scene of UnitLoadAct on a
// headless kit under the scripted driver (whose frame limit stands for the
// window closing), bad values, and a save that fails.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/effects/effect.h"
#include "battle/infantry/infantry.h"
#include "battle/units/unit.h"
#include "battle/units/unit_file.h"
#include "battle/units/unit_order.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "tests/battle/support/battle_files_fixture.h"

namespace {

class UnitFileTest : public BattleFilesTest {
 protected:
  static constexpr const char* kPath = "battle\\map\\test.uni";
  static constexpr const char* kFile = "battle/map/test.uni";

  void SetUp() override {
    BattleFilesTest::SetUp();
    MapBuilder(30, 3, 30).Floor();  // the ground at 100
    for (PlayerSlotRecord& s : slots_) s = PlayerSlotRecord{-1, Vec3{0, 0, 0}, 0};
  }
  void TearDown() override {
    if (kit_) KitEnd();
    BattleFilesTest::TearDown();
  }
  // A headless kit whose window closes at frame `limit`.
  void StartKit(int limit) {
    KitOptions options;
    options.headless = true;
    KitSetOptions(options);
    std::string error;
    ASSERT_TRUE(ScriptDriverStartText("", limit, &error)) << error;
    ASSERT_EQ(KitStart(), 0);
    kit_ = true;
  }
  // How many camera steps the active camera takes to reach the point; the
  // camera is put back.
  static int StepsTo(Vec3 p) {
    const CameraSlot saved = *CameraActive();
    int n = 1;
    while (!ActCameraStep(p.x, p.y, p.z) && n < 10000) n++;
    *CameraActive() = saved;
    return n;
  }
  static int LiveEffects() {
    int n = 0;
    for (const EffectDataRecord& e : EffectData) n += e.life > 0;
    return n;
  }

  PlayerSlotRecord slots_[PLAYER_SLOTS];
  bool kit_ = false;
};

// --- writing and the editor's round trip ---------------------------------------

TEST_F(UnitFileTest, SaveEditLoadSaveGivesTheSameBytes) {
  UnitDataRecord* a = UnitSet(kType);
  ASSERT_NE(a, nullptr);
  std::snprintf(a->id, sizeof a->id, "%s", "敵 隊長");
  a->side = 2;
  a->body.pos = Vec3{123.456f, 150.25f, 7890.1f};
  a->facing = 1.2f;
  a->credit = 300;
  a->medal = 2;
  ASSERT_EQ(InfantrySet(a, kSquad), 0);
  ASSERT_EQ(InfantrySet(a, kSquad), 1);
  a->aiType = 2;
  a->face = 1;
  a->autoMode = 0;
  // Moves in entries 0 and 1 (the file renumbers them from 0), an attack
  // and a build the file does not keep.
  a->orders[0].kind = ORDER_MOVE;
  TargetSetPos(&a->orders[0].target, 1000.5f, 100, 2000.25f);
  a->orders[1].kind = ORDER_MOVE;
  TargetSetPos(&a->orders[1].target, -40, 100, 0.125f);
  TargetRef enemy{};
  TargetSetUnit(&enemy, 5);
  a->orders[2].kind = ORDER_ATTACK;
  a->orders[2].target = enemy;
  a->orders[5].kind = ORDER_BUILD;
  UnitDataRecord* b = UnitSet(kOtherType);
  ASSERT_NE(b, nullptr);
  b->infantry[0].statusRow = 3;  // a row the editor keeps without a squad
  b->infantry[1].statusRow = 4;
  b->autoMode = 1;
  slots_[1] = PlayerSlotRecord{0, Vec3{400, 100, 400}, 0.75f};
  slots_[4] = PlayerSlotRecord{3, Vec3{600.5f, 100, 400}, -1.5f};
  ASSERT_EQ(UnitSaveSave(kPath, slots_), 1);
  const std::string first = dir_.Read(kFile);
  EXPECT_NE(
      first.find("number 0\r\nid 敵_隊長\r\nalign 2\r\npos 123.456001 150.250000 7890.100098\r\n"),
      std::string::npos);
  EXPECT_NE(
      first.find(
          "infantry 0\r\ninfantry 0\r\naitype 2\r\nface 1\r\nautomode 0\r\n"
          "order 0 1000.500000 100.000000 2000.250000\r\norder 1 -40.000000 100.000000 0.125000\r\nnumber 1\r\n"),
      std::string::npos);
  EXPECT_NE(first.find("infantry 3\r\ninfantry 4\r\n"), std::string::npos);
  EXPECT_NE(first.find("player 1 0\r\nppos 400.000000 100.000000 400.000000\r\npdir 0.750000\r\n"
                       "player 4 3\r\n"),
            std::string::npos);

  UnitDeleteAll();
  for (PlayerSlotRecord& s : slots_) s = PlayerSlotRecord{-1, Vec3{0, 0, 0}, 0};
  ASSERT_EQ(UnitLoadEdit(kPath, slots_), 1);
  EXPECT_TRUE(LogLines().empty()) << LogLines()[0];
  const std::vector<UnitDataRecord*> units = Units();
  ASSERT_EQ(units.size(), 2u);
  const UnitDataRecord& ra = *units[0];
  // The attack and the build are not kept.
  EXPECT_EQ(ra.orders[0].kind, ORDER_MOVE);
  EXPECT_FLOAT_EQ(ra.orders[0].target.point.x, 1000.5f);
  EXPECT_EQ(ra.orders[1].kind, ORDER_MOVE);
  EXPECT_FLOAT_EQ(ra.orders[1].target.point.z, 0.125f);
  EXPECT_EQ(ra.orders[2].kind, ORDER_NONE);
  // The editor keeps infantry rows without making squads.
  EXPECT_EQ(ra.infantry[0].statusRow, kSquad);
  EXPECT_EQ(ra.infantry[0].state, SQUAD_FREE);
  EXPECT_EQ(ra.infantry[0].model, -1);
  EXPECT_FLOAT_EQ(ra.body.pos.y, 150.25f);  // where the file says, not on the ground
  EXPECT_EQ(slots_[4].member, 3);
  EXPECT_FLOAT_EQ(slots_[4].pos.x, 600.5f);
  EXPECT_EQ(slots_[2].member, -1);
  ASSERT_EQ(UnitSaveSave(kPath, slots_), 1);
  EXPECT_EQ(dir_.Read(kFile), first);
}

TEST_F(UnitFileTest, MovesInEntriesThreeAndSevenComeBackAsTheFirstTwo) {
  UnitDataRecord* a = UnitSet(kType);
  ASSERT_NE(a, nullptr);
  a->orders[3].kind = ORDER_MOVE;
  TargetSetPos(&a->orders[3].target, 300, 100, 0);
  a->orders[7].kind = ORDER_MOVE;
  TargetSetPos(&a->orders[7].target, 700, 100, 0);
  ASSERT_EQ(UnitSaveSave(kPath, nullptr), 1);
  EXPECT_NE(dir_.Read(kFile).find("order 3 300.000000 100.000000 0.000000\r\norder 7 700.000000"),
            std::string::npos);
  UnitDeleteAll();
  ASSERT_EQ(UnitLoad(kPath), 1);
  const UnitDataRecord& u = *Units()[0];
  EXPECT_FLOAT_EQ(u.orders[0].target.point.x, 300);
  EXPECT_FLOAT_EQ(u.orders[1].target.point.x, 700);
  EXPECT_EQ(u.orders[2].kind, ORDER_NONE);
}

TEST_F(UnitFileTest, AFailedSaveSaysSoAndLeavesTheOldFileAsItWas) {
  UnitSet(kType);
  dir_.Write(kFile, "old units\r\n");
  ASSERT_EQ(::symlink("/dev/full", (dir_.path() + "/battle/map/test.uni.tmp").c_str()), 0);
  EXPECT_EQ(UnitSaveSave(kPath, slots_), 0);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"UnitSaveSave セーブ失敗 battle\\map\\test.uni"});
  EXPECT_EQ(dir_.Read(kFile), "old units\r\n");
  EXPECT_FALSE(dir_.Exists("battle/map/test.uni.tmp"));
  EXPECT_EQ(UnitSaveSave(kPath, nullptr), 1);  // no player slots: units only
  EXPECT_EQ(dir_.Read(kFile).substr(0, 10), "number 0\r\n");
}

// --- the readers side by side ------------------------------------------------------

using Reader = std::function<int(const char*)>;

struct ReaderCase {
  const char* name;
  int act;  // 1: UnitLoadAct (needs the kit), 2: UnitLoadEdit
};

class UnitReaderTest : public UnitFileTest, public ::testing::WithParamInterface<ReaderCase> {
 protected:
  int Read() {
    switch (GetParam().act) {
      case 1: return UnitLoadAct(kPath);
      case 2: return UnitLoadEdit(kPath, slots_);
      default: return UnitLoad(kPath);
    }
  }
  void SetUp() override {
    UnitFileTest::SetUp();
    if (GetParam().act == 1) StartKit(3000);
  }
};

TEST_P(UnitReaderTest, BadSidesAiTypesAndInfantryRowsAreReportedAndNotUsed) {
  WriteLines(kFile, {"number 0", "align 7", "aitype 9", "infantry 99", "infantry -1", "infantry 0",
                     "align 0", "aitype -1"});
  ASSERT_EQ(Read(), 1);
  const std::string n = GetParam().name;
  const std::vector<std::string> expected = {n + " 不正な所属 7",      n + " 不正なAIタイプ 9",
                                             n + " 不正な歩兵番号 99", n + " 不正な歩兵番号 -1",
                                             n + " 不正な所属 0",      n + " 不正なAIタイプ -1"};
  std::vector<std::string> got;
  for (const std::string& l : LogLines())
    if (l.compare(0, n.size() + 1, n + " ") == 0) got.push_back(l);
  EXPECT_EQ(got, expected);
  ASSERT_EQ(LiveUnits(), 1);
  const UnitDataRecord& u = *Units()[0];
  EXPECT_EQ(u.side, 3);
  EXPECT_EQ(u.aiType, 0);
  EXPECT_EQ(u.infantry[0].statusRow, kSquad);
  EXPECT_EQ(u.infantry[1].statusRow, -1);
}

TEST_P(UnitReaderTest, AnUnopenableFileIsReportedAndChangesNothing) {
  EXPECT_EQ(GetParam().act == 1   ? UnitLoadAct("battle\\map\\none.uni")
            : GetParam().act == 2 ? UnitLoadEdit("battle\\map\\none.uni", slots_)
                                  : UnitLoad("battle\\map\\none.uni"),
            0);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"UnitLoad ロード失敗 battle\\map\\none.uni"});
  EXPECT_EQ(LiveUnits(), 0);
}

TEST_P(UnitReaderTest, ARefusedLineLeavesNoUnitForTheLinesAfterIt) {
  WriteLines(kFile, {"id before", "number 0", "id keep", "number 999", "id stolen", "align 2",
                     "player 1 20", "ppos 5000 100 5000", "pos 1 2 3", "player 11 0", "align 1",
                     "number", "credit 5"});
  ASSERT_EQ(Read(), 1);
  const std::vector<UnitDataRecord*> units = Units();
  ASSERT_GE(units.size(), 1u);
  EXPECT_STREQ(units[0]->id, "keep");
  EXPECT_EQ(units[0]->side, 3);
  EXPECT_LT(units[0]->body.pos.x, 100.0f);
  EXPECT_EQ(units[0]->credit, 0);
  EXPECT_EQ(LiveUnits(), 1);
  // A line before the first unit is an order error only for the entrance scene.
  EXPECT_EQ(Reports("UnitLoadAct uniファイルの情報順に異常"), GetParam().act == 1 ? 1 : 0);
}

// Past sixteen "order" lines each new move replaces the one in the last
// entry, as an append to a full list always does.
TEST_P(UnitReaderTest, AFullOrderListTakesEachFurtherMoveIntoItsLastEntry) {
  std::vector<std::string> lines = {"number 0"};
  for (int k = 0; k < 18; k++)
    lines.push_back("order " + std::to_string(k) + " " + std::to_string(100 * k) + " 100 0");
  WriteLines(kFile, lines);
  ASSERT_EQ(Read(), 1);
  const UnitDataRecord& u = *Units()[0];
  for (int k = 0; k < UNIT_ORDERS - 1; k++)
    EXPECT_FLOAT_EQ(u.orders[k].target.point.x, 100.0f * k) << k;
  EXPECT_EQ(u.orders[UNIT_ORDERS - 1].kind, ORDER_MOVE);
  EXPECT_FLOAT_EQ(u.orders[UNIT_ORDERS - 1].target.point.x, 1700.0f);
}

// An "id" line with no value, or with only a lone lead byte, keeps the id;
// no reader ever leaves a unit with an empty one.
TEST_P(UnitReaderTest, AnIdLineWithoutAWholeValueKeepsTheId) {
  WriteLines(kFile, {"number 0", "id keep", "id", "id \xf3", "id \x81"});
  ASSERT_EQ(Read(), 1);
  ASSERT_EQ(LiveUnits(), 1);
  EXPECT_STREQ(Units()[0]->id, "keep");
}

INSTANTIATE_TEST_SUITE_P(Readers, UnitReaderTest,
                         ::testing::Values(ReaderCase{"UnitLoad", 0}, ReaderCase{"UnitLoadAct", 1},
                                           ReaderCase{"UnitLoadEdit", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// What each reader makes of the same file: auto mode, "pos" against
// "ppos", the default id, the party unit's id, side, slot, pilot and morale.
TEST_F(UnitFileTest, TheReadersDifferAsTheFormatSays) {
  StartKit(3000);
  WriteLines(kFile, {"number 1", "id e01", "pos 500 777 600", "number 0", "player 2 3",
                     "ppos 900 777 900", "pdir 0.5"});
  struct Expect {
    const char* id;
    float y;
    int autoMode;
  };
  const std::vector<std::pair<std::function<int()>, std::vector<Expect>>> readers = {
      {[] { return UnitLoad(kPath); }, {{"e01", 777, 0}, {"un0002", 0, 0}, {"fp03", 150, 0}}},
      {[] { return UnitLoadAct(kPath); },
       {{"e01", 150, 1}, {"ID未設定", 150, 1}, {"fp03", 150, 0}}},
  };
  for (const auto& [read, expected] : readers) {
    UnitDeleteAll();
    UnitCursor = 0;
    ASSERT_EQ(read(), 1);
    const std::vector<UnitDataRecord*> units = Units();
    ASSERT_EQ(units.size(), expected.size());
    for (size_t i = 0; i < units.size(); i++) {
      EXPECT_STREQ(units[i]->id, expected[i].id) << i;
      EXPECT_FLOAT_EQ(units[i]->body.pos.y, expected[i].y) << units[i]->id;
      EXPECT_EQ(units[i]->autoMode, expected[i].autoMode) << units[i]->id;
    }
    const UnitDataRecord& party = *units[2];
    EXPECT_EQ(party.side, 1);
    EXPECT_EQ(party.playerSlot, 2);
    EXPECT_EQ(party.pilot, 3);
    EXPECT_EQ(party.morale, 30);
    EXPECT_FLOAT_EQ(party.facing, 0.5f);
    EXPECT_FLOAT_EQ(party.lowerYaw, 0.5f);
    EXPECT_FLOAT_EQ(party.body.pos.x, 900);
    EXPECT_EQ(units[0]->side, 3);
    EXPECT_EQ(units[0]->statusRow, kOtherType);
    EXPECT_FLOAT_EQ(units[0]->hp, 800);
  }
  // The editor makes the two units and fills slot 2 instead of a party unit.
  UnitDeleteAll();
  ASSERT_EQ(UnitLoadEdit(kPath, slots_), 1);
  EXPECT_EQ(LiveUnits(), 2);
  EXPECT_EQ(slots_[2].member, 3);
  EXPECT_FLOAT_EQ(slots_[2].pos.y, 777);
  EXPECT_FLOAT_EQ(slots_[2].dir, 0.5f);
}

// The editor's current unit is made by "number" alone: unit lines after the
// player lines still belong to it.
TEST_F(UnitFileTest, TheEditorKeepsItsUnitAcrossPlayerLines) {
  WriteLines(kFile, {"number 0", "id e00", "automode 1", "player 1 2", "ppos 400 100 400",
                     "pdir 0.5", "automode 0", "id late", "infantry 0"});
  ASSERT_EQ(UnitLoadEdit(kPath, slots_), 1);
  ASSERT_EQ(LiveUnits(), 1);
  const UnitDataRecord& u = *Units()[0];
  EXPECT_STREQ(u.id, "late");
  EXPECT_EQ(u.autoMode, 0);
  EXPECT_EQ(u.infantry[0].statusRow, 0);
  EXPECT_EQ(slots_[1].member, 2);
  EXPECT_FLOAT_EQ(slots_[1].pos.x, 400);
  EXPECT_FLOAT_EQ(slots_[1].dir, 0.5f);
}

// A unit whose id was emptied (the editor's field) saves a token that reads
// back, so a save of the re-read file gives the same bytes.
TEST_F(UnitFileTest, AnEmptyIdIsSavedAsAToken) {
  UnitDataRecord* a = UnitSet(kType);
  ASSERT_NE(a, nullptr);
  a->id[0] = '\0';
  ASSERT_EQ(UnitSaveSave(kPath, nullptr), 1);
  const std::string first = dir_.Read(kFile);
  EXPECT_NE(first.find("\r\nid _\r\n"), std::string::npos) << first;
  UnitDeleteAll();
  ASSERT_EQ(UnitLoadEdit(kPath, slots_), 1);
  ASSERT_EQ(UnitSaveSave(kPath, nullptr), 1);
  EXPECT_EQ(dir_.Read(kFile), first);
}

// --- the entrance scene ------------------------------------------------------------

TEST_F(UnitFileTest, EachUnitComesWithTheCameraFlightAWarpAndTwentyFrames) {
  StartKit(3000);
  std::vector<std::string> lines = {"number 0",   "id e1",     "align 2", "pos 2100 100 2300",
                                    "dir 1.5",    "credit 70", "medal 1", "infantry 0",
                                    "infantry 0", "aitype 3",  "face 1",  "automode 0"};
  for (int k = 0; k < 18; k++)
    lines.push_back("order " + std::to_string(k) + " " + std::to_string(100 * k) + " 100 0");
  WriteLines(kFile, lines);
  const Vec3 p{2100, 100, 2300};
  const int glide = StepsTo(p);
  ASSERT_GT(glide, 5);
  const int64_t before = KitFrameCount();
  const int updates = BattleState.frame;
  ASSERT_EQ(UnitLoadAct(kPath), 1);
  EXPECT_EQ(KitFrameCount() - before, glide + 20);
  EXPECT_EQ(BattleState.frame - updates, glide + 20);
  EXPECT_EQ(BattleState.mode, MODE_SCENE);
  EXPECT_EQ(CameraActive()->lookAt.x, p.x);
  EXPECT_EQ(CameraActive()->lookAt.z, p.z);
  EXPECT_GE(LiveEffects(), 4);  // the ring and three sparks
  EXPECT_EQ(Reports("SEPlay サウンドがロードされていない"),
            1);  // sound 111, not in the test's folder
  ASSERT_EQ(LiveUnits(), 1);
  const UnitDataRecord& u = *Units()[0];
  EXPECT_STREQ(u.id, "e1");
  EXPECT_EQ(u.side, 2);
  EXPECT_FLOAT_EQ(u.body.pos.y, 150);
  EXPECT_FLOAT_EQ(u.upperYaw, 1.5f);
  EXPECT_EQ(u.credit, 70);
  EXPECT_EQ(u.medal, 1);
  EXPECT_EQ(InfantryCount(&u), 2);
  EXPECT_EQ(u.aiType, 3);
  EXPECT_EQ(u.face, 1);
  EXPECT_EQ(u.autoMode, 0);
  // The record keeps 16 orders; each line after them replaces the last.
  for (int k = 0; k < UNIT_ORDERS; k++) {
    EXPECT_EQ(u.orders[k].kind, ORDER_MOVE) << k;
    EXPECT_FLOAT_EQ(u.orders[k].target.point.x, k < UNIT_ORDERS - 1 ? 100.0f * k : 1700.0f) << k;
  }
}

TEST_F(UnitFileTest, TwentyOnePlacementsGiveTwentyUnitsAndTheReport) {
  StartKit(3000);
  std::vector<std::string> lines;
  for (int i = 0; i < 21; i++) {
    lines.push_back("number 0");
    lines.push_back("id u" + std::to_string(i));
    lines.push_back("pos 0 0 0");
  }
  WriteLines(kFile, lines);
  CameraActive()->lookAt = Vec3{0, 0, 0};
  ASSERT_EQ(UnitLoadAct(kPath), 1);
  EXPECT_EQ(LiveUnits(), 20);
  EXPECT_STREQ(Units()[19]->id, "u19");
  // Once for the 21st unit's "number" line and once for each of its lines.
  EXPECT_EQ(Reports("UnitLoadAct 設置しようとするユニットが20以上ある"), 3);
}

TEST_F(UnitFileTest, AFullUnitTablePlacesNothingMoreAndPlaysNoScene) {
  StartKit(3000);
  for (UnitDataRecord& u : UnitData) u.state = UNIT_STAND;
  UnitData[100].state = UNIT_FREE;
  WriteLines(kFile, {"number 0", "pos 0 0 0", "number 0", "pos 3000 100 3000", "number 0"});
  CameraActive()->lookAt = Vec3{0, 0, 0};
  ASSERT_EQ(UnitLoadAct(kPath), 1);
  EXPECT_EQ(UnitData[100].statusRow, kType);
  EXPECT_EQ(Reports("UnitLoadAct ユニット数オーバー"), 1);
  EXPECT_EQ(KitFrameCount(), 21);  // the first unit's scene only
  for (UnitDataRecord& u : UnitData) u.state = UNIT_FREE;
}

TEST_F(UnitFileTest, AClosedWindowEndsTheScenesAtOnceAndTheUnitsStillCome) {
  StartKit(4);
  WriteLines(kFile, {"number 0", "pos 5000 100 5000", "number 1", "pos 200 100 5000", "player 1 0",
                     "ppos 5000 100 200"});
  ASSERT_EQ(UnitLoadAct(kPath), 1);
  EXPECT_LE(KitFrameCount(), 4);
  EXPECT_EQ(LiveUnits(), 3);
}

// --- the helpers ------------------------------------------------------------------

TEST_F(UnitFileTest, TheStagingRecordAndItsCount) {
  UnitPlacement r;
  std::memset(&r, 0x5A, sizeof r);
  UnitPlacementClear(&r);
  EXPECT_EQ(r.playerSlot, 0);
  EXPECT_EQ(r.pilot, -1);
  EXPECT_EQ(r.unitType, 0);
  EXPECT_STREQ(r.id, "ID未設定");
  EXPECT_EQ(r.side, 3);
  EXPECT_FLOAT_EQ(r.pos.y, 0);
  EXPECT_EQ(r.lastInfantry, -1);
  for (int row : r.infantry) EXPECT_EQ(row, -1);
  EXPECT_EQ(r.autoMode, 1);
  EXPECT_EQ(r.face, 0);
  EXPECT_EQ(r.lastOrder, -1);
  EXPECT_FLOAT_EQ(r.orders[15].z, 0);
  EXPECT_EQ(r.morale, 0);

  const struct {
    int count, result;
    const char* report;
  } cases[] = {{-1, 0, "UnitLoadAct uniファイルの情報順に異常"},
               {0, 1, nullptr},
               {19, 1, nullptr},
               {20, 0, "UnitLoadAct 設置しようとするユニットが20以上ある"},
               {-2147483647 - 1, 0, "UnitLoadAct uniファイルの情報順に異常"}};
  for (const auto& c : cases) {
    ErrorLogClear();
    EXPECT_EQ(UnitLoadActCheck(c.count), c.result) << c.count;
    EXPECT_EQ(LogLines(),
              c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{})
        << c.count;
  }
}

TEST_F(UnitFileTest, TheCameraStepEasesTheLookAtOnlyAndAlwaysArrives) {
  CameraSlot* s = CameraActive();
  s->wantDist = 1234;
  s->wantYaw = 0.3f;
  s->wantPitch = -0.9f;
  s->lookAt = Vec3{0, 0, 0};
  EXPECT_EQ(ActCameraStep(1000, 0, 0), 0);
  EXPECT_FLOAT_EQ(s->lookAt.x, 200);  // a fifth of the way
  EXPECT_FLOAT_EQ(s->wantLookAt.x, 1000);
  EXPECT_FLOAT_EQ(s->wantDist, 1234);
  EXPECT_FLOAT_EQ(s->wantYaw, 0.3f);
  EXPECT_FLOAT_EQ(s->wantPitch, -0.9f);
  EXPECT_NE(s->dist, 0);
  // A point far beyond any map is still reached, in a bounded number of steps.
  int n = 1;
  while (!ActCameraStep(3e30f, -1e20f, 7) && n < 1000) n++;
  EXPECT_LT(n, 1000);
  // A point that is not a number counts as reached and moves nothing.
  const Vec3 at = s->lookAt;
  EXPECT_EQ(ActCameraStep(NAN, 0, 0), 1);
  EXPECT_EQ(s->lookAt.x, at.x);
}

}  // namespace
