// The page reader of scenario scripts (.sce).
//
// A script is Shift-JIS text with CR LF line ends:
//   K.T.R.V ver 2.0           banner (with its trailing blank)
//   scenariostart
//   ...keyword lines...       page 0, the set-up page
//   next page:1               closes a page (only "next " is read)
//   ...                       pages 1, 2, ...
//   scenarioend
//   total page;N  total size;Mbyte
// A keyword line is the keyword, one blank and blank-separated values, so a
// keyword without values still carries its blank ("bgmstop "); a text value
// ends at its first blank. The banner, "scenariostart " and every line that
// begins with no keyword are ignored wherever they stand.
//
// The script is not trusted: a line with too few values, a face slot, choice
// index, result slot, id number or roster member out of its range, or a
// file that does not load is reported as "PageLoad データエラー %d行目" and
// changes nothing (in editor mode the path of a file that does not load is
// kept, so that the editor writes its line back); text values are cut to
// their fields on a character boundary.
#pragma once

#include "story/scenario_page.h"

constexpr int SCENARIO_LINE_SIZE =
    400;  // a line holds at most 399 bytes; the rest is read as the next line
constexpr int SCENARIO_WINDOW_IMAGE_COUNT = 42;
constexpr int SCENARIO_FACE_EFFECT_IMAGE_COUNT = 6;
constexpr int SCENARIO_RESULT_SLOT_MAX = 10;  // GameState.choice has 11 slots
constexpr int SCENARIO_ROSTER_MAX = 15;

struct ScenarioReaderRecord {
  int script;  // the open script (a kit file handle), 0 none; the editor and converters put their
               // own here
  bool ended;  // no further page: every PageLoad only counts the page index on
  int windowImage[SCENARIO_WINDOW_IMAGE_COUNT];
  int faceEffectImage[SCENARIO_FACE_EFFECT_IMAGE_COUNT];
  int baseSound;
};

struct ScenarioPlayStateRecord {
  int pageIndex;   // the page read last, -1 before the first
  int totalSize;   // main-text bytes written (the script writer's count)
  int lineNumber;  // lines read since the script was opened
  bool windowShown;
  bool autoMode;
  int autoTimer;
  bool skipMode;
  int skipTimer;
  int backlogNewest;  // index of the newest backlog entry, -1 empty
  bool editorMode;    // the scenario editor runs: page actions run only when finished
};

extern ScenarioReaderRecord ScenarioReader;
extern ScenarioPlayStateRecord ScenarioPlayState;

void PageFaceClear(PageFace& face);
void ChoiceClear(PageChoice& choice);
void CameraActionClear(PageCameraAction& block);
// Every field to its default; releases nothing.
void PageClear(ScenarioPage& page);

enum : int {
  SCRIPT_LINE_NONE = 0,  // nothing was left to read
  SCRIPT_LINE_WHOLE = 1,
  SCRIPT_LINE_CUT = 2,  // the line goes on: its rest is the next read
};
// One line of the script in ScenarioReader as the page reader reads it (at
// most 399 bytes, never half a two-byte character, the line end dropped),
// counted in the line number. The converters read their scripts with it.
int ScenarioLineRead(char* line);
// Whether the line after the read position begins "scenarioend " (the
// line is looked at and the position restored; the line number stays).
bool ScenarioNextIsEnd();

// Reads the next page of the script into the page and starts it: the
// one-shot items are cleared, the previous page's action finished and its
// closing effect run, the page's lines applied, the closing page detected
// (its next-page line is followed by "scenarioend ", or the file ends), the
// page entered in the backlog (never the closing page), the window placed,
// the page's action and opening effect started, and the page index counted.
void PageLoad(ScenarioPage& page);
// Moves on so that the next page read is page n and reads it into the
// player's page; the pages between are not applied. 1 when it was read,
// 0 (reported) for a page that is not ahead or not in the script.
int PageSkip(int n);
// After an editor changed the page: lays the texts out again, loads and
// starts again everything the page names by path and places the window.
void PageReload(ScenarioPage& page);
// "PageLoad データエラー %d行目" with the current line.
void PageLoadError();
// Releases the page's background, loop sound, sound effect, voice and
// faces; the BGM plays on and the paths other than the sound effect's and
// the voice's stay.
void PageFree(ScenarioPage& page);
// No script, not ended, every base handle -1, both page records cleared,
// the play state to its start (page -1, window shown, no auto or skip
// mode, editor mode off). At start-up and at the start of every scene.
void ScenarioReset();
