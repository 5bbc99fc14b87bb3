// The battle's sample data, read the way the battle reads it: the tables
// cover what the battle branches on, every model the tables name loads
// with the frames and animations the battle looks up by name (and they move
// where the battle looks: feet in the walk, barrels in a shot, muzzles with
// the turret), and every picture and sound loads; from the plain game folder
// and from the one packed into archives, without one report.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "archive/archive_key.h"
#include "archive/archive_layer.h"
#include "model/model.h"
#include "platform/file.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "platform/sound.h"
#include "shell/battle_tables.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/file_scan.h"
#include "shell/math_util.h"

namespace {

std::string Path(const char* pattern, int a, int b = 0) {
  char s[128];
  std::snprintf(s, sizeof s, pattern, a, b);
  return s;
}

bool Filled(const char* name) { return std::strstr(name, "未設定") == nullptr; }

// The lookups of the battle: the first frame or animation whose name is
// the same bytes, -1 when none.
int FrameNum(int model, const char* name) {
  for (int i = 0; i < ModelFrameCount(model); i++) {
    if (std::strcmp(ModelFrameName(model, i), name) == 0) return i;
  }
  return -1;
}
int AnimNum(int model, const char* name) {
  for (int i = 0; i < ModelAnimCount(model); i++) {
    if (std::strcmp(ModelAnimName(model, i), name) == 0) return i;
  }
  return -1;
}

float Distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// Every frame's place and local matrix with animations at their times (a
// lower-body one with an upper-body one, as the battle plays them), on an
// instance of its own (a detached animation leaves the frames it moved
// where it left them, so every look starts fresh).
struct FramesSeen {
  std::vector<Vec3> at;
  std::vector<Matrix> local;
};
FramesSeen FramesAt(int model, int anim, float time, int anim2 = -1, float time2 = 0) {
  const int m = ModelDuplicate(model);
  if (anim >= 0) ModelAnimSetTime(m, ModelAnimAttach(m, anim, -1, 0), time);
  if (anim2 >= 0) ModelAnimSetTime(m, ModelAnimAttach(m, anim2, -1, 0), time2);
  FramesSeen seen;
  for (int f = 0; f < ModelFrameCount(m); f++) {
    seen.at.push_back(ModelFramePosition(m, f));
    seen.local.push_back(ModelFrameLocalMatrix(m, f));
  }
  ModelDelete(m);
  return seen;
}

// How far the frames moved, or turned (a change of a turn's matrix element
// of 0.1 counts as 10 units).
float LargestMove(const FramesSeen& a, const FramesSeen& b) {
  float most = 0;
  for (size_t i = 0; i < a.at.size() && i < b.at.size(); i++) {
    most = std::max(
        most, std::hypot(a.at[i].x - b.at[i].x, a.at[i].y - b.at[i].y, a.at[i].z - b.at[i].z));
    for (int r = 0; r < 3; r++)
      for (int c = 0; c < 3; c++)
        most = std::max(most, 100 * std::fabs(a.local[i].m[r][c] - b.local[i].m[r][c]));
  }
  return most;
}

const char* const kVehicleFrames[] = {
    "upperbody_Joint",       "mainweapon_2_XP_Joint", "mainweapon_2_XM_Joint",
    "mainweapon_3_XP_Joint", "mainweapon_3_XM_Joint", "valcan_2_XP_Joint",
    "valcan_3_XP_Joint",     "canon_2_XP_Joint",      "canon_3_XP_Joint",
    "rifle_2_XP_Joint",      "rifle_3_XP_Joint",      "cluster_2_XP_Joint",
    "cluster_3_XP_Joint",    "grenade_1_XP_Joint",    "thunder_3_XP_Joint",
    "thunder_3_XM_Joint",
};
const char* const kVehicleAnims[] = {
    "stand",
    "walk",
    "crouch",
    "jumpup",
    "jumpdown",
    "damage",
    "down_1",
    "down_2",
    "down_3",
    "fight_ready",
    "fight_fire",
    "fight_end",
    "stop",
    "mainweapon_l_stand",
    "mainweapon_l_walk",
    "mainweapon_u_reload",
    "mainweapon_u_fire_1",
    "mainweapon_u_fire_2",
    "valcan",
    "canon_ready",
    "canon_fire",
    "grenade_ready",
    "grenade_fire",
    "rifle_ready",
    "rifle_fire",
    "stun_1",
    "stun_2",
    "cluster_ready",
    "cluster_fire",
    "thunder_ready",
    "thunder_fire",
    "shield",
};
const char* const kInfantryAnims[] = {"stand", "walk", "fire", "down", "climb"};

struct Folder {
  const char* name;
  const char* path;
  bool packed;
};
void PrintTo(const Folder& f, std::ostream* os) { *os << f.name; }

class BattleAssets : public ::testing::TestWithParam<Folder> {
 protected:
  void SetUp() override {
    ConfigDefault();
    GameConfig.debugDisplay = 1;  // keep the reports
    ErrorLogClear();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previous_ = cwd;
    ASSERT_EQ(chdir(GetParam().path), 0) << GetParam().path;
    if (GetParam().packed) ArchiveFileLayerRegister();
    KitOptions options;
    options.headless = true;
    options.noAudio = true;
    options.virtualClock = true;
    KitSetOptions(options);
    ASSERT_EQ(KitStart(), 0);
    if (GetParam().packed) {
      ArchiveSetExtension("vrx");
      ArchiveSetKey(kArchiveDefaultKey);
    }
    ModelSystemInit();
    for (auto load : {BlockStatusInit, UnitStatusInit, SpecialStatusInit, InfantryStatusInit,
                      ObjectStatusInit}) {
      ASSERT_EQ(load(), 1);
    }
  }
  void TearDown() override {
    ModelSystemTerm();
    if (KitIsStarted()) {
      KitEnd();
    }
    EXPECT_EQ(Reports(), std::vector<std::string>{});
    ErrorLogClear();
    ConfigDefault();
    if (!previous_.empty()) {
      EXPECT_EQ(chdir(previous_.c_str()), 0);
    }
  }
  static std::vector<std::string> Reports() {
    std::vector<std::string> lines;
    for (int i = 0; i < ERROR_LOG_LINES && ErrorLog[i][0]; i++) lines.push_back(ErrorLog[i]);
    return lines;
  }
  static std::vector<int> UnitRows() {
    std::vector<int> rows;
    for (int r = 0; r < UNIT_STATUS_COUNT; r++) {
      if (Filled(UnitStatus[r].unitName)) rows.push_back(r);
    }
    return rows;
  }
  std::string previous_;
};

TEST_P(BattleAssets, TheTablesCoverWhatTheBattleBranchesOn) {
  std::set<int> legs, weapons, fires, slots, grounds, targets, effects, attacks;
  std::set<std::pair<int, int>> variants;
  for (int r : UnitRows()) {
    const UnitStatusRecord& u = UnitStatus[r];
    legs.insert(u.legKind), weapons.insert(u.weaponKind), fires.insert(u.fireMode),
        slots.insert(u.infantryMax);
    for (int s : u.specials) {
      if (s >= 0) {
        EXPECT_TRUE(Filled(SpecialStatus[s].name)) << "unit " << r << " special " << s;
      }
    }
    for (int b : u.buildable) {
      if (b >= 0) {
        EXPECT_TRUE(Filled(ObjectStatus[b].name)) << "unit " << r << " object " << b;
      }
    }
    // The walk plays at the speed that keeps the feet from sliding much: a
    // cycle carries the unit 60 to 130 units.
    const float speed = u.move * 0.05f + 0.8f;
    EXPECT_GT(speed * 60 / u.walkSpeed, 60) << r;
    EXPECT_LT(speed * 60 / u.walkSpeed, 130) << r;
    EXPECT_GT(u.shadowSize, 0.2f) << r;
    EXPECT_LE(u.shadowSize, 1.5f) << r;  // the shadow board is 200 across at size 1
  }
  EXPECT_EQ(legs, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(weapons, (std::set<int>{0, 1}));
  EXPECT_EQ(fires, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));

  for (int r = 0; r < SPECIAL_STATUS_COUNT; r++) {
    const SpecialStatusRecord& s = SpecialStatus[r];
    if (!Filled(s.name)) continue;
    targets.insert(s.target), effects.insert(s.effect), attacks.insert(s.attackType);
    variants.insert({s.attackType, s.variant});
    // The melee, combination and rifle scenes hold a second unit.
    if (s.attackType == 0 || s.attackType == 4 || s.attackType == 7) {
      EXPECT_EQ(s.target, SPECIAL_TARGET_ENEMY) << r;
    }
  }
  std::set<int> all7, all23, all9;
  for (int k = 0; k < 7; k++) all7.insert(k);
  for (int k = 0; k < SPECIAL_EFFECT_COUNT; k++) all23.insert(k);
  for (int k = 0; k < SPECIAL_ATTACK_TYPE_COUNT; k++) all9.insert(k);
  EXPECT_EQ(targets, all7);
  EXPECT_EQ(effects, all23);
  EXPECT_EQ(attacks, all9);
  for (std::pair<int, int> v : {std::pair{0, 0},
                                {0, 1},
                                {1, 0},
                                {1, 1},
                                {1, 2},
                                {1, 3},
                                {2, 0},
                                {2, 1},
                                {2, 2},
                                {5, 0},
                                {5, 1},
                                {5, 2},
                                {8, 0},
                                {8, 1}}) {
    EXPECT_TRUE(variants.count(v)) << "attack type " << v.first << " variant " << v.second;
  }

  // Forts draw their reinforcements' squads from rows 0..23.
  bool repairs = false, heals = false;
  for (int r = 0; r < 24; r++) {
    EXPECT_TRUE(Filled(InfantryStatus[r].name)) << r;
    repairs = repairs || InfantryStatus[r].repair > 0;
    heals = heals || InfantryStatus[r].heal > 0;
  }
  EXPECT_TRUE(repairs);
  EXPECT_TRUE(heals);

  bool gunTurret = false, cannonTurret = false, station = false, scenery = false,
       seeThrough = false;
  for (int r = 0; r < OBJECT_STATUS_COUNT; r++) {
    const ObjectStatusRecord& o = ObjectStatus[r];
    if (!Filled(o.name)) continue;
    gunTurret = gunTurret || (o.attack >= 1 && o.weaponKind == WEAPON_MACHINE_GUN);
    cannonTurret = cannonTurret || (o.attack >= 1 && o.weaponKind == WEAPON_CANNON);
    station = station || o.repair > 0;
    scenery = scenery || o.hp <= 0;
    seeThrough = seeThrough || o.noDepthWrite;
  }
  EXPECT_TRUE(gunTurret && cannonTurret && station && scenery && seeThrough);

  for (int r = 0; r < BLOCK_STATUS_COUNT; r++) {
    if (Filled(BlockStatus[r].name)) grounds.insert(BlockStatus[r].groundKind);
  }
  EXPECT_EQ(grounds, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_P(BattleAssets, VehicleModelsHaveTheJointsAndAnimationsTheBattleCalls) {
  std::set<int> numbers;
  for (int r : UnitRows()) numbers.insert(UnitStatus[r].model);
  EXPECT_GE(numbers.size(), 4u);
  for (int n : numbers) {
    const std::string path = Path("battle\\vehicle\\%04d\\%04d.mv1", n, n);
    const int m = ModelFileLoad(path.c_str());
    ASSERT_GE(m, 0) << path;
    for (const char* f : kVehicleFrames) EXPECT_GE(FrameNum(m, f), 0) << path << " " << f;
    for (const char* a : kVehicleAnims) {
      const int anim = AnimNum(m, a);
      ASSERT_GE(anim, 0) << path << " " << a;
      // One-shot animations hold their pose at 59 and the walk's feet come
      // down at 10 and 40: every animation runs 60.
      const int slot = ModelAnimAttach(m, anim, -1, 0);
      EXPECT_FLOAT_EQ(ModelAnimTotalTime(m, slot), 60) << path << " " << a;
      ModelAnimDetach(m, slot);
    }
    EXPECT_EQ(ModelDelete(m), 0);
  }
}

TEST_P(BattleAssets, VehicleModelsMoveWhereTheBattleLooks) {
  std::set<int> numbers;
  for (int r : UnitRows()) numbers.insert(UnitStatus[r].model);
  for (int n : numbers) {
    SCOPED_TRACE("vehicle " + std::to_string(n));
    const int m = ModelFileLoad(Path("battle\\vehicle\\%04d\\%04d.mv1", n, n).c_str());
    ASSERT_GE(m, 0);
    const int upper = FrameNum(m, "upperbody_Joint");
    const int muzzle[2] = {FrameNum(m, "mainweapon_3_XP_Joint"),
                           FrameNum(m, "mainweapon_3_XM_Joint")};
    const int breech[2] = {FrameNum(m, "mainweapon_2_XP_Joint"),
                           FrameNum(m, "mainweapon_2_XM_Joint")};

    // At rest the guns point ahead (-z) from either side of the turret,
    // each muzzle ahead of its breech.
    const std::vector<Vec3> rest = FramesAt(m, AnimNum(m, "stand"), 0).at;
    for (int side = 0; side < 2; side++) {
      EXPECT_LT(rest[muzzle[side]].z, rest[upper].z - 10) << side;
      EXPECT_LT(rest[muzzle[side]].z, rest[breech[side]].z - 10) << side;
      EXPECT_GT(rest[muzzle[side]].y, 10) << side;
    }
    EXPECT_GT(rest[muzzle[0]].x, rest[muzzle[1]].x);

    // The walk: feet (or wheels) move between a footstep and mid-stride,
    // and the loop closes.
    const int walk = AnimNum(m, "walk");
    EXPECT_GT(LargestMove(FramesAt(m, walk, 10), FramesAt(m, walk, 25)), 10);
    EXPECT_LT(LargestMove(FramesAt(m, walk, 0), FramesAt(m, walk, 60)), 0.5f);

    // A shot kicks a barrel back and lets it settle; the two animations
    // move both guns between them.
    bool kicked[2] = {false, false};
    for (const char* fire : {"mainweapon_u_fire_1", "mainweapon_u_fire_2"}) {
      const int a = AnimNum(m, fire);
      const int stand = AnimNum(m, "stand");
      const std::vector<Vec3> shot = FramesAt(m, stand, 0, a, 0).at,
                              settled = FramesAt(m, stand, 0, a, 59).at;
      for (int side = 0; side < 2; side++) {
        kicked[side] = kicked[side] || Distance(shot[muzzle[side]], settled[muzzle[side]]) > 3;
      }
      EXPECT_LT(Distance(settled[muzzle[0]], rest[muzzle[0]]), 1) << fire;
    }
    EXPECT_TRUE(kicked[0] && kicked[1]);

    // The battle plays a lower-body and an upper-body animation at once and
    // blends each pair by its own rates: no frame may be posed by both.
    const FramesSeen still = FramesAt(m, -1, 0);
    std::set<int> lowerMoves, upperMoves;
    for (const char* a : kVehicleAnims) {
      const bool upperBody =
          std::strcmp(a, "stop") == 0 || std::strncmp(a, "mainweapon_u_", 13) == 0;
      for (float t : {0.0f, 20.0f, 40.0f, 59.0f}) {
        const FramesSeen seen = FramesAt(m, AnimNum(m, a), t);
        for (size_t f = 0; f < seen.local.size(); f++) {
          float change = 0;
          for (int r = 0; r < 4; r++)
            for (int c = 0; c < 3; c++)
              change = std::max(change, std::fabs(seen.local[f].m[r][c] - still.local[f].m[r][c]));
          if (change > 1e-3f) (upperBody ? upperMoves : lowerMoves).insert(static_cast<int>(f));
        }
      }
    }
    for (int f : upperMoves) EXPECT_EQ(lowerMoves.count(f), 0u) << ModelFrameName(m, f);
    EXPECT_FALSE(upperMoves.empty());

    // The turret turns the way the battle turns it: the joint's own matrix
    // turned about y in place carries both muzzles around it.
    Matrix local = ModelFrameLocalMatrix(m, upper);  // no animation has been attached to m
    const Vec3 t{local.m[3][0], local.m[3][1], local.m[3][2]};
    local.m[3][0] = local.m[3][1] = local.m[3][2] = 0;
    local = MatrixMultiply(MatrixMultiply(local, MatrixRotateY(1.5707963f)),
                           MatrixTranslate(t.x, t.y, t.z));
    const Vec3 before = ModelFramePosition(m, muzzle[0]), pivot = ModelFramePosition(m, upper);
    ASSERT_EQ(ModelFrameSetUserMatrix(m, upper, local), 0);
    const Vec3 after = ModelFramePosition(m, muzzle[0]);
    EXPECT_GT(Distance(before, after), 10);
    EXPECT_NEAR(Distance(after, pivot), Distance(before, pivot), 0.5f);
    EXPECT_NEAR(after.y, before.y, 0.5f);
    ModelFrameClearUserMatrix(m, upper);
    EXPECT_EQ(ModelDelete(m), 0);
  }
}

TEST_P(BattleAssets, InfantryFortObjectAndEffectModelsLoad) {
  std::set<int> infantry;
  for (int r = 0; r < INFANTRY_STATUS_COUNT; r++) {
    if (Filled(InfantryStatus[r].name)) infantry.insert(InfantryStatus[r].model);
  }
  for (int n : infantry) {
    const std::string path = Path("battle\\infantry\\%04d\\%04d.mv1", n, n);
    const int m = ModelFileLoad(path.c_str());
    ASSERT_GE(m, 0) << path;
    const int muzzle = FrameNum(m, "weapon_3_Joint");
    EXPECT_GE(muzzle, 0) << path;
    for (const char* a : kInfantryAnims) EXPECT_GE(AnimNum(m, a), 0) << path << " " << a;
    // A small figure, its weapon ahead of it; "down" lies still at time 0.
    const FramesSeen standing = FramesAt(m, AnimNum(m, "stand"), 0),
                     lying = FramesAt(m, AnimNum(m, "down"), 0);
    float top = 0, lyingTop = 0;
    for (const Vec3& p : standing.at) top = std::max(top, p.y);
    for (const Vec3& p : lying.at) lyingTop = std::max(lyingTop, p.y);
    EXPECT_GT(top, 25) << path;
    EXPECT_LT(top, 60) << path;
    EXPECT_LT(lyingTop, top / 2) << path;
    EXPECT_LT(standing.at[muzzle].z, -3) << path;
    EXPECT_EQ(ModelDelete(m), 0);
  }
  // The map editor places fort 0; the sample maps use 0..2.
  for (int n = 0; n < 3; n++) {
    const int m = ModelFileLoad(Path("battle\\fort\\%04d\\%04d.mv1", n, n).c_str());
    EXPECT_GE(m, 0) << n;
    ModelDelete(m);
  }
  for (int r = 0; r < OBJECT_STATUS_COUNT; r++) {
    if (!Filled(ObjectStatus[r].name)) continue;
    const int n = ObjectStatus[r].model;
    const int m = ModelFileLoad(Path("battle\\object\\%04d\\%04d.mv1", n, n).c_str());
    EXPECT_GE(m, 0) << "object " << r;
    EXPECT_GE(ModelMaterialCount(m), 1);
    ModelDelete(m);
  }
  // The effects set materials 0 and 1 of models 2 to 5 and bind their
  // pictures to texture 0 of every model.
  for (int n = 0; n < 10; n++) {
    const int m = ModelFileLoad(Path("battle\\effect\\model\\%04d.mv1", n).c_str());
    ASSERT_GE(m, 0) << n;
    EXPECT_GE(ModelMaterialCount(m), n >= 2 && n <= 5 ? 2 : 1) << n;
    EXPECT_EQ(ModelTextureSetGraph(m, 0, -1, 0), 0) << n;
    ModelDelete(m);
  }
}

TEST_P(BattleAssets, PicturesAndSoundsLoad) {
  std::set<int> blocks;
  for (int r = 0; r < BLOCK_STATUS_COUNT; r++) {
    if (!Filled(BlockStatus[r].name)) continue;
    blocks.insert(BlockStatus[r].topImage);
    blocks.insert(BlockStatus[r].sideImage);
  }
  for (int n : {0, 1, 2}) blocks.insert(n);  // the map editor's first blocks
  std::vector<std::string> pictures;
  for (int n : blocks) pictures.push_back(Path("battle\\block\\%04d.bmp", n));
  for (int n = 0; n < 13; n++) pictures.push_back(Path("battle\\effect\\graph\\%04d.bmp", n));
  for (int r : UnitRows()) {
    pictures.push_back(Path("status\\pilot\\%04d.bmp", UnitStatus[r].pilotIcon));
    pictures.push_back(Path("status\\vehicle\\%04d.bmp", UnitStatus[r].unitIcon));
  }
  for (const std::string& p : pictures) {
    const int image = ImageLoad(p.c_str(), 0);
    EXPECT_NE(image, -1) << p;
    ImageDelete(image);
  }

  // The interface pictures at the sizes the battle draws them in.
  struct Size {
    int from, to, w, h;
  };
  const Size sizes[] = {{9, 19, 32, 32},  {20, 27, 32, 16}, {28, 31, 32, 32},
                        {34, 37, 24, 24}, {38, 41, 32, 16}, {42, 43, 80, 20}};
  for (int n = 0; n < 45; n++) {
    const std::string p = Path("battle\\battledisp\\%04d.bmp", n);
    const int image = ImageLoad(p.c_str(), 0);
    ASSERT_NE(image, -1) << p;
    int w = 0, h = 0;
    ImageGetSize(image, &w, &h);
    for (const Size& s : sizes) {
      if (n >= s.from && n <= s.to) {
        EXPECT_EQ(w, s.w) << p;
        EXPECT_EQ(h, s.h) << p;
      }
    }
    ImageDelete(image);
  }

  std::vector<std::string> sounds;
  for (const char* f : {"bomb",  "bomb2", "bomb3", "bomb4", "bomb5", "coin", "coin2",
                        "guard", "gun",   "gun2",  "gun3",  "heal",  "hit",  "hit2",
                        "hit3",  "jump",  "land",  "laser", "swing", "walk", "warp"}) {
    sounds.push_back(std::string("battle\\wav\\") + f + ".wav");
  }
  for (int ch = 1; ch <= 13; ch++) {
    for (int v = 0; v < 16; v++) sounds.push_back(Path("battle\\voice\\%02d\\%02d.wav", ch, v));
  }
  for (int r = 0; r < SPECIAL_STATUS_COUNT; r++) {
    if (Filled(SpecialStatus[r].name) && SpecialStatus[r].hasVoice)
      sounds.push_back(SpecialStatus[r].voiceFile);
  }
  for (const std::string& s : sounds) {
    const int sound = SoundLoad(s.c_str(), 3, -1);
    EXPECT_NE(sound, -1) << s;
    SoundDelete(sound);
  }
}

TEST_P(BattleAssets, TheWeatherTableHasEveryHourOfEveryWeather) {
  const int file = FileOpen("status\\weather.csv");
  ASSERT_NE(file, 0);
  FileScanRecord scan;
  FileScan(scan);
  std::vector<std::vector<float>> hours(25);  // 15 colours x 3 per hour
  int row = -1;
  while (FileScanNext(file, scan) == 0) {
    if (scan.cellColumn == 0) {
      row = StringIsNumber(scan.cell) ? static_cast<int>(StringNumber(scan.cell)) : -1;
      if (row >= 0) {
        ASSERT_LE(row, 24);
        hours[row].clear();
      }
      continue;
    }
    if (row < 0 || scan.cellColumn > 15) continue;
    char a[STRING_SLASH_PART_SIZE], b[STRING_SLASH_PART_SIZE], c[STRING_SLASH_PART_SIZE];
    ASSERT_TRUE(StringSlash3(scan.cell, a, b, c)) << scan.cell;
    for (const char* part : {a, b, c}) hours[row].push_back(StringNumber(part));
  }
  FileClose(file);
  for (int h = 0; h <= 24; h++) {
    ASSERT_EQ(hours[h].size(), 45u) << "hour " << h;
    for (int k = 0; k < 45; k++) {
      const int column = k / 3 % 5;  // diffuse, ambient, specular in 0..1; the sky in 0..255
      EXPECT_GE(hours[h][k], 0) << h;
      EXPECT_LE(hours[h][k], column < 3 ? 1 : 255) << h;
    }
  }
  for (int w = 0; w < 3; w++) {
    // Noon is lit more than midnight in every weather, and the day wraps.
    EXPECT_GT(hours[12][15 * w], hours[0][15 * w] + 0.2f) << w;
    EXPECT_EQ(hours[24], hours[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, BattleAssets,
                         ::testing::Values(Folder{"Plain", GAMEDATA_DIR, false},
                                           Folder{"Packed", GAMEDATA_PACKED_DIR, true}),
                         [](const ::testing::TestParamInfo<Folder>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
