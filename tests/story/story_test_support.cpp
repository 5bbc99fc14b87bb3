/*
 * Helpers for the story tests. Each test gets a fresh temporary game folder: it writes scripts and
 * assets there, runs the scenario player under scripted input, and collects page battle view calls
 * through an observer. SetUp and TearDown both zero the two pages and reset the reader, so no test
 * sees another's state. Play ties it together: it writes the script as scenario/test.sce, restarts
 * the driver with the input, moves into the folder, and returns the frames that Scenario used.
 */
#include "tests/story/story_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/file.h"
#include "platform/kit.h"
#include "platform/sound_write.h"
#include "story/page_battle_view.h"
#include "story/page_reader.h"
#include "story/scenario_player.h"

namespace {

// Filled by the observer installed in SetUp, cleared there and by ClearBattleCalls, and read back
// as a copy by BattleCalls.
std::vector<std::string> gBattleCalls;

void RecordBattleCall(const char* call, int value) {
  gBattleCalls.push_back(std::string(call) + " " + std::to_string(value));
}

}  // namespace

// Puts a carriage return before every line feed, so "a\nb" becomes "a\r\nb". A text that already
// has "\r\n" ends up with "\r\r\n".
std::string CrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Wraps a body in the format's two header lines. With withEnd it also gets the closing line and
// the totals line, and the whole text gets CRLF line ends.
std::string ScriptText(const std::string& body, bool withEnd) {
  std::string s = "K.T.R.V ver 2.0 \nscenariostart \n" + body;
  if (withEnd) s += "scenarioend \ntotal page;0  total size;0byte\n";
  return CrLf(s);
}

void StoryTest::SetUp() {
  UiTest::SetUp();
  dir_ = std::make_unique<TempGameDir>();
  gBattleCalls.clear();
  // Installed only after the list is cleared, and set back to nullptr in TearDown before the base
  // class tears down.
  PageBattleViewObserver = RecordBattleCall;
  Fresh();
}

void StoryTest::TearDown() {
  // The script handle is closed here, before Fresh resets the reader's fields.
  if (ScenarioReader.script != 0) FileClose(ScenarioReader.script);
  PageFree(ScenarioCurrentPage);
  Fresh();
  PageBattleViewObserver = nullptr;
  UiTest::TearDown();
  // The temporary folder goes last, after the base teardown has run.
  dir_.reset();
}

void StoryTest::Restart(const std::string& input, int frameLimit) {
  RestartWithScript(input, frameLimit);
  // From here on, relative asset and script paths resolve inside the temporary folder.
  ASSERT_EQ(chdir(dir_->path().c_str()), 0);
}

void StoryTest::Fresh() {
  // Both pages are zeroed whole before ScenarioReset runs, so no field set by an earlier test
  // survives.
  std::memset(static_cast<void*>(&ScenarioCurrentPage), 0, sizeof ScenarioCurrentPage);
  std::memset(static_cast<void*>(&ScenarioPreviousPage), 0, sizeof ScenarioPreviousPage);
  ScenarioReset();
}

void StoryTest::Open(const std::string& script) {
  dir_->Write("scenario/test.sce", script);
  if (ScenarioReader.script != 0) FileClose(ScenarioReader.script);
  Fresh();
  // The file is written with a forward slash but opened with a backslash, the separator the game's
  // paths use.
  ScenarioReader.script = FileOpen("scenario\\test.sce");
  ASSERT_NE(ScenarioReader.script, 0);
}

void StoryTest::Load() { PageLoad(ScenarioCurrentPage); }

void StoryTest::WriteImage(const std::string& rel, int w, int h, unsigned int argb) const {
  WriteBmp(*dir_, rel, w, h, argb);
}

void StoryTest::WriteSound(const std::string& rel, int frames) const {
  std::filesystem::path p = std::filesystem::path(dir_->path()) / rel;
  std::filesystem::create_directories(p.parent_path());
  std::vector<int16_t> pcm(static_cast<size_t>(frames), 0);
  // A mono 16-bit sawtooth at 22050 Hz, repeating every 50 samples and running from -10000 up to
  // 9600. Frames of 22050 make one second.
  for (size_t i = 0; i < pcm.size(); i++) pcm[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
  ASSERT_TRUE(WavWriteFile(p.string().c_str(), pcm.data(), frames, 1, 22050, 16)) << rel;
}

void StoryTest::WriteTrack(const std::string& rel) const {
  std::filesystem::path p = std::filesystem::path(dir_->path()) / rel;
  std::filesystem::create_directories(p.parent_path());
  // 4410 stereo frames hold 8820 interleaved samples, which is 0.2 s at 22050 Hz. Values repeat
  // every 100 samples, from -10000 to 9800.
  std::vector<int16_t> pcm(4410 * 2, 0);
  for (size_t i = 0; i < pcm.size(); i++) pcm[i] = static_cast<int16_t>((i % 100) * 200 - 10000);
  ASSERT_TRUE(OggVorbisWriteFile(p.string().c_str(), pcm.data(), 4410, 2, 22050, 0.1f)) << rel;
}

void StoryTest::WriteBaseAssets() const {
  char rel[80];
  for (int i = 0; i < SCENARIO_WINDOW_IMAGE_COUNT; i++) {
    std::snprintf(rel, sizeof rel, "scenario/bmp/window/ghwindow%02d.bmp", i);
    // Each window image gets its own red level, i * 6, under a full alpha. For example, i = 3
    // gives 0xFF120000, so images loaded into the wrong slot look different.
    WriteImage(rel, 20, 20, 0xFF000000u | static_cast<unsigned>(i * 6) << 16);
  }
  for (int i = 0; i < SCENARIO_FACE_EFFECT_IMAGE_COUNT; i++) {
    std::snprintf(rel, sizeof rel, "scenario/bmp/faceeffect/ghfaceeffect%02d.bmp", i);
    WriteImage(rel, 32, 32);
  }
  WriteSound("scenario/wav/shscenario00.wav");
}

// Frames are counted with the kit's frame counter, taken just before and just after the one
// Scenario call.
int64_t StoryTest::Play(const std::string& script, const std::string& input, int frameLimit) {
  dir_->Write("scenario/test.sce", script);
  Restart(input, frameLimit);
  const int64_t before = KitFrameCount();
  Scenario("scenario\\test.sce");
  return KitFrameCount() - before;
}

std::vector<std::string> StoryTest::BattleCalls() { return gBattleCalls; }
void StoryTest::ClearBattleCalls() { gBattleCalls.clear(); }
