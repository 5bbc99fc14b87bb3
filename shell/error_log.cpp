/*
 * Keeps up to 30 report lines for the debug display and draws them over the screen. ErrorReport
 * first passes the text to the listener. Only with debugDisplay on does it then store the text, in
 * the first empty line, or in the last line after shifting the others up when all 30 are used.
 */
#include "shell/error_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "shell/config.h"

char ErrorLog[ERROR_LOG_LINES][ERROR_LOG_LINE_SIZE];
void (*ErrorReportListener)(const char* text) = nullptr;

void ErrorReport(const char* text) {
  if (!text) return;
  if (ErrorReportListener) ErrorReportListener(text);
  if (!GameConfig.debugDisplay) return;
  int slot = -1;
  for (int i = 0; i < ERROR_LOG_LINES; i++) {
    if (ErrorLog[i][0] == '\0') {
      slot = i;
      break;
    }
  }
  if (slot < 0) {
    std::memmove(ErrorLog[0], ErrorLog[1], sizeof ErrorLog - sizeof ErrorLog[0]);
    slot = ERROR_LOG_LINES - 1;
  }
  // Cut on a character boundary: a lone lead byte would pair with the zero.
  size_t n = SjisCutLength(text, ERROR_LOG_LINE_SIZE - 1);
  std::memcpy(ErrorLog[slot], text, n);
  ErrorLog[slot][n] = '\0';
}

void ErrorReportFormat(const char* format, ...) {
  // Skips the formatting when neither the log nor a listener would take the line; the listener
  // then gets up to 511 bytes, while the log keeps 100.
  if (!GameConfig.debugDisplay && !ErrorReportListener) return;
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  ErrorReport(line);
}

void ErrorLogDisp() {
  if (!GameConfig.debugDisplay || ErrorLog[0][0] == '\0') return;
  DrawSetTint(255, 255, 255);
  DrawSetBlend(BLEND_ALPHA, 120);
  // Darkens the whole 800x600 screen at alpha 120 under the white text; at 20 pixels a line, 30
  // lines fill its height.
  BoxDraw(0, 0, 800, 600, ColorToScreen(0, 0, 0), 1);
  DrawSetBlend(BLEND_NONE, 255);
  for (int i = 0; i < ERROR_LOG_LINES; i++)
    TextDraw(0, 20 * i, ErrorLog[i], ColorToScreen(255, 255, 255), 0);
  if (KeyIsDown(KEY_LCONTROL)) ErrorLogClear();
}

void ErrorLogClear() { std::memset(ErrorLog, 0, sizeof ErrorLog); }
