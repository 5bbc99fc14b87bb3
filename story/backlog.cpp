/*
 * Stores pages in fixed-size, parallel text, name and voice arrays indexed by
 * ScenarioPlayState.backlogNewest. Once the last slot is used, each push slides every entry down
 * one place and writes into the last slot.
 */
#include "story/backlog.h"

#include <cstring>

#include "platform/sjis.h"
#include "story/page_reader.h"

BacklogRecord Backlog;

namespace {

void CopyCut(char* field, size_t size, const char* text) {
  const char* s = text ? text : "";
  // The cut leaves at most size - 1 bytes without splitting a double-byte character, so the
  // terminator always fits.
  const size_t n = SjisCutLength(s, size - 1);
  std::memcpy(field, s, n);
  field[n] = '\0';
}

}  // namespace

void BacklogClear() {
  std::memset(&Backlog, 0, sizeof Backlog);
  ScenarioPlayState.backlogNewest = -1;
}

void BacklogPush(const char* text, const char* name, const char* voice) {
  int& newest = ScenarioPlayState.backlogNewest;
  // An out-of-range index is treated as a full backlog.
  if (newest < -1 || newest >= BACKLOG_COUNT)
    newest = BACKLOG_COUNT - 1;  // never trusted as an index
  if (newest == BACKLOG_COUNT - 1) {
    // Entry 0 is dropped; the newest stays at slot 99.
    std::memmove(Backlog.text[0], Backlog.text[1], sizeof Backlog.text[0] * (BACKLOG_COUNT - 1));
    std::memmove(Backlog.name[0], Backlog.name[1], sizeof Backlog.name[0] * (BACKLOG_COUNT - 1));
    std::memmove(Backlog.voice[0], Backlog.voice[1], sizeof Backlog.voice[0] * (BACKLOG_COUNT - 1));
  } else {
    newest++;
  }
  CopyCut(Backlog.text[newest], BACKLOG_TEXT_SIZE, text);
  CopyCut(Backlog.name[newest], BACKLOG_NAME_SIZE, name);
  CopyCut(Backlog.voice[newest], BACKLOG_VOICE_SIZE, voice);
}
