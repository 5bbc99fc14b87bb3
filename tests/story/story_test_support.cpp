#include "tests/story/story_test_support.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/file.h"
#include "platform/sound_write.h"
#include "story/page_battle_view.h"
#include "story/page_reader.h"

namespace {

std::vector<std::string> gBattleCalls;

void RecordBattleCall(const char* call, int value) { gBattleCalls.push_back(std::string(call) + " " + std::to_string(value)); }

}  // namespace

std::string CrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string ScriptText(const std::string& body, bool withEnd) {
  std::string s = "K.T.R.V ver 2.0 \nscenariostart \n" + body;
  if (withEnd) s += "scenarioend \ntotal page;0  total size;0byte\n";
  return CrLf(s);
}

void StoryTest::SetUp() {
  UiTest::SetUp();
  dir_ = std::make_unique<TempGameDir>();
  gBattleCalls.clear();
  PageBattleViewObserver = RecordBattleCall;
  Fresh();
}

void StoryTest::TearDown() {
  if (ScenarioReader.script != 0) FileClose(ScenarioReader.script);
  PageFree(ScenarioCurrentPage);
  Fresh();
  PageBattleViewObserver = nullptr;
  dir_.reset();
  UiTest::TearDown();
}

void StoryTest::Fresh() {
  std::memset(static_cast<void*>(&ScenarioCurrentPage), 0, sizeof ScenarioCurrentPage);
  std::memset(static_cast<void*>(&ScenarioPreviousPage), 0, sizeof ScenarioPreviousPage);
  ScenarioReset();
}

void StoryTest::Open(const std::string& script) {
  dir_->Write("scenario/test.sce", script);
  if (ScenarioReader.script != 0) FileClose(ScenarioReader.script);
  Fresh();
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
  for (size_t i = 0; i < pcm.size(); i++) pcm[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
  ASSERT_TRUE(WavWriteFile(p.string().c_str(), pcm.data(), frames, 1, 22050, 16)) << rel;
}

void StoryTest::WriteTrack(const std::string& rel) const {
  std::filesystem::path p = std::filesystem::path(dir_->path()) / rel;
  std::filesystem::create_directories(p.parent_path());
  std::vector<int16_t> pcm(4410 * 2, 0);
  for (size_t i = 0; i < pcm.size(); i++) pcm[i] = static_cast<int16_t>((i % 100) * 200 - 10000);
  ASSERT_TRUE(OggVorbisWriteFile(p.string().c_str(), pcm.data(), 4410, 2, 22050, 0.1f)) << rel;
}

std::vector<std::string> StoryTest::BattleCalls() { return gBattleCalls; }
void StoryTest::ClearBattleCalls() { gBattleCalls.clear(); }
