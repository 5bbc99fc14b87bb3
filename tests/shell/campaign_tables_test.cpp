// The campaign tables and the progress table, column by column: paths built
// from cells (and refused when they would leave the game folder), keyword
// cells, index checks and the defaults of rows the file leaves alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/campaign_tables.h"
#include "shell/progress_table.h"
#include "tests/shell/tables_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using Ints = std::vector<int>;

// N is deduced from the array, so comparing Of(field) with an Ints literal also checks the field's
// length.
template <size_t N>
Ints Of(const int (&a)[N]) {
  return Ints(a, a + N);
}

using CampaignTables = TableTest;

TEST_F(CampaignTables, MissionMembersAndDefaults) {
  WriteTable("missionstatus.csv",
             {
                 "番号,話,作戦名,背景,参加1,参加2,参加3,参加4,参加5,参加6,参加7,参加8,参加9,参加10,"
                 "昇進1,昇進2,昇進3,昇進4,昇進5,昇進6,昇進7,昇進8,昇進9,昇進10,報酬",
                 "0,1,霧の渡河,3,0,1,2,-1,-1,-1,-1,-1,-1,15,0,1,-1,-1,-1,-1,-1,-1,-1,-1,2500",
                 "1,2,鉄の森,-1,16,-2,4",
                 "100,99,最終作戦,12",
             });
  // 1 means the file was read. Bad cells are reported and replaced, and they do not make the call
  // fail.
  EXPECT_EQ(MissionStatusInit(), 1);
  const MissionStatusRecord& m = MissionStatus[0];
  EXPECT_STREQ(m.name, "霧の渡河");
  EXPECT_EQ(m.episode, 1);
  EXPECT_EQ(m.backPicture, 3);
  EXPECT_EQ(Of(m.members), (Ints{0, 1, 2, -1, -1, -1, -1, -1, -1, 15}));
  EXPECT_EQ(Of(m.promotable), (Ints{0, 1, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(m.reward, 2500);

  const MissionStatusRecord& bad = MissionStatus[1];
  EXPECT_EQ(bad.backPicture, -1);
  EXPECT_EQ(Of(bad.members), (Ints{-1, -1, 4, -1, -1, -1, -1, -1, -1, -1}))
      << "roster members are 0..15";
  // Index 100 is accepted, so the table reaches at least 101 rows.
  EXPECT_EQ(MissionStatus[100].episode, 99);

  // Row 50 is in no line, so every field keeps its default. The name ends in the row number, and
  // the episode is the row number plus one, here 51.
  const MissionStatusRecord& d = MissionStatus[50];
  EXPECT_STREQ(d.name, "作戦名未設定50");
  EXPECT_EQ(d.episode, 51);
  EXPECT_EQ(d.backPicture, 0);
  EXPECT_EQ(Of(d.members), Ints(10, -1));
  EXPECT_EQ(Of(d.promotable), Ints(10, 0));
  EXPECT_EQ(d.reward, 1000);
  EXPECT_EQ(LogLines(), (Lines{"MissionStringScan 範囲外の番号 3行 5列 16",
                               "MissionStringScan 範囲外の番号 3行 6列 -2"}));
}

TEST_F(CampaignTables, ConversationScriptsStayInTheirFolder) {
  WriteTable("speekstatus.csv", {
                                    "番号,題名,相手,ファイル,作戦,前提",
                                    "0,整備班の噂,4,sp000,0,-1",
                                    "1,夜の通信,28,t\\sp001,100,0",
                                    "2,禁止,29,..\\..\\save\\saveconfig,101,301",
                                    "3,禁止,0,C:\\x",
                                    "4,禁止,0,\\x",
                                    "300,最後,0," + std::string(80, 'a'),
                                });
  EXPECT_EQ(SpeekStatusInit(), 1);
  const SpeekStatusRecord& s = SpeekStatus[0];
  EXPECT_STREQ(s.title, "整備班の噂");
  EXPECT_EQ(s.partnerIcon, 4);
  EXPECT_STREQ(s.script, "intermission\\speek\\sp000.sce");
  EXPECT_EQ(s.mission, 0);
  EXPECT_EQ(s.after, -1);
  EXPECT_STREQ(SpeekStatus[1].script, "intermission\\speek\\t\\sp001.sce");
  EXPECT_EQ(SpeekStatus[1].partnerIcon, 28);
  EXPECT_EQ(SpeekStatus[1].mission, 100);
  EXPECT_EQ(SpeekStatus[1].after, 0);

  // A refused path leaves the row's default script name, which ends in its row number.
  for (int row : {2, 3, 4}) {
    EXPECT_EQ(std::string(SpeekStatus[row].script), "会話ファイル名未設定" + std::to_string(row))
        << row;
  }
  // Row 2's partner 29, mission 101 and after 301 are out of range and fall back to 0, -1 and -1.
  // Row 1's 28, 100 and 0 were kept.
  EXPECT_EQ(SpeekStatus[2].partnerIcon, 0);
  EXPECT_EQ(SpeekStatus[2].mission, -1);
  EXPECT_EQ(SpeekStatus[2].after, -1);
  // The prefix is 19 bytes, so only 44 of the 80 cell bytes fit in 63, and .sce is cut off as
  // well.
  EXPECT_EQ(std::string(SpeekStatus[300].script), "intermission\\speek\\" + std::string(44, 'a'))
      << "a long path is cut to 63 bytes";

  // Row 5 appears in no line, so its title and script are the default names with 5 appended.
  const SpeekStatusRecord& d = SpeekStatus[5];
  EXPECT_STREQ(d.title, "会話タイトル未設定5");
  EXPECT_STREQ(d.script, "会話ファイル名未設定5");
  EXPECT_EQ(d.partnerIcon, 0);
  EXPECT_EQ(d.mission, -1);
  EXPECT_EQ(d.after, -1);
  EXPECT_EQ(LogLines(), (Lines{
                            "SpeekStringScan 範囲外の番号 4行 3列 29",
                            "SpeekStringScan 不正なパス 4行 4列 ..\\..\\save\\saveconfig",
                            "SpeekStringScan 範囲外の番号 4行 5列 101",
                            "SpeekStringScan 範囲外の番号 4行 6列 301",
                            "SpeekStringScan 不正なパス 5行 4列 C:\\x",
                            "SpeekStringScan 不正なパス 6行 4列 \\x",
                        }));
}

TEST_F(CampaignTables, ReferenceCategoriesAndOpeningMissions) {
  WriteTable("referencestatus.csv", {
                                        "0,nations,国家・団体,北方連邦,未使用,1,5,3,9",
                                        "1,legs,歩行戦車（LEGS）,迅雷",
                                        "1,legs,歩行戦車(LEGS),迅雷",
                                        "2,../x,その他,禁止",
                                    });
  EXPECT_EQ(ReferenceStatusInit(), 1);
  const ReferenceStatusRecord& e = ReferenceStatus[0];
  EXPECT_STREQ(e.title, "北方連邦");
  EXPECT_STREQ(e.textFile, "intermission\\reference\\nations.txt");
  EXPECT_EQ(e.category, REFERENCE_NATIONS);
  EXPECT_EQ(Of(e.open), (Ints{1, 5}));
  EXPECT_EQ(Of(e.close), (Ints{3, 9}));
  // Row 1 is written twice, with full-width and then half-width brackets. Neither line is
  // reported, and the last one leaves REFERENCE_LEGS.
  EXPECT_EQ(ReferenceStatus[1].category, REFERENCE_LEGS)
      << "half-width brackets are another keyword";
  // ../x is refused with forward slashes too, yet the category cell on that line still sets
  // REFERENCE_OTHER.
  EXPECT_STREQ(ReferenceStatus[2].textFile, "資料ファイル名未設定2");
  EXPECT_EQ(ReferenceStatus[2].category, REFERENCE_OTHER);

  // Row 255 keeps its defaults: category 0 and -1 in every open and close slot.
  const ReferenceStatusRecord& d = ReferenceStatus[255];
  EXPECT_STREQ(d.title, "資料タイトル未設定255");
  EXPECT_STREQ(d.textFile, "資料ファイル名未設定255");
  EXPECT_EQ(d.category, 0);
  EXPECT_EQ(Of(d.open), (Ints{-1, -1}));
  EXPECT_EQ(Of(d.close), (Ints{-1, -1}));
  EXPECT_EQ(LogLines(), Lines{"ReferenceStringScan 不正なパス 4行 2列 ../x"});
}

TEST_F(CampaignTables, PromotionDevelopmentAndTrainingLines) {
  // Without a file, Init returns 0 and every row keeps its defaults, including a medal cost of 1
  // at each level.
  EXPECT_EQ(PromotionStatusInit(), 0);
  for (const PromotionStatusRecord& p : PromotionStatus) {
    EXPECT_EQ(p.maxLevel, 0);
    EXPECT_EQ(Of(p.unitType), (Ints{0, 0, 0, 0})) << "every member starts with unit type 0";
    EXPECT_EQ(Of(p.value), (Ints{0, 0, 0, 0}));
    EXPECT_EQ(Of(p.medalCost), (Ints{1, 1, 1, 1}));
  }
  WriteTable("promotionstatus.csv", {"0,カイ,3,1,2,3,4,5,10,20", "1,ソラ,4,256,0,0,0,1"});
  WriteTable("developstatus.csv", {"0,重装,2,5,6,-1,1000,2500,99", "3,高機動,9,256,7"});
  WriteTable("trainingstatus.csv", {"0,工兵,1,2,63,64,300,900", "7,衛生,0,-1"});
  // Drops any report from the call made without a file, so only the cell reports below remain.
  ErrorLogClear();
  EXPECT_EQ(PromotionStatusInit(), 1);
  EXPECT_EQ(DevelopStatusInit(), 1);
  EXPECT_EQ(TrainingStatusInit(), 1);

  const PromotionStatusRecord& p = PromotionStatus[0];
  EXPECT_EQ(p.maxLevel, 3);
  EXPECT_EQ(Of(p.unitType), (Ints{1, 2, 3, 4}));
  // Row 0 has three cost cells, so the fourth cost keeps its default of 1.
  EXPECT_EQ(Of(p.medalCost), (Ints{5, 10, 20, 1})) << "the fourth cost has no column";
  EXPECT_EQ(PromotionStatus[1].maxLevel, 0) << "four levels: the highest is 3";
  EXPECT_EQ(Of(PromotionStatus[1].unitType), (Ints{0, 0, 0, 0}));
  EXPECT_EQ(Of(PromotionStatus[1].medalCost), (Ints{1, 1, 1, 1}));

  const DevelopStatusRecord& d = DevelopStatus[0];
  EXPECT_EQ(d.maxLevel, 2);
  // -1 is accepted as a development type; the fourth type keeps 0.
  EXPECT_EQ(Of(d.type), (Ints{5, 6, -1, 0}));
  EXPECT_EQ(Of(d.cost), (Ints{1000, 2500, 0, 0}));
  EXPECT_EQ(DevelopStatus[3].maxLevel, 0);
  EXPECT_EQ(DevelopStatus[3].type[0], 0);
  EXPECT_EQ(DevelopStatus[3].type[1], 7);

  const TrainingStatusRecord& t = TrainingStatus[0];
  EXPECT_EQ(t.maxLevel, 1);
  // 64 in column 6 is refused and stays 0, while 2 and 63, the top of the range, are kept.
  EXPECT_EQ(Of(t.type), (Ints{2, 63, 0, 0})) << "infantry types are 0..63";
  EXPECT_EQ(Of(t.cost), (Ints{300, 900, 0, 0}));
  // -1 is accepted as a training type, as it is for development.
  EXPECT_EQ(TrainingStatus[7].type[0], -1);
  EXPECT_EQ(LogLines(), (Lines{
                            "PromotionStringScan 範囲外の番号 2行 3列 4",
                            "PromotionStringScan 範囲外の番号 2行 4列 256",
                            "DevelopStringScan 範囲外の番号 2行 3列 9",
                            "DevelopStringScan 範囲外の番号 2行 4列 256",
                            "TrainingStringScan 範囲外の番号 1行 6列 64",
                        }));
}

using ProgressTableTest = TableTest;

TEST_F(ProgressTableTest, EveryStepTypeAndItsCells) {
  WriteTable("gameprogress.csv", {
                                     "番号,種類,内容,値2,値3",
                                     "0,シナリオ,op01",
                                     "1,ムービー,opening",
                                     "2,作戦タイトル,mission01",
                                     "3,次ミッションへ,100",
                                     "4,戦闘,ignored,1,2",
                                     "5,初期設定,100000,300,30",
                                     "6,セーブ",
                                     "7,昇進,3",
                                     "8,チュートリアル",
                                     "9,インターミッション",
                                     "10,分岐",
                                     "11,タイトルへ",
                                     "12,体験版終了",
                                     "13,せんとう,x",
                                     "14,シナリオ,..\\save\\x",
                                     "15,次ミッションへ,101",
                                     "16,昇進,16",
                                     "255,タイトルへ",
                                 });
  EXPECT_EQ(GameProgressInit(), 1);
  // These are the step-type values expected for rows 0 to 12 in file order, one for each keyword.
  const int types[] = {3, 4, 10, 5, 1, 9, 6, 7, 8, 2, 11, 12, 13};
  for (int i = 0; i < 13; i++) EXPECT_EQ(ProgressTable[i].type, types[i]) << "row " << i;
  // Text cells become paths by step type: a scenario goes under scenario\script with .sce, a movie
  // under movie with .mpg, and a mission title under back with .bmp.
  EXPECT_STREQ(ProgressTable[0].text[0], "scenario\\script\\op01.sce");
  EXPECT_STREQ(ProgressTable[1].text[0], "movie\\opening.mpg");
  EXPECT_STREQ(ProgressTable[2].text[0], "back\\mission01.bmp");
  EXPECT_EQ(ProgressTable[3].value[0], 100);
  // A battle step ignores all its cells, leaving nine zero values and empty text.
  EXPECT_EQ(Of(ProgressTable[4].value), Ints(9, 0)) << "a battle step takes no values";
  EXPECT_STREQ(ProgressTable[4].text[0], "");
  // The initial-settings step fills value[0] to value[2] from its three cells; the other six stay
  // 0.
  EXPECT_EQ(Of(ProgressTable[5].value), (Ints{100000, 300, 30, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ProgressTable[7].value[0], 3);
  // No line fills the second or third text, so they stay empty in every row.
  for (const ProgressStep& s : ProgressTable) {
    EXPECT_STREQ(s.text[1], "");
    EXPECT_STREQ(s.text[2], "");
  }

  EXPECT_EQ(ProgressTable[13].type, PROGRESS_NONE) << "a misspelt type leaves the row empty";
  // Row 14 keeps its scenario type even though its path is refused, which leaves the text empty.
  EXPECT_EQ(ProgressTable[14].type, PROGRESS_SCENARIO);
  EXPECT_STREQ(ProgressTable[14].text[0], "");
  EXPECT_EQ(ProgressTable[15].value[0], 0) << "missions are 0..100";
  EXPECT_EQ(ProgressTable[16].value[0], 0) << "roster members are 0..15";
  EXPECT_EQ(ProgressTable[255].type, PROGRESS_TO_TITLE);
  // Row 17 is in no line, so it stays PROGRESS_NONE; row 255 shows the table reaches at least 256
  // rows.
  EXPECT_EQ(ProgressTable[17].type, PROGRESS_NONE);
  EXPECT_EQ(LogLines(), (Lines{
                            "GameProgressInit データエラー 15行 2列 せんとう",
                            "GameProgressStringScan 不正なパス 16行 3列 ..\\save\\x",
                            "GameProgressStringScan 範囲外の番号 17行 3列 101",
                            "GameProgressStringScan 範囲外の番号 18行 3列 16",
                        }));
}

// A misspelt type on a row that already has one keeps it quietly; without
// a file every row is empty, so the progress loop stops at step 0.
TEST_F(ProgressTableTest, MisspeltTypeKeepsAnEarlierOne) {
  // Row 4 is written twice. The second, misspelt type leaves PROGRESS_BATTLE and, unlike row 13
  // above, writes no report.
  WriteTable("gameprogress.csv", {"4,戦闘", "4,戦斗"});
  EXPECT_EQ(GameProgressInit(), 1);
  EXPECT_EQ(ProgressTable[4].type, PROGRESS_BATTLE);
  EXPECT_EQ(LogLines(), Lines{});
  // Without the file, Init returns 0 and row 4 is back to PROGRESS_NONE, so each call clears the
  // table before reading.
  RemoveTable("gameprogress.csv");
  EXPECT_EQ(GameProgressInit(), 0);
  for (const ProgressStep& s : ProgressTable) EXPECT_EQ(s.type, PROGRESS_NONE);
}

}  // namespace
