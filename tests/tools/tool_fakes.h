// Fakes for the editors' EditIo table: scripted answers to the line
// editors and the dialogs, and an in-memory host clipboard (UTF-8), each
// call recorded in one trace, so that an editor's test decides every answer
// and sees what was asked in order.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

struct ToolFakeAnswers {
  // TextEntryNumber: the kit's answer (a value, max + 1 cancelled, min - 1
  // closing); cancelled when empty.
  std::deque<int> number;
  // TextEntryString: the result (1 confirmed, 2 cancelled, -1 closing) and
  // the typed text, after the text the buffer starts the line with (cut to
  // the field as the kit does); cancelled when empty.
  struct Text {
    int result;
    std::string typed;  // Shift-JIS
  };
  std::deque<Text> text;
  // ConfirmDialog: the answer; the initial answer when empty.
  std::deque<int> confirm;
  // The host clipboard: its text (UTF-8) and whether it holds any.
  std::string clipboard;
  bool clipboardHasText = false;
  bool clipboardRefuses = false;  // every write fails
  // Called with each trace line as it is recorded, before the call answers:
  // a test changes the world at a given moment (e.g. when a dialog opens).
  std::function<void(const std::string&)> onCall;
};

extern ToolFakeAnswers ToolFake;
// Oldest call first: "number X Y MAX MIN", "text X Y MAXBYTES", "confirm
// TEXT INITIAL", "message TEXT", "clip write", "clip read".
extern std::vector<std::string> ToolFakeTrace;

// Empty answers, clipboard and trace, and every EditIo entry on its fake.
void ToolFakesInstall();
