// The generated sample game folder: every table reads without one report,
// the progress table walks every step type, and the sounds and pictures the
// start-up and the progress loop ask for are there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/script_driver.h"
#include "platform/sound.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/campaign_tables.h"
#include "shell/progress_table.h"
#include "tests/shell/shell_test_support.h"

namespace {

// Runs each test from inside GAMEDATA_DIR so that the tables, pictures and sounds load by their
// relative paths; TearDown returns to the previous folder.
class SampleData : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    char cwd[4096];
    // A failed ASSERT here leaves previous_ empty, so TearDown skips the chdir back.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previous_ = cwd;
    ASSERT_EQ(chdir(GAMEDATA_DIR), 0) << GAMEDATA_DIR;
  }
  void TearDown() override {
    // Only the sound test starts the kit, so it is ended only when it is running.
    if (KitIsStarted()) KitEnd();
    if (!previous_.empty()) {
      EXPECT_EQ(chdir(previous_.c_str()), 0);
    }
    ReportingTest::TearDown();
  }
  std::string previous_;
};

TEST_F(SampleData, EveryTableReadsCleanly) {
  // Each loader returns 1 on success; all twelve must succeed without adding one line to the log.
  int (*const loaders[])() = {BlockStatusInit,    UnitStatusInit,      SpecialStatusInit,
                              InfantryStatusInit, ObjectStatusInit,    MissionStatusInit,
                              SpeekStatusInit,    ReferenceStatusInit, PromotionStatusInit,
                              DevelopStatusInit,  TrainingStatusInit,  GameProgressInit};
  for (auto load : loaders) EXPECT_EQ(load(), 1);
  EXPECT_EQ(LogLines(), std::vector<std::string>{});

  // The roster's unit types, developments and trainings name rows the
  // tables really fill.
  for (int m = 0; m < 3; m++) {
    // For the first three roster entries, every level up to maxLevel must point at a unit row
    // whose name does not contain the 未設定 marker.
    for (int level = 0; level <= PromotionStatus[m].maxLevel; level++) {
      EXPECT_EQ(std::string(UnitStatus[PromotionStatus[m].unitType[level]].unitName).find("未設定"),
                std::string::npos)
          << m << " " << level;
    }
  }
  EXPECT_STREQ(MissionStatus[0].name, "霧の渡河");
  EXPECT_STREQ(SpeekStatus[0].script, "intermission\\speek\\sp000.sce");
}

TEST_F(SampleData, TheCampaignUsesEveryStepType) {
  ASSERT_EQ(GameProgressInit(), 1);
  std::set<int> types;
  // PROGRESS_NONE marks unused steps, so it is left out before the set of types is compared with 1
  // through 13.
  for (const ProgressStep& s : ProgressTable) {
    if (s.type != PROGRESS_NONE) types.insert(s.type);
  }
  std::set<int> all;
  for (int t = 1; t <= 13; t++) all.insert(t);
  EXPECT_EQ(types, all);
  EXPECT_EQ(ProgressTable[0].type, PROGRESS_INITIAL);
  EXPECT_NE(ProgressTable[100].type, PROGRESS_NONE) << "the branch goes here on choice 0";
  EXPECT_NE(ProgressTable[200].type, PROGRESS_NONE) << "and here on choice 1";

  // Every path of one branch runs into a step that leaves the loop.
  for (int start : {0, 100, 200}) {
    // Starting at 0, 100 and 200, each walk runs forward until a branch, a return to the title or
    // a trial end. It must meet no empty step and must stop before PROGRESS_STEP_COUNT.
    int s = start;
    while (s < PROGRESS_STEP_COUNT && ProgressTable[s].type != PROGRESS_BRANCH &&
           ProgressTable[s].type != PROGRESS_TO_TITLE &&
           ProgressTable[s].type != PROGRESS_TRIAL_END) {
      ASSERT_NE(ProgressTable[s].type, PROGRESS_NONE) << "step " << s << " is empty";
      s++;
    }
    EXPECT_LT(s, PROGRESS_STEP_COUNT);
  }
  for (const ProgressStep& s : ProgressTable) {
    if (s.type == PROGRESS_SCENARIO) {
      // The prefix is 16 characters: "scenario", a backslash, "script" and a backslash.
      EXPECT_EQ(std::strncmp(s.text[0], "scenario\\script\\", 16), 0) << s.text[0];
    }
  }
}

// Width, height and bit depth from a BMP's header.
bool BmpSize(const std::string& path, int* w, int* h, int* bits) {
  // The first 30 bytes cover the 'BM' signature and the info header fields read here:
  // little-endian 32-bit width at 18, height at 22, and 16-bit bit depth at 28.
  std::ifstream in(path, std::ios::binary);
  unsigned char head[30] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || head[0] != 'B' || head[1] != 'M')
    return false;
  auto i32 = [&](int o) {
    return static_cast<int32_t>(head[o] | head[o + 1] << 8 | head[o + 2] << 16 | head[o + 3] << 24);
  };
  *w = i32(18);
  *h = i32(22);
  *bits = head[28] | head[29] << 8;
  return true;
}

TEST_F(SampleData, TheBackPicturesAreFullScreen) {
  ASSERT_EQ(GameProgressInit(), 1);
  std::vector<std::string> pictures = {"back/logo.bmp", "back/title.bmp", "back/black.bmp",
                                       "back/trial_end.bmp"};
  for (const ProgressStep& s : ProgressTable) {
    if (s.type == PROGRESS_MISSION_TITLE) {
      std::string p = s.text[0];
      // Table paths use backslashes; they are turned into slashes so the host file system can open
      // them.
      for (char& c : p) c = c == '\\' ? '/' : c;
      pictures.push_back(p);
    }
  }
  // Four fixed pictures plus the three title cards make 7.
  EXPECT_EQ(pictures.size(), 7u);  // the three missions' title cards among them
  for (const std::string& p : pictures) {
    int w = 0, h = 0, bits = 0;
    ASSERT_TRUE(BmpSize(p, &w, &h, &bits)) << p;
    EXPECT_EQ(w, 800) << p;
    // A negative height marks a top-down BMP, so only its size is compared.
    EXPECT_EQ(h < 0 ? -h : h, 600) << p;
    EXPECT_EQ(bits, 24) << p;
  }
}

TEST_F(SampleData, TheSystemSoundsAndTheMusicPlay) {
  KitOptions options;
  // The kit runs with no window, no audio device and a clock advanced per presented frame, so the
  // frame loop below runs without waiting.
  options.headless = true;
  options.noAudio = true;
  options.virtualClock = true;
  KitSetOptions(options);
  ASSERT_EQ(KitStart(), 0);
  SSELoad();
  // The range covers SSE_CURSOR through SSE_CANCEL inclusive; each sound must have a handle that
  // is not -1 and must report playing once started.
  for (int n = SSE_CURSOR; n <= SSE_CANCEL; n++) {
    EXPECT_NE(SystemSound[n], -1) << n;
    SSEPlay(n);
    EXPECT_EQ(SoundIsPlaying(SystemSound[n]), 1) << n;
  }
  PlayBgmLoop("bgm\\theme01.ogg");
  EXPECT_EQ(TrackIsPlaying(), 1);
  for (int i = 0; i < 600; i++) ScreenPresent();  // ten seconds: past its end, the loop goes on
  EXPECT_EQ(TrackIsPlaying(), 1);
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

}  // namespace
