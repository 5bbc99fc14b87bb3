// The five battle tables, column by column: what each cell becomes, the
// keyword cells, the percent and minute columns, the index checks and the
// defaults of rows the file leaves alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/battle_tables.h"
#include "tests/shell/tables_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Each component is checked with EXPECT_FLOAT_EQ, which allows four units in the last place, so
// parsed decimals such as 0.25 need no tolerance picked by hand.
void ExpectVec(const Vec3& v, float x, float y, float z) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
  EXPECT_FLOAT_EQ(v.z, z);
}

using BattleTables = TableTest;

TEST_F(BattleTables, BlockColumnsColoursAndKeywords) {
  WriteTable("blockstatus.csv", {
                                    "番号,名称,備考,上面,側面,上色,側色,地形,地図色",
                                    "3,舗装路,幹線,12,13,200,100,道路,10_20_30",
                                    "4,浅瀬,,1,1,0,0,水上,0_0_255",
                                    "4,浅瀬,,1,1,0,0,すいじょう,0_0_255",
                                    "5,崖,,600,-1,300,-20,雪原,1_2",
                                    "500,最後,,500,500,1,1,砂漠,1_1_1",
                                });
  EXPECT_EQ(BlockStatusInit(), 1);
  const BlockStatusRecord& b = BlockStatus[3];
  EXPECT_STREQ(b.name, "舗装路");
  EXPECT_STREQ(b.remark, "幹線");
  EXPECT_EQ(b.topImage, 12);
  EXPECT_EQ(b.sideImage, 13);
  // A grey level fills all three colour bytes under an opaque alpha: 200 is 0xC8, which gives
  // 0xFFC8C8C8, and 100 gives 0xFF646464.
  EXPECT_EQ(b.topColour, 0xFFC8C8C8u);
  EXPECT_EQ(b.sideColour, 0xFF646464u);
  EXPECT_EQ(b.groundKind, GROUND_ROAD);
  // A map colour is three parts joined by underscores and packed red, green, blue: 10_20_30 gives
  // 0x0A, 0x14 and 0x1E under alpha 0xFF.
  EXPECT_EQ(b.mapColour, 0xFF0A141Eu);

  EXPECT_STREQ(BlockStatus[4].remark, "");
  // すいじょう is not a ground keyword, so the water kind from the first row for block 4 stands, and no
  // log line is written for it.
  EXPECT_EQ(BlockStatus[4].groundKind, GROUND_WATER) << "a misspelt keyword leaves the field";

  const BlockStatusRecord& bad = BlockStatus[5];
  // 600 and -1 lie outside the block images, so they are logged with their line and column and
  // leave the default 0. Row 500 below shows that 500 is still accepted.
  EXPECT_EQ(bad.topImage, 0) << "no such block image";
  EXPECT_EQ(bad.sideImage, 0);
  EXPECT_EQ(bad.topColour, 0xFFFFFFFFu) << "grey levels are held to 0..255";
  EXPECT_EQ(bad.sideColour, 0xFF000000u);
  EXPECT_EQ(bad.groundKind, GROUND_SNOW);
  EXPECT_EQ(bad.mapColour, 0xFF808080u) << "a failed split keeps the colour";
  EXPECT_EQ(BlockStatus[500].topImage, 500);
  EXPECT_EQ(BlockStatus[500].groundKind, GROUND_DESERT);

  // No row names block 6. Its texts carry the row number, and its colours are opaque black except
  // for the grey map colour.
  const BlockStatusRecord& d = BlockStatus[6];
  EXPECT_STREQ(d.name, "名称未設定6");
  EXPECT_STREQ(d.remark, "備考未設定6");
  EXPECT_EQ(d.topImage, 0);
  EXPECT_EQ(d.topColour, 0xFF000000u);
  EXPECT_EQ(d.sideColour, 0xFF000000u);
  EXPECT_EQ(d.groundKind, 0);
  EXPECT_EQ(d.mapColour, 0xFF808080u);

  // Log lines come in file order, each with its line, column and cell. The failed split names
  // neither a line nor a column, and the unknown ground keyword adds no line.
  EXPECT_EQ(LogLines(),
            (Lines{"BlockStringScan 範囲外の番号 5行 4列 600",
                   "BlockStringScan 範囲外の番号 5行 5列 -1", "StringSlash 「_」の数が少ない"}));
}

TEST_F(BattleTables, UnitEveryColumn) {
  WriteTable(
      "unitstatus.csv",
      {
          "番号,パイロット,顔,機体,アイコン,モデル,脚,耐久,攻撃,防御,移動,予備,射程,視界,建設,"
          "対精密,対二足,対多脚,対歩兵,対建造物,道路,地面,水上,砂漠,雪原,武器,発射,歩兵,特殊,建造,"
          "拡大,位置,大きさ,歩行,影,価格,生産",
          "1,カイ,3,迅雷,4,5,二足,450,12.5,6,11,9,14,15,16,80,90,100,110,150,100,120,70,60,50,"
          "キャノン,交互,3,2_-1_5,1_2_-1_-1,1.5_2_2.5,0_10_-5,70_80_90,0.25,40,1200,10",
      });
  // A single row, after the header, fills every column, and the fields are checked one by one
  // against it.
  EXPECT_EQ(UnitStatusInit(), 1);
  const UnitStatusRecord& u = UnitStatus[1];
  EXPECT_STREQ(u.pilotName, "カイ");
  EXPECT_EQ(u.pilotIcon, 3);
  EXPECT_STREQ(u.unitName, "迅雷");
  EXPECT_EQ(u.unitIcon, 4);
  EXPECT_EQ(u.model, 5);
  EXPECT_EQ(u.legKind, LEG_BIPED);
  EXPECT_FLOAT_EQ(u.hp, 450);
  EXPECT_FLOAT_EQ(u.attack, 12.5f);
  EXPECT_FLOAT_EQ(u.defence, 6);
  EXPECT_FLOAT_EQ(u.move, 11);
  EXPECT_FLOAT_EQ(u.reserved, 9);
  EXPECT_FLOAT_EQ(u.range, 14);
  EXPECT_FLOAT_EQ(u.sight, 15);
  EXPECT_FLOAT_EQ(u.build, 16);
  // Percent columns are divided by 100, so 80 becomes 0.8 and 150 becomes 1.5: first for the five
  // unit kinds, then for the five ground kinds.
  const float kind[] = {0.8f, 0.9f, 1.0f, 1.1f, 1.5f}, ground[] = {1.0f, 1.2f, 0.7f, 0.6f, 0.5f};
  for (int i = 0; i < 5; i++) {
    EXPECT_FLOAT_EQ(u.kindRate[i], kind[i]) << i;
    EXPECT_FLOAT_EQ(u.groundRate[i], ground[i]) << i;
  }
  EXPECT_EQ(u.weaponKind, WEAPON_CANNON);
  EXPECT_EQ(u.fireMode, FIRE_ALTERNATE);
  // infantryMax is the squad count less one.
  EXPECT_EQ(u.infantryMax, 2) << "three squads: slots 0 to 2";
  EXPECT_EQ(std::vector<int>(u.specials, u.specials + 3), (std::vector<int>{2, -1, 5}));
  EXPECT_EQ(std::vector<int>(u.buildable, u.buildable + 4), (std::vector<int>{1, 2, -1, -1}));
  ExpectVec(u.scale, 1.5f, 2, 2.5f);
  ExpectVec(u.offset, 0, 10, -5);
  ExpectVec(u.size, 70, 80, 90);
  EXPECT_FLOAT_EQ(u.walkSpeed, 0.25f);
  EXPECT_FLOAT_EQ(u.shadowSize, 40);
  EXPECT_EQ(u.price, 1200);
  // Build time is written in minutes and stored at 300 battle-clock steps per minute: 10 gives
  // 3000, and 0.5 in the next test gives 150.
  EXPECT_EQ(u.buildTime, 3000) << "ten minutes of the battle clock";
  EXPECT_EQ(LogLines(), Lines{});
}

TEST_F(BattleTables, UnitDefaultsAndRefusedValues) {
  WriteTable(
      "unitstatus.csv",
      {
          "1,カイ,3,迅雷,4,5,二足,450,12,6,11,9,14,15,16,80,90,100,110,150,100,120,70,60,50,キャノン,交互,3",
          "1,ソラ,29,翔,87,256,多足,1,1,1,1,1,1,1,1,x,100,100,100,100,100,100,100,100,100,マシンガソ,連射,9,"
          "2_300_-1,1_2,1_1",
          "2,,0,,0,0,歩兵,1,1,1,1,1,1,1,1,100,100,100,100,100,100,100,100,100,100,マシンガン,同時,0,"
          "-1_-1_-1,-2_0_0_0,1_1_1,0_0_0,1_1_1,0,0,-1,0.5",
      });
  EXPECT_EQ(UnitStatusInit(), 1);
  const UnitStatusRecord& u = UnitStatus[1];
  EXPECT_STREQ(u.pilotName, "ソラ");
  EXPECT_EQ(u.pilotIcon, 3) << "pilot icons are 0..28";
  EXPECT_EQ(u.unitIcon, 4) << "vehicle icons are 0..86";
  EXPECT_EQ(u.model, 5) << "vehicle models are 0..255";
  EXPECT_EQ(u.legKind, LEG_BIPED);
  // The cell x is logged as a data error and becomes 0, whereas a refused index keeps the value
  // already there.
  EXPECT_FLOAT_EQ(u.kindRate[0], 0) << "not a number";
  // マシンガソ and 連射 are not keywords of their columns, so the cannon and the alternate fire from the
  // first row stand, and no log line is written for them.
  EXPECT_EQ(u.weaponKind, WEAPON_CANNON);
  EXPECT_EQ(u.fireMode, FIRE_ALTERNATE);
  EXPECT_EQ(u.infantryMax, 2) << "nine squads do not fit the eight slots";
  // 300 is refused in the middle part and logged once for the whole cell. That slot keeps its -1,
  // while 2 and the final -1 are taken.
  EXPECT_EQ(std::vector<int>(u.specials, u.specials + 3), (std::vector<int>{2, -1, -1}));
  // 1_2 and 1_1 have too few parts, so buildable and scale keep their defaults. These two cells
  // are the two StringSlash lines in the log.
  EXPECT_EQ(std::vector<int>(u.buildable, u.buildable + 4), (std::vector<int>{-1, -1, -1, -1}));
  ExpectVec(u.scale, 1, 1, 1);

  const UnitStatusRecord& w = UnitStatus[2];
  EXPECT_EQ(w.legKind, LEG_INFANTRY);
  EXPECT_EQ(w.weaponKind, WEAPON_MACHINE_GUN);
  EXPECT_EQ(w.fireMode, FIRE_BOTH);
  // Zero squads give -1 by the same count-less-one rule.
  EXPECT_EQ(w.infantryMax, -1) << "a unit that carries no squad";
  EXPECT_EQ(w.buildable[0], -1) << "-2 names no object";
  EXPECT_EQ(w.buildable[1], 0);
  EXPECT_EQ(w.buildTime, 150) << "half a minute";

  // No row names unit 255, so every field shows its default.
  const UnitStatusRecord& d = UnitStatus[255];
  EXPECT_STREQ(d.pilotName, "パイロット名未設定255");
  EXPECT_STREQ(d.unitName, "機体名未設定255");
  EXPECT_EQ(d.pilotIcon, 0);
  EXPECT_EQ(d.model, 0);
  EXPECT_FLOAT_EQ(d.hp, 300);
  EXPECT_FLOAT_EQ(d.attack, 10);
  EXPECT_FLOAT_EQ(d.defence, 5);
  EXPECT_FLOAT_EQ(d.move, 10);
  EXPECT_FLOAT_EQ(d.range, 10);
  EXPECT_FLOAT_EQ(d.sight, 10);
  EXPECT_FLOAT_EQ(d.build, 10);
  // Rates are checked only as a sum per column, which comes to 2 when both default to 1.
  for (int i = 0; i < 5; i++) EXPECT_FLOAT_EQ(d.kindRate[i] + d.groundRate[i], 2.0f);
  EXPECT_EQ(d.infantryMax, 1);
  // A bitwise AND comes to -1 only when every operand is -1, since -1 has all bits set.
  EXPECT_EQ(d.specials[0] & d.specials[1] & d.specials[2], -1);
  EXPECT_EQ(d.buildable[0] & d.buildable[1] & d.buildable[2] & d.buildable[3], -1);
  ExpectVec(d.scale, 1, 1, 1);
  ExpectVec(d.offset, 0, 0, 0);
  ExpectVec(d.size, 60, 60, 60);
  EXPECT_FLOAT_EQ(d.walkSpeed, 0.2f);
  EXPECT_FLOAT_EQ(d.shadowSize, 0);
  EXPECT_EQ(d.price, -1);
  // 9000 steps is 30 minutes at 300 steps per minute.
  EXPECT_EQ(d.buildTime, 9000);

  // The data error in column 16 falls between the range checks in column order. Row 3 logs only
  // its buildable cell, in column 30.
  EXPECT_EQ(LogLines(), (Lines{
                            "UnitStringScan 範囲外の番号 2行 3列 29",
                            "UnitStringScan 範囲外の番号 2行 5列 87",
                            "UnitStringScan 範囲外の番号 2行 6列 256",
                            "UnitStatusInit データエラー 2行 16列 x",
                            "UnitStringScan 範囲外の番号 2行 28列 9",
                            "UnitStringScan 範囲外の番号 2行 29列 2_300_-1",
                            "StringSlash 「_」の数が少ない",
                            "StringSlash 「_」の数が少ない",
                            "UnitStringScan 範囲外の番号 3行 30列 -2_0_0_0",
                        }));
}

TEST_F(BattleTables, SpecialVariantsFollowTheAttackType) {
  WriteTable(
      "specialstatus.csv",
      {
          "番号,名前,対象,士気,威力,連撃,射程,高低,範囲,視線,効果,攻撃,派生,解説,セリフ,声,声1,声2",
          ("1,雷槍,味方,60,250,30_4,1500,300,200,0,ダメージ電撃,キャノン型,メイン共用二門,雷を撃つ,喰らえ,1,"
           "voice\\sp\\kai_,01"),
          "2,斬撃,全体,1,1,1_1,1,1,1,1,歩兵召喚,格闘型,メイン共用二門",
          "3,幻影,建造物,1,1,1_1,1,1,1,1,隠密行動,カットイン型,7",
          "4,連射,自軍,1,1,30,1,1,1,1,だめーじ,ばるかん型,火炎放射,,,0,..\\save\\x,01",
          "5,火炎,周囲,1,1,1_1,1,1,1,1,ダメージ単体,バルカン型,連装火炎放射,,,1,v\\,..\\x",
      });
  EXPECT_EQ(SpecialStatusInit(), 1);
  // Row 1 turns keywords into numbers: ダメージ電撃 gives effect 4, キャノン型 gives attack type 2, and
  // メイン共用二門 gives variant 2 under that attack type.
  const SpecialStatusRecord& s = SpecialStatus[1];
  EXPECT_STREQ(s.name, "雷槍");
  EXPECT_EQ(s.target, SPECIAL_TARGET_FRIEND);
  EXPECT_EQ(s.moraleCost, 60);
  EXPECT_FLOAT_EQ(s.power, 250);
  // The burst cell 30_4 splits into the damage and the count.
  EXPECT_FLOAT_EQ(s.burstDamage, 30);
  EXPECT_EQ(s.burstCount, 4);
  EXPECT_FLOAT_EQ(s.range, 1500);
  EXPECT_FLOAT_EQ(s.heightRange, 300);
  EXPECT_FLOAT_EQ(s.areaRadius, 200);
  EXPECT_EQ(s.needsSight, 0);
  EXPECT_EQ(s.effect, 4);
  EXPECT_EQ(s.attackType, 2);
  EXPECT_EQ(s.variant, 2);
  EXPECT_STREQ(s.description, "雷を撃つ");
  EXPECT_STREQ(s.line, "喰らえ");
  EXPECT_EQ(s.hasVoice, 1);
  // The voice path joins the two voice-file columns and appends .wav.
  EXPECT_STREQ(s.voiceFile, "voice\\sp\\kai_01.wav");

  EXPECT_EQ(SpecialStatus[2].target, SPECIAL_TARGET_ALL);
  EXPECT_EQ(SpecialStatus[2].effect, 22);
  EXPECT_EQ(SpecialStatus[2].variant, 0) << "a melee weapon has no shared main gun";
  EXPECT_EQ(SpecialStatus[3].target, SPECIAL_TARGET_STRUCTURE);
  EXPECT_EQ(SpecialStatus[3].variant, 7) << "the cut-in number";

  const SpecialStatusRecord& bad = SpecialStatus[4];
  EXPECT_EQ(bad.target, 0) << "unknown keywords leave the fields, unreported";
  EXPECT_EQ(bad.effect, 0);
  EXPECT_EQ(bad.attackType, 0);
  EXPECT_EQ(bad.variant, 0);
  EXPECT_FLOAT_EQ(bad.burstDamage, 50) << "a failed split keeps both";
  EXPECT_EQ(bad.burstCount, 3);
  EXPECT_STREQ(bad.voiceFile, "01.wav") << "the refused first part leaves it empty";
  EXPECT_EQ(SpecialStatus[5].variant, 3);
  // When the second part is refused, the first part stands alone, without .wav appended.
  EXPECT_STREQ(SpecialStatus[5].voiceFile, "v\\");

  const SpecialStatusRecord& d = SpecialStatus[200];
  EXPECT_STREQ(d.name, "特殊武装名未設定200");
  EXPECT_STREQ(d.description, "解説未設定200");
  EXPECT_STREQ(d.line, "セリフ未設定200");
  EXPECT_STREQ(d.voiceFile, "");
  // No row names special 200, so every field shows its default.
  EXPECT_EQ(d.moraleCost, 50);
  EXPECT_FLOAT_EQ(d.power, 100);
  EXPECT_FLOAT_EQ(d.burstDamage, 50);
  EXPECT_EQ(d.burstCount, 3);
  EXPECT_FLOAT_EQ(d.range, 1000);
  EXPECT_FLOAT_EQ(d.heightRange, 1000);
  EXPECT_FLOAT_EQ(d.areaRadius, 1000);
  EXPECT_EQ(d.needsSight, 1);
  EXPECT_EQ(d.hasVoice, 0);

  EXPECT_EQ(LogLines(), (Lines{
                            "StringSlash 「_」の数が少ない",
                            "SpecialStatusInit データエラー 5行 6列 30",
                            "SpecialStringScan 不正なパス 5行 17列 ..\\save\\x",
                            "SpecialStringScan 不正なパス 6行 18列 ..\\x",
                        }));
}

TEST_F(BattleTables, InfantryBonusesArePercent) {
  WriteTable(
      "infantrystatus.csv",
      {
          "1,工兵,2,3,80,10,20,30,40,50,60,5,10,15,20,25,-10,0,10,20,30,3,4,1_2_3,0_5_0,20_30_20",
          "63,狙撃兵,8,65,1",
      });
  // Bonus columns are percents divided by 100 and can be negative, so -10 gives -0.1.
  EXPECT_EQ(InfantryStatusInit(), 1);
  const InfantryStatusRecord& f = InfantryStatus[1];
  EXPECT_STREQ(f.name, "工兵");
  EXPECT_EQ(f.icon, 2);
  EXPECT_EQ(f.model, 3);
  EXPECT_FLOAT_EQ(f.hp, 80);
  const float bonus[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
  for (int i = 0; i < 6; i++) EXPECT_FLOAT_EQ(f.bonus[i], bonus[i]);
  const float kind[] = {0.05f, 0.1f, 0.15f, 0.2f, 0.25f}, ground[] = {-0.1f, 0, 0.1f, 0.2f, 0.3f};
  for (int i = 0; i < 5; i++) {
    EXPECT_FLOAT_EQ(f.kindBonus[i], kind[i]);
    EXPECT_FLOAT_EQ(f.groundBonus[i], ground[i]);
  }
  EXPECT_EQ(f.repair, 3);
  EXPECT_EQ(f.heal, 4);
  ExpectVec(f.scale, 1, 2, 3);
  ExpectVec(f.offset, 0, 5, 0);
  ExpectVec(f.size, 20, 30, 20);

  // Row 63 has only four cells. Icon 8 and model 65 are refused, and since no earlier row set
  // them, the defaults of 0 remain.
  EXPECT_STREQ(InfantryStatus[63].name, "狙撃兵");
  EXPECT_EQ(InfantryStatus[63].icon, 0) << "infantry icons are 0..7";
  EXPECT_EQ(InfantryStatus[63].model, 0) << "infantry models are 0..64";
  const InfantryStatusRecord& d = InfantryStatus[2];
  EXPECT_STREQ(d.name, "名称未設定2");
  EXPECT_FLOAT_EQ(d.hp, 50);
  EXPECT_FLOAT_EQ(d.bonus[0], 0);
  ExpectVec(d.scale, 1, 1, 1);
  ExpectVec(d.size, 0, 0, 0);
  EXPECT_EQ(LogLines(), (Lines{"InfantryStringScan 範囲外の番号 2行 3列 8",
                               "InfantryStringScan 範囲外の番号 2行 4列 65"}));
}

TEST_F(BattleTables, ObjectColumnsAndDefaults) {
  WriteTable("objectstatus.csv",
             {
                 "1,砲台,7,500,30,20,6,8,0,キャノン,90,450,1_1_1,0_0_0,80_60_80,1,守りの固定砲台",
                 "2,塀,256,100",
             });
  // Build time 90 is stored as written, unlike the unit build minutes. Row 2 has model 256 refused
  // but keeps its hp.
  EXPECT_EQ(ObjectStatusInit(), 1);
  const ObjectStatusRecord& o = ObjectStatus[1];
  EXPECT_STREQ(o.name, "砲台");
  EXPECT_EQ(o.model, 7);
  EXPECT_FLOAT_EQ(o.hp, 500);
  EXPECT_FLOAT_EQ(o.attack, 30);
  EXPECT_FLOAT_EQ(o.defence, 20);
  EXPECT_FLOAT_EQ(o.range, 6);
  EXPECT_FLOAT_EQ(o.sight, 8);
  EXPECT_EQ(o.repair, 0);
  EXPECT_EQ(o.weaponKind, WEAPON_CANNON);
  EXPECT_EQ(o.buildTime, 90);
  EXPECT_EQ(o.cost, 450);
  ExpectVec(o.size, 80, 60, 80);
  EXPECT_EQ(o.noDepthWrite, 1);
  EXPECT_STREQ(o.description, "守りの固定砲台");
  EXPECT_EQ(ObjectStatus[2].model, 0);
  EXPECT_FLOAT_EQ(ObjectStatus[2].hp, 100);

  // No row names object 3, so it shows the defaults: hp 0, build time 60, cost 300 and a size of
  // 50.
  const ObjectStatusRecord& d = ObjectStatus[3];
  EXPECT_STREQ(d.name, "オブジェクト名未設定3");
  EXPECT_STREQ(d.description, "解説未設定3");
  EXPECT_FLOAT_EQ(d.hp, 0);
  EXPECT_EQ(d.buildTime, 60);
  EXPECT_EQ(d.cost, 300);
  ExpectVec(d.scale, 1, 1, 1);
  ExpectVec(d.size, 50, 50, 50);
  EXPECT_EQ(d.noDepthWrite, 0);
  EXPECT_EQ(LogLines(), Lines{"ObjectStringScan 範囲外の番号 2行 3列 256"});
}

// Cells that could not be numbers of any field: no field turns into
// something that is not a number, and no long text runs past its field.
TEST_F(BattleTables, HostileCellsStayInsideTheirFields) {
  // big holds 299 nines, far beyond the float range.
  std::string big(299, '9');
  std::string longText;
  for (int i = 0; i < 140; i++) longText += "漢";
  // The cells in column order are: pilot name, pilot icon, unit name, unit icon, model, an empty
  // leg cell, then hp, attack, defence, move, reserved, range and sight.
  WriteTable("unitstatus.csv", {"7," + longText + ",-" + big + ",x," + big + "," + big + ",," +
                                big + ",-" + big + ",...,---,1e9,.,1-2"});
  EXPECT_EQ(UnitStatusInit(), 1);
  const UnitStatusRecord& u = UnitStatus[7];
  // The name is cut to the first 38 bytes of the cell.
  EXPECT_EQ(std::string(u.pilotName), longText.substr(0, 38)) << "cut on a character boundary";
  EXPECT_EQ(u.pilotIcon, 0);
  EXPECT_EQ(u.model, 0);
  // An overflowing number is held at the largest finite float, with its sign, rather than becoming
  // infinity.
  EXPECT_FLOAT_EQ(u.hp, 3.4028235e38f);
  EXPECT_FLOAT_EQ(u.attack, -3.4028235e38f);
  // "..." and "." hold no digits and read as 0.
  EXPECT_FLOAT_EQ(u.defence, 0);
  EXPECT_FLOAT_EQ(u.reserved, 0) << "no exponents";
  EXPECT_FLOAT_EQ(u.range, 0);
  EXPECT_FLOAT_EQ(u.sight, 1) << "\"1-2\" reads as far as it is a number";
}

}  // namespace
