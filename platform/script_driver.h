// The scripted driver: a list of per-frame input events, a virtual clock that
// advances one frame per present, captures of presented frames, and a frame
// limit. Tests and game-replay run the game under it, so every run is
// deterministic.
//
// Script text, one event per line, `FRAME VERB ARGS`; FRAME counts presents
// (frame 0 is the frame before the first present), and an event of frame k is
// seen by the game throughout frame k:
//   key down SCANCODE | key up SCANCODE    DirectInput scan codes, decimal
//   mouse X Y BUTTONS                      screen position, buttons 1|2|4
//   wheel N                                notches, up positive
//   pad BITS                               JoypadGetState bits
//   text STRING                            typed text (UTF-8, rest of line)
//   capture PATH.png                       the frame presented at FRAME
//   close                                  the window closes
// '#' starts a comment; blank lines are ignored. A close at frame k ends the
// run before frame k is presented, so a capture of frame k needs the close
// (or the frame limit) at a later frame. A script without close runs until
// the frame limit, or for ever without one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScriptEvent {
  enum Kind { KeyDown, KeyUp, Mouse, Wheel, Pad, Text, Capture, Close };
  int64_t frame = 0;
  Kind kind = Close;
  int a = 0, b = 0, c = 0;
  std::string text;  // Text: UTF-8; Capture: host path
};

// Parses script text. False with a message naming the line on a bad line.
bool ScriptParse(const std::string& text, std::vector<ScriptEvent>* events, std::string* error);

struct KitOptions {
  bool headless = false;      // no window and no drawing context: draws are recorded only
  bool virtualClock = false;  // time advances one frame per present
  bool noAudio = false;       // no audio device (the mixer still runs)
  bool failStart = false;     // KitStart fails (to test the game's answer)
  int64_t frameLimit = -1;    // MessageStep reports a close from this frame on
  uint32_t seed = 0;          // random seed under the virtual clock
  bool batchText =
      false;  // batch runs: texts meant for a window go to standard output (KitBatchPrint)
};

// Kit options for the next KitStart (tests, game-replay). Reset by KitEnd.
void KitSetOptions(const KitOptions& options);

// Runs the next KitStart under the scripted driver with these events; the
// clock becomes virtual and device input is ignored (a window close still
// counts). Events may be added while it runs.
void ScriptDriverStart(const std::vector<ScriptEvent>& events, int64_t frameLimit = -1);
bool ScriptDriverStartText(const std::string& script, int64_t frameLimit = -1,
                           std::string* error = nullptr);
void ScriptDriverAdd(const ScriptEvent& event);
// Stops the driver (KitEnd does it too). A capture whose frame was never
// presented counts as failed from here on.
void ScriptDriverStop();
// Captures that failed in the run so far, or in the last run once it
// stopped: the picture could not be read or written, or its frame was never
// presented. Kept past KitEnd until the next ScriptDriverStart.
int ScriptDriverCaptureFailures();
// One line for each of them, naming its frame, its path and what went wrong.
const std::vector<std::string>& ScriptDriverCaptureFailureLines();

// Writes 32-bit ARGB pixels (top row first) as a PNG file at a host path.
bool PngWriteFile(const char* hostPath, int w, int h, const uint32_t* argb);
// Reads a PNG file at a host path into ARGB pixels (for golden comparisons).
bool PngReadFile(const char* hostPath, int* w, int* h, std::vector<uint32_t>* argb);
// The back buffer as it is now, 800 x 600 ARGB (false without a context).
bool ScreenReadPixels(std::vector<uint32_t>* argb);
