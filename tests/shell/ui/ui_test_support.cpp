/*
 * Starts a headless kit around each menu toolkit test and offers helpers over what it records.
 * SetUp sets the headless options before KitStart, restores input defaults, clears the system
 * images, puts the fake font handles into GameConfig and then starts the draw recorder. TearDown
 * stops and clears the recorder before KitEnd and resets images, cursors and input afterwards.
 * RestartWithScript repeats the end-and-start sequence with a scripted driver started in between.
 * Calls and CallsOf filter the recorder's list, and SoundsPlayed counts log lines.
 */
#include "tests/shell/ui/ui_test_support.h"

#include <filesystem>
#include <sstream>

#include "platform/graphics.h"
#include "platform/image_write.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/system_graph.h"
#include "tests/support/temp_dir.h"

namespace {

// Called before each KitStart, here in SetUp and again in RestartWithScript.
void HeadlessOptions() {
  KitOptions o;
  o.headless = true;
  o.virtualClock = true;
  o.noAudio = true;
  KitSetOptions(o);
}

}  // namespace

void UiTest::SetUp() {
  ReportingTest::SetUp();
  HeadlessOptions();
  // A fatal failure returns from SetUp at once, so the recorder is never started for that test.
  ASSERT_EQ(KitStart(), 0);
  InputDefaults();
  ClearSystemGraph();
  GameConfig.fontMain = kFontMain;
  GameConfig.fontLarge = kFontLarge;
  GameConfig.fontSmall = kFontSmall;
  DrawRecordStart();
}

void UiTest::TearDown() {
  DrawRecordStop();
  DrawRecordClear();
  KitEnd();
  ClearSystemGraph();
  // Each cursor record goes back to its default value, so no cursor state reaches the next test.
  for (CursorGraphRecord& set : CursorGraph) set = CursorGraphRecord{};
  InputDefaults();
  ReportingTest::TearDown();
}

void UiTest::RestartWithScript(const std::string& script, int frameLimit) {
  DrawRecordStop();
  KitEnd();
  ClearSystemGraph();
  HeadlessOptions();
  std::string error;
  // The driver is started from the script text before the kit. If it fails, the test stops and
  // shows the error text it gave.
  ASSERT_TRUE(ScriptDriverStartText(script, frameLimit, &error)) << error;
  ASSERT_EQ(KitStart(), 0);
  DrawRecordStart();
}

void UiTest::ClearSystemGraph() {
  for (int& h : SystemGraph.letter) h = -1;
  for (int& h : SystemGraph.frame) h = -1;
  for (int& h : SystemGraph.balloon) h = -1;
  for (int& h : SystemGraph.number) h = -1;
  for (int& h : SystemGraph.title) h = -1;
  SystemGraph.background = -1;
}

int UiTest::MakeImage(int w, int h, unsigned int argb) {
  // The pixel count is computed in size_t: 800 x 600 gives 480000 pixels, all of colour argb.
  std::vector<uint32_t> px(static_cast<size_t>(w) * h, argb);
  return ImageFromPixels(w, h, px.data());
}

void UiTest::MakeSystemGraph() {
  for (int& h : SystemGraph.letter) h = MakeImage(32, 32);
  for (int& h : SystemGraph.frame) h = MakeImage(20, 20);
  for (int& h : SystemGraph.balloon) h = MakeImage(20, 20);
  for (int& h : SystemGraph.number) h = MakeImage(32, 32);
  for (int& h : SystemGraph.title) h = MakeImage(200, 40);
  SystemGraph.background = MakeImage(800, 600);
}

void UiTest::UnloadSystemSounds() {
  for (int& s : SystemSound) s = -1;
}

int UiTest::SoundsPlayed(int n) {
  // Only exact matches of the line SSEPlay logs for sound n are counted, so a sound that is still
  // loaded is never counted.
  const std::string line = "SSEPlay ロードされていないシステム効果音 ssenum:" + std::to_string(n);
  int count = 0;
  for (const std::string& l : LogLines()) count += l == line ? 1 : 0;
  return count;
}

std::vector<DrawCall> UiTest::Calls(const std::string& name) {
  std::vector<DrawCall> out;
  for (const DrawCall& c : DrawRecordCalls()) {
    if (c.name == name) out.push_back(c);
  }
  return out;
}

// Keeps the recording order of Calls(name) and drops calls made with any other handle.
std::vector<DrawCall> UiTest::CallsOf(const std::string& name, int handle) {
  std::vector<DrawCall> out;
  for (const DrawCall& c : Calls(name)) {
    if (c.handle == handle) out.push_back(c);
  }
  return out;
}

std::string CallText(const DrawCall& call) {
  std::ostringstream s;
  s << call.name << "(";
  // A separator goes before every argument but the first, so args {1, 2} give "name(1, 2)".
  for (size_t i = 0; i < call.args.size(); i++) s << (i ? ", " : "") << call.args[i];
  s << ")";
  return s.str();
}

void WriteBmp(const TempGameDir& dir, const std::string& relPath, int w, int h, unsigned int argb) {
  std::filesystem::path p = std::filesystem::path(dir.path()) / relPath;
  // Makes any missing folders of relPath, so "a/b/x.bmp" creates a and b first.
  std::filesystem::create_directories(p.parent_path());
  std::vector<uint32_t> px(static_cast<size_t>(w) * h, argb);
  ASSERT_TRUE(BmpWriteFile(p.string().c_str(), w, h, px.data(), 24)) << relPath;
}
