// The battle's sound effects and the pilots' voices, played into the mixer
// run by hand (no device, no clock), so a sound plays until it is stopped.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/driver/battle_camera.h"
#include "battle/mission/battle_sound.h"
#include "battle/units/unit.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/sound_mixer.h"
#include "platform/sound_write.h"
#include "shell/config.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// One rate serves the tones and the hand-run mixer, so two seconds of tone is 2 × 22050 = 44100
// samples.
constexpr int kRate = 22050;

// Two seconds of a tone: long enough to still play when a test looks.
std::string ToneWav(double hz) {
  // Builds mono 16-bit samples with peak amplitude 8000, well below the int16 limit of 32767, so
  // no sample clips; an encode failure is recorded but the string is still returned.
  std::vector<int16_t> s;
  for (int i = 0; i < kRate * 2; i++)
    s.push_back(static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * hz * i / kRate))));
  std::string out;
  EXPECT_TRUE(WavEncode(s.data(), static_cast<int>(s.size()), 1, kRate, 16, &out));
  return out;
}

// Pairs by index with kSeNames, 21 entries each, so slot 31 holds gun.wav and slot 1 bomb.wav;
// every slot not listed must stay -1 after loading.
const int kSeNumbers[] = {1,  2,  3,  4,  5,  11, 12, 21, 31,  32, 33,
                          41, 51, 52, 53, 61, 71, 81, 91, 101, 111};
const char* const kSeNames[] = {"bomb",  "bomb2", "bomb3", "bomb4", "bomb5", "coin", "coin2",
                                "guard", "gun",   "gun2",  "gun3",  "heal",  "hit",  "hit2",
                                "hit3",  "jump",  "land",  "laser", "swing", "walk", "warp"};

// Zero-pads both numbers to two digits: character 5, clip 0 gives battle/voice/05/00.wav, which
// the load report shows with backslashes.
std::string VoicePath(int ch, int v) {
  char path[64];
  std::snprintf(path, sizeof path, "battle/voice/%02d/%02d.wav", ch, v);
  return path;
}

// Each test runs against a mixer started by hand at kRate; a failed start stops the test before
// any sound is loaded.
class BattleSoundTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    ASSERT_TRUE(SoundMixerManualStart(kRate));
  }
  void TearDown() override {
    SoundMixerManualEnd();  // deletes every sound the test left
    BattleWorldTest::TearDown();
  }
  // All 21 effect files get the same 440 Hz tone, since these tests only check loading and slots,
  // not pitch.
  void WriteEffects() {
    for (const char* name : kSeNames)
      dir_.Write(std::string("battle/wav/") + name + ".wav", ToneWav(440));
  }
  // All 16 clips of a character but those listed.
  void WriteVoices(int ch, const std::vector<int>& missing = {}) {
    // Each clip gets its own pitch, 300 + 20 × v (clip 15 is 600 Hz), so two clips never render
    // alike.
    for (int v = 0; v < VOICE_CLIPS; v++) {
      bool skip = false;
      for (int m : missing) skip = skip || m == v;
      if (!skip) dir_.Write(VoicePath(ch, v), ToneWav(300 + 20 * v));
    }
  }
  // Tests compare this with 1 for playing, 0 for stopped, and -1 for a handle that no longer
  // exists.
  static int Playing(int handle) { return SoundIsPlaying(handle); }

  TempGameDir dir_;
};

TEST_F(BattleSoundTest, EffectsLoadAtTheirNumbersOnceAndDeleteOnce) {
  WriteEffects();
  SELoad();
  for (int n = 0; n < SE_SLOTS; n++) {
    bool listed = false;
    for (int k : kSeNumbers) listed = listed || k == n;
    EXPECT_EQ(SeTable[n] != -1, listed) << n;
  }
  // Kept so the refused second load can be shown to leave the live handle in place.
  const int gun = SeTable[31];
  SELoad();  // refused: nothing is loaded over the live handles
  EXPECT_EQ(SeTable[31], gun);
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"SELoad サウンドファイルはすでに読み込まれている"});

  SEDelete();
  EXPECT_EQ(SeTable[31], -1);
  // The stored handle now answers -1, so deleting cleared the slot and also freed the sound.
  EXPECT_EQ(Playing(gun), -1) << "the handle was deleted";
  // Clearing first leaves only the report of the second delete in the log.
  ErrorLogClear();
  SEDelete();
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"SEDelete サウンドファイルはすでに削除されている"});
}

TEST_F(BattleSoundTest, PlayReportsBadOrMissingNumbersAndRestartsAPlayingEffect) {
  dir_.Write("battle/wav/gun.wav", ToneWav(440));
  SELoad();  // the other 20 files are missing: silently -1
  EXPECT_TRUE(LogLines().empty());
  // 7 and 32 are in range but not loaded (7 is not a listed number, gun2.wav is missing), while
  // 121 and -1 are out of range; each gives its own report.
  SEPlay(7);
  SEPlay(121);
  SEPlay(-1);
  SEPlay(32);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "SEPlay サウンドがロードされていない", "SEPlay サウンド番号エラー",
                            "SEPlay サウンド番号エラー", "SEPlay サウンドがロードされていない"}));
  SEPlay(31);
  EXPECT_EQ(Playing(SeTable[31]), 1);
  // The buffers hold twice as many samples as the 1000 frames rendered; if a second copy had
  // started, the rendering would differ from the first one, so equality shows one copy restarted
  // from its first sample.
  std::vector<int16_t> out(2000);
  SoundMixerRender(out.data(), 1000);
  SEPlay(31);  // stops the copy that plays and starts again: one copy plays, from the top
  std::vector<int16_t> again(2000);
  SoundMixerRender(again.data(), 1000);
  EXPECT_EQ(again, out);
  SEDelete();
}

TEST_F(BattleSoundTest, EffectsPlayAtTheEffectVolume) {
  dir_.Write("battle/wav/gun.wav", ToneWav(440));
  SELoad();
  // Volume 0 must give an all-zero sum of absolute samples, while 50 must not.
  for (int volume : {0, 50}) {
    GameConfig.seVolume = volume;
    SEPlay(31);
    std::vector<int16_t> out(4000);
    SoundMixerRender(out.data(), 2000);
    double sum = 0;
    for (int16_t v : out) sum += std::abs(v);
    EXPECT_EQ(sum > 0, volume > 0) << volume;
  }
  SEDelete();
}

TEST_F(BattleSoundTest, PositionalEffectsOnlyWithinFiveThousandOfTheEye) {
  dir_.Write("battle/wav/bomb.wav", ToneWav(440));
  SELoad();
  // Only x differs from the eye, so the distance is |dx|; 5000 exactly is not heard, so the
  // hearing limit is strict.
  CameraActive()->eye = Vec3{100, 200, -300};
  struct Case {
    float dx;
    int heard;
  } cases[] = {{4999, 1}, {5000, 0}, {-4999, 1}, {7000, 0}};
  for (const Case& c : cases) {
    // Stopping first keeps a copy left playing by the previous case from counting as heard.
    SoundStop(SeTable[1]);
    SEPlayPos(1, 100 + c.dx, 200, -300);
    EXPECT_EQ(Playing(SeTable[1]), c.heard) << c.dx;
  }
  EXPECT_TRUE(LogLines().empty()) << "out of hearing is no fault";
  SEDelete();
}

TEST_F(BattleSoundTest, LoadRefusesBadCharactersAndLoadsEachCharacterOnce) {
  // Character numbers 0 and 14 lie outside the accepted range and are refused with a report.
  EXPECT_EQ(VoiceLoad(0), 0);
  EXPECT_EQ(VoiceLoad(14), 0);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"VoiceLoad 不正なボイスキャラ番号 0",
                                                  "VoiceLoad 不正なボイスキャラ番号 14"}));
  ErrorLogClear();
  WriteVoices(5, {0});  // clip 0 missing
  EXPECT_EQ(VoiceLoad(5), 1);
  EXPECT_EQ(LogLines(), std::vector<std::string>{
                            "VoiceLoad ボイスデータのロードに失敗 battle\\voice\\05\\00.wav"});
  // Copied before the second load so the table can be compared afterwards.
  std::vector<int> first(VoiceTable[5], VoiceTable[5] + VOICE_CLIPS);
  EXPECT_EQ(first[0], -1);
  ErrorLogClear();
  EXPECT_EQ(VoiceLoad(5), 1);  // loaded already, though clip 0 is not there
  EXPECT_EQ(std::vector<int>(VoiceTable[5], VoiceTable[5] + VOICE_CLIPS), first);
  EXPECT_TRUE(LogLines().empty());

  // Nothing leaks: every handle ever loaded goes with VoiceDeleteAll.
  EXPECT_EQ(VoiceDeleteAll(), 1);
  // Starts at 1 because clip 0 was never loaded and its handle is already -1.
  for (int v = 1; v < VOICE_CLIPS; v++) EXPECT_EQ(Playing(first[v]), -1) << v;
  EXPECT_EQ(VoiceTable[5][3], -1);
  EXPECT_EQ(VoiceLoaded[5], 0);
}

// Voice 13 stands for 13, 14 or 15 picked with the one generator; the
// speaker's other clips stop, another pilot goes on talking.
TEST_F(BattleSoundTest, PlayPicksFromTheGroupAndStopsOnlyTheSpeaker) {
  WriteVoices(3);
  WriteVoices(4);
  ASSERT_EQ(VoiceLoad(3), 1);
  ASSERT_EQ(VoiceLoad(4), 1);
  struct Group {
    int v, low, high;
  } groups[] = {{0, 0, 1}, {2, 2, 3}, {13, 13, 15}};
  for (const Group& g : groups) {
    std::vector<int> seen(VOICE_CLIPS, 0);
    for (uint32_t seed = 1; seed <= 40; seed++) {
      RandomSeed(seed);
      // The expected clip is drawn from the same seed that is set again before VoicePlay, so
      // VoicePlay draws this same number.
      const int want = g.low + RandomUpTo(g.high - g.low);
      // Starting another clip of the speaker and a clip of character 4 shows that VoicePlay stops
      // only the speaker's other clip.
      SoundPlay(VoiceTable[3][5], SOUND_PLAY_BACK, 1);
      SoundPlay(VoiceTable[4][0], SOUND_PLAY_BACK, 1);
      RandomSeed(seed);
      ASSERT_EQ(VoicePlay(3, g.v), 1);
      for (int v = 0; v < VOICE_CLIPS; v++)
        EXPECT_EQ(Playing(VoiceTable[3][v]), v == want ? 1 : 0) << g.v << " " << v;
      EXPECT_EQ(Playing(VoiceTable[4][0]), 1) << "another pilot";
      seen[want]++;
      // Stopping the picked clip leaves character 3 silent for the next seed.
      SoundStop(VoiceTable[3][want]);
    }
    for (int v = g.low; v <= g.high; v++) EXPECT_GT(seen[v], 0) << "every clip of group " << g.v;
  }
  // Other numbers stay what they are, and draw no number.
  RandomSeed(9);
  // The value seed 9 gives first is recorded; if VoicePlay(3, 7) drew a number, RandomNext would
  // return a later value instead.
  const uint32_t next = RandomNext();
  RandomSeed(9);
  ASSERT_EQ(VoicePlay(3, 7), 1);
  EXPECT_EQ(Playing(VoiceTable[3][7]), 1);
  EXPECT_EQ(RandomNext(), next);
  EXPECT_TRUE(LogLines().empty());
  VoiceDeleteAll();
}

TEST_F(BattleSoundTest, PlayReportsBadNumbersAndMissingClips) {
  // With clips 13 to 15 missing, the group for voice 14 has nothing to play.
  WriteVoices(2, {13, 14, 15});
  VoiceLoad(2);
  ErrorLogClear();
  EXPECT_EQ(VoicePlay(0, 1), 0);
  EXPECT_EQ(VoicePlay(14, 1), 0);
  EXPECT_EQ(VoicePlay(2, 16), 0);
  EXPECT_EQ(VoicePlay(2, -1), 0);
  EXPECT_EQ(VoicePlay(2, 14), 0);
  // Character 6 is in range but was never loaded, so only the missing-clip report appears.
  EXPECT_EQ(VoicePlay(6, 1), 0);  // never loaded
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{
                "VoicePlay 不正なボイスキャラ番号 0", "VoicePlay 不正なボイスキャラ番号 14",
                "VoicePlay 不正なボイス番号 16", "VoicePlay 不正なボイス番号 -1",
                "VoicePlay ボイスがロードされていない 2 14",
                "VoicePlay ボイスがロードされていない 6 1"}));
  VoiceDeleteAll();
}

TEST_F(BattleSoundTest, UnitsSpeakThroughTheirPilotAndSayWhenTheyDidNot) {
  WriteVoices(3, {6});
  VoiceLoad(3);
  ErrorLogClear();
  // Pilot -1 or 0 makes VoicePlayUnit return 0 without a report; pilot 3 routes to character 3's
  // clips.
  UnitData[10].pilot = 3;
  UnitData[11].pilot = -1;
  UnitData[12].pilot = 0;
  EXPECT_EQ(VoicePlayUnit(10, 4), 1);
  EXPECT_EQ(Playing(VoiceTable[3][4]), 1);
  EXPECT_EQ(VoicePlayUnit(11, 4), 0);
  EXPECT_EQ(VoicePlayUnit(12, 4), 0);
  EXPECT_TRUE(LogLines().empty()) << "a unit without pilot is silent, not wrong";
  EXPECT_EQ(VoicePlayUnit(10, 6), 0) << "the clip is missing: nothing was played";
  // Unit numbers 101 and -1 are refused with a report and play nothing.
  EXPECT_EQ(VoicePlayUnit(101, 4), 0);
  EXPECT_EQ(VoicePlayUnit(-1, 4), 0);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"VoicePlay ボイスがロードされていない 3 6",
                                                  "VoicePlayUnit 不正なユニット番号 101",
                                                  "VoicePlayUnit 不正なユニット番号 -1"}));
  VoiceDeleteAll();
}

TEST_F(BattleSoundTest, IsPlayingWatchesEveryClipOfTheCharacter) {
  WriteVoices(8, {0});
  VoiceLoad(8);
  EXPECT_EQ(VoiceIsPlaying(8), 0);
  // One playing clip of the character is enough for VoiceIsPlaying to return 1, even with clip 0
  // missing.
  SoundPlay(VoiceTable[8][9], SOUND_PLAY_BACK, 1);
  EXPECT_EQ(VoiceIsPlaying(8), 1) << "clip 0 missing does not hide the others";
  EXPECT_EQ(VoiceIsPlaying(7), 0);
  EXPECT_EQ(VoiceIsPlaying(-1), 0);
  EXPECT_EQ(VoiceIsPlaying(14), 0);
  SoundStop(VoiceTable[8][9]);
  EXPECT_EQ(VoiceIsPlaying(8), 0);
  VoiceDeleteAll();
}

}  // namespace
