/*
 * Turns a scenario page record into one comparable line of text and reads a whole script through
 * the page reader into such lines, for the scenario editor's tests. SetUp installs the tool fakes
 * and writes the pictures, sound effect and tracks that the test scripts name, and TearDown resets
 * the edit I/O state before the base teardown. ReadPages works on the shared reader and current
 * page globals. It first closes any script left open and frees the page, and at its end it closes,
 * clears and frees them again and turns editor mode off.
 */
#include "tests/tools/scenario_editor/scenario_edit_test_support.h"

#include <cstdarg>
#include <cstdio>

#include "platform/file.h"
#include "story/page_reader.h"
#include "tests/tools/tool_fakes.h"
#include "tools/kit/edit_io.h"

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The result goes into a fixed 1024-byte buffer, and vsnprintf truncates anything longer, so a
// piece beyond 1023 characters comes back cut.
std::string Format(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

}  // namespace

std::string PageFields(const ScenarioPage& p) {
  std::string s = Format(
      "name=%s main=%s window=%d plate=%d speaker=%d back=%s,%d loop=%s se=%s "
      "voice=%s effect=%d",
      p.name, p.mainText, p.windowType, p.namePlate ? 1 : 0, p.speaker, p.backPath, p.backType,
      p.loopPath, p.sePath, p.voicePath, p.effect);
  for (int n = 0; n < PAGE_FACE_COUNT; n++) {
    const PageFace& f = p.face[n];
    // Face slots with an empty path are skipped, so only set faces appear, each tagged with its
    // slot index.
    if (f.path[0] == '\0') continue;
    s += Format(" face%d=%s,%.0f,%.0f,mirrored %d,effect %d %.0f %.0f %d", n, f.path, f.targetX,
                f.targetY, f.mirrored ? 1 : 0, f.effectKind, f.effectOffsetX, f.effectOffsetY,
                f.effectMirrored ? 1 : 0);
  }
  const PageChoice& c = p.choice;
  s += Format(" choice=%d,%d", c.lastIndex, c.resultSlot);
  // Choice entries are listed only when lastIndex is above 0; with lastIndex 2, entries 0, 1 and 2
  // are each appended as target:text.
  for (int i = 0; i <= c.lastIndex && c.lastIndex > 0; i++)
    s += Format(",%d:%s", c.target[i], c.text[i]);
  s += Format(" skip=%d morale=%d,%d", p.skipTarget, p.moraleMember, p.moraleAmount);
  const PageCameraAction& a = p.camera;
  s += Format(" camera=%d", a.cameraType);
  // The camera's extra fields depend on its type: a fixed camera adds its cell, a follow camera
  // adds its id, and every type but the player camera adds yaw, pitch, roll and distance.
  if (a.cameraType == CAMERA_FIXED) s += Format(",%d %d %d", a.cellX, a.cellY, a.cellZ);
  if (a.cameraType == CAMERA_FOLLOW) s += Format(",%s", a.followId);
  if (a.cameraType != CAMERA_PLAYER)
    s += Format(",%g %g %g %g", a.yaw, a.pitch, a.roll, a.distance);
  s += Format(" action=%d,%d", a.actionKind, a.actionParam);
  for (int v : a.value) s += Format(" %d", v);
  for (const char* id : a.id) s += Format(" [%s]", id);
  s += Format(" autoclick=%d", p.autoclickFrames);
  return s;
}

void ScenarioEditTest::SetUp() {
  StoryTest::SetUp();
  ToolFakesInstall();
  WriteImage("scenario/face/kai.bmp", 120, 200);
  WriteImage("scenario/face/yui.bmp", 100, 180);
  WriteImage("back/hangar.bmp", 800, 600);
  WriteSound("scenario/sound/step.wav");
  WriteTrack("scenario/voice/kai01.ogg");
  WriteTrack("bgm/march.ogg");
}

void ScenarioEditTest::TearDown() {
  EditIoReset();
  StoryTest::TearDown();
}

std::vector<std::string> ScenarioEditTest::ReadPages(const char* gamePath, bool editorMode) {
  // A script left open by an earlier read is closed, so the reader does not leak it when reopened.
  if (ScenarioReader.script != 0) FileClose(ScenarioReader.script);
  PageFree(ScenarioCurrentPage);
  Fresh();
  ScenarioPlayState.editorMode = editorMode;
  ScenarioReader.script = FileOpen(gamePath);
  // A script that cannot be opened yields a single marker line instead of page lines, so a test's
  // comparison fails visibly.
  if (ScenarioReader.script == 0) return {"not opened"};
  std::vector<std::string> pages;
  // The guard stops the loop after 1000 pages, so a reader that never sets ended cannot hang the
  // test.
  for (int guard = 0; !ScenarioReader.ended && guard < 1000; guard++) {
    PageLoad(ScenarioCurrentPage);
    pages.push_back(PageFields(ScenarioCurrentPage));
  }
  FileClose(ScenarioReader.script);
  ScenarioReader.script = 0;
  PageFree(ScenarioCurrentPage);
  // Editor mode is turned off again so that a later read or test starts in the player's mode.
  ScenarioPlayState.editorMode = false;
  return pages;
}
