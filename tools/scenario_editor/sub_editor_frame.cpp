#include "tools/scenario_editor/sub_editor_frame.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/kit.h"
#include "platform/sjis.h"
#include "shell/error_log.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/rich_string.h"
#include "tools/kit/edit_btn.h"
#include "tools/kit/edit_io.h"

void SubEditorHelpBalloon(const EditBtn* buttons, int count) {
  for (int i = 0; i < count; i++) {
    const EditBtn& b = buttons[i];
    if (!b.hover) continue;
    if (b.help[0] == '\0') return;
    static RichString balloon;
    StringInit(balloon);
    StringSet(balloon, b.help);
    HintBalloonDisp(balloon, b.x + b.width / 2, b.y + b.height / 2);
    return;
  }
}

void SubEditorFrameEnd() {
  MouseCursorDisp();
  ErrorLogDisp();
  ScreenPresent();
}

SubEditorRect SubEditorRectOf(const EditBtn& button) {
  return {button.x, button.y, button.width, button.height};
}

namespace {

// '.' and ':' are never the second byte of a two-byte character, so the
// byte search for them is sound; the folder marks are looked for letter by
// letter, as a backslash can be a second byte.
bool TypedPathIsSafe(std::string_view typed) {
  if (typed.empty() || typed.find("..") != std::string_view::npos ||
      typed.find(':') != std::string_view::npos) {
    return false;
  }
  size_t partLength = 0;
  for (size_t i = 0; i < typed.size(); i++) {
    const unsigned char c = static_cast<unsigned char>(typed[i]);
    if (SjisIsLead(c)) {
      // A lead byte without its second byte would join what follows it.
      if (i + 1 >= typed.size() || static_cast<unsigned char>(typed[i + 1]) < 0x40) return false;
      i++;
      partLength += 2;
    } else if (c == '\\' || c == '/') {
      if (partLength == 0) return false;  // a leading or doubled folder mark
      partLength = 0;
    } else if (c <= ' ' || c == 0x7F) {
      return false;  // the reader ends a value at a blank; control bytes read back as blanks
    } else {
      partLength++;
    }
  }
  return partLength > 0;  // the path names a file, not a folder
}

}  // namespace

bool SubEditorPathIsSafe(const char* result, const char* prefix, const char* suffix) {
  const std::string_view r(result ? result : ""), a(prefix ? prefix : ""), z(suffix ? suffix : "");
  const bool framed = r.size() >= a.size() + z.size() && r.substr(0, a.size()) == a &&
                      r.substr(r.size() - z.size()) == z;
  if (framed && TypedPathIsSafe(r.substr(a.size(), r.size() - a.size() - z.size()))) return true;
  char text[256];
  std::snprintf(
      text, sizeof text,
      "%sは使えない名前です@n（空白・制御文字・「:」・「..」・空のフォルダ名は使えません）",
      result ? result : "");
  ErrorReport(text);
  EditIo.messageWindow(text);
  return false;
}
