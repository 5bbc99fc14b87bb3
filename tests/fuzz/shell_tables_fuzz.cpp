// Any bytes as one of the status\ tables or as the settings file: the first
// byte chooses which, the rest is the file. Nothing may read or write out of
// bounds, and every loaded field that indexes something must still name a
// row of it (the readers index with them unchecked).

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "shell/battle_tables.h"
#include "shell/campaign_tables.h"
#include "shell/config.h"
#include "shell/config_file.h"
#include "shell/input_action.h"
#include "shell/progress_table.h"

namespace {

// One fuzzed file: where it is written and the loader that reads it from there.
struct Target {
  const char* path;  // host path inside the fuzzing folder
  int (*load)();
};

// Fits ConfigLoad into the table's int() shape; the wrapper always reports 1.
int LoadConfig() {
  ConfigLoad();
  return 1;
}

// The order is the choice made by the first input byte, and the seeds below use the same order, so
// seed i starts with byte i.
const Target kTargets[] = {
    {"status/blockstatus.csv", BlockStatusInit},
    {"status/unitstatus.csv", UnitStatusInit},
    {"status/specialstatus.csv", SpecialStatusInit},
    {"status/infantrystatus.csv", InfantryStatusInit},
    {"status/objectstatus.csv", ObjectStatusInit},
    {"status/missionstatus.csv", MissionStatusInit},
    {"status/speekstatus.csv", SpeekStatusInit},
    {"status/referencestatus.csv", ReferenceStatusInit},
    {"status/promotionstatus.csv", PromotionStatusInit},
    {"status/developstatus.csv", DevelopStatusInit},
    {"status/trainingstatus.csv", TrainingStatusInit},
    {"status/gameprogress.csv", GameProgressInit},
    {"save/saveconfig.dat", LoadConfig},
};
// The entry count, here 13, is taken from the array so that adding a target updates the modulo in
// the entry point.
constexpr int kTargetCount = sizeof kTargets / sizeof kTargets[0];

void Check(bool ok) {
  if (!ok) abort();
}

bool In(int v, int low, int high) { return v >= low && v <= high; }
// Accepts -1 or a row index: with rows 4, the values -1 and 0 to 3 pass, while -2 and 4 fail.
bool IndexOrNone(int v, int rows) { return v == -1 || In(v, 0, rows - 1); }
bool Terminated(const char* s, size_t size) { return std::memchr(s, 0, size) != nullptr; }

// Every table is checked after each load, not just the one just read, so a loader that writes into
// another table's storage is caught as well.
void CheckTables() {
  for (const BlockStatusRecord& b : BlockStatus) {
    Check(Terminated(b.name, sizeof b.name) && Terminated(b.remark, sizeof b.remark));
    Check(In(b.topImage, 0, BLOCK_IMAGE_COUNT - 1) && In(b.sideImage, 0, BLOCK_IMAGE_COUNT - 1));
    Check(In(b.groundKind, 0, GROUND_KIND_COUNT - 1));
  }
  for (const UnitStatusRecord& u : UnitStatus) {
    Check(Terminated(u.pilotName, sizeof u.pilotName) && Terminated(u.unitName, sizeof u.unitName));
    Check(In(u.pilotIcon, 0, PILOT_ICON_COUNT - 1) && In(u.unitIcon, 0, VEHICLE_ICON_COUNT - 1));
    Check(In(u.model, 0, VEHICLE_MODEL_COUNT - 1) && In(u.legKind, 0, 3));
    Check(In(u.weaponKind, 0, 1) && In(u.fireMode, 0, 2) &&
          In(u.infantryMax, -1, UNIT_INFANTRY_SLOTS - 1));
    for (int s : u.specials) Check(IndexOrNone(s, SPECIAL_STATUS_COUNT));
    for (int b : u.buildable) Check(IndexOrNone(b, OBJECT_STATUS_COUNT));
  }
  for (const SpecialStatusRecord& s : SpecialStatus) {
    Check(Terminated(s.voiceFile, sizeof s.voiceFile) && Terminated(s.line, sizeof s.line));
    Check(In(s.target, 0, 6) && In(s.effect, 0, SPECIAL_EFFECT_COUNT - 1));
    Check(In(s.attackType, 0, SPECIAL_ATTACK_TYPE_COUNT - 1));
    // The voice path may not climb with ".." or start at a root, since it is later joined to the
    // game folder.
    Check(std::strstr(s.voiceFile, "..") == nullptr && s.voiceFile[0] != '\\' &&
          s.voiceFile[0] != '/');
  }
  for (const InfantryStatusRecord& f : InfantryStatus) {
    Check(In(f.icon, 0, INFANTRY_ICON_COUNT - 1) && In(f.model, 0, INFANTRY_MODEL_COUNT - 1));
  }
  for (const ObjectStatusRecord& o : ObjectStatus)
    Check(In(o.model, 0, OBJECT_MODEL_COUNT - 1) && In(o.weaponKind, 0, 1));
  for (const MissionStatusRecord& m : MissionStatus) {
    for (int v : m.members) Check(IndexOrNone(v, ROSTER_MEMBER_COUNT));
    for (int v : m.promotable) Check(IndexOrNone(v, ROSTER_MEMBER_COUNT));
  }
  for (const SpeekStatusRecord& s : SpeekStatus) {
    Check(In(s.partnerIcon, 0, PILOT_ICON_COUNT - 1) &&
          IndexOrNone(s.mission, MISSION_STATUS_COUNT));
    // after may be -1 or name a row; the script name may not hold "..".
    Check(IndexOrNone(s.after, SPEEK_STATUS_COUNT) && std::strstr(s.script, "..") == nullptr);
  }
  for (const ReferenceStatusRecord& e : ReferenceStatus) {
    Check(In(e.category, 0, 7) && std::strstr(e.textFile, "..") == nullptr);
  }
  for (const PromotionStatusRecord& p : PromotionStatus) {
    Check(In(p.maxLevel, 0, LEVEL_COUNT - 1));
    for (int t : p.unitType) Check(In(t, 0, UNIT_STATUS_COUNT - 1));
  }
  for (const DevelopStatusRecord& d : DevelopStatus) {
    Check(In(d.maxLevel, 0, LEVEL_COUNT - 1));
    for (int t : d.type) Check(IndexOrNone(t, UNIT_STATUS_COUNT));
  }
  for (const TrainingStatusRecord& t : TrainingStatus) {
    Check(In(t.maxLevel, 0, LEVEL_COUNT - 1));
    for (int v : t.type) Check(IndexOrNone(v, INFANTRY_STATUS_COUNT));
  }
  for (const ProgressStep& s : ProgressTable) {
    Check(In(s.type, 0, 13) && std::strstr(s.text[0], "..") == nullptr);
    // value[0] is checked as an index only for the two step types that use it as one.
    if (s.type == PROGRESS_NEXT_MISSION) Check(In(s.value[0], 0, MISSION_STATUS_COUNT - 1));
    if (s.type == PROGRESS_PROMOTION) Check(In(s.value[0], 0, ROSTER_MEMBER_COUNT - 1));
  }
  const GameConfigRecord& c = GameConfig;
  // The upper bounds are the config's own maximum fields, which the settings file loads as well,
  // so a value is held to whatever maximum it was read with.
  Check(In(c.windowMode, 0, 1) && In(c.bgmOff, 0, 1) && In(c.bgmVolume, 0, c.bgmVolumeMax));
  Check(In(c.seVolume, 0, c.seVolumeMax) && In(c.voiceVolume, 0, c.voiceVolumeMax));
  Check(In(c.messageSpeed, 0, c.messageSpeedMax) && In(c.autoWait, 0, c.autoWaitMax));
  Check(In(c.lastSaveSlot, 0, SAVE_SLOT_COUNT - 1) && Terminated(c.fontName, sizeof c.fontName));
  Check(c.mouseOn <= 1 && c.hintOn <= 1 && c.inputWait <= 1);
  for (const InputActionRecord& a : InputAction) {
    // -1 is accepted for each of a key, pad bit or mouse bit, beside real codes.
    Check(In(a.keyCode, -1, 255) && In(a.padBit, -1, 31) && In(a.mouseBit, -1, 31));
  }
}

// An empty input still creates an empty file, since fwrite is skipped only after fopen has
// truncated it.
void WriteFile(const char* path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path, "wb");
  if (!f) abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// mkdtemp fills in the Xs in place, so afterward this holds the real folder that LeaveFolder
// removes.
char gFolder[] = "/tmp/shell-tables-fuzz-XXXXXX";

void LeaveFolder() {
  std::error_code ec;
  std::filesystem::remove_all(gFolder, ec);
}

// Runs once; every loader is called once before any input file exists, so each table starts in the
// state its loader leaves when no file is present.
void EnterFolder() {
  static bool entered = false;
  if (entered) return;
  if (!mkdtemp(gFolder) || chdir(gFolder) != 0) abort();
  std::atexit(LeaveFolder);
  // Relative to the new working folder, matching the target paths.
  mkdir("status", 0700);
  mkdir("save", 0700);
  ConfigDefault();
  InputDefaults();
  for (const Target& t : kTargets) t.load();
  entered = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFolder();
  // An empty input has no selector byte, so it is skipped.
  if (size == 0) return 0;
  // For example, a first byte of 14 gives 14 % 13 = 1, so the rest is read as unitstatus.csv.
  const Target& t = kTargets[data[0] % kTargetCount];
  WriteFile(t.path, data + 1, size - 1);
  t.load();
  CheckTables();
  return 0;
}

// A line or two of every table and a settings file, as the game has them.
extern "C" void FuzzSeeds(std::vector<std::string>* seeds) {
  // One text per target, in kTargets order; the last one is the settings file with CRLF lines.
  const char8_t* const seeds8[kTargetCount] = {
      u8"番号,名称\n3,舗装路,幹線,12,13,200,100,道路,10_20_30\n",
      (u8"1,カイ,3,迅雷,4,5,二足,450,12.5,6,11,9,14,15,16,80,90,100,110,150,100,120,70,60,50,キャノン,交互,3,2_-1_5,"
       u8"1_2_-1_-1,1.5_2_2.5,0_10_-5,70_80_90,0.25,40,1200,10\n"),
      u8"1,雷槍,味方,60,250,30_4,1500,300,200,0,ダメージ電撃,キャノン型,メイン共用二門,解説,喰らえ,1,voice\\sp\\,01\n",
      u8"1,工兵,2,3,80,10,20,30,40,50,60,5,10,15,20,25,-10,0,10,20,30,3,4,1_2_3,0_5_0,20_30_20\n",
      u8"1,砲台,7,500,30,20,6,8,0,キャノン,90,450,1_1_1,0_0_0,80_60_80,1,守りの固定砲台\n",
      u8"0,1,霧の渡河,3,0,1,2,-1,-1,-1,-1,-1,-1,15,0,1,-1,-1,-1,-1,-1,-1,-1,-1,2500\n",
      u8"0,整備班の噂,4,sp000,0,-1\n",
      u8"0,nations,国家・団体,北方連邦,未使用,1,5,3,9\n",
      u8"0,カイ,3,1,2,3,4,5,10,20\n",
      u8"0,重装,2,5,6,-1,1000,2500\n",
      u8"0,工兵,1,2,63,64,300,900\n",
      u8"0,シナリオ,op01\n5,初期設定,100000,300,30\n7,昇進,3\n",
      u8"1\r\n0\r\n30\r\n20\r\n40\r\n5\r\n5\r\nIPAGothic\r\n1\r\n1\r\n1\r\n0\r\n200 3 -1\r\n208 0 -1\r\n0\r\n0\r\n",
  };
  for (int i = 0; i < kTargetCount; i++) {
    // u8 literals: plain ones are Shift-JIS already in the GCC builds, UTF-8 in clang's.
    std::string text = Utf8ToSjis(reinterpret_cast<const char*>(seeds8[i]));
    // The leading byte i makes data[0] % kTargetCount pick target i, so each seed reaches its own
    // loader.
    seeds->push_back(std::string(1, static_cast<char>(i)) + text);
  }
}
