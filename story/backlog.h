// The backlog: the last hundred pages read, oldest first, kept across
// scenes (emptied only at start-up) so that the player can read them again
// and hear their voices.
#pragma once

constexpr int BACKLOG_COUNT = 100;
constexpr int BACKLOG_TEXT_SIZE = 401;
constexpr int BACKLOG_NAME_SIZE = 65;
constexpr int BACKLOG_VOICE_SIZE = 66;

struct BacklogRecord {
  char text[BACKLOG_COUNT][BACKLOG_TEXT_SIZE];    // the page's main text
  char name[BACKLOG_COUNT][BACKLOG_NAME_SIZE];    // its speaker, "" none
  char voice[BACKLOG_COUNT][BACKLOG_VOICE_SIZE];  // its voice, "" none
};

// The newest entry is ScenarioPlayState.backlogNewest (-1 empty).
extern BacklogRecord Backlog;

// Every entry empty, the newest index -1.
void BacklogClear();
// Appends one page; a full backlog drops its oldest entry. Each text is cut
// to its field on a character boundary.
void BacklogPush(const char* text, const char* name, const char* voice);
