/*
 * Fills the five global battle tables from CSV files under status\. Each Init first resets every
 * row of its table to numbered placeholder names and fixed defaults, then hands TableLoad a row
 * parser. TableLoad feeds that parser one cell at a time. The parser checks the row through
 * TableRowCell and switches on cellColumn to store the cell in one field of that row's record. The
 * helpers in the anonymous namespaces turn cells into keywords, vectors, range-checked indices and
 * colours. A cell the file leaves out keeps its default, and column order within a row matters
 * only where one field is read relative to another.
 */
#include "shell/battle_tables.h"

#include <cstdio>

#include "platform/graphics.h"
#include "shell/table_loader.h"

BlockStatusRecord BlockStatus[BLOCK_STATUS_COUNT];
UnitStatusRecord UnitStatus[UNIT_STATUS_COUNT];
SpecialStatusRecord SpecialStatus[SPECIAL_STATUS_COUNT];
InfantryStatusRecord InfantryStatus[INFANTRY_STATUS_COUNT];
ObjectStatusRecord ObjectStatus[OBJECT_STATUS_COUNT];

namespace {

// The word count comes from the array type, so a word added to a list is offered without touching
// any count. The result is TableKeyword's, which SpecialVariant uses to tell a matched word from
// an unmatched one.
template <int N>
bool Keyword(const FileScanRecord& r, const char* const (&words)[N], int* field) {
  return TableKeyword(r, words, N, field);
}

// The stored value is the word's place in this list, so the order must stay in step with GROUND_*
// in the header.
const char* const kGroundKinds[] = {"道路", "地面", "水上", "砂漠", "雪原"};
// The order must stay in step with LEG_*, which also numbers the first four target kinds of the
// damage rates.
const char* const kLegKinds[] = {"精密", "二足", "多脚", "歩兵"};
// The order must stay in step with WEAPON_*; units and objects share this list.
const char* const kWeaponKinds[] = {"マシンガン", "キャノン"};
// The order must stay in step with FIRE_*.
const char* const kFireModes[] = {"単発", "同時", "交互"};
// The order must stay in step with SPECIAL_TARGET_*.
const char* const kSpecialTargets[] = {"敵", "味方", "範囲", "周囲", "自分", "全体", "建造物"};
// The array is sized by SPECIAL_EFFECT_COUNT, so it can never offer more words than there are
// effect kinds 0..22.
const char* const kSpecialEffects[SPECIAL_EFFECT_COUNT] = {
    "ダメージ単体", "ダメージ転倒", "ダメージ小爆発", "ダメージ爆発", "ダメージ電撃", "建造物破壊",
    "全体士気上昇", "全体防御上昇", "耐久上昇",       "攻撃上昇",     "防御上昇",     "移動上昇",
    "攻撃低下",     "防御低下",     "防御大幅低下",   "移動低下",     "時間耐久減少", "行動停止",
    "全域索敵",     "敵弾撃墜",     "長距離狙撃",     "隠密行動",     "歩兵召喚"};
// The array is sized by SPECIAL_ATTACK_TYPE_COUNT. The last word, at 8, is SPECIAL_ATTACK_CUT_IN,
// whose variant cell SpecialVariant reads differently.
const char* const kAttackTypes[SPECIAL_ATTACK_TYPE_COUNT] = {
    "格闘型",     "バルカン型", "キャノン型", "グレネード型", "ライフル型",
    "集束爆弾型", "電磁兵器型", "連続攻撃型", "カットイン型"};
// The variants each attack type knows; "通常" is 0 for all of them.
const char* const kVariantsMelee[] = {"通常", "電撃"};
// Variants of attack type 1.
const char* const kVariantsVulcan[] = {"通常", "火炎放射", "二連装", "連装火炎放射"};
// Variants shared by attack types 2 and 5.
const char* const kVariantsShared[] = {"通常", "メイン共用一門", "メイン共用二門"};
// Used by every type without its own list, and as the first try for a cut-in.
const char* const kVariantsPlain[] = {"通常"};

// Reads three separated numbers into a vector. The vector is replaced only when TableSlash accepts
// the cell, so a malformed cell leaves the default in place.
void Triple(const FileScanRecord& r, Vec3* v) {
  float f[3];
  if (TableSlash(r, 3, f)) *v = Vec3{f[0], f[1], f[2]};
}

// a_b_c (a_b_c_d) of rows of another table, -1 none.
void IndexList(const FileScanRecord& r, const char* parser, int* list, int count, int rows) {
  // Four slots hold the longest list this file reads, the four buildable objects.
  float f[4];
  // A cell that does not split into count numbers changes nothing in the list.
  if (!TableSlash(r, count, f)) return;
  // Each number is range-checked on its own against 0..rows-1, and the true flag also admits -1.
  // For example, the cell 3_-1_-1 read into specials yields row 3 and then two empty slots.
  for (int i = 0; i < count; i++)
    TableIndexSet(r, parser, TableNumberToInt(f[i]), 0, rows - 1, true, &list[i]);
}

// Reads a single index that must name a row in 0..rows-1. The false flag refuses -1.
void Index(const FileScanRecord& r, const char* parser, int rows, int* field) {
  TableIndexSet(r, parser, TableInt(r), 0, rows - 1, false, field);
}

// Clamps to a colour channel and drops any fraction. For example, 300 becomes 255, -4 becomes 0
// and 127.9 becomes 127.
int Byte(float v) { return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v)); }

// One grey level becomes an opaque vertex colour with equal red, green and blue. For example, 200
// gives (200, 200, 200, 255).
unsigned int Grey(const FileScanRecord& r) {
  int g = Byte(TableFloat(r));
  return ColorToVertex(g, g, g, 255);
}

}  // namespace

// --- blocks -------------------------------------------------------------------

void BlockStringScan(FileScanRecord& r, int& row) {
  const char* parser = "BlockStringScan";
  // Cells of a row the table cannot hold are refused with this message, which keeps the
  // BlockStatus[row] access below in bounds.
  if (!TableRowCell(r, row, BLOCK_STATUS_COUNT, parser, "不正なブロックナンバー")) return;
  BlockStatusRecord& b = BlockStatus[row];
  // Columns with no case, including any beyond 8, are ignored.
  switch (r.cellColumn) {
    case 1: TableText(r, b.name, sizeof b.name); break;
    case 2: TableText(r, b.remark, sizeof b.remark); break;
    // An image number outside 0..500 is refused and the earlier value stays.
    case 3: Index(r, parser, BLOCK_IMAGE_COUNT, &b.topImage); break;
    case 4: Index(r, parser, BLOCK_IMAGE_COUNT, &b.sideImage); break;
    case 5: b.topColour = Grey(r); break;
    case 6: b.sideColour = Grey(r); break;
    case 7: Keyword(r, kGroundKinds, &b.groundKind); break;
    case 8: {
      float c[3];
      // Each channel is clamped separately. For example, 255, 128 and -3 give the screen colour
      // (255, 128, 0).
      if (TableSlash(r, 3, c)) b.mapColour = ColorToScreen(Byte(c[0]), Byte(c[1]), Byte(c[2]));
      break;
    }
    default: break;
  }
}

// Every row is reset before loading, so rows or cells the file lacks end up with numbered names,
// black faces, a mid-grey map colour, image 0 and ground kind 0. The return value is TableLoad's.
int BlockStatusInit() {
  for (int i = 0; i < BLOCK_STATUS_COUNT; i++) {
    BlockStatusRecord& b = BlockStatus[i];
    // Value-initialisation zeroes every field the lines below do not set.
    b = BlockStatusRecord{};
    std::snprintf(b.name, sizeof b.name, "名称未設定%d", i);
    std::snprintf(b.remark, sizeof b.remark, "備考未設定%d", i);
    b.topColour = ColorToVertex(0, 0, 0, 255);
    b.sideColour = ColorToVertex(0, 0, 0, 255);
    b.mapColour = ColorToScreen(128, 128, 128);
  }
  return TableLoad("status\\blockstatus.csv", "BlockStatusInit", BlockStringScan);
}

// --- unit types -----------------------------------------------------------------

void UnitStringScan(FileScanRecord& r, int& row) {
  const char* parser = "UnitStringScan";
  // Rows outside the unit table are refused here, before UnitStatus[row] is touched.
  if (!TableRowCell(r, row, UNIT_STATUS_COUNT, parser, "不正なユニットステータスナンバー")) return;
  UnitStatusRecord& u = UnitStatus[row];
  int c = r.cellColumn;
  // Columns 15..19 map onto the five target kinds. For example, column 17 fills kindRate[2], the
  // multi-leg kind.
  if (c >= 15 && c <= 19) {
    u.kindRate[c - 15] = TablePercent(r);
    return;
  }
  // Columns 20..24 map onto the ground kinds. For example, column 22 fills groundRate[2], water.
  if (c >= 20 && c <= 24) {
    u.groundRate[c - 20] = TablePercent(r);
    return;
  }
  switch (c) {
    case 1: TableText(r, u.pilotName, sizeof u.pilotName); break;
    case 2: Index(r, parser, PILOT_ICON_COUNT, &u.pilotIcon); break;
    case 3: TableText(r, u.unitName, sizeof u.unitName); break;
    case 4: Index(r, parser, VEHICLE_ICON_COUNT, &u.unitIcon); break;
    case 5: Index(r, parser, VEHICLE_MODEL_COUNT, &u.model); break;
    case 6: Keyword(r, kLegKinds, &u.legKind); break;
    case 7: u.hp = TableFloat(r); break;
    case 8: u.attack = TableFloat(r); break;
    case 9: u.defence = TableFloat(r); break;
    case 10: u.move = TableFloat(r); break;
    case 11: u.reserved = TableFloat(r); break;
    case 12: u.range = TableFloat(r); break;
    case 13: u.sight = TableFloat(r); break;
    case 14: u.build = TableFloat(r); break;
    case 25: Keyword(r, kWeaponKinds, &u.weaponKind); break;
    case 26: Keyword(r, kFireModes, &u.fireMode); break;
    case 27:  // the table counts squads, the record keeps the highest slot
      // The arithmetic is done in double so that subtracting 1 cannot overflow an int. A cell of 3
      // stores slot 2, a cell of 0 stores -1 (carries none, which the true flag admits), and 9
      // gives 8, outside 0..7, so it is refused.
      TableIndexSet(r, parser, TableNumberToInt(static_cast<double>(TableInt(r)) - 1), 0,
                    UNIT_INFANTRY_SLOTS - 1, true, &u.infantryMax);
      break;
    // Up to three special-weapon rows; -1 marks an empty slot.
    case 28: IndexList(r, parser, u.specials, 3, SPECIAL_STATUS_COUNT); break;
    // Up to four buildable object rows.
    case 29: IndexList(r, parser, u.buildable, 4, OBJECT_STATUS_COUNT); break;
    case 30: Triple(r, &u.scale); break;
    case 31: Triple(r, &u.offset); break;
    case 32: Triple(r, &u.size); break;
    case 33: u.walkSpeed = TableFloat(r); break;
    case 34: u.shadowSize = TableFloat(r); break;
    case 35: u.price = TableInt(r); break;
    case 36:  // minutes of the battle clock; a minute is 60 x 5 ticks
      // For example, 1.5 minutes becomes 450 ticks.
      u.buildTime = TableNumberToInt(static_cast<double>(TableFloat(r)) * 60 * 5);
      break;
    default: break;
  }
}

int UnitStatusInit() {
  for (int i = 0; i < UNIT_STATUS_COUNT; i++) {
    UnitStatusRecord& u = UnitStatus[i];
    u = UnitStatusRecord{};
    std::snprintf(u.pilotName, sizeof u.pilotName, "パイロット名未設定%d", i);
    std::snprintf(u.unitName, sizeof u.unitName, "機体名未設定%d", i);
    u.hp = 300;
    u.attack = 10;
    u.defence = 5;
    u.move = 10;
    u.reserved = 10;
    u.range = 10;
    u.sight = 10;
    u.build = 10;
    for (float& k : u.kindRate) k = 1.0f;
    for (float& g : u.groundRate) g = 1.0f;
    // The value 1 is the highest slot index, so by default a unit carries squads in slots 0 and 1.
    u.infantryMax = 1;
    for (int& s : u.specials) s = -1;
    for (int& b : u.buildable) b = -1;
    u.scale = Vec3{1, 1, 1};
    u.size = Vec3{60, 60, 60};
    u.walkSpeed = 0.2f;
    // The value -1 means a fort never produces the type unless the file sets a price.
    u.price = -1;
    // The default is 30 minutes, which is 9000 ticks.
    u.buildTime = 30 * 60 * 5;
  }
  return TableLoad("status\\unitstatus.csv", "UnitStatusInit", UnitStringScan);
}

// --- special weapons --------------------------------------------------------------

namespace {

// The meaning of the variant cell depends on attackType. Column 11 must therefore be read before
// column 12 in the same row; otherwise the row's attackType is still its default of 0 and the
// melee list applies.
void SpecialVariant(const FileScanRecord& r, SpecialStatusRecord& s) {
  switch (s.attackType) {
    case 0: Keyword(r, kVariantsMelee, &s.variant); break;
    case 1: Keyword(r, kVariantsVulcan, &s.variant); break;
    case 2:
    // Both types accept the same list.
    case 5: Keyword(r, kVariantsShared, &s.variant); break;
    case SPECIAL_ATTACK_CUT_IN:
      // A cut-in first accepts the plain word as 0. Any other cell is taken as a number, so a cell
      // of 3 stores variant 3.
      if (!Keyword(r, kVariantsPlain, &s.variant)) s.variant = TableInt(r);  // the cut-in number
      break;
    // Types 3, 4, 6 and 7 accept only the plain word.
    default: Keyword(r, kVariantsPlain, &s.variant); break;
  }
}

}  // namespace

void SpecialStringScan(FileScanRecord& r, int& row) {
  const char* parser = "SpecialStringScan";
  if (!TableRowCell(r, row, SPECIAL_STATUS_COUNT, parser, "不正な特殊武装ナンバー")) return;
  SpecialStatusRecord& s = SpecialStatus[row];
  switch (r.cellColumn) {
    case 1: TableText(r, s.name, sizeof s.name); break;
    case 2: Keyword(r, kSpecialTargets, &s.target); break;
    case 3: s.moraleCost = TableInt(r); break;
    case 4: s.power = TableFloat(r); break;
    // Two numbers give the damage of each hit and the hit count. For example, 20 and 5 mean five
    // hits of 20.
    case 5: {
      float f[2];
      if (TableSlash(r, 2, f)) {
        s.burstDamage = f[0];
        s.burstCount = TableNumberToInt(f[1]);
      } else {
        // The malformed cell is reported, and both burst fields keep their earlier values.
        FileScanError(r);
      }
      break;
    }
    case 6: s.range = TableFloat(r); break;
    case 7: s.heightRange = TableFloat(r); break;
    case 8: s.areaRadius = TableFloat(r); break;
    case 9: s.needsSight = TableFlag(r); break;
    case 10: Keyword(r, kSpecialEffects, &s.effect); break;
    case 11: Keyword(r, kAttackTypes, &s.attackType); break;
    case 12: SpecialVariant(r, s); break;
    case 13: TableText(r, s.description, sizeof s.description); break;
    case 14: TableText(r, s.line, sizeof s.line); break;
    case 15: s.hasVoice = TableFlag(r); break;
    // Column 16 stores the first part of the voice path as it stands.
    case 16: TablePath(r, parser, "", "", s.voiceFile, sizeof s.voiceFile); break;
    case 17: TablePath(r, parser, s.voiceFile, ".wav", s.voiceFile, sizeof s.voiceFile); break;
    default: break;
  }
}

int SpecialStatusInit() {
  for (int i = 0; i < SPECIAL_STATUS_COUNT; i++) {
    SpecialStatusRecord& s = SpecialStatus[i];
    // Value-initialisation leaves target, effect, attackType and variant at 0 and hasVoice off.
    s = SpecialStatusRecord{};
    std::snprintf(s.name, sizeof s.name, "特殊武装名未設定%d", i);
    std::snprintf(s.description, sizeof s.description, "解説未設定%d", i);
    std::snprintf(s.line, sizeof s.line, "セリフ未設定%d", i);
    s.moraleCost = 50;
    s.power = 100;
    s.burstDamage = 50;
    s.burstCount = 3;
    s.range = 1000;
    s.heightRange = 1000;
    s.areaRadius = 1000;
    // By default a special weapon needs its target in sight.
    s.needsSight = 1;
  }
  return TableLoad("status\\specialstatus.csv", "SpecialStatusInit", SpecialStringScan);
}

// --- infantry -----------------------------------------------------------------------

void InfantryStringScan(FileScanRecord& r, int& row) {
  const char* parser = "InfantryStringScan";
  if (!TableRowCell(r, row, INFANTRY_STATUS_COUNT, parser, "不正な歩兵ステータスナンバー")) return;
  InfantryStatusRecord& f = InfantryStatus[row];
  int c = r.cellColumn;
  // Columns 5..10 add to the carrier's six stats in the order of the bonus field.
  if (c >= 5 && c <= 10) {
    f.bonus[c - 5] = TablePercent(r);
    return;
  }
  // Columns 11..15 map onto the target kinds. For example, column 12 fills kindBonus[1], the biped
  // kind.
  if (c >= 11 && c <= 15) {
    f.kindBonus[c - 11] = TablePercent(r);
    return;
  }
  // Columns 16..20 map onto the ground kinds.
  if (c >= 16 && c <= 20) {
    f.groundBonus[c - 16] = TablePercent(r);
    return;
  }
  switch (c) {
    case 1: TableText(r, f.name, sizeof f.name); break;
    case 2: Index(r, parser, INFANTRY_ICON_COUNT, &f.icon); break;
    case 3: Index(r, parser, INFANTRY_MODEL_COUNT, &f.model); break;
    case 4: f.hp = TableFloat(r); break;
    case 21: f.repair = TableInt(r); break;
    case 22: f.heal = TableInt(r); break;
    case 23: Triple(r, &f.scale); break;
    case 24: Triple(r, &f.offset); break;
    case 25: Triple(r, &f.size); break;
    default: break;
  }
}

int InfantryStatusInit() {
  for (int i = 0; i < INFANTRY_STATUS_COUNT; i++) {
    InfantryStatusRecord& f = InfantryStatus[i];
    // Value-initialisation leaves icon, model, the bonuses, repair, heal, offset and size at zero.
    f = InfantryStatusRecord{};
    std::snprintf(f.name, sizeof f.name, "名称未設定%d", i);
    f.hp = 50;
    f.scale = Vec3{1, 1, 1};
  }
  return TableLoad("status\\infantrystatus.csv", "InfantryStatusInit", InfantryStringScan);
}

// --- objects --------------------------------------------------------------------------

void ObjectStringScan(FileScanRecord& r, int& row) {
  const char* parser = "ObjectStringScan";
  if (!TableRowCell(r, row, OBJECT_STATUS_COUNT, parser, "不正なオブジェクトステータスナンバー"))
    return;
  ObjectStatusRecord& o = ObjectStatus[row];
  switch (r.cellColumn) {
    case 1: TableText(r, o.name, sizeof o.name); break;
    case 2: Index(r, parser, OBJECT_MODEL_COUNT, &o.model); break;
    case 3: o.hp = TableFloat(r); break;
    case 4: o.attack = TableFloat(r); break;
    case 5: o.defence = TableFloat(r); break;
    case 6: o.range = TableFloat(r); break;
    case 7: o.sight = TableFloat(r); break;
    case 8: o.repair = TableInt(r); break;
    case 9: Keyword(r, kWeaponKinds, &o.weaponKind); break;
    // The build time is taken as a whole number as it stands, unlike a unit's build time, which is
    // converted from minutes.
    case 10: o.buildTime = TableInt(r); break;
    case 11: o.cost = TableInt(r); break;
    case 12: Triple(r, &o.scale); break;
    case 13: Triple(r, &o.offset); break;
    case 14: Triple(r, &o.size); break;
    case 15: o.noDepthWrite = TableFlag(r); break;
    case 16: TableText(r, o.description, sizeof o.description); break;
    default: break;
  }
}

int ObjectStatusInit() {
  for (int i = 0; i < OBJECT_STATUS_COUNT; i++) {
    ObjectStatusRecord& o = ObjectStatus[i];
    o = ObjectStatusRecord{};
    std::snprintf(o.name, sizeof o.name, "オブジェクト名未設定%d", i);
    std::snprintf(o.description, sizeof o.description, "解説未設定%d", i);
    // By default an object needs 60 units of build work and costs 300 funds.
    o.buildTime = 60;
    o.cost = 300;
    o.scale = Vec3{1, 1, 1};
    o.size = Vec3{50, 50, 50};
  }
  return TableLoad("status\\objectstatus.csv", "ObjectStatusInit", ObjectStringScan);
}
