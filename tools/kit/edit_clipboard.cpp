/*
 * Moves text between the editors' Shift-JIS and the host clipboard's UTF-8 through EditIo, so a
 * test can stand in for the clipboard; each failure is reported and returns 0.
 */
#include "tools/kit/edit_clipboard.h"

#include <cstring>
#include <string>

#include "platform/sjis.h"
#include "shell/error_log.h"
#include "tools/kit/edit_io.h"

int ClipBoardCopy(const char* text) {
  // A null text is written as an empty string.
  if (EditIo.clipboardWrite(SjisToUtf8(text ? text : "").c_str()) != 0) {
    ErrorReport("ClipBoardCopy クリップボードに書き込めない");
    return 0;
  }
  return 1;
}

int ClipBoardPaste(char* buffer, int size) {
  std::string host;
  if (EditIo.clipboardRead(&host) != 0 || host.empty()) {
    ErrorReport("ClipBoardPaste クリップボードにテキストデータがない");
    return 0;
  }
  int dropped = 0;
  const std::string text = Utf8ToSjisDropping(host, &dropped);
  if (dropped > 0) ErrorReportFormat("ClipBoardPaste シフトJISにない%d文字を除いた", dropped);
  // If every character was dropped, nothing is left to paste.
  if (text.empty()) {
    ErrorReport("ClipBoardPaste クリップボードにテキストデータがない");
    return 0;
  }
  // The comparison is done in long long; a text exactly size bytes long is refused because the
  // terminator needs one more byte.
  if (!buffer || static_cast<long long>(text.size()) >= size) {
    ErrorReport("ClipBoardPaste クリップボードのデータが大きすぎる");
    return 0;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 1;
}
