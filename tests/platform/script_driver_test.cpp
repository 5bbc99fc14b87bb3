/*
 * Drives a headless kit with text scripts of "frame command arguments" lines and checks what each
 * frame sees. RunScript arms the script, starts the kit, then loops MessageStep, the frame
 * callback and ScreenPresent until MessageStep returns nonzero, and ends the kit. Events of frame
 * k are in effect when callback k runs, counting from 0. ScriptParse is also tested alone, for
 * rejected lines and for where a '#' starts a comment.
 */
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/kit.h"
#include "platform/random.h"
#include "platform/script_driver.h"

namespace {

// Runs a headless kit under a script; `frame` is called once per frame with its number.
template <typename F>
int64_t RunScript(const std::string& script, int64_t limit, F frame) {
  KitOptions o;
  o.headless = true;
  KitSetOptions(o);
  std::string error;
  // The script is armed before KitStart. A limit of 30 alone ends the run after 30 frames; the
  // tests pass -1 where a close line ends it.
  EXPECT_TRUE(ScriptDriverStartText(script, limit, &error)) << error;
  EXPECT_EQ(KitStart(), 0);
  int64_t frames = 0;
  // A nonzero MessageStep ends the loop. The 10000-frame guard stops a script that never closes.
  while (MessageStep() == 0) {
    frame(frames);
    ScreenPresent();
    frames++;
    if (frames > 10000) break;
  }
  KitEnd();
  return frames;
}

TEST(ScriptDriver, FrameLimitAndCloseEndTheLoop) {
  // A close on frame 12 means callbacks 0 to 11 run, so 12 frames are counted.
  EXPECT_EQ(RunScript("", 30, [](int64_t) {}), 30);
  EXPECT_EQ(RunScript("12 close\n", -1, [](int64_t) {}), 12);
  EXPECT_EQ(RunScript("# only a comment\n\n5 close # closes\n", 100, [](int64_t) {}), 5);
}

TEST(ScriptDriver, ACaptureWithoutADrawingContextFails) {
  RunScript("1 capture never.png\n3 close\n", -1, [](int64_t) {});
  // A headless kit has no picture to capture, so the capture is counted as failed. Its line names
  // the frame, the file and the reason.
  ASSERT_EQ(ScriptDriverCaptureFailures(), 1);
  EXPECT_NE(ScriptDriverCaptureFailureLines()[0].find("frame 1 (never.png): no picture"),
            std::string::npos)
      << ScriptDriverCaptureFailureLines()[0];
}

// A capture waits for its frame's present; the input and the close of the
// same frame do not wait behind it, whatever the order of the lines.
TEST(ScriptDriver, ACaptureDoesNotHoldBackTheInputOfItsFrame) {
  std::vector<int> down;
  // The key goes down on frame 2 although its line comes after frame 2's capture, so callbacks 2
  // and 3 see Enter held.
  const int64_t frames = RunScript("2 capture a.png\n2 key down 28\n4 capture b.png\n4 close\n", -1,
                                   [&](int64_t) { down.push_back(KeyIsDown(KEY_RETURN)); });
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(down, (std::vector<int>{0, 0, 1, 1}));
}

TEST(ScriptDriver, InputOfFrameKIsSeenOnFrameK) {
  std::vector<int> down, buttons, wheel, pad;
  int mx = -1, my = -1;
  // Enter is held on frames 3 and 4. Buttons 3 are held on frames 4 and 5. The wheel value -2
  // shows only on frame 4, so it does not carry over. The pad state 17 appears from frame 7.
  RunScript(
      "3 key down 28\n5 key up 28\n4 mouse 100 200 3\n6 mouse 100 200 0\n4 wheel -2\n7 pad 17\n8 close\n",
      -1, [&](int64_t) {
        down.push_back(KeyIsDown(KEY_RETURN));
        buttons.push_back(MouseGetButtons());
        wheel.push_back(MouseGetWheel(1));
        pad.push_back(JoypadGetState(1));
        // The position is taken only while a button is held, so mx and my come from frames 4 and
        // 5.
        if (MouseGetButtons()) MouseGetPosition(&mx, &my);
      });
  EXPECT_EQ(down, (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 0}));
  EXPECT_EQ(buttons, (std::vector<int>{0, 0, 0, 0, 3, 3, 0, 0}));
  EXPECT_EQ(wheel, (std::vector<int>{0, 0, 0, 0, -2, 0, 0, 0}));
  EXPECT_EQ(pad, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 17}));
  EXPECT_EQ(mx, 100);
  EXPECT_EQ(my, 200);
}

TEST(ScriptDriver, InputCheckAnyAndKeyboardState) {
  RunScript("1 key down 30\n2 key up 30\n3 mouse 5 5 4\n4 mouse 5 5 0\n5 close\n", -1,
            [&](int64_t f) {
              char keys[256];
              KeyboardGetState(keys);
              // Key A is down only on frame 1. The mouse shows activity only on frame 3, where
              // button 4 is pressed; the pad never does.
              EXPECT_EQ(keys[KEY_A], f == 1 ? 1 : 0) << f;
              EXPECT_EQ(InputCheckAny(INPUT_KEYBOARD) != 0, f == 1) << f;
              EXPECT_EQ(InputCheckAny(INPUT_MOUSE) != 0, f == 3) << f;
              EXPECT_EQ(InputCheckAny(INPUT_PAD), 0);
            });
}

TEST(ScriptDriver, VirtualClockAdvancesOneFramePerPresent) {
  std::vector<int64_t> times;
  RunScript("", 4, [&](int64_t f) {
    // Each present adds 1/60 s in whole microseconds (16666, 33333, 50000). The wait of 40 on
    // frame 2 adds 40000 more, so frame 3 reads 90000.
    times.push_back(TimeMicroseconds());
    if (f == 2) TimeWait(40);
  });
  EXPECT_EQ(times, (std::vector<int64_t>{0, 16666, 33333, 90000}));
}

TEST(ScriptDriver, SeedIsFixedUnderTheScript) {
  int first = -1, second = -2;
  // Two separate runs draw the same first value, so a scripted run seeds the generator with a
  // fixed value.
  RunScript("", 1, [&](int64_t) { first = RandomUpTo(1000000); });
  RunScript("", 1, [&](int64_t) { second = RandomUpTo(1000000); });
  EXPECT_EQ(first, second);
}

TEST(ScriptDriver, RejectsBadLines) {
  // Each line breaks one rule: a frame that is not a number, an unknown key action, key code 300,
  // a mouse line missing its third number, an unknown command, a negative frame, a capture without
  // a file name, and a word after close.
  const char* bad[] = {"x key down 1", "1 key sideways 1", "1 key down 300", "1 mouse 1 2",
                       "1 jump",       "-1 close",         "1 capture",      "1 close now"};
  for (const char* line : bad) {
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(ScriptParse(line, &events, &error)) << line;
    EXPECT_NE(error.find("line 1"), std::string::npos) << line;
  }
}

// One event as text: frame, kind, numbers and text.
std::string Describe(const ScriptEvent& e) {
  // Indexed by e.kind, so this list must follow the order of ScriptEvent's kinds. Text and capture
  // print their text in brackets so that spaces and '#' show; close prints nothing more; other
  // kinds print a, b and c.
  const char* kinds[] = {"keydown", "keyup", "mouse", "wheel", "pad", "text", "capture", "close"};
  std::string out = std::to_string(e.frame) + " " + kinds[e.kind];
  if (e.kind == ScriptEvent::Text || e.kind == ScriptEvent::Capture)
    return out + " [" + e.text + "]";
  if (e.kind == ScriptEvent::Close) return out;
  return out + " " + std::to_string(e.a) + " " + std::to_string(e.b) + " " + std::to_string(e.c);
}

// A line whose first word starts with '#' is a comment whatever its next
// word is; after an event's words a '#' starts a comment, but inside the
// text of a text or capture event it is data.
TEST(ScriptDriver, CommentsAndHashesInData) {
  const struct {
    const char* line;
    std::vector<std::string> events;
  } cases[] = {
      {"# text here", {}},
      {"# capture x.png", {}},
      {"  # key down 28", {}},
      {"\t#close", {}},
      {"#text here", {}},
      {"# other here", {}},
      {"#", {}},
      {"# text here\r", {}},
      {"5 close # closes", {"5 close"}},
      {"3 key down 28   # Enter", {"3 keydown 28 0 0"}},
      {"4 mouse 1 2 1#left", {"4 mouse 1 2 1"}},
      {"2 text 日本語 #1", {"2 text [日本語 #1]"}},
      {"2 text # not a comment", {"2 text [# not a comment]"}},
      {"3 capture out dir/a#b.png", {"3 capture [out dir/a#b.png]"}},
      {"3 capture #1.png  ", {"3 capture [#1.png]"}},
  };
  for (const auto& c : cases) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ScriptParse(c.line, &events, &error)) << c.line << ": " << error;
    std::vector<std::string> got;
    for (const ScriptEvent& e : events) got.push_back(Describe(e));
    EXPECT_EQ(got, c.events) << c.line;
  }
}

// failStart makes KitStart fail without leaving a started kit. After a reset, a "1 close" script
// lets frame 0 run; once frame 1's close is seen, MessageStep stays nonzero on later calls.
TEST(Kit, FailingStartAndStickyClose) {
  KitOptions o;
  o.failStart = true;
  KitSetOptions(o);
  EXPECT_EQ(KitStart(), -1);
  EXPECT_EQ(KitIsStarted(), 0);
  KitEnd();  // harmless, clears the options
  o = KitOptions{};
  o.headless = true;
  KitSetOptions(o);
  ASSERT_TRUE(ScriptDriverStartText("1 close\n"));
  ASSERT_EQ(KitStart(), 0);
  EXPECT_EQ(MessageStep(), 0);
  ScreenPresent();
  EXPECT_NE(MessageStep(), 0);
  ScreenPresent();
  EXPECT_NE(MessageStep(), 0);  // stays closed
  KitEnd();
}

}  // namespace
