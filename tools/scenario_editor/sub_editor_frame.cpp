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

bool NameIsSafe(std::string_view name) {
  if (name.find("..") != std::string_view::npos) return false;
  for (size_t i = 0; i < name.size(); i++) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (SjisIsLead(c)) {
      i++;  // a trail byte may be 0x5C without being a folder mark
      continue;
    }
    if (c == ' ' || c == '\\' || c == '/' || c == ':' || c < 0x20) return false;
  }
  return true;
}

}  // namespace

bool SubEditorPathIsSafe(const char* path) {
  // The folder part of the path is the program's own: only the last name counts.
  std::string_view p(path ? path : "");
  size_t start = 0;
  for (size_t i = 0; i < p.size(); i++) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (SjisIsLead(c)) {
      i++;
      continue;
    }
    if (c == '\\') start = i + 1;
  }
  // The prefix ends at its last '\'; whatever was typed follows it.
  // An empty name leaves the suffix alone (".bmp").
  const std::string_view name = p.substr(start);
  if (NameIsSafe(name) && !name.empty() && name[0] != '.') return true;
  char text[160];
  std::snprintf(text, sizeof text, "%sは使えない名前です", path ? path : "");
  ErrorReport(text);
  EditIo.messageWindow(text);
  return false;
}
