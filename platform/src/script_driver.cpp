// Scripted input, the frame captures and the frame limit.

#include "platform/script_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/sjis.h"
#include "platform/src/kit_internal.h"

namespace {

// Holds one run's script. Events from next onward are pending and kept sorted; events before next
// have been applied, captured or reported as failed.
struct DriverState {
  bool active = false;
  std::vector<ScriptEvent> events;  // see SortPending
  size_t next = 0;                  // first event not applied yet
  bool kitStarted = false;          // frame 0 began
};

// The single driver; ScriptDriverStart and ScriptDriverStop each reset it whole.
DriverState gDriver;
// The captures that failed, one line each. Kept when the driver stops (the
// caller asks after KitEnd), cleared when the next run starts.
std::vector<std::string> gCaptureFailures;

// Lines read like "capture at frame 12 (shot.png): the file cannot be written".
void CaptureFailed(const ScriptEvent& e, const std::string& why) {
  gCaptureFailures.push_back("capture at frame " + std::to_string(e.frame) + " (" + e.text +
                             "): " + why);
}

// By frame, and within a frame the captures last: a capture waits for its
// frame's present, and the input and close of that frame must not wait
// behind it.
void SortPending() {
  // Sorts only the pending tail, so applied events keep their places and next stays valid. Because
  // the sort is stable, same-frame events of one kind keep script order, such as a key down before
  // its key up.
  std::stable_sort(gDriver.events.begin() + static_cast<std::ptrdiff_t>(gDriver.next),
                   gDriver.events.end(), [](const ScriptEvent& a, const ScriptEvent& b) {
                     if (a.frame != b.frame) return a.frame < b.frame;
                     return (a.kind == ScriptEvent::Capture) < (b.kind == ScriptEvent::Capture);
                   });
}

// Parses a base-10 integer with an optional sign; any trailing character rejects it, so "12a"
// fails.
bool ParseInt(const std::string& s, int64_t* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (*end != '\0') return false;
  *out = v;
  return true;
}

// Keys, mouse and pad set state that lasts until changed, while wheel adds and text appends. So
// wheel 1 and wheel 2 in one frame give 3.
void Apply(const ScriptEvent& e) {
  InputDeviceState& in = InputDevice();
  switch (e.kind) {
    case ScriptEvent::KeyDown:
      // Parsed keys are already 0..255; this check also covers events handed to ScriptDriverAdd.
      if (e.a >= 0 && e.a < 256) in.keys[e.a] = 1;
      break;
    case ScriptEvent::KeyUp:
      if (e.a >= 0 && e.a < 256) in.keys[e.a] = 0;
      break;
    case ScriptEvent::Mouse:
      in.mouseX = e.a;
      in.mouseY = e.b;
      in.mouseButtons = e.c;
      break;
    case ScriptEvent::Wheel: in.wheel += e.a; break;
    case ScriptEvent::Pad: in.scriptedPad = e.a; break;
    case ScriptEvent::Text: in.text += Utf8ToSjis(e.text); break;
    case ScriptEvent::Close: Kit().closed = true; break;
    case ScriptEvent::Capture: break;  // at present
  }
}

}  // namespace

// Each line is FRAME VERB ARGS. On the first bad line it fills error with the line number and
// returns false, and the events parsed before that line stay in *events.
bool ScriptParse(const std::string& text, std::vector<ScriptEvent>* events, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const char* why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    lineNo++;
    // Strips the CR so files with CRLF line endings parse the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line that starts with '#' is a comment, whatever words follow it.
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    size_t hash = line.find('#');
    std::string body = line;
    // A '#' inside the text of "text" and "capture" lines is data, not a comment.
    std::istringstream words(line);
    std::string frameWord, verb;
    // Reads the verb before cutting at '#'. For example, "5 text a#b" keeps "a#b", while "5 key
    // down 30 # go" drops the comment.
    words >> frameWord >> verb;
    if (verb != "text" && verb != "capture" && hash != std::string::npos)
      body = line.substr(0, hash);
    std::istringstream w(body);
    std::vector<std::string> tok;
    for (std::string t; w >> t;) tok.push_back(t);
    if (tok.empty()) continue;
    ScriptEvent e;
    int64_t frame;
    if (!ParseInt(tok[0], &frame) || frame < 0) return fail("the frame must be a number 0 or more");
    e.frame = frame;
    if (tok.size() < 2) return fail("missing verb");
    const std::string& v = tok[1];
    auto num = [&](size_t i, int* out) {
      int64_t x;
      if (i >= tok.size() || !ParseInt(tok[i], &x)) return false;
      *out = static_cast<int>(x);
      return true;
    };
    auto restOfLine = [&]() {
      // Everything after the verb and one blank.
      size_t p = line.find(v, line.find(tok[0]) + tok[0].size());
      p += v.size();
      if (p < line.size() && (line[p] == ' ' || line[p] == '\t')) p++;
      return p < line.size() ? line.substr(p) : std::string();
    };
    if (v == "key") {
      if (tok.size() != 4 || (tok[2] != "down" && tok[2] != "up"))
        return fail("key down|up SCANCODE");
      e.kind = tok[2] == "down" ? ScriptEvent::KeyDown : ScriptEvent::KeyUp;
      if (!num(3, &e.a) || e.a < 0 || e.a > 255) return fail("scan code 0..255");
    } else if (v == "mouse") {
      if (tok.size() != 5 || !num(2, &e.a) || !num(3, &e.b) || !num(4, &e.c))
        return fail("mouse X Y BUTTONS");
      e.kind = ScriptEvent::Mouse;
    } else if (v == "wheel") {
      if (tok.size() != 3 || !num(2, &e.a)) return fail("wheel N");
      e.kind = ScriptEvent::Wheel;
    } else if (v == "pad") {
      if (tok.size() != 3 || !num(2, &e.a)) return fail("pad BITS");
      e.kind = ScriptEvent::Pad;
    } else if (v == "text") {
      e.kind = ScriptEvent::Text;
      e.text = restOfLine();
    } else if (v == "capture") {
      e.kind = ScriptEvent::Capture;
      e.text = restOfLine();
      while (!e.text.empty() && (e.text.back() == ' ' || e.text.back() == '\t')) e.text.pop_back();
      if (e.text.empty()) return fail("capture PATH.png");
    } else if (v == "close") {
      if (tok.size() != 2) return fail("close takes no arguments");
      e.kind = ScriptEvent::Close;
    } else {
      return fail("unknown verb");
    }
    events->push_back(e);
  }
  return true;
}

// Replaces any earlier run and clears the last run's failures. It then sets the kit options to the
// virtual clock with the given frame limit.
void ScriptDriverStart(const std::vector<ScriptEvent>& events, int64_t frameLimit) {
  gDriver = DriverState{};
  gCaptureFailures.clear();
  gDriver.active = true;
  gDriver.events = events;
  SortPending();
  KitOptions& o = KitOptionsMutable();
  o.virtualClock = true;
  o.frameLimit = frameLimit;
}

// A script that fails to parse changes nothing, and the previous driver state stays.
bool ScriptDriverStartText(const std::string& script, int64_t frameLimit, std::string* error) {
  std::vector<ScriptEvent> events;
  if (!ScriptParse(script, &events, error)) return false;
  ScriptDriverStart(events, frameLimit);
  return true;
}

// The list is re-sorted on each add. With the kit running, an event for the current or an earlier
// frame is handled at once: a non-capture event applies, and a capture for an earlier frame is
// reported as failed.
void ScriptDriverAdd(const ScriptEvent& event) {
  gDriver.events.push_back(event);
  SortPending();
  // An event for the frame that runs now applies at once.
  if (Kit().started && event.frame <= Kit().frame) ScriptDriverBeginFrame(Kit().frame);
}

// Records each capture still pending as a failure before the reset, so a caller reading the
// failures after KitEnd sees them.
void ScriptDriverStop() {
  if (gDriver.active) {
    // Captures still waiting: the run ended before their frame was presented.
    for (size_t i = gDriver.next; i < gDriver.events.size(); i++) {
      const ScriptEvent& e = gDriver.events[i];
      if (e.kind == ScriptEvent::Capture) {
        CaptureFailed(e, gDriver.kitStarted
                             ? "the run ended at frame " + std::to_string(Kit().frame) +
                                   ", before this frame was presented"
                             : std::string("the kit never started"));
      }
    }
  }
  gDriver = DriverState{};
}

int ScriptDriverCaptureFailures() { return static_cast<int>(gCaptureFailures.size()); }

const std::vector<std::string>& ScriptDriverCaptureFailureLines() { return gCaptureFailures; }

bool ScriptDriverIsActive() { return gDriver.active; }

// Applies pending events up to this frame in sorted order and stops at this frame's first capture,
// which ScriptDriverFramePresented handles. Since captures sort last within a frame, all of the
// frame's input is applied first.
void ScriptDriverBeginFrame(int64_t frame) {
  if (!gDriver.active) return;
  // Marks that a frame began, so ScriptDriverStop can tell a kit that never started from a run
  // that ended early.
  gDriver.kitStarted = true;
  while (gDriver.next < gDriver.events.size() && gDriver.events[gDriver.next].frame <= frame) {
    const ScriptEvent& e = gDriver.events[gDriver.next];
    if (e.kind != ScriptEvent::Capture) {
      Apply(e);
      gDriver.next++;
    } else if (e.frame < frame) {
      CaptureFailed(e, "added after its frame was presented");
      gDriver.next++;
    } else {
      break;  // waits for this frame's present
    }
  }
}

// Scans from next, where BeginFrame left this frame's captures waiting. Each capture writes the
// back buffer at the kit's width and height, and a failure is recorded without stopping the run.
void ScriptDriverFramePresented(int64_t frame) {
  if (!gDriver.active) return;
  for (size_t i = gDriver.next; i < gDriver.events.size() && gDriver.events[i].frame <= frame;
       i++) {
    ScriptEvent& e = gDriver.events[i];
    if (e.kind != ScriptEvent::Capture || e.frame != frame) continue;
    std::vector<uint32_t> pixels;
    if (!KitReadBackBuffer(&pixels)) {
      CaptureFailed(e, "no picture to read (the kit runs without a drawing context)");
    } else if (!PngWriteFile(e.text.c_str(), Kit().width, Kit().height, pixels.data())) {
      CaptureFailed(e, "the file cannot be written");
    }
  }
  // Then moves next past the captures that are done, so the next frame's BeginFrame starts at that
  // frame's events.
  while (gDriver.next < gDriver.events.size() && gDriver.events[gDriver.next].frame <= frame &&
         gDriver.events[gDriver.next].kind == ScriptEvent::Capture) {
    gDriver.next++;
  }
}
