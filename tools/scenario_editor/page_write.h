// The script writer: a scenario script (.sce) page by page, each page as
// the lines that change the page written before it into the page to write,
// in the order the page reader documents. The page to write is the player's
// current page, the page before it the writer's previous-page copy
// (ScenarioPreviousPage, cleared by ScenarioReset before the first page).
//
// Only lines the page reader takes are written: texts get the full-width
// blank for every blank (a text value ends at its first blank) and are cut
// to what one line holds, a choice keeps only its answers that have a text
// (numbered again from 0, and left out when fewer than two remain), a
// camera that follows no id and a value outside the reader's range are not
// written, and a number that is not finite is written as 0. Line ends are
// CR LF.
#pragma once

#include <cstddef>
#include <cstdio>

// The most bytes of a main text that one "main " line carries.
constexpr size_t SCRIPT_MAIN_TEXT_MAX = 394;

// The banner line and the start line.
void ScriptHeaderWrite(std::FILE* file);
// What a page's lines came to, for the editor to tell the author of what
// could not be written as it stood and of texts that play nowhere.
struct PageWriteReport {
  bool mainChanged = false;    // a "main" or "maindelete" line was written
  int choiceAnswers = 0;       // answers of the page's choice (0: no choice)
  int choiceWritten = 0;       // of them written: those with a text, 0 when under two
  bool cameraDropped = false;  // a camera following an id had no id and was left out
};

// Writes the current page against the previous-page copy, clears the
// current page's one-shot items (BGM command, sound effect, voice, screen
// effect, choice, page skip, morale change, action, autoclick), finishes
// its action as the page reader does at a page's start, and makes it the
// previous-page copy; the total size grows by the main text's length.
PageWriteReport PageWrite(std::FILE* file);
// The end line and the totals line (the page index and the total size).
void ScriptTrailerWrite(std::FILE* file);

// A text as one token of a keyword line, in place: every blank or control
// byte outside a two-byte character becomes the full-width blank, and the
// text is cut to at most maxBytes bytes (and the field) on a character
// boundary.
void ScriptTextToken(char* text, size_t size, size_t maxBytes);
