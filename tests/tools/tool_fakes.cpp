/*
 * Backs the EditIo table with fakes. Each call first appends a line to ToolFakeTrace and runs
 * onCall, then answers from the front of its queue in ToolFake, or with a fixed default once that
 * queue is empty. The clipboard fakes read and write ToolFake's clipboard fields instead of a host
 * clipboard. ToolFakesInstall must run before a test so that answers, clipboard and trace start
 * empty and every entry points here.
 */
#include "tests/tools/tool_fakes.h"

#include <cstring>

#include "platform/sjis.h"
#include "tools/kit/edit_io.h"

ToolFakeAnswers ToolFake;
std::vector<std::string> ToolFakeTrace;

namespace {

void Trace(const std::string& line) {
  ToolFakeTrace.push_back(line);
  if (ToolFake.onCall) ToolFake.onCall(line);
}

std::string Nums(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += " " + std::to_string(v);
  return s;
}

int FakeNumber(int x, int y, int max, int min, int) {
  Trace("number" + Nums({x, y, max, min}));
  // An empty queue answers max + 1, which the kit reads as cancelled; for example, max 99 gives
  // 100.
  if (ToolFake.number.empty()) return max + 1;
  const int v = ToolFake.number.front();
  ToolFake.number.pop_front();
  return v;
}

int FakeString(int x, int y, int maxBytes, char* buffer, int) {
  Trace("text" + Nums({x, y, maxBytes}));
  if (ToolFake.text.empty()) return 2;
  ToolFakeAnswers::Text answer = ToolFake.text.front();
  ToolFake.text.pop_front();
  // Only a confirmed answer touches the buffer; cancelled or closing answers leave it as it was.
  if (answer.result == 1 && buffer && maxBytes >= 0) {
    // The line starts with what the buffer holds, as the kit's does.
    const std::string line = buffer + answer.typed;
    // The joined line is cut to maxBytes bytes without splitting a two-byte character, and the
    // terminator goes after what is kept.
    const size_t n = SjisCutLength(line, static_cast<size_t>(maxBytes));
    std::memcpy(buffer, line.data(), n);
    buffer[n] = '\0';
  }
  return answer.result;
}

int FakeClipWrite(const char* utf8) {
  Trace("clip write");
  // A refused or null write leaves the earlier clipboard text and its flag unchanged.
  if (ToolFake.clipboardRefuses || !utf8) return -1;
  ToolFake.clipboard = utf8;
  ToolFake.clipboardHasText = true;
  return 0;
}

int FakeClipRead(std::string* utf8) {
  Trace("clip read");
  if (!ToolFake.clipboardHasText) return -1;
  *utf8 = ToolFake.clipboard;
  return 0;
}

int FakeConfirm(const char* text, int initialAnswer) {
  Trace(std::string("confirm ") + (text ? text : "") + Nums({initialAnswer}));
  if (ToolFake.confirm.empty()) return initialAnswer;
  const int v = ToolFake.confirm.front();
  ToolFake.confirm.pop_front();
  return v;
}

void FakeMessage(const char* text) { Trace(std::string("message ") + (text ? text : "")); }

}  // namespace

void ToolFakesInstall() {
  ToolFake = ToolFakeAnswers{};
  ToolFakeTrace.clear();
  EditIo = {FakeString, FakeNumber, FakeClipWrite, FakeClipRead, FakeConfirm, FakeMessage};
}
